/*
 * Loads the friends into _scrollInfos and shows them through a recycling list that uses the popup
 * as its data source. The list asks for a count, a size and a view; GetCellView binds a row to one
 * entry, and the row's button reports that entry's index back to OnClickGiveMeHeart. A good answer
 * changes the entry in _scrollInfos and redraws the rows from it, so that vector, not the row
 * widgets, holds the state. Indexes are checked against it wherever they come in.
 */
#include "social/popups/friends/PopupFriendHeartRequest.h"

#include <utility>

#include "app/root/GameLanguages.h"
#include "social/popups/PopupTexts.h"

namespace tavor {

namespace {

// A plain test: hiding the indicator and opening the error box are left to the caller.
bool Failed(const Error& error) { return error.Type() != social::proto::NONE; }

}  // namespace

// ---- FriendHeartRequestSlotView ----

FriendHeartRequestSlotView::FriendHeartRequestSlotView(const FriendHeartRequestSlotView& other)
    : MonoBehaviourUI(other),
      profileIcon(other.profileIcon),
      btnSendRequest(other.btnSendRequest),
      txtNickName(other.txtNickName),
      txtSnsNickName(other.txtSnsNickName),
      objZinnet(other.objZinnet),
      objFacebook(other.objFacebook),
      objHalvern(other.objHalvern) {}

// The copy constructor leaves out the index, the request callback and the button subscription. A
// copied row subscribes in its own Awake and gets the other two from SetData.
void FriendHeartRequestSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    profileIcon = Remap(map, profileIcon);
    btnSendRequest = Remap(map, btnSendRequest);
    txtNickName = Remap(map, txtNickName);
    txtSnsNickName = Remap(map, txtSnsNickName);
    objZinnet = Remap(map, objZinnet);
    objFacebook = Remap(map, objFacebook);
    objHalvern = Remap(map, objHalvern);
}

void FriendHeartRequestSlotView::Awake() {
    if (engine::Button* button = btnSendRequest.Get()) {
        // Subscribed once per row, while the index is read at the click. A row first bound to
        // entry 2 and later reused for entry 9 therefore reports 9.
        _button = button->onClick.Subscribe([this] {
            if (onSelelctInvitation) onSelelctInvitation(_dataIndex);
        });
    }
}

void FriendHeartRequestSlotView::OnDestroy() { _button = {}; }

// Rows are reused, so everything that differs between friends has to be written on every call,
// including switching the button back on for a friend who is not in cooldown. The icon is reset
// before SetSnsInfo so that the picture set there is the one that stays.
void FriendHeartRequestSlotView::SetData(const social::SnsFriendInfo& info, int dataIndex,
                                         std::function<void(int)> onRequest) {
    _dataIndex = dataIndex;
    onSelelctInvitation = std::move(onRequest);
    if (ProfileIcon* icon = profileIcon.Get()) icon->ResetUI(false);
    SetTextOf(txtNickName, info.nickname);
    SetTextOf(txtSnsNickName, GameLanguages::GetNickNameSplit(info.snsNickname, kSnsNameShown));
    if (engine::Button* button = btnSendRequest.Get()) button->interactable = !info.isCooldownGiveMeHeart;
    SetSnsInfo(info.thumbnail, info.snsProfileImageUrl, info.friendship);
}

// All three badges are switched off first because a reused row may still show the last friend's.
// GAME and NONE use the game character thumbnail, and NONE shows no badge; the two social kinds
// use the account's picture.
void FriendHeartRequestSlotView::SetSnsInfo(const std::string& thumbnail, const std::string& snsPicture,
                                            FriendshipType friendship) {
    SetObjectActive(objZinnet, false);
    SetObjectActive(objFacebook, false);
    SetObjectActive(objHalvern, false);
    ProfileIcon* icon = profileIcon.Get();
    switch (friendship) {
        case FriendshipType::GAME:
            SetObjectActive(objHalvern, true);
            if (icon) icon->SetGameCharacterThumbnail(thumbnail);
            break;
        case FriendshipType::NONE:
            if (icon) icon->SetGameCharacterThumbnail(thumbnail);
            break;
        case FriendshipType::ZINNET:
            SetObjectActive(objZinnet, true);
            if (icon) icon->SetSnsProfileThumbnail(snsPicture);
            break;
        case FriendshipType::FACEBOOK:
            SetObjectActive(objFacebook, true);
            if (icon) icon->SetSnsProfileThumbnail(snsPicture);
            break;
    }
}

// ---- PopupFriendHeartRequest ----

PopupFriendHeartRequest::PopupFriendHeartRequest(const PopupFriendHeartRequest& other)
    : PopupBase(other),
      HookOwner(other),
      objEmpty(other.objEmpty),
      rowTemplate(other.rowTemplate),
      scroller(other.scroller),
      _services(other._services) {}

void PopupFriendHeartRequest::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    objEmpty = Remap(map, objEmpty);
    rowTemplate = Remap(map, rowTemplate);
    scroller = Remap(map, scroller);
}

void PopupFriendHeartRequest::OnAwake() {
    if (RecyclingList* list = scroller.Get()) list->SetDelegate(this);
}

void PopupFriendHeartRequest::OnShow(const PopupParam&) { RequestFriendList(); }

void PopupFriendHeartRequest::RequestFriendList() {
    // Leaves before the indicator is shown: with no hook there would be no answer to hide it
    // again.
    if (!_services || !_services->loadFriends) return;
    _services->common.indicator.Mini(true);
    // The token is tested before this is touched, since the popup can be destroyed while the
    // request is running.
    _services->loadFriends([this, alive = std::weak_ptr<bool>(_alive)](const Error& error,
                                                                      const std::vector<social::SnsFriendInfo>* friends) {
        if (alive.expired()) return;
        OnResponseFriendList(error, friends);
    });
}

void PopupFriendHeartRequest::OnResponseFriendList(const Error& error, const std::vector<social::SnsFriendInfo>* friends) {
    if (!_services) return;
    const FriendRequestCommon& common = _services->common;
    // Hidden before the error check, so that a failed load also ends the busy state.
    common.indicator.Mini(false);
    if (Failed(error)) {
        common.boxes.OpenErrorBox(error);
        CheckEmpty(true);
        return;
    }
    // A null list in a good answer counts as no friends. The vector must be filled before
    // ReloadData, because the list's questions are answered from it.
    _scrollInfos = friends ? *friends : std::vector<social::SnsFriendInfo>();
    CheckEmpty(_scrollInfos.empty());
    if (RecyclingList* list = scroller.Get()) list->ReloadData();
}

void PopupFriendHeartRequest::CheckEmpty(bool empty) { SetObjectActive(objEmpty, empty); }

void PopupFriendHeartRequest::OnClickGiveMeHeart(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _scrollInfos.size()) return;
    if (_services) _services->common.sounds.Effect("SOUND_COMMON.Click_1");
    const social::SnsFriendInfo& info = _scrollInfos[static_cast<std::size_t>(index)];
    RequestGiveMeHeart(index, info.userNo, info.friendship, info.snsUserId, info.isMultipleFriendship);
}

// Tracking comes before the request, so it records the attempt whatever the answer turns out to
// be. It needs both optional hooks set and hasHighestStage returning true.
void PopupFriendHeartRequest::RequestGiveMeHeart(int index, std::int64_t userNo, FriendshipType friendship,
                                                 const std::string& snsUserId, bool multiple) {
    if (!_services || !_services->giveMeHeart) return;
    const FriendHeartRequestServices& services = *_services;
    if (services.hasHighestStage && services.hasHighestStage() && services.trackRequest) {
        services.trackRequest(friendship, snsUserId, multiple);
    }
    services.common.indicator.Mini(true);
    services.giveMeHeart(userNo, friendship, snsUserId,
                         [this, alive = std::weak_ptr<bool>(_alive), index, userNo, snsUserId](const Error& error) {
                             if (alive.expired() || !_services) return;
                             _services->common.indicator.Mini(false);
                             // The row is updated or the error box opened first; the friend is
                             // then notified only if the request succeeded.
                             OnResponseGiveMeHeart(index, error);
                             if (!Failed(error) && _services->notifyOnSns) _services->notifyOnSns(userNo, snsUserId);
                         });
}

void PopupFriendHeartRequest::OnResponseGiveMeHeart(int index, const Error& error) {
    if (Failed(error)) {
        if (_services) _services->common.boxes.OpenErrorBox(error);
        return;
    }
    // The index was valid at the click, but the rows may have been reloaded since. Index 7 with
    // only 5 rows left is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= _scrollInfos.size()) return;
    _scrollInfos[static_cast<std::size_t>(index)].isCooldownGiveMeHeart = true;
    // Reloading at the current scroll position keeps the player's place. The rows are bound again
    // through SetData, which switches the button off for the entry just marked.
    if (RecyclingList* list = scroller.Get()) list->ReloadDataAt(list->NormalizedScrollPosition());
}

// While a request is running the back button is reported as handled, so the popup stays open.
bool PopupFriendHeartRequest::OnBackButtonClicked() {
    if (_services && _services->common.indicator.IsShown()) return true;
    return PopupBase::OnBackButtonClicked();
}

int PopupFriendHeartRequest::GetNumberOfCells(RecyclingList&) { return static_cast<int>(_scrollInfos.size()); }

// All rows have the same height, so the index plays no part.
float PopupFriendHeartRequest::GetCellViewSize(RecyclingList&, int) { return kCellSize; }

// Returns null when there is no template or the index is out of range. Entry 4 gets a view named
// Cell4, and as views are reused the name is set again on each call.
engine::GameObject* PopupFriendHeartRequest::GetCellView(RecyclingList& list, int dataIndex, int) {
    const engine::GameObject* prefab = rowTemplate.Get();
    if (prefab == nullptr || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _scrollInfos.size()) return nullptr;
    engine::GameObject* view = list.GetCellView(*prefab);
    view->SetName("Cell" + std::to_string(dataIndex));
    view->SetLayer(engine::LayerMask::NameToLayer("UI"));
    // The callback given to the row holds a Ref instead of this, so a click after the popup is
    // gone does nothing. A view without the slot component is still returned, just not filled in.
    if (auto* row = view->GetComponent<FriendHeartRequestSlotView>()) {
        row->SetData(_scrollInfos[static_cast<std::size_t>(dataIndex)], dataIndex,
                     [ref = engine::Ref<PopupFriendHeartRequest>(this)](int index) {
                         if (PopupFriendHeartRequest* p = ref.Get()) p->OnClickGiveMeHeart(index);
                     });
    }
    return view;
}

}  // namespace tavor
