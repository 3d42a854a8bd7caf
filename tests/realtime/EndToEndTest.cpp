// The realtime library end to end over a loopback TLS server speaking the
// real frame format: connect, authenticate, log in, a game request and its
// reply, a push, matchmaking to completion, and logout.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "realtime/PayloadHelper.h"
#include "realtime/SkarnTcpSecureSocket.h"
#include "realtime/UserAgentFixture.h"
#include "support/LoopbackFramePeer.h"

namespace tavor::test {
namespace {

using Skarn::AgentHelper;
using Skarn::Defines::ErrorCode;
using Frame = Skarn::Network::InternalPacket;

template <typename T>
bool Is(const Frame& frame) {
    return frame.getHeader().DescId() == Skarn::RealtimeProtocols::ProtocolIdOf(T::descriptor()) &&
           frame.getHeader().MsgIndex() == Skarn::RealtimeProtocols::MessageIndexOf(T::descriptor());
}

class EndToEndTest : public UserAgentFixture {
protected:
    // Pumps on the real clock until `done` holds; false after the deadline.
    template <typename Done>
    bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Pump();
            std::this_thread::yield();
        }
        return true;
    }

    LoopbackFramePeer peer;
};

// The server's script, on the peer's thread.
void Serve(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<proto::AuthenticationReq>(frame)) {
        proto::AuthenticationRes res;
        (*res.mutable_service_ids())["game"] = 3;
        res.set_message("hello");
        p.Reply(id, frame, res);
    } else if (Is<proto::LoginReq>(frame)) {
        proto::LoginReq req;
        req.ParseFromString(frame.getBytes());
        proto::LoginRes res;
        res.set_service_id(3);
        res.set_channel_id("ch-1");
        // The game's login answer rides in the reply's payload.
        *res.add_payload() = LoopbackFramePeer::PayloadFor(game::SessionAuthenticateRes());
        if (req.user_type() == "BrisaUserType" && req.payload_size() == 1) p.Reply(id, frame, res);
    } else if (Is<game::SessionAuthenticateReq>(frame)) {
        p.Reply(id, frame, game::SessionAuthenticateRes());
        proto::Notice notice;
        notice.set_message("server notice");
        p.Push(id, notice, 3);
    } else if (Is<proto::MatchUserStartReq>(frame)) {
        p.Reply(id, frame, proto::MatchUserStartRes());
        proto::MatchUserDone done;
        done.set_created(true);
        done.set_room_id("m-7");
        p.Push(id, done, 3);
    } else if (Is<proto::LogoutReq>(frame)) {
        p.Reply(id, frame, proto::LogoutRes());
    }
}

TEST_F(EndToEndTest, ConnectAuthenticateLogInRequestPushMatchAndLogOut) {
    peer.OnFrame(Serve);
    const auto mainThread = std::this_thread::get_id();

    Skarn::Socket::SkarnSocketSettings settings;
    settings.extraCaPem = peer.CaCertificatePem();
    auto tls = std::make_shared<Skarn::Socket::SkarnTcpSecureSocket>(connector.CurrentSocketEvents(), settings);
    std::vector<int> connects;
    ASSERT_TRUE(session().Connect("localhost", peer.Port(), tls,
                                  [&](Skarn::Session::SessionAgent&, Skarn::Defines::ResultCodeConnect r) {
                                      connects.push_back(static_cast<int>(r));
                                  }));
    ASSERT_TRUE(PumpUntil([&] { return !connects.empty(); })) << "no connect result";
    ASSERT_EQ(connects, (std::vector<int>{0}));

    std::vector<std::string> auth;
    session().Authenticate("device-1", "acc-1", "token", {},
                           [&](Skarn::Session::SessionAgent&, Skarn::Defines::ResultCodeAuth r,
                               const std::vector<Skarn::Session::LoginedUserInfo>&, const std::string& message,
                               const Payload&) { auth.push_back(std::to_string(static_cast<int>(r)) + message); });
    ASSERT_TRUE(PumpUntil([&] { return !auth.empty(); })) << "no authentication result";
    EXPECT_EQ(auth, (std::vector<std::string>{"0hello"}));
    EXPECT_TRUE(connector.IsAuthenticate());
    EXPECT_EQ(agent->GetUserId(), "acc-1");

    // Game requests wait for the login.
    EXPECT_FALSE(AgentHelper::Request(*agent, Skarn::Packet(GameRequest()), nullptr));
    int loginAnswers = 0;
    ASSERT_TRUE(agent->Login("BrisaUserType", "", OneMessage(),
                             [&](UserAgent&, Skarn::Defines::ResultCodeLogin r, const std::string&, const std::string&,
                                 const std::string&, const Payload& payload, bool, const std::string&, const Payload&) {
                                 EXPECT_EQ(std::this_thread::get_id(), mainThread);
                                 EXPECT_EQ(r, Skarn::Defines::ResultCodeLogin::LOGIN_SUCCESS);
                                 Payload copy = payload;
                                 if (Skarn::PayloadHelper::GetMessage<game::SessionAuthenticateRes>(copy)) ++loginAnswers;
                             }));
    ASSERT_TRUE(PumpUntil([&] { return agent->IsLoggedIn(); })) << "no login reply";
    EXPECT_EQ(loginAnswers, 1);
    EXPECT_TRUE(connector.IsLoggedIn("game", ""));

    // A request and its reply, then the push behind it.
    std::vector<std::string> seen;
    agent->onNoticeListeners += [&](UserAgent&, const std::string& m) { seen.push_back("push:" + m); };
    ASSERT_TRUE(AgentHelper::Request<game::SessionAuthenticateRes>(
        *agent, Skarn::Packet(GameRequest()),
        [&](Skarn::Agent&, const game::SessionAuthenticateRes* reply, ErrorCode e) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            seen.push_back(std::string(reply ? "reply" : "null") + std::to_string(static_cast<int>(e)));
        }));
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"reply0", "push:server notice"}));

    // Matchmaking to completion.
    ASSERT_TRUE(agent->MatchUserStart("multi", OneMessage()));
    ASSERT_TRUE(PumpUntil([&] {
        return listener.events.size() >= 2 && listener.events.back().rfind("matchDone", 0) == 0;
    })) << "matchmaking did not complete";
    EXPECT_EQ(std::vector<std::string>(listener.events.end() - 2, listener.events.end()),
              (std::vector<std::string>{"matchStart|0|0", "matchDone|0|true|m-7|0"}));

    ASSERT_TRUE(agent->Logout());
    ASSERT_TRUE(PumpUntil([&] { return !agent->IsLoggedIn(); })) << "no logout reply";
    EXPECT_EQ(listener.events.back(), "logout|0|false|0");

    // What the server received, in order, with service and sequence numbers.
    const auto frames = peer.Frames();
    std::vector<std::string> names;
    for (const auto& f : frames) {
        if (!Is<proto::Ping>(f.packet)) {
            names.push_back(Skarn::Internal::Core::MessageName(f.packet.getHeader().DescId(), f.packet.getHeader().MsgIndex()) +
                            "@" + std::to_string(f.packet.ServiceId()) + "#" + std::to_string(f.packet.Seq()));
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"AuthenticationReq@-1#1", "LoginReq@3#1", "SessionAuthenticateReq@3#2",
                                               "MatchUserStartReq@3#3", "LogoutReq@3#4"}));
}

}  // namespace
}  // namespace tavor::test
