// The game mail: the check before receiving, the time left, expiry, and
// the analytics record of a received mail.
#include <gtest/gtest.h>

#include "popups/mail/FriendMailboxSlotView.h"
#include "popups/mail/MailboxFixture.h"

namespace tavor::test {
namespace {

using EResult = MailInfo::EResult;

// Builds mails directly on the fixture's services, without opening the mailbox, so checks, texts
// and records are tested apart from the popup.
class MailInfoTest : public MailboxFixture {
protected:
    std::shared_ptr<MailInfo> Make(const proto::MailData1_2& data) {
        return std::make_shared<MailInfo>(data, SharedServices());
    }
    // A mail with the id 1 and no expiry text, so expiry cannot influence what a test of its item
    // sees.
    std::shared_ptr<MailInfo> Item(proto::ItemType type, std::int32_t id, std::int32_t quantity) {
        return Make(MailOf(1, proto::MAIL_TYPE_ADMIN_REWARD, type, id, quantity));
    }
};

// The table walks both sides of each limit. Hearts: 95 + 5 = 100 is refused, 95 + 4 = 99 passes.
// Items: 98 + 2 = 100 is refused, 98 + 1 = 99 passes. So 99 is the most that may be held of
// either.
TEST_F(MailInfoTest, PreCheckBeforeReceiving) {
    proto::ItemData held;
    held.set_itemid(proto::ITEM_CODE_TIMEPLUS);
    held.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    held.set_quantity(98);
    my->AddItem(proto::ITEM_CODE_TIMEPLUS, held);
    struct Case {
        const char* what;
        proto::ItemType type;
        // For hearts the id selects the kind: 0 adds hearts, 1 gives unlimited time, with the
        // quantity then being a duration and not a count.
        std::int32_t id;
        std::int32_t quantity;
        std::int32_t hearts;
        std::int64_t unlimitedUntil;  // unscaled seconds; the clock stands at 10.5
        // Compared with the fixture's unlimitedStage of 20: 19 is refused and 20 passes. An empty
        // value passes too, so it must not be treated as stage 0.
        std::optional<std::int32_t> highest;
        EResult expected;
    };
    const Case cases[] = {
        {"hearts while unlimited hearts run", proto::ITEM_TYPE_HEART, 0, 1, 5, 11, std::nullopt, EResult::FullHeart},
        {"unlimited hearts ended this second", proto::ITEM_TYPE_HEART, 0, 1, 5, 10, std::nullopt, EResult::None},
        {"95 hearts and 5 more reach 100", proto::ITEM_TYPE_HEART, 0, 5, 95, 0, std::nullopt, EResult::FullInventory},
        {"95 hearts and 4 more", proto::ITEM_TYPE_HEART, 0, 4, 95, 0, std::nullopt, EResult::None},
        {"unlimited time below the stage", proto::ITEM_TYPE_HEART, 1, 3600, 5, 0, 19, EResult::HeartUnlimitedStage},
        {"unlimited time from the stage on", proto::ITEM_TYPE_HEART, 1, 3600, 5, 0, 20, EResult::None},
        {"unlimited time before any stage", proto::ITEM_TYPE_HEART, 1, 3600, 5, 0, std::nullopt, EResult::None},
        {"98 held and 2 more pass 99", proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_TIMEPLUS, 2, 5, 0, std::nullopt,
         EResult::FullInventory},
        {"98 held and 1 more", proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_TIMEPLUS, 1, 5, 0, std::nullopt,
         EResult::None},
        {"coins", proto::ITEM_TYPE_COIN, 0, 99999, 5, 0, std::nullopt, EResult::None},
        {"a character", proto::ITEM_TYPE_CHARACTER, 3, 1, 5, 0, std::nullopt, EResult::Character},
    };
    // Between 10 and 11, so an end at 11 is still ahead and an end at 10 has passed.
    clock.unscaled = 10.5;
    for (const Case& c : cases) {
        // All three inputs are written for each case; otherwise the unlimited time of the first
        // row would still run in the second.
        my->hearts.SetValue(c.hearts);
        my->remainingHeartUnlimitedTime.SetValue(c.unlimitedUntil);
        highest = c.highest;
        EXPECT_EQ(Item(c.type, c.id, c.quantity)->CheckReceiveItem(), c.expected) << c.what;
    }
    EXPECT_EQ(Make(MailOf(2, proto::MAIL_TYPE_ADMIN_NOTICE))->CheckReceiveItem(), EResult::None) << "no item";
}

// More than 86400 s reads in days, so exactly one day reads as 24 hours, while exactly 3600 s
// already reads as 1 hour. Units are cut, not rounded: 5 h 59 min reads as 5. Past times read as 0
// minutes and never go negative.
TEST_F(MailInfoTest, TimeLeftAndExpiry) {
    struct Case {
        double seconds;
        const char* text;
        bool expired;
    };
    const Case cases[] = {
        {3 * 86400.0 + 5, "Popup_MailBox/RemainingDays:3", false},
        {86400.0 + 1, "Popup_MailBox/RemainingDays:1", false},
        {86400.0, "Popup_MailBox/RemainingHour:24", false},
        {5 * 3600.0 + 59 * 60, "Popup_MailBox/RemainingHour:5", false},
        {3600.0, "Popup_MailBox/RemainingHour:1", false},
        {30 * 60.0, "Popup_MailBox/RemainingMinutes:30", false},
        {30.0, "Popup_MailBox/RemainingMinutes:0", false},
        {1.5, "Popup_MailBox/RemainingMinutes:0", false},
        {1.0, "Popup_MailBox/RemainingMinutes:0", true},
        {-60.0, "Popup_MailBox/RemainingMinutes:0", true},
    };
    for (const Case& c : cases) {
        const auto mail = Make(MailOf(1, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_COIN, 0, 1, In(c.seconds)));
        EXPECT_FALSE(mail->IsInfinity());
        EXPECT_EQ(mail->GetTimeLeftText(), c.text) << c.seconds;
        // A mail counts as expired from one second before its end: 1.5 s left is still valid, 1.0
        // s is not.
        EXPECT_EQ(mail->IsExpired(), c.expired) << c.seconds;
    }
    // The expiry text is left empty here, which means the mail never expires and has no time-left
    // text at all.
    const auto never = Make(MailOf(1, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_COIN, 0, 1));
    EXPECT_TRUE(never->IsInfinity());
    EXPECT_FALSE(never->IsExpired());
    EXPECT_EQ(never->GetTimeLeftText(), "");
    // A text without a zone is the device's local time (an hour ahead here).
    clock.offset = std::chrono::seconds(3600);
    // 05:30 local less the one-hour offset is 04:30 UTC, 30 minutes after the fixture's clock of
    // 04:00. Read as UTC it would give 1 hour.
    const auto local = Make(MailOf(1, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_COIN, 0, 1, "2026-03-02 05:30:00"));
    EXPECT_EQ(local->GetTimeLeftText(), "Popup_MailBox/RemainingMinutes:30");
}

TEST_F(MailInfoTest, AnExpiredMailFailsLocallyWithoutARequest) {
    // One second left already counts as expired, so the mail is refused although its end lies in
    // the future.
    const auto mail = Make(MailOf(1, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_COIN, 0, 1, In(1.0)));
    std::vector<ErrorCode> received, deleted;
    mail->OnReceived = [&](ErrorCode code) { received.push_back(code); };
    mail->OnDeleted = [&](ErrorCode code) { deleted.push_back(code); };
    mail->ReceiveItem();
    mail->DeleteMail();
    // No frame runs between the calls and these checks, so the callbacks fire within ReceiveItem
    // and DeleteMail themselves, once each.
    EXPECT_EQ(received, std::vector<ErrorCode>{proto::MAIL_EXPIRED});
    EXPECT_EQ(deleted, std::vector<ErrorCode>{proto::MAIL_EXPIRED});
    EXPECT_TRUE(server.Sent().empty());
    EXPECT_TRUE(indicator.shows.empty());
    EXPECT_EQ(indicator.hides, 0);
}

TEST_F(MailInfoTest, TheModelKeepsTheItemWithoutItsIndexAndTheTexts) {
    const auto mail = Make(MailOf(9, proto::MAIL_TYPE_PURCHASE, proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_TIMEPLUS, 2));
    ASSERT_NE(mail->GetMainItem(), nullptr);
    EXPECT_EQ(mail->GetMainItem()->itemid(), proto::ITEM_CODE_TIMEPLUS);
    EXPECT_EQ(mail->GetMainItem()->quantity(), 2);
    // The title sent by the server is used as a label in the mailbox texts and not shown as it is;
    // the {0} stays because no argument is filled in.
    EXPECT_EQ(mail->GetTitle(), "Popup_MailBox/Title9:{0}");
    // This mail is made from the services alone, with no server data behind it, so it has a fixed
    // id and no item.
    const auto inquiry = MailInfo::CreateInquiryMailInfo(SharedServices());
    EXPECT_EQ(inquiry->GetMailId(), -1999);
    EXPECT_TRUE(inquiry->IsInquiryMail());
    EXPECT_EQ(inquiry->GetTitle(), "Popup_MailBox/Mail_Title_Admin_Inquiry:{0}");
    EXPECT_EQ(inquiry->GetMainItem(), nullptr);
}

// Each mail type maps to two reason numbers. A purchase gives 12 and 14, so its 50 coins are
// recorded as "property 1 12 50 700" and its three items with reason 14.
TEST_F(MailInfoTest, AnalyticsReasonsByMailType) {
    struct Case {
        proto::MailType type;
        // The reason used for coins, hearts and diamonds; game items take the other number.
        std::int32_t property;
        std::int32_t item;
    };
    const Case cases[] = {
        {proto::MAIL_TYPE_ADMIN_NOTICE, 11, 8},     {proto::MAIL_TYPE_ADMIN_REWARD, 11, 8},
        {proto::MAIL_TYPE_GIFT_HEART, 5, 10},       {proto::MAIL_TYPE_GIVE_ME_HEART, 5, 10},
        {proto::MAIL_TYPE_PURCHASE, 12, 14},        {proto::MAIL_TYPE_ITEM_EXCEED, 14, 10},
        {proto::MAIL_TYPE_LOGIN_BONUS, 15, 11},     {proto::MAIL_TYPE_SNS_LINK, 17, 13},
        {proto::MAIL_TYPE_TUTORIAL_REWARD, 19, 15}, {proto::MAIL_TYPE_NONE, 14, 10},
    };
    // The balances appear as the last number of the coin and heart records, after the mail's
    // quantity. Sending the record does not add the quantity: 50 coins are logged with 700, not
    // 750.
    my->coins.SetValue(700);
    my->hearts.SetValue(8);
    for (const Case& c : cases) {
        analytics.events.clear();
        Make(MailOf(1, c.type, proto::ITEM_TYPE_COIN, 0, 50))->SendUlmeter();
        Make(MailOf(2, c.type, proto::ITEM_TYPE_HEART, 0, 2))->SendUlmeter();
        Make(MailOf(3, c.type, proto::ITEM_TYPE_DIAMOND, 0, 9))->SendUlmeter();
        Make(MailOf(4, c.type, proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_TIMEPLUS, 3))->SendUlmeter();
        // The fifth mail has no item and must leave no record, so five calls give four events.
        Make(MailOf(5, c.type))->SendUlmeter();
        const std::string p = std::to_string(c.property);
        EXPECT_EQ(analytics.events,
                  (std::vector<std::string>{"property 1 " + p + " 50 700", "property 3 " + p + " 2 8", "diamonds " + p,
                                            "item " + std::to_string(c.item) + " 11003 3"}))
            << c.type;
    }
}

// A friend mail shows the mailbox's own indicator; a friend mail made
// without the mailbox's services shows none.
TEST_F(MailInfoTest, FriendMailsShowTheMailboxsIndicator) {
    const auto friendServices = FriendMailServicesOf(SharedServices());
    // Compares addresses, so an equal copy would not do: the friend mails must drive the very
    // indicator the mailbox uses. The cast gives both pointers the same base type.
    EXPECT_EQ(&friendServices->indicator, static_cast<const BusyIndicator*>(&indicator));
    EXPECT_EQ(&FriendMailServicesOf(nullptr)->indicator, &NoBusyIndicator());
}

}  // namespace
}  // namespace tavor::test
