/*
 * Fills the badge list and handles taps on its cells. The controller copies the store's badges
 * into _sorted and reloads the scroller, which asks back for the number of rows and for each row's
 * view. A row hands up to three badges to its cells, and each cell keeps its own copy. A tap
 * travels the other way, from the icon through the cell's handler to onBadgeClicked. LoadBadgeList
 * has to be called to fill the list; Awake only connects the scroller and the sort button.
 */
#include "characters/badges/BadgeList.h"

#include <string>
#include <utility>

#include "characters/badges/BadgeServices.h"

namespace tavor {

namespace {

constexpr const char* kTapSound = "SOUND_COMMON.Click_Stage_Multi_Tap";

void Play(const char* sound) {
    if (const BadgeServices* services = BadgeServices::Get()) services->sounds.Effect(sound);
}

// Null when the services, the hook or the store itself is absent, so each caller tests the result.
BadgeData* Badges() {
    const BadgeServices* services = BadgeServices::Get();
    return services && services->badges ? services->badges() : nullptr;
}

}  // namespace

// ---- BadgeListIcon ----

void BadgeListIcon::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    imgOutline = Remap(map, imgOutline);
    badgeIcon = Remap(map, badgeIcon);
    objNew = Remap(map, objNew);
}

void BadgeListIcon::Awake() {
    if (badgeIcon) badgeIcon->OnInit(BadgeIcon::IconType::ChangePopup_Equip, [this] { OnClick(); });
    if (BadgeData* badges = Badges()) {
        _wornChanged = badges->updateBadge.SubscribeChanges([this](const bool& raised) {
            // Only the raised flag matters, not its fall back to false, and a cell that has had no
            // badge yet has nothing to refresh.
            if (raised && _badge) Refresh();
        });
    }
}

void BadgeListIcon::SetData(const proto::UserBadgeData& badge, std::function<void(std::int32_t)> onClick) {
    _badge = badge;
    _onClick = std::move(onClick);
    // The icon gets the cell's own copy, not the caller's badge, which may be a temporary as in
    // GetCellView.
    if (badgeIcon) badgeIcon->SetIcon(&*_badge);
    ShowMarks();
}

void BadgeListIcon::ShowMarks() {
    SetObjectActive(objNew, _badge && _badge->isnew());
    SetObjectActive(imgOutline, _badge && _badge->isequip());
}

void BadgeListIcon::Refresh() {
    if (!_badge) return;
    const BadgeData* badges = Badges();
    const proto::UserBadgeData* held =
        badges ? badges->GetBadgeData(static_cast<proto::BadgeType>(_badge->badgetype())) : nullptr;
    // A badge the store no longer holds leaves the cell as it was. SetIcon is not called here, so
    // no picture is loaded again.
    if (held == nullptr) return;
    _badge = *held;
    ShowMarks();
}

void BadgeListIcon::OnClick() {
    if (!_badge) return;
    // Taken before the request and Refresh, because Refresh can replace _badge while the handler
    // still needs the type that was tapped.
    const std::int32_t type = _badge->badgetype();
    if (_badge->isnew()) {
        const BadgeServices* services = BadgeServices::Get();
        if (CharacterBadgeRequests* r = services && services->requests ? services->requests() : nullptr) {
            r->ViewBadge(type);
        }
        Refresh();
        // Without a store entry the mark still goes.
        if (_badge && _badge->isnew()) {
            _badge->set_isnew(false);
            ShowMarks();
        }
        Play(kTapSound);
    }
    if (_onClick) {
        _onClick(type);
        Play(kTapSound);
    }
}

// ---- BadgeListSlotView ----

void BadgeListSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    for (auto& icon : icons) icon = Remap(map, icon);
}

void BadgeListSlotView::SetData(const std::vector<proto::UserBadgeData>& badges,
                                std::function<void(std::int32_t)> onClick) {
    // Rows are recycled, so cells beyond the badges must be hidden as well: with two badges the
    // third cell would otherwise keep the one of an earlier row.
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (icons[i] == nullptr) continue;
        const bool shown = i < badges.size();
        SetObjectActive(&icons[i]->gameObject(), shown);
        if (shown) icons[i]->SetData(badges[i], onClick);
    }
}

// ---- BadgeListScrollerController ----

void BadgeListScrollerController::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    objEmpty = Remap(map, objEmpty);
    txtNotice = Remap(map, txtNotice);
    btnSort = Remap(map, btnSort);
    txtSort = Remap(map, txtSort);
    rowTemplate = Remap(map, rowTemplate);
    scroller = Remap(map, scroller);
}

void BadgeListScrollerController::Awake() {
    if (scroller) scroller->SetDelegate(this);
    if (btnSort) btnSort->onClick.Subscribe([this] { OnClickSort(); }).AddTo(lifetime());
}

void BadgeListScrollerController::LoadBadgeList(bool reset) {
    const BadgeServices* services = BadgeServices::Get();
    const std::int32_t stored = services && services->getInt ? services->getInt(kBadgeSortPreference, 0) : 0;
    // Any stored value other than 1, or no preference at all, means Order. The two notices below
    // read _sorted, so the list must be built first.
    DisplaySortedBadgeList(stored == 1 ? ESortType::Grade : ESortType::Order, reset);
    SetObjectActive(objEmpty, _sorted.empty());
    SetObjectActive(txtNotice, !_sorted.empty());
}

void BadgeListScrollerController::DisplaySortedBadgeList(ESortType sort, bool reset) {
    _sortType = sort;
    const BadgeData* badges = Badges();
    // A temporary book does the sorting and leaves the store's own order alone. Without a store it
    // stays empty and the list is cleared.
    BadgeBook book;
    if (badges) book.Replace(badges->List());
    _sorted = book.SortedList(sort == ESortType::Grade ? BadgeSort::Grade : BadgeSort::Order);
    // _sorted must be complete by now, since the row count and the cells are read from it.
    if (scroller) scroller->ReloadData(!reset);
    if (txtSort) txtSort->text = BadgeText(MS_FILE_TYPE::Popup_Setting, sort == ESortType::Order ? "Sort_Order" : "Sort_Grade");
}

void BadgeListScrollerController::OnClickSort() {
    const ESortType next = _sortType == ESortType::Order ? ESortType::Grade : ESortType::Order;
    Play("SOUND_LOBBY.CharacterSelect_GameMode");
    const BadgeServices* services = BadgeServices::Get();
    // Saved as 0 for Order or 1 for Grade, the values LoadBadgeList reads back. Without the hook
    // the new order still applies to this view.
    if (services && services->setInt) services->setInt(kBadgeSortPreference, static_cast<std::int32_t>(next));
    DisplaySortedBadgeList(next, true);
}

int BadgeListScrollerController::GetNumberOfCells(RecyclingList&) {
    // Rounds up so that a partly filled row counts: 7 badges give (7 + 2) / 3 = 3 rows, and none
    // give 2 / 3 = 0.
    return static_cast<int>((_sorted.size() + BadgeListSlotView::Column - 1) / BadgeListSlotView::Column);
}

float BadgeListScrollerController::GetCellViewSize(RecyclingList&, int) { return kRowHeight; }

engine::GameObject* BadgeListScrollerController::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (rowTemplate == nullptr) return nullptr;
    engine::GameObject* view = list.GetCellView(rowTemplate->gameObject());
    auto* row = view ? view->GetComponent<BadgeListSlotView>() : nullptr;
    if (row == nullptr) return view;
    // A stable name for a tap script: "Row" and the row's index.
    view->SetName("Row" + std::to_string(dataIndex));
    const std::size_t first = static_cast<std::size_t>(dataIndex) * BadgeListSlotView::Column;
    std::vector<proto::UserBadgeData> cells;
    // With 7 badges, row 2 starts at index 6 and takes just that one; the second bound keeps the
    // last row inside _sorted.
    for (std::size_t i = first; i < first + BadgeListSlotView::Column && i < _sorted.size(); ++i) {
        cells.push_back(_sorted[i]);
    }
    // onBadgeClicked is looked up at tap time, so it may be set or changed after the rows were
    // filled.
    row->SetData(cells, [this](std::int32_t type) {
        if (onBadgeClicked) onBadgeClicked(type);
    });
    return view;
}

}  // namespace tavor
