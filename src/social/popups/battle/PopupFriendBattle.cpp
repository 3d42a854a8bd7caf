/*
 * Runs the friend battle popup: it lists connected friends in reused rows, sends an invitation
 * when a row's button is pressed, and switches between a list layout and a waiting layout. The
 * shared FRIEND_BATTLE_STATE property drives the switch: OnEnable sets it to None, the next Update
 * subscribes OnState, and OnState asks for the list and picks the layout. A press travels from the
 * row's OnMatch through the handler made in GetCellView to the popup's OnClick_Match. List answers
 * come back through SendFriendListReq into FriendBattleList::SetData, which has the scroller
 * rebuild its rows.
 */
#include "social/popups/battle/PopupFriendBattle.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/root/GameLanguages.h"
#include "engine/Engine.h"
#include "engine/tasks/Task.h"
#include "foundation/values/TextFormat.h"
#include "social/popups/PopupTexts.h"

namespace tavor {

namespace {

void ShowPicture(ProfileIcon* icon, const std::string& picture) {
    if (icon == nullptr) return;
    if (ProfileIcon::IsRemoteAddress(picture)) {
        icon->SetSnsProfileThumbnail(picture);
    } else {
        icon->SetGameCharacterThumbnail(picture);
    }
}

void SetActive(engine::Component* component, bool active) {
    // Null is accepted so that the layout code can pass references that are not set.
    if (component != nullptr) MonoBehaviourUI::SetObjectActive(&component->gameObject(), active);
}

}  // namespace

// ---- FriendBattleSlotView ----

FriendBattleSlotView::FriendBattleSlotView(const FriendBattleSlotView& other)
    : MonoBehaviourUI(other),
      sprDot(other.sprDot),
      imgDot(other.imgDot),
      profile(other.profile),
      textMmrPoint(other.textMmrPoint),
      imgLeague(other.imgLeague),
      btnMatch(other.btnMatch) {}

// The copy constructor takes over the original's references, so each one is exchanged here for its
// counterpart in the copy. sprDot holds sprites, not parts of the row, and stays as copied.
void FriendBattleSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    imgDot = Remap(map, imgDot);
    profile = Remap(map, profile);
    textMmrPoint = Remap(map, textMmrPoint);
    imgLeague = Remap(map, imgLeague);
    btnMatch = Remap(map, btnMatch);
}

void FriendBattleSlotView::Awake() {
    if (engine::Button* match = btnMatch.Get()) _button = match->onClick.Subscribe([this] { OnMatch(); });
}

void FriendBattleSlotView::OnDestroy() {
    // Both subscriptions call lambdas that hold a bare this, so they are let go with the row.
    _button = {};
    _stateWatch = {};
}

void FriendBattleSlotView::SetSlotView(const proto::ConnectedFriendData* data, MatchHandler onMatch,
                                       engine::ReactiveProperty<FRIEND_BATTLE_STATE>* state,
                                       const FriendBattleServices::Picture& picture) {
    if (data == nullptr) return;
    // Kept by value: the press comes later, when the list's vector may already have been replaced
    // by a new SetData.
    _friendData = *data;
    if (PuxmProfile* card = profile.Get()) {
        // The row may have shown another friend before, so the old picture is emptied before the
        // new data goes in.
        if (ProfileIcon* icon = card->profileIcon.Get()) icon->SetEmpty();
        card->SetData(GameLanguages::GetNickNameSplit(data->nickname(), kNameShown));
        card->SetBadgeIcon(data->has_badge() ? &data->badge() : nullptr);
    }
    SetTextOf(textMmrPoint, std::to_string(data->mmrpoints()));
    if (LeagueEmblem* emblem = imgLeague.Get()) emblem->SetEmblem(data->leaguegrade());
    // A state without a picture (0, or past the pictures) shows no dot.
    if (engine::Image* dot = imgDot.Get()) {
        // States count from 1 and pictures from 0. With three pictures, state 1 shows sprDot[0]
        // and state 3 shows sprDot[2], while 0 gives -1 and 4 gives 3, and both hide the dot.
        const std::int32_t at = data->state() - 1;
        const bool known = at >= 0 && static_cast<std::size_t>(at) < sprDot.size();
        SetObjectActive(&dot->gameObject(), known);
        if (known) dot->sprite = sprDot[static_cast<std::size_t>(at)];
    }
    // The friend's state decides whether the button reacts; the watch set below decides from the
    // popup's own state whether it is visible.
    if (engine::Button* match = btnMatch.Get()) match->interactable = data->state() == 1;
    const std::string shown =
        picture ? picture(data->friendshiptype(), data->snsuserid(), data->thumbnail()) : data->thumbnail();
    if (PuxmProfile* card = profile.Get()) {
        // A remote address goes straight to the icon as an account picture; other values go
        // through the card's own thumbnail setter.
        if (ProfileIcon::IsRemoteAddress(shown)) {
            ShowPicture(card->profileIcon.Get(), shown);
        } else {
            card->SetThumbnail(shown);
        }
    }
    _onClickFriendMatch = std::move(onMatch);
    // The watch from the row's earlier binding is dropped first, so none is left over when state
    // is null.
    _stateWatch = {};
    if (state != nullptr) {
        _stateWatch = state->Subscribe([this](const FRIEND_BATTLE_STATE& now) {
            SetActive(btnMatch.Get(), now == FRIEND_BATTLE_STATE::None);
        });
    }
}

void FriendBattleSlotView::OnMatch() {
    if (!_onClickFriendMatch) return;
    // The handler may rebind this row; the data is copied first.
    const proto::ConnectedFriendData data = _friendData;
    _onClickFriendMatch(data);
    SetActive(btnMatch.Get(), false);
}

// ---- FriendBattleList ----

FriendBattleList::FriendBattleList(const FriendBattleList& other)
    : MonoBehaviourUI(other), goNoFriend(other.goNoFriend), rowTemplate(other.rowTemplate), scroller(other.scroller) {}

void FriendBattleList::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    goNoFriend = Remap(map, goNoFriend);
    rowTemplate = Remap(map, rowTemplate);
    scroller = Remap(map, scroller);
}

// The popup must be set before rows are made: GetCellView leaves a row unbound when it finds no
// popup.
void FriendBattleList::InitFriendBattleList(PopupFriendBattle* popup) {
    _popupFB = engine::Ref<PopupFriendBattle>(popup);
    if (RecyclingList* list = scroller.Get()) {
        list->SetDelegate(this);
        list->ReloadData();
    }
}

void FriendBattleList::SetData(const std::vector<proto::ConnectedFriendData>& list, bool force) {
    _slistConnectdFriendData = list;
    const bool any = !list.empty();
    SetObjectActive(goNoFriend, !any);
    RecyclingList* rows = scroller.Get();
    if (rows == nullptr) return;
    SetObjectActive(&rows->gameObject(), any);
    // An empty list shows goNoFriend in place of the scroller, so there are no rows to build.
    if (!any) return;
    rows->SetDelegate(this);
    // A forced reload builds the list afresh; otherwise the current scroll position is handed back
    // so the player keeps their place.
    if (force) {
        rows->ReloadData();
    } else {
        rows->ReloadDataAt(rows->NormalizedScrollPosition());
    }
}

int FriendBattleList::GetNumberOfCells(RecyclingList&) { return static_cast<int>(_slistConnectdFriendData.size()); }

// Rows share the template's height, so the index is not used. Without a template or its
// RectTransform the height is 0.
float FriendBattleList::GetCellViewSize(RecyclingList&, int) {
    engine::GameObject* row = rowTemplate.Get();
    engine::RectTransform* rect = row ? row->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->sizeDelta.y : 0.0f;
}

engine::GameObject* FriendBattleList::GetCellView(RecyclingList& list, int dataIndex, int) {
    const engine::GameObject* prefab = rowTemplate.Get();
    // With three friends the indexes 0 to 2 pass; other indexes, or a missing template, give no
    // view.
    if (prefab == nullptr || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _slistConnectdFriendData.size()) {
        return nullptr;
    }
    engine::GameObject* view = list.GetCellView(*prefab);
    // The scroller may hand back a view that was used for another index, so name, layer and data
    // are set on each request.
    view->SetName("FriendBattleCell_" + std::to_string(dataIndex));
    view->SetLayer(engine::LayerMask::NameToLayer("UI"));
    PopupFriendBattle* popup = _popupFB.Get();
    if (auto* row = view->GetComponent<FriendBattleSlotView>(); row != nullptr && popup != nullptr) {
        // The row's handler holds a Ref, not a bare pointer, and looks the popup up at the press;
        // if the popup is gone, the press does nothing.
        const engine::Ref<PopupFriendBattle> owner(popup);
        row->SetSlotView(
            &_slistConnectdFriendData[static_cast<std::size_t>(dataIndex)],
            [owner](const proto::ConnectedFriendData& data) {
                if (PopupFriendBattle* p = owner.Get()) p->OnClick_Match(data);
            },
            popup->Services() ? popup->Services()->state : nullptr,
            popup->Services() ? popup->Services()->picture : FriendBattleServices::Picture{});
    }
    return view;
}

// ---- PopupFriendBattle ----

PopupFriendBattle::PopupFriendBattle(const PopupFriendBattle& other)
    : PopupBase(other),
      HookOwner(other),
      imgLeague(other.imgLeague),
      goNoneProfile(other.goNoneProfile),
      profileIcon(other.profileIcon),
      btnReload(other.btnReload),
      btnCancel(other.btnCancel),
      friendBattleList(other.friendBattleList),
      imgBackWait(other.imgBackWait),
      imgBackMatch(other.imgBackMatch),
      imgBackground(other.imgBackground),
      textNotice(other.textNotice),
      textWait(other.textWait),
      _services(other._services) {}

// The button and state subscriptions are not part of the copy constructor; the copy makes its own
// in OnAwake and Update. The _services pointer is shared with the original.
void PopupFriendBattle::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    imgLeague = Remap(map, imgLeague);
    goNoneProfile = Remap(map, goNoneProfile);
    profileIcon = Remap(map, profileIcon);
    btnReload = Remap(map, btnReload);
    btnCancel = Remap(map, btnCancel);
    friendBattleList = Remap(map, friendBattleList);
    imgBackWait = Remap(map, imgBackWait);
    imgBackMatch = Remap(map, imgBackMatch);
    imgBackground = Remap(map, imgBackground);
    textNotice = Remap(map, textNotice);
    textWait = Remap(map, textWait);
}

void PopupFriendBattle::OnAwake() {
    if (engine::Button* reload = btnReload.Get()) {
        _buttons.push_back(reload->onClick.Subscribe([this] {
            if (_services) _services->sounds.Effect("SOUND_COMMON.Click_1");
            SendFriendListReq();
        }));
    }
    if (engine::Button* cancel = btnCancel.Get()) _buttons.push_back(cancel->onClick.Subscribe([this] { OnCancel(); }));
}

void PopupFriendBattle::OnEnable() {
    // Clears a state left from an earlier opening, so the popup does not start in the waiting
    // layout.
    if (_services && _services->state) _services->state->SetValue(FRIEND_BATTLE_STATE::None);
    // Has the next Update replace the state watch, so a popup enabled twice ends up with one
    // subscription.
    _watchPending = true;
}

void PopupFriendBattle::OnDestroy() {
    _disposeFbState = {};
    _buttons.clear();
    PopupBase::OnDestroy();
}

engine::Task PopupFriendBattle::OnInit(const PopupParam&) {
    // The sprite is kept after the first successful load, so a later OnInit goes on without
    // waiting.
    if (!_background) {
        auto load = CoLoadBg();
        co_await load;
    }
}

// The load is given a bounded number of frames; a picture that does not come
// ends in the error box and the popup shows without it.
engine::Task PopupFriendBattle::CoLoadBg() {
    // The outer optional tells whether the loader has answered, the inner one whether it brought a
    // sprite. The shared pointer lets a late answer be written after this coroutine has ended.
    auto answer = std::make_shared<std::optional<std::optional<engine::Sprite>>>();
    if (_services && _services->loadBackground) {
        _services->loadBackground([answer](std::optional<engine::Sprite> sprite) { *answer = std::move(sprite); });
    }
    // An answer without a sprite ends the wait as well, so a failed load reaches the error box
    // without using up the remaining frames.
    for (int frame = 0; frame < kBackgroundFrames && !answer->has_value(); ++frame) co_await engine::NextFrame();
    if (answer->has_value() && answer->value()) {
        _background = **answer;
        if (engine::Image* back = imgBackground.Get()) back->sprite = *_background;
        co_return;
    }
    if (_services) _services->boxes.OpenErrorBox(Error(proto::INVALID_RESPONSE));
}

void PopupFriendBattle::OnShow(const PopupParam&) { InitFriendBattle(); }

// Sets the starting look before any friend data is there: the list layout, the question emblem and
// the scroller's delegate.
void PopupFriendBattle::InitFriendBattle() {
    ShowLayout(false);
    if (LeagueEmblem* emblem = imgLeague.Get()) emblem->SetEmblem(EEmblem::League_Question);
    if (FriendBattleList* list = friendBattleList.Get()) list->InitFriendBattleList(this);
}

void PopupFriendBattle::Update() {
    if (!_watchPending) return;
    _watchPending = false;
    // The old watch goes before the new one is made, so one state change does not call OnState
    // twice.
    _disposeFbState = {};
    if (_services && _services->state) {
        _disposeFbState = _services->state->Subscribe([this](const FRIEND_BATTLE_STATE& state) { OnState(state); });
    }
}

void PopupFriendBattle::OnState(FRIEND_BATTLE_STATE state) {
    if (state == FRIEND_BATTLE_STATE::None) {
        // None covers both the opening and the return from waiting, so the list is requested again
        // each time.
        SendFriendListReq();
        if (_services && _services->prevLocation) _services->prevLocation();
        // OnClick_Match put the invited friend's grade here; it goes back to the question emblem.
        if (LeagueEmblem* emblem = imgLeague.Get()) emblem->SetEmblem(EEmblem::League_Question);
    }
    // A state other than MatchingWait, not just None, gives the list layout.
    ShowLayout(state == FRIEND_BATTLE_STATE::MatchingWait);
}

// Two groups of objects take turns on one flag. Go by the flag and not by the names: imgBackWait
// shows with the list, imgBackMatch while waiting.
void PopupFriendBattle::ShowLayout(bool waiting) {
    SetActive(textNotice.Get(), !waiting);
    SetObjectActive(goNoneProfile, !waiting);
    SetActive(btnReload.Get(), !waiting);
    SetObjectActive(imgBackWait, !waiting);
    SetActive(textWait.Get(), waiting);
    SetActive(profileIcon.Get(), waiting);
    SetActive(btnCancel.Get(), waiting);
    SetObjectActive(imgBackMatch, waiting);
}

void PopupFriendBattle::SendFriendListReq() {
    if (!_services || !_services->requestFriendList) return;
    // The answer may come after the popup is destroyed; the weak copy of _alive is tested before
    // this is used.
    _services->requestFriendList([this, alive = std::weak_ptr<bool>(_alive)](const FriendBattleServices::FriendList& list) {
        if (alive.expired()) return;
        _listConnectedFriend = list;
        if (FriendBattleList* rows = friendBattleList.Get()) rows->SetData(_listConnectedFriend, true);
    });
}

void PopupFriendBattle::OnClick_Match(const proto::ConnectedFriendData& friendData) {
    if (_services) _services->sounds.Effect("SOUND_COMMON.Click_Stage_Multi_Tap");
    // The blocker goes up before the invitation and comes down on one of two paths: at once when
    // the invitation is not sent, or from CoWaitForBlocker.
    ShowBlocker();
    // Sent before the waiting look: the state change shows it.
    if (!_services || !_services->invite || !_services->invite(friendData)) {
        HideBlocker();
        return;
    }
    // Fills the waiting layout with the invited friend; ShowLayout makes the icon visible when the
    // state turns to MatchingWait.
    if (ProfileIcon* icon = profileIcon.Get()) {
        icon->SetBadge(friendData.has_badge() ? &friendData.badge() : nullptr);
        ShowPicture(icon, _services && _services->picture
                              ? _services->picture(friendData.friendshiptype(), friendData.snsuserid(),
                                                   friendData.thumbnail())
                              : friendData.thumbnail());
    }
    if (LeagueEmblem* emblem = imgLeague.Get()) emblem->SetEmblem(friendData.leaguegrade());
    _sendFriendUserNo = friendData.userno();
    // The nickname is put into the localized text; without services it stands alone.
    SetTextOf(textWait, _services ? FormatText(_services->texts.Text(MS_FILE_TYPE::Popup_Multi, "Multi_BattleApplying"),
                                               friendData.nickname())
                                  : friendData.nickname());
    StartTask(CoWaitForBlocker());
}

// Keeps the blocker up for one second after an accepted invitation, whatever the state does
// meanwhile.
engine::Task PopupFriendBattle::CoWaitForBlocker() {
    auto wait = engine::WaitForSeconds(1.0);
    co_await wait;
    HideBlocker();
}

void PopupFriendBattle::OnCancel() {
    // The layout is not touched here; it changes back when the state watch reports the new state.
    if (_services && _services->cancel) _services->cancel();
}

void PopupFriendBattle::OnExitButtonClicked() {
    if (_services && _services->state && _services->state->Value() == FRIEND_BATTLE_STATE::MatchingWait) {
        // The watch is dropped before the cancel. If cancelling sets the state to None, OnState
        // would otherwise request a new friend list for a popup that is closing.
        _disposeFbState = {};
        if (_services->cancel) _services->cancel();
    }
    Close(POPUP_RESULT_ID::EXIT);
}

}  // namespace tavor
