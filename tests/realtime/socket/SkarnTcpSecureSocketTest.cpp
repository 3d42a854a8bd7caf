// The TLS socket over real loopback TLS, through the socket wrapper.
#include "realtime/socket/SkarnTcpSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "base.pb.h"
#include "realtime/socket/SkarnSocket.h"
#include "realtime/socket/SocketEventRecorder.h"
#include "realtime/wire/FrameWriter.h"
#include "realtime/wire/InternalPacketParser.h"
#include "support/LoopbackFramePeer.h"
#include "support/LoopbackTlsPeer.h"

namespace tavor::test {
namespace {

using Kind = SocketEventRecorder::Kind;
using Skarn::Socket::SkarnSocket;
using Skarn::Socket::SkarnSocketSettings;
using Skarn::Socket::SkarnTcpSecureSocket;

// Fixture for the tests below: `events` records what `wrapper` reports, and each test builds its
// own peer and TLS socket around them. Recorded events and peer connections add up over a whole
// test, so a second connect waits for a count of 2, not 1.
class SecureSocketTest : public ::testing::Test {
protected:
    // A host other than localhost is reached at the peer's 127.0.0.1 through
    // the connect-address seam, and still verified under its own name.
    std::shared_ptr<SkarnTcpSecureSocket> MakeSecure(const LoopbackTlsPeer& peer, bool trustTestCa = true,
                                                     std::chrono::milliseconds connectTimeout = SkarnSocketSettings{}.connectTimeout,
                                                     const std::string& host = "localhost") {
        SkarnSocketSettings settings;
        // Without the extra CA, the peer's certificate can verify only through the system roots,
        // which is how a refusal case gets a valid certificate rejected.
        if (trustTestCa) settings.extraCaPem = peer.CaCertificatePem();
        settings.connectTimeout = connectTimeout;
        if (host != "localhost" && host != "127.0.0.1") settings.connectAddress = "127.0.0.1";
        // The event source belongs to the wrapper held at this moment; a test that later replaces
        // `wrapper` leaves this socket tied to the earlier one.
        return std::make_shared<SkarnTcpSecureSocket>(wrapper->EventsOfThis(), settings);
    }

    // Connects and waits for the connected event and the peer's side.
    void ConnectTo(LoopbackTlsPeer& peer, const std::shared_ptr<SkarnTcpSecureSocket>& secure, const std::string& host,
                   std::size_t expectedConnections = 1) {
        wrapper->Connect(-3, host, peer.Port(), secure);
        // A failed ASSERT in a helper returns from the helper alone, so the calling test body
        // still runs on after it.
        ASSERT_TRUE(events.WaitForCount(Kind::Connect, expectedConnections)) << "no connected event";
        // The client can report its connection before the peer has recorded its own side, and
        // tests use peer connection numbers, counted from 1, right after this returns.
        ASSERT_TRUE(peer.WaitForConnections(expectedConnections)) << "peer saw no connection";
    }

    // Must stay declared ahead of `wrapper`: the initializer of `wrapper` calls it, and reverse
    // destruction order lets the recorder outlive the fixture's hold on the wrapper.
    SocketEventRecorder events;
    std::shared_ptr<SkarnSocket> wrapper = events.NewWrapper();
};

class SecureSocketHostTest : public SecureSocketTest, public ::testing::WithParamInterface<const char*> {};

// Runs once per host form, as both the connection and the certificate check must work for a name
// and for an address literal.
TEST_P(SecureSocketHostTest, ConnectsAndCarriesBytesBothWays) {
    LoopbackTlsPeer peer;
    auto secure = MakeSecure(peer);
    ASSERT_FALSE(wrapper->IsConnected());
    ConnectTo(peer, secure, GetParam());

    EXPECT_TRUE(wrapper->IsConnected());
    const auto connected = events.Events().front();
    EXPECT_EQ(connected.kind, Kind::Connect);
    EXPECT_EQ(connected.connectSeq, -3);
    EXPECT_NE(connected.thread, std::this_thread::get_id()) << "events come from the I/O thread";
    // SNI for a host name only; never for an address literal.
    EXPECT_EQ(peer.ServerName(1), std::string(GetParam()) == "localhost" ? "localhost" : "");

    // The explicit length keeps the embedded NUL: 5 + 1 + 5 = 11 bytes, where a plain C string
    // would end after "hello".
    ASSERT_TRUE(wrapper->Send(std::string_view("hello\0world", 11)));
    ASSERT_TRUE(wrapper->Send(std::string_view("!")));
    // 11 bytes from the first send plus 1 from the second; the peer sees one ordered stream with
    // no boundary between the two sends.
    ASSERT_TRUE(peer.WaitForReceived(1, 12));
    const auto got = peer.Received(1);
    EXPECT_EQ(std::string(got.begin(), got.end()), std::string("hello\0world!", 12));

    // Larger than one read buffer, so it arrives in several chunks.
    std::string big(100000, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values before repeating (i = 36 gives
    // 252, i = 37 gives 259, cut to 3), so lost or misordered data shows up in the comparison
    // unless it shifts by a multiple of 256.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    peer.Send(1, big);
    ASSERT_TRUE(events.WaitForReceived(big.size()));
    EXPECT_EQ(events.Received(), big);
    EXPECT_EQ(events.Count(Kind::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(AddressAndName, SecureSocketHostTest, ::testing::Values("127.0.0.1", "localhost"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Goes through std::string to compare text; comparing the raw `const
                             // char*` values would compare pointers.
                             return std::string(info.param) == "localhost" ? "ByName" : "ByAddress";
                         });

TEST_F(SecureSocketTest, ClientCloseRaisesDisconnectedBeforeReturning) {
    LoopbackTlsPeer peer;
    auto secure = MakeSecure(peer);
    ConnectTo(peer, secure, "127.0.0.1");

    wrapper->Close();
    // No wait: the closed event is raised by Close itself, on this thread.
    const auto all = events.Events();
    ASSERT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Connect, Kind::Disconnect}));
    EXPECT_EQ(all.back().text, "Disconnected");
    EXPECT_EQ(all.back().thread, std::this_thread::get_id());
    EXPECT_FALSE(wrapper->IsConnected());
    EXPECT_FALSE(wrapper->Send(std::string_view("late")));

    ASSERT_TRUE(peer.WaitForClosed(1)) << "peer did not see the close";
    wrapper->Close();  // a second close of the same attempt raises nothing
    EXPECT_EQ(events.Count(Kind::Disconnect), 1u);
}

// A connection ended from the peer's side counts as an ordinary end: one Disconnect with the same
// text as a local close, and no Error ahead of it.
TEST_F(SecureSocketTest, PeerCutRaisesDisconnectedWithoutError) {
    LoopbackTlsPeer peer;
    auto secure = MakeSecure(peer);
    ConnectTo(peer, secure, "localhost");

    peer.Cut(1);
    ASSERT_TRUE(events.WaitForCount(Kind::Disconnect, 1));
    EXPECT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Connect, Kind::Disconnect}));
    EXPECT_EQ(events.Events().back().text, "Disconnected");
    EXPECT_FALSE(wrapper->IsConnected());

    wrapper->Close();  // already closed by the peer: no second event
    EXPECT_EQ(events.Count(Kind::Disconnect), 1u);
}

TEST_F(SecureSocketTest, ClosedPortReportsFailedConnect) {
    LoopbackTlsPeer peer;  // only for its CA; nothing listens on the port below
    auto secure = MakeSecure(peer);
    wrapper->Connect(-5, "127.0.0.1", ClosedLoopbackPort(), secure);

    // Disconnect is the last event of a failed attempt, so waiting for it makes the exact list
    // checked next complete. No Connect may appear in that list.
    ASSERT_TRUE(events.WaitForCount(Kind::Disconnect, 1));
    EXPECT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Error, Kind::Disconnect}));
    EXPECT_FALSE(wrapper->IsConnected());
    EXPECT_EQ(wrapper->ConnectSeq(), -5);
}

TEST_F(SecureSocketTest, BadAddressOrPortFailsAsEventsNotCrash) {
    LoopbackTlsPeer peer;
    auto secure = MakeSecure(peer);
    // An empty host, port 0 and a port above the 16-bit limit of 65535. The first element spells
    // out the pair type because the list's type is deduced from it.
    for (const auto& [host, port] : {std::pair<std::string, int>{"", 443}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}}) {
        SCOPED_TRACE(host + ":" + std::to_string(port));
        // One recorder and one socket serve all three rounds, so each round waits for one
        // Disconnect more than it started with; this also shows that a failed attempt leaves the
        // socket usable.
        const std::size_t before = events.Count(Kind::Disconnect);
        wrapper->Connect(-1, host, port, secure);
        ASSERT_TRUE(events.WaitForCount(Kind::Disconnect, before + 1));
        EXPECT_FALSE(wrapper->IsConnected());
    }
    EXPECT_EQ(events.Count(Kind::Connect), 0u);
    EXPECT_EQ(events.Count(Kind::Error), 3u);
}

// One certificate the client must refuse. `host` is both the name asked for and the name verified,
// and `reason` is looked for as a part of the error text, so other words may surround it.
struct RefusalCase {
    PeerCertificate certificate;
    bool trustTestCa;
    const char* host;
    const char* reason;  // OpenSSL's verify text
};

// Knows only the one literal used in the cases; another address would be labelled `ByName` in the
// test names.
bool IsAddress(const std::string& host) { return host == "127.0.0.1"; }

std::string NameOf(const RefusalCase& c) {
    // Indexed by the numeric value of `PeerCertificate`, so the entries must follow the
    // enumerators' order, and a new enumerator needs an entry at its own position.
    static const char* const kNames[] = {"Valid",    "Expired",
                                         "WrongHost", "Untrusted",
                                         "Wildcard", "PartialWildcardPrefix",
                                         "PartialWildcardSuffix"};
    // GoogleTest needs distinct names made of letters, digits and underscores. The two `WrongHost`
    // cases differ only in their host, so the suffix is what separates `WrongHostByName` from
    // `WrongHostByAddress`.
    return std::string(kNames[static_cast<int>(c.certificate)]) + (c.trustTestCa ? "" : "WithoutTestCa") +
           (IsAddress(c.host) ? "ByAddress" : "ByName");
}
// Test listings and failures name the case, not its bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << NameOf(c); }
std::string RefusalName(const ::testing::TestParamInfo<RefusalCase>& info) { return NameOf(info.param); }

class SecureSocketRefusalTest : public SecureSocketTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SecureSocketRefusalTest, RefusesCertificateThatDoesNotVerify) {
    const RefusalCase& c = GetParam();
    LoopbackTlsPeer peer(LoopbackPeerOptions{c.certificate});
    // The default timeout is spelled out only because `host` comes after it in the parameter list.
    auto secure = MakeSecure(peer, c.trustTestCa, SkarnSocketSettings{}.connectTimeout, c.host);
    wrapper->Connect(-2, c.host, peer.Port(), secure);

    ASSERT_TRUE(events.WaitForCount(Kind::Disconnect, 1));
    ASSERT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Error, Kind::Disconnect}));
    EXPECT_NE(events.Events().front().text.find(c.reason), std::string::npos) << events.Events().front().text;
    EXPECT_FALSE(wrapper->IsConnected());
    // The peer notes the aborted handshake on its own time, so this waits first; the zero
    // connection count after it then shows that no TLS session was completed.
    EXPECT_TRUE(peer.WaitForHandshakeFailures(1)) << "the handshake should have been aborted";
    EXPECT_EQ(peer.ConnectionCount(), 0u);
}

// `WrongHost` is listed for a name and for an address because the two are matched separately and
// fail with different texts. Checking the text matters: it tells a refusal for the intended reason
// from one for some other cause.
INSTANTIATE_TEST_SUITE_P(
    Certificates, SecureSocketRefusalTest,
    ::testing::Values(RefusalCase{PeerCertificate::Expired, true, "localhost", "certificate has expired"},
                      RefusalCase{PeerCertificate::WrongHost, true, "localhost", "hostname mismatch"},
                      RefusalCase{PeerCertificate::WrongHost, true, "127.0.0.1", "IP address mismatch"},
                      RefusalCase{PeerCertificate::Untrusted, true, "localhost", "self-signed certificate"},
                      // The system roots alone do not know the test CA.
                      RefusalCase{PeerCertificate::Valid, false, "127.0.0.1", "unable to get local issuer certificate"},
                      // A wildcard is a whole leftmost label or nothing.
                      RefusalCase{PeerCertificate::PartialWildcardPrefix, true, "foo.example.test", "hostname mismatch"},
                      RefusalCase{PeerCertificate::PartialWildcardSuffix, true, "foo.example.test", "hostname mismatch"}),
    RefusalName);

// The control for the partial wildcards above: through the same seam, a
// whole-label wildcard verifies, under the name given (sent as SNI).
TEST_F(SecureSocketTest, WholeLabelWildcardVerifiesThroughTheConnectAddressSeam) {
    LoopbackTlsPeer peer(LoopbackPeerOptions{PeerCertificate::Wildcard});
    auto secure = MakeSecure(peer, true, SkarnSocketSettings{}.connectTimeout, "foo.example.test");
    ConnectTo(peer, secure, "foo.example.test");
    EXPECT_EQ(peer.ServerName(1), "foo.example.test");
    EXPECT_EQ(events.Count(Kind::Error), 0u);

    // A name the wildcard does not cover (two labels deep) is refused.
    wrapper->Connect(-3, "foo.bar.example.test", peer.Port(), secure);
    ASSERT_TRUE(events.WaitForCount(Kind::Disconnect, 1));
    // The Connect is from the first attempt. Connecting over that open session adds no Disconnect,
    // so the only one here ends the refused attempt, and index 1 is its Error.
    ASSERT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Connect, Kind::Error, Kind::Disconnect}));
    const std::string refusal = events.Events()[1].text;
    EXPECT_NE(refusal.find("hostname mismatch"), std::string::npos) << refusal;
}

TEST_F(SecureSocketTest, SameSecureSocketReconnectsWithNewSession) {
    LoopbackTlsPeer peer;
    auto secure = MakeSecure(peer);
    ConnectTo(peer, secure, "127.0.0.1");
    wrapper->Close();
    // Lets the first session end at the peer before the second starts, so connection 2 is clearly
    // the new one.
    ASSERT_TRUE(peer.WaitForClosed(1));

    wrapper->Connect(-4, "localhost", peer.Port(), secure);
    ASSERT_TRUE(events.WaitForCount(Kind::Connect, 2));
    ASSERT_TRUE(peer.WaitForConnections(2));
    EXPECT_EQ(events.Events().back().connectSeq, -4);
    ASSERT_TRUE(wrapper->Send(std::string_view("again")));
    ASSERT_TRUE(peer.WaitForReceived(2, 5));
    // The five bytes of "again" must reach connection 2 alone; the closed session gets none of
    // them.
    EXPECT_TRUE(peer.Received(1).empty());
    EXPECT_EQ(peer.ServerName(2), "localhost");
}

TEST_F(SecureSocketTest, ConnectOverAnOpenSessionReplacesItSilently) {
    LoopbackTlsPeer peer;
    auto secure = MakeSecure(peer);
    ConnectTo(peer, secure, "127.0.0.1");

    wrapper->Connect(-6, "127.0.0.1", peer.Port(), secure);
    ASSERT_TRUE(events.WaitForCount(Kind::Connect, 2));
    ASSERT_TRUE(peer.WaitForClosed(1)) << "the first session should be closed";
    // Unlike `Close`, which raises Disconnect, replacing a session tells the receiver only about
    // the new connection. It is read after the peer has seen the old session end.
    EXPECT_EQ(events.Count(Kind::Disconnect), 0u) << "a replaced session raises nothing";
    EXPECT_TRUE(wrapper->IsConnected());
}

TEST_F(SecureSocketTest, StalledHandshakeEndsAtTheConnectTimeout) {
    LoopbackTlsPeer peer(LoopbackPeerOptions{PeerCertificate::Valid, true, /*answerHandshake=*/false});
    auto secure = MakeSecure(peer, true, std::chrono::milliseconds(200));
    wrapper->Connect(-7, "127.0.0.1", peer.Port(), secure);
    // Shows that TCP was accepted, so the 200 ms limit runs out during the handshake: the connect
    // timeout has to cover that stage too.
    ASSERT_TRUE(peer.WaitForTcpAccepts(1));

    ASSERT_TRUE(events.WaitForCount(Kind::Disconnect, 1));
    EXPECT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Error, Kind::Disconnect}));
    EXPECT_NE(events.Events().front().text.find("timed out"), std::string::npos) << events.Events().front().text;
}

TEST_F(SecureSocketTest, DestroyingAConnectedSocketStopsItsSession) {
    LoopbackTlsPeer peer;
    {
        auto secure = MakeSecure(peer);
        ConnectTo(peer, secure, "127.0.0.1");
        // The old wrapper goes first, while `secure` still holds the socket; the socket itself
        // goes at the closing brace. Both wrappers report to the same recorder, so the zero count
        // below covers the old one as well.
        wrapper = events.NewWrapper();  // drops the only other owner
    }
    EXPECT_TRUE(peer.WaitForClosed(1));
    EXPECT_EQ(events.Count(Kind::Disconnect), 0u) << "no event reaches a destroyed wrapper";
}


// The frame-level peer over the real socket: the client's frame reaches the
// peer's splitter, and the peer's answer, push, compressed body and
// MultiMessage reach the client's splitter intact.
TEST_F(SecureSocketTest, CarriesFramesBothWaysThroughTheRealCodec) {
    namespace wire = com::velgrin::skarn::common::protocol;
    LoopbackFramePeer peer;
    // Set before the client connects, so a request cannot arrive ahead of it. One request sets off
    // three frames: the reply, a compressed push and a MultiMessage.
    peer.OnFrame([](LoopbackFramePeer& self, int connection, const Skarn::Network::InternalPacket& request) {
        wire::Notice answer;
        answer.set_message("answer");
        self.Reply(connection, request, answer);
        wire::Notice pushed;
        pushed.set_message(std::string(3000, 'z'));  // compresses well
        self.SendCompressed(connection, LoopbackFramePeer::HeaderFor(pushed), pushed.SerializeAsString());
        wire::Notice first, second;
        first.set_message("first");
        second.set_message("second");
        wire::Header outer;
        outer.set_seq(request.Seq());
        // The parts are handed over with number 2 ahead of number 1, yet the client must read
        // "first", "second", "answer": the numbers decide the order, and the last argument comes
        // at the end.
        self.SendMultiMessage(connection, outer,
                              {LoopbackFramePeer::PayloadFor(second, 2), LoopbackFramePeer::PayloadFor(first, 1)},
                              LoopbackFramePeer::PayloadFor(answer));
    });
    // `MakeSecure` takes a `LoopbackTlsPeer`, so the settings are filled in here for the
    // frame-level peer.
    SkarnSocketSettings settings;
    settings.extraCaPem = peer.CaCertificatePem();
    auto secure = std::make_shared<SkarnTcpSecureSocket>(wrapper->EventsOfThis(), settings);
    wrapper->Connect(-1, "localhost", peer.Port(), secure);
    ASSERT_TRUE(events.WaitForCount(Kind::Connect, 1));

    // The peer reads back 3 as the message index, 7 as the service id, "sub" as the sub id and 41
    // as the seq.
    const auto frame = Skarn::Network::FrameWriter::Encode("", -2, 3, 7, "sub", 20, 0, 0, 41);  // Ping
    ASSERT_TRUE(wrapper->Send(std::string_view(frame.bytes)));
    ASSERT_TRUE(peer.WaitForFrames(1));
    const auto request = peer.Frames().front().packet;
    EXPECT_EQ(request.Seq(), 41);
    EXPECT_EQ(request.ServiceId(), 7);
    EXPECT_EQ(request.SubId(), "sub");
    EXPECT_EQ(request.getPacket().GetMsgIndex(), 3);

    Skarn::Network::InternalPacketParser parser;
    std::vector<Skarn::Network::InternalPacket> got;
    std::size_t fed = 0;
    const auto deadline = std::chrono::steady_clock::now() + SocketEventRecorder::kWait;
    while (got.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        // Waits for at least one byte beyond those already parsed; a 500 ms timeout just goes back
        // to the loop condition, which checks the overall deadline.
        if (!events.WaitForReceived(fed + 1, std::chrono::milliseconds(500))) continue;
        const std::string all = events.Received();
        // `Received` returns everything since the start, so only the new tail is parsed. With 10
        // bytes fed and 25 received, the call passes offset 10 and length 15; feeding from 0 again
        // would repeat frames.
        ASSERT_TRUE(parser.Receive(reinterpret_cast<const std::uint8_t*>(all.data()), fed, all.size() - fed));
        fed = all.size();
        // A chunk may complete no frame or several, so the parser is drained after each one.
        Skarn::Network::InternalPacket packet;
        while (parser.GetMessage(packet)) got.push_back(packet);
    }
    ASSERT_EQ(got.size(), 3u) << "timed out waiting for the peer's frames";
    EXPECT_FALSE(parser.HasProtocolError());

    // `Reply` was given just the request and the answer, so these values were carried over from
    // the request.
    EXPECT_EQ(got[0].Seq(), 41);
    EXPECT_EQ(got[0].ServiceId(), 7);
    EXPECT_EQ(got[0].SubId(), "sub");
    wire::Notice notice;
    ASSERT_TRUE(notice.ParseFromString(got[0].getBytes()));
    EXPECT_EQ(notice.message(), "answer");

    // `notice` can be reused because `ParseFromString` clears the message before reading.
    ASSERT_TRUE(notice.ParseFromString(got[1].getBytes()));  // the splitter decompressed it
    EXPECT_EQ(notice.message(), std::string(3000, 'z'));

    ASSERT_TRUE(got[2].isMultiMessage());
    const auto parts = got[2].GetMultiMessages();
    ASSERT_TRUE(parts.has_value());
    ASSERT_EQ(parts->size(), 3u);
    std::vector<std::string> texts;
    for (const auto& part : *parts) {
        ASSERT_TRUE(notice.ParseFromString(part.getBytes()));
        texts.push_back(notice.message());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second", "answer"}));
    // No seq was given for this part itself; 41 is the one set on the outer header.
    EXPECT_EQ(parts->back().Seq(), 41);
}

TEST_F(SecureSocketTest, PeerGarbageReachesTheClientAsBytes) {
    LoopbackFramePeer peer;
    SkarnSocketSettings settings;
    settings.extraCaPem = peer.CaCertificatePem();
    auto secure = std::make_shared<SkarnTcpSecureSocket>(wrapper->EventsOfThis(), settings);
    wrapper->Connect(-1, "127.0.0.1", peer.Port(), secure);
    ASSERT_TRUE(events.WaitForCount(Kind::Connect, 1));
    // The peer must have registered connection 1 before it can be told to send on it.
    ASSERT_TRUE(peer.Transport().WaitForConnections(1));

    // A header length of 2 whose bytes are not a Header message.
    const std::string garbage("\x02\x00\x00\xff\xff", 5);
    // The string was built with an explicit length of 5, since it holds NUL bytes. Its last two,
    // ff ff, form a varint that never ends, so they cannot parse as a protobuf message.
    peer.SendGarbage(1, garbage);
    ASSERT_TRUE(events.WaitForReceived(garbage.size()));
    Skarn::Network::InternalPacketParser parser;
    const std::string all = events.Received();
    // The parser belongs to the test, not to the socket: framing errors surface here, and ending
    // the connection over them is left to whoever reads the bytes.
    EXPECT_FALSE(parser.Receive(reinterpret_cast<const std::uint8_t*>(all.data()), 0, all.size()));
    EXPECT_TRUE(parser.HasProtocolError());
    EXPECT_TRUE(wrapper->IsConnected()) << "the socket itself does not judge the bytes";
}

}  // namespace
}  // namespace tavor::test
