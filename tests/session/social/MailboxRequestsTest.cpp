/*
 * Checks how mailbox requests are sent, refused locally and applied to the player's data. A
 * request whose mail is about to expire is answered at once with a code; others wait in the fake
 * server until the test replies. An accepted reply updates hearts, coins and items in the shared
 * player data before the test reads them, while an error leaves them alone. Two small rule sets
 * are checked without the server: whether a heart may be taken, and when a friend's mail is
 * finished with.
 */
#include "session/social/MailboxRequests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using namespace std::chrono_literals;
using Reply = test::FakeGameServer::Reply;

proto::ItemData Item(proto::ItemType type, proto::ItemCode code, std::int32_t quantity) {
    proto::ItemData item;
    item.set_itemid(code);
    item.set_itemtype(type);
    item.set_quantity(quantity);
    return item;
}

class MailboxRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        myInfo.OnAwake(nullptr);
        // The player starts with 2 hearts of at most 5 and 3 of the time item. The expected
        // quantities in the tests below are worked out from these numbers.
        myInfo.hearts.SetValue(2);
        myInfo.AddItem(proto::ITEM_CODE_TIMEPLUS, Item(proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_TIMEPLUS, 3));
    }
    GlobalMyInfo::Services MyInfoServices() {
        GlobalMyInfo::Services s;
        s.unscaledTime = [] { return 10.0; };
        return s;
    }
    MailboxRequests::Services Services() {
        // Runs while the mailbox member is being constructed, so clock has to be declared above
        // mailbox or this would write to an object that does not exist yet.
        clock.unscaled = 10.0;
        MailboxRequests::Services s{.clock = clock};
        s.maxHeart = [] { return 5; };
        return s;
    }
    std::vector<std::string> SentTypes() const {
        std::vector<std::string> out;
        for (const auto& m : server.Sent()) out.push_back(m.type.substr(m.type.rfind('.') + 1) + " as " +
                                                          m.responseType.substr(m.responseType.rfind('.') + 1));
        return out;
    }

    // Stands above clock, which is constructed from it; members are built in the order of
    // declaration.
    ServerTime now = ServerTimeFromEpochMilliseconds(1'700'000'000'000);
    RecordingClock clock{now};
    test::FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-mailbox-requests-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, MyInfoServices()};
    MailboxRequests mailbox{server, myInfo, Services()};
};

TEST_F(MailboxRequestsTest, EachRequestIsReadAsTheAnswerNamedForIt) {
    mailbox.LoadMailbox({});
    // Receiving one mail is read as ReceiveAllItemsRes1_2 and receiving several as
    // ReceiveAllItemsRes. The two names are easily swapped, and the two replies are applied by
    // different rules.
    mailbox.ReceiveItem(1, std::nullopt, {});
    mailbox.ReceiveAll({{2, std::nullopt}}, {});
    mailbox.DeleteMail(3, std::nullopt, {});
    mailbox.LoadFriendMailbox({});
    mailbox.ReceiveHeart(4, std::nullopt, {});
    mailbox.DeleteFriendMail(5, std::nullopt, {});
    EXPECT_EQ(SentTypes(), (std::vector<std::string>{
                               "MailboxReq as MailboxRes1_2",
                               "ReceiveItemReq as ReceiveAllItemsRes1_2",
                               "ReceiveAllItemsReq as ReceiveAllItemsRes",
                               "DeleteMailReq as DeleteMailRes",
                               "FriendMailboxReq as FriendMailboxRes1_2",
                               "ReceiveHeartReq as ReceiveHeartRes",
                               "DeleteFriendMailReq as DeleteFriendMailRes",
                           }));
    for (const auto& sent : server.Sent()) EXPECT_TRUE(sent.blocking) << sent.type;
}

TEST_F(MailboxRequestsTest, AFailedSendIsCodeThree) {
    std::vector<proto::ErrorCode> codes;
    mailbox.ReceiveItem(1, std::nullopt, [&](proto::ErrorCode code, const auto* reply) {
        codes.push_back(code);
        // Without a reply the callback gets a null pointer, so callers must look at the code
        // before they read it.
        EXPECT_EQ(reply, nullptr);
    });
    mailbox.DeleteMail(2, std::nullopt, [&](proto::ErrorCode code) { codes.push_back(code); });
    mailbox.ReceiveAll({{3, std::nullopt}}, [&](const ReceiveAllOutcome& o) { codes.push_back(o.error); });
    mailbox.ReceiveHeart(4, std::nullopt, [&](proto::ErrorCode code) { codes.push_back(code); });
    mailbox.DeleteFriendMail(5, std::nullopt, [&](proto::ErrorCode code) { codes.push_back(code); });
    // One missing reply for each of the five requests. The assertion stops the test if one of them
    // was never sent.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    EXPECT_EQ(codes, std::vector<proto::ErrorCode>(5, proto::INVALID_RESPONSE));
}

TEST_F(MailboxRequestsTest, ExpiredMailAnswersSevenThousandTwoWithoutARequest) {
    std::vector<proto::ErrorCode> codes;
    // Mail with exactly one second left already counts as expired. The boundary lies between 1000
    // ms, refused here, and 1001 ms, which is sent at the end of the test.
    const auto expiry = std::optional<ServerTime>(now + 1s);
    mailbox.ReceiveItem(1, expiry, [&](proto::ErrorCode code, const auto*) { codes.push_back(code); });
    mailbox.DeleteMail(1, expiry, [&](proto::ErrorCode code) { codes.push_back(code); });
    mailbox.ReceiveHeart(2, expiry, [&](proto::ErrorCode code) { codes.push_back(code); });
    mailbox.DeleteFriendMail(2, expiry, [&](proto::ErrorCode code) { codes.push_back(code); });
    // The codes are there although the server has answered nothing, so the callback runs before
    // the call returns.
    EXPECT_EQ(codes, std::vector<proto::ErrorCode>(4, proto::MAIL_EXPIRED));
    EXPECT_TRUE(server.Sent().empty());
    mailbox.DeleteMail(1, now + 1001ms, {});
    EXPECT_EQ(server.Sent().size(), 1u) << "just over a second left still asks";
}

TEST_F(MailboxRequestsTest, ASingleReceiptSetsTheHoldingACollectiveOneAdds) {
    proto::ReceiveAllItemsRes1_2 single;
    single.mutable_propertydata()->set_coins(40);
    proto::RewardData& held = *single.add_itemlist();
    held.set_itemid(proto::ITEM_CODE_TIMEPLUS);
    held.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    // The single reply carries the new total. With 3 held and 7 in the reply the player has 7,
    // where adding would give 10.
    held.set_quantity(7);
    std::vector<proto::ErrorCode> codes;
    mailbox.ReceiveItem(1, std::nullopt, [&](proto::ErrorCode code, const auto* reply) {
        codes.push_back(code);
        EXPECT_NE(reply, nullptr);
    });
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(single)));
    EXPECT_EQ(codes, std::vector<proto::ErrorCode>{proto::NONE});
    EXPECT_EQ(myInfo.GetItemQuantity(proto::ITEM_CODE_TIMEPLUS), 7) << "3 held before: set, not added";
    EXPECT_EQ(myInfo.coins.Value(), 40);

    proto::ReceiveAllItemsRes all;
    all.mutable_propertydata()->set_coins(90);
    all.add_processedmailidlist(2);
    all.add_processedmailidlist(77);  // no such row
    // Mail 2 is named twice and 77 was never offered. The outcome must list 2 once, and its items
    // must be handed out once: 7 + 7 = 14, not 21.
    all.add_processedmailidlist(2);
    std::vector<ReceiveAllOutcome> outcomes;
    // The collective reply names only mail ids, so the items to add come from the rows passed in
    // here. Mail 3 is offered but not reported as processed, so it stays out of the outcome.
    mailbox.ReceiveAll({{2, Item(proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_TIMEPLUS, 7)},
                        {3, Item(proto::ITEM_TYPE_COIN, proto::ITEM_CODE_NONE, 50)}},
                       [&](const ReceiveAllOutcome& o) { outcomes.push_back(o); });
    const auto request = server.Sent().back().As<proto::ReceiveAllItemsReq>();
    ASSERT_TRUE(request);
    EXPECT_EQ(std::vector<std::int64_t>(request->mailidlist().begin(), request->mailidlist().end()),
              (std::vector<std::int64_t>{2, 3}));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(all)));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].processed, std::vector<std::int64_t>{2});
    EXPECT_EQ(myInfo.GetItemQuantity(proto::ITEM_CODE_TIMEPLUS), 14);
    EXPECT_EQ(myInfo.coins.Value(), 90) << "coins come with the wallet only";
}

TEST_F(MailboxRequestsTest, NothingDeliveredHandsOutNothingAndAnErrorChangesNothing) {
    std::vector<ReceiveAllOutcome> outcomes;
    const auto collect = [&](const ReceiveAllOutcome& o) { outcomes.push_back(o); };
    mailbox.ReceiveAll({{2, Item(proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_TIMEPLUS, 7)}}, collect);
    // A reply without an error and without processed mails is a success that delivers nothing,
    // even though a row was offered.
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::ReceiveAllItemsRes())));
    proto::ReceiveAllItemsRes refused;
    refused.set_error(proto::MAIL_ITEM_MAX_COUNT_OVER);
    // The refused reply also names a processed mail and 999 coins. Both must be ignored, which is
    // why the item stays at 3 and the coins at 0.
    refused.add_processedmailidlist(2);
    refused.mutable_propertydata()->set_coins(999);
    mailbox.ReceiveAll({{2, Item(proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_TIMEPLUS, 7)}}, collect);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refused)));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0].processed.empty());
    EXPECT_EQ(outcomes[1].error, proto::MAIL_ITEM_MAX_COUNT_OVER);
    EXPECT_TRUE(outcomes[1].processed.empty());
    EXPECT_EQ(myInfo.GetItemQuantity(proto::ITEM_CODE_TIMEPLUS), 3);
    EXPECT_EQ(myInfo.coins.Value(), 0);
    mailbox.ReceiveAll({}, collect);
    // Sent keeps requests that were already answered, so 2 means the empty call added none.
    EXPECT_EQ(server.Sent().size(), 2u) << "nothing offered, nothing sent";
}

TEST_F(MailboxRequestsTest, ATakenHeartCountsUpWithoutAReload) {
    proto::FriendMailboxRes1_2 list;
    list.set_receivedheartscount(3);
    list.set_maxheartscount(20);
    mailbox.LoadFriendMailbox({});
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(list)));
    EXPECT_EQ(myInfo.receivedHeartsCount.Value(), 3);
    EXPECT_EQ(myInfo.maxHeartsCount.Value(), 20);

    proto::ReceiveHeartRes taken;
    // The heart total comes from the reply, going from 2 to 3. The number received today is not in
    // it, so the client raises that from 3 to 4 itself.
    taken.mutable_propertydata()->mutable_heartsdata()->set_hearts(3);
    std::vector<proto::ErrorCode> codes;
    mailbox.ReceiveHeart(9, std::nullopt, [&](proto::ErrorCode code) { codes.push_back(code); });
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(taken)));
    proto::ReceiveHeartRes over;
    over.set_error(proto::MAIL_RECEIVE_HEARTS_MAX_COUNT_OVER);
    mailbox.ReceiveHeart(10, std::nullopt, [&](proto::ErrorCode code) { codes.push_back(code); });
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(over)));
    EXPECT_EQ(codes, (std::vector<proto::ErrorCode>{proto::NONE, proto::MAIL_RECEIVE_HEARTS_MAX_COUNT_OVER}));
    // The second receipt was refused and must not count: 3 + 1 = 4, not 5.
    EXPECT_EQ(myInfo.receivedHeartsCount.Value(), 4) << "one list request, one heart counted";
    EXPECT_EQ(myInfo.hearts.Value(), 3);
    EXPECT_EQ(server.Sent().size(), 3u);
}

// A limit of 0 means the server named none, and ten hearts a day applies: 9 taken passes and 10 is
// refused, while 10 of 20 passes. Five hearts reach the maximum and are refused as full. So is
// unlimited time running until 11, because the clocks stand at 10.
TEST_F(MailboxRequestsTest, TheHeartCheckUsesTheServersDailyLimit) {
    const struct {
        std::int32_t hearts;
        std::int32_t taken;
        std::int32_t limit;
        std::int64_t unlimitedUntil;
        MailboxRequests::HeartRefusal refusal;
    } cases[] = {
        {2, 10, 20, 0, MailboxRequests::HeartRefusal::None},
        {2, 20, 20, 0, MailboxRequests::HeartRefusal::LimitOfToday},
        {2, 9, 0, 0, MailboxRequests::HeartRefusal::None},
        {2, 10, 0, 0, MailboxRequests::HeartRefusal::LimitOfToday},
        {5, 0, 20, 0, MailboxRequests::HeartRefusal::FullHeart},
        {2, 0, 20, 11, MailboxRequests::HeartRefusal::FullHeart},
    };
    for (const auto& c : cases) {
        myInfo.hearts.SetValue(c.hearts);
        myInfo.receivedHeartsCount.SetValue(c.taken);
        myInfo.maxHeartsCount.SetValue(c.limit);
        myInfo.remainingHeartUnlimitedTime.SetValue(c.unlimitedUntil);
        // The printed values name the failing row, since the loop gives the same source line for
        // each case.
        EXPECT_EQ(mailbox.CheckTakeHeart(), c.refusal) << c.hearts << " " << c.taken << "/" << c.limit;
    }
}

TEST_F(MailboxRequestsTest, AFriendMailGoesOnceTheHeartIsTakenAndOneSentBack) {
    proto::FriendMailData1_2 mail;
    mail.set_mailtype(proto::MAIL_TYPE_GIFT_HEART);
    FriendMailSteps takeFirst(mail);
    // Each step returns true only when it completes the pair, which is the caller's sign to delete
    // the mail. Taking the heart is not enough while none has been sent back.
    EXPECT_FALSE(takeFirst.TakeHeart());
    EXPECT_TRUE(takeFirst.SendHeart()) << "the later step deletes";
    EXPECT_FALSE(takeFirst.SendHeart()) << "only once";

    mail.set_iscooldownsendingheart(true);
    FriendMailSteps sentBefore(mail);
    // With the sending cooldown already set, the heart back counts as sent, so taking the heart
    // completes the pair by itself.
    EXPECT_TRUE(sentBefore.TakeHeart());

    mail.set_mailtype(proto::MAIL_TYPE_GIVE_ME_HEART);
    mail.set_iscooldownsendingheart(false);
    mail.set_isreceivedheart(true);
    FriendMailSteps ask(mail);
    EXPECT_FALSE(ask.HeartTaken()) << "the taken flag counts for gift hearts only";
    // Sending leaves the pair open, because this mail's received flag does not count as a heart
    // taken.
    EXPECT_FALSE(ask.SendHeart());
}

TEST_F(MailboxRequestsTest, AnAnswerAfterTheObjectIsGoneIsDropped) {
    // Lives outside the inner block because the callback refers to it and could still run after
    // the mailbox is gone.
    bool called = false;
    {
        MailboxRequests shortLived(server, myInfo, Services());
        shortLived.DeleteMail(1, std::nullopt, [&](proto::ErrorCode) { called = true; });
    }
    // Destroying the mailbox does not withdraw its request, so the reply still arrives and has to
    // be dropped without touching the destroyed object.
    ASSERT_EQ(server.PendingRequests(), 1u);
    server.AnswerNextWith(Reply::Of(proto::DeleteMailRes()));
    EXPECT_EQ(server.PendingRequests(), 0u);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tavor
