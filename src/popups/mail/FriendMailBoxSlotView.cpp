#include "popups/mail/FriendMailBoxSlotView.h"

#include <utility>

#include "foundation/values/TextFormat.h"

namespace tavor {

FriendMailBoxSlotView::FriendMailBoxSlotView(const FriendMailBoxSlotView& other)
    : MonoBehaviourUI(other),
      titleText(other.titleText),
      messageText(other.messageText),
      receiveButton(other.receiveButton),
      receivedMarker(other.receivedMarker),
      sendButton(other.sendButton),
      deleteButton(other.deleteButton) {}

void FriendMailBoxSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    titleText = Remap(map, titleText);
    messageText = Remap(map, messageText);
    receiveButton = Remap(map, receiveButton);
    receivedMarker = Remap(map, receivedMarker);
    sendButton = Remap(map, sendButton);
    deleteButton = Remap(map, deleteButton);
}

void FriendMailBoxSlotView::Awake() {
    MonoBehaviourUI::Awake();
    WireButtons();
}

void FriendMailBoxSlotView::WireButtons() {
    if (_wired) return;
    _wired = true;
    if (receiveButton) receiveButton->onClick.Subscribe([this] { OnClickReceiveHeart(); }).AddTo(lifetime());
    if (deleteButton) deleteButton->onClick.Subscribe([this] { OnClickDelete(); }).AddTo(lifetime());
}

void FriendMailBoxSlotView::SetData(std::shared_ptr<FriendMailInfo> mail, IMailBoxDelegateListener* listener,
                                    std::shared_ptr<const MailServices> services) {
    _mail = std::move(mail);
    _listener = listener;
    _services = std::move(services);
    if (!_mail || !_services) return;
    const proto::FriendMailData1_2& data = _mail->data;
    if (titleText)
        titleText->text = FormatText(MailText(*_services, MS_FILE_TYPE::Popup_MailBox, kFriendMailTitleLabel),
                                     data.sendernickname());
    const bool gift = data.mailtype() == proto::MAIL_TYPE_GIFT_HEART;
    if (messageText)
        messageText->text = MailText(*_services, MS_FILE_TYPE::Popup_MailBox, gift ? "ArrivedHeart" : "SendMeHart");
    RefreshButtons();
}

void FriendMailBoxSlotView::RefreshButtons() {
    if (!_mail) return;
    const FriendMailActions actions = FriendMailActionsOf(_mail->data.mailtype());
    if (!actions.setsButtons) return;
    const bool taken = _mail->steps.HeartTaken();
    if (receiveButton) SetObjectActive(&receiveButton->gameObject(), actions.takeHeart && !taken);
    if (receivedMarker) SetObjectActive(receivedMarker.Get(), actions.takeHeart && taken);
    if (sendButton) {
        SetObjectActive(&sendButton->gameObject(), actions.sendHeart);
        sendButton->interactable = !_mail->steps.HeartSent();
    }
    if (deleteButton) SetObjectActive(&deleteButton->gameObject(), actions.remove);
}

void FriendMailBoxSlotView::Remove(const std::shared_ptr<FriendMailInfo>& mail, IMailBoxDelegateListener* listener,
                                   const std::shared_ptr<const MailServices>& services, bool showDeleted) {
    if (!services->mailbox) return;
    services->Indicator(true);
    const std::int64_t id = mail->data.mailid();
    const std::weak_ptr<FriendMailInfo> weak = mail;
    services->mailbox->DeleteFriendMail(
        id, mail->expiredAt, [weak, listener, services, showDeleted, id](proto::ErrorCode code) {
            services->Indicator(false);
            if (weak.expired()) return;
            if (code != proto::NONE) {
                services->ShowError(code);
                return;
            }
            if (listener) listener->OnDeleteMailBox(EMailMenu::FriendMailBox, id);
            if (showDeleted) services->ShowMessage(MailText(*services, MS_FILE_TYPE::Popup_MailBox, "Mail_Delete"));
        });
}

void FriendMailBoxSlotView::OnClickDelete() {
    if (!_mail || !_services) return;
    _services->PlaySound("SOUND_COMMON.Click_1");
    Remove(_mail, _listener, _services, true);
}

void FriendMailBoxSlotView::OnClickReceiveHeart() {
    if (!_mail || !_services || !_services->mailbox) return;
    _services->PlaySound("SOUND_COMMON.Click_1");
    switch (_services->mailbox->CheckTakeHeart()) {
        case MailboxRequests::HeartRefusal::FullHeart:
            _services->ShowMessage(MailText(*_services, MS_FILE_TYPE::Popup_MailBox, "FullHeart"));
            return;
        case MailboxRequests::HeartRefusal::LimitOfToday:
            _services->ShowMessage(MailText(*_services, MS_FILE_TYPE::Popup_MailBox, "Mail_LimitOfToday"));
            return;
        case MailboxRequests::HeartRefusal::None: break;
    }
    const std::shared_ptr<FriendMailInfo> mail = _mail;
    const std::shared_ptr<const MailServices> services = _services;
    IMailBoxDelegateListener* listener = _listener;
    const engine::Ref<FriendMailBoxSlotView> self(this);
    const bool local = services->mailbox->IsExpired(mail->expiredAt);
    if (!local) services->Indicator(true);
    services->mailbox->ReceiveHeart(
        mail->data.mailid(), mail->expiredAt, [mail, services, listener, self, local](proto::ErrorCode code) {
            if (!local) services->Indicator(false);
            if (code != proto::NONE) {
                services->ShowError(code);
                return;
            }
            const bool bothDone = mail->steps.TakeHeart();
            if (FriendMailBoxSlotView* row = self.Get(); row && row->_mail == mail) row->RefreshButtons();
            services->ShowMessage(MailText(*services, MS_FILE_TYPE::Popup_MailBox, "GetReward"),
                                  [mail, services, listener, bothDone] {
                                      if (bothDone) Remove(mail, listener, services, false);
                                  });
        });
}

}  // namespace tavor
