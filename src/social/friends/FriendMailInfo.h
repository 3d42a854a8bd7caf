#pragma once
// One friend mail as the mailbox's friend tab shows it: a heart a friend gave
// (`MAIL_TYPE_GIFT_HEART`) or a friend's request for one
// (`MAIL_TYPE_GIVE_ME_HEART`), with its texts, its flags and its three
// actions (take the heart, mark a heart sent back, delete), each answering
// through its result callback when one is set.
//
// - The friendship shown is the first of the player's main network, the
//   other network, then GAME, that the mail's friendship list names.
// - An expired mail (1 s or less left on the server clock) answers
//   MAIL_EXPIRED (7002) to every action and sends nothing.
// - The small busy indicator is hidden before a callback runs.
//
// Threading and re-entrancy: main thread only. Server answers come from the
// request API's pump; the expired answers and `SetSendHeart` run before the
// call returns. The services must outlive the mail's requests; an answer that
// arrives after the mail is gone is dropped.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Mailbox.pb.h"
#include "app/Error.h"
#include "app/play/UserData.h"
#include "roles/Analytics.h"
#include "roles/BusyIndicator.h"
#include "session/social/MailboxRequests.h"
#include "social/links/SocialFriendCache.h"

namespace tavor {
class GlobalMyInfo;
}

namespace tavor::social {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The analytics social activity of a taken heart.
inline constexpr std::int32_t kSocialActivityReceiveHeart = 5;

// A time-left text: its unit ("RemainingDays", "RemainingHour",
// "RemainingMinutes" of `Popup_MailBox`) and the number shown.
struct FriendMailTimeLeft {
    enum class Unit { Days, Hours, Minutes };
    Unit unit = Unit::Minutes;
    std::int64_t value = 0;
};
// More than 24 h: whole days; at least 1 h: the hour part (0 to 23); else
// the minute part, 0 shown as 1.
FriendMailTimeLeft FriendMailTimeLeftOf(double secondsLeft);

class FriendMailInfo {
public:
    struct Services {
        // The small busy indicator, on while a request waits.
        BusyIndicator& indicator;
        // A heart taken: its money event, then the flush.
        Analytics& analytics;
        // Required: the player data and the mailbox exchanges (clock, heart
        // checks, requests).
        GlobalMyInfo* myInfo = nullptr;
        std::shared_ptr<MailboxRequests> mailbox{};
        // The social friend caches (a heart request's picture).
        SocialFriendCache social{};
        // The plain text of a label of `Popup_MailBox`; unset: the label.
        std::function<std::string(std::string_view label)> text{};
        // A text as rich text at a font size; unset: as it stands.
        std::function<std::string(const std::string& text, int fontSize)> richText{};
        // Seconds from UTC of the device (an expiry without a zone is local).
        std::chrono::seconds localUtcOffset{0};
        // ---- Optional ----
        // Analytics: the social event (activity, friendship, friend's social
        // id, friends through several channels).
        std::function<void(std::int32_t activity, FriendshipType friendship, const std::string& snsUserId,
                           bool multiple)>
            trackSocialEvent{};

        std::string Text(std::string_view label) const { return text ? text(label) : std::string(label); }
        std::string Rich(const std::string& plain, int fontSize) const {
            return richText ? richText(plain, fontSize) : plain;
        }
    };
    using ResultCallback = std::function<void(ErrorCode)>;

    FriendMailInfo(const proto::FriendMailData1_2& mail, std::shared_ptr<const Services> services);
    ~FriendMailInfo();
    FriendMailInfo(const FriendMailInfo&) = delete;
    FriendMailInfo& operator=(const FriendMailInfo&) = delete;

    ResultCallback OnReceived;
    ResultCallback OnPendingHeart;
    ResultCallback OnDeleted;

    bool IsCooldownSendingHeart() const { return _steps.HeartSent(); }
    bool IsReceivedHeart() const { return _steps.HeartTaken(); }
    bool IsDeletable() const { return _deletable; }
    const std::string& SnsUserId() const { return _snsUserId; }
    bool IsMultipleFriendship() const { return _multipleFriendship; }

    std::int64_t GetMailId() const { return mailId; }
    std::int32_t GetMailType() const { return mailType; }
    std::int64_t GetSenderUserNo() const { return senderUserNo; }
    const std::string& GetSenderNickName() const { return senderUserName; }
    FriendshipType GetFriendship() const { return friendshipType; }
    const std::string& GetIcon() const { return icon; }

    void SetNickname(std::string name) { nickname = std::move(name); }
    // "From_1" with the nickname, and the body, as rich text at `fontSize`.
    std::string GetTitle(int fontSize) const;
    std::string GetMessage(int fontSize) const;
    // Empty for a mail that never expires, or while the clock is unknown.
    std::string GetTimeLeftText() const;
    bool IsExpired() const;
    bool CheckReceiveHeart() const;
    bool CheckRecevieLimitOfToday() const;

    void RequestReceiveHeart();
    void SetSendHeart();
    void DeleteMail();

private:
    std::optional<double> SecondsLeft() const;
    void Answer(const ResultCallback& callback, ErrorCode code) const {
        if (callback) callback(code);
    }
    void OnHeartTaken();

    std::shared_ptr<const Services> _services;
    FriendMailSteps _steps;
    bool _deletable = false;
    std::string _snsUserId;
    bool _multipleFriendship = false;
    std::int64_t mailId = 0;
    std::int32_t mailType = 0;
    std::int64_t senderUserNo = 0;
    std::string icon;
    std::string nickname;
    std::string message;
    std::string senderUserName;
    bool bIsInfinity = false;
    std::optional<ServerTime> expiredAt;
    FriendshipType friendshipType = FriendshipType::GAME;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor::social
