/*
 * Checks which badge types GlobalNotificationBadge asks for and how the answers become counters. A
 * fake game server collects the requests and leaves them unanswered until a test tells it to
 * answer, while the fixture's inquiry check answers at once from a field. The two sources meet in
 * the mailbox counter: an inquiry check that succeeds also sends a mailbox request, and its result
 * is combined with the server's count.
 */
#include "app/stores/GlobalNotificationBadge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using Reply = FakeGameServer::Reply;
namespace gp = com::ostrum::brisa::kvend::common::model::protocol;

gp::NotificationBadgeRes Res(std::initializer_list<std::pair<gp::NotificationType, int>> entries) {
    gp::NotificationBadgeRes res;
    for (const auto& [type, count] : entries) {
        auto* e = res.add_notificationbadgelist();
        e->set_notificationtype(type);
        e->set_count(count);
    }
    return res;
}

class GlobalNotificationBadgeTest : public ::testing::Test {
protected:
    FakeGameServer server;
    int inquiryChecks = 0;
    // The next inquiry result; the check answers at once.
    std::optional<bool> inquiryResult = false;
    // The server is declared above the store, so it is built first and outlives it. The lambda
    // reads inquiryResult when called, so a test can change the result between refreshes.
    std::unique_ptr<GlobalNotificationBadge> store = std::make_unique<GlobalNotificationBadge>(
        server, [this](GlobalNotificationBadge::InquiryAnswer answer) {
            ++inquiryChecks;
            answer(inquiryResult);
        });

    // The type lists of the requests sent so far, in order.
    std::vector<std::vector<int>> RequestedLists() const {
        std::vector<std::vector<int>> lists;
        for (const auto& sent : server.Requests()) {
            EXPECT_FALSE(sent.blocking);
            const auto req = sent.As<gp::NotificationBadgeReq>();
            if (!req) {
                ADD_FAILURE() << sent.type;
                continue;
            }
            lists.emplace_back(req->notificationtype().begin(), req->notificationtype().end());
        }
        return lists;
    }
};

// Both the lists and the check count are needed: closing the settings and closing the status bar
// mailbox each send {5}, but only the first gets there through the inquiry check. Nothing is
// answered here, so the store must go on sending while earlier requests are pending.
TEST_F(GlobalNotificationBadgeTest, OccasionsSendTheirLists) {
    using O = NotificationOccasion;
    struct Case {
        O occasion;
        std::vector<std::vector<int>> lists;  // the inquiry check's mailbox request last
        int inquiryChecks;
    };
    // Type 5 is absent because the occasions using this list get it from the inquiry check.
    const std::vector<int> all = {1, 4, 6, 7, 10};
    const Case cases[] = {
        {O::LobbyStarted, {all, {5}}, 1},
        {O::VersusLobbyStarted, {all, {5}}, 1},
        {O::MailboxClosed, {all, {5}}, 1},
        {O::SettingsClosed, {{5}}, 1},
        {O::LobbyInquiryRefresh, {{5}}, 1},
        {O::StatusBarMailboxClosed, {{5}}, 0},
        {O::ContentRewardReceived, {{5}}, 0},
        {O::DailyLoginBonusReceived, {{5}}, 0},
        {O::HiddenStageRewardReceived, {{10}}, 0},
        {O::ShopClosed, {{4, 5, 1}}, 0},
        {O::SpecialOfferPurchased, {{4, 5, 1}}, 0},
        {O::SpecialOfferPopupsClosed, {{4, 5, 1}}, 0},
        {O::LobbyBonusStagePopupClosed, {{4, 5, 1}}, 0},
        {O::FriendsPopupClosed, {{6, 4, 5}}, 0},
        {O::FriendRequestHandled, {{6, 4, 5}}, 0},
        {O::MissionShortcutTaken, {{6, 4, 5}}, 0},
        {O::ScoutClosed, {{4, 5, 7}}, 0},
        {O::MissionsPopupClosed, {{4, 5}}, 0},
        {O::LobbyLoginBonusPopupClosed, {{4, 5}}, 0},
        {O::HeartShopHeartsReceived, {{6, 5}}, 0},
    };
    for (const auto& c : cases) {
        // The server's log grows over all cases, so lists sent earlier are cut off the front
        // before comparing.
        const std::size_t before = server.Requests().size();
        inquiryChecks = 0;
        store->Refresh(c.occasion);
        auto lists = RequestedLists();
        lists.erase(lists.begin(), lists.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(lists, c.lists) << static_cast<int>(c.occasion);
        EXPECT_EQ(inquiryChecks, c.inquiryChecks) << static_cast<int>(c.occasion);
    }
}

TEST_F(GlobalNotificationBadgeTest, RequestIsPackedOnTheWire) {
    store->Refresh({gp::NOTIFICATION_TYPE_SHOP, gp::NOTIFICATION_TYPE_MISSION});
    ASSERT_EQ(server.Requests().size(), 1u);
    // This is protobuf's packed form: 0x0A is field 1 with length-delimited content, 0x02 its
    // length, then the values 1 and 4. Unpacked, the field key would come before each value.
    EXPECT_THAT(server.Requests()[0].body, ElementsAre(0x0A, 0x02, 0x01, 0x04));
    store->Refresh(std::vector<gp::NotificationType>{});  // nothing to ask
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(GlobalNotificationBadgeTest, AnswersSetCountersAndFailuresKeepThem) {
    auto scout = store->GetReactiveProperty(gp::NOTIFICATION_TYPE_SCOUT);
    ASSERT_TRUE(scout);
    std::vector<int> seen;
    auto sub = scout->SubscribeChanges([&](const std::int32_t& v) { seen.push_back(v); });
    EXPECT_FALSE(store->GetReactiveProperty(gp::NOTIFICATION_TYPE_EVENT_STAR));

    store->Refresh(std::vector{gp::NOTIFICATION_TYPE_SCOUT, gp::NOTIFICATION_TYPE_EVENT_STAR});
    // EVENT_STAR has no property, yet it stands first in the answer, so a SCOUT count of 2 shows
    // that an untracked type does not stop the entries after it.
    server.ScriptReply(Reply::Of(Res({{gp::NOTIFICATION_TYPE_EVENT_STAR, 4}, {gp::NOTIFICATION_TYPE_SCOUT, 2}})));
    server.AnswerAll();
    EXPECT_EQ(store->Count(gp::NOTIFICATION_TYPE_SCOUT), 2);
    EXPECT_THAT(seen, ElementsAre(2));

    auto failed = Res({{gp::NOTIFICATION_TYPE_SCOUT, 9}});
    failed.set_error(gp::INVALID_RESPONSE);
    // The two requests fail in different ways: one gets an error answer carrying a count of 9, the
    // other no answer. The count stays 2 and the listener hears nothing new.
    store->Refresh(gp::NOTIFICATION_TYPE_SCOUT);
    store->Refresh(gp::NOTIFICATION_TYPE_SCOUT);
    server.ScriptReply(Reply::Of(failed));
    server.ScriptReply(Reply::None());
    server.AnswerAll();
    EXPECT_EQ(store->Count(gp::NOTIFICATION_TYPE_SCOUT), 2);
    EXPECT_EQ(server.PendingRequests(), 0u);  // not retried
    EXPECT_THAT(seen, ElementsAre(2));
}

// The server reports 0 both times, so the counter follows the inquiry result alone: 1 while an
// answer is unread, 0 once the check says false.
TEST_F(GlobalNotificationBadgeTest, UnreadInquiryAnswerShowsTheMailboxDot) {
    inquiryResult = true;
    store->RefreshMailbox_Inqury();
    EXPECT_TRUE(store->InquiryHasUnreadAnswer());
    ASSERT_EQ(RequestedLists(), (std::vector<std::vector<int>>{{5}}));
    server.ScriptReply(Reply::Of(Res({{gp::NOTIFICATION_TYPE_MAILBOX, 0}})));
    server.AnswerAll();
    EXPECT_EQ(store->Count(gp::NOTIFICATION_TYPE_MAILBOX), 1);

    // A failed check keeps the last result and asks nothing.
    inquiryResult = std::nullopt;
    store->RefreshMailbox_Inqury();
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(store->InquiryHasUnreadAnswer());

    inquiryResult = false;
    store->RefreshMailbox_Inqury();
    server.ScriptReply(Reply::Of(Res({{gp::NOTIFICATION_TYPE_MAILBOX, 0}})));
    server.AnswerAll();
    EXPECT_EQ(store->Count(gp::NOTIFICATION_TYPE_MAILBOX), 0);
}

TEST_F(GlobalNotificationBadgeTest, AnswersAfterDestructionAreDropped) {
    store->Refresh(gp::NOTIFICATION_TYPE_SHOP);
    GlobalNotificationBadge::InquiryAnswer late;
    // This store's check keeps its callback instead of answering, so the answer can come after
    // both stores are gone. A live store would send a mailbox request on late(true); the request
    // count stays at 1.
    auto other = std::make_unique<GlobalNotificationBadge>(
        server, [&](GlobalNotificationBadge::InquiryAnswer a) { late = std::move(a); });
    other->RefreshMailbox_Inqury();
    store.reset();
    other.reset();
    server.ScriptReply(Reply::Of(Res({{gp::NOTIFICATION_TYPE_SHOP, 3}})));
    EXPECT_TRUE(server.AnswerNext());  // runs the callback of a store that is gone
    ASSERT_TRUE(late);
    late(true);
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace tavor::test
