/*
 * Drives a single friend mail through its display texts, its limits and its requests, against a
 * fake server and a clock set by hand. The mail reads the player's data, the mailbox and the
 * social cache through one shared Services object, so tests change that state between calls and
 * ask the same mail again. Indicator, analytics and several callbacks write into one list of
 * strings, which lets a test compare the order of side effects as well as their content. Requests
 * stay open until the test answers them.
 */
#include "social/friends/FriendMailInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "support/FakeGameServer.h"
#include "support/LoggedBusyIndicator.h"

namespace tavor::social {
namespace {

using namespace std::chrono_literals;
using Reply = test::FakeGameServer::Reply;

// 2023-11-15 00:00:00 UTC.
constexpr char kExpiry[] = "2023-11-15T00:00:00Z";
// The same instant as kExpiry, in milliseconds since the epoch, so that clock settings can be
// written as a distance from the expiry.
const ServerTime kExpiryTime = ServerTimeFromEpochMilliseconds(1'700'006'400'000);

// The social id is set whatever friendships are passed, so a test on the lookup differs only in
// the list and in what the cache holds.
proto::FriendMailData1_2 Mail(proto::MailType type, std::vector<std::string> friendships = {}) {
    proto::FriendMailData1_2 mail;
    mail.set_mailid(31);
    mail.set_mailtype(type);
    mail.set_senderuserno(9001);
    mail.set_sendernickname("Mika");
    mail.set_senderthumbnail("thumb-9001");
    mail.set_snsuserid("sns-9001");
    mail.set_expiredat(kExpiry);
    for (auto& f : friendships) mail.add_friendshiplist(f);
    return mail;
}

// Member order matters here. The recorders take calls, and the mailbox takes the server, the
// player's data and the clock, so each of these is declared before its users, is built first and
// is destroyed after them.
class FriendMailInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        myInfo.OnAwake(nullptr);
        myInfo.hearts.SetValue(2);
        services->myInfo = &myInfo;
        services->mailbox = mailbox;
        // The placeholder stays in the text, so an expected value shows whether the mail filled it
        // in: a title comes out as "From_1 Mika-chan", while a message keeps its {0}.
        services->text = [](std::string_view label) { return std::string(label) + " {0}"; };
        // Holds one friend at most, the one whose id is in facebookCached. The field is read on
        // each lookup, so a test can add the friend later.
        services->social.facebookFriend = [this](const std::string& id) -> std::optional<FacebookFriendInfo> {
            if (id != facebookCached) return std::nullopt;
            return FacebookFriendInfo{id, "Mika FB", "https://fb.example/mika.png"};
        };
        // Written as activity, friendship number and id, with "multiple" at the end only when that
        // flag is set.
        services->trackSocialEvent = [this](std::int32_t activity, FriendshipType friendship, const std::string& id,
                                            bool multiple) {
            calls.push_back("social " + std::to_string(activity) + " " +
                            std::to_string(static_cast<int>(friendship)) + " " + id + (multiple ? " multiple" : ""));
        };
    }
    MailboxRequests::Services MailboxServices() {
        clock.unscaled = 10.0;
        MailboxRequests::Services s{.clock = clock};
        // The maximum that the heart check runs into; SetUp starts the player at 2, which leaves
        // room for more.
        s.maxHeart = [] { return 5; };
        return s;
    }
    // The mails share the fixture's Services object through its pointer.
    std::unique_ptr<FriendMailInfo> Make(const proto::FriendMailData1_2& mail) {
        return std::make_unique<FriendMailInfo>(mail, services);
    }

    RecordingClock clock{kExpiryTime - 48h};
    std::string facebookCached;
    std::vector<std::string> calls;
    test::LoggedBusyIndicator indicator{calls};
    RecordingAnalytics analytics{calls};
    test::FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-friend-mail-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, GlobalMyInfo::Services{}};
    std::shared_ptr<MailboxRequests> mailbox = std::make_shared<MailboxRequests>(server, myInfo, MailboxServices());
    std::shared_ptr<FriendMailInfo::Services> services =
        std::make_shared<FriendMailInfo::Services>(
            FriendMailInfo::Services{.indicator = indicator, .analytics = analytics});
};

TEST_F(FriendMailInfoTest, TheShownFriendshipFollowsThePlayersMainAccount) {
    // The main account's network is shown when the list contains it. Otherwise another named
    // friendship is shown, with "none" passed over, and an empty list falls back to GAME. The
    // multiple flag goes by the length of the list, so "none" plus "facebook" shows one friendship
    // and still counts as multiple.
    const struct {
        SnsType main;
        std::vector<std::string> list;
        FriendshipType shown;
        bool multiple;
    } cases[] = {
        {SnsType::ZINNET, {"facebook", "zinnet"}, FriendshipType::ZINNET, true},
        {SnsType::FACEBOOK, {"facebook", "zinnet"}, FriendshipType::FACEBOOK, true},
        {SnsType::FACEBOOK, {"game"}, FriendshipType::GAME, false},
        {SnsType::ZINNET, {}, FriendshipType::GAME, false},
        {SnsType::ZINNET, {"none", "facebook"}, FriendshipType::FACEBOOK, true},
    };
    for (const auto& c : cases) {
        myInfo.mainSns = c.main;
        const auto mail = Make(Mail(proto::MAIL_TYPE_GIVE_ME_HEART, c.list));
        EXPECT_EQ(mail->GetFriendship(), c.shown) << c.list.size();
        EXPECT_EQ(mail->IsMultipleFriendship(), c.multiple) << c.list.size();
    }
}

TEST_F(FriendMailInfoTest, IconsAndBodiesByMailType) {
    myInfo.mainSns = SnsType::FACEBOOK;
    // A gift shows the fixed heart icon, while a request for a heart shows its sender.
    EXPECT_EQ(Make(Mail(proto::MAIL_TYPE_GIFT_HEART, {"facebook"}))->GetIcon(), "Heart");
    EXPECT_EQ(Make(Mail(proto::MAIL_TYPE_GIVE_ME_HEART, {"facebook"}))->GetIcon(), "thumb-9001")
        << "a sender missing from the cache shows the game thumbnail";
    facebookCached = "sns-9001";
    EXPECT_EQ(Make(Mail(proto::MAIL_TYPE_GIVE_ME_HEART, {"facebook"}))->GetIcon(), "https://fb.example/mika.png");
    // The sender is still cached at this point, so it is the game friendship that selects the game
    // thumbnail.
    EXPECT_EQ(Make(Mail(proto::MAIL_TYPE_GIVE_ME_HEART, {"game"}))->GetIcon(), "thumb-9001");
    EXPECT_EQ(Make(Mail(proto::MAIL_TYPE_NONE))->GetIcon(), "");

    EXPECT_EQ(Make(Mail(proto::MAIL_TYPE_GIFT_HEART))->GetMessage(20), "ArrivedHeart {0}");
    EXPECT_EQ(Make(Mail(proto::MAIL_TYPE_GIVE_ME_HEART))->GetMessage(20), "SendMeHart {0}");
    const auto mail = Make(Mail(proto::MAIL_TYPE_GIFT_HEART));
    // The title is made when asked for, so it uses the nickname set after construction.
    mail->SetNickname("Mika-chan");
    EXPECT_EQ(mail->GetTitle(20), "From_1 Mika-chan");
}

TEST_F(FriendMailInfoTest, TimeLeftAndExpiry) {
    const auto mail = Make(Mail(proto::MAIL_TYPE_GIFT_HEART));
    // Days are shown only above 24 hours: 30h gives 1 day, but exactly 24h falls to the hour text,
    // whose value is the hours beyond whole days, here 0. Minutes never go below 1, so 40s reads
    // as 1. Expiry starts before the stated time: 1500ms left is still valid, and 1s left is
    // expired.
    const struct {
        std::chrono::milliseconds left;
        const char* text;
        bool expired;
    } cases[] = {
        {30h, "RemainingDays 1", false},
        {24h, "RemainingHour 0", false},
        {90min, "RemainingHour 1", false},
        {59min + 59s, "RemainingMinutes 59", false},
        {40s, "RemainingMinutes 1", false},
        {1500ms, "RemainingMinutes 1", false},
        {1s, "RemainingMinutes 1", true},
    };
    for (const auto& c : cases) {
        // One mail serves all the cases, so both answers have to be worked out from the clock on
        // each call and not kept from construction.
        clock.now = kExpiryTime - c.left;
        EXPECT_EQ(mail->GetTimeLeftText(), c.text) << c.left.count() << " ms";
        EXPECT_EQ(mail->IsExpired(), c.expired) << c.left.count() << " ms";
    }
    // Without an expiry time the mail has no text for the time left and does not count as expired.
    auto endless = Mail(proto::MAIL_TYPE_GIFT_HEART);
    endless.clear_expiredat();
    EXPECT_EQ(Make(endless)->GetTimeLeftText(), "");
    EXPECT_FALSE(Make(endless)->IsExpired());
}

TEST_F(FriendMailInfoTest, TheHeartChecksUseTheMaximumAndTheDaysLimit) {
    const auto mail = Make(Mail(proto::MAIL_TYPE_GIFT_HEART));
    // Two separate limits are tested. The count of hearts received stops at its limit, so 9 of 10
    // passes and 10 does not, while the hearts held are compared with the maximum of 5.
    myInfo.receivedHeartsCount.SetValue(9);
    EXPECT_TRUE(mail->CheckRecevieLimitOfToday());
    myInfo.receivedHeartsCount.SetValue(10);
    EXPECT_FALSE(mail->CheckRecevieLimitOfToday()) << "ten a day when the server gave no limit";
    myInfo.maxHeartsCount.SetValue(30);
    EXPECT_TRUE(mail->CheckRecevieLimitOfToday()) << "the server's limit, as the mailbox shows it";
    EXPECT_TRUE(mail->CheckReceiveHeart());
    myInfo.hearts.SetValue(5);
    EXPECT_FALSE(mail->CheckReceiveHeart()) << "hearts at the maximum";
}

TEST_F(FriendMailInfoTest, ExpiredMailAnswersSevenThousandTwoToEveryActionAndSendsNothing) {
    // One second left already counts as expired, so this is the latest moment the test can use.
    clock.now = kExpiryTime - 1s;
    const auto mail = Make(Mail(proto::MAIL_TYPE_GIFT_HEART));
    std::vector<ErrorCode> codes;
    // The three callbacks share one list, so three equal codes at the end mean that each action
    // answered exactly once through its own callback.
    mail->OnReceived = [&](ErrorCode code) { codes.push_back(code); };
    mail->OnPendingHeart = [&](ErrorCode code) { codes.push_back(code); };
    mail->OnDeleted = [&](ErrorCode code) { codes.push_back(code); };
    mail->RequestReceiveHeart();
    mail->SetSendHeart();
    mail->DeleteMail();
    EXPECT_EQ(codes, std::vector<ErrorCode>(3, proto::MAIL_EXPIRED));
    EXPECT_TRUE(server.Sent().empty());
    EXPECT_FALSE(mail->IsCooldownSendingHeart());
    // The empty list also shows that the busy indicator was not switched on for a request that was
    // not made.
    EXPECT_TRUE(calls.empty());
}

TEST_F(FriendMailInfoTest, ATakenHeartIsRecordedInTheWalletAndTheAnalyticsThenAnswered) {
    myInfo.mainSns = SnsType::ZINNET;
    const auto mail = Make(Mail(proto::MAIL_TYPE_GIFT_HEART, {"zinnet", "game"}));
    mail->OnReceived = [&](ErrorCode code) { calls.push_back("answer " + std::to_string(code)); };
    mail->RequestReceiveHeart();
    ASSERT_EQ(server.Sent().size(), 1u);
    // The indicator goes on with the request, before there is an answer.
    EXPECT_EQ(calls, std::vector<std::string>{"indicator on"});
    proto::ReceiveHeartRes taken;
    // The reply carries the new total, not the gain: the wallet goes from 2 to 3 because the
    // server says 3.
    taken.mutable_propertydata()->mutable_heartsdata()->set_hearts(3);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(taken)));
    EXPECT_TRUE(mail->IsReceivedHeart());
    EXPECT_EQ(myInfo.hearts.Value(), 3);
    // The owner's callback comes last, after the indicator is off and the analytics are flushed.
    // The social entry has friendship 2, which is ZINNET, and "multiple" because the list has two
    // channels.
    EXPECT_EQ(calls, (std::vector<std::string>{"indicator on", "indicator off", "social 5 2 sns-9001 multiple",
                                               "property 3 5 1 3", "flush", "answer 0"}));
}

TEST_F(FriendMailInfoTest, AServerRefusalKeepsTheFlagsAndHidesTheIndicatorFirst) {
    const auto mail = Make(Mail(proto::MAIL_TYPE_GIFT_HEART));
    mail->OnReceived = [&](ErrorCode code) { calls.push_back("answer " + std::to_string(code)); };
    mail->OnDeleted = [&](ErrorCode code) { calls.push_back("deleted " + std::to_string(code)); };
    mail->RequestReceiveHeart();
    // The refusal's own code reaches the callback, and neither a social nor a property entry is
    // recorded for it.
    proto::ReceiveHeartRes over;
    over.set_error(proto::MAIL_RECEIVE_HEARTS_MAX_COUNT_OVER);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(over)));
    mail->DeleteMail();
    // No reply at all is reported as code 3, and the mail stays undeletable, so the same mail can
    // be asked to delete again.
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    EXPECT_FALSE(mail->IsReceivedHeart());
    EXPECT_FALSE(mail->IsDeletable());
    EXPECT_EQ(calls, (std::vector<std::string>{"indicator on", "indicator off", "answer 7007", "indicator on",
                                               "indicator off", "deleted 3"}));

    // Clearing the list makes the last entry belong to the second attempt alone.
    calls.clear();
    mail->DeleteMail();
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::DeleteFriendMailRes{})));
    EXPECT_TRUE(mail->IsDeletable());
    EXPECT_EQ(calls.back(), "deleted 0");
}

TEST_F(FriendMailInfoTest, SendingBackAHeartIsLocalAndAnAnswerAfterTheMailIsGoneIsDropped) {
    auto mail = Make(Mail(proto::MAIL_TYPE_GIVE_ME_HEART));
    std::vector<ErrorCode> codes;
    mail->OnPendingHeart = [&](ErrorCode code) { codes.push_back(code); };
    // Sets the cooldown flag and answers at once with NONE, without a request to the server.
    mail->SetSendHeart();
    EXPECT_TRUE(mail->IsCooldownSendingHeart());
    EXPECT_EQ(codes, std::vector<ErrorCode>{proto::NONE});
    EXPECT_TRUE(server.Sent().empty());

    mail->OnDeleted = [&](ErrorCode code) { codes.push_back(code); };
    mail->DeleteMail();
    // The mail is destroyed while its delete request is open. The answer must then touch neither
    // the mail nor its callback, so codes keeps the single entry from SetSendHeart, but the
    // indicator has to be switched off all the same or it would stay on.
    mail.reset();
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::DeleteFriendMailRes{})));
    EXPECT_EQ(codes.size(), 1u);
    EXPECT_EQ(calls, (std::vector<std::string>{"indicator on", "indicator off"})) << "the indicator still goes";
}

}  // namespace
}  // namespace tavor::social
