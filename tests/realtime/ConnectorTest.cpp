// The connector's pump: pings and the silence rule on a hand-advanced engine
// clock (recording socket), socket events as session messages, protocol
// errors, and whole exchanges over the real loopback TLS socket.
#include "realtime/Connector.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "realtime/ConnectorFixture.h"
#include "realtime/queue/ReconnectCommunicationUpdater.h"
#include "realtime/socket/SkarnTcpSocket.h"
#include "support/LoopbackFramePeer.h"

namespace tavor::test {
namespace {

using Skarn::AgentHelper;
using Skarn::Packet;
using Skarn::Defines::ErrorCode;

class ConnectorTest : public ConnectorFixture {
protected:
    // Recounts all recorded frames on each call, so tests compare running totals, not the pings
    // since the last check. Both header ids must match, since a message index alone does not
    // identify a type across protocols.
    std::size_t Pings() const {
        std::size_t n = 0;
        for (const auto& frame : Sent()) {
            if (frame.getHeader().DescId() == -2 && frame.getHeader().MsgIndex() == AgentHelper::MsgIndexOf<wire::Ping>()) ++n;
        }
        return n;
    }
};

TEST_F(ConnectorTest, ReconnectUpdaterExistsFromStartUpWithTheSecondRequestQueue) {
    const auto& managers = communicator().PacketManagers();
    // A fatal check, because the lines below index up to managers[2] and a shorter list would be
    // read past its end.
    ASSERT_EQ(managers.size(), 3u);
    EXPECT_EQ(managers[0], &session().GetPacketManager());
    EXPECT_EQ(managers[1], &communicator().GetReconnectCommunicationUpdater().GetPacketManager());
    EXPECT_EQ(managers[2], &user->GetPacketManager());

    // The configuration alone switches it on.
    connector.config().autoReconnectCount = 1;
    ConnectAndLogIn();
    // No Pump() follows: applying the socket events is enough to switch to reconnecting, before
    // any session message is delivered.
    socket->RaiseClosed();
    communicator().ApplySocketEvents();  // the drop selects the updater
    EXPECT_TRUE(communicator().IsReconnecting());
}

// A packet manager leaves the pump's list when it goes: an updater made and
// dropped while the connector lives (twice, the second replacing the first)
// leaves nothing behind that a later pump would reach (the address sanitizer
// build catches a freed one).
TEST_F(ConnectorTest, ReplacingAnUpdaterTwiceAndPumpingIsSafe) {
    ConnectAndLogIn();
    int notices = 0;
    AgentHelper::AddListener<wire::Notice>(session(), [&](Skarn::Agent&, const wire::Notice&) { ++notices; });
    std::unique_ptr<Skarn::Network::ReconnectCommunicationUpdater> extra;
    for (int round = 0; round < 2; ++round) {
        // The new updater is built before the assignment destroys the old one. In round two the
        // list therefore grows from 4 to 5 and falls back to 4, with the new manager last; a size
        // of 5 here would mean that the old one never left.
        extra = std::make_unique<Skarn::Network::ReconnectCommunicationUpdater>(connector.core());
        ASSERT_EQ(communicator().PacketManagers().size(), 4u);
        EXPECT_EQ(communicator().PacketManagers().back(), &extra->GetPacketManager());
        ServerSends(wire::Notice(), 0, -1);  // traffic through every step
        Advance(3.0);
    }
    extra.reset();
    EXPECT_EQ(communicator().PacketManagers().size(), 3u);
    ServerSends(wire::Notice(), 0, -1);
    Advance(3.0);
    // Two notices from the loop and one after the updater was dropped, so none was lost or
    // delivered twice while the list changed.
    EXPECT_EQ(notices, 3);
    EXPECT_TRUE(connector.IsConnected());
}

TEST_F(ConnectorTest, NoPingBeforeAuthenticationOrWithIntervalZero) {
    Pump();  // before any connection: nothing to do, nothing thrown
    // The two conditions are tried one at a time. Here the interval is still 3 and only
    // authentication is missing, so 15 seconds of pumping must stay silent; below, the session is
    // authenticated and only the interval of 0 holds the pings back.
    ConnectAndLogIn(/*authenticate=*/false, false);
    for (int i = 0; i < 5; ++i) Advance(3.0);
    EXPECT_EQ(Pings(), 0u);
    connector.config().pingInterval = 0;
    session().SetAuthenticated(true);
    for (int i = 0; i < 5; ++i) Advance(3.0);
    EXPECT_EQ(Pings(), 0u);
}

TEST_F(ConnectorTest, PingsEveryThreeSecondsAndClosesAfterTheSixthUnanswered) {
    ConnectAndLogIn();
    bool closed = false;
    std::string reason;
    // This close comes from the client's own silence rule, not from a server order, so the
    // listener must see force as false.
    session().onDisconnectListeners += [&](Skarn::Session::SessionAgent&, const std::string& r, bool force, const Skarn::Payload&) {
        closed = true;
        reason = r;
        EXPECT_FALSE(force);
    };
    Pump();  // t = 0: first ping at once
    EXPECT_EQ(Pings(), 1u);
    Advance(2.9);
    EXPECT_EQ(Pings(), 1u);
    for (int i = 0; i < 5; ++i) {
        // The first step only completes the 2.9 seconds above to t = 3, and the other four are
        // full intervals. With the ping at t = 0 that makes 1 + 5 = 6.
        Advance(i == 0 ? 0.1 : 3.0);  // t = 3, 6, 9, 12, 15
    }
    EXPECT_EQ(Pings(), 6u);
    EXPECT_TRUE(connector.IsConnected()) << "six pings may go unanswered";
    // The limit in GameConfig() is 5. At t = 15 five pings are unanswered and the sixth still goes
    // out; at t = 15.1 the count of six is over the limit, and the close does not wait for the
    // next ping at t = 18.
    Advance(0.1);
    EXPECT_FALSE(connector.IsConnected()) << "closed at the first pump after the sixth ping";
    // The socket is already closed, but listeners hear of it through a session message, so the
    // test pumps once more before it looks at what they recorded.
    Pump();
    EXPECT_TRUE(closed);
    EXPECT_EQ(reason, "Disconnected");
    EXPECT_FALSE(connector.IsAuthenticate());
    EXPECT_FALSE(user->IsLoggedIn());
}

TEST_F(ConnectorTest, AnyReceivedByteRestartsTheSilenceCount) {
    ConnectAndLogIn();
    Pump();
    for (int i = 0; i < 4; ++i) Advance(3.0);  // five pings
    socket->RaiseReceived({0x00});             // one byte of some frame
    Pump();                                    // applied: no ping due yet
    // One byte is less than a frame, so nothing was parsed or delivered; the count falls to 0 on
    // raw traffic alone.
    EXPECT_EQ(communicator().GetNormalCommunicationUpdater().GetPingSendCount(), 0);
    // The byte came at t = 12, so these steps send pings one to six at t = 15 to 30 and the close
    // falls at t = 30.1. Without the restart, the ping at t = 15 would have been the sixth and the
    // connection would be gone by t = 18.
    for (int i = 0; i < 6; ++i) Advance(3.0);
    EXPECT_TRUE(connector.IsConnected());
    Advance(0.1);
    EXPECT_FALSE(connector.IsConnected());
}

TEST_F(ConnectorTest, SocketEventsBecomeSessionMessages) {
    std::vector<std::pair<bool, std::int32_t>> connects;
    // The connect result travels as an ordinary packet with a serialized message, so it is heard
    // through a packet listener. Its Seq() is the number given to Connect(), which tells the
    // attempts apart.
    AgentHelper::AddPacketListener<iproto::InternalConnect>(session(), [&](Skarn::Network::InternalPacket& p) {
        iproto::InternalConnect message;
        ASSERT_TRUE(message.ParseFromString(p.getBytes()));
        EXPECT_EQ(p.ServiceId(), -1);
        connects.emplace_back(message.result(), p.Seq());
    });
    std::vector<std::string> disconnects;
    session().onDisconnectListeners += [&](Skarn::Session::SessionAgent&, const std::string& r, bool, const Skarn::Payload&) {
        disconnects.push_back(r);
    };

    // A failed attempt: connect result false with the attempt's seq.
    communicator().Connect(-2, "127.0.0.1", 1, socket);
    // The socket closes without ever having connected, so this must come out as a failed connect
    // result and not as a disconnect.
    socket->RaiseClosed();
    EXPECT_TRUE(connects.empty()) << "delivered at the next pump, not on the socket's call";
    Pump();
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0], std::make_pair(false, -2));
    EXPECT_TRUE(disconnects.empty());

    // An established connection: connect result true, then a socket close.
    communicator().Connect(-3, "127.0.0.1", 1, socket);
    socket->RaiseConnected();
    Pump();
    ASSERT_EQ(connects.size(), 2u);
    EXPECT_EQ(connects[1], std::make_pair(true, -3));
    connector.core().agentManager().AddServiceId("game", 3);
    session().SetAuthenticated(true);
    user->loggedIn = true;
    int oneShot = 0;
    // Filed under -3, the seq of the connection now open, not under the -2 of the failed attempt.
    session().AddDisconnectCallback(-3, [&](Skarn::Session::SessionAgent&, const std::string& r, bool, const Skarn::Payload&) {
        EXPECT_EQ(r, "Disconnected");
        ++oneShot;
    });
    socket->RaiseClosed();
    // Three states: -1 if the listener never ran, 1 if it still saw the user logged in, 0 if the
    // login was already gone. It is added after RaiseClosed() but before the pump, which is early
    // enough because the close is not yet delivered.
    int loggedInWhenHeard = -1;
    session().onDisconnectListeners += [&](Skarn::Session::SessionAgent&, const std::string&, bool, const Skarn::Payload&) {
        loggedInWhenHeard = user->IsLoggedIn() ? 1 : 0;
    };
    Pump();
    EXPECT_EQ(loggedInWhenHeard, 0) << "login state goes with the socket, before anyone hears of the close";
    EXPECT_EQ(disconnects, (std::vector<std::string>{"Disconnected"}));
    EXPECT_EQ(oneShot, 1) << "the one-shot callback filed under the connect seq";
    EXPECT_FALSE(connector.IsAuthenticate());
    // The same RaiseClosed() that gave a failed connect result above adds none here, since this
    // connection had been established.
    EXPECT_EQ(connects.size(), 2u);
}

TEST_F(ConnectorTest, SilentCloseAndCloseSocket) {
    std::vector<std::string> disconnects;
    session().onDisconnectListeners += [&](Skarn::Session::SessionAgent&, const std::string& r, bool, const Skarn::Payload&) {
        disconnects.push_back(r);
    };
    ConnectAndLogIn();
    communicator().Connect(-3, "127.0.0.1", 1, socket);  // closes the old socket silently
    socket->RaiseConnected();
    Pump();
    // Replacing a live socket must not look like a lost connection to the listeners, although a
    // new connect result was delivered in this pump.
    EXPECT_TRUE(disconnects.empty());
    connector.CloseSocket();
    // Authentication is dropped inside CloseSocket() itself, while the disconnect message waits
    // for the next pump.
    EXPECT_FALSE(connector.IsAuthenticate());
    Pump();
    EXPECT_EQ(disconnects.size(), 1u);
}

TEST_F(ConnectorTest, ProtocolErrorClosesTheConnectionAndNothingBehindItIsDelivered) {
    ConnectAndLogIn();
    int notices = 0;
    AgentHelper::AddListener<wire::Notice>(session(), [&](Skarn::Agent&, const wire::Notice&) { ++notices; });
    bool closed = false;
    session().onDisconnectListeners += [&](Skarn::Session::SessionAgent&, const std::string&, bool, const Skarn::Payload&) {
        closed = true;
    };
    // A frame whose header is not protobuf, then a valid push.
    socket->RaiseReceived({0x02, 0x00, 0x00, 0xff, 0xff});
    // Both frames are in before the pump runs, so the valid one is already waiting when the broken
    // one is met. Were the stream read on after the error, the notice would be counted.
    ServerSends(wire::Notice(), 0, -1);
    Pump();
    // The three bytes 02 00 00 announce a header of 2 bytes, which therefore starts at offset 3.
    // Its bytes ff ff both have the varint continuation bit set, so the protobuf field tag never
    // ends and decoding fails.
    EXPECT_FALSE(connector.IsConnected());
    // What failed and where: the header of the stream's first frame.
    EXPECT_TRUE(Logged("ProtocolError: header of 2 bytes does not decode at offset 3"));
    Pump();
    EXPECT_TRUE(closed);
    EXPECT_EQ(notices, 0);
}

// --- Over the real loopback TLS socket ---------------------------------------

class ConnectorTlsTest : public ConnectorFixture {
protected:
    // Pumps until `done` or a deadline; false on the deadline.

    void ConnectTls() {
        Skarn::Socket::SkarnSocketSettings settings;
        // The peer's certificate is signed by its own CA, which has to be added here for the
        // handshake to verify it.
        settings.extraCaPem = peer.CaCertificatePem();
        // The socket is built with this connector's event sink, so what its I/O thread reports is
        // queued for this connector's pump.
        tls = std::make_shared<Skarn::Socket::SkarnTcpSecureSocket>(connector.CurrentSocketEvents(), settings);
        AgentHelper::AddPacketListener<iproto::InternalConnect>(session(), [this](Skarn::Network::InternalPacket& p) {
            iproto::InternalConnect message;
            // A failed attempt leaves the flag false, so the wait below runs to its deadline and
            // fails there.
            connected = message.ParseFromString(p.getBytes()) && message.result();
        });
        communicator().Connect(-2, "localhost", peer.Port(), tls);
        ASSERT_TRUE(PumpUntil([&] { return connected; })) << "no connect result";
        // No authentication or login goes over the wire. The state they would leave is set by
        // hand, so the first frames the peer sees are those of the test itself.
        connector.core().agentManager().AddServiceId("game", 3);
        session().SetAuthenticated(true);
        user->loggedIn = true;
    }

    LoopbackFramePeer peer;
    std::shared_ptr<Skarn::Socket::SkarnTcpSecureSocket> tls;
    bool connected = false;
};

TEST_F(ConnectorTlsTest, RequestsRepliesAndPushesOverTls) {
    // Pings would show up among the frames the peer records, and the test expects exactly two. The
    // interval is set before connecting so that none can slip in.
    connector.config().pingInterval = 0;
    // The server answers every game request by seq, the second one with an error.
    peer.OnFrame([](LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Skarn::Network::InternalPacket& frame) {
        if (frame.getHeader().DescId() != 2) return;
        // Seq 1 is answered with code 0, which the client reports as SUCCESS, and seq 2 with 5,
        // which arrives as SYSTEM_ERROR.
        p.Reply(id, frame, game::SessionAuthenticateRes(), frame.Seq() == 2 ? 5 : 0);
        if (frame.Seq() == 1) p.Push(id, wire::Notice(), 3);
    });
    ConnectTls();
    // The socket has its own I/O thread, yet callbacks must run on the thread that pumps. Each
    // callback compares against this id.
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> events;
    AgentHelper::AddListener<wire::Notice>(*user, [&](Skarn::Agent&, const wire::Notice&) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        events.push_back("push");
    });
    std::vector<ErrorCode> replies;
    auto onReply = [&](Skarn::Agent&, Packet&, ErrorCode e) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        replies.push_back(e);
        events.push_back("reply");
    };
    ASSERT_TRUE(AgentHelper::Request(*user, Packet(GameRequest()), onReply));
    ASSERT_TRUE(AgentHelper::Request(*user, Packet(GameRequest()), onReply));
    // Waits for all three events, two replies and one push. Only the first place is checked
    // afterwards; whether the push comes before the second reply is left open.
    ASSERT_TRUE(PumpUntil([&] { return replies.size() == 2 && events.size() == 3; }));
    EXPECT_EQ(replies, (std::vector<ErrorCode>{ErrorCode::SUCCESS, ErrorCode::SYSTEM_ERROR}));
    EXPECT_EQ(events.front(), "reply");

    const auto frames = peer.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].packet.Seq(), 1);
    EXPECT_EQ(frames[1].packet.Seq(), 2);
    EXPECT_EQ(frames[0].packet.ServiceId(), 3);
}

TEST_F(ConnectorTlsTest, GarbageFromTheServerClosesTheConnection) {
    connector.config().pingInterval = 0;
    ConnectTls();
    // The connect result is the client's view. The peer must have the connection too before the
    // test can address it as 1.
    ASSERT_TRUE(peer.Transport().WaitForConnections(1));
    bool closed = false;
    session().onDisconnectListeners += [&](Skarn::Session::SessionAgent&, const std::string&, bool, const Skarn::Payload&) {
        closed = true;
    };
    // The length is given because the data holds zero bytes; built from the literal alone, the
    // string would end after its first byte.
    peer.SendGarbage(1, std::string("\x03\x00\x00\xff\xff\xff", 6));
    ASSERT_TRUE(PumpUntil([&] { return closed; }));
    EXPECT_FALSE(connector.IsConnected());
    EXPECT_TRUE(peer.Transport().WaitForClosed(1));
}

TEST_F(ConnectorTlsTest, ServerCutIsReportedAsASessionDisconnect) {
    connector.config().pingInterval = 0;
    ConnectTls();
    ASSERT_TRUE(peer.Transport().WaitForConnections(1));
    std::vector<Skarn::Payload> payloads;
    std::string reason;
    session().onDisconnectListeners += [&](Skarn::Session::SessionAgent&, const std::string& r, bool, const Skarn::Payload& p) {
        reason = r;
        payloads.push_back(p);
    };
    std::vector<ErrorCode> replies;
    ASSERT_TRUE(AgentHelper::Request(*user, Packet(GameRequest()), [&](Skarn::Agent&, Packet&, ErrorCode e) { replies.push_back(e); }));
    // The peer has no frame handler in this test, so the request stays unanswered. Cutting before
    // it is in flight would leave nothing for the close to flush.
    ASSERT_TRUE(PumpUntil([&] { return user->GetPacketManager().HasRequestInFlight(); }));
    peer.Cut(1);
    ASSERT_TRUE(PumpUntil([&] { return !payloads.empty(); }));
    EXPECT_EQ(reason, "Disconnected");
    EXPECT_FALSE(user->GetPacketManager().HasRequestInFlight()) << "the close flushes the request";
    EXPECT_FALSE(user->IsLoggedIn());
    // The flushed request ends without its callback being run, so callers learn of the loss from
    // the disconnect alone.
    EXPECT_TRUE(replies.empty());
}

// The server hanging up while the connector is destroyed: the socket's I/O
// thread may be inside a callback at that moment and must not reach freed
// state (caught by the sanitizer builds, and as a crash otherwise).
TEST(ConnectorLifetimeTest, DestroyingTheConnectorWhileTheServerHangsUpIsSafe) {
    // Where the I/O thread stands when the connector goes differs from run to run, so the race is
    // tried ten times.
    for (int round = 0; round < 10; ++round) {
        LoopbackFramePeer peer;
        // Declared before the connector, which reads it through the clock lambda, so that it is
        // destroyed after it. The same holds for the peer.
        double now = 0;
        auto connector = std::make_unique<Skarn::Connector>(Skarn::ConnectorConfig{}, [&now] { return now; });
        Skarn::Socket::SkarnSocketSettings settings;
        settings.extraCaPem = peer.CaCertificatePem();
        connector->core().communicator().Connect(
            -2, "127.0.0.1", peer.Port(),
            std::make_shared<Skarn::Socket::SkarnTcpSecureSocket>(connector->CurrentSocketEvents(), settings));
        ASSERT_TRUE(peer.Transport().WaitForConnections(1));
        peer.Cut(1);
        // No pump runs in between, so the hang-up may still be on its way while the connector and
        // its socket are torn down.
        connector.reset();
    }
}

}  // namespace
}  // namespace tavor::test
