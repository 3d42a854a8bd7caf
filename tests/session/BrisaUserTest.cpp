// The request API over the recording socket: the blocker, refusals, typed
// replies and their reports, error replies, expiry into the time-out box,
// pushes, one-way messages, and the boxes of failed base commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/logging/ErrorReport.h"
#include "session/BrisaNetFixture.h"

namespace tavor::test {
namespace {

using RealtimeErrorCode = Skarn::Defines::ErrorCode;
using UserCommands = Skarn::User::Defines::Commands;

// Requests go out through `net->User()`, the test plays the server with `Reply`, and `Pump` then
// delivers what has arrived. Outcomes are collected as strings: `answers` takes what the request
// callback was given and `reports` takes what reached the error sink, so a test can compare a
// whole history in one line. The sink is replaced for the life of each test and put back
// afterwards, because the replacement writes into this fixture.
class BrisaUserTest : public BrisaNetFixture {
protected:
    void SetUp() override {
        BrisaNetFixture::SetUp();
        // Keeps the code and message as "code message" and drops the third argument. The lambda
        // holds `this`, so it must not stay installed once the fixture is gone.
        previousSink = ErrorReport::SetSink([this](int code, std::string_view message, std::string_view) {
            reports.push_back(std::to_string(code) + " " + std::string(message));
        });
    }
    void TearDown() override {
        // Restored before the base teardown, so anything reported while the session shuts down
        // goes to the earlier sink and not into `reports`.
        ErrorReport::SetSink(previousSink);
        BrisaNetFixture::TearDown();
    }

    static game::EditNicknameReq Nickname(const std::string& name) {
        game::EditNicknameReq request;
        request.set_nickname(name);
        return request;
    }
    // Requests a nickname change; its answers land in `answers`.
    void RequestNickname(const std::string& name, bool blocking = true) {
        net->User().Request<game::EditNicknameRes>(
            Nickname(name),
            [this](std::optional<game::EditNicknameRes> res) {
                // A response becomes "error:nickname", so a success for ann reads "0:ann" and a
                // refusal without a nickname "3001:". An empty optional becomes "none".
                answers.push_back(res ? std::to_string(res->error()) + ":" + res->nickname() : "none");
            },
            blocking);
    }

    ErrorReport::Sink previousSink;
    std::vector<std::string> reports;
    std::vector<std::string> answers;
};

TEST_F(BrisaUserTest, ARequestBeforeTheLoginEndsAtOnceWithNoResponseAndNoBlocker) {
    RequestNickname("ann");
    EXPECT_FALSE(ui.blockerShown) << "the blocker was left up";
    // One show with the blocker now down means it went up and came down again inside the call.
    EXPECT_EQ(ui.blockerShows, 1);
    // The callback is deferred even when the request fails at once, so callers never re-enter
    // their own code from `Request`; the answer comes with the next `Pump`.
    EXPECT_TRUE(answers.empty()) << "called back inside the call";
    Pump();
    EXPECT_EQ(answers, std::vector<std::string>{"none"});
    EXPECT_TRUE(reports.empty());
}

TEST_F(BrisaUserTest, ARequestTheAgentRefusesHidesTheBlockerAndCallsBackWithNothing) {
    LogIn();
    // Unlike the case before login, a login has succeeded here and the connection is then lost.
    // The `Pump` lets the session notice the close before the request is made.
    socket->RaiseClosed();
    Pump();
    ASSERT_FALSE(net->IsConnected());
    RequestNickname("ann");
    EXPECT_FALSE(ui.blockerShown);
    Pump();
    EXPECT_EQ(answers, std::vector<std::string>{"none"});
    EXPECT_TRUE(SentOf<game::EditNicknameReq>().empty());
}

TEST_F(BrisaUserTest, AnUnframeableRequestIsRefusedAndAnUnframeableMessageDropped) {
    LogIn();
    RequestNickname(std::string(70000, 'x'));
    // `Send` takes no callback, so the single "none" expected below belongs to the request alone.
    net->User().Send(Nickname(std::string(70000, 'y')));
    EXPECT_FALSE(ui.blockerShown);
    Pump();
    EXPECT_EQ(answers, std::vector<std::string>{"none"});
    EXPECT_TRUE(SentOf<game::EditNicknameReq>().empty());
}

TEST_F(BrisaUserTest, ATypedReplyTakesTheBlockerDownAndFaultsAreReported) {
    LogIn();
    RequestNickname("ann");
    EXPECT_TRUE(ui.blockerShown);
    RequestNickname("bob", false);
    ASSERT_TRUE(ServeUntil([&] { return !SentOf<game::EditNicknameReq>().empty(); }));
    // Copied out, so the reply and the checks keep using the same message however many are sent
    // later.
    const auto first = SentOf<game::EditNicknameReq>()[0];
    EXPECT_EQ(first.ServiceId(), kGameServiceId);
    EXPECT_EQ(BodyOf<game::EditNicknameReq>(first).nickname(), "ann");
    game::EditNicknameRes ok;
    ok.set_nickname("ann");
    Reply(first, ok);
    Pump();
    EXPECT_EQ(answers, std::vector<std::string>{"0:ann"});
    // The request for bob is still unanswered here, but it was made with `blocking` false and so
    // does not hold the blocker up.
    EXPECT_FALSE(ui.blockerShown);
    EXPECT_TRUE(reports.empty()) << "a success was reported";

    ASSERT_TRUE(ServeUntil([&] { return SentOf<game::EditNicknameReq>().size() == 2; }));
    game::EditNicknameRes refused;
    refused.set_error(game::NICKNAME_WITH_BANNED_TERMS);
    Reply(SentOf<game::EditNicknameReq>()[1], refused);
    Pump();
    // A refusal carried in the response's own error field is still a typed reply: the callback
    // receives it, and it is also reported by name.
    EXPECT_EQ(answers, (std::vector<std::string>{"0:ann", "3001:"}));
    EXPECT_EQ(reports, std::vector<std::string>{"3001 response:EditNicknameRes error:NicknameWithBannedTerms"});
}

TEST_F(BrisaUserTest, AnEmptyReplyIsAResponseAtItsDefaultsAndAnErrorReplyIsNone) {
    LogIn();
    RequestNickname("ann");
    RequestNickname("bob");
    ASSERT_TRUE(ServeUntil([&] { return !SentOf<game::EditNicknameReq>().empty(); }));
    // Nothing is set in this message, so both fields read as defaults and the answer is "0:",
    // which is distinct from "none".
    Reply(SentOf<game::EditNicknameReq>()[0], game::EditNicknameRes());
    ASSERT_TRUE(ServeUntil([&] { return SentOf<game::EditNicknameReq>().size() == 2; }));
    // The server marks the second reply as an error in its header.
    Reply(SentOf<game::EditNicknameReq>()[1], game::EditNicknameRes(), 1);
    Pump();
    // Both replies carry the same default body; only the header value of the second turns its
    // answer into "none".
    EXPECT_EQ(answers, (std::vector<std::string>{"0:", "none"}));
    EXPECT_FALSE(ui.blockerShown);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(BrisaUserTest, ARequestWithoutAReplyIsSentThreeTimesThenTheTimeOutBoxRestarts) {
    LogIn();
    const double loggedIn = engine::Engine::Instance().time().unscaledTime();
    RequestNickname("ann");
    std::vector<double> sends;
    std::optional<double> boxAt;
    // Pings are answered, so only the request's own clock runs out.
    for (int second = 0; second <= 90 && !boxAt; ++second) {
        // The first pass advances by nothing, so a send made straight after the login is recorded
        // at 0.
        Advance(second == 0 ? 0.0 : 1.0);
        Serve();
        const double now = engine::Engine::Instance().time().unscaledTime() - loggedIn;
        while (sends.size() < SentOf<game::EditNicknameReq>().size()) sends.push_back(now);
        // Finding the box ends the loop; the limit of 90 leaves room beyond the expected 60, so a
        // late box fails on its time and not as missing.
        if (!ui.boxes.empty()) boxAt = now;
    }
    EXPECT_EQ(sends, (std::vector<double>{0.0, 20.0, 40.0}));
    ASSERT_TRUE(boxAt);
    // Each attempt waits 20 seconds, and the third gets its full wait too: 40 + 20 = 60.
    EXPECT_EQ(*boxAt, 60.0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes[0].error);
    EXPECT_EQ(ui.boxes[0].code, game::TIMEOUT);
    EXPECT_EQ(ui.boxes[0].depth, 55);
    EXPECT_EQ(ui.indicatorHides, 1);
    // Extra pumps give a deferred callback the chance to show up before its absence is checked.
    for (int i = 0; i < 5; ++i) Pump();
    EXPECT_TRUE(answers.empty()) << "an expired request called back";
    EXPECT_EQ(ui.restarts, 0);
    ASSERT_TRUE(ui.Close(0, SessionBoxResult::OK));
    EXPECT_EQ(ui.restarts, 1);
}

// One row per failed command. `shownCode` is compared only when `errorBox` is true, so message box
// rows leave it at 0.
struct CommandErrorCase {
    const char* name;
    UserCommands command;
    RealtimeErrorCode code;
    bool errorBox;
    int shownCode;  // error boxes
    int depth;
    bool restartsOnOk;
    // googletest finds this overload through the argument's type and prints the row's name in
    // place of its raw bytes.
    friend void PrintTo(const CommandErrorCase& row, std::ostream* os) { *os << row.name; }
};

// The fixture already brings in the googletest base class, so only the parameter interface is
// added.
class BrisaUserCommandErrorTest : public BrisaNetFixture, public ::testing::WithParamInterface<CommandErrorCase> {};

TEST_P(BrisaUserCommandErrorTest, Box) {
    const CommandErrorCase& c = GetParam();
    LogIn();
    Skarn::User::UserAgent* agent = net->User().UserAgent();
    ASSERT_NE(agent, nullptr);
    // Raises the failure directly on the agent's listeners, so no row needs a server exchange that
    // fails. The agent is fetched after `LogIn` for this.
    agent->onErrorCommandListeners.Invoke(*agent, c.code, c.command);
    ASSERT_EQ(ui.boxes.size(), 1u);
    const auto& box = ui.boxes[0];
    EXPECT_EQ(box.error, c.errorBox);
    EXPECT_EQ(box.depth, c.depth);
    if (c.errorBox) {
        EXPECT_EQ(box.code, c.shownCode);
    } else {
        EXPECT_EQ(box.message.titleLabel, "No entry");
        EXPECT_EQ(box.message.messageLabel, "It's not open yet.");
        EXPECT_EQ(box.message.messageFile, MS_FILE_TYPE::None);  // shown as written
    }
    ASSERT_TRUE(ui.Close(0, SessionBoxResult::OK));
    EXPECT_EQ(ui.restarts, c.restartsOnOk ? 1 : 0);
}

// A failed JOIN_ROOM gives the message box whatever the code, and OK does not restart. The other
// rows restart: TIMEOUT shows 7 for either command, while SYSTEM_ERROR shows 1999 for LOGIN and
// 9999 for MATCH_USER_START.
INSTANTIATE_TEST_SUITE_P(
    Commands, BrisaUserCommandErrorTest,
    ::testing::Values(
        CommandErrorCase{"JoinRoom", UserCommands::JOIN_ROOM, RealtimeErrorCode::SYSTEM_ERROR, false, 0, 20, false},
        CommandErrorCase{"JoinRoomTimeout", UserCommands::JOIN_ROOM, RealtimeErrorCode::TIMEOUT, false, 0, 20, false},
        CommandErrorCase{"LoginTimeout", UserCommands::LOGIN, RealtimeErrorCode::TIMEOUT, true, 7, 55, true},
        CommandErrorCase{"LoginError", UserCommands::LOGIN, RealtimeErrorCode::SYSTEM_ERROR, true, 1999, 55, true},
        CommandErrorCase{"LeaveTimeout", UserCommands::LEAVE_ROOM, RealtimeErrorCode::TIMEOUT, true, 7, 55, true},
        CommandErrorCase{"MatchError", UserCommands::MATCH_USER_START, RealtimeErrorCode::SYSTEM_ERROR, true, 9999, 55,
                         true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrisaUserTest, ABoxClosedOtherwiseThanWithOkDoesNotRestart) {
    // Called without a login: the box needs no connection, and the restart waits for the way it is
    // closed.
    net->User().RestartGame(RealtimeErrorCode::SYSTEM_ERROR);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].code, 9999);
    ASSERT_TRUE(ui.Close(0, SessionBoxResult::FORCE));
    EXPECT_EQ(ui.restarts, 0);
}

TEST_F(BrisaUserTest, PushesReachTheirSubscribersAndOneWayMessagesGoOutOnlyWhenLoggedIn) {
    std::vector<std::string> seen;
    GameServerRequests& requests = net->User();
    // Subscribed before the user agent exists.
    const auto first = requests.Subscribe<game::SyncPropertySig>([&](const game::SyncPropertySig& sig) {
        seen.push_back("first:" + std::to_string(sig.propertydata().coins()));
    });
    GameServerRequests::SubscriptionId second = 0;
    second = requests.Subscribe<game::SyncPropertySig>([&](const game::SyncPropertySig&) {
        seen.push_back("second");
        // Removes another subscriber while a push is being delivered. The first push has already
        // reached `first` by then; the next one must skip it.
        requests.Unsubscribe(first);
    });
    EXPECT_TRUE(requests.HasSubscriber<game::SyncPropertySig>());

    requests.Send(game::UserLocationSigC());
    LogIn();
    // Checked after the login, which shows that the earlier message was dropped and not queued for
    // later.
    EXPECT_TRUE(SentOf<game::UserLocationSigC>().empty()) << "sent while logged out";
    requests.Send(game::UserLocationSigC());
    EXPECT_EQ(SentOf<game::UserLocationSigC>().size(), 1u);

    game::SyncPropertySig sig;
    sig.mutable_propertydata()->set_coins(12);
    ServerSends(sig, 0, kGameServiceId);
    ServerSends(sig, 0, kGameServiceId);
    Pump();
    // Both pushes are delivered by one `Pump`: the first yields "first:12" and "second", the other
    // only "second".
    EXPECT_EQ(seen, (std::vector<std::string>{"first:12", "second", "second"}));
    // With this the last handler is gone, so none is left holding references to this test's
    // locals.
    requests.Unsubscribe(second);
    EXPECT_FALSE(requests.HasSubscriber<game::SyncPropertySig>());
    ServerSends(sig, 0, kGameServiceId);
    Pump();
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace tavor::test
