#pragma once
// The popup stack as a component uses it: a popup opened by name, what is
// open and what is on top, the top popup or those of a name closed, and the
// stack's input blocker over everything.
//
// `NoPopups()` is a client without a stack: nothing opens (and no close
// callback ever comes), nothing is open or on top, the blocker never shows.
// `RecordingPopups` keeps each opening for a test to close, and each
// blocker show (true) and hide (false) in order.
//
// Main thread only. A close callback runs once its popup has closed, at
// most once, never inside the call that opened it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/popup/PopupTypes.h"

namespace tavor {

// What the top popup is: a message box, an error box (a kind of message
// box), a tutorial page, another popup, or none at all.
enum class TopPopupKind { None, MessageBox, ErrorBox, Tutorial, Other };

class Popups {
public:
    using Closed = std::function<void(POPUP_RESULT_ID result)>;

    virtual ~Popups() = default;

    // Opens popup `name` dimmed at the default depth; `onClosed` gets its
    // close result (NONE when it closed with none). False without a stack:
    // nothing opens and `onClosed` is never called.
    virtual bool OpenPopup(std::string_view name, PopupParam param, Closed onClosed) = 0;
    // A popup of that name is in the stack.
    virtual bool IsPopupOpen(std::string_view name) const = 0;
    virtual bool IsPopupStackEmpty() const = 0;
    // The top popup's name; empty with none.
    virtual std::string TopPopupName() const = 0;
    virtual TopPopupKind TopPopup() const = 0;
    // Closes the top popup with `result`; false when none is open.
    virtual bool CloseTopPopup(POPUP_RESULT_ID result) = 0;
    // Every open popup of that name closes with FORCE.
    virtual void ForceClosePopup(std::string_view name) = 0;
    // One share of the input blocker each: every show needs its hide.
    virtual void ShowBlocker() = 0;
    virtual void HideBlocker() = 0;
    virtual bool IsBlockerShown() const = 0;

    bool TopPopupIsBox() const {
        const TopPopupKind top = TopPopup();
        return top == TopPopupKind::MessageBox || top == TopPopupKind::ErrorBox;
    }
    void ShowPopupBlocker(bool shown) { shown ? ShowBlocker() : HideBlocker(); }
};

// No stack: nothing opens, nothing is open, no blocker.
Popups& NoPopups();

// A stack of the openings a test sees, the last one open on top. A close
// runs the popup's callback at once.
class RecordingPopups final : public Popups {
public:
    struct Opened {
        std::string name;
        PopupParam param;
        Closed onClosed;
        bool open = true;
        TopPopupKind kind = TopPopupKind::Other;
        // How it closed, once it has.
        std::optional<POPUP_RESULT_ID> result;
    };

    RecordingPopups() = default;
    // Each opening, close and blocker call also goes into `log`: "open
    // <name>", "close <name> <result>", "blocker", "blocker off".
    explicit RecordingPopups(std::vector<std::string>& log) : _log(&log) {}
    RecordingPopups(const RecordingPopups&) = default;
    // Takes the other's record; keeps logging where it did.
    RecordingPopups& operator=(const RecordingPopups& other) {
        hasStack = other.hasStack;
        opened = other.opened;
        blocker = other.blocker;
        _blockerShares = other._blockerShares;
        return *this;
    }

    bool OpenPopup(std::string_view name, PopupParam param, Closed onClosed) override;
    bool IsPopupOpen(std::string_view name) const override;
    bool IsPopupStackEmpty() const override;
    std::string TopPopupName() const override;
    TopPopupKind TopPopup() const override;
    bool CloseTopPopup(POPUP_RESULT_ID result) override;
    void ForceClosePopup(std::string_view name) override;
    void ShowBlocker() override;
    void HideBlocker() override;
    bool IsBlockerShown() const override { return _blockerShares > 0; }

    // Puts a popup on top as if something else had opened it.
    Opened& Push(std::string name, TopPopupKind kind = TopPopupKind::Other);
    // Closes opening `index` with `result`, its callback once; false when
    // there is no such opening or it is closed already.
    bool Close(std::size_t index, POPUP_RESULT_ID result);
    // Closes the latest opening of `name` still open.
    bool Close(std::string_view name, POPUP_RESULT_ID result);
    // The names opened, in order, closed ones too.
    std::vector<std::string> Names() const;

    // False: a client without a stack (nothing is kept, `OpenPopup` says no).
    bool hasStack = true;
    std::vector<Opened> opened;
    // Each show (true) and hide (false), in order.
    std::vector<bool> blocker;

private:
    const Opened* Top() const;
    void Note(std::string line) {
        if (_log) _log->push_back(std::move(line));
    }

    std::vector<std::string>* _log = nullptr;
    int _blockerShares = 0;
};

}  // namespace tavor
