/*
 * Shows one friend mail in a mailbox row and passes the row's receive and delete clicks on to that
 * mail. SetData stores the mail, hangs the row's callbacks on it and draws it. A click starts a
 * request on the mail, whose callbacks later redraw the row and show the outcome. The mail is
 * shared and may be answered after the row has moved on to another one, so the callbacks redraw
 * only a row that still holds it. A free function at the end derives the services a mail needs
 * from those of the mailbox.
 */
#include "popups/mail/FriendMailBoxSlotView.h"

#include <utility>

#include "foundation/values/TextFormat.h"

namespace tavor {

// The mail, listener, services and _wired keep their defaults. A copy that took over a set _wired
// would never subscribe its own buttons.
FriendMailBoxSlotView::FriendMailBoxSlotView(const FriendMailBoxSlotView& other)
    : MonoBehaviourUI(other),
      titleText(other.titleText),
      messageText(other.messageText),
      expiredText(other.expiredText),
      receiveButton(other.receiveButton),
      receivedMarker(other.receivedMarker),
      sendButton(other.sendButton),
      deleteButton(other.deleteButton) {}

// After the copy constructor the references still equal the source's; here each one goes through
// the copy map. A new reference field needs a line in both places.
void FriendMailBoxSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    titleText = Remap(map, titleText);
    messageText = Remap(map, messageText);
    expiredText = Remap(map, expiredText);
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
    // A second subscription would run each click twice. The handlers capture the row, so they are
    // tied to its lifetime.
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
    // Without a mail or services the texts stay as they were, and the click handlers return early.
    if (!_mail || !_services) return;
    BindMail();
    Refresh();
}

void FriendMailBoxSlotView::Refresh() {
    if (!_mail) return;
    if (titleText) titleText->text = _mail->GetTitle(titleText->fontSize);
    if (messageText) messageText->text = _mail->GetMessage(messageText->fontSize);
    if (expiredText) expiredText->text = _mail->GetTimeLeftText();
    RefreshButtons();
}

void FriendMailBoxSlotView::RefreshButtons() {
    if (!_mail) return;
    const FriendMailActions actions = FriendMailActionsOf(_mail->GetMailType());
    // For a type that sets no buttons, their state is left untouched.
    if (!actions.setsButtons) return;
    const bool taken = _mail->IsReceivedHeart();
    // The receive button and the marker exclude each other: a heart not yet taken shows the
    // button, a taken one the marker, and a type without a heart to take shows neither.
    if (receiveButton) SetObjectActive(&receiveButton->gameObject(), actions.takeHeart && !taken);
    if (receivedMarker) SetObjectActive(receivedMarker.Get(), actions.takeHeart && taken);
    if (sendButton) {
        SetObjectActive(&sendButton->gameObject(), actions.sendHeart);
        sendButton->interactable = !_mail->IsCooldownSendingHeart();
    }
    if (deleteButton) SetObjectActive(&deleteButton->gameObject(), actions.remove);
}

void FriendMailBoxSlotView::BindMail() {
    // The callbacks are stored in the mail itself, so a shared pointer to it would keep it alive
    // through its own members. Binding again replaces the callbacks of the row that held the mail
    // before.
    const std::weak_ptr<FriendMailInfo> weak = _mail;
    const std::shared_ptr<const MailServices> services = _services;
    IMailBoxDelegateListener* listener = _listener;
    const engine::Ref<FriendMailBoxSlotView> self(this);
    // The row showing the mail now, if any.
    const auto refresh = [weak, self] {
        const std::shared_ptr<FriendMailInfo> mail = weak.lock();
        if (FriendMailBoxSlotView* row = self.Get(); row && mail && row->_mail == mail) row->Refresh();
    };
    _mail->OnReceived = [weak, services, refresh](ErrorCode code) {
        if (code != proto::NONE) return services->ShowError(code);
        refresh();
        services->ShowMessage(MailText(*services, MS_FILE_TYPE::Popup_MailBox, "GetReward"), [weak] {
            // Both conditions are read when the message calls back, not when the answer arrives. A
            // mail whose heart was taken but not returned stays in the list.
            const std::shared_ptr<FriendMailInfo> mail = weak.lock();
            if (mail && mail->IsReceivedHeart() && mail->IsCooldownSendingHeart()) mail->DeleteMail();
        });
    };
    _mail->OnDeleted = [weak, services, listener, refresh](ErrorCode code) {
        if (code != proto::NONE) return services->ShowError(code);
        refresh();
        // The locked pointer keeps the mail alive during the call, even if the listener drops its
        // own hold on it.
        const std::shared_ptr<FriendMailInfo> mail = weak.lock();
        if (mail && mail->IsDeletable() && listener) listener->OnDeleteMailBox(EMailMenu::FriendMailBox, mail->GetMailId());
        services->ShowMessage(MailText(*services, MS_FILE_TYPE::Popup_MailBox, "Mail_Delete"));
    };
    // The code is not looked at; the row is redrawn after either outcome.
    _mail->OnPendingHeart = [refresh](ErrorCode) { refresh(); };
}

void FriendMailBoxSlotView::OnClickDelete() {
    if (!_mail || !_services) return;
    _services->PlaySound("SOUND_COMMON.Click_1");
    _mail->DeleteMail();
}

// The checks run in order and each ends the click with its own message. If both would fail, only
// "FullHeart" is shown.
void FriendMailBoxSlotView::OnClickReceiveHeart() {
    if (!_mail || !_services) return;
    if (!_mail->CheckReceiveHeart()) {
        _services->PlaySound("SOUND_COMMON.SFX_Button_Pay_Fail01");
        _services->ShowMessage(MailText(*_services, MS_FILE_TYPE::Popup_MailBox, "FullHeart"));
        return;
    }
    if (!_mail->CheckRecevieLimitOfToday()) {
        _services->PlaySound("SOUND_COMMON.SFX_Button_Pay_Fail01");
        _services->ShowMessage(MailText(*_services, MS_FILE_TYPE::Popup_MailBox, "Mail_LimitOfToday"));
        return;
    }
    _services->PlaySound("SOUND_COMMON.Click_1");
    _mail->RequestReceiveHeart();
}

std::shared_ptr<const FriendMailInfo::Services> FriendMailServicesOf(const std::shared_ptr<const MailServices>& services) {
    auto out = std::make_shared<FriendMailInfo::Services>();
    // Callers get an empty set of services here, not a null pointer.
    if (!services) return out;
    const MailServices& s = *services;
    out->myInfo = s.myInfo;
    out->mailbox = s.mailbox;
    out->social = s.socialFriends;
    // A weak hold: the mails live in the popup, which holds the services.
    const std::weak_ptr<const MailServices> weak = services;
    // Once the mailbox's services are gone, the label itself serves as the text.
    out->text = [weak](std::string_view label) {
        const auto held = weak.lock();
        return held ? MailText(*held, MS_FILE_TYPE::Popup_MailBox, label) : std::string(label);
    };
    out->richText = s.richText;
    // The offset is read once, when the services are built. An unset function counts as 0 seconds,
    // which is UTC.
    out->localUtcOffset = std::chrono::seconds(s.localUtcOffsetSeconds ? s.localUtcOffsetSeconds() : 0);
    out->miniIndicator = s.miniIndicator;
    out->trackSocialEvent = s.trackSocialEvent;
    out->trackPropertyEvent = s.trackPropertyEvent;
    out->flushEvents = s.flushEvents;
    return out;
}

}  // namespace tavor
