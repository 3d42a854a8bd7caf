/*
 * Shows one mail in a mailbox row and turns the mail's answers into message boxes, a character
 * popup and a removal from the list. SetData stores the mail, installs the row's handlers as its
 * callbacks and fills the widgets; a click then only asks the mail to act. The outcome returns
 * later, or at once for local cases, through those callbacks. The handlers work on the mail passed
 * to them rather than on the bound one, and a successful outcome reaches the listener through
 * Removed.
 */
#include "popups/mail/GameMailBoxSlotView.h"

#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "foundation/values/TextFormat.h"
#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

// Copies the template references only. Mail, listener, services and the wired flag keep their
// defaults, so the copy subscribes its own buttons and needs its own SetData.
GameMailBoxSlotView::GameMailBoxSlotView(const GameMailBoxSlotView& other)
    : MonoBehaviourUI(other),
      defaultIcon(other.defaultIcon),
      itemIcon(other.itemIcon),
      titleText(other.titleText),
      messageText(other.messageText),
      expiredText(other.expiredText),
      expiredHolder(other.expiredHolder),
      infinityText(other.infinityText),
      deleteButton(other.deleteButton),
      receiveButton(other.receiveButton) {}

// The copied references still name the source row's widgets until they are remapped to the copy's
// own. The default icon is a sprite rather than a widget of the row, so it stays as copied.
void GameMailBoxSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    itemIcon = Remap(map, itemIcon);
    titleText = Remap(map, titleText);
    messageText = Remap(map, messageText);
    expiredText = Remap(map, expiredText);
    expiredHolder = Remap(map, expiredHolder);
    infinityText = Remap(map, infinityText);
    deleteButton = Remap(map, deleteButton);
    receiveButton = Remap(map, receiveButton);
}

void GameMailBoxSlotView::Awake() {
    MonoBehaviourUI::Awake();
    WireButtons();
}

// Guarded by the flag, because a second subscription would make one click send two requests. The
// subscriptions end with the row's lifetime.
void GameMailBoxSlotView::WireButtons() {
    if (_wired) return;
    _wired = true;
    if (deleteButton) deleteButton->onClick.Subscribe([this] { OnClickDelete(); }).AddTo(lifetime());
    if (receiveButton) receiveButton->onClick.Subscribe([this] { OnClickReceive(); }).AddTo(lifetime());
}

// Binds the row again from scratch. The previous mail keeps its callbacks, which still point at
// this row but carry that mail, so a late answer removes the right id.
void GameMailBoxSlotView::SetData(std::shared_ptr<MailInfo> mail, IMailBoxDelegateListener* listener,
                                  std::shared_ptr<const MailServices> services) {
    _curMailInfo = std::move(mail);
    _listener = listener;
    _services = std::move(services);
    // With no mail the widgets keep what they showed before, but clicks do nothing, since both
    // click handlers test the stored mail.
    if (!_curMailInfo) return;
    const engine::Ref<GameMailBoxSlotView> self(this);
    // Held weakly because the mail owns these callbacks: a shared pointer captured here would make
    // the mail keep itself alive. The row reference is tested as well, as the row may be destroyed
    // before the answer comes.
    const std::weak_ptr<MailInfo> weak = _curMailInfo;
    _curMailInfo->OnReceived = [self, weak](ErrorCode code) {
        if (auto mail = weak.lock(); mail && self) self.Get()->OnClickReceiveGameMailBox(mail, code);
    };
    _curMailInfo->OnDeleted = [self, weak](ErrorCode code) {
        if (auto mail = weak.lock(); mail && self) self.Get()->OnClickDeleteGameMailBox(mail, code);
    };
    _curMailInfo->OnReceivedCharacter = [self, weak](ErrorCode code, proto::CharacterCode characterCode,
                                                     const proto::CharacterData* character,
                                                     const std::vector<proto::RewardData>& items) {
        if (auto mail = weak.lock(); mail && self)
            self.Get()->OnClickReceiveCharacterMailBox(mail, code, characterCode, character, items);
    };
    if (titleText) titleText->text = _curMailInfo->GetTitle();
    if (messageText) messageText->text = _curMailInfo->GetMessage();
    RefreshTimer();
    const proto::ItemData* item = _curMailInfo->GetMainItem();
    if (GameItemIcon* icon = itemIcon.Get()) {
        // An admin notice shows the default picture even when it carries an item; so does any
        // other mail without one.
        if (_curMailInfo->IsContainRewards() && item) {
            if (item->itemtype() == proto::ITEM_TYPE_CHARACTER) {
                icon->SetCharacterItem(item, GameItemIcon::EBackgroundType::Blue);
            } else {
                icon->SetItem(item, GameItemIcon::EBackgroundType::Blue);
            }
        } else {
            icon->SetEmpty();
            icon->SetDefaultIcon(defaultIcon);
        }
    }
    RefreshButtons(_curMailInfo->GetMailType(), HasRewardItem(item));
}

// The holder and the time text are hidden for mail that never expires, so a time left over from an
// earlier binding can stay in the text unseen.
void GameMailBoxSlotView::RefreshTimer() {
    if (!_curMailInfo) return;
    const bool infinity = _curMailInfo->IsInfinity();
    if (expiredHolder) SetObjectActive(expiredHolder.Get(), !infinity);
    if (infinityText) SetObjectActive(infinityText.Get(), infinity);
    if (expiredText) {
        SetObjectActive(&expiredText->gameObject(), !infinity);
        if (!infinity) expiredText->text = _curMailInfo->GetTimeLeftText();
    }
}

// The two buttons exclude each other: whatever is not to be received can be deleted.
void GameMailBoxSlotView::RefreshButtons(proto::MailType mailType, bool hasRewardItem) {
    const bool receive = SystemMailActionOf(mailType, hasRewardItem) == SystemMailAction::Receive;
    if (deleteButton) SetObjectActive(&deleteButton->gameObject(), !receive);
    if (receiveButton) SetObjectActive(&receiveButton->gameObject(), receive);
}

void GameMailBoxSlotView::ShowPopupMessage(const std::string& text) const {
    if (_services) _services->ShowMessage(text);
}

void GameMailBoxSlotView::OnClickDelete() {
    if (_curMailInfo) _curMailInfo->DeleteMail();
}

void GameMailBoxSlotView::OnClickReceive() {
    if (!_curMailInfo || !_services) return;
    _services->sounds.Effect("SOUND_COMMON.Click_1");
    // Only None and Character send the request. The other results explain the obstacle in a box
    // and leave the mail in the list, so the player can try again later.
    switch (_curMailInfo->CheckReceiveItem()) {
        case MailInfo::EResult::None:
        case MailInfo::EResult::Character: _curMailInfo->ReceiveItem(); break;
        case MailInfo::EResult::FullHeart:
            ShowPopupMessage(_services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "FullHeart"));
            break;
        case MailInfo::EResult::HeartUnlimitedStage: {
            // The stage number in the text falls back to 20 when the hook is unset or gives no
            // stage.
            const auto stage = _services->heartUnlimitedStage ? _services->heartUnlimitedStage() : std::nullopt;
            ShowPopupMessage(
                FormatText(_services->texts.Text(MS_FILE_TYPE::Base_Error, "ErrorCode_7009"), std::int64_t{stage.value_or(20)}));
            break;
        }
        case MailInfo::EResult::FullInventory:
            ShowPopupMessage(FormatText(_services->texts.Text(MS_FILE_TYPE::Base_Error, "Mail_ItemInventoryFull"),
                                        std::int64_t{GlobalMyInfo::ITEM_MAX_COUNT}));
            break;
    }
}

void GameMailBoxSlotView::Removed(std::int64_t mailId) {
    if (_listener) _listener->OnDeleteMailBox(EMailMenu::GameMailBox, mailId);
}

// On an error the mail stays in the list and only the error box shows; the listener hears of a
// deletion the server accepted.
void GameMailBoxSlotView::OnClickDeleteGameMailBox(const std::shared_ptr<MailInfo>& mail, ErrorCode code) {
    if (!_services) return;
    if (code != proto::NONE) {
        _services->ShowError(code);
        return;
    }
    Removed(mail->GetMailId());
    ShowPopupMessage(_services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "Mail_Delete"));
}

// Without player data the page still opens, with user number 0. The inquiry is marked read as soon
// as the page has been asked for.
void GameMailBoxSlotView::OpenInquiry() {
    const GlobalMyInfo* my = _services->myInfo;
    if (_services->openInquiryPage) _services->openInquiryPage(my ? my->UserNo() : 0, my ? my->nickname.Value() : "");
    if (_services->setReadInquiry) _services->setReadInquiry();
}

// Handles mail without a character and the failures of every receive, character mail included. An
// inquiry mail opens the support page instead of the reward message, then leaves the list like the
// rest.
void GameMailBoxSlotView::OnClickReceiveGameMailBox(const std::shared_ptr<MailInfo>& mail, ErrorCode code) {
    if (!_services) return;
    if (code != proto::NONE) {
        _services->ShowError(code);
        return;
    }
    if (mail->IsInquiryMail()) {
        OpenInquiry();
    } else {
        ShowPopupMessage(_services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "GetReward"));
    }
    Removed(mail->GetMailId());
}

// Chooses what to show for a received character: a notice when the player holds it at the top
// rank, the reward popup when a record came along, otherwise nothing.
void GameMailBoxSlotView::OnClickReceiveCharacterMailBox(const std::shared_ptr<MailInfo>& mail, ErrorCode code,
                                                         proto::CharacterCode characterCode,
                                                         const proto::CharacterData* character,
                                                         const std::vector<proto::RewardData>& items) {
    (void)items;
    if (!_services) return;
    if (code != proto::NONE) {
        _services->ShowError(code);
        return;
    }
    if (mail->IsInquiryMail()) {
        OpenInquiry();
        Removed(mail->GetMailId());
        return;
    }
    const GlobalMyInfo* my = _services->myInfo;
    const GlobalMyInfo::CharacterData::Info* owned = my ? my->GetCharacterInfo(characterCode) : nullptr;
    // Tested before the record, so a character held at rank 5 gets the notice even if the answer
    // has a record; at rank 4 the popup opens. Without player data the character counts as not
    // held.
    if (owned && owned->data.rank() >= kMaxRank) {
        std::string text;
        switch (GlobalMyInfo::GetCharacterType(characterCode)) {
            case proto::MAIN_CHARACTER:
                text = _services->texts.Text(MS_FILE_TYPE::Popup_Shop, "Shop_Character_Max_Notice2");
                break;
            case proto::SUB_CHARACTER:
                text = _services->texts.Text(MS_FILE_TYPE::Popup_Shop, "Shop_Character_Max_Notice3");
                break;
            default: break;
        }
        ShowPopupMessage(text);
    } else if (character) {
        if (_services->characterArrived) _services->characterArrived();
        if (PopupManager* stack = _services->Stack()) {
            // The shared display is placed before the popup opens, and only when there is a stack
            // to open it on, so that each placing is paired with the callback that restores it.
            if (_services->placeCharacterDisplay) _services->placeCharacterDisplay();
            PopupChapterClearRewardCharacter::Args args;
            args.Reward.set_itemtype(proto::ITEM_TYPE_CHARACTER);
            args.Reward.set_itemid(character->charactercode());
            args.Reward.set_quantity(character->rankupgauge());
            // Copied by value, since the pointer leads into the server's answer while the popup
            // stays open longer.
            args.Character = *character;
            args.IsMail = true;
            // The callback keeps the services themselves rather than the row, which may be bound
            // anew or destroyed while the popup is open.
            std::shared_ptr<const MailServices> services = _services;
            stack->Open<PopupChapterClearRewardCharacter>(
                std::move(args),
                [services](PopupHandle&) {
                    if (services->restoreCharacterDisplay) services->restoreCharacterDisplay();
                },
                true, POPUP_DEPTH::DEFAULT);
        }
    }
    // Received on the server in every case: the mail leaves the list even
    // when the answer carried no character record to show.
    Removed(mail->GetMailId());
}

}  // namespace tavor
