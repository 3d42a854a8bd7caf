#pragma once
// A row of the mailbox's friend tab: "From_1" with the sender's nickname,
// the body by mail type, and the buttons of its type (a gift heart: take,
// or the taken marker; a request: delete; a send button on both, off while
// the sender's cooldown runs). A mail whose heart was taken and whose sender
// got one back is deleted by the row once the later step's message closes.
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

namespace tavor {

// One friend mail as the friend tab keeps it between row bindings.
struct FriendMailInfo {
    FriendMailInfo(const proto::FriendMailData1_2& mail, std::chrono::seconds localUtcOffset)
        : data(mail), steps(mail), expiredAt(ReadMailExpiry(mail.expiredat(), localUtcOffset)) {}
    proto::FriendMailData1_2 data;
    FriendMailSteps steps;
    std::optional<ServerTime> expiredAt;
};

class FriendMailBoxSlotView : public MonoBehaviourUI {
public:
    FriendMailBoxSlotView() = default;
    // A copy is bound to nothing.
    FriendMailBoxSlotView(const FriendMailBoxSlotView& other);

    // ---- Set in the template ----
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> receiveButton;
    engine::Ref<engine::GameObject> receivedMarker;
    engine::Ref<engine::Button> sendButton;
    engine::Ref<engine::Button> deleteButton;

    void SetData(std::shared_ptr<FriendMailInfo> mail, IMailBoxDelegateListener* listener,
                 std::shared_ptr<const MailServices> services);
    void RefreshButtons();
    void OnClickReceiveHeart();
    void OnClickDelete();

    const std::shared_ptr<FriendMailInfo>& curMailInfo() const { return _mail; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void WireButtons();
    // Deletes the mail on the server, then from the list.
    static void Remove(const std::shared_ptr<FriendMailInfo>& mail, IMailBoxDelegateListener* listener,
                       const std::shared_ptr<const MailServices>& services, bool showDeleted);

    std::shared_ptr<FriendMailInfo> _mail;
    IMailBoxDelegateListener* _listener = nullptr;
    std::shared_ptr<const MailServices> _services;
    bool _wired = false;
};

}  // namespace tavor
