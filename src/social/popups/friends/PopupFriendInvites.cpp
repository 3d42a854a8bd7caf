/*
 * Sends friend requests for two popups through one shared sender. A click calls
 * FriendInviteSender::Send, which runs the indicator, the sounds and the tracking, then calls back
 * either onError or onSent; the popups differ only in what they show and what follows the answer.
 * OnShow must have stored _targetUserNo from its Args before a click can send to the right player.
 */
#include "social/popups/friends/PopupFriendInvites.h"

#include "social/popups/PopupTexts.h"

namespace tavor {

// Declared as needed, though the sender and the popups still test each of these before the call.
void FriendInviteServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("sendRequest", sendRequest)
        .Need("trackSendInviteIngame", trackSendInviteIngame)
        .Need("signalSuggested", signalSuggested)
        .Need("showErrorAt", showErrorAt)
        .Need("showSendSuccess", showSendSuccess);
}

// At most one of the two callbacks runs per answer, and neither runs once the sender is gone.
// Without services onError is called at once, before any sound or indicator.
void FriendInviteSender::Send(FriendRequestType type, std::int64_t userNo, std::function<void(const Error&)> onError,
                              std::function<void()> onSent) {
    if (!_services) {
        if (onError) onError(Error(proto::INVALID_RESPONSE));
        return;
    }
    const FriendRequestCommon& common = _services->common;
    common.sounds.Effect("SOUND_COMMON.Click_1");
    common.indicator.Mini(true);
    std::weak_ptr<bool> alive = _alive;
    auto done = [this, alive, onError = std::move(onError), onSent = std::move(onSent)](const Error& error) {
        // Tested before this is used, because the answer can outlive the popup that holds the
        // sender.
        if (alive.expired()) return;
        const FriendInviteServices& services = *_services;
        // Hidden ahead of the error check so that both outcomes end the busy state. A failure then
        // returns before the tracking, the signal and the success sound.
        services.common.indicator.Mini(false);
        if (error.Type() != proto::NONE) {
            if (onError) onError(error);
            return;
        }
        if (services.trackSendInviteIngame) services.trackSendInviteIngame();
        if (services.signalSuggested) services.signalSuggested();
        services.common.sounds.Effect("SOUND_COMMON.SFX_Button_in01");
        if (onSent) onSent();
    };
    // An unset hook is answered with an error through the same handler, which hides the indicator
    // and tells the caller.
    if (_services->sendRequest) {
        _services->sendRequest(type, userNo, std::move(done));
    } else {
        done(Error(proto::INVALID_RESPONSE));
    }
}

// ---- A platform-account candidate ----

PopupFriendSuggestedRequest::PopupFriendSuggestedRequest(const PopupFriendSuggestedRequest& other)
    : PopupBase(other),
      HookOwner(other),
      btnSendRequest(other.btnSendRequest),
      appIcon(other.appIcon),
      txtNickname(other.txtNickname),
      txtAppName(other.txtAppName),
      profileIcon(other.profileIcon),
      _sender(other._sender) {}

// The copy constructor brings over the refs and the sender but not the click subscription, which
// the copy makes in its own OnAwake.
void PopupFriendSuggestedRequest::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    btnSendRequest = Remap(map, btnSendRequest);
    appIcon = Remap(map, appIcon);
    txtNickname = Remap(map, txtNickname);
    txtAppName = Remap(map, txtAppName);
    profileIcon = Remap(map, profileIcon);
}

void PopupFriendSuggestedRequest::OnAwake() {
    if (engine::Button* send = btnSendRequest.Get()) _button = send->onClick.Subscribe([this] { OnClickSendRequest(); });
}

void PopupFriendSuggestedRequest::OnShow(const PopupParam& param) {
    // A param of another type gives null here, and the popup keeps whatever it showed before.
    if (const Args* args = ParamAs<Args>(param)) SetData(args->Info);
}

// The candidate's user number is kept for the later click. A request already pending switches the
// button off from the start, and a new candidate without one switches it on again.
void PopupFriendSuggestedRequest::SetData(const proto::HalvernFriendCandidateData& info) {
    if (ProfileIcon* icon = appIcon.Get()) icon->SetSnsProfileThumbnail(info.appicon());
    _targetUserNo = info.userno();
    SetTextOf(txtNickname, info.appnickname());
    SetTextOf(txtAppName, info.appname());
    if (engine::Button* send = btnSendRequest.Get()) send->interactable = !info.ispendingrequest();
    if (ProfileIcon* icon = profileIcon.Get()) icon->SetDefaultUI(false);
}

// The error path needs only the boxes, not the popup. Without services boxes is null, and the
// INVALID_RESPONSE that Send then reports opens nothing.
void PopupFriendSuggestedRequest::OnClickSendRequest() {
    const engine::Ref<PopupFriendSuggestedRequest> self(this);
    const FriendInviteServices* services = _sender.Services();
    _sender.Send(
        FriendRequestType::HALVERN_ACCOUNT, _targetUserNo,
        [boxes = services ? &services->common.boxes : nullptr](const Error& error) {
            if (boxes) boxes->OpenErrorBox(error);
        },
        [self] {
            PopupFriendSuggestedRequest* popup = self.Get();
            if (popup == nullptr) return;
            // The request is now pending, so the button goes off to prevent a second one. The
            // success box gets an empty close callback, which leaves this popup open behind it.
            if (engine::Button* send = popup->btnSendRequest.Get()) send->interactable = false;
            const FriendInviteServices* services = popup->_sender.Services();
            if (services && services->showSendSuccess) services->showSendSuccess(POPUP_DEPTH::DEFAULT, {});
        });
}

bool PopupFriendSuggestedRequest::OnBackButtonClicked() {
    const FriendInviteServices* services = _sender.Services();
    // The indicator is the one Send shows, so the back button is held off until the answer is in.
    if (services && services->common.indicator.IsShown()) return true;
    return PopupBase::OnBackButtonClicked();
}

// ---- The player behind an invitation link ----

PopupInviteTokenFriendRequest::PopupInviteTokenFriendRequest(const PopupInviteTokenFriendRequest& other)
    : PopupBase(other),
      HookOwner(other),
      btnSendRequest(other.btnSendRequest),
      txtNickname(other.txtNickname),
      profileIcon(other.profileIcon),
      _sender(other._sender) {}

// The same rule as in the popup above: refs are remapped here, and the button is subscribed by the
// copy itself.
void PopupInviteTokenFriendRequest::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    btnSendRequest = Remap(map, btnSendRequest);
    txtNickname = Remap(map, txtNickname);
    profileIcon = Remap(map, profileIcon);
}

void PopupInviteTokenFriendRequest::OnAwake() {
    if (engine::Button* send = btnSendRequest.Get()) _button = send->onClick.Subscribe([this] { OnClickSendRequest(); });
}

// The sound plays on every show with services, even when the param is not an Args and nothing is
// filled in.
void PopupInviteTokenFriendRequest::OnShow(const PopupParam& param) {
    if (const FriendInviteServices* services = _sender.Services()) {
        services->common.sounds.Effect("SOUND_COMMON.SFX_Button_in01");
    }
    if (const Args* args = ParamAs<Args>(param)) SetData(*args);
}

void PopupInviteTokenFriendRequest::SetData(const Args& args) {
    _targetUserNo = args.UserNo;
    SetTextOf(txtNickname, args.Nickname);
    if (ProfileIcon* icon = profileIcon.Get()) icon->SetGameCharacterThumbnail(args.Thumbnail);
}

// Unlike the suggested-friend popup, this one ends with either outcome: closeSelf goes to the
// error box and to the success box alike, and both open at OVER_THE_TUTORIAL depth. If the hook
// for a box is unset, closeSelf is not called and the popup stays open.
void PopupInviteTokenFriendRequest::OnClickSendRequest() {
    const engine::Ref<PopupInviteTokenFriendRequest> self(this);
    // Either box's close closes this popup.
    auto closeSelf = [self] {
        // The box may be closed long after the answer, so the popup is looked up again at that
        // moment.
        if (PopupInviteTokenFriendRequest* popup = self.Get()) popup->Close(POPUP_RESULT_ID::EXIT);
    };
    _sender.Send(
        FriendRequestType::IN_APP_CODE, _targetUserNo,
        [self, closeSelf](const Error& error) {
            PopupInviteTokenFriendRequest* popup = self.Get();
            if (popup == nullptr) return;
            const FriendInviteServices* services = popup->_sender.Services();
            if (services && services->showErrorAt) {
                services->showErrorAt(error, POPUP_DEPTH::OVER_THE_TUTORIAL, closeSelf);
            }
        },
        [self, closeSelf] {
            PopupInviteTokenFriendRequest* popup = self.Get();
            if (popup == nullptr) return;
            const FriendInviteServices* services = popup->_sender.Services();
            if (services && services->showSendSuccess) {
                services->showSendSuccess(POPUP_DEPTH::OVER_THE_TUTORIAL, closeSelf);
            }
        });
}

}  // namespace tavor
