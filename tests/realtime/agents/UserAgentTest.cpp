// The user agent: user ids, login and logout with their events and one-shot
// callbacks, forced logout, the client-state check, error routing, and the
// reset of login and room state when the connection closes.
#include "realtime/agents/UserAgent.h"

#include <gtest/gtest.h>

#include "realtime/agents/UserAgentFixture.h"

namespace tavor::test {
namespace {

using Skarn::AgentHelper;
using Skarn::Defines::ErrorCode;
using UserCommands = Skarn::User::Defines::Commands;

// TEST_F takes its suite name from the class, so this gives the plain tests a name apart from the
// parameterized suite.
class UserAgentTest : public UserAgentFixture {};

// An empty sub id adds no separator, giving "A" and not "A:". The second agent is created once the
// session has an account id and starts out with it, while the first was created earlier and is
// given the id directly.
TEST_F(UserAgentTest, UserIdIsTheSessionAccountIdJoinedWithTheSubId) {
    EXPECT_EQ(agent->GetUserId(), "") << "no account yet";
    session().SetAccountId("A");
    auto& second = connector.CreateUserAgent<UserAgent>("game", "2");
    EXPECT_EQ(second.GetUserId(), "A:2");
    agent->SetAccountId("A");
    EXPECT_EQ(agent->GetUserId(), "A");
}

TEST_F(UserAgentTest, LoginSendsTheRequestAndSetsChannelAndTypeBeforeTheReply) {
    Connect();
    ASSERT_TRUE(agent->Login("BrisaUserType", "", OneMessage()));
    // Checked before the pump, so type and channel must come from the Login call itself and not
    // from a reply.
    EXPECT_EQ(agent->GetUserType(), "BrisaUserType");
    EXPECT_EQ(agent->GetChannelId(), "");
    EXPECT_FALSE(agent->IsLoggedIn());
    Pump();
    const auto sent = SentOf<wire::LoginReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sub_id(), "");
    EXPECT_EQ(sent[0].channel_id(), "");
    EXPECT_EQ(sent[0].user_type(), "BrisaUserType");
    ASSERT_EQ(sent[0].payload_size(), 1);
    // The payload's data is the plain serialized message, with no further wrapping.
    EXPECT_EQ(sent[0].payload(0).data(), GameRequest().SerializeAsString());
}

TEST_F(UserAgentTest, LoginReplyWithARejoinedRoomRaisesTheEventThenTheCallback) {
    // The registration is held in a variable so that it lasts through the test.
    const auto twice = agent->AddUserListener(listener);  // a listener added twice hears every event twice
    Connect();
    std::vector<std::string> order;
    agent->onLoginListeners += [&](UserAgent&, auto...) { order.push_back("event"); };
    ASSERT_TRUE(agent->Login("BrisaUserType", "", {}, [&](UserAgent& a, Skarn::Defines::ResultCodeLogin r, auto&&...) {
        order.push_back("callback");
        EXPECT_EQ(r, Skarn::Defines::ResultCodeLogin::LOGIN_SUCCESS);
        // Listeners and callbacks may query the agent or send the next request straight away,
        // which relies on the login state being set before they run.
        EXPECT_TRUE(a.IsLoggedIn()) << "state is applied before anyone is told";
    }));
    Pump();
    wire::LoginRes res;
    res.set_service_id(3);
    res.set_channel_id("ch-7");
    res.set_message("welcome");
    res.set_is_relogined(true);
    // One login packet and two room packets follow. The counts differ so that mixing up the two
    // lists would show in the event line.
    res.set_rejoined_room_id("room-1");
    *res.add_payload() = WirePayloadOf(GameRequest());
    *res.add_room_rejoin_payload() = WirePayloadOf(GameRequest());
    *res.add_room_rejoin_payload() = WirePayloadOf(GameRequest());
    Reply(res);
    Pump();
    EXPECT_TRUE(agent->IsLoggedIn());
    EXPECT_TRUE(agent->IsJoinedRoom());
    EXPECT_EQ(agent->GetRoomId(), std::optional<std::string>("room-1"));
    // Login was called with an empty channel, and "ch-7" from the reply reaches the event without
    // replacing it.
    EXPECT_EQ(agent->GetChannelId(), "") << "the reply's channel is only reported";
    const std::string expected = "login|0|game|ch-7|welcome|1|true|room-1|2";
    EXPECT_EQ(listener.events, (std::vector<std::string>{expected, expected}));
    EXPECT_EQ(order, (std::vector<std::string>{"event", "callback"}));
    EXPECT_TRUE(connector.IsLoggedIn("game", ""));
}

// A refusal takes nothing back that Login had set, so the requested channel "ch" remains. It also
// leaves a room id that is present but empty, which means a room id with a value is no proof of
// being in a room; IsJoinedRoom is the test for that.
TEST_F(UserAgentTest, RefusedLoginKeepsTheAgentLoggedOutAndTheGateClosed) {
    Connect();
    ASSERT_TRUE(agent->Login("BrisaUserType", "ch"));
    Pump();
    wire::LoginRes res;
    res.set_result_code(wire::LOGIN_FAIL_LOGINED_SAME_SERVICE);
    res.set_service_id(3);
    Reply(res);
    Pump();
    EXPECT_FALSE(agent->IsLoggedIn());
    EXPECT_FALSE(agent->IsJoinedRoom());
    EXPECT_EQ(agent->GetRoomId(), std::optional<std::string>("")) << "the empty rejoined room id is recorded";
    EXPECT_EQ(agent->GetChannelId(), "ch");
    EXPECT_EQ(listener.events, (std::vector<std::string>{"login|3|game|||0|false||0"}));
    EXPECT_FALSE(AgentHelper::Request(*agent, Skarn::Packet(GameRequest()), nullptr)) << "game requests wait for a login";
}

// A refused authentication (content, maintenance or any other code) leaves
// the session unauthenticated: the gate refuses the game login and every
// game message, nothing goes out, and the connection stays open for another
// authentication.
class UserAgentRefusedAuthenticationTest : public UserAgentFixture,
                                           public ::testing::WithParamInterface<wire::ResultCodeAuth> {};

// Goes through a real Authenticate call, because the fixture's Connect would mark the session
// authenticated and so open the gate under test.
TEST_P(UserAgentRefusedAuthenticationTest, TheGateLetsNoGameMessageOut) {
    communicator().Connect(-2, "127.0.0.1", 4000, socket);
    socket->RaiseConnected();
    Pump();
    session().Authenticate("device-1", "account-1", "word", {});
    Pump();
    wire::AuthenticationRes verdict;
    verdict.set_result_code(GetParam());
    (*verdict.mutable_service_ids())["game"] = 3;
    // The sequence number is given by hand because the request belongs to the session, and Reply
    // looks up the user agent's request. Service -1 takes the answer to the session.
    ServerSends(verdict, 1, -1);
    Pump();
    ASSERT_FALSE(connector.IsAuthenticate());
    // Counted after the authentication exchange, so that its own request doesn't blur the
    // comparison below.
    const std::size_t before = Sent().size();

    EXPECT_FALSE(agent->Login("BrisaUserType", "")) << "the login is refused by the gate";
    EXPECT_FALSE(AgentHelper::Request(*agent, Skarn::Packet(GameRequest()), nullptr));
    Pump();
    EXPECT_EQ(Sent().size(), before) << "nothing went out after the refusal";
    EXPECT_TRUE(SentOf<wire::LoginReq>().empty());
    EXPECT_TRUE(connector.IsConnected());
    EXPECT_FALSE(connector.IsLoggedIn("game", ""));
}

INSTANTIATE_TEST_SUITE_P(Results, UserAgentRefusedAuthenticationTest,
                         ::testing::Values(wire::AUTH_FAIL_CONTENT, wire::AUTH_FAIL_MAINTENANCE,
                                           static_cast<wire::ResultCodeAuth>(7)));

// Connect registers ids 3 and 5, so 42 is unknown. The frame header still says 3, which gets the
// reply to this agent; the id in the body is what makes it an error. The line "error|1|0" is error
// code 1 for the LOGIN command, and the callback is not run.
TEST_F(UserAgentTest, LoginReplyNamingAnUnknownServiceChangesNothingAndIsAnError) {
    Connect();
    bool called = false;
    ASSERT_TRUE(agent->Login("T", "", {}, [&](auto&&...) { called = true; }));
    Pump();
    wire::LoginRes res;
    res.set_service_id(42);
    Reply(res);
    Pump();
    EXPECT_FALSE(agent->IsLoggedIn());
    EXPECT_FALSE(called);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"error|1|0"}));
}

// Both the event and the callback run before Logout returns, so a caller can't count on code after
// the call running first. In "0f0" the parts are result 0, not forced and no payload packets.
TEST_F(UserAgentTest, LogoutWhileLoggedOutAnswersAtOnceAndSendsNothing) {
    Connect();
    std::vector<std::string> calls;
    EXPECT_TRUE(agent->Logout([&](UserAgent&, Skarn::Defines::ResultCodeLogout r, bool force, const Payload& p) {
        calls.push_back(std::to_string(static_cast<int>(r)) + (force ? "F" : "f") + std::to_string(p.values().size()));
    }));
    // Raised inside the call, before any pump.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"logout|0|false|0"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"0f0"}));
    Pump();
    EXPECT_TRUE(socket->Sent().empty());
    // No sequence number was used up, so no request was even queued.
    EXPECT_EQ(agent->GetPacketManager().LastSeq(), 0);
}

TEST_F(UserAgentTest, LogoutReplyClearsTheStateOnlyOnSuccess) {
    struct Case {
        int result;
        bool loggedInAfter;
        std::string event;
    };
    // The refused logout comes first and leaves the agent logged in, so the second case goes on
    // with the same login. The check at the top of the loop logs in again when needed, which keeps
    // the cases independent of their order.
    for (const Case& c : {Case{1, true, "logout|1|false|0"}, Case{0, false, "logout|0|false|1"}}) {
        SCOPED_TRACE(c.result);
        if (!agent->IsLoggedIn()) ConnectAndLogIn();
        agent->SetJoinRoom(true, "r");
        agent->SetChannelId("ch");
        listener.events.clear();
        int callbacks = 0;
        ASSERT_TRUE(agent->Logout([&](auto&&...) { ++callbacks; }));
        Pump();
        const auto sent = SentOf<wire::LogoutReq>();
        // The recording still holds the first round's LogoutReq in the second round, hence the
        // look at the last one instead of an exact count.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().payload_size(), 0);
        wire::LogoutRes res;
        res.set_result_code(static_cast<wire::ResultCodeLogout>(c.result));
        if (c.result == 0) *res.add_payload() = WirePayloadOf(GameRequest());
        Reply(res);
        Pump();
        // One flag covers three checks: login, room and channel are either all kept or all
        // cleared.
        EXPECT_EQ(agent->IsLoggedIn(), c.loggedInAfter);
        EXPECT_EQ(agent->IsJoinedRoom(), c.loggedInAfter);
        EXPECT_EQ(agent->GetChannelId(), c.loggedInAfter ? "ch" : "");
        EXPECT_EQ(listener.events, (std::vector<std::string>{c.event}));
        EXPECT_EQ(callbacks, 1);
    }
}

// Here the room id becomes nullopt, unlike the empty string a refused login leaves. Connection and
// authentication survive, so a new Login could follow without reconnecting.
TEST_F(UserAgentTest, ForcedLogoutClearsLoginRoomAndChannelAndKeepsTheSession) {
    ConnectAndLogIn();
    agent->SetJoinRoom(true, "r");
    agent->SetChannelId("ch");
    wire::ForceLogoutNoti notice;
    *notice.add_payload() = WirePayloadOf(GameRequest());
    Push(notice);
    Pump();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"logout|0|true|1"}));
    EXPECT_FALSE(agent->IsLoggedIn());
    EXPECT_FALSE(agent->IsJoinedRoom());
    EXPECT_EQ(agent->GetRoomId(), std::nullopt);
    EXPECT_EQ(agent->GetChannelId(), "");
    EXPECT_TRUE(connector.IsConnected());
    EXPECT_TRUE(connector.IsAuthenticate());
}

// The whole command table in creation order, with the base.proto indices that
// the error routing matches (request, response or push), written from the
// protocol's message list; each handler reports its own command.
TEST_F(UserAgentTest, CommandTableInCreationOrder) {
    struct Row {
        UserCommands command;
        int requestIndex, responseIndex;
    };
    // Rows are compared with the handlers by position, so a new command needs its row at the same
    // place. Equal indices, such as 47 and 47 for FORCE_LOGOUT_NOTI, belong to messages that
    // arrive without a request of their own.
    const Row rows[] = {
        {UserCommands::LOGIN, 9, 10},
        {UserCommands::CREATE_ROOM, 19, 20},
        {UserCommands::JOIN_ROOM, 21, 22},
        {UserCommands::MATCH_ROOM, 25, 26},
        {UserCommands::NAMED_ROOM, 27, 28},
        {UserCommands::MATCH_PARTY_START, 31, 32},
        {UserCommands::MATCH_PARTY_CANCEL, 33, 34},
        {UserCommands::MATCH_USER_START, 29, 30},
        {UserCommands::MATCH_USER_DONE, 35, 35},
        {UserCommands::MATCH_USER_TIMEOUT, 36, 36},
        {UserCommands::MATCH_USER_CANCEL, 37, 38},
        {UserCommands::LEAVE_ROOM, 23, 24},
        {UserCommands::MOVE_CHANNEL, 39, 40},
        {UserCommands::MOVE_SERVICE, 41, 42},
        {UserCommands::SNAPSHOT, 17, 18},
        {UserCommands::LOGOUT, 15, 16},
        {UserCommands::FORCE_LOGOUT_NOTI, 47, 47},
        {UserCommands::FORCE_LEAVE_ROOM, 49, 49},
        {UserCommands::MOVE_CHANNEL_NOTI, 50, 50},
        {UserCommands::MOVE_SERVICE_NOTI, 51, 51},
        {UserCommands::CLIENT_STATE, 6, 5},
        {UserCommands::NOTICE, 52, 52},
    };
    const auto& handlers = agent->GetCommandManager().GetCommandHandlers();
    // Must be fatal: with more handlers than rows, the loop below would read past the end of the
    // table.
    ASSERT_EQ(handlers.size(), std::size(rows));
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        SCOPED_TRACE("handler " + std::to_string(i));
        auto& handler = *handlers[i];
        EXPECT_EQ(handler.GetRequestDescId(), -2);
        EXPECT_EQ(handler.GetRequestPacketIndex(), rows[i].requestIndex);
        EXPECT_EQ(handler.GetResponseDescId(), -2);
        EXPECT_EQ(handler.GetResponsePacketIndex(), rows[i].responseIndex);
        listener.events.clear();
        // The handler is called directly, without any traffic. For LOGIN this gives "error|-1|0",
        // the time-out code followed by the command's number, which shows that the handler at this
        // place reports the right command.
        handler.OnError(ErrorCode::TIMEOUT);
        EXPECT_EQ(listener.events, (std::vector<std::string>{"error|-1|" + std::to_string(static_cast<int>(rows[i].command))}));
    }
}

// The second pump gives a repeated answer the chance to appear before the frames are counted.
// Sequence 0 means no reply is awaited, so the answer doesn't occupy the agent's request slot, and
// the user's listener hears nothing of the exchange.
TEST_F(UserAgentTest, ClientStateCheckIsAnsweredByExactlyOneOneWayOk) {
    ConnectAndLogIn();
    Push(wire::ClientStateCheck());
    Pump();
    Pump();
    const auto frames = SentSinceLogin();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].getHeader().MsgIndex(), AgentHelper::MsgIndexOf<wire::ClientStateOK>());
    EXPECT_EQ(frames[0].getHeader().DescId(), -2);
    EXPECT_EQ(frames[0].Seq(), 0) << "one-way";
    EXPECT_EQ(frames[0].ServiceId(), 3);
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(UserAgentTest, ErrorsAndExpiriesRaiseOnlyTheErrorEvent) {
    Connect();
    int callbacks = 0;
    // An error reply to LoginReq.
    ASSERT_TRUE(agent->Login("T", "ch", {}, [&](auto&&...) { ++callbacks; }));
    Pump();
    wire::LoginRes res;
    res.set_service_id(3);
    // The body alone would read as a successful login; the error code 1 in the header overrides
    // it.
    Reply(res, 1);
    Pump();
    // An expired LoginReq.
    ASSERT_TRUE(agent->Login("T", "ch", {}, [&](auto&&...) { ++callbacks; }));
    Pump();
    ExpireRequestInFlight();
    // The first line comes from the error reply, the second from the expiry. That the second Login
    // was accepted also shows that an error reply frees the agent for another request.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"error|1|0", "error|-1|0"}));
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(agent->IsLoggedIn());
}

// No reply exists to take a name from, so the event names the request that expired.
TEST_F(UserAgentTest, AnExpiredGameRequestRaisesTheCustomCommandError) {
    ConnectAndLogIn();
    ASSERT_TRUE(AgentHelper::Request(*agent, Skarn::Packet(GameRequest()), nullptr));
    Pump();
    ExpireRequestInFlight();
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0], "customError|-1|" + game::SessionAuthenticateReq::descriptor()->name());
}

// A game message whose header carries an error and that no request waits for
// (a push, or a reply to a request sent without a callback) has no command
// handler; it reaches the owning agent's custom-command error event with the
// message's name. Its listeners do not see it.
TEST_F(UserAgentTest, GameMessageWithAnErrorHeaderReachesTheCustomErrorEvent) {
    ConnectAndLogIn();
    int pushes = 0;
    // This listener takes the same message type as the pushes below; its counter must still be 0
    // at the end, after both pushes and the reply.
    AgentHelper::AddListener<game::SessionAuthenticateRes>(*agent, [&](Skarn::Agent&, const game::SessionAuthenticateRes&) {
        ++pushes;
    });
    std::vector<std::string> sessionErrors;
    session().onErrorCustomCommandListeners += [&](Skarn::Session::SessionAgent&, ErrorCode e, const std::string& name) {
        sessionErrors.push_back(std::to_string(static_cast<int>(e)) + "|" + name);
    };

    Push(game::SessionAuthenticateRes(), /*errorCode=*/1);
    Pump();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"customError|1|SessionAuthenticateRes"}));
    // The same message sent to service -1 belongs to the session, whose own custom-command
    // listeners report it.
    Push(game::SessionAuthenticateRes(), /*errorCode=*/1, /*serviceId=*/-1);
    Pump();
    EXPECT_EQ(sessionErrors, (std::vector<std::string>{"1|SessionAuthenticateRes"}));

    listener.events.clear();
    // The null callback is what leaves the reply without a receiver. The request still has a
    // sequence number and counts as in flight, so Reply can answer it.
    ASSERT_TRUE(AgentHelper::Request(*agent, Skarn::Packet(GameRequest()), nullptr));
    Pump();
    Reply(game::SessionAuthenticateRes(), /*errorCode=*/1);
    Pump();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"customError|1|SessionAuthenticateRes"}));
    EXPECT_EQ(pushes, 0);
}

// A closed or force-closed connection logs the user out, so that after the
// next connect and authentication the gate holds game requests back until a
// new login reply has arrived.
TEST_F(UserAgentTest, ConnectionCloseAndForcedCloseResetLoginAndRoomState) {
    // Both rounds use the same agent, so the second one also shows that an agent can log in again
    // after a close.
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced close" : "socket close");
        ConnectAndLogIn();
        agent->SetJoinRoom(true, "room");
        if (forced) {
            // The notice concerns the whole connection, so it goes to service -1 and not to the
            // agent.
            Push(wire::ForceCloseNoti(), 0, -1);
        } else {
            socket->RaiseClosed();
        }
        Pump();
        EXPECT_FALSE(agent->IsLoggedIn());
        EXPECT_FALSE(agent->IsJoinedRoom());
        EXPECT_EQ(agent->GetRoomId(), std::nullopt);
        EXPECT_EQ(agent->GetChannelId(), "");

        // The session is authenticated again at this point, which leaves the missing login as the
        // reason for the two refusals that follow.
        Connect();
        EXPECT_FALSE(AgentHelper::Request(*agent, Skarn::Packet(GameRequest()), nullptr));
        EXPECT_FALSE(agent->CreateRoom("single"));
        EXPECT_TRUE(agent->Login("T", "")) << "only the login goes out";
        Pump();
        wire::LoginRes res;
        res.set_service_id(3);
        Reply(res);
        Pump();
        // The same request that was refused above is accepted now, so the login reply is what
        // opened the gate.
        EXPECT_TRUE(AgentHelper::Request(*agent, Skarn::Packet(GameRequest()), nullptr));
        // Ends the round with a closed connection, so that the next ConnectAndLogIn starts from a
        // fresh connect.
        socket->RaiseClosed();
        Pump();
    }
}

// The state is reset when the pump applies the close; a login reply applied
// after that but before the close is dispatched must not leave the agent
// logged in.
TEST_F(UserAgentTest, ALoginAppliedDuringTheCloseIsUndoneWhenTheCloseIsDispatched) {
    ConnectAndLogIn();
    socket->RaiseClosed();
    // Runs the applying step by itself, without dispatching the close. That opens the gap between
    // the two resets, which a plain Pump would pass through in one go.
    communicator().ApplySocketEvents();
    ASSERT_FALSE(agent->IsLoggedIn());
    agent->SetLogin(true);  // the racing login reply
    // Dispatches the pending close, which resets the state a second time. Without that second
    // reset, the login set in between would outlive its connection.
    Pump();
    EXPECT_FALSE(agent->IsLoggedIn());
}

}  // namespace
}  // namespace tavor::test
