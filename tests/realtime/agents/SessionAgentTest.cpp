// The session agent: connect attempts and their numbers and result codes,
// authentication with the game's payload and the service table it rebuilds,
// the disconnect reasons and the server-forced close. Hand-driven recording
// socket where the order of socket events is the point; the loopback TLS
// peer for whole exchanges.
#include "realtime/agents/SessionAgent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "realtime/ConnectorFixture.h"
#include "realtime/queue/ReconnectCommunicationUpdater.h"
#include "realtime/socket/SkarnTcpSocket.h"
#include "realtime/wire/PayloadHelper.h"
#include "support/LoopbackFramePeer.h"

namespace tavor::test {
namespace {

using Skarn::AgentHelper;
using Skarn::Packet;
using Skarn::Payload;
using Skarn::Defines::ErrorCode;
using Skarn::Defines::ResultCodeAuth;
using Skarn::Defines::ResultCodeConnect;
using Skarn::Session::SessionAgent;
using Skarn::Session::Defines::Commands;

// Takes the session agent from connect through authentication to disconnect, mostly on a recording
// socket whose connected, closed and error events the tests raise by hand. Raised events and
// server frames take effect at a Pump, so the usual order is raise or send, pump, then check. The
// fixture subscribes to connect, disconnect and error events and collects them in vectors shared
// by its tests' helpers, with each disconnect held in this record. The last test repeats the main
// path against a loopback TLS peer, where PumpUntil waits for each outcome.
struct Disconnect {
    std::string reason;
    bool force;
    std::size_t payloadCount;
};

class SessionAgentTest : public ConnectorFixture {
protected:
    // Subscribing in the constructor means that the vectors hold everything from the first connect
    // attempt on, including results reported inside the Connect call.
    SessionAgentTest() {
        session().onConnectListeners += [this](SessionAgent&, ResultCodeConnect r) { connects.push_back(r); };
        session().onDisconnectListeners += [this](SessionAgent&, const std::string& r, bool f, const Payload& p) {
            disconnects.push_back({r, f, p.values().size()});
        };
        session().onErrorCommandListeners += [this](SessionAgent&, ErrorCode e, Commands c) { errors.emplace_back(e, c); };
    }

    // Takes the connector's socket events at the moment of the call, so it should be called right
    // before the attempt that uses the socket.
    std::shared_ptr<Skarn::Socket::SkarnRecordingSocket> FreshSocket() {
        return std::make_shared<Skarn::Socket::SkarnRecordingSocket>(connector.CurrentSocketEvents());
    }

    // Connects through the fixture's `socket` member, so a test that wants a new socket has to
    // assign it first. A failed ASSERT here leaves only this helper; the calling test goes on.
    void ConnectSession() {
        ASSERT_TRUE(session().Connect("127.0.0.1", 4000, socket));
        socket->RaiseConnected();
        Pump();
        ASSERT_EQ(connects.back(), ResultCodeConnect::CONNECT_SUCCESS);
    }

    // Takes the result as a number so that tests can state the wire value, such as 0 for success
    // or 2 for maintenance, and casts it to the protobuf enum.
    static wire::AuthenticationRes AuthReply(int result, std::map<std::string, int> services) {
        wire::AuthenticationRes res;
        res.set_result_code(static_cast<wire::ResultCodeAuth>(result));
        for (const auto& [name, id] : services) (*res.mutable_service_ids())[name] = id;
        return res;
    }

    // Authenticates and answers with `reply` as the server would.
    void AuthenticateWith(const wire::AuthenticationRes& reply,
                          Skarn::Session::Interface::DelSessionOnAuthentication callback = nullptr) {
        // The id token travels inside the game's own payload message, next to the password in the
        // request, which gives the tests two secrets to look for in the log.
        session().Authenticate("device-1", "account-1", kPassword, Payload().add(Packet(GameRequest(kIdToken))),
                               std::move(callback));
        Pump();  // the request goes out with seq 1
        // Seq 1 has to match the waiting request, so this helper suits a connection on which
        // authentication is the first numbered request. Service id -1 addresses the session.
        ServerSends(reply, 1, -1);
        Pump();
    }

    std::vector<ResultCodeConnect> connects;
    std::vector<Disconnect> disconnects;
    std::vector<std::pair<ErrorCode, Commands>> errors;
};

// --- Connect ----------------------------------------------------------------

TEST_F(SessionAgentTest, AttemptsAreNumberedFromMinusTwoAndReportEachResultOnce) {
    std::vector<std::pair<int, ResultCodeConnect>> callbacks;
    // Tags each callback with its attempt, so results that arrive late can be told apart. The
    // number is captured by value because the parameter is gone when the callback runs.
    auto record = [&](int attempt) {
        return [&callbacks, attempt](SessionAgent&, ResultCodeConnect r) { callbacks.emplace_back(attempt, r); };
    };
    ASSERT_TRUE(session().Connect("127.0.0.1", 4000, socket, record(1)));
    // Accepted attempts count downwards from -2. The refused second attempt uses up no number: the
    // third one gets -3, not -4.
    EXPECT_EQ(session().LastConnectSeq(), -2);
    EXPECT_EQ(connector.SkarnSocket()->ConnectSeq(), -2);

    // Busy: a second attempt is refused at once with 3, the first goes on.
    EXPECT_FALSE(session().Connect("127.0.0.1", 4000, socket, record(2)));
    // There was no pump since the refusal, so the callback must have run inside Connect itself.
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0], std::make_pair(2, ResultCodeConnect::CONNECT_ALREADY_REQUEST));

    // The close comes before any connected event, which makes it the result of the attempt and not
    // the end of a connection.
    socket->RaiseClosed();  // the attempt fails
    Pump();
    ASSERT_EQ(callbacks.size(), 2u);
    EXPECT_EQ(callbacks[1], std::make_pair(1, ResultCodeConnect::CONNECT_FAIL));
    EXPECT_TRUE(disconnects.empty()) << "a connection never made is not disconnected";

    auto second = FreshSocket();
    ASSERT_TRUE(session().Connect("127.0.0.1", 4000, second, record(3)));
    EXPECT_EQ(session().LastConnectSeq(), -3);
    second->RaiseConnected();
    Pump();
    ASSERT_EQ(callbacks.size(), 3u);
    EXPECT_EQ(callbacks[2], std::make_pair(3, ResultCodeConnect::CONNECT_SUCCESS));
    EXPECT_TRUE(connector.IsConnected());
    EXPECT_FALSE(connector.IsAuthenticate());

    EXPECT_FALSE(session().Connect("127.0.0.1", 4000, second, record(4)));
    // As with the busy case, the refusal is reported before Connect returns; the existing
    // connection is not touched.
    EXPECT_EQ(callbacks.back(), std::make_pair(4, ResultCodeConnect::CONNECT_ALREADY_CONNECTED));
    EXPECT_EQ(connects, (std::vector<ResultCodeConnect>{ResultCodeConnect::CONNECT_ALREADY_REQUEST,
                                                        ResultCodeConnect::CONNECT_FAIL, ResultCodeConnect::CONNECT_SUCCESS,
                                                        ResultCodeConnect::CONNECT_ALREADY_CONNECTED}));
    // One more dispatch gives a queued duplicate the chance to show up in the count.
    Pump();
    EXPECT_EQ(callbacks.size(), 4u) << "every one-shot callback ran once";
}

// A socket error during the attempt raises both an exception and a close;
// whichever the pump sees first, the attempt ends as one connect failure.
// A session listener hears the nine events until its handle ends; the
// connector going first leaves the handle nothing to do (the address
// sanitizer build would catch a handle that reached the freed agent).
class ConnectRecorder final : public Skarn::Session::Interface::ISessionListener {
public:
    // The result is kept as its number, so a successful connect reads "connect0".
    void OnConnect(SessionAgent&, ResultCodeConnect r) override { heard.push_back("connect" + std::to_string(static_cast<int>(r))); }
    void OnReconnectStart(SessionAgent&, std::int32_t) override {}
    void OnReconnectFinish(SessionAgent&, std::int32_t, const Payload&) override {}
    void OnAuthentication(SessionAgent&, ResultCodeAuth, const std::vector<Skarn::Session::LoginedUserInfo>&,
                          const std::string&, const Payload&) override {}
    void OnChannelList(SessionAgent&, Skarn::Defines::ResultCodeChannelList, const std::vector<std::string>&) override {}
    void OnChannelInfo(SessionAgent&, Skarn::Defines::ResultCodeChannelInfo, const std::vector<Payload>&) override {}
    void OnDisconnect(SessionAgent&, const std::string& reason, bool, const Payload&) override {
        heard.push_back("disconnect:" + reason);
    }
    void OnError(SessionAgent&, ErrorCode, Commands) override {}
    void OnError(SessionAgent&, ErrorCode, const std::string&) override {}
    std::vector<std::string> heard;
};

TEST_F(SessionAgentTest, SessionListenerHearsEventsUntilItsHandleEnds) {
    ConnectRecorder listener;
    // The handle keeps the listener subscribed; it must be kept in a variable, as the subscription
    // ends with it.
    Skarn::Registration listening = session().AddSessionListener(listener);
    ConnectSession();
    socket->RaiseClosed();
    Pump();
    listening.Reset();
    // This connect succeeds, as the helper asserts, but comes after Reset. The recorder must still
    // hold just the first connect and its disconnect.
    ConnectSession();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"connect0", "disconnect:Disconnected"}));

    ConnectRecorder outliving;
    Skarn::Registration handle;
    {
        // The clock is declared before the connector because the connector's time function refers
        // to it, and locals are destroyed in reverse order.
        engine::Time clock;
        Skarn::Connector other(GameConfig(), [&clock] { return clock.realtimeSinceStartup(); });
        handle = other.GetSessionAgent().AddSessionListener(outliving);
        EXPECT_TRUE(handle.Active());
    }
    // The connector is gone, and the handle knows it without being told. Reset must then be a call
    // without effect.
    EXPECT_FALSE(handle.Active());
    handle.Reset();
}

TEST_F(SessionAgentTest, AConnectFailedBySocketErrorIsNotAlsoADisconnect) {
    // The two passes cover both orders: with false, error and close wait for the same pump; with
    // true, the error is dispatched before the close is even raised.
    for (bool errorPumpedFirst : {false, true}) {
        SCOPED_TRACE(errorPumpedFirst ? "exception pumped before the close" : "exception and close in one pump");
        // The fixture's vectors go on growing across passes, so each pass has to start from empty
        // ones for its exact comparison.
        connects.clear();
        disconnects.clear();
        auto attempt = FreshSocket();
        ASSERT_TRUE(session().Connect("127.0.0.1", 4000, attempt));
        attempt->RaiseError(Skarn::Socket::SocketException{std::make_error_code(std::errc::connection_refused), "refused"});
        if (errorPumpedFirst) Pump();
        attempt->RaiseClosed();
        Pump();
        // The first pump ends the attempt; the second would bring out a leftover event as a second
        // failure or a false disconnect.
        Pump();
        EXPECT_EQ(connects, (std::vector<ResultCodeConnect>{ResultCodeConnect::CONNECT_FAIL}));
        EXPECT_TRUE(disconnects.empty());
        EXPECT_FALSE(connector.IsConnected());
    }
    // The next connection's close is still reported.
    auto next = FreshSocket();
    // Comes after two failed attempts on purpose: whatever was noted to keep their closes quiet
    // must not carry over to a connection that was really made.
    ASSERT_TRUE(session().Connect("127.0.0.1", 4000, next));
    next->RaiseConnected();
    Pump();
    next->RaiseClosed();
    Pump();
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_EQ(disconnects[0].reason, "Disconnected");
}

// A caller that retries inside the failure callback starts the next attempt
// before the failed one's socket error is dispatched; that error belongs to
// the ended attempt and must not fail the new one.
TEST_F(SessionAgentTest, RetryInsideTheFailureCallbackOutlivesTheEndedAttemptsError) {
    std::vector<ResultCodeConnect> retry;
    ASSERT_TRUE(session().Connect("127.0.0.1", 4000, socket, [&](SessionAgent& agent, ResultCodeConnect r) {
        // Only the failure starts a retry, so the outer callback cannot start another one for a
        // different result.
        if (r != ResultCodeConnect::CONNECT_FAIL) return;
        // Connect has to be accepted here, inside the dispatch of the failure. The agent must
        // therefore count the first attempt as ended before it calls back; otherwise this call
        // would be refused as already requested.
        EXPECT_TRUE(agent.Connect("127.0.0.1", 4000, socket, [&](SessionAgent&, ResultCodeConnect again) {
            retry.push_back(again);
        }));
    }));
    // Both events are queued before the pump, so the failure callback can run while the socket
    // error is still waiting.
    socket->RaiseError(Skarn::Socket::SocketException{std::make_error_code(std::errc::connection_refused), "refused"});
    socket->RaiseClosed();
    Pump();
    ASSERT_EQ(connects, (std::vector<ResultCodeConnect>{ResultCodeConnect::CONNECT_FAIL}));
    ASSERT_EQ(socket->Connects().size(), 2u) << "retried inside the callback";
    // This pump handles what the first one left behind. An error counted against the wrong attempt
    // would put a failure into `retry` here.
    Pump();
    EXPECT_TRUE(retry.empty()) << "the retry is still under way";
    EXPECT_TRUE(communicator().IsConnecting());

    // The retry runs on the same socket object, and its own connected event, not anything from the
    // first attempt, decides its result.
    socket->RaiseConnected();
    Pump();
    EXPECT_EQ(retry, (std::vector<ResultCodeConnect>{ResultCodeConnect::CONNECT_SUCCESS}));
    EXPECT_TRUE(connector.IsConnected());
}

// --- Authentication -----------------------------------------------------------

TEST_F(SessionAgentTest, SuccessfulReplyRebuildsTheServiceTableAndAuthenticates) {
    ConnectSession();
    // The reply does not mention this entry, so its absence afterwards shows that the table is
    // replaced and not merged.
    connector.core().agentManager().AddServiceId("old", 9);
    auto reply = AuthReply(0, {{"game", 3}});
    auto* logged = reply.add_user_list();
    // The user entry carries the service as id 3, while the callback receives the name "game" that
    // the same reply gives for it.
    logged->set_service_id(3);
    logged->set_sub_id("");
    logged->set_user_type("player");
    logged->set_channel_id("ch1");
    reply.set_message("welcome");
    *reply.add_payload() = LoopbackFramePeer::PayloadFor(wire::Notice());

    int calls = 0;
    AuthenticateWith(reply, [&](SessionAgent&, ResultCodeAuth r, const std::vector<Skarn::Session::LoginedUserInfo>& users,
                                const std::string& message, const Payload& payload) {
        ++calls;
        EXPECT_EQ(r, ResultCodeAuth::AUTH_SUCCESS);
        // Guards the indexing below. Inside a lambda, a failed ASSERT returns from the lambda
        // only, and the lambda must return void for it to compile.
        ASSERT_EQ(users.size(), 1u);
        EXPECT_EQ(users[0].ServiceName, "game");
        EXPECT_EQ(users[0].UserType, "player");
        EXPECT_EQ(users[0].ChannelId, "ch1");
        EXPECT_EQ(message, "welcome");
        EXPECT_EQ(payload.values().size(), 1u);
    });
    // The expectations inside the callback prove nothing unless it ran, so the count is checked
    // outside.
    EXPECT_EQ(calls, 1);
    auto& agents = connector.core().agentManager();
    // The two entries are the empty name, which survives the rebuild with id -1, and "game".
    EXPECT_EQ(agents.ServiceIdCount(), 2u);
    EXPECT_EQ(agents.GetServiceId(""), -1);
    EXPECT_EQ(agents.GetServiceId("game"), 3);
    EXPECT_FALSE(agents.FindServiceId("old"));
    EXPECT_TRUE(connector.IsAuthenticate());
    EXPECT_EQ(session().GetAccountId(), "account-1");
    // The account id set at login also reaches user agents that existed before it.
    EXPECT_EQ(user->GetAccountId(), "account-1");

    // The request as written: the game's payload, the caller's word.
    const auto frames = Sent();
    ASSERT_FALSE(frames.empty());
    // GetMessage takes a packet it may change, while the frame hands out a const one, hence the
    // cast. `frames` is the test's own copy of the list.
    auto request = Skarn::PacketHelper::GetMessage<wire::AuthenticationReq>(const_cast<Packet&>(frames[0].getPacket()));
    ASSERT_TRUE(request);
    EXPECT_EQ(frames[0].ServiceId(), -1);
    EXPECT_EQ(request->account_id(), "account-1");
    EXPECT_EQ(request->password(), kPassword);
    EXPECT_EQ(request->device_id(), "device-1");
    ASSERT_EQ(request->payload_size(), 1);
    game::SessionAuthenticateReq embedded;
    ASSERT_TRUE(embedded.ParseFromString(request->payload(0).data()));
    EXPECT_EQ(embedded.idtoken(), kIdToken);

    // The password and the id token are sent in the request but may not appear in any log line; a
    // log statement that prints the request or its payload would fail here.
    for (const auto& line : logs) {
        EXPECT_EQ(line.text.find(kPassword), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kIdToken), std::string::npos) << line.text;
    }
}

TEST_F(SessionAgentTest, RefusedReplyKeepsTheAccountButStillReplacesTheTable) {
    ConnectSession();
    // Gives the session an id to keep. The request carries "account-1", and a refused reply must
    // not put that in its place.
    session().SetAccountId("before");
    // Result 2 comes with two services, so the table ends with three entries, counting the empty
    // name.
    auto reply = AuthReply(2, {{"game", 3}, {"chat", 4}});
    reply.set_message("maintenance");
    std::vector<std::pair<ResultCodeAuth, std::string>> events;
    session().onAuthenticationListeners += [&](SessionAgent&, ResultCodeAuth r, const auto&, const std::string& m,
                                               const Payload&) { events.emplace_back(r, m); };
    AuthenticateWith(reply);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(ResultCodeAuth::AUTH_FAIL_MAINTENANCE, std::string("maintenance")));
    EXPECT_FALSE(connector.IsAuthenticate());
    // A refusal ends the login and not the connection, so the caller may authenticate again
    // without connecting anew.
    EXPECT_TRUE(connector.IsConnected());
    EXPECT_EQ(session().GetAccountId(), "before");
    EXPECT_EQ(user->GetAccountId(), "before") << "user agents take the account id whatever the result";
    EXPECT_EQ(connector.core().agentManager().ServiceIdCount(), 3u);
}

TEST_F(SessionAgentTest, ErrorReplyOrExpiryRaisesOnlyTheErrorEvent) {
    ConnectSession();
    int callbacks = 0;
    auto count = [&](SessionAgent&, ResultCodeAuth, const auto&, const std::string&, const Payload&) { ++callbacks; };
    session().Authenticate("d", "a", kPassword, {}, count);
    Pump();
    // The body says success and has a service table, but the error code in the header decides: the
    // body is not acted on and only the error event is raised.
    ServerSends(AuthReply(0, {{"game", 3}}), 1, -1, /*errorCode=*/1);
    Pump();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::make_pair(ErrorCode::SYSTEM_ERROR, Commands::AUTHENTICATE));
    EXPECT_FALSE(connector.IsAuthenticate());

    // With a retry count of 0, one unanswered wait is enough to end the request in a time-out.
    connector.config().defaultRetryCount = 0;
    session().Authenticate("d", "a", kPassword, {}, count);
    Pump();
    // Stops as soon as the second error arrives; the limit of 30 steps keeps the test from running
    // on if it never does.
    for (int i = 0; i < 30 && errors.size() < 2; ++i) Advance(1.0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], std::make_pair(ErrorCode::TIMEOUT, Commands::AUTHENTICATE));
    // The same callback was passed to both calls, so 0 covers the error reply as well as the
    // expiry.
    EXPECT_EQ(callbacks, 0);
}

// --- Disconnects --------------------------------------------------------------

TEST_F(SessionAgentTest, DisconnectReasons) {
    // Without a connection: "Disconnect", at the next dispatch, listener first.
    std::vector<std::string> order;
    session().onDisconnectListeners += [&](SessionAgent&, const std::string&, bool, const Payload&) { order.push_back("event"); };
    // Writes ":forced" only when the flag is set, so the expected "callback:Disconnect:0" also
    // states that this disconnect is not forced.
    session().Disconnect([&](SessionAgent&, const std::string& r, bool f, const Payload& p) {
        order.push_back("callback:" + r + (f ? ":forced" : "") + ":" + std::to_string(p.values().size()));
    });
    EXPECT_TRUE(order.empty()) << "reported at the next dispatch, not inside the call";
    Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"event", "callback:Disconnect:0"}));

    // With a connection: the socket's close reason, reconnection switched off.
    ConnectSession();
    // The flags are set directly instead of through a login; the point is that the disconnect
    // clears both of them.
    session().SetAuthenticated(true);
    user->loggedIn = true;
    std::string reason;
    session().Disconnect([&](SessionAgent&, const std::string& r, bool, const Payload&) { reason = r; });
    Pump();
    // The reason tells the two cases apart: "Disconnected" comes from a socket that closed,
    // "Disconnect" from a call made with no connection.
    EXPECT_EQ(reason, "Disconnected");
    EXPECT_FALSE(connector.IsConnected());
    EXPECT_FALSE(connector.IsAuthenticate());
    EXPECT_FALSE(user->IsLoggedIn());

    // A close by the server.
    socket = FreshSocket();
    ConnectSession();
    socket->RaiseClosed();
    Pump();
    // The fixture has counted all three cases: the call without a connection, the requested close
    // and this close by the server.
    ASSERT_EQ(disconnects.size(), 3u);
    EXPECT_EQ(disconnects[2].reason, "Disconnected");
    EXPECT_FALSE(disconnects[2].force);
}

// The whole command table in creation order, with the (file id, msg index)
// pairs that the error routing matches, written from the protocol's message
// lists; each handler reports its own command.
// `service_ids` is a map, which keeps no order once parsed; the table takes
// the entries as the server wrote them, so an id's name is the first name
// sent for it. The reply is written by hand: field 5 records of key (1) and
// value (2), one with its value first, and a repeated key whose later value
// wins in place.
TEST_F(SessionAgentTest, ServiceTableIsFilledInWireOrder) {
    ConnectSession();
    // The tag byte 0x2A is field 5 with wire type 2, as 5 * 8 + 2 = 42. The length follows in one
    // byte, which as a varint holds at most 127, so bodies must stay short.
    const auto entry = [](const std::string& body) { return "\x2A" + std::string(1, static_cast<char>(body.size())) + body; };
    // Key and value get the tags 0x0A and 0x10. The id is written as a single varint byte and
    // therefore has to stay below 128.
    const auto keyValue = [&](const std::string& name, char id) {
        return entry("\x0A" + std::string(1, static_cast<char>(name.size())) + name + "\x10" + std::string(1, id));
    };
    // The literal is split before "alpha" because the letter a is a hex digit and would be read as
    // part of the escape. Its length 9 is two bytes of value, two of key tag and length, and five
    // letters.
    const std::string body = keyValue("zeta", 7) + keyValue("game", 3) + entry(std::string("\x10\x07\x0A\x05" "alpha", 9)) +
                             keyValue("mid", 4) + keyValue("beta", 7) + keyValue("game", 5);
    session().Authenticate("device-1", "account-1", kPassword);
    Pump();
    // The bytes are sent as they stand. Going through a generated message would put the entries in
    // a map and lose the order under test.
    ServerSends(HeaderOf(wire::AuthenticationRes(), 1, -1), body);
    Pump();

    auto& agents = connector.core().agentManager();
    using Table = std::vector<std::pair<std::string, std::int32_t>>;
    // "game" was sent as 3 and later as 5: it keeps its place after "zeta" and takes the later
    // value. The empty name stays in front.
    EXPECT_EQ(agents.GetServiceIds(),
              (Table{{"", -1}, {"zeta", 7}, {"game", 5}, {"alpha", 7}, {"mid", 4}, {"beta", 7}}));
    // "zeta", "alpha" and "beta" share id 7, and the lookup by id returns the one that was sent
    // first.
    EXPECT_EQ(agents.GetServiceName(7), "zeta");
    EXPECT_TRUE(connector.IsAuthenticate());
}

// Rows are compared with handlers by position, so adding, removing or reordering a session command
// means changing this table too.
TEST_F(SessionAgentTest, CommandTableInCreationOrder) {
    struct Row {
        Commands command;
        int requestDesc, requestIndex, responseDesc, responseIndex;
    };
    const Row rows[] = {
        {Commands::CONNECT, -3, 0, -3, 0},
        {Commands::AUTHENTICATE, -2, 7, -2, 8},
        {Commands::CHANNEL_LIST, -2, 43, -2, 44},
        {Commands::CHANNEL_INFO, -2, 45, -2, 46},
        {Commands::PING, -2, 3, -2, 4},
        {Commands::SOCKET_CLOSED, -3, 1, -3, 1},
        {Commands::FORCE_DISCONNECT, -2, 48, -2, 48},
    };
    const auto& handlers = session().GetCommandManager().GetCommandHandlers();
    // Must be an ASSERT, since the loop indexes `rows` by the number of handlers and would
    // otherwise run past its end.
    ASSERT_EQ(handlers.size(), std::size(rows));
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        SCOPED_TRACE("handler " + std::to_string(i));
        auto& handler = *handlers[i];
        EXPECT_EQ(handler.GetRequestDescId(), rows[i].requestDesc);
        EXPECT_EQ(handler.GetRequestPacketIndex(), rows[i].requestIndex);
        EXPECT_EQ(handler.GetResponseDescId(), rows[i].responseDesc);
        EXPECT_EQ(handler.GetResponsePacketIndex(), rows[i].responseIndex);
        // Cleared in each round, so the single entry that follows can only come from the handler
        // just called.
        errors.clear();
        // Called directly, with no request in flight, which is enough to see the command that the
        // handler reports.
        handler.OnError(ErrorCode::TIMEOUT);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], std::make_pair(ErrorCode::TIMEOUT, rows[i].command));
    }
}

TEST_F(SessionAgentTest, ForcedCloseIsReportedOnceAndLogsTheUsersOut) {
    ConnectSession();
    connector.core().agentManager().AddServiceId("game", 3);
    session().SetAuthenticated(true);
    user->loggedIn = true;
    // Allows three automatic reconnects, so that seeing none start is due to the forced close and
    // not to the setting.
    connector.config().autoReconnectCount = 3;
    auto& reconnect = communicator().GetReconnectCommunicationUpdater();
    int reconnectStarts = 0;
    session().onReconnectStartListeners += [&](SessionAgent&, std::int32_t) { ++reconnectStarts; };

    wire::ForceCloseNoti notice;
    *notice.add_payload() = LoopbackFramePeer::PayloadFor(GameRequest("reason"));
    // Seq 0 marks a message that answers no request.
    ServerSends(notice, 0, -1);
    Pump();
    // The forced close is reported from the notice itself, with its payload; the reason
    // "ForceDisconnect" sets it apart from an ordinary close.
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_EQ(disconnects[0].reason, "ForceDisconnect");
    EXPECT_TRUE(disconnects[0].force);
    EXPECT_EQ(disconnects[0].payloadCount, 1u);
    // Five steps of 3.0 give the socket's close and a possible reconnect time to surface before
    // the counts are checked again.
    for (int i = 0; i < 5; ++i) Advance(3.0);
    EXPECT_EQ(disconnects.size(), 1u) << "the socket's own close is swallowed";
    EXPECT_FALSE(connector.IsConnected());
    EXPECT_FALSE(connector.IsAuthenticate());
    EXPECT_FALSE(communicator().IsReconnecting());
    EXPECT_FALSE(reconnect.NeedReconnect());
    EXPECT_EQ(reconnectStarts, 0) << "no automatic reconnection after a forced close";
    EXPECT_FALSE(user->IsLoggedIn()) << "the request gate must wait for the next login";

    // The next connection's close is not swallowed by a stale mark.
    socket = FreshSocket();
    ConnectSession();
    socket->RaiseClosed();
    Pump();
    // One report for the forced close and one for this ordinary close make two.
    EXPECT_EQ(disconnects.size(), 2u);
}

TEST_F(SessionAgentTest, ForcedCloseWithAnErrorHeaderClosesNothing) {
    ConnectAndLogIn();
    // The same push as in a real forced close, but with an error code in the header. It must end
    // as an error of that command and leave connection and login alone.
    ServerSends(wire::ForceCloseNoti(), 0, -1, /*errorCode=*/1);
    Pump();
    EXPECT_TRUE(disconnects.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::make_pair(ErrorCode::SYSTEM_ERROR, Commands::FORCE_DISCONNECT));
    EXPECT_TRUE(connector.IsConnected());
    EXPECT_TRUE(user->IsLoggedIn());
}

TEST_F(SessionAgentTest, ExpiredGameRequestThroughTheSessionRaisesTheCustomError) {
    ConnectAndLogIn();
    // Switches off pings, so that time can be advanced without other requests going out and
    // expiring in between.
    connector.config().pingInterval = 0;
    std::vector<std::pair<ErrorCode, std::string>> custom;
    session().onErrorCustomCommandListeners += [&](SessionAgent&, ErrorCode e, const std::string& n) { custom.emplace_back(e, n); };
    // The session has no command of its own for a game message. Its expiry is thus reported by
    // message name through the custom error event, not as one of the Commands values.
    ASSERT_TRUE(AgentHelper::Request(session(), Packet(GameRequest()).setTimeout(1), nullptr));
    for (int i = 0; i < 10 && custom.empty(); ++i) Advance(1.0);
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0].first, ErrorCode::TIMEOUT);
    // Searches for the name instead of comparing the whole text, so a package prefix would not
    // matter.
    EXPECT_NE(custom[0].second.find("SessionAuthenticateReq"), std::string::npos);
}

// --- Over the loopback TLS peer -------------------------------------------------

class SessionAgentTlsTest : public SessionAgentTest {
protected:
    std::shared_ptr<Skarn::Socket::SkarnTcpSecureSocket> Tls() {
        Skarn::Socket::SkarnSocketSettings settings;
        // The peer's certificate comes from its own CA, which the client has to be given before
        // the TLS handshake can succeed.
        settings.extraCaPem = peer.CaCertificatePem();
        return std::make_shared<Skarn::Socket::SkarnTcpSecureSocket>(connector.CurrentSocketEvents(), settings);
    }
    LoopbackFramePeer peer;
};

TEST_F(SessionAgentTlsTest, ConnectAuthenticateAndLoseTheConnection) {
    connector.config().pingInterval = 0;
    peer.OnFrame([](LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Skarn::Network::InternalPacket& frame) {
        // The peer answers nothing but the authentication request, known by file id -2 and its
        // message index; other frames are ignored.
        if (frame.getHeader().DescId() != -2 ||
            frame.getHeader().MsgIndex() != AgentHelper::MsgIndexOf<wire::AuthenticationReq>()) {
            return;
        }
        wire::AuthenticationRes res;
        (*res.mutable_service_ids())["game"] = 3;
        p.Reply(id, frame, res);
    });
    // The empty optional means "no result yet", which lets the wait below end on any result, a
    // failure included.
    std::optional<ResultCodeConnect> connected;
    ASSERT_TRUE(session().Connect("localhost", peer.Port(), Tls(), [&](SessionAgent&, ResultCodeConnect r) { connected = r; }));
    ASSERT_TRUE(PumpUntil([&] { return connected.has_value(); }));
    ASSERT_EQ(*connected, ResultCodeConnect::CONNECT_SUCCESS);

    std::optional<ResultCodeAuth> auth;
    session().Authenticate("device-1", "account-1", kPassword, Payload().add(Packet(GameRequest(kIdToken))),
                           [&](SessionAgent&, ResultCodeAuth r, const auto&, const std::string&, const Payload&) { auth = r; });
    ASSERT_TRUE(PumpUntil([&] { return auth.has_value(); }));
    EXPECT_EQ(*auth, ResultCodeAuth::AUTH_SUCCESS);
    EXPECT_TRUE(connector.IsAuthenticate());
    EXPECT_EQ(connector.core().agentManager().ServiceIdCount(), 2u);

    const auto frames = peer.Frames();
    // With pings off, the authentication request is the only frame the peer should have seen.
    ASSERT_EQ(frames.size(), 1u);
    auto request = Skarn::PacketHelper::GetMessage<wire::AuthenticationReq>(const_cast<Packet&>(frames[0].packet.getPacket()));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->password(), kPassword);
    ASSERT_EQ(request->payload_size(), 1);

    // The peer ends the connection, and the loss is reported just like a hand-raised close: reason
    // "Disconnected", not forced, and no longer authenticated.
    peer.Cut(1);
    ASSERT_TRUE(PumpUntil([&] { return !disconnects.empty(); }));
    EXPECT_EQ(disconnects[0].reason, "Disconnected");
    EXPECT_FALSE(disconnects[0].force);
    EXPECT_FALSE(connector.IsAuthenticate());
    // Repeats the log check after a full exchange, so lines written by the TLS socket are covered
    // too.
    for (const auto& line : logs) {
        EXPECT_EQ(line.text.find(kPassword), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kIdToken), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace tavor::test
