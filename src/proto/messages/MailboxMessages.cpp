/*
 * Turns mailbox message fields and the player's holdings into plain decisions, keeping no state
 * between calls. Text expiry becomes an optional time first, and the expiry test then compares
 * that with an optional clock. For a collective receipt the caller runs the item check and hands
 * its result to the offer test, which adds exclusions by mail and item type. Mail types without a
 * case of their own fall through to a default answer.
 */
#include "proto/messages/MailboxMessages.h"

namespace tavor {
namespace {

// PropertyChangeReason and ItemReason members.
constexpr std::int32_t kPropertyAdmin = 11, kItemAdmin = 8;
constexpr std::int32_t kPropertySocialReward = 5;
constexpr std::int32_t kPropertyBuyPackage = 12, kItemBuyPackage = 14;
constexpr std::int32_t kPropertyMailbox = 14, kItemMailbox = 10;
constexpr std::int32_t kPropertyLoginBonus = 15, kItemLoginBonus = 11;
constexpr std::int32_t kPropertySnsLink = 17, kItemSnsLink = 13;
constexpr std::int32_t kPropertyTutorialReward = 19, kItemTutorialReward = 15;

// The 64-bit sum cannot overflow for two int32 inputs. Reaching the limit is still allowed: 94
// held plus 5 gives 99 and fits, 95 plus 5 gives 100 and does not.
bool Passes(std::int64_t held, std::int32_t more) { return held + more > kMailItemLimit; }

}  // namespace

MailAnalyticsReasons MailReasonsOf(std::int32_t mailType) {
    switch (mailType) {
        case proto::MAIL_TYPE_ADMIN_NOTICE:
        case proto::MAIL_TYPE_ADMIN_REWARD: return {kPropertyAdmin, kItemAdmin};
        // Heart mails mix two sources: the property reason is the social reward, while the item
        // reason is the mailbox's own.
        case proto::MAIL_TYPE_GIFT_HEART:
        case proto::MAIL_TYPE_GIVE_ME_HEART: return {kPropertySocialReward, kItemMailbox};
        case proto::MAIL_TYPE_PURCHASE: return {kPropertyBuyPackage, kItemBuyPackage};
        case proto::MAIL_TYPE_LOGIN_BONUS: return {kPropertyLoginBonus, kItemLoginBonus};
        case proto::MAIL_TYPE_SNS_LINK: return {kPropertySnsLink, kItemSnsLink};
        case proto::MAIL_TYPE_TUTORIAL_REWARD: return {kPropertyTutorialReward, kItemTutorialReward};
        default: return {kPropertyMailbox, kItemMailbox};
    }
}

std::optional<ServerTime> ReadMailExpiry(std::string_view expiredAt, std::chrono::seconds localUtcOffset) {
    // Empty text is answered before the parser runs, so both it and unreadable text end as no
    // expiry.
    if (expiredAt.empty()) return std::nullopt;
    return ParseClockText(expiredAt, localUtcOffset);
}

bool IsMailExpired(const std::optional<ServerTime>& expiry, const std::optional<ServerTime>& now) {
    if (!expiry || !now) return false;
    // Counting in double seconds keeps fractions: an expiry 0.8 s ahead is expired, one 1.5 s
    // ahead is not.
    return std::chrono::duration<double>(*expiry - *now).count() <= 1.0;
}

SystemMailAction SystemMailActionOf(std::int32_t mailType, bool hasRewardItem) {
    // These two types are settled before the item is looked at, so an inquiry without an item
    // still receives and a notice carrying one still deletes.
    if (mailType == proto::MAIL_TYPE_CS_INQUIRY) return SystemMailAction::Receive;
    if (mailType == proto::MAIL_TYPE_ADMIN_NOTICE) return SystemMailAction::Delete;
    return hasRewardItem ? SystemMailAction::Receive : SystemMailAction::Delete;
}

bool IsUnlimitedHeartItem(const proto::ItemData* item) {
    return item && item->itemtype() == proto::ITEM_TYPE_HEART && item->itemid() != 0;
}

MailItemCheck CheckMailItem(const proto::ItemData* item, const MailHolding& holding) {
    if (!item) return MailItemCheck::None;
    switch (item->itemtype()) {
        case proto::ITEM_TYPE_HEART:
            if (item->itemid() == 0) {
                // Running unlimited time is tested before the count, so it gives FullHeart even
                // with 0 hearts held.
                if (holding.heartUnlimitedRunning) return MailItemCheck::FullHeart;
                return Passes(holding.hearts, item->quantity()) ? MailItemCheck::FullInventory : MailItemCheck::None;
            }
            // An unlimited-heart item is compared by stage, not quantity. With the unlock at 30, a
            // highest stage of 20 is refused and 30 itself passes; if either value is absent the
            // test is skipped.
            if (holding.highestStage && holding.unlimitedHeartStage &&
                *holding.highestStage < *holding.unlimitedHeartStage)
                return MailItemCheck::HeartUnlimitedStage;
            return MailItemCheck::None;
        case proto::ITEM_TYPE_NONE:
        case proto::ITEM_TYPE_COIN:
        case proto::ITEM_TYPE_DIAMOND:
        case proto::ITEM_TYPE_DOCTOR_MEDAL: return MailItemCheck::None;
        case proto::ITEM_TYPE_CHARACTER: return MailItemCheck::Character;
        default:
            // Remaining types, including values this switch does not name, are held to the limit
            // through heldOfItem.
            return Passes(holding.heldOfItem, item->quantity()) ? MailItemCheck::FullInventory : MailItemCheck::None;
    }
}

bool OffersForReceiveAll(std::int32_t mailType, const proto::ItemData* item, MailItemCheck check) {
    if (mailType == proto::MAIL_TYPE_CS_INQUIRY || mailType == proto::MAIL_TYPE_ADMIN_NOTICE) return false;
    if (IsUnlimitedHeartItem(item)) return false;
    // Excluded by type here as well, so the answer does not depend on the check value passed in. A
    // mail without an item passes both item tests and rests on that value.
    if (item && item->itemtype() == proto::ITEM_TYPE_CHARACTER) return false;
    return check == MailItemCheck::None;
}

FriendMailActions FriendMailActionsOf(std::int32_t mailType) {
    // The values follow the field order setsButtons, takeHeart, sendHeart, remove. Gift hearts
    // must be matched before the range test below, which would otherwise offer remove instead of
    // takeHeart.
    if (mailType == proto::MAIL_TYPE_GIFT_HEART) return {true, true, true, false};
    if (mailType > proto::MAIL_TYPE_ADMIN_REWARD) return {true, false, true, true};
    return {};
}

}  // namespace tavor
