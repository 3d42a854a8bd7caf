#pragma once
// How the client reads the mailbox messages: which buttons a system mail's
// row offers, when a mail counts as expired, the item check before a mail is
// received, which rows a collective receipt offers, the analytics reasons of
// a received mail, and the friend-mail row's actions and heart flag.
//
// Plain values and functions without state; main thread only like the
// mailbox that uses them.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Common.pb.h"
#include "Mailbox.pb.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// ---- System mail ----

// The client's own row for an unread support answer; no server mail id.
inline constexpr std::int64_t kInquiryMailId = -1999;
inline constexpr char kInquiryTitleLabel[] = "Mail_Title_Admin_Inquiry";
inline constexpr char kInquiryMessageLabel[] = "Mail_Desc_Admin_Inquiry";

// Holding limit of a mail's item (plain hearts and game items).
inline constexpr std::int32_t kMailItemLimit = 99;

// Analytics reasons (PropertyChangeReason, ItemReason) of a received mail.
struct MailAnalyticsReasons {
    std::int32_t property = 0;
    std::int32_t item = 0;
};
// By mail type; a value outside 1..9 gives the mailbox's own reasons.
MailAnalyticsReasons MailReasonsOf(std::int32_t mailType);

// The expiry of `expiredAt`: none for an empty text (never expires) or one
// that does not read. A text without zone is local time at `localUtcOffset`.
std::optional<ServerTime> ReadMailExpiry(std::string_view expiredAt, std::chrono::seconds localUtcOffset);

// Expired when the expiry is 1.0 s or less after the server clock (a past
// one included). No expiry, or no clock yet, is never expired.
bool IsMailExpired(const std::optional<ServerTime>& expiry, const std::optional<ServerTime>& now);

// The row's one button: a notice deletes, the inquiry row receives, any
// other mail receives when it carries an item of a type other than NONE.
enum class SystemMailAction { Delete, Receive };
SystemMailAction SystemMailActionOf(std::int32_t mailType, bool hasRewardItem);
inline bool HasRewardItem(const proto::ItemData* item) { return item && item->itemtype() != proto::ITEM_TYPE_NONE; }

// A heart item with a non-zero id: time of unlimited hearts.
bool IsUnlimitedHeartItem(const proto::ItemData* item);

// The client's own check before a mail's item is received.
enum class MailItemCheck { None, FullHeart, FullInventory, Character, HeartUnlimitedStage };
struct MailHolding {
    bool heartUnlimitedRunning = false;
    std::int32_t hearts = 0;
    // Held quantity of the item's code (game items and the like).
    std::int32_t heldOfItem = 0;
    // Main index of the highest stage, and the stage that unlocks unlimited
    // hearts; the stage check needs both.
    std::optional<std::int32_t> highestStage;
    std::optional<std::int32_t> unlimitedHeartStage;
};
MailItemCheck CheckMailItem(const proto::ItemData* item, const MailHolding& holding);

// Offered for a collective receipt: not the inquiry row, not a notice, not a
// character or unlimited-heart item, and the item check passes.
bool OffersForReceiveAll(std::int32_t mailType, const proto::ItemData* item, MailItemCheck check);


// ---- Friend mail ----

inline constexpr char kFriendMailTitleLabel[] = "From_1";
inline constexpr std::int32_t kDefaultDailyHeartLimit = 10;

// The day's limit of taken hearts: the server's when it gives one.
inline std::int32_t DailyHeartLimit(std::int32_t maxHeartsCount) {
    return maxHeartsCount > 0 ? maxHeartsCount : kDefaultDailyHeartLimit;
}

// A gift heart takes and sends back; any other type above 2 sends and
// deletes; types 0 to 2 leave the row's buttons as they are.
struct FriendMailActions {
    bool setsButtons = false;
    bool takeHeart = false;
    bool sendHeart = false;
    bool remove = false;
};
FriendMailActions FriendMailActionsOf(std::int32_t mailType);


// The heart-taken flag counts for a gift heart only.
inline bool IsFriendMailHeartTaken(const proto::FriendMailData1_2& mail) {
    return mail.mailtype() == proto::MAIL_TYPE_GIFT_HEART && mail.isreceivedheart();
}

}  // namespace tavor
