/*
 * Stands in for the popup stack, either as a client without one or as a record of openings that a
 * test closes. The methods only append openings and flag them closed, so an index stays good and
 * the top is the last entry still flagged open. The closing calls all end in `Close` by index,
 * which settles the record before it runs the callback.
 */
#include "roles/Popups.h"

#include <algorithm>
#include <utility>

namespace tavor {

namespace {

class StacklessPopups final : public Popups {
public:
    bool OpenPopup(std::string_view, PopupParam, Closed) override { return false; }
    bool IsPopupOpen(std::string_view) const override { return false; }
    bool IsPopupStackEmpty() const override { return true; }
    std::string TopPopupName() const override { return {}; }
    TopPopupKind TopPopup() const override { return TopPopupKind::None; }
    bool CloseTopPopup(POPUP_RESULT_ID) override { return false; }
    void ForceClosePopup(std::string_view) override {}
    void ShowBlocker() override {}
    void HideBlocker() override {}
    bool IsBlockerShown() const override { return false; }
};

}  // namespace

Popups& NoPopups() {
    static StacklessPopups stackless;
    return stackless;
}

bool RecordingPopups::OpenPopup(std::string_view name, PopupParam param, Closed onClosed) {
    if (!hasStack) return false;
    Note("open " + std::string(name));
    opened.push_back(Opened{std::string(name), std::move(param), std::move(onClosed), true, TopPopupKind::Other, std::nullopt});
    return true;
}

bool RecordingPopups::IsPopupOpen(std::string_view name) const {
    return std::any_of(opened.begin(), opened.end(), [name](const Opened& p) { return p.open && p.name == name; });
}

bool RecordingPopups::IsPopupStackEmpty() const { return Top() == nullptr; }

std::string RecordingPopups::TopPopupName() const {
    const Opened* top = Top();
    return top ? top->name : std::string();
}

TopPopupKind RecordingPopups::TopPopup() const {
    const Opened* top = Top();
    return top ? top->kind : TopPopupKind::None;
}

bool RecordingPopups::CloseTopPopup(POPUP_RESULT_ID result) {
    // `i` runs one above the index because an unsigned index cannot go below zero. With three
    // openings and the last one closed, i = 3 skips index 2 and i = 2 closes index 1.
    for (std::size_t i = opened.size(); i > 0; --i) {
        if (opened[i - 1].open) return Close(i - 1, result);
    }
    return false;
}

void RecordingPopups::ForceClosePopup(std::string_view name) {
    // A callback may open more; indices stay valid, references may not.
    for (std::size_t i = 0; i < opened.size(); ++i) {
        // The size is read again on each turn, so a popup of this name that a callback opens is
        // closed in the same pass.
        if (opened[i].open && opened[i].name == name) Close(i, POPUP_RESULT_ID::FORCE);
    }
}

void RecordingPopups::ShowBlocker() {
    blocker.push_back(true);
    Note("blocker");
    ++_blockerShares;
}

void RecordingPopups::HideBlocker() {
    blocker.push_back(false);
    Note("blocker off");
    // An extra hide is recorded but takes no share: show, hide, hide, show leaves one share, and
    // the blocker shows.
    if (_blockerShares > 0) --_blockerShares;
}

RecordingPopups::Opened& RecordingPopups::Push(std::string name, TopPopupKind kind) {
    opened.push_back(Opened{std::move(name), {}, {}, true, kind, std::nullopt});
    // The reference lasts only until the next opening, which may reallocate the vector.
    return opened.back();
}

bool RecordingPopups::Close(std::size_t index, POPUP_RESULT_ID result) {
    if (index >= opened.size() || !opened[index].open) return false;
    // Set before the callback runs, so the callback finds this popup gone and closing it again
    // gives false.
    opened[index].open = false;
    opened[index].result = result;
    Note("close " + opened[index].name + ' ' + std::to_string(static_cast<int>(result)));
    // Run from a local: a callback that opens a popup may reallocate `opened` and move the stored
    // function while it runs.
    Closed onClosed = std::move(opened[index].onClosed);
    if (onClosed) onClosed(result);
    return true;
}

bool RecordingPopups::Close(std::string_view name, POPUP_RESULT_ID result) {
    for (std::size_t i = opened.size(); i > 0; --i) {
        if (opened[i - 1].open && opened[i - 1].name == name) return Close(i - 1, result);
    }
    return false;
}

std::vector<std::string> RecordingPopups::Names() const {
    std::vector<std::string> names;
    names.reserve(opened.size());
    for (const Opened& p : opened) names.push_back(p.name);
    return names;
}

const RecordingPopups::Opened* RecordingPopups::Top() const {
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
        if (it->open) return &*it;
    }
    return nullptr;
}

}  // namespace tavor
