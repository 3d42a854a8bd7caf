/*
 * Shows one friend mail in a mailbox row and carries out its receive, send-back and delete clicks.
 * SetData binds the row to the mail by storing callbacks in it and then draws it. Receiving and
 * deleting are requests made on the mail, while sending goes through a function of the mailbox's
 * services that reports back whether a heart was sent. The outcomes redraw the row and show a
 * message, and a mail with its heart both taken and returned is deleted after that message. The
 * callbacks can run when the row is gone or shows another mail, so they check for that before
 * using it.
 */
#include "popups/mail/FriendMailboxSlotView.h"

#include <utility>

#include "foundation/values/TextFormat.h"

namespace tavor {

// Only the template's references are copied. The binding and _wired start afresh, so that the copy
// subscribes its own buttons in Awake.
FriendMailboxSlotView::FriendMailboxSlotView(const FriendMailboxSlotView& other)
    : MonoBehaviourUI(other),
      titleText(other.titleText),
      messageText(other.messageText),
      expiredText(other.expiredText),
      receiveButton(other.receiveButton),
      receivedMarker(other.receivedMarker),
      sendButton(other.sendButton),
      deleteButton(other.deleteButton),
      sendHeartButton(other.sendHeartButton),
      heartOffImage(other.heartOffImage),
      heartOnImage(other.heartOnImage) {}

// Each reference copied by the constructor still equals the source's and is passed through the
// copy map here. A field left out would keep acting on the source's object.
void FriendMailboxSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    titleText = Remap(map, titleText);
    messageText = Remap(map, messageText);
    expiredText = Remap(map, expiredText);
    receiveButton = Remap(map, receiveButton);
    receivedMarker = Remap(map, receivedMarker);
    sendButton = Remap(map, sendButton);
    deleteButton = Remap(map, deleteButton);
    sendHeartButton = Remap(map, sendHeartButton);
    heartOffImage = Remap(map, heartOffImage);
    heartOnImage = Remap(map, heartOnImage);
}

void FriendMailboxSlotView::Awake() {
    MonoBehaviourUI::Awake();
    WireButtons();
}

void FriendMailboxSlotView::WireButtons() {
    // Guards against a second round of subscriptions, which would make one click send two
    // requests.
    if (_wired) return;
    _wired = true;
    if (receiveButton) receiveButton->onClick.Subscribe([this] { OnClickReceiveHeart(); }).AddTo(lifetime());
    if (deleteButton) deleteButton->onClick.Subscribe([this] { OnClickDelete(); }).AddTo(lifetime());
    // Both send buttons get the same handler, since RefreshButtons shows at most one of them. The
    // loop runs over a temporary list of references, so the handler captures only the row.
    for (const engine::Ref<engine::Button>& send : {sendButton, sendHeartButton}) {
        if (!send) continue;
        send->onClick.Subscribe([this] {
                // An unbound row has no services, so the sound is skipped and OnClickSendHeart
                // returns at once.
                if (_services) _services->sounds.Effect("SOUND_COMMON.Click_1");
                OnClickSendHeart();
            })
            .AddTo(lifetime());
    }
}

// The members are replaced even when the mail or the services are null; the row then keeps its old
// texts and its clicks do nothing. Otherwise the callbacks are bound before the first drawing.
void FriendMailboxSlotView::SetData(std::shared_ptr<FriendMailInfo> mail, IMailBoxDelegateListener* listener,
                                    std::shared_ptr<const MailServices> services) {
    _mail = std::move(mail);
    _listener = listener;
    _services = std::move(services);
    if (!_mail || !_services) return;
    BindMail();
    Refresh();
}

void FriendMailboxSlotView::Refresh() {
    if (!_mail) return;
    if (titleText) titleText->text = _mail->GetTitle(titleText->fontSize);
    if (messageText) messageText->text = _mail->GetMessage(messageText->fontSize);
    if (expiredText) expiredText->text = _mail->GetTimeLeftText();
    // A running cooldown stands for a heart already sent: both send buttons are locked and the
    // "off" picture replaces the "on" one. Which of the two buttons is visible is decided
    // separately in RefreshButtons.
    const bool sent = _mail->IsCooldownSendingHeart();
    if (sendButton) sendButton->interactable = !sent;
    if (sendHeartButton) sendHeartButton->interactable = !sent;
    if (heartOnImage) SetObjectActive(heartOnImage.Get(), !sent);
    if (heartOffImage) SetObjectActive(heartOffImage.Get(), sent);
    RefreshButtons();
}

// A type with takeHeart and sendHeart, heart not yet taken, shows the receive button and the heart
// button. Once it is taken the marker replaces the receive button and the heart button stays. A
// type with sendHeart alone shows the plain send button instead. A type that sets no buttons
// leaves them all as they are.
void FriendMailboxSlotView::RefreshButtons() {
    if (!_mail) return;
    const FriendMailActions actions = FriendMailActionsOf(_mail->GetMailType());
    if (!actions.setsButtons) return;
    const bool taken = _mail->IsReceivedHeart();
    if (receiveButton) SetObjectActive(&receiveButton->gameObject(), actions.takeHeart && !taken);
    if (receivedMarker) SetObjectActive(receivedMarker.Get(), actions.takeHeart && taken);
    // A gift sends back from its heart button, a request from its send button.
    if (sendHeartButton) SetObjectActive(&sendHeartButton->gameObject(), actions.sendHeart && actions.takeHeart);
    if (sendButton) SetObjectActive(&sendButton->gameObject(), actions.sendHeart && !actions.takeHeart);
    if (deleteButton) SetObjectActive(&deleteButton->gameObject(), actions.remove);
}

void FriendMailboxSlotView::OnClickSendHeart() {
    if (!_mail || !_services) return;
    // With no way to send, the click only redraws the row.
    if (!_services->openSendHeart) {
        Refresh();
        return;
    }
    const std::weak_ptr<FriendMailInfo> weak = _mail;
    const engine::Ref<FriendMailboxSlotView> self(this);
    _services->openSendHeart(_mail->GetSenderUserNo(), _mail->GetSenderNickName(), _mail->GetFriendship(),
                             _mail->SnsUserId(), _mail->IsMultipleFriendship(), [weak, self](bool sent) {
                                 // The mail is marked as sent even if the row is gone by now. The
                                 // row redraws whatever mail it currently holds, so no comparison
                                 // with the sent one is needed.
                                 const std::shared_ptr<FriendMailInfo> mail = weak.lock();
                                 if (mail && sent) mail->SetSendHeart();
                                 if (FriendMailboxSlotView* row = self.Get()) row->Refresh();
                             });
}

void FriendMailboxSlotView::BindMail() {
    // The callbacks live in the mail, so they hold it weakly; a shared pointer would make the mail
    // keep itself alive. The services are held strongly because the messages are shown through
    // them.
    const std::weak_ptr<FriendMailInfo> weak = _mail;
    const std::shared_ptr<const MailServices> services = _services;
    IMailBoxDelegateListener* listener = _listener;
    const engine::Ref<FriendMailboxSlotView> self(this);
    // The row showing the mail now, if any.
    const auto refresh = [weak, self] {
        const std::shared_ptr<FriendMailInfo> mail = weak.lock();
        // A row reused for another mail while a request was out must not react to the old mail's
        // answer.
        if (FriendMailboxSlotView* row = self.Get(); row && mail && row->_mail == mail) row->Refresh();
    };
    // Once both ways are done the mail has nothing left to do.
    const auto deleteWhenDone = [weak] {
        const std::shared_ptr<FriendMailInfo> mail = weak.lock();
        if (mail && mail->IsReceivedHeart() && mail->IsCooldownSendingHeart()) mail->DeleteMail();
    };
    _mail->OnReceived = [services, refresh, deleteWhenDone](ErrorCode code) {
        // An error ends here, before the redraw and without deleteWhenDone, so a failed step never
        // leads to a deletion.
        if (code != proto::NONE) return services->ShowError(code);
        refresh();
        services->ShowMessage(services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "GetReward"), deleteWhenDone);
    };
    _mail->OnPendingHeart = [weak, services, refresh, deleteWhenDone](ErrorCode code) {
        if (code != proto::NONE) return services->ShowError(code);
        refresh();
        const std::shared_ptr<FriendMailInfo> mail = weak.lock();
        // If the mail is gone by now, the message is still shown, with an empty name.
        const std::string sender = mail ? mail->GetSenderNickName() : std::string();
        services->ShowMessage(FormatText(services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "SendTo"), sender),
                              deleteWhenDone);
    };
    _mail->OnDeleted = [weak, services, listener, refresh](ErrorCode code) {
        if (code != proto::NONE) return services->ShowError(code);
        refresh();
        const std::shared_ptr<FriendMailInfo> mail = weak.lock();
        // The listener is told only about a mail that reports itself deletable, and before the
        // message opens. The shared pointer locked above keeps the mail alive if the listener
        // removes it from its list.
        if (mail && mail->IsDeletable() && listener) listener->OnDeleteMailBox(EMailMenu::FriendMailBox, mail->GetMailId());
        services->ShowMessage(services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "Mail_Delete"));
    };
}

void FriendMailboxSlotView::OnClickDelete() {
    if (!_mail || !_services) return;
    _services->sounds.Effect("SOUND_COMMON.Click_1");
    // The row is not changed here; the answer arrives in OnDeleted.
    _mail->DeleteMail();
}

// Both checks are made before any request goes out. The first to fail decides the message, so
// "Mail_LimitOfToday" appears only if CheckReceiveHeart has passed.
void FriendMailboxSlotView::OnClickReceiveHeart() {
    if (!_mail || !_services) return;
    if (!_mail->CheckReceiveHeart()) {
        _services->sounds.Effect("SOUND_COMMON.SFX_Button_Pay_Fail01");
        _services->ShowMessage(_services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "FullHeart"));
        return;
    }
    if (!_mail->CheckRecevieLimitOfToday()) {
        _services->sounds.Effect("SOUND_COMMON.SFX_Button_Pay_Fail01");
        _services->ShowMessage(_services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "Mail_LimitOfToday"));
        return;
    }
    _services->sounds.Effect("SOUND_COMMON.Click_1");
    _mail->RequestReceiveHeart();
}

std::shared_ptr<const FriendMailInfo::Services> FriendMailServicesOf(const std::shared_ptr<const MailServices>& services) {
    using MailInfoServices = FriendMailInfo::Services;
    // Without the mailbox's services a mail shows no indicator.
    if (!services) {
        // The caller still gets an object, with the remaining members at their defaults.
        return std::make_shared<MailInfoServices>(
            MailInfoServices{.indicator = NoBusyIndicator(), .analytics = NoAnalytics()});
    }
    const MailServices& s = *services;
    auto out = std::make_shared<MailInfoServices>(MailInfoServices{.indicator = s.indicator, .analytics = s.analytics});
    out->myInfo = s.myInfo;
    out->mailbox = s.mailbox;
    out->social = s.socialFriends;
    // A weak hold: the mails live in the popup, which holds the services.
    const std::weak_ptr<const MailServices> weak = services;
    // The text is looked up at each call, and the bare label is returned once the mailbox's
    // services are gone.
    out->text = [weak](std::string_view label) {
        const auto held = weak.lock();
        return held ? held->texts.Text(MS_FILE_TYPE::Popup_MailBox, label) : std::string(label);
    };
    out->richText = s.richText;
    // The offset is fixed at this moment; a later change of the clock's offset does not reach
    // services already built.
    out->localUtcOffset = s.clock.LocalUtcOffset();
    out->trackSocialEvent = s.trackSocialEvent;
    return out;
}

}  // namespace tavor
