/*
 * Checks the rules behind the mailbox: when a mail has expired, which action a row offers, whether
 * its item can be taken now, and what goes into a receive-all request. The rules are tried as free
 * functions on hand-built items, with the clock and the player's holdings passed in, so no server
 * or saved state is needed. The item check and the receive-all rule belong together, as the second
 * takes the result of the first as an argument. System mails and friend mails have separate rules,
 * both chosen by mail type.
 */
#include "proto/messages/MailboxMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace tavor {
namespace {

using namespace std::chrono_literals;

// The id is a plain number because its meaning depends on the type: a heart item with id 0 is
// plain hearts, with id 1 unlimited hearts, and a character item uses it for the character. The
// cast lets such numbers through the ItemCode field.
proto::ItemData Item(proto::ItemType type, std::int32_t id, std::int32_t quantity) {
    proto::ItemData item;
    item.set_itemtype(type);
    item.set_itemid(static_cast<proto::ItemCode>(id));
    item.set_quantity(quantity);
    return item;
}

TEST(MailboxMessagesTest, ReceiveAllRequestBytes) {
    proto::ReceiveAllItemsReq req;
    req.add_mailidlist(5);
    // 300 is above 127 and needs two varint bytes: 300 = 2 * 128 + 44, so 44 with the continuation
    // bit gives AC, then 02.
    req.add_mailidlist(300);
    const std::string bytes = req.SerializeAsString();
    // Field 1 packed: tag 0A, length 3, varints 05 and AC 02.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()),
              (std::vector<unsigned char>{0x0A, 0x03, 0x05, 0xAC, 0x02}));
}

TEST(MailboxMessagesTest, ExpiryIsOneSecondAheadOfTheServerClock) {
    const ServerTime now = ServerTimeFromEpochMilliseconds(1'700'000'000'000);
    const struct {
        std::chrono::milliseconds ahead;
        bool expired;
    } cases[] = {{1001ms, false}, {1000ms, true}, {0ms, true}, {-60'000ms, true}, {86'400'000ms, false}};
    // A mail needs more than one second left: 1001 ms ahead is still live, exactly 1000 ms already
    // counts as expired.
    for (const auto& c : cases) EXPECT_EQ(IsMailExpired(now + c.ahead, now), c.expired) << c.ahead.count();
    EXPECT_FALSE(IsMailExpired(std::nullopt, now)) << "never expires";
    // Without a server clock even a mail that ended an hour ago is not called expired.
    EXPECT_FALSE(IsMailExpired(now - 1h, std::nullopt)) << "no server clock yet";

    // An empty or unreadable text gives no expiry, which IsMailExpired treats as never expiring.
    EXPECT_EQ(ReadMailExpiry("", 0s), std::nullopt);
    EXPECT_EQ(ReadMailExpiry("not a time", 0s), std::nullopt);
    const auto utc = ReadMailExpiry("2026-03-02 05:30:00", 0s);
    // The second argument is how far local time runs ahead of UTC, so 05:30 at 3600 s is 04:30
    // UTC, one hour before the first reading.
    const auto local = ReadMailExpiry("2026-03-02 05:30:00", 3600s);
    ASSERT_TRUE(utc && local);
    EXPECT_EQ(*utc - *local, 1h) << "a text without zone is local time";
}

TEST(MailboxMessagesTest, SystemRowActionsByTypeAndItem) {
    const proto::ItemData coins = Item(proto::ITEM_TYPE_COIN, 0, 5);
    // Has a quantity but no item type, so it must count as no reward, just like a null item.
    const proto::ItemData none = Item(proto::ITEM_TYPE_NONE, 0, 5);
    const struct {
        std::int32_t type;
        const proto::ItemData* item;
        SystemMailAction action;
    } cases[] = {
        {proto::MAIL_TYPE_ADMIN_NOTICE, &coins, SystemMailAction::Delete},
        {proto::MAIL_TYPE_CS_INQUIRY, nullptr, SystemMailAction::Receive},
        {proto::MAIL_TYPE_ADMIN_REWARD, &coins, SystemMailAction::Receive},
        {proto::MAIL_TYPE_ADMIN_REWARD, &none, SystemMailAction::Delete},
        {proto::MAIL_TYPE_PURCHASE, nullptr, SystemMailAction::Delete},
        {proto::MAIL_TYPE_NONE, &coins, SystemMailAction::Receive},
        {10, &coins, SystemMailAction::Receive},  // unknown type: a reward mail
    };
    // The notice offers Delete even with coins attached, and the inquiry offers Receive even with
    // no item. For the other types here the reward decides: with one the row is received, without
    // one it is deleted.
    for (const auto& c : cases) EXPECT_EQ(SystemMailActionOf(c.type, HasRewardItem(c.item)), c.action) << c.type;
}

TEST(MailboxMessagesTest, ItemCheckAtTheHoldingLimit) {
    // Both amounts sit just under the limit of 99: 95 + 4 and 98 + 1 reach it and pass, while 95 +
    // 5 and 98 + 2 make 100 and are refused.
    MailHolding holding;
    holding.hearts = 95;
    holding.heldOfItem = 98;
    const proto::ItemData fourHearts = Item(proto::ITEM_TYPE_HEART, 0, 4);
    const proto::ItemData fiveHearts = Item(proto::ITEM_TYPE_HEART, 0, 5);
    const proto::ItemData oneItem = Item(proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_TIMEPLUS, 1);
    const proto::ItemData twoItems = Item(proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_TIMEPLUS, 2);
    const proto::ItemData medals = Item(proto::ITEM_TYPE_DOCTOR_MEDAL, 0, 500);
    EXPECT_EQ(CheckMailItem(&fourHearts, holding), MailItemCheck::None);
    EXPECT_EQ(CheckMailItem(&fiveHearts, holding), MailItemCheck::FullInventory);
    EXPECT_EQ(CheckMailItem(&oneItem, holding), MailItemCheck::None);
    EXPECT_EQ(CheckMailItem(&twoItems, holding), MailItemCheck::FullInventory);
    EXPECT_EQ(CheckMailItem(&medals, holding), MailItemCheck::None) << "currencies have no limit";
    // The same four hearts that fitted above are now refused, because plain hearts cannot be taken
    // while unlimited hearts run.
    holding.heartUnlimitedRunning = true;
    EXPECT_EQ(CheckMailItem(&fourHearts, holding), MailItemCheck::FullHeart);
    const proto::ItemData unlimited = Item(proto::ITEM_TYPE_HEART, 1, 3600);
    // Unlimited hearts need the highest stage to reach this one: 19 is refused and 20 is enough.
    // The running flag is still set and does not block them.
    holding.unlimitedHeartStage = 20;
    holding.highestStage = 19;
    EXPECT_EQ(CheckMailItem(&unlimited, holding), MailItemCheck::HeartUnlimitedStage);
    holding.highestStage = 20;
    EXPECT_EQ(CheckMailItem(&unlimited, holding), MailItemCheck::None);
}

TEST(MailboxMessagesTest, TheCollectiveReceiptLeavesOutWhatCannotBeTakenTogether) {
    const proto::ItemData coins = Item(proto::ITEM_TYPE_COIN, 0, 5);
    const proto::ItemData character = Item(proto::ITEM_TYPE_CHARACTER, 3, 1);
    const proto::ItemData unlimited = Item(proto::ITEM_TYPE_HEART, 1, 3600);
    const proto::ItemData hearts = Item(proto::ITEM_TYPE_HEART, 0, 3);
    const struct {
        const char* what;
        std::int32_t type;
        const proto::ItemData* item;
        // Given by hand instead of being computed by CheckMailItem, so each row tests the
        // receive-all rule alone. The check can refuse an item, but None is not enough: the
        // inquiry, the notice and the unlimited hearts are left out with it.
        MailItemCheck check;
        bool offered;
    } cases[] = {
        {"coins", proto::MAIL_TYPE_ADMIN_REWARD, &coins, MailItemCheck::None, true},
        {"plain hearts", proto::MAIL_TYPE_LOGIN_BONUS, &hearts, MailItemCheck::None, true},
        {"the inquiry row", proto::MAIL_TYPE_CS_INQUIRY, nullptr, MailItemCheck::None, false},
        {"a notice", proto::MAIL_TYPE_ADMIN_NOTICE, &coins, MailItemCheck::None, false},
        {"a character", proto::MAIL_TYPE_ADMIN_REWARD, &character, MailItemCheck::Character, false},
        {"unlimited hearts", proto::MAIL_TYPE_ADMIN_REWARD, &unlimited, MailItemCheck::None, false},
        {"past 99", proto::MAIL_TYPE_ITEM_EXCEED, &hearts, MailItemCheck::FullInventory, false},
        {"while unlimited hearts run", proto::MAIL_TYPE_ADMIN_REWARD, &hearts, MailItemCheck::FullHeart, false},
    };
    for (const auto& c : cases) EXPECT_EQ(OffersForReceiveAll(c.type, c.item, c.check), c.offered) << c.what;
}

TEST(MailboxMessagesTest, AnalyticsReasonsByMailType) {
    const struct {
        std::int32_t type;
        std::int32_t property;
        std::int32_t item;
    } cases[] = {
        {proto::MAIL_TYPE_ADMIN_REWARD, 11, 8}, {proto::MAIL_TYPE_GIFT_HEART, 5, 10},
        {proto::MAIL_TYPE_PURCHASE, 12, 14},    {proto::MAIL_TYPE_ITEM_EXCEED, 14, 10},
        {proto::MAIL_TYPE_TUTORIAL_REWARD, 19, 15}, {0, 14, 10}, {10, 14, 10}, {-1, 14, 10},
    };
    // Types 0, 10 and -1 fall back to the pair 14 and 10, the same as MAIL_TYPE_ITEM_EXCEED, so an
    // unknown number still gets usable reasons.
    for (const auto& c : cases) {
        EXPECT_EQ(MailReasonsOf(c.type).property, c.property) << c.type;
        EXPECT_EQ(MailReasonsOf(c.type).item, c.item) << c.type;
    }
}

TEST(MailboxMessagesTest, FriendRowsByMailType) {
    // A gift can be taken and answered with a heart but not removed; a request for a heart can be
    // answered or removed but has nothing to take.
    const FriendMailActions gift = FriendMailActionsOf(proto::MAIL_TYPE_GIFT_HEART);
    EXPECT_TRUE(gift.setsButtons && gift.takeHeart && gift.sendHeart);
    EXPECT_FALSE(gift.remove);
    const FriendMailActions ask = FriendMailActionsOf(proto::MAIL_TYPE_GIVE_ME_HEART);
    EXPECT_TRUE(ask.setsButtons && ask.sendHeart && ask.remove);
    EXPECT_FALSE(ask.takeHeart);
    EXPECT_TRUE(FriendMailActionsOf(7).remove) << "any type above 2 is a request row";
    EXPECT_FALSE(FriendMailActionsOf(proto::MAIL_TYPE_ADMIN_REWARD).setsButtons);

    proto::FriendMailData1_2 mail;
    // The flag stays set while only the type changes, which shows that the type decides whether it
    // is read.
    mail.set_isreceivedheart(true);
    mail.set_mailtype(proto::MAIL_TYPE_GIVE_ME_HEART);
    EXPECT_FALSE(IsFriendMailHeartTaken(mail)) << "read for gift hearts only";
    mail.set_mailtype(proto::MAIL_TYPE_GIFT_HEART);
    EXPECT_TRUE(IsFriendMailHeartTaken(mail));

    EXPECT_EQ(DailyHeartLimit(20), 20);
    // A limit of zero or below counts as not given and falls back to 10.
    EXPECT_EQ(DailyHeartLimit(0), 10);
    EXPECT_EQ(DailyHeartLimit(-3), 10);
}

}  // namespace
}  // namespace tavor
