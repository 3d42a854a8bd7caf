/*
 * Draws a friends leaderboard through a recycling list, keeping its own copy of each board and
 * filling reused row views from it. SetData copies a board into its cache, sets the mode and
 * reloads; the list then asks for the row count and for cells, and GetCellView hands each row its
 * record plus callbacks that carry the row index. Taps come back through those callbacks and are
 * checked against the cache of the current mode. Services must be set before hearts, profiles or
 * paging do anything, since those paths return quietly without them. Answers that arrive later
 * test a liveness token before touching the list.
 */
#include "social/popups/friends/FriendRankingList.h"

#include <algorithm>

#include "app/root/GameLanguages.h"
#include "engine/Engine.h"
#include "engine/render/Layers.h"
#include "social/popups/PopupTexts.h"
#include "social/popups/RankingListJump.h"

namespace tavor {

namespace {

using ranking_list_jump::kScrollerOffset;
using ranking_list_jump::kCellOffset;
// Fewer rows than this reload at the end of the list.
constexpr int kFewRows = 4;

}  // namespace

// Lists the hooks that have to be filled in before use. openLoginSns is left out because it is
// optional, and OnClickEmpty tests it before calling. The roles are references, so they cannot be
// empty and need no entry.
void FriendRankingListServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("openSendHeart", openSendHeart)
        .Need("setHeartCooldown", setHeartCooldown)
        .Need("openProfile", openProfile)
        .Need("singleBoardReceivedAll", singleBoardReceivedAll)
        .Need("requestNextSingle", requestNextSingle)
        .Need("singleBoard", singleBoard);
}

// ---- Rows ----

FriendRankingSlotView::FriendRankingSlotView(const FriendRankingSlotView& other)
    : MonoBehaviourUI(other),
      imgBackMe(other.imgBackMe),
      icon(other.icon),
      txtNickname(other.txtNickname),
      rankingNumber(other.rankingNumber),
      txtSnsNickname(other.txtSnsNickname),
      imgIconSns(other.imgIconSns),
      myRankColor(other.myRankColor),
      defaultRankColor(other.defaultRankColor),
      myStarColor(other.myStarColor),
      defaultStarColor(other.defaultStarColor),
      objSingle(other.objSingle),
      txtTotalStar(other.txtTotalStar),
      txtStage(other.txtStage),
      objRiseStage(other.objRiseStage),
      btnHeart(other.btnHeart),
      imgHeartOn(other.imgHeartOn),
      imgHeartOff(other.imgHeartOff),
      objMulti(other.objMulti),
      txtMmrPoints(other.txtMmrPoints),
      imgLeague(other.imgLeague),
      objRiseMulti(other.objRiseMulti) {}

// The copy constructor takes over references that still point into the source row, and this step
// exchanges them for their counterparts in the copy. A new reference field has to be added in both
// places, or a copied row would keep changing the source's widgets. Colours are plain values and
// need no remapping.
void FriendRankingSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    imgBackMe = Remap(map, imgBackMe);
    icon = Remap(map, icon);
    txtNickname = Remap(map, txtNickname);
    rankingNumber = Remap(map, rankingNumber);
    txtSnsNickname = Remap(map, txtSnsNickname);
    RemapAll(map, imgIconSns);
    objSingle = Remap(map, objSingle);
    txtTotalStar = Remap(map, txtTotalStar);
    txtStage = Remap(map, txtStage);
    objRiseStage = Remap(map, objRiseStage);
    btnHeart = Remap(map, btnHeart);
    imgHeartOn = Remap(map, imgHeartOn);
    imgHeartOff = Remap(map, imgHeartOff);
    objMulti = Remap(map, objMulti);
    txtMmrPoints = Remap(map, txtMmrPoints);
    imgLeague = Remap(map, imgLeague);
    objRiseMulti = Remap(map, objRiseMulti);
}

// Subscribes once and reads the callback and _dataIndex at the moment of the tap, so a row reused
// for another friend needs no new subscription. The copy constructor leaves out _heartBound and
// the subscription, so each copied row binds its own button here.
void FriendRankingSlotView::Start() {
    engine::Button* heart = btnHeart.Get();
    if (heart == nullptr || _heartBound) return;
    _heartBound = true;
    _heart = heart->onClick.Subscribe([this] {
        if (_onFriendGiveHeaert) _onFriendGiveHeaert(_dataIndex);
    });
}

// Fills what both boards share; Record only needs the common field names. Rows are reused, so
// every property that depends on the record is written in both its states, otherwise the previous
// friend's look would remain.
template <class Record>
void FriendRankingSlotView::SetCommon(const Record& info, const Context& context, const proto::UserBadgeData* badge) {
    _dataIndex = context.dataIndex;
    const bool mine = info.userNo == context.myUserNo;
    if (ProfileIcon* picture = icon.Get()) {
        picture->SetDefaultUI(mine);
        picture->SetBadge(badge);
        const int index = context.dataIndex;
        // The index is captured by value, so this handler keeps the position it was set up with
        // until the next fill replaces it.
        picture->SetClickHandler([this, index] {
            if (_onSelelctProfileIcon) _onSelelctProfileIcon(index);
        });
        // The order of the cases matters: the player's own row takes the live picture from the
        // context, even when the record has a social image. Other rows prefer the social image and
        // fall back to the game character when its address is empty.
        if (mine) {
            picture->SetGameCharacterThumbnail(context.myThumbnail);
        } else if (!info.snsProfileImageUrl.empty()) {
            picture->SetSnsProfileThumbnail(info.snsProfileImageUrl);
        } else {
            picture->SetGameCharacterThumbnail(info.thumbnail);
        }
    }
    SetTextOf(txtNickname, info.nickname);
    const bool social = info.friendship == FriendshipType::ZINNET || info.friendship == FriendshipType::FACEBOOK;
    // Friends without a social link get an empty string, which also wipes a name left by the row's
    // earlier use.
    SetTextOf(txtSnsNickname, social ? GameLanguages::GetNickNameSplit(info.snsNickname, kFriendSnsNameShown) : "");
    if (RankingNumber* number = rankingNumber.Get()) {
        number->SetColor(mine ? myRankColor : defaultRankColor);
        // Ranks are positions in the cached board, counted from one: dataIndex 0 shows rank 1. The
        // board must therefore arrive already sorted.
        number->SetRank(context.dataIndex + 1);
    }
    // All marks go off first, then at most one goes on. The size checks let a layout with fewer
    // marks work: with a single entry, a Facebook friend simply shows none.
    for (const auto& mark : imgIconSns) SetObjectActive(mark, false);
    if (info.friendship == FriendshipType::ZINNET && !imgIconSns.empty()) SetObjectActive(imgIconSns[0], true);
    if (info.friendship == FriendshipType::FACEBOOK && imgIconSns.size() > 1) SetObjectActive(imgIconSns[1], true);
    SetObjectActive(imgBackMe, mine);
}

void FriendRankingSlotView::SetDataSingle(const social::SingleFriendRankInfo& info, const Context& context,
                                          std::function<void(int)> onFriendGiveHeaert,
                                          std::function<void(int)> onSelelctProfileIcon) {
    // The callbacks are stored before the row is filled, replacing those of an earlier use. The
    // tap handlers look them up when they run.
    _onFriendGiveHeaert = std::move(onFriendGiveHeaert);
    _onSelelctProfileIcon = std::move(onSelelctProfileIcon);
    SetObjectActive(objMulti, false);
    SetObjectActive(objSingle, true);
    SetCommon(info, context, info.badge ? &*info.badge : nullptr);
    const bool mine = info.userNo == context.myUserNo;
    engine::Button* heart = btnHeart.Get();
    // The player's own row counts as cooling, so it shows the off heart, and its button is hidden
    // entirely. A friend on cooldown keeps a visible button that cannot be pressed.
    const bool cooling = mine || info.isCooldownSendingHeart;
    if (heart != nullptr) {
        heart->interactable = !info.isCooldownSendingHeart;
        SetObjectActive(&heart->gameObject(), !mine);
    }
    SetObjectActive(imgHeartOff, cooling);
    SetObjectActive(imgHeartOn, !cooling);
    SetColorOf(txtTotalStar, mine ? myRankColor : myStarColor);
    SetTextOf(txtTotalStar, std::to_string(info.totalStarCount));
    SetTextOf(txtStage, context.stageText + " " + std::to_string(info.currentStage));
    SetObjectActive(objRiseStage, info.isRankJump);
}

void FriendRankingSlotView::SetDataMulti(const social::MultiFriendRankInfo& info, const Context& context,
                                         std::function<void(int)> onSelelctProfileIcon) {
    // A row that last served the single-player board still holds its heart callback. Clearing it
    // makes the subscription from Start do nothing while the row shows a versus record.
    _onFriendGiveHeaert = nullptr;
    _onSelelctProfileIcon = std::move(onSelelctProfileIcon);
    SetObjectActive(objMulti, true);
    SetObjectActive(objSingle, false);
    SetCommon(info, context, info.badge ? &*info.badge : nullptr);
    const bool mine = info.userNo == context.myUserNo;
    SetTextOf(txtMmrPoints, std::to_string(info.mmrPoints));
    SetColorOf(txtMmrPoints, mine ? myRankColor : myStarColor);
    SetObjectActive(objRiseMulti, info.isLeagueUpgrade);
    if (LeagueEmblem* emblem = imgLeague.Get()) emblem->SetEmblem(info.leagueGrade);
}

// ---- The list ----

FriendRankingList::FriendRankingList(const FriendRankingList& other)
    : MonoBehaviourUI(other),
      IRecyclingListSource(other),
      HookOwner(other),
      scrollList(other.scrollList),
      rowTemplate(other.rowTemplate),
      objEmpty(other.objEmpty),
      btnEmpty(other.btnEmpty),
      toggleSingle(other.toggleSingle),
      toggleMulti(other.toggleMulti),
      txtSingle(other.txtSingle),
      txtMulti(other.txtMulti),
      toggleOn(other.toggleOn),
      toggleOff(other.toggleOff),
      btnShowExtention(other.btnShowExtention),
      txtFriendCount(other.txtFriendCount),
      _services(other._services) {}

// Same duty as in the row: references are redirected into the copied layout. Caches, subscriptions
// and the _alive token are not copied, so a copy starts empty and attaches its own handlers.
void FriendRankingList::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    scrollList = Remap(map, scrollList);
    rowTemplate = Remap(map, rowTemplate);
    objEmpty = Remap(map, objEmpty);
    btnEmpty = Remap(map, btnEmpty);
    toggleSingle = Remap(map, toggleSingle);
    toggleMulti = Remap(map, toggleMulti);
    txtSingle = Remap(map, txtSingle);
    txtMulti = Remap(map, txtMulti);
    btnShowExtention = Remap(map, btnShowExtention);
    txtFriendCount = Remap(map, txtFriendCount);
}

void FriendRankingList::Awake() {
    if (RecyclingList* list = scrollList.Get()) list->SetDelegate(this);
}

// Enabling can happen many times, but the handlers are added only the first time; a second Attach
// would make every tap act twice.
void FriendRankingList::OnEnable() {
    if (!_attached) Attach();
}

void FriendRankingList::Attach() {
    _attached = true;
    for (auto [toggle, mode] : {std::pair{toggleSingle.Get(), ERankingMode::Single},
                                std::pair{toggleMulti.Get(), ERankingMode::Multi}}) {
        if (toggle == nullptr) continue;
        // The init-capture copies the structured binding, which C++17 lambdas cannot capture by
        // name directly.
        _handlers.push_back(toggle->onValueChanged.Subscribe([this, mode = mode](bool on) { OnToggle(mode, on); }));
    }
    if (engine::Button* full = btnShowExtention.Get()) {
        _handlers.push_back(full->onClick.Subscribe([this] {
            if (onShowExtention) onShowExtention();
        }));
    }
    if (engine::Button* empty = btnEmpty.Get()) _handlers.push_back(empty->onClick.Subscribe([this] { OnClickEmpty(); }));
    // A tab that was already on before the subscription raised no event, so its change is replayed
    // by hand. If the layout has both on, the first call silently switches the versus tab off, the
    // second test then fails, and the single-player board wins.
    if (engine::Toggle* single = toggleSingle.Get(); single != nullptr && single->isOn()) OnToggle(ERankingMode::Single, true);
    if (engine::Toggle* multi = toggleMulti.Get(); multi != nullptr && multi->isOn()) OnToggle(ERankingMode::Multi, true);
}

// Only the tab going on acts. The mode itself is not changed here: the host is told, and
// _rankingMode follows when SetData delivers that board, so until then the rows still match the
// old cache.
void FriendRankingList::OnToggle(ERankingMode mode, bool on) {
    if (!on) return;
    // The two tabs act as one group.
    engine::Toggle* other = (mode == ERankingMode::Single ? toggleMulti : toggleSingle).Get();
    // Switching the other tab without notification avoids a second event, and has to precede
    // RecolourTabs, which reads both states.
    if (other != nullptr) other->SetIsOnWithoutNotify(false);
    if (onChangeRankingMode) onChangeRankingMode(mode);
    // Silent until the first board has been filled in, so the replay during attaching makes no
    // click sound before there is data.
    if (_bInitRankingList && _services) _services->sounds.Effect("SOUND_COMMON.Click_Stage_Multi_Tap");
    RecolourTabs();
}

void FriendRankingList::RecolourTabs() {
    const engine::Toggle* single = toggleSingle.Get();
    const engine::Toggle* multi = toggleMulti.Get();
    SetColorOf(txtSingle, single != nullptr && single->isOn() ? toggleOn : toggleOff);
    SetColorOf(txtMulti, multi != nullptr && multi->isOn() ? toggleOn : toggleOff);
}

// Returns to the single-player tab. If it was off, SetIsOn raises the change and the host hears of
// it through OnToggle; if it was already on, nothing is announced. The final recolouring covers
// the silent path.
void FriendRankingList::ResetUI() {
    if (engine::Toggle* multi = toggleMulti.Get()) multi->SetIsOnWithoutNotify(false);
    if (engine::Toggle* single = toggleSingle.Get()) {
        if (single->isOn()) {
            single->SetIsOnWithoutNotify(true);
        } else {
            single->SetIsOn(true);
        }
    }
    SetObjectActive(objEmpty, false);
    RecolourTabs();
}

void FriendRankingList::RefreshEmtpy(bool empty) { SetObjectActive(objEmpty, empty); }

// Replaces one board's cache and redraws. The mode and the cache must both be final before Reload,
// because the list's questions about count and cells are answered from them.
template <class Record>
void FriendRankingList::Fill(ERankingMode mode, std::vector<Record>& cache, const std::vector<Record>& ranks,
                             bool bForceUpdate) {
    _bInitRankingList = true;
    _rankingMode = mode;
    cache.clear();
    const std::int64_t me = MyUserNo();
    int myIndex = -1;
    for (const Record& record : ranks) {
        if (record.userNo == me) myIndex = static_cast<int>(cache.size());
        cache.push_back(record);
    }
    // A board holding nobody but the player counts as empty: one record with the player's number
    // gives myIndex 0 and size 1, so the cache is cleared and the empty notice shows. One record
    // of somebody else gives myIndex -1 and is kept.
    const bool empty = cache.empty() || (cache.size() == 1 && myIndex == 0);
    if (empty) {
        cache.clear();
        myIndex = -1;
    }
    Reload(bForceUpdate, myIndex, static_cast<int>(cache.size()));
    SetTextOf(txtFriendCount, std::to_string(cache.size()));
    RefreshEmtpy(empty);
}

void FriendRankingList::SetData(ERankingMode mode, const std::vector<social::SingleFriendRankInfo>& ranks,
                                bool bForceUpdate) {
    Fill(mode, _cachedSingleRanks, ranks, bForceUpdate);
}

void FriendRankingList::SetData(ERankingMode mode, const std::vector<social::MultiFriendRankInfo>& ranks,
                                bool bForceUpdate) {
    Fill(mode, _cachedMultiRanks, ranks, bForceUpdate);
}

// A forced update starts at the top and then jumps to the player's row; otherwise the scroll
// position is kept. With 3 rows the unforced path reloads at 1.0, with 4 it reuses the current
// normalised position.
void FriendRankingList::Reload(bool bForceUpdate, int myIndex, int count) {
    if (bForceUpdate) {
        ReloadAt(0.0f);
        // Dropped before the early return, so a jump still pending from an earlier board cannot
        // scroll this one to an outdated index.
        _timerDisposable.Dispose();
        if (myIndex < 0) return;
        // The timer holds a reference to the scroll list instead of this object and resolves it
        // when it fires, so a list that is gone by then is skipped.
        const engine::Ref<RecyclingList> listRef = scrollList;
        _timerDisposable = engine::Timer(engine::Engine::Instance().tasks(), kJumpDelaySeconds, [listRef, myIndex] {
            RecyclingList* view = listRef.Get();
            if (!view) return;
            // Brings a chosen point of the row onto a chosen point of the viewport: the row's
            // offset moves on by kCellOffset of its 140 units and back by kScrollerOffset of the
            // visible size.
            view->SetScrollPosition(view->OffsetOf(myIndex) + kCellOffset * kCellSize -
                                    kScrollerOffset * view->viewportSize);
        });
        return;
    }
    ReloadAt(count < kFewRows ? 1.0f : Normalized());
}

float FriendRankingList::Normalized() const {
    const RecyclingList* list = scrollList.Get();
    return list ? list->NormalizedScrollPosition() : 0.0f;
}

void FriendRankingList::ReloadAt(float normalized) {
    if (RecyclingList* list = scrollList.Get()) list->ReloadDataAt(normalized);
}

// Does nothing once all pages have arrived or when either paging hook is missing. Otherwise it
// shows the indicator and asks for one more page.
void FriendRankingList::OnDidScrollBottom() {
    if (!_services || !_services->singleBoardReceivedAll || _services->singleBoardReceivedAll() ||
        !_services->requestNextSingle) {
        return;
    }
    _services->indicator.Show(INDICATOR_TYPE::MINI);
    std::weak_ptr<bool> alive = _alive;
    _services->requestNextSingle([this, alive](const Error& error) {
        if (alive.expired()) return;
        // Hidden before the error test, so that a failed request also takes the indicator down.
        if (_services) _services->indicator.Hide();
        if (error.Type() != proto::NONE || !_services || !_services->singleBoard) return;
        const int before = static_cast<int>(_cachedSingleRanks.size());
        // The store returns the whole board, not just the new page, so the cache is replaced and
        // not appended to.
        _cachedSingleRanks = _services->singleBoard();
        const int after = static_cast<int>(_cachedSingleRanks.size());
        // Keeps the view near the old end: growing from 20 to 40 rows reloads at 0.5. An empty
        // board uses 0 and avoids dividing by zero.
        ReloadAt(after > 0 ? static_cast<float>(before) / static_cast<float>(after) : 0.0f);
    });
}

void FriendRankingList::OnClickEmpty() {
    if (_services && _services->account.IsLegalRequestUser()) return;
    if (_services && _services->openLoginSns) _services->openLoginSns();
}

// Opens the confirmation for a friend who is not on cooldown. An index outside the cache is
// ignored, since the board may have changed after the row was drawn.
void FriendRankingList::OnClickFriendSendHeart(int dataIndex) {
    if (dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _cachedSingleRanks.size()) return;
    const social::SingleFriendRankInfo& info = _cachedSingleRanks[static_cast<std::size_t>(dataIndex)];
    if (info.isCooldownSendingHeart || !_services || !_services->openSendHeart) return;
    std::weak_ptr<bool> alive = _alive;
    // The friend's number is kept for the answer, not the index or the record reference, because a
    // new page or board can replace the cache while the popup is open.
    const std::int64_t userNo = info.userNo;
    _services->openSendHeart(info.userNo, info.nickname, info.friendship, info.snsUserId, info.isMultipleFriendship,
                            [this, alive, userNo](bool ok) {
                                if (alive.expired() || !ok || _rankingMode != ERankingMode::Single) return;
                                for (social::SingleFriendRankInfo& row : _cachedSingleRanks) {
                                    // Marking the cached record makes the next draw of the row
                                    // show the off heart and makes a further tap stop at the
                                    // cooldown test above. The store is told separately, so that
                                    // boards it returns later can agree.
                                    if (row.userNo == userNo) row.isCooldownSendingHeart = true;
                                }
                                if (_services && _services->setHeartCooldown) _services->setHeartCooldown(userNo);
                            });
}

// The index is resolved against the cache of the current mode, with the bound checked for each
// board separately as their lengths differ.
void FriendRankingList::OnClickProfileIcon(int dataIndex) {
    if (dataIndex < 0 || !_services || !_services->openProfile) return;
    const auto at = static_cast<std::size_t>(dataIndex);
    if (_rankingMode == ERankingMode::Multi) {
        if (at < _cachedMultiRanks.size()) _services->openProfile(_cachedMultiRanks[at].userNo);
    } else if (at < _cachedSingleRanks.size()) {
        _services->openProfile(_cachedSingleRanks[at].userNo);
    }
}

int FriendRankingList::Count() const {
    return static_cast<int>(_rankingMode == ERankingMode::Multi ? _cachedMultiRanks.size() : _cachedSingleRanks.size());
}

int FriendRankingList::GetNumberOfCells(RecyclingList&) { return Count(); }

float FriendRankingList::GetCellViewSize(RecyclingList&, int) { return kCellSize; }

// Supplies one row, taking the view from the list for reuse. A missing template or an index out of
// range gives null; a template without the row component comes back unfilled.
engine::GameObject* FriendRankingList::GetCellView(RecyclingList& list, int dataIndex, int) {
    const engine::GameObject* prefab = rowTemplate.Get();
    if (prefab == nullptr || dataIndex < 0 || dataIndex >= Count()) return nullptr;
    engine::GameObject* view = list.GetCellView(*prefab);
    view->SetName("Cell" + std::to_string(dataIndex));
    view->SetLayer(engine::LayerMask::NameToLayer("UI"));
    auto* row = view->GetComponent<FriendRankingSlotView>();
    if (row == nullptr) return view;
    FriendRankingSlotView::Context context;
    context.dataIndex = dataIndex;
    // The player's number and picture are read anew for each cell, so a changed picture appears as
    // soon as the row is next drawn.
    context.myUserNo = MyUserNo();
    if (_services) context.myThumbnail = _services->player.Thumbnail();
    auto profile = [this](int index) { OnClickProfileIcon(index); };
    const auto at = static_cast<std::size_t>(dataIndex);
    if (_rankingMode == ERankingMode::Multi) {
        row->SetDataMulti(_cachedMultiRanks[at], context, profile);
    } else {
        // Only single-player rows show a stage, so the label is looked up just in this branch.
        if (_services) context.stageText = _services->texts.Text(MS_FILE_TYPE::Popup_Friends, "Friend_Leaderboad_stage");
        auto heart = [this](int index) {
            if (_services) _services->sounds.Effect("SOUND_COMMON.Click_1");
            OnClickFriendSendHeart(index);
        };
        row->SetDataSingle(_cachedSingleRanks[at], context, heart, profile);
    }
    return view;
}

}  // namespace tavor
