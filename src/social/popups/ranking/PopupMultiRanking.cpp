/*
 * Runs two leaderboard tabs over one shared podium and one shared recycling list. OnShow and a tab
 * press go to ChangeTab, which either redraws a board that has already arrived or asks the
 * services for it. The answer comes back through OnBoard, which stores the entries in rank order
 * and, if that tab is still in front, draws the podium and jumps to the player's row. The podium,
 * the jump and the cell callbacks all read the list that Shown picks from _rankingMenu, so the tab
 * has to be set before they run.
 */
#include "social/popups/ranking/PopupMultiRanking.h"

#include <algorithm>

#include "app/root/GameLanguages.h"
#include "engine/Engine.h"
#include "engine/render/Layers.h"
#include "social/popups/PopupTexts.h"
#include "social/popups/RankingListJump.h"

namespace tavor {

namespace {

// The length given to GetNickNameSplit for podium names; the list rows show the nickname whole.
constexpr std::int32_t kNicknameShown = 9;
using ranking_list_jump::kScrollerOffset;
using ranking_list_jump::kCellOffset;

}  // namespace

void MultiRankingServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("loadGlobal", loadGlobal).Need("loadRegion", loadRegion);
}

// ---- Rows ----

void MultiRankingSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    icon = Remap(map, icon);
    txtNickname = Remap(map, txtNickname);
    rankingNumber = Remap(map, rankingNumber);
    txtMmrPoints = Remap(map, txtMmrPoints);
    imgLeague = Remap(map, imgLeague);
    imgBackMe = Remap(map, imgBackMe);
    imgUnderline = Remap(map, imgUnderline);
}

// The list recycles its views, so a call may meet a view that last showed another player. Both the
// own-row look and the plain look are therefore set each time: colours, background and underline
// are switched on or off, not just on.
void MultiRankingSlotView::SetData(const social::MultiUserRankInfo& info, int dataIndex, std::int64_t myUserNo) {
    if (LeagueEmblem* emblem = imgLeague.Get()) emblem->SetEmblem(info.leagueGrade);
    const bool mine = info.userNo == myUserNo;
    const engine::Color& color = mine ? myColor : defaultColor;
    if (RankingNumber* number = rankingNumber.Get()) {
        // The podium takes the first three entries, so dataIndex 0 is rank 0 + 3 + 1 = 4.
        number->SetRank(dataIndex + TOP_RANKER + 1);
        number->SetColor(color);
    }
    SetTextOf(txtMmrPoints, std::to_string(info.mmrPoints));
    SetColorOf(txtMmrPoints, color);
    SetTextOf(txtNickname, info.nickname);
    SetColorOf(txtNickname, color);
    if (ProfileIcon* picture = icon.Get()) {
        picture->SetDefaultUI(mine);
        picture->SetGameCharacterThumbnail(info.thumbnail);
        picture->SetBadge(info.badge ? &*info.badge : nullptr);
    }
    SetObjectActive(imgBackMe, mine);
    SetObjectActive(imgUnderline, !mine);
}

// ---- The popup ----

PopupMultiRanking::PopupMultiRanking(const PopupMultiRanking& other)
    : PopupBase(other),
      IRecyclingListSource(other),
      HookOwner(other),
      scrollList(other.scrollList),
      rowTemplate(other.rowTemplate),
      menuGlobal(other.menuGlobal),
      menuRegion(other.menuRegion),
      podiumBackdrop(other.podiumBackdrop),
      spriteGlobal(other.spriteGlobal),
      spriteRegion(other.spriteRegion),
      podium(other.podium),
      colorGlobal(other.colorGlobal),
      colorRegion(other.colorRegion),
      _services(other._services) {}

void PopupMultiRanking::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    scrollList = Remap(map, scrollList);
    rowTemplate = Remap(map, rowTemplate);
    menuGlobal = Remap(map, menuGlobal);
    menuRegion = Remap(map, menuRegion);
    podiumBackdrop = Remap(map, podiumBackdrop);
    for (PodiumPlace& place : podium) {
        place.icon = Remap(map, place.icon);
        place.name = Remap(map, place.name);
        place.emblem = Remap(map, place.emblem);
        place.points = Remap(map, place.points);
    }
}

void PopupMultiRanking::OnAwake() {
    if (RecyclingList* list = scrollList.Get()) list->SetDelegate(this);
    BindToggle(menuGlobal.Get(), ERankingMenu::Global);
    BindToggle(menuRegion.Get(), ERankingMenu::Region);
}

void PopupMultiRanking::BindToggle(engine::Toggle* toggle, ERankingMenu menu) {
    if (!toggle) return;
    _toggles.push_back(toggle->onValueChanged.Subscribe([this, menu](bool on) {
        if (!on) return;
        // The two tabs act as one group: turning one on turns the other off.
        engine::Toggle* other = (menu == ERankingMenu::Global ? menuRegion : menuGlobal).Get();
        if (other) other->SetIsOnWithoutNotify(false);
        // While OnShow sets the toggles this flag is false: the pair still stays exclusive, but no
        // sound plays and no board is asked for, because OnShow calls ChangeTab itself.
        if (!_bInitPopup) return;
        if (_services) _services->sounds.Effect("SOUND_COMMON.Click_Stage_Multi_Tap");
        ChangeTab(menu);
    }));
}

void PopupMultiRanking::OnShow(const PopupParam&) {
    _pendingGlobal = false;
    _pendingRegion = false;
    _bInitPopup = false;
    _globalList.clear();
    _regionList.clear();
    _cachedGlobalPosition = 0.0f;
    _cachedRegionPosition = 0.0f;
    _timerDisposable.Dispose();
    // With None, Shown returns null and the reload below empties the list. It also lets
    // ChangeTab(Region) past its same-tab check when the last showing ended on that tab, and keeps
    // OnScrolled from writing an old position over the zeros set above.
    _rankingMenu = ERankingMenu::None;
    ReloadAt(0.0f);
    if (engine::Toggle* global = menuGlobal.Get()) global->SetIsOn(false);
    if (engine::Toggle* region = menuRegion.Get()) region->SetIsOn(true);
    ChangeTab(ERankingMenu::Region);
    _bInitPopup = true;
}

void PopupMultiRanking::ChangeTab(ERankingMenu menu) {
    if (menu == _rankingMenu || menu == ERankingMenu::None) return;
    // Has to run before _rankingMenu changes, since it stores the position under the tab that is
    // being left.
    OnScrolled();
    _rankingMenu = menu;
    // Despite their names, these flags are true once a tab's board has arrived in this showing,
    // not while a request is under way.
    const bool arrived = menu == ERankingMenu::Global ? _pendingGlobal : _pendingRegion;
    if (arrived) {
        DrawPodium();
        ReloadAt(menu == ERankingMenu::Global ? _cachedGlobalPosition : _cachedRegionPosition);
        return;
    }
    ListOf(menu).clear();
    ReloadAt(0.0f);
    DrawPodium();
    if (_services) _services->indicator.Show(INDICATOR_TYPE::MINI);
    // The answer may come after the popup is destroyed, so the token is tested before anything is
    // reached through this. The copy constructor leaves _alive out, which gives each popup a token
    // of its own; a shared one would stay alive with the other popup.
    std::weak_ptr<bool> alive = _alive;
    auto onBoard = [this, alive, menu](const Error& error, const social::RankMap<social::MultiUserRankInfo>* board) {
        if (alive.expired()) return;
        OnBoard(menu, error, board);
    };
    const std::function<void(MultiRankingServices::OnBoard)>* load =
        !_services ? nullptr : menu == ERankingMenu::Global ? &_services->loadGlobal : &_services->loadRegion;
    if (load && *load) {
        (*load)(onBoard);
    } else {
        // A missing hook takes the same path as a failed board, so the indicator shown above is
        // hidden again and the error box opens.
        onBoard(Error(proto::INVALID_RESPONSE), nullptr);
    }
}

void PopupMultiRanking::OnBoard(ERankingMenu menu, const Error& error,
                                const social::RankMap<social::MultiUserRankInfo>* board) {
    if (_services) _services->indicator.Hide();
    // A missing board without an error is reported as INVALID_RESPONSE. Returning here leaves the
    // arrived flag false, and that is what makes the next switch to this tab ask again.
    if (error.Type() != proto::NONE || board == nullptr) {
        if (_services) _services->boxes.OpenErrorBox(error.Type() != proto::NONE ? error : Error(proto::INVALID_RESPONSE));
        return;
    }
    (menu == ERankingMenu::Global ? _pendingGlobal : _pendingRegion) = true;
    std::vector<social::MultiUserRankInfo>& list = ListOf(menu);
    list.clear();
    const auto count = static_cast<std::int32_t>(board->size());
    // Looks the ranks up one by one, so the order of the board does not matter: keys 3, 1, 2 are
    // stored as 1, 2, 3. With unbroken ranks from 1, index i holds rank i + 1, which the podium
    // and the row numbers rely on. Entries are copied, so the board is not needed after this call.
    for (std::int32_t rank = 1; rank <= count; ++rank) {
        const auto entry = std::find_if(board->begin(), board->end(), [rank](const auto& e) { return e.key == rank; });
        if (entry != board->end()) list.push_back(entry->value);
    }
    // The player has moved to the other tab meanwhile. The board is kept, and the next switch back
    // draws it without a request.
    if (menu != _rankingMenu) return;
    DrawPodium();
    JumpToMyRow();
}

const std::vector<social::MultiUserRankInfo>* PopupMultiRanking::Shown() const {
    switch (_rankingMenu) {
        case ERankingMenu::Global: return &_globalList;
        case ERankingMenu::Region: return &_regionList;
        default: return nullptr;
    }
}

void PopupMultiRanking::DrawPodium() {
    const bool global = _rankingMenu == ERankingMenu::Global;
    if (engine::Image* backdrop = podiumBackdrop.Get()) backdrop->sprite = global ? spriteGlobal : spriteRegion;
    const std::vector<social::MultiUserRankInfo>* list = Shown();
    const std::int64_t me = _services ? _services->player.UserNo() : 0;
    // Places without an entry are blanked, so nothing of the other tab's podium remains. A board
    // of two players leaves the third place empty.
    for (std::size_t i = 0; i < podium.size(); ++i) {
        const PodiumPlace& place = podium[i];
        const social::MultiUserRankInfo* entry = list != nullptr && list->size() > i ? &(*list)[i] : nullptr;
        SetColorOf(place.name, global ? colorGlobal : colorRegion);
        if (entry != nullptr) {
            SetTextOf(place.name, GameLanguages::GetNickNameSplit(entry->nickname, kNicknameShown));
            if (ProfileIcon* icon = place.icon.Get()) {
                icon->ResetUI(entry->userNo == me);
                icon->SetBadge(entry->badge ? &*entry->badge : nullptr);
                icon->SetGameCharacterThumbnail(entry->thumbnail);
            }
            SetTextOf(place.points, std::to_string(entry->mmrPoints));
            if (LeagueEmblem* emblem = place.emblem.Get()) emblem->SetEmblem(entry->leagueGrade);
        } else {
            SetTextOf(place.name, "");
            if (ProfileIcon* icon = place.icon.Get()) {
                icon->ResetUI(false);
                icon->SetBadge(nullptr);
            }
            SetTextOf(place.points, "");
            if (LeagueEmblem* emblem = place.emblem.Get()) emblem->SetEmblem(EEmblem::None);
        }
    }
}

void PopupMultiRanking::JumpToMyRow() {
    const std::vector<social::MultiUserRankInfo>* list = Shown();
    const std::int64_t me = _services ? _services->player.UserNo() : 0;
    // Index 0 also stands for a player who is not on the board; the list then just opens at its
    // top.
    int index = 0;
    if (list != nullptr) {
        const auto found = std::find_if(list->begin(), list->end(), [me](const auto& e) { return e.userNo == me; });
        if (found != list->end()) index = static_cast<int>(found - list->begin());
    }
    _timerDisposable.Dispose();
    // Index 3 is the first list row and already at the top, so the jump starts from index 4. Index
    // 10, which is rank 11, becomes row 7.
    if (index > TOP_RANKER) {
        const int row = index - TOP_RANKER;
        const engine::Ref<RecyclingList> listRef = scrollList;
        // The timer holds a list reference and a row number instead of this, and gives up if the
        // list is gone. It fires after the reload below has put the list at its top.
        _timerDisposable = engine::Timer(engine::Engine::Instance().tasks(), kJumpDelaySeconds, [listRef, row] {
            RecyclingList* view = listRef.Get();
            if (!view) return;
            // Places the point kCellOffset cells into the row at kScrollerOffset viewport heights
            // below the view's upper edge.
            view->SetScrollPosition(view->OffsetOf(row) + kCellOffset * kCellSize - kScrollerOffset * view->viewportSize);
        });
    }
    ReloadAt(0.0f);
}

void PopupMultiRanking::OnScrolled() {
    if (_rankingMenu == ERankingMenu::Global) _cachedGlobalPosition = Normalized();
    if (_rankingMenu == ERankingMenu::Region) _cachedRegionPosition = Normalized();
}

float PopupMultiRanking::Normalized() const {
    const RecyclingList* list = scrollList.Get();
    return list ? list->NormalizedScrollPosition() : 0.0f;
}

void PopupMultiRanking::ReloadAt(float normalized) {
    if (RecyclingList* list = scrollList.Get()) list->ReloadDataAt(normalized);
}

int PopupMultiRanking::GetNumberOfCells(RecyclingList&) {
    const std::vector<social::MultiUserRankInfo>* list = Shown();
    if (list == nullptr) return 0;
    // The size is cast before the subtraction so that a short board goes negative and is raised to
    // 0: two entries give -1, hence no cells.
    return std::max(0, static_cast<int>(list->size()) - TOP_RANKER);
}

float PopupMultiRanking::GetCellViewSize(RecyclingList&, int) { return kCellSize; }

engine::GameObject* PopupMultiRanking::GetCellView(RecyclingList& list, int dataIndex, int) {
    const std::vector<social::MultiUserRankInfo>* shown = Shown();
    const engine::GameObject* prefab = rowTemplate.Get();
    if (shown == nullptr || prefab == nullptr) return nullptr;
    const auto at = static_cast<std::size_t>(dataIndex + TOP_RANKER);
    // Guards against an index beyond the current list, such as one asked for after the list has
    // become shorter.
    if (at >= shown->size()) return nullptr;
    engine::GameObject* view = list.GetCellView(*prefab);
    view->SetName("Cell" + std::to_string(dataIndex));
    view->SetLayer(engine::LayerMask::NameToLayer("UI"));
    if (auto* row = view->GetComponent<MultiRankingSlotView>()) {
        row->SetData((*shown)[at], dataIndex, _services ? _services->player.UserNo() : 0);
    }
    return view;
}

}  // namespace tavor
