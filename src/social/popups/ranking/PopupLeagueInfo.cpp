/*
 * Builds the league rows and scrolls the player's own one into view. OnShow, and OnEnable while
 * the popup is shown, lead to Activate, which makes the rows if there are none, hides the scroll
 * view and starts CoTimeCheck. When that wait ends, Arrange shows the view again, moves the
 * content and refreshes the rows. Activate does nothing until the services are set.
 */
#include "social/popups/ranking/PopupLeagueInfo.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "Result.pb.h"

namespace tavor {

namespace {
namespace wire = com::ostrum::brisa::kvend::common::model::protocol;
}  // namespace

// The rows, the task handle and the shown flag are left at their defaults, so a copy never shares
// row references or a running wait with its source.
PopupLeagueInfo::PopupLeagueInfo(const PopupLeagueInfo& other)
    : PopupBase(other),
      HookOwner(other),
      leagueScrollRect(other.leagueScrollRect),
      content(other.content),
      viewHeight(other.viewHeight),
      _services(other._services) {}

void PopupLeagueInfo::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    leagueScrollRect = Remap(map, leagueScrollRect);
    content = Remap(map, content);
}

void PopupLeagueInfo::BuildRows() {
    if (!_services) return;
    const std::int32_t count = _services->leagueCount ? _services->leagueCount() : 0;
    if (count <= 0 || !_leagueInfoItem.empty()) return;
    engine::RectTransform* parent = content.Get();
    if (!parent || !_services->makeRow) return;
    // Sized in full first, so a row that makeRow fails to give leaves an empty reference and the
    // others keep index grade - 1. The filled vector also ends later calls at the check above.
    _leagueInfoItem.assign(static_cast<std::size_t>(count), {});
    // Grade N first, so that the highest grade is the top row.
    for (std::int32_t grade = count; grade >= 1; --grade) {
        PuxmLeagueInfoItem* item = _services->makeRow(parent->gameObject());
        if (!item) continue;
        item->transform().localPosition = {0.0f, 0.0f, 0.0f};
        item->transform().localScale = {1.0f, 1.0f, 1.0f};
        item->SetLeagueInfoItem(grade);
        _leagueInfoItem[static_cast<std::size_t>(grade - 1)] = engine::Ref<PuxmLeagueInfoItem>(item);
    }
}

void PopupLeagueInfo::OnShow(const PopupParam&) {
    _shown = true;
    Activate();
}

void PopupLeagueInfo::OnClose() { _shown = false; }

// The stack makes the popup active more than once while it opens; only an
// activation of a shown popup counts (OnShow covers the opening itself).
void PopupLeagueInfo::OnEnable() {
    PopupBase::OnEnable();
    if (_shown) Activate();
}

void PopupLeagueInfo::Activate() {
    if (!_services) return;
    const std::int32_t count = _services->leagueCount ? _services->leagueCount() : 0;
    if (count <= 0) {
        _services->boxes.OpenErrorBox(Error(wire::INVALID_RESPONSE));
        return;
    }
    BuildRows();
    if (engine::ScrollRect* view = leagueScrollRect.Get()) SetObjectActive(&view->gameObject(), false);
    // A repeated activation restarts the wait, so the arrangement follows the latest one.
    if (_coTimeCheck.valid()) StopTask(_coTimeCheck);
    _coTimeCheck = StartTask(CoTimeCheck());
}

void PopupLeagueInfo::OnDisable() {
    PopupBase::OnDisable();
    if (_coTimeCheck.valid()) StopTask(_coTimeCheck);
    _coTimeCheck = {};
}

engine::Task PopupLeagueInfo::CoTimeCheck() {
    auto wait = engine::WaitForSeconds(kArrangeDelaySeconds);
    co_await wait;
    Arrange();
}

void PopupLeagueInfo::Arrange() {
    if (engine::ScrollRect* view = leagueScrollRect.Get()) SetObjectActive(&view->gameObject(), true);
    const auto count = static_cast<std::int32_t>(_leagueInfoItem.size());
    float rowHeight = 0.0f;
    if (!_leagueInfoItem.empty()) {
        // Grade 1's row stands for the height of them all; without it the height is 0 and the
        // content stays at the top.
        if (PuxmLeagueInfoItem* first = _leagueInfoItem.front().Get()) {
            if (auto* rect = first->gameObject().GetComponent<engine::RectTransform>()) rowHeight = rect->sizeDelta.y;
        }
    }
    const std::int32_t grade = _services && _services->myLeagueGrade ? _services->myLeagueGrade() : 0;
    // Counts the player's own row too. With 10 leagues and grade 4, 10 + 1 - 4 = 7 rows reach its
    // lower edge; at 150 each the offset is 1050, so a view of 800 moves the content up by 250. At
    // grade 9 the offset is 300, which fits, and nothing moves.
    const std::int32_t rowsAbove = count + 1 - grade;
    _lastOffset = rowsAbove > 0 ? static_cast<float>(rowsAbove) * rowHeight : 0.0f;
    if (engine::RectTransform* moved = content.Get()) {
        moved->anchoredPosition.y = _lastOffset > viewHeight ? _lastOffset - viewHeight : 0.0f;
    }
    for (const auto& row : _leagueInfoItem) {
        if (PuxmLeagueInfoItem* item = row.Get()) item->RefreshData();
    }
}

}  // namespace tavor
