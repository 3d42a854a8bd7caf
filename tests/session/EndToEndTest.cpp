// The game-server session end to end over a loopback TLS server speaking the
// real frame format: connect, authenticate with the id token, game login, a
// typed request and its reply, a request that expires into the time-out
// box, and a forced close whose `NetworkSigS` code reaches recovery. Every
// log line and report of the run is scanned for the credentials.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/logging/ErrorReport.h"
#include "app/stores/ContentManagement.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalServerNotification.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/queue/Communicator.h"
#include "realtime/socket/SkarnTcpSocket.h"
#include "session/BrisaNet.h"
#include "session/GameServerScript.h"
#include "support/LoopbackFramePeer.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

// Both credentials carry the marker "SECRET", so the log scan catches a fragment of either one and
// not just the whole string.
constexpr const char* kToken = "tok-SECRET-7f3a9c";
constexpr const char* kPassword = "pw-SECRET-word";

// The TLS socket, counting the bytes the client hands it, so a test knows
// when the peer has seen everything that was sent.
class CountingSocket final : public Skarn::Socket::ISkarnSocket {
public:
    // The events go straight to the TLS socket, which therefore reports to the client directly;
    // this wrapper sits in the sending path alone.
    CountingSocket(Skarn::Socket::CurrentSocketEvents events, Skarn::Socket::SkarnSocketSettings settings)
        : inner(std::move(events), std::move(settings)) {}
    void Connect(const std::string& ip, int port) override { inner.Connect(ip, port); }
    bool IsConnected() const override { return inner.IsConnected(); }
    // Adds the length after the inner socket has accepted the data, so a refused send leaves the
    // total as it was. For a moment the peer may hold more than the total says; Second() polls for
    // equality, so that passes by itself.
    bool Send(const std::uint8_t* data, std::size_t offset, std::size_t length) override {
        const bool sent = inner.Send(data, offset, length);
        if (sent) bytes += length;
        return sent;
    }
    void Close() override { inner.Close(); }
    // The total for this one socket. A reconnect makes a new socket, whose count starts at zero
    // again.
    std::atomic<std::size_t> bytes{0};

private:
    Skarn::Socket::SkarnTcpSecureSocket inner;
};

class SessionEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        Configuration::Reset();
        CLog::ResetForTests();
        engine::Debug::Clear();
        // Both log options are on so that a credential written through either is there for
        // ExpectNoSecretLogged to find.
        CLog::m_optionLogConsole = true;
        CLog::m_optionLogEngine = true;
        // The sink captures this fixture, so the former one is kept and put back in TearDown;
        // otherwise a later report would call into a destroyed object.
        previousSink = ErrorReport::SetSink([this](int code, std::string_view message, std::string_view category) {
            logLines.push_back("report " + std::to_string(code) + " " + std::string(message) + " " +
                               std::string(category));
        });
        // The raw string ends in an open quote that the last piece closes, giving
        // {"sessionPassword":"pw-SECRET-word"}. The word must stay free of quotes and backslashes,
        // as nothing escapes it. A failed assertion here skips the test body, but TearDown still
        // runs.
        ASSERT_TRUE(Configuration::LoadSettings(std::string(R"({"sessionPassword":")") + kPassword + "\"}").settings);
        // The host is given by name because the first test expects "localhost" as the server name
        // the peer saw in the TLS handshake.
        ASSERT_EQ(Configuration::SetGameServerAddress("localhost:" + std::to_string(peer.Port())),
                  Configuration::AddressResult::Set);

        // The script is asked first and takes the library's own requests; the game requests it
        // returns null for fall through to the branches below.
        peer.OnFrame([this](LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
            if (auto answer = script.Answer(frame)) {
                p.Reply(id, frame, *answer);
            } else if (Is<game::EquipCharacterReq>(frame) && answerSlotChanges) {
                // Answered once a test raises the flag. Until then the change stays unconfirmed,
                // which the reconnect test depends on.
                p.Reply(id, frame, game::EquipCharacterRes());
            } else if (Is<game::EditNicknameReq>(frame)) {
                game::EditNicknameRes res;
                // The added "!" makes the reply differ from what was sent: "ann" comes back as
                // "ann!", so an echo of the client's own value cannot pass for an answer.
                res.set_nickname(BodyOf<game::EditNicknameReq>(frame).nickname() + "!");
                p.Reply(id, frame, res);
            }
            // Anything else stays unanswered.
        });

        net = BrisaNet::Inst();
        BrisaNetServices services;
        services.ui = &ui;
        // Carries the same id and token that the tests hand to the login call.
        services.account = [] { return PlatformAccount{"baas-e2e", kToken, "", "market", "", "en", 0, 0}; };
        services.onNetworkDisconnect = [this](game::ErrorCode code, bool force) {
            disconnects.push_back({code, force});
        };
        services.makeSocket = [this](Skarn::Socket::CurrentSocketEvents events) {
            Skarn::Socket::SkarnSocketSettings settings;
            // The peer's certificate comes from its own test authority, so the client needs that
            // authority's certificate to verify it.
            settings.extraCaPem = peer.CaCertificatePem();
            // The fixture keeps a share to read the byte count. Each new connection replaces it,
            // so `socket` is the latest one made.
            socket = std::make_shared<CountingSocket>(std::move(events), settings);
            return socket;
        };
        services.myInfo = &myInfo;
        services.notices = &notices;
        // Must come before the first login, since the connection gets its socket from
        // `makeSocket`.
        net->SetServices(std::move(services));
        // Every text of the realtime library, at every level.
        netLog = net->GetConnector().LvNetLogger.Subscribe(
            [this](Skarn::NetLogLevel, const std::string& text) { Keep(text); });
        libLog = net->GetConnector().Logger.Subscribe([this](Skarn::LogLevel, const std::string& text) { Keep(text); });
        pongs = Skarn::AgentHelper::AddPacketListener<wire::Pong>(net->SessionAgent(),
                                                                   [this](Frame&) { ++pongCount; });
    }
    // The order matters: log callbacks go first, then the stores let go of the facade's user, then
    // the peer and the engine end. The report sink is given back after the engine reset, so a
    // report made while the engine shuts down still lands in this fixture.
    void TearDown() override {
        netLog.Reset();
        libLog.Reset();
        // The stores listen on the facade's user, which ends with the engine.
        myInfo.EndListen();
        notices.EndListen();
        peer.Stop();
        engine::Engine::ResetForTests();
        ErrorReport::SetSink(previousSink);
        CLog::ResetForTests();
        engine::Debug::Clear();
        Configuration::Reset();
    }

    // Locked so that text may arrive from a thread other than the test's.
    void Keep(const std::string& text) {
        std::lock_guard lock(mutex);
        logLines.push_back(text);
    }

    void RunFrame(double seconds) { engine::Engine::Instance().Frame(seconds); }

    // Pumps with the engine clock standing still until `done` holds, waiting
    // for socket events in between; false at the bound (against a hang).
    template <typename Done>
    bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(30000)) {
        // The bound uses real time, because the engine clock does not move during the pumping.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            // A frame of zero seconds handles what has arrived without bringing request time-outs
            // or pings any closer.
            RunFrame(0.0);
            // Checked again so that a frame which fulfilled the condition is not followed by a
            // needless wait. The wait is capped at 20 ms, so the deadline is still looked at when
            // the socket stays silent.
            if (!done()) net->GetConnector().core().communicator().WaitForSocketEvents(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::size_t PeerPings() const {
        std::size_t n = 0;
        for (const auto& f : peer.Frames()) n += Is<wire::Ping>(f.packet) ? 1 : 0;
        return n;
    }
    template <typename T>
    std::size_t PeerGot() const {
        // Counts over all connections since the peer started, so a request resent after a
        // reconnect adds to the first one.
        std::size_t n = 0;
        for (const auto& f : peer.Frames()) n += Is<T>(f.packet) ? 1 : 0;
        return n;
    }
    // One second of engine time, then everything the client sent has reached
    // the peer and every ping is answered.
    bool Second() {
        // The clock jumps one second, then stands still until the network has caught up. Without
        // that pause, engine time could outrun the real socket and an answered ping would look
        // lost. The byte check reads connection 1, so this fits a test only before it reconnects.
        RunFrame(1.0);
        return PumpUntil([&] {
            return socket && peer.Transport().Received(1).size() == socket->bytes.load() && pongCount == PeerPings();
        });
    }

    void ExpectNoSecretLogged() {
        std::vector<std::string> lines;
        {
            // Copies under the lock and scans outside it, so the checks do not hold up a thread
            // that is logging.
            std::lock_guard lock(mutex);
            lines = logLines;
        }
        for (const auto& line : CLog::State().m_listLog) lines.push_back(line);
        for (const auto& entry : engine::Debug::Entries()) lines.push_back(entry.text);
        // With nothing captured, the scan below would pass without proving anything.
        EXPECT_FALSE(lines.empty());
        for (const auto& line : lines) {
            EXPECT_EQ(line.find(kToken), std::string::npos) << line;
            EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
            EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        }
    }

    GlobalMyInfo::Services MyInfoServices() {
        GlobalMyInfo::Services s;
        s.unscaledTime = [] { return 10.0; };
        // Looks `net` up on each call, because `myInfo` is built before SetUp has assigned it.
        s.userAgent = [this]() -> GameServerRequests* { return net ? &net->User() : nullptr; };
        return s;
    }

    LoopbackFramePeer peer;
    GameServerScript script;
    // Atomic because the peer's frame handler reads it while the test may be setting it.
    std::atomic<bool> answerSlotChanges{false};
    RecordingSessionUi ui;
    GlobalMaster master{"/nonexistent/tavor-session-e2e", [] { return std::optional<std::string>(); }};
    // `master` must be declared above this, and `contents` above `notices`, since members are
    // built in order of declaration.
    GlobalMyInfo myInfo{master, MyInfoServices()};
    ContentManagement contents;
    GlobalServerNotification notices{contents, {}};
    BrisaNet* net = nullptr;
    std::shared_ptr<CountingSocket> socket;
    std::vector<std::pair<game::ErrorCode, bool>> disconnects;
    ErrorReport::Sink previousSink;
    std::mutex mutex;
    std::vector<std::string> logLines;
    Skarn::Registration netLog, libLog;
    Skarn::ListenerToken pongs;
    std::size_t pongCount = 0;
};

TEST_F(SessionEndToEndTest, LogsInRequestsExpiresAndIsForcedClosed) {
    script.login.set_userno(4242);
    script.login.set_nickname("e2e-nick");
    // Stays empty until the callback runs, so a failed login ends the pumping too and shows up as
    // a false in the pair.
    std::optional<std::pair<bool, bool>> login;
    net->SessionLoginWithGameLogin("baas-e2e", kToken, [&](const auto& auth, const auto& res) {
        login = {auth.has_value(), res.has_value() && res->userno() == 4242};
    });
    ASSERT_TRUE(PumpUntil([&] { return login.has_value(); })) << "no login";
    EXPECT_EQ(*login, std::make_pair(true, true));
    EXPECT_TRUE(net->IsSessionLoggedIn());
    // The login's values reached the player data, and the user-level signals
    // have their listeners on the facade's user.
    EXPECT_EQ(myInfo.UserNo(), 4242);
    EXPECT_EQ(myInfo.nickname.Value(), "e2e-nick");
    EXPECT_TRUE(net->User().HasSubscriber<game::SyncPropertySig>());
    EXPECT_TRUE(net->User().HasSubscriber<game::NickChangedByAdminSig>());
    EXPECT_TRUE(net->User().HasSubscriber<game::NoticeSigS>());
    EXPECT_EQ(peer.Transport().ServerName(1), "localhost");

    // The token went in the authentication's payload, the configured word in
    // its password field.
    wire::AuthenticationReq auth;
    // Keeps the last authentication seen. If there was none, the message stays at its defaults and
    // the password check fails.
    for (const auto& f : peer.Frames()) {
        if (Is<wire::AuthenticationReq>(f.packet)) auth = BodyOf<wire::AuthenticationReq>(f.packet);
    }
    EXPECT_EQ(auth.password(), kPassword);
    // Has to be fatal: payload(0) below needs an element to be there.
    ASSERT_EQ(auth.payload_size(), 1);
    game::SessionAuthenticateReq token;
    ASSERT_TRUE(token.ParseFromString(auth.payload(0).data()));
    EXPECT_EQ(token.idtoken(), kToken);

    // A typed request and its reply.
    game::EditNicknameReq nick;
    nick.set_nickname("ann");
    std::vector<std::string> answers;
    net->User().Request<game::EditNicknameRes>(
        nick, [&](std::optional<game::EditNicknameRes> res) { answers.push_back(res ? res->nickname() : "none"); },
        true);
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"ann!"});
    EXPECT_FALSE(ui.blockerShown);

    // A request the server never answers: three sends, then the box.
    net->User().Request<game::ProfileRes>(
        game::ProfileReq(), [&](std::optional<game::ProfileRes>) { answers.push_back("profile"); }, true);
    const auto& clock = engine::Engine::Instance().time();
    // Engine times at which the peer was found to hold each copy of the request, at a grain of one
    // second.
    std::vector<double> sends;
    int seconds = 0;
    // The box is due 60 seconds after the first send, so 80 leaves some slack and still ends the
    // loop if it never opens.
    while (ui.boxes.empty() && seconds < 80) {
        ASSERT_TRUE(Second()) << "the peer fell behind at second " << seconds;
        ++seconds;
        while (sends.size() < PeerGot<game::ProfileReq>()) sends.push_back(clock.unscaledTime());
    }
    ASSERT_EQ(sends.size(), 3u);
    // With the first send at second s, the others fall at s+20 and s+40 and the box at s+60. Exact
    // comparison works because the clock moves in whole seconds here.
    EXPECT_EQ(sends[1] - sends[0], 20.0);
    EXPECT_EQ(sends[2] - sends[0], 40.0);
    EXPECT_EQ(clock.unscaledTime() - sends[0], 60.0);
    EXPECT_EQ(PeerGot<game::ProfileReq>(), 3u);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].code, game::TIMEOUT);
    // The one entry is the earlier "ann!"; a callback from the expired request would have added
    // "profile".
    EXPECT_EQ(answers.size(), 1u) << "an expired request called back";
    EXPECT_TRUE(disconnects.empty()) << "pings were answered; the link must hold";
    ASSERT_TRUE(ui.Close(0, SessionBoxResult::OK));
    EXPECT_EQ(ui.restarts, 1);

    // The server closes the session, naming its reason.
    game::NetworkSigS reason;
    reason.set_error(game::DUPLICATED_LOGIN);
    wire::ForceCloseNoti notice;
    *notice.add_payload() = LoopbackFramePeer::PayloadFor(reason);
    // Connection 1 is the first the peer accepted, and the only one in this test.
    peer.Push(1, notice);
    ASSERT_TRUE(PumpUntil([&] { return !disconnects.empty(); }));
    EXPECT_EQ(disconnects[0], std::make_pair(game::DUPLICATED_LOGIN, true));
    EXPECT_FALSE(net->IsSessionLoggedIn());

    ExpectNoSecretLogged();
}

TEST_F(SessionEndToEndTest, AReconnectResendsASlotChangeTheServerNeverAnswered) {
    const auto logIn = [&] {
        bool done = false;
        net->SessionLoginWithGameLogin("baas-e2e", kToken, [&](const auto&, const auto&) { done = true; });
        return PumpUntil([&] { return done; });
    };
    ASSERT_TRUE(logIn()) << "no login";
    ASSERT_TRUE(myInfo.Requests().ChangeSlot(game::GAME_MODE_SINGLE, game::SLOT_TYPE_2, game::CHARACTER_CODE_DR_02));
    // Waits until the peer holds the request, so the drop falls between its arrival and its
    // answer.
    ASSERT_TRUE(PumpUntil([&] { return PeerGot<game::EquipCharacterReq>() == 1; }));
    EXPECT_EQ(myInfo.Requests().UnconfirmedChanges(), 1u);

    // The connection drops before the server answered.
    game::NetworkSigS reason;
    reason.set_error(game::DUPLICATED_LOGIN);
    wire::ForceCloseNoti notice;
    *notice.add_payload() = LoopbackFramePeer::PayloadFor(reason);
    peer.Push(1, notice);
    ASSERT_TRUE(PumpUntil([&] { return !disconnects.empty(); }));
    EXPECT_EQ(myInfo.Requests().UnconfirmedChanges(), 1u) << "an unanswered change was dropped";

    // Raised before the reconnect; a resent change arriving earlier would go unanswered and never
    // be confirmed.
    answerSlotChanges = true;
    std::optional<game::ErrorCode> reconnected;
    net->Reconnect([&](game::ErrorCode code) { reconnected = code; });
    ASSERT_TRUE(PumpUntil([&] { return reconnected.has_value(); })) << "no re-login";
    EXPECT_EQ(*reconnected, game::NONE);
    // The change went out again on the new connection, and its answer
    // confirmed it.
    ASSERT_TRUE(PumpUntil([&] { return myInfo.Requests().UnconfirmedChanges() == 0; }));
    // One request on each connection: the change was resent once, not repeated.
    EXPECT_EQ(PeerGot<game::EquipCharacterReq>(), 2u);
    ExpectNoSecretLogged();
}

}  // namespace
}  // namespace tavor::test
