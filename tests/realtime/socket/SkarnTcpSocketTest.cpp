// The plain TCP socket, which the wrapper creates when given no implementation.
#include "realtime/socket/SkarnTcpSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "realtime/socket/SkarnSocket.h"
#include "realtime/socket/SocketEventRecorder.h"
#include "support/LoopbackTlsPeer.h"

namespace tavor::test {
namespace {

using Kind = SocketEventRecorder::Kind;
using Skarn::Socket::SkarnSocket;
using Skarn::Socket::SkarnTcpSocket;

// The same wrapper runs two sessions in a row, so the recorder's counts and the peer's connection
// numbers build up. Each wait therefore asks for a running total: in the second round two Connect
// events and 4 * 2 = 8 received bytes.
TEST(SkarnTcpSocketTest, WrapperDefaultConnectsPlainTcpByAddressAndByName) {
    LoopbackTlsPeer peer(LoopbackPeerOptions{PeerCertificate::Valid, /*tls=*/false});
    SocketEventRecorder events;
    auto wrapper = events.NewWrapper();

    int expected = 0;
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        ++expected;
        // The number differs per round, -1 then -2, so an event still carrying the first attempt's
        // number fails the check below.
        wrapper->Connect(-expected, host, peer.Port());
        ASSERT_TRUE(events.WaitForCount(Kind::Connect, static_cast<std::size_t>(expected)));
        ASSERT_TRUE(peer.WaitForConnections(static_cast<std::size_t>(expected)));
        const auto* plain = dynamic_cast<SkarnTcpSocket*>(wrapper->Implementation().get());
        ASSERT_NE(plain, nullptr);
        EXPECT_FALSE(plain->IsSecure());
        EXPECT_EQ(events.Events().back().connectSeq, -expected);

        ASSERT_TRUE(wrapper->Send(std::string_view("ping")));
        ASSERT_TRUE(peer.WaitForReceived(expected, 4));
        peer.Send(expected, std::string("pong"));
        ASSERT_TRUE(events.WaitForReceived(4u * static_cast<std::size_t>(expected)));

        wrapper->Close();
        // There is no wait here: Close must have recorded the Disconnect by the time it returns.
        EXPECT_EQ(events.Events().back().kind, Kind::Disconnect);
        EXPECT_EQ(events.Events().back().text, "Disconnected");
        ASSERT_TRUE(peer.WaitForClosed(expected));
    }
    EXPECT_EQ(events.Received(), "pongpong");
    EXPECT_EQ(events.Count(Kind::Error), 0u);
}

TEST(SkarnTcpSocketTest, ClosedPortReportsFailedConnect) {
    SocketEventRecorder events;
    auto wrapper = events.NewWrapper();
    wrapper->Connect(-1, "127.0.0.1", ClosedLoopbackPort());
    ASSERT_TRUE(events.WaitForCount(Kind::Disconnect, 1));
    // The wait is for Disconnect because it comes last; by then the Error must be there too, and a
    // Connect would break the equality.
    EXPECT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Error, Kind::Disconnect}));
    EXPECT_EQ(events.Events().back().text, "Disconnected");
}

}  // namespace
}  // namespace tavor::test
