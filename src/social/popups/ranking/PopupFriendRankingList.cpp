/*
 * Shows the friend ranking in two modes, single and multi, requesting each board the first time it
 * is needed. ShowBoard either redraws a board already received or sends a request, whose reply
 * reaches Refresh through OnResponse. The two received flags and the current mode steer this and
 * are reset on each OnShow. A signal that the friend list was updated redraws the current board
 * without a new request.
 */
#include "social/popups/ranking/PopupFriendRankingList.h"

namespace tavor {

// All five hooks are declared here, yet the methods below still test each one before calling it.
void FriendRankingPopupServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("requestSingle", requestSingle)
        .Need("requestMulti", requestMulti)
        .Need("singleBoard", singleBoard)
        .Need("multiBoard", multiBoard)
        .Need("watchUpdatedFriendList", watchUpdatedFriendList);
}

// Received flags, mode and the friend list watch are left out, so a copy starts without them.
PopupFriendRankingList::PopupFriendRankingList(const PopupFriendRankingList& other)
    : PopupBase(other), HookOwner(other), friendRankingList(other.friendRankingList), _services(other._services) {}

void PopupFriendRankingList::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    friendRankingList = Remap(map, friendRankingList);
}

void PopupFriendRankingList::OnShow(const PopupParam&) {
    _bReceivedSingleRanking = false;
    _bReceivedMultiRanking = false;
    _curRankingMode = ERankingMode::Single;
    // Ends the watch of an earlier showing before a new one is made.
    _disposeUpdatedFriendList.Dispose();
    // The callbacks below are stored outside this call, so they hold a Ref and resolve it each
    // time instead of capturing this.
    const engine::Ref<PopupFriendRankingList> self(this);
    if (_services && _services->watchUpdatedFriendList) {
        _disposeUpdatedFriendList = _services->watchUpdatedFriendList([self](bool on) {
            if (PopupFriendRankingList* popup = self.Get(); popup != nullptr && on) {
                popup->Refresh(popup->_curRankingMode, true);
            }
        });
    }
    if (FriendRankingList* list = friendRankingList.Get()) {
        list->onShowExtention = [self] {
            if (PopupFriendRankingList* popup = self.Get()) popup->OnClickShowExtention();
        };
        list->onChangeRankingMode = [self](ERankingMode mode) {
            if (PopupFriendRankingList* popup = self.Get()) popup->OnChangedRankingMode(mode);
        };
        list->ResetUI();
    }
    ShowBoard(ERankingMode::Single);
}

// The watch stops while the popup is disabled; OnShow sets it up again.
void PopupFriendRankingList::OnDisable() {
    _disposeUpdatedFriendList.Dispose();
    PopupBase::OnDisable();
}

void PopupFriendRankingList::OnChangedRankingMode(ERankingMode mode) {
    // Choosing the mode already shown neither redraws nor sends a request.
    if (mode == _curRankingMode) return;
    _curRankingMode = mode;
    ShowBoard(mode);
}

void PopupFriendRankingList::ShowBoard(ERankingMode mode) {
    const bool single = mode == ERankingMode::Single;
    if (single ? _bReceivedSingleRanking : _bReceivedMultiRanking) {
        // Back on the single-player board the list goes to the player's row.
        Refresh(mode, single);
        return;
    }
    if (_services) _services->indicator.Show(INDICATOR_TYPE::MINI);
    // Updates the list's empty state before the request, because the reply may come at once.
    if (FriendRankingList* list = friendRankingList.Get()) list->RefreshEmtpy(false);
    Request(mode);
}

// The mode is captured with the callback, so the reply is booked to the board it was asked for,
// whichever mode is current by then.
void PopupFriendRankingList::Request(ERankingMode mode) {
    const std::weak_ptr<bool> alive = _alive;
    auto done = [this, alive, mode](const Error& error) {
        if (!alive.expired()) OnResponse(mode, error);
    };
    // Points at the hook instead of copying it; null services and an empty hook both end in the
    // INVALID_RESPONSE branch.
    const FriendRankingPopupServices::Request* request =
        !_services ? nullptr : mode == ERankingMode::Single ? &_services->requestSingle : &_services->requestMulti;
    if (request && *request) {
        (*request)(done);
    } else {
        done(Error(proto::INVALID_RESPONSE));
    }
}

void PopupFriendRankingList::OnResponse(ERankingMode mode, const Error& error) {
    if (_services) _services->indicator.Hide();
    if (error.Type() != proto::NONE) {
        if (_services) _services->boxes.OpenErrorBox(error);
        // The received flag stays false, so the next switch to this mode sends the request again.
        return;
    }
    (mode == ERankingMode::Single ? _bReceivedSingleRanking : _bReceivedMultiRanking) = true;
    Refresh(mode, false);
}

// Reads the board afresh from its hook on every call; without the hook the list gets an empty
// board.
void PopupFriendRankingList::Refresh(ERankingMode mode, bool bForceUpdate) {
    FriendRankingList* list = friendRankingList.Get();
    if (list == nullptr) return;
    if (mode == ERankingMode::Multi) {
        const bool known = _services && _services->multiBoard;
        list->SetData(mode, known ? _services->multiBoard() : std::vector<social::MultiFriendRankInfo>(), bForceUpdate);
    } else {
        const bool known = _services && _services->singleBoard;
        list->SetData(mode, known ? _services->singleBoard() : std::vector<social::SingleFriendRankInfo>(),
                      bForceUpdate);
    }
}

void PopupFriendRankingList::OnClickShowExtention() {
    if (_services) _services->sounds.Effect("SOUND_COMMON.SFX_Button_Out01");
    Close(POPUP_RESULT_ID::OK);
}

bool PopupFriendRankingList::OnBackButtonClicked() {
    // While a request shows the indicator, the back press ends here and the popup stays open.
    if (_services && _services->indicator.IsShown()) return true;
    return PopupBase::OnBackButtonClicked();
}

}  // namespace tavor
