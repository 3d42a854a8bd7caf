#pragma once
// A row of the mailbox's friend tab over one `FriendMailInfo`: its title,
// body and time left, and the buttons of its type (a gift heart: take, or
// the taken marker, and send back; a request: send and delete; the send
// buttons off and the heart image dimmed once a heart went back). A heart is
// asked for only while the player can take one and is below the day's
// limit. Sending goes through the heart confirmation. A mail whose heart was
// taken and whose sender got one back is deleted once the "GetReward" or
// "SendTo" box closes.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "Mailbox.pb.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "popups/mail/GameMailBoxSlotView.h"
#include "popups/mail/MailServices.h"
#include "session/social/MailboxRequests.h"
#include "social/friends/FriendMailInfo.h"

namespace tavor {

using FriendMailInfo = social::FriendMailInfo;

// The friend mails' services over the mailbox's own.
std::shared_ptr<const FriendMailInfo::Services> FriendMailServicesOf(const std::shared_ptr<const MailServices>& services);

class FriendMailboxSlotView : public MonoBehaviourUI {
public:
    FriendMailboxSlotView() = default;
    // A copy is bound to nothing.
    FriendMailboxSlotView(const FriendMailboxSlotView& other);

    // ---- Set in the template ----
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> expiredText;
    engine::Ref<engine::Button> receiveButton;
    engine::Ref<engine::GameObject> receivedMarker;
    engine::Ref<engine::Button> sendButton;
    engine::Ref<engine::Button> deleteButton;
    engine::Ref<engine::Button> sendHeartButton;
    engine::Ref<engine::GameObject> heartOffImage;
    engine::Ref<engine::GameObject> heartOnImage;

    void SetData(std::shared_ptr<FriendMailInfo> mail, IMailBoxDelegateListener* listener,
                 std::shared_ptr<const MailServices> services);
    void Refresh();
    void RefreshButtons();
    void OnClickReceiveHeart();
    void OnClickDelete();
    // Opens the heart confirmation for the sender (no sound).
    void OnClickSendHeart();

    const std::shared_ptr<FriendMailInfo>& curMailInfo() const { return _mail; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void WireButtons();
    // The mail's result callbacks: to this row while it shows the mail, and
    // to the mailbox's list and boxes in any case.
    void BindMail();

    std::shared_ptr<FriendMailInfo> _mail;
    IMailBoxDelegateListener* _listener = nullptr;
    std::shared_ptr<const MailServices> _services;
    bool _wired = false;
};

}  // namespace tavor
