/*
 * Runs a confirmation that stays open until its request is answered. `OnShow` stores the target
 * and clears `_sending`, the button calls `Send`, and the reply either opens the error box or
 * reports success and closes the popup. While `_sending` is set, further presses and the back
 * button have no effect.
 */
#include "shop/screens/PopupConfirmSendHeart.h"

namespace tavor {

// `_alive` is not copied: a shared token would outlive the original and let its late replies
// through.
PopupConfirmSendHeart::PopupConfirmSendHeart(const PopupConfirmSendHeart& other)
    : PopupBase(other),
      HookOwner(other),
      txtMessage(other.txtMessage),
      btnSendHeart(other.btnSendHeart),
      _services(other._services) {}

void PopupConfirmSendHeart::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtMessage = Remap(map, txtMessage);
    btnSendHeart = Remap(map, btnSendHeart);
}

void PopupConfirmSendHeart::OnAwake() {
    if (engine::Button* send = btnSendHeart.Get()) _buttons.push_back(send->onClick.Subscribe([this] { Send(); }));
}

void PopupConfirmSendHeart::OnShow(const PopupParam& param) {
    // Starting from fresh defaults keeps an earlier show's target from remaining when no arguments
    // come.
    Args args;
    if (const Args* given = ParamAs<Args>(param)) args = *given;
    targetUserNo = args.UserNo;
    _friendship = args.Friendship;
    _snsUserId = args.SnsUserId;
    _isMultipleFriendship = args.IsMultipleFriendship;
    _sending = false;
    if (engine::Text* text = txtMessage.Get()) {
        text->text = _services && _services->message ? _services->message(args.Nickname) : args.Nickname;
    }
}

// One send at a time: a second press while the reply is awaited sends nothing.
void PopupConfirmSendHeart::Send() {
    if (_sending || !_services || !_services->sendHeart) return;
    _sending = true;
    _services->indicator.Show(INDICATOR_TYPE::MINI);
    _services->sendHeart(targetUserNo, [this, alive = std::weak_ptr<bool>(_alive)](const Error& error) {
        // The token expires with the popup, so this test must precede any use of `this`.
        if (alive.expired()) return;
        _sending = false;
        // Read again, because the services may have been cleared during the wait.
        const SendHeartServices* s = _services ? &*_services : nullptr;
        if (s) s->indicator.Hide();
        if (error.Type() != com::ostrum::brisa::kvend::common::model::protocol::NONE) {
            if (s) s->boxes.OpenErrorBox(error);
            return;
        }
        if (s && s->trackSent) s->trackSent(_friendship, _snsUserId, _isMultipleFriendship);
        if (s && s->notifyOnSns) s->notifyOnSns(_snsUserId);
        Close(POPUP_RESULT_ID::OK);
    });
}

bool PopupConfirmSendHeart::OnBackButtonClicked() {
    if (_sending) return true;
    return PopupBase::OnBackButtonClicked();
}

}  // namespace tavor
