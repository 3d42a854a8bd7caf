#include "shop/screens/PopupConfirmSendHeart.h"

namespace tavor {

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
    Args args;
    if (const Args* given = ParamAs<Args>(param)) args = *given;
    targetUserNo = args.UserNo;
    _friendship = args.Friendship;
    _snsUserId = args.SnsUserId;
    _isMultipleFriendship = args.IsMultipleFriendship;
    _sending = false;
    if (engine::Text* text = txtMessage.Get()) {
        text->text = _services.message ? _services.message(args.Nickname) : args.Nickname;
    }
}

// One send at a time: a second press while the reply is awaited sends nothing.
void PopupConfirmSendHeart::Send() {
    if (_sending || !_services.sendHeart) return;
    _sending = true;
    if (_services.showIndicator) _services.showIndicator();
    _services.sendHeart(targetUserNo, [this, alive = std::weak_ptr<bool>(_alive)](const Error& error) {
        if (alive.expired()) return;
        _sending = false;
        if (_services.hideIndicator) _services.hideIndicator();
        if (error.Type() != com::ostrum::brisa::kvend::common::model::protocol::NONE) {
            if (_services.showErrorBox) _services.showErrorBox(error);
            return;
        }
        if (_services.trackSent) _services.trackSent(_friendship, _snsUserId, _isMultipleFriendship);
        if (_services.notifyOnSns) _services.notifyOnSns(_snsUserId);
        Close(POPUP_RESULT_ID::OK);
    });
}

bool PopupConfirmSendHeart::OnBackButtonClicked() {
    if (_sending) return true;
    return PopupBase::OnBackButtonClicked();
}

}  // namespace tavor
