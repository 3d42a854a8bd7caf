/*
 * Fetches the friends leaderboards one tab at a time and passes the results to the popup's
 * widgets. OnShow resets the state, subscribes to the change signals and asks for the single
 * board; the multi board is asked for once its tab is opened. An answer goes through Failed, then
 * sets its tab's received flag and redraws from the store's hooks. Those two flags and
 * _curRankingMode are shared by the tab changes, the store signals and the re-login handler: a
 * cleared flag makes the next switch to that tab fetch again.
 */
#include "social/popups/friends/PopupFriend.h"

namespace tavor {

// Every hook is declared as needed, yet the popup still checks each one before calling it, so an
// unset hook means a skipped step, an empty list, a rank of 0 or an INVALID_RESPONSE error.
void PopupFriendServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("requestSingle", requestSingle)
        .Need("requestMulti", requestMulti)
        .Need("singleBoard", singleBoard)
        .Need("multiBoard", multiBoard)
        .Need("notableFriends", notableFriends)
        .Need("mySingleRank", mySingleRank)
        .Need("myMultiRank", myMultiRank)
        .Need("watchUpdatedFriendList", watchUpdatedFriendList)
        .Need("watchUpdatedLinkSns", watchUpdatedLinkSns)
        .Need("setLocationFriend", setLocationFriend)
        .Need("restoreLocation", restoreLocation)
        .Need("openFriendRankingList", openFriendRankingList);
}

PopupFriend::PopupFriend(const PopupFriend& other)
    : PopupBase(other),
      HookOwner(other),
      friendNotableList(other.friendNotableList),
      friendPlayerInfo(other.friendPlayerInfo),
      friendRankingList(other.friendRankingList),
      friendControlSns(other.friendControlSns),
      _services(other._services) {}

// The copy constructor takes over the source's widget refs, so they have to go through the copy
// map here before the copy uses them. A new widget ref must be added in both places. The flags,
// the subscriptions and _alive are not copied: a copy starts with its own.
void PopupFriend::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    friendNotableList = Remap(map, friendNotableList);
    friendPlayerInfo = Remap(map, friendPlayerInfo);
    friendRankingList = Remap(map, friendRankingList);
    friendControlSns = Remap(map, friendControlSns);
}

void PopupFriend::OnAwake() {
    if (FriendRankingList* list = friendRankingList.Get()) {
        list->onChangeRankingMode = [this](ERankingMode mode) { OnChangedRankingMode(mode); };
        list->onShowExtention = [this] { OnShowFriendListExtention(); };
    }
}

// The flags and the mode are reset before RequestSingle, so a popup shown a second time starts on
// the single tab and fetches again instead of relying on what arrived last time.
void PopupFriend::OnShow(const PopupParam&) {
    _bReceivedSingleRanking = false;
    _bReceivedMultiRanking = false;
    _curRankingMode = ERankingMode::Single;
    if (_services && _services->setLocationFriend) _services->setLocationFriend();
    // Drops the watchers of an earlier show first, so none of them stays behind when a hook is
    // unset this time.
    _disposeUpdatedFriendList.Dispose();
    _disposeUpdatedLinkSNS.Dispose();
    const engine::Ref<PopupFriend> self(this);
    if (_services && _services->watchUpdatedFriendList) {
        // The handler looks the popup up through the Ref on each signal and does nothing once it
        // is gone. Only a change to true counts; the flag falling back to false is ignored.
        _disposeUpdatedFriendList = _services->watchUpdatedFriendList([self](bool on) {
            if (PopupFriend* popup = self.Get(); popup != nullptr && on) popup->OnUpdatedFriendList();
        });
    }
    if (_services && _services->watchUpdatedLinkSns) {
        _disposeUpdatedLinkSNS = _services->watchUpdatedLinkSns([self](bool on) {
            if (PopupFriend* popup = self.Get(); popup != nullptr && on) popup->OnUpdatedLinkSns();
        });
    }
    SubscribeDisconnectedNetwork();
    if (FriendRankingList* list = friendRankingList.Get()) list->ResetUI();
    if (FriendPlayerInfo* card = friendPlayerInfo.Get()) card->RefreshUI();
    if (FriendControlSns* bar = friendControlSns.Get()) bar->ResetUI();
    RequestSingle();
    // OnExitButtonClicked undoes this with the same constant, so the two calls must keep using one
    // value.
    if (_services) _services->tutorials.SetEventCondition(kFriendPopupOpenCondition);
}

// Without the watchers, store changes do not reach a disabled popup; the next OnShow subscribes
// again and reloads.
void PopupFriend::OnDisable() {
    _disposeUpdatedFriendList.Dispose();
    _disposeUpdatedLinkSNS.Dispose();
    if (_services && _services->restoreLocation) _services->restoreLocation();
}

void PopupFriend::RequestSingle() {
    if (_services) _services->indicator.Show(INDICATOR_TYPE::MINI);
    // The answer holds a raw this, so it tests the token first. The popup owns the only strong
    // reference to _alive, which makes the weak one expire when the popup is destroyed.
    std::weak_ptr<bool> alive = _alive;
    auto done = [this, alive](const Error& error) {
        if (!alive.expired()) OnResponseLoadsingleFriendsLeaderboard(error);
    };
    if (_services && _services->requestSingle) {
        _services->requestSingle(done);
    } else {
        // With no hook the error takes the normal answer path, so the indicator shown above is
        // hidden again and the error box opens.
        done(Error(proto::INVALID_RESPONSE));
    }
}

void PopupFriend::RequestMulti() {
    if (_services) _services->indicator.Show(INDICATOR_TYPE::MINI);
    std::weak_ptr<bool> alive = _alive;
    auto done = [this, alive](const Error& error) {
        if (!alive.expired()) OnResponseLoadMultiFriendsLeaderboard(error);
    };
    if (_services && _services->requestMulti) {
        _services->requestMulti(done);
    } else {
        done(Error(proto::INVALID_RESPONSE));
    }
}

// Every leaderboard answer must pass through here exactly once, because this is where the
// indicator shown by the request is hidden. It returns true when the caller should stop, with the
// error box already opened.
bool PopupFriend::Failed(const Error& error) {
    if (_services) _services->indicator.Hide();
    if (error.Type() == proto::NONE) return false;
    if (_services) _services->boxes.OpenErrorBox(error);
    return true;
}

// The flag is set only after a good answer, so a failed board is asked for again on the next
// switch to its tab. The notable friends are refreshed with this board and not with the multi one.
void PopupFriend::OnResponseLoadsingleFriendsLeaderboard(const Error& error) {
    if (Failed(error)) return;
    _bReceivedSingleRanking = true;
    RefreshNotiableList(true);
    RefreshSingleRankingList(true);
    RefreshPlayerRank(_services && _services->mySingleRank ? _services->mySingleRank() : 0);
}

void PopupFriend::OnResponseLoadMultiFriendsLeaderboard(const Error& error) {
    if (Failed(error)) return;
    _bReceivedMultiRanking = true;
    RefreshMultiRankingList(true);
    RefreshPlayerRank(_services && _services->myMultiRank ? _services->myMultiRank() : 0);
}

void PopupFriend::RefreshSingleRankingList(bool bForceUpdate) {
    FriendRankingList* list = friendRankingList.Get();
    if (list == nullptr) return;
    const bool known = _services && _services->singleBoard;
    // The board is read from the store at each refresh and not kept in the popup. With no hook the
    // list still gets an empty board, not a skipped update.
    list->SetData(ERankingMode::Single, known ? _services->singleBoard() : std::vector<social::SingleFriendRankInfo>(),
                  bForceUpdate);
}

void PopupFriend::RefreshMultiRankingList(bool bForceUpdate) {
    FriendRankingList* list = friendRankingList.Get();
    if (list == nullptr) return;
    const bool known = _services && _services->multiBoard;
    list->SetData(ERankingMode::Multi, known ? _services->multiBoard() : std::vector<social::MultiFriendRankInfo>(),
                  bForceUpdate);
}

void PopupFriend::RefreshRankingList() {
    if (_curRankingMode == ERankingMode::Multi) {
        RefreshMultiRankingList(false);
    } else {
        RefreshSingleRankingList(false);
    }
}

void PopupFriend::RefreshNotiableList(bool bForceUpdate) {
    if (FriendNotableList* notable = friendNotableList.Get()) {
        const bool known = _services && _services->notableFriends;
        notable->SetData(known ? _services->notableFriends() : std::vector<social::FriendInfo>(), bForceUpdate);
    }
}

void PopupFriend::RefreshPlayerRank(std::int32_t rank) {
    if (FriendPlayerInfo* card = friendPlayerInfo.Get()) card->RefreshRank(rank);
}

void PopupFriend::OnChangedRankingMode(ERankingMode mode) {
    // Reporting the tab that is already open does nothing, so it cannot start a second request.
    if (mode == _curRankingMode) return;
    _curRankingMode = mode;
    if (mode == ERankingMode::Multi) {
        ChangeMultiMode();
    } else {
        ChangeSingleMode();
    }
}

// A board that has arrived is redrawn from the store without a request. For example, Single to
// Multi and back to Single makes one multi request and no new single one, provided both answers
// were good and no signal cleared the flags.
void PopupFriend::ChangeSingleMode() {
    if (_bReceivedSingleRanking) {
        RefreshSingleRankingList(true);
        return;
    }
    if (FriendRankingList* list = friendRankingList.Get()) list->RefreshEmtpy(false);
    RequestSingle();
}

void PopupFriend::ChangeMultiMode() {
    if (_bReceivedMultiRanking) {
        RefreshMultiRankingList(true);
        return;
    }
    if (FriendRankingList* list = friendRankingList.Get()) list->RefreshEmtpy(false);
    RequestMulti();
}

// The open tab is redrawn at once from the store, unforced and without a request. Both flags are
// cleared, so the next tab switch fetches even a board that had already arrived.
void PopupFriend::OnUpdatedFriendList() {
    _bReceivedSingleRanking = false;
    _bReceivedMultiRanking = false;
    RefreshNotiableList(false);
    RefreshRankingList();
}

// A change of the linked account goes further than a friend list change: it returns to the single
// tab, resets the widgets and fetches straight away.
void PopupFriend::OnUpdatedLinkSns() {
    _bReceivedSingleRanking = false;
    _bReceivedMultiRanking = false;
    _curRankingMode = ERankingMode::Single;
    if (FriendRankingList* list = friendRankingList.Get()) list->ResetUI();
    if (FriendControlSns* bar = friendControlSns.Get()) bar->ResetUI();
    if (FriendPlayerInfo* card = friendPlayerInfo.Get()) card->RefreshUI();
    RequestSingle();
}

void PopupFriend::SubscribeDisconnectedNetwork() {
    if (!_services) return;
    const engine::Ref<PopupFriend> self(this);
    _disposeRelogin = _services->connection.Relogin().SubscribeChanges([self](bool reloggedIn) {
        PopupFriend* popup = self.Get();
        if (popup == nullptr || !reloggedIn || !popup->_services) return;
        // Only the open tab's board matters. With the multi tab open, the single board received
        // and the multi one not, received is false and the error box opens.
        const bool received = popup->_curRankingMode == ERankingMode::Multi ? popup->_bReceivedMultiRanking
                                                                            : popup->_bReceivedSingleRanking;
        if (received) return;
        popup->_services->boxes.OpenErrorBox(Error(proto::NETWORK_ERROR), [self](POPUP_RESULT_ID closed) {
            // NONE does not count as an answer to the box; any other result closes the popup, if
            // it still exists.
            if (closed == POPUP_RESULT_ID::NONE) return;
            if (PopupFriend* still = self.Get()) still->Close(POPUP_RESULT_ID::FORCE);
        });
    });
}

void PopupFriend::OnShowFriendListExtention() {
    if (_services) _services->sounds.Effect("SOUND_COMMON.SFX_Button_in01");
    if (_services && _services->openFriendRankingList) _services->openFriendRankingList();
}

void PopupFriend::OnExitButtonClicked() {
    PopupBase::OnExitButtonClicked();
    if (_services) _services->tutorials.RestoreConditionBefore(kFriendPopupOpenCondition);
}

bool PopupFriend::OnBackButtonClicked() {
    // Returning true here keeps the base class from handling the back button while a request is
    // running.
    if (_services && _services->indicator.IsShown()) return true;
    return PopupBase::OnBackButtonClicked();
}

}  // namespace tavor
