#pragma once
// A row of the mailbox's game tab: the mail's icon (its item, or the row's
// default picture), title, message, time left (or the fixed text of mail
// that never expires) and its delete or receive button. The row takes over
// the mail's outcome callbacks when it is bound; an answer is acted on for
// the mail it belongs to, even when the row was bound to another meanwhile.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "Common.pb.h"
#include "User.pb.h"
#include "app/Error.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "popups/mail/MailInfo.h"
#include "ui/widgets/icons/GameItemIcon.h"

namespace tavor {

enum class EMailMenu : std::int32_t { None = 0, GameMailBox = 1, FriendMailBox = 2 };

class IMailBoxDelegateListener {
public:
    virtual ~IMailBoxDelegateListener() = default;
    virtual void OnDeleteMailBox(EMailMenu tab, std::int64_t mailId) = 0;
};

class GameMailBoxSlotView : public MonoBehaviourUI {
public:
    static constexpr int kMaxRank = 5;

    GameMailBoxSlotView() = default;
    // A copy is bound to nothing.
    GameMailBoxSlotView(const GameMailBoxSlotView& other);

    // ---- Set in the template ----
    engine::Sprite defaultIcon;
    engine::Ref<GameItemIcon> itemIcon;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> expiredText;
    engine::Ref<engine::GameObject> expiredHolder;
    engine::Ref<engine::GameObject> infinityText;
    engine::Ref<engine::Button> deleteButton;
    engine::Ref<engine::Button> receiveButton;

    // `services` must outlive the row's binding (the popup's own).
    void SetData(std::shared_ptr<MailInfo> mail, IMailBoxDelegateListener* listener,
                 std::shared_ptr<const MailServices> services);
    void RefreshButtons(proto::MailType mailType, bool hasRewardItem);
    void RefreshTimer();
    void ShowPopupMessage(const std::string& text) const;
    void OnClickDelete();
    void OnClickReceive();

    void OnClickDeleteGameMailBox(const std::shared_ptr<MailInfo>& mail, ErrorCode code);
    void OnClickReceiveGameMailBox(const std::shared_ptr<MailInfo>& mail, ErrorCode code);
    void OnClickReceiveCharacterMailBox(const std::shared_ptr<MailInfo>& mail, ErrorCode code,
                                        proto::CharacterCode characterCode, const proto::CharacterData* character,
                                        const std::vector<proto::RewardData>& items);

    const std::shared_ptr<MailInfo>& curMailInfo() const { return _curMailInfo; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void WireButtons();
    void OpenInquiry();
    void Removed(std::int64_t mailId);

    std::shared_ptr<MailInfo> _curMailInfo;
    IMailBoxDelegateListener* _listener = nullptr;
    std::shared_ptr<const MailServices> _services;
    bool _wired = false;
};

}  // namespace tavor
