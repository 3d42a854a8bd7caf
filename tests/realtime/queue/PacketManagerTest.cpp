// The request queue on the recording socket and a hand-advanced engine clock:
// sequence numbers, one request in flight, resends and expiry, reply
// matching, error routing and the gate.
#include "realtime/queue/PacketManager.h"

#include <gtest/gtest.h>

#include <ostream>

#include "realtime/ConnectorFixture.h"
#include "realtime/wire/FrameSizeException.h"

namespace tavor::test {
namespace {

using Skarn::AgentHelper;
using Skarn::Packet;
using Skarn::Defines::ErrorCode;

struct Reply {
    std::int32_t msgIndex;
    ErrorCode error;
};

class PacketManagerTest : public ConnectorFixture {
protected:
    // Pings would interleave with the frames under test.
    PacketManagerTest() { connector.config().pingInterval = 0; }

    // Queues a game request whose replies are recorded in `replies`.
    bool GameRequest(std::vector<Reply>& replies, const std::string& token = "t") {
        return AgentHelper::Request(*user, Packet(ConnectorFixture::GameRequest(token)),
                                    [&replies](Skarn::Agent&, Packet& packet, ErrorCode error) {
                                        replies.push_back({packet.GetMsgIndex(), error});
                                    });
    }
    game::SessionAuthenticateRes GameReply() { return game::SessionAuthenticateRes(); }
};

TEST_F(PacketManagerTest, RequestsGoOutOneAtATimeWithConsecutiveSeqs) {
    ConnectAndLogIn();
    std::vector<Reply> first, second;
    ASSERT_TRUE(GameRequest(first));
    ASSERT_TRUE(GameRequest(second));
    Pump();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << "the second request waits for the first";
    EXPECT_EQ(sent[0].Seq(), 1);
    EXPECT_EQ(sent[0].ServiceId(), 3);
    EXPECT_EQ(sent[0].getHeader().BaseHeader().timeout(), 20);

    ServerSends(GameReply(), 1);
    Pump();  // reply dispatched; the second goes out in the next pump
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].error, ErrorCode::SUCCESS);
    Pump();
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Seq(), 2);
    EXPECT_TRUE(second.empty());
}

TEST_F(PacketManagerTest, OneWaySendGoesOutAtOnceBesideARequestInFlight) {
    ConnectAndLogIn();
    std::vector<Reply> replies;
    ASSERT_TRUE(GameRequest(replies));
    Pump();
    Packet oneWay(ConnectorFixture::GameRequest());
    ASSERT_TRUE(user->Send(oneWay));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u) << "written during the call, past the request in flight";
    EXPECT_EQ(sent[1].Seq(), 0);
    EXPECT_EQ(user->GetPacketManager().RequestInFlightSeq(), 1);
}

TEST_F(PacketManagerTest, GameRequestIsSentThreeTimesTwentySecondsApartThenExpires) {
    ConnectAndLogIn();
    std::vector<Reply> replies;
    ASSERT_TRUE(GameRequest(replies));
    Pump();                  // t = 0: first send
    Advance(19.5);           // t = 19.5: nothing yet
    EXPECT_EQ(SentRaw().size(), 1u);
    Advance(0.5);            // t = 20: first resend
    Advance(20.0);           // t = 40: second resend
    const auto raw = SentRaw();
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0], raw[1]) << "a resend is the identical frame";
    EXPECT_EQ(raw[1], raw[2]);
    EXPECT_TRUE(user->customTimeouts.empty());

    Advance(19.9);
    EXPECT_TRUE(user->customTimeouts.empty());
    Advance(0.1);            // t = 60: expired
    ASSERT_EQ(user->customTimeouts.size(), 1u);
    EXPECT_EQ(user->customTimeouts[0], "SessionAuthenticateReq");
    EXPECT_FALSE(user->GetPacketManager().HasRequestInFlight());
    Advance(100.0);
    EXPECT_EQ(SentRaw().size(), 3u);
    EXPECT_TRUE(replies.empty()) << "an expired request never calls its callback";

    // A reply arriving after the expiry is logged as un-awaited and dropped.
    ServerSends(GameReply(), 1);
    Pump();
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(Logged("un-awaited packet will be ignored"));
}

TEST_F(PacketManagerTest, LibraryDefaultsExpireFifteenSecondsAfterOneSend) {
    Skarn::ConnectorConfig defaults;  // 15 s, no resend
    defaults.pingInterval = 0;
    connector.config() = defaults;
    ConnectAndLogIn();
    std::vector<Reply> replies;
    ASSERT_TRUE(GameRequest(replies));
    Pump();
    Advance(14.9);
    EXPECT_TRUE(user->customTimeouts.empty());
    Advance(0.1);
    EXPECT_EQ(user->customTimeouts.size(), 1u);
    EXPECT_EQ(SentRaw().size(), 1u);
}

TEST_F(PacketManagerTest, LateReplyToTheFirstSendStillCompletesTheRequest) {
    ConnectAndLogIn();
    std::vector<Reply> replies;
    ASSERT_TRUE(GameRequest(replies));
    Pump();
    Advance(20.0);
    Advance(20.0);
    Advance(5.0);  // t = 45, after two resends
    ServerSends(GameReply(), 1);
    Pump();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].error, ErrorCode::SUCCESS);
    // A duplicate answer to a resend is dropped.
    ServerSends(GameReply(), 1);
    Pump();
    EXPECT_EQ(replies.size(), 1u);
    Advance(60.0);
    EXPECT_TRUE(user->customTimeouts.empty());
}

TEST_F(PacketManagerTest, RequestInFlightNeitherResendsNorExpiresWhileTheSocketIsDown) {
    ConnectAndLogIn();
    std::vector<Reply> replies;
    ASSERT_TRUE(GameRequest(replies));
    Pump();
    communicator().CloseWithoutCallback();  // down, with no close reported yet
    for (int i = 0; i < 10; ++i) Advance(20.0);
    EXPECT_EQ(SentRaw().size(), 1u);
    EXPECT_TRUE(user->customTimeouts.empty());
    EXPECT_TRUE(user->GetPacketManager().HasRequestInFlight());
}

TEST_F(PacketManagerTest, SocketCloseFlushesTheRequestWithoutCallback) {
    ConnectAndLogIn();
    std::vector<Reply> replies;
    ASSERT_TRUE(GameRequest(replies));
    ASSERT_TRUE(GameRequest(replies));
    Pump();
    socket->RaiseClosed();
    Pump();
    EXPECT_FALSE(user->GetPacketManager().HasRequestInFlight());
    EXPECT_EQ(user->GetPacketManager().QueuedRequests(), 0u);
    Advance(100.0);
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(user->customTimeouts.empty());
}

TEST_F(PacketManagerTest, RepliesAreMatchedBySeqAndReachListenersBeforeTheCallback) {
    ConnectAndLogIn();
    std::vector<std::string> order;
    AgentHelper::AddListener<game::SessionAuthenticateRes>(
        *user, [&](Skarn::Agent&, const game::SessionAuthenticateRes&) { order.push_back("listener"); });
    ASSERT_TRUE(AgentHelper::Request(*user, Packet(ConnectorFixture::GameRequest()),
                                     [&](Skarn::Agent&, Packet&, ErrorCode) { order.push_back("callback"); }));
    Pump();
    ServerSends(GameReply(), 7);  // not the seq in flight
    Pump();
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(user->GetPacketManager().HasRequestInFlight());
    ServerSends(GameReply(), 1);
    Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"listener", "callback"}));
}

TEST_F(PacketManagerTest, PushesAndInternalPacketsReachListenersOnly) {
    ConnectAndLogIn();
    int pushes = 0;
    AgentHelper::AddListener<game::SessionAuthenticateRes>(
        *user, [&](Skarn::Agent&, const game::SessionAuthenticateRes&) { ++pushes; });
    std::vector<Reply> replies;
    ASSERT_TRUE(GameRequest(replies));
    Pump();
    ServerSends(GameReply(), 0);   // push
    ServerSends(GameReply(), -5);  // negative seq, as internal packets carry
    Pump();
    EXPECT_EQ(pushes, 2);
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(user->GetPacketManager().HasRequestInFlight());
}

// A command handler of the user agent that records its errors.
class RecordingHandler final : public Skarn::CommandHandler {
public:
    RecordingHandler(Skarn::Internal::Core& core, Skarn::Agent& agent, std::int32_t request, std::int32_t response)
        : CommandHandler(core, agent), request(request), response(response) {}
    std::int32_t GetRequestPacketIndex() const override { return request; }
    std::int32_t GetResponsePacketIndex() const override { return response; }
    void OnError(ErrorCode code) override { errors.push_back(code); }
    std::int32_t request, response;
    std::vector<ErrorCode> errors;
};

TEST_F(PacketManagerTest, ErrorOnAGameReplyGoesToItsRequestNotToABaseHandlerOfTheSameIndex) {
    ConnectAndLogIn();
    const std::int32_t replyIndex = AgentHelper::MsgIndexOf<game::SessionAuthenticateRes>();
    auto& clash = user->AddCommandHandler(std::make_unique<RecordingHandler>(connector.core(), *user, -9, replyIndex));
    int listenerCalls = 0;
    AgentHelper::AddListener<game::SessionAuthenticateRes>(
        *user, [&](Skarn::Agent&, const game::SessionAuthenticateRes&) { ++listenerCalls; });
    std::vector<Reply> replies;
    ASSERT_TRUE(GameRequest(replies));
    Pump();
    ServerSends(GameReply(), 1, 3, /*errorCode=*/7);
    Pump();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].error, ErrorCode::SYSTEM_ERROR);
    EXPECT_TRUE(clash.errors.empty());
    EXPECT_EQ(listenerCalls, 0);
    EXPECT_FALSE(user->GetPacketManager().HasRequestInFlight());

    // A game push with an error matches no library handler either.
    ServerSends(GameReply(), 0, 3, 1);
    Pump();
    EXPECT_TRUE(clash.errors.empty());
    EXPECT_EQ(listenerCalls, 0);
}

TEST_F(PacketManagerTest, ErrorOnALibraryReplyGoesToTheHandlerOfThatMessage) {
    ConnectAndLogIn(/*authenticate=*/true, /*logIn=*/false);
    const std::int32_t loginReq = AgentHelper::MsgIndexOf<wire::LoginReq>();
    const std::int32_t loginRes = AgentHelper::MsgIndexOf<wire::LoginRes>();
    auto& login = user->AddCommandHandler(std::make_unique<RecordingHandler>(connector.core(), *user, loginReq, loginRes));
    std::vector<Reply> replies;
    ASSERT_TRUE(AgentHelper::Request(*user, Packet(wire::LoginReq()), [&](Skarn::Agent&, Packet& p, ErrorCode e) {
        replies.push_back({p.GetMsgIndex(), e});
    })) << "LoginReq passes the gate before login";
    Pump();
    ServerSends(wire::LoginRes(), 1, 3, 1);
    Pump();
    EXPECT_EQ(login.errors, (std::vector<ErrorCode>{ErrorCode::SYSTEM_ERROR}));
    EXPECT_TRUE(replies.empty());

    // Its expiry goes to the same handler as TIMEOUT.
    ASSERT_TRUE(AgentHelper::Request(*user, Packet(wire::LoginReq()), nullptr));
    Pump();
    for (int i = 0; i < 3; ++i) Advance(20.0);
    EXPECT_EQ(login.errors, (std::vector<ErrorCode>{ErrorCode::SYSTEM_ERROR, ErrorCode::TIMEOUT}));
    EXPECT_TRUE(user->customTimeouts.empty());
}

struct GateCase {
    const char* name;
    bool connected;
    bool authenticated;
    bool loggedIn;
    bool loginRequest;
    bool accepted;
    const char* warning;
};

// Test listings and failures name the case, not its bytes.
void PrintTo(const GateCase& c, std::ostream* out) { *out << c.name; }

class PacketManagerGateTest : public PacketManagerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PacketManagerGateTest, RefusedRequestsAreReportedToTheCallerAndUseNoSeq) {
    const auto& c = GetParam();
    if (c.connected) ConnectAndLogIn(c.authenticated, c.loggedIn);
    else connector.core().agentManager().AddServiceId("game", 3);
    int calls = 0;
    Packet packet = c.loginRequest ? Packet(wire::LoginReq()) : Packet(ConnectorFixture::GameRequest());
    const bool queued = AgentHelper::Request(*user, packet, [&](Skarn::Agent&, Packet&, ErrorCode) { ++calls; });
    EXPECT_EQ(queued, c.accepted);
    if (!c.accepted) {
        EXPECT_TRUE(Logged(c.warning)) << c.warning;
        EXPECT_EQ(user->GetPacketManager().LastSeq(), 0) << "a refused request uses up no seq";
        EXPECT_EQ(user->GetPacketManager().QueuedRequests(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacketManagerGateTest,
    ::testing::Values(
        GateCase{"NotConnected", false, false, false, false, false, "Not Connected Zorn Server"},
        GateCase{"NotAuthenticated", true, false, false, false, false, "before Authenticate-done"},
        GateCase{"NotLoggedIn", true, true, false, false, false, "before Login-done"},
        GateCase{"LoginBeforeLogin", true, true, false, true, true, ""},
        GateCase{"LoggedIn", true, true, true, false, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PacketManagerTest, AuthenticationRequestPassesTheGateBeforeAuthentication) {
    ConnectAndLogIn(/*authenticate=*/false, false);
    Packet auth{wire::AuthenticationReq()};
    EXPECT_GT(session().InternalRequest(auth, nullptr), 0);
    Packet ping{wire::Ping()};
    EXPECT_FALSE(session().Send(ping)) << "other session messages wait for authentication";
}

TEST_F(PacketManagerTest, OversizedFrameThrowsAfterTakingItsSeq) {
    ConnectAndLogIn();
    Packet huge(ConnectorFixture::GameRequest(std::string(70000, 'x')));
    EXPECT_THROW(user->InternalRequest(huge, nullptr), Skarn::Exceptions::FrameSizeException);
    EXPECT_EQ(user->GetPacketManager().QueuedRequests(), 0u);
    Packet next(ConnectorFixture::GameRequest());
    EXPECT_EQ(user->InternalRequest(next, nullptr), 2);
}

TEST_F(PacketManagerTest, CredentialsNeverReachTheLog) {
    ConnectAndLogIn(/*authenticate=*/false, false);
    wire::AuthenticationReq auth;
    auth.set_account_id("acct-1");
    auth.set_password("hunter2-password");
    auth.set_device_id("device-9");
    *auth.add_payload() = [] {
        wire::Payload payload;
        payload.set_desc_id(2);
        payload.set_msg_index(0);
        payload.set_data(ConnectorFixture::GameRequest("id-token-secret").SerializeAsString());
        return payload;
    }();
    Packet packet(auth);
    ASSERT_GT(session().InternalRequest(packet, nullptr), 0);
    Pump();
    Packet oneWay(auth);
    session().SetAuthenticated(true);
    session().Send(oneWay);
    ASSERT_TRUE(Logged("AuthenticationReq")) << "the message is traced";
    EXPECT_TRUE(Logged("acct-1")) << "non-secret fields are shown";
    for (const auto& line : logs) {
        EXPECT_EQ(line.text.find("hunter2"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("id-token-secret"), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace tavor::test
