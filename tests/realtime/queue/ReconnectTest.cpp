// Automatic reconnection: attempts on the engine clock against a server that
// stays down (recording socket), a refused reconnect, and a whole reconnect
// after the loopback TLS peer cuts the connection.
#include "realtime/queue/ReconnectCommunicationUpdater.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <system_error>
#include <thread>

#include "realtime/ConnectorFixture.h"
#include "realtime/socket/SkarnTcpSocket.h"
#include "realtime/wire/PayloadHelper.h"
#include "support/LoopbackFramePeer.h"

namespace tavor::test {
namespace {

using Skarn::AgentHelper;
using Skarn::Packet;
using Skarn::Payload;
using Skarn::Session::SessionAgent;

// A user agent that takes part in reconnection.
class RestorableUser : public TestUserAgent {
public:
    using TestUserAgent::TestUserAgent;
    std::optional<ReconnectUser> GetReconnectUser() const override {
        if (!IsLoggedIn()) return std::nullopt;
        return ReconnectUser{"player", "ch1"};
    }
    void OnReconnected(const std::string& serviceName, const std::string& channelId, const Skarn::Payload& payload,
                       bool rejoined, const std::string& roomId, const Skarn::Payload&) override {
        restored.push_back(serviceName + "/" + channelId + "/" + std::to_string(payload.values().size()) + "/" +
                           (rejoined ? "rejoined:" : "none:") + roomId);
    }
    std::vector<std::string> restored;
};

class ReconnectTest : public ConnectorFixture {
protected:
    ReconnectTest() {
        connector.config().autoReconnectCount = 3;
        connector.config().autoReconnectDelay = 3;
        connector.config().autoReconnectTimeout = 15;
        connector.config().pingInterval = 0;
        updater = &communicator().GetReconnectCommunicationUpdater();
        session().onReconnectStartListeners += [this](SessionAgent&, std::int32_t n) { starts.push_back(n); };
        session().onReconnectFinishListeners += [this](SessionAgent&, std::int32_t n, const Payload&) { finishes.push_back(n); };
        session().onDisconnectListeners += [this](SessionAgent&, const std::string& r, bool, const Payload&) {
            disconnects.push_back(r);
        };
    }

    // Connected through the session agent, authenticated, "game" logged in.
    // Attempts go through `through` (the recording socket by default).
    void Established(std::shared_ptr<Skarn::Socket::ISkarnSocket> through = nullptr) {
        ASSERT_TRUE(session().Connect("127.0.0.1", 4000, through ? through : socket));
        socket->RaiseConnected();
        Pump();
        connector.core().agentManager().AddServiceId("game", 3);
        session().SetAuthenticated(true);
        user->loggedIn = true;
    }

    Skarn::Network::ReconnectCommunicationUpdater* updater = nullptr;
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> finishes;
    std::vector<std::string> disconnects;
};

// How a connection or an attempt ends: a close alone, or a socket error and a
// close (the error dispatched in the same pump as the close, or before the
// close arrives). Either way one end is one failure.
struct EndCase {
    const char* name;
    bool error;
    bool errorPumpedFirst;
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class ReconnectEndTest : public ReconnectTest, public ::testing::WithParamInterface<EndCase> {
protected:
    static constexpr const char* kRefused = "connect: Connection refused";
    // The established connection drops (an error while connected closes it).
    void Drop() {
        if (GetParam().error) socket->RaiseError(Error());
        socket->RaiseClosed();
    }
    // The attempt under way fails without ever connecting, and the pump of
    // that frame applies the failure.
    void FailAttempt() {
        if (GetParam().error) {
            socket->RaiseError(Error());
            if (GetParam().errorPumpedFirst) Pump();
        }
        socket->RaiseClosed();
        Pump();
    }
    static Skarn::Socket::SocketException Error() {
        return {std::make_error_code(std::errc::connection_refused), kRefused};
    }
};

TEST_P(ReconnectEndTest, ServerThatStaysDownGetsThreeAttemptsThenTheDisconnect) {
    Established();
    Drop();
    Pump();  // the drop is applied, and the first attempt is due at once
    EXPECT_TRUE(communicator().IsReconnecting());
    EXPECT_TRUE(user->IsLoggedIn()) << "the users keep their state while reconnecting";
    EXPECT_EQ(socket->Connects().size(), 2u);
    EXPECT_EQ(starts, (std::vector<std::int32_t>{1}));

    for (std::int32_t attempt = 2; attempt <= 3; ++attempt) {
        FailAttempt();
        Advance(2.9);
        EXPECT_EQ(socket->Connects().size(), static_cast<std::size_t>(attempt)) << "not before the delay";
        Advance(0.1);
        EXPECT_EQ(socket->Connects().size(), static_cast<std::size_t>(attempt + 1));
        EXPECT_EQ(starts.back(), attempt);
    }
    EXPECT_TRUE(disconnects.empty());
    FailAttempt();  // the third attempt fails too
    Pump();
    Pump();
    // The end that counted first gives the reason.
    const std::string reason = GetParam().errorPumpedFirst ? kRefused : "Disconnected";
    EXPECT_EQ(disconnects, (std::vector<std::string>{reason}));
    EXPECT_FALSE(connector.IsAuthenticate());
    EXPECT_FALSE(communicator().IsReconnecting());
    EXPECT_FALSE(user->IsLoggedIn());
    for (int i = 0; i < 10; ++i) Advance(3.0);
    EXPECT_EQ(socket->Connects().size(), 4u);
    EXPECT_TRUE(finishes.empty());
    EXPECT_EQ(starts, (std::vector<std::int32_t>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Ends, ReconnectEndTest,
                         ::testing::Values(EndCase{"CloseOnly", false, false}, EndCase{"ErrorAndClose", true, false},
                                           EndCase{"ErrorPumpedBeforeTheClose", true, true}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A frame of the lost connection that the receiver took before it saw the
// drop reaches the reconnect updater afterwards. It is no activity of an
// attempt and must not push the scheduled first attempt back by the delay.
TEST_F(ReconnectTest, FrameOfTheLostConnectionDoesNotPostponeTheFirstAttempt) {
    Established();
    socket->RaiseClosed();
    communicator().ApplySocketEvents();  // the drop, without the rest of a pump
    ASSERT_TRUE(communicator().IsReconnecting());
    Skarn::Network::InternalPacket late(Packet(wire::Notice()).SetServiceId(3));
    updater->ReceivePacket(late);
    Pump();
    EXPECT_EQ(starts, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(socket->Connects().size(), 2u);
}

// The recording socket, refusing attempts at once when told: the refusal is
// reported before `Connect` returns, as an I/O thread may report it before the
// pump has finished starting the attempt.
class RefusingSocket final : public Skarn::Socket::ISkarnSocket {
public:
    explicit RefusingSocket(std::shared_ptr<Skarn::Socket::SkarnRecordingSocket> inner) : inner(std::move(inner)) {}
    void Connect(const std::string& ip, int port) override {
        inner->Connect(ip, port);
        if (refuse) inner->RaiseClosed();
    }
    bool IsConnected() const override { return inner->IsConnected(); }
    bool Send(const std::uint8_t* data, std::size_t offset, std::size_t length) override {
        return inner->Send(data, offset, length);
    }
    void Close() override { inner->Close(); }

    std::shared_ptr<Skarn::Socket::SkarnRecordingSocket> inner;
    bool refuse = false;
};

TEST_F(ReconnectTest, AttemptRefusedWhileItStartsStillSchedulesTheNext) {
    auto refusing = std::make_shared<RefusingSocket>(socket);
    Established(refusing);
    refusing->refuse = true;
    socket->RaiseClosed();
    Pump();
    EXPECT_EQ(starts, (std::vector<std::int32_t>{1}));
    Advance(3.0);
    EXPECT_EQ(starts, (std::vector<std::int32_t>{1, 2}));
    Advance(3.0);
    EXPECT_EQ(starts, (std::vector<std::int32_t>{1, 2, 3}));
    Pump();
    EXPECT_EQ(disconnects, (std::vector<std::string>{"Disconnected"})) << "the third refusal gives up";
    EXPECT_FALSE(communicator().IsReconnecting());
}

TEST_F(ReconnectTest, SilentAttemptTimesOutAndCountsAsFailed) {
    Established();
    socket->RaiseClosed();
    Pump();  // attempt 1: the socket never answers
    ASSERT_EQ(socket->Connects().size(), 2u);
    Advance(15.0);
    EXPECT_EQ(socket->Connects().size(), 2u) << "15 s of silence are allowed";
    Advance(0.5);  // the time-out schedules attempt 2, due 3 s later
    Advance(3.0);
    EXPECT_EQ(socket->Connects().size(), 3u);
    EXPECT_EQ(starts, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(ReconnectTest, SwitchedOffOrNobodyLoggedInTakesTheNormalPath) {
    struct Case {
        const char* name;
        int count;
        bool loggedIn;
    };
    for (const Case& c : {Case{"count 0", 0, true}, Case{"no user logged in", 3, false}}) {
        SCOPED_TRACE(c.name);
        connector.config().autoReconnectCount = c.count;
        disconnects.clear();
        socket = std::make_shared<Skarn::Socket::SkarnRecordingSocket>(connector.CurrentSocketEvents());
        Established();
        user->loggedIn = c.loggedIn;
        socket->RaiseClosed();
        EXPECT_FALSE(communicator().IsReconnecting());
        Pump();
        EXPECT_EQ(disconnects, (std::vector<std::string>{"Disconnected"}));
        EXPECT_EQ(socket->Connects().size(), 1u);
        EXPECT_TRUE(starts.empty());
    }
}

TEST_F(ReconnectTest, RefusedReconnectClosesWithoutFurtherAttempts) {
    Established();
    session().Authenticate("device-1", "account-1", kPassword);
    socket->RaiseClosed();
    Pump();                  // attempt 1
    socket->RaiseConnected();
    Pump();                  // the connect result queues the ReconnectReq
    Pump();                  // and it goes out
    wire::ReconnectRes refused;
    refused.set_result_code(wire::RECONNECT_FAIL_CONTENT);
    ServerSends(refused, 1, -1);
    Pump();
    Pump();
    EXPECT_EQ(disconnects, (std::vector<std::string>{"Disconnected"}));
    EXPECT_FALSE(connector.IsAuthenticate());
    EXPECT_FALSE(communicator().IsReconnecting());
    for (int i = 0; i < 10; ++i) Advance(3.0);
    EXPECT_EQ(socket->Connects().size(), 2u);
    EXPECT_TRUE(finishes.empty());
}

// --- Over the loopback TLS peer -------------------------------------------------

class ReconnectTlsTest : public ReconnectTest {
protected:
    LoopbackFramePeer peer;
};

TEST_F(ReconnectTlsTest, PeerCutIsHealedByAReauthenticatedReconnect) {
    peer.OnFrame([](LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Skarn::Network::InternalPacket& frame) {
        if (frame.getHeader().DescId() != -2) return;
        if (frame.getHeader().MsgIndex() == AgentHelper::MsgIndexOf<wire::AuthenticationReq>()) {
            wire::AuthenticationRes res;
            (*res.mutable_service_ids())["game"] = 3;
            p.Reply(id, frame, res);
        } else if (frame.getHeader().MsgIndex() == AgentHelper::MsgIndexOf<wire::ReconnectReq>()) {
            p.Push(id, wire::Notice(), 3);  // a game push while reconnecting: dropped
            wire::ReconnectRes res;
            auto* result = res.add_result_list();
            result->mutable_user_info()->set_service_id(3);
            result->mutable_user_info()->set_sub_id("s1");
            result->mutable_user_info()->set_channel_id("ch2");
            result->set_room_id("room-7");
            *result->add_payload() = LoopbackFramePeer::PayloadFor(wire::Notice());
            p.Reply(id, frame, res);
        }
    });
    Skarn::Socket::SkarnSocketSettings settings;
    settings.extraCaPem = peer.CaCertificatePem();
    auto tls = std::make_shared<Skarn::Socket::SkarnTcpSecureSocket>(connector.CurrentSocketEvents(), settings);
    bool connected = false;
    ASSERT_TRUE(session().Connect("localhost", peer.Port(), tls, [&](SessionAgent&, Skarn::Defines::ResultCodeConnect r) {
        connected = r == Skarn::Defines::ResultCodeConnect::CONNECT_SUCCESS;
    }));
    ASSERT_TRUE(PumpUntil([&] { return connected; }));
    bool authenticated = false;
    session().Authenticate("device-1", "account-1", kPassword, Payload().add(Packet(GameRequest(kIdToken))),
                           [&](SessionAgent&, Skarn::Defines::ResultCodeAuth, const auto&, const std::string&,
                               const Payload&) { authenticated = true; });
    ASSERT_TRUE(PumpUntil([&] { return authenticated; }));
    ASSERT_TRUE(connector.IsAuthenticate());
    auto& restorable = connector.CreateUserAgent<RestorableUser>("game", "s1");
    restorable.loggedIn = true;

    peer.Cut(1);
    const bool finished = PumpUntil([&] { return !finishes.empty(); });
    if (!finished) for (const auto& l : logs) std::printf("LOG %d %s\n", l.level, l.text.c_str());
    ASSERT_TRUE(finished);
    EXPECT_EQ(starts, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(finishes, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(restorable.restored, (std::vector<std::string>{"game/ch2/1/rejoined:room-7"}));
    EXPECT_TRUE(disconnects.empty());
    EXPECT_TRUE(connector.IsAuthenticate());
    EXPECT_TRUE(connector.IsConnected());
    EXPECT_FALSE(communicator().IsReconnecting());
    EXPECT_TRUE(restorable.IsLoggedIn());
    EXPECT_TRUE(Logged("AutoReconnect - ignore : "));

    // The new connection carried the stored credentials and the logged-in user.
    ASSERT_EQ(peer.Transport().ConnectionCount(), 2u);
    std::optional<wire::ReconnectReq> request;
    for (const auto& frame : peer.Frames()) {
        if (frame.connection == 2 && frame.packet.getHeader().MsgIndex() == AgentHelper::MsgIndexOf<wire::ReconnectReq>()) {
            request = Skarn::PacketHelper::GetMessage<wire::ReconnectReq>(const_cast<Packet&>(frame.packet.getPacket()));
        }
    }
    ASSERT_TRUE(request);
    EXPECT_EQ(request->account_id(), "account-1");
    EXPECT_EQ(request->password(), kPassword);
    EXPECT_EQ(request->device_id(), "device-1");
    ASSERT_EQ(request->payload_size(), 1);
    game::SessionAuthenticateReq embedded;
    ASSERT_TRUE(embedded.ParseFromString(request->payload(0).data()));
    EXPECT_EQ(embedded.idtoken(), kIdToken);
    ASSERT_EQ(request->user_list_size(), 1) << "only users that take part are named";
    EXPECT_EQ(request->user_list(0).service_id(), 3);
    EXPECT_EQ(request->user_list(0).sub_id(), "s1");
    EXPECT_EQ(request->user_list(0).user_type(), "player");
    EXPECT_EQ(request->user_list(0).channel_id(), "ch1");
    for (const auto& line : logs) {
        EXPECT_EQ(line.text.find(kPassword), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kIdToken), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace tavor::test
