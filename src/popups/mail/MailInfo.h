#pragma once
// One game mail of the mailbox: its texts (looked up in `Popup_MailBox`),
// its item, its expiry, the check before it is received, and its receive and
// delete requests, whose outcome arrives through the callbacks the row sets.
//
// Owned by the mailbox through a shared pointer; a request's answer that
// comes after the mail is gone is dropped.
//
// Threading: main thread only. Callbacks run from the request API's pump,
// never from inside `ReceiveItem` or `DeleteMail` (except for the local
// outcomes: the inquiry mail and an expired mail answer at once).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "Mailbox.pb.h"
#include "User.pb.h"
#include "app/Error.h"
#include "popups/mail/MailServices.h"
#include "proto/messages/MailboxMessages.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

class MailInfo : public std::enable_shared_from_this<MailInfo> {
public:
    static constexpr std::int64_t CS_INQUIRY_MESSAGE_ID = kInquiryMailId;

    using EResult = MailItemCheck;

    // Analytics reasons of a received mail.
    struct Reasons {
        std::int32_t property = 0;
        std::int32_t item = 0;
    };
    static Reasons ReasonsOf(proto::MailType type);

    MailInfo(const proto::MailData1_2& data, std::shared_ptr<const MailServices> services);
    static std::shared_ptr<MailInfo> CreateInquiryMailInfo(std::shared_ptr<const MailServices> services);

    std::function<void(ErrorCode)> OnReceived;
    std::function<void(ErrorCode)> OnDeleted;
    std::function<void(ErrorCode, proto::CharacterCode, const proto::CharacterData*,
                       const std::vector<proto::RewardData>&)>
        OnReceivedCharacter;

    void SetTitle(const std::string& label);
    void SetMessage(const std::string& label);
    std::int64_t GetMailId() const { return mailId; }
    const std::string& GetTitle() const { return title; }
    const std::string& GetMessage() const { return message; }
    proto::MailType GetMailType() const { return mailType; }
    const proto::ItemData* GetMainItem() const { return item ? &*item : nullptr; }
    bool IsInfinity() const { return bIsInfinity; }
    const std::optional<ServerTime>& ExpiredAt() const { return expiredAt; }

    bool IsContainRewards() const { return mailType != proto::MAIL_TYPE_ADMIN_NOTICE; }
    bool IsInquiryMail() const { return mailType == proto::MAIL_TYPE_CS_INQUIRY; }
    bool HasHeartTimeItem() const;
    EResult CheckReceiveItem() const;
    std::string GetTimeLeftText() const;
    bool IsExpired() const;
    void SendUlmeter() const;

    void ReceiveItem();
    void DeleteMail();

private:
    MailInfo(std::shared_ptr<const MailServices> services) : _services(std::move(services)) {}
    // Seconds from the server clock to the expiry; none without a clock
    // or a readable expiry.
    std::optional<double> RemainingSeconds() const;
    void OnReceiveAnswer(ErrorCode code, const proto::ReceiveAllItemsRes1_2* reply, bool local);

    std::shared_ptr<const MailServices> _services;
    std::int64_t mailId = 0;
    proto::MailType mailType = proto::MAIL_TYPE_NONE;
    std::string title;
    std::string message;
    std::optional<proto::ItemData> item;
    bool bIsInfinity = true;
    std::optional<ServerTime> expiredAt;
};

}  // namespace tavor
