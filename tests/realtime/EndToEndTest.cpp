// The realtime library end to end over a loopback TLS server speaking the
// real frame format: connect, authenticate, log in, a game request and its
// reply, a push, matchmaking to completion, and logout; then, with automatic
// reconnection on, a cut connection that the client heals with the user
// logged in and in its room, and a forced close that logs the user out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "realtime/agents/UserAgentFixture.h"
#include "realtime/queue/ReconnectCommunicationUpdater.h"
#include "realtime/socket/SkarnTcpSocket.h"
#include "realtime/wire/PayloadHelper.h"
#include "support/LoopbackFramePeer.h"

namespace tavor::test {
namespace {

using Skarn::AgentHelper;
using Skarn::Defines::ErrorCode;
using Frame = Skarn::Network::InternalPacket;

// Matches on the header's two ids, looked up from the type's descriptor, so a frame can be told
// apart without parsing its body. Both are needed because a message index counts only within its
// protocol.
template <typename T>
bool Is(const Frame& frame) {
    return frame.getHeader().DescId() == Skarn::RealtimeProtocols::ProtocolIdOf(T::descriptor()) &&
           frame.getHeader().MsgIndex() == Skarn::RealtimeProtocols::MessageIndexOf(T::descriptor());
}

class EndToEndTest : public UserAgentFixture {
protected:

    LoopbackFramePeer peer;
};

// The server's script, on the peer's thread.
void Serve(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    // A frame that matches no branch, such as a ping, gets no answer.
    if (Is<wire::AuthenticationReq>(frame)) {
        // This map is how the client learns that "game" is service 3; its later frames for the
        // user agent carry that number.
        wire::AuthenticationRes res;
        (*res.mutable_service_ids())["game"] = 3;
        res.set_message("hello");
        p.Reply(id, frame, res);
    } else if (Is<wire::LoginReq>(frame)) {
        wire::LoginReq req;
        req.ParseFromString(frame.getBytes());
        wire::LoginRes res;
        res.set_service_id(3);
        res.set_channel_id("ch-1");
        // The game's login answer rides in the reply's payload.
        *res.add_payload() = LoopbackFramePeer::PayloadFor(game::SessionAuthenticateRes());
        // A login with another user type, or without exactly one payload message, gets no reply at
        // all. The client's mistake then shows as a timeout on "no login reply".
        if (req.user_type() == "BrisaUserType" && req.payload_size() == 1) p.Reply(id, frame, res);
    } else if (Is<game::SessionAuthenticateReq>(frame)) {
        // The reply is sent before the push, and the test depends on that order when it expects
        // "reply0" ahead of the notice.
        p.Reply(id, frame, game::SessionAuthenticateRes());
        wire::Notice notice;
        notice.set_message("server notice");
        p.Push(id, notice, 3);
    } else if (Is<wire::MatchUserStartReq>(frame)) {
        // The match is done right behind the start reply, so the client has to cope with both
        // arriving together and still report the start first.
        p.Reply(id, frame, wire::MatchUserStartRes());
        wire::MatchUserDone done;
        done.set_created(true);
        done.set_room_id("m-7");
        p.Push(id, done, 3);
    } else if (Is<wire::LogoutReq>(frame)) {
        p.Reply(id, frame, wire::LogoutRes());
    }
}

TEST_F(EndToEndTest, ConnectAuthenticateLogInRequestPushMatchAndLogOut) {
    // The script is in place before the client connects, since the first request would otherwise
    // find nobody to answer it.
    peer.OnFrame(Serve);
    const auto mainThread = std::this_thread::get_id();

    Skarn::Socket::SkarnSocketSettings settings;
    settings.extraCaPem = peer.CaCertificatePem();
    auto tls = std::make_shared<Skarn::Socket::SkarnTcpSecureSocket>(connector.CurrentSocketEvents(), settings);
    // A list instead of a flag, so that a callback that ran twice before the check would show as a
    // second entry.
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
    // Result code and server message joined: 0 for success, then the "hello" set in Serve.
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
    // The login reply carries one game message in its payload. Finding it here shows that the
    // payload reached the callback, and that the callback ran by the time the agent counts as
    // logged in.
    EXPECT_EQ(loginAnswers, 1);
    EXPECT_TRUE(connector.IsLoggedIn("game", ""));

    // A request and its reply, then the push behind it.
    std::vector<std::string> seen;
    // Pushes and replies go into the same list, which makes their order visible.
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
    // The size test comes first so that back() is not called on an empty list, and it also makes
    // end() - 2 below valid. rfind with position 0 only matches at the start of the string, so it
    // works as a prefix test.
    ASSERT_TRUE(PumpUntil([&] {
        return listener.events.size() >= 2 && listener.events.back().rfind("matchDone", 0) == 0;
    })) << "matchmaking did not complete";
    // Only the last two events are compared, because the list runs through the whole test. The
    // values "true" and "m-7" are those the server put into MatchUserDone.
    EXPECT_EQ(std::vector<std::string>(listener.events.end() - 2, listener.events.end()),
              (std::vector<std::string>{"matchStart|0|0", "matchDone|0|true|m-7|0"}));

    ASSERT_TRUE(agent->Logout());
    ASSERT_TRUE(PumpUntil([&] { return !agent->IsLoggedIn(); })) << "no logout reply";
    EXPECT_EQ(listener.events.back(), "logout|0|false|0");

    // What the server received, in order, with service and sequence numbers.
    const auto frames = peer.Frames();
    std::vector<std::string> names;
    for (const auto& f : frames) {
        if (!Is<wire::Ping>(f.packet)) {
            names.push_back(Skarn::Internal::Core::MessageName(f.packet.getHeader().DescId(), f.packet.getHeader().MsgIndex()) +
                            "@" + std::to_string(f.packet.ServiceId()) + "#" + std::to_string(f.packet.Seq()));
        }
    }
    // Each entry reads name@service#seq. The session and the user agent number their requests
    // separately, so both start at #1. LoginReq being #1 also shows that the game request refused
    // before the login neither used up a number nor reached the server.
    EXPECT_EQ(names, (std::vector<std::string>{"AuthenticationReq@-1#1", "LoginReq@3#1", "SessionAuthenticateReq@3#2",
                                               "MatchUserStartReq@3#3", "LogoutReq@3#4"}));
}

// --- Automatic reconnection ----------------------------------------------------

class ReconnectEndToEndTest : public EndToEndTest {
protected:
    ReconnectEndToEndTest() {
        // Two attempts per drop, 3 seconds apart on the engine clock. These are set before any
        // connection exists, so every drop in these tests is handled with them.
        connector.config().autoReconnectCount = 2;
        connector.config().autoReconnectDelay = 3;
        connector.config().autoReconnectTimeout = 15;
        updater = &communicator().GetReconnectCommunicationUpdater();
        // Records the number of each attempt as it starts, which lets the tests check both how
        // many there were and when each one began.
        session().onReconnectStartListeners += [this](Skarn::Session::SessionAgent&, std::int32_t n) { starts.push_back(n); };
        session().onDisconnectListeners += [this](Skarn::Session::SessionAgent&, const std::string& reason, bool force,
                                                  const Payload&) {
            disconnects.push_back(reason + (force ? "|forced" : ""));
        };
        peer.OnFrame([this](LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
            Script(p, id, frame);
        });
        agent->onNoticeListeners += [this](UserAgent&, const std::string&) { ++notices; };
    }
    // The script reaches this fixture's members from the peer thread, and the
    // peer (a base member) would outlive them.
    ~ReconnectEndToEndTest() override { peer.Stop(); }

    // The server of `Serve` with rooms and reconnection, on the peer's thread.
    // A reconnect is answered for exactly the users the request names, in the
    // room the server holds for them at that moment.
    void Script(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
        // Only room creation and reconnection are handled here; everything else goes on to Serve.
        if (Is<wire::CreateRoomReq>(frame)) {
            wire::CreateRoomRes res;
            res.set_room_id("r-9");
            p.Reply(id, frame, res);
        } else if (Is<wire::ReconnectReq>(frame)) {
            // Reads and clears the flag in one atomic step, so a single reconnect request is
            // dropped and the next one is answered. The cut comes after the request has arrived:
            // the client has a working socket again but never gets its reply.
            if (dropNextReconnect.exchange(false)) {
                p.Cut(id);
                return;
            }
            wire::ReconnectReq req;
            req.ParseFromString(frame.getBytes());
            wire::ReconnectRes res;
            // Read once before the loop, so all users in one reply get the same room even if the
            // test changes it meanwhile.
            const std::string room = ServerRoom();
            for (const auto& user : req.user_list()) {
                auto* result = res.add_result_list();
                *result->mutable_user_info() = user;
                // Set after the user info was copied from the request, which would otherwise
                // overwrite it. The client asked with an empty channel, so "ch-1" can only come
                // from the server.
                result->mutable_user_info()->set_channel_id("ch-1");
                result->set_room_id(room);
                *result->add_payload() = LoopbackFramePeer::PayloadFor(wire::Notice());
            }
            p.Reply(id, frame, res);
        } else {
            Serve(p, id, frame);
        }
    }

    void SetServerRoom(const std::string& room) {
        // The test thread writes the room while the peer's thread may be reading it for a reply.
        std::lock_guard lock(roomMutex);
        serverRoom = room;
    }
    std::string ServerRoom() {
        // Returns a copy made under the lock, so the caller holds no reference into the guarded
        // string.
        std::lock_guard lock(roomMutex);
        return serverRoom;
    }

    void ConnectAndAuthenticate() {
        Skarn::Socket::SkarnSocketSettings settings;
        settings.extraCaPem = peer.CaCertificatePem();
        // Each call builds a fresh socket, which lets a test open a second session after the first
        // one was closed.
        auto tls = std::make_shared<Skarn::Socket::SkarnTcpSecureSocket>(connector.CurrentSocketEvents(), settings);
        bool connected = false;
        ASSERT_TRUE(session().Connect("localhost", peer.Port(), tls,
                                      [&](Skarn::Session::SessionAgent&, Skarn::Defines::ResultCodeConnect r) {
                                          connected = r == Skarn::Defines::ResultCodeConnect::CONNECT_SUCCESS;
                                      }));
        ASSERT_TRUE(PumpUntil([&] { return connected; })) << "no connect result";
        bool authenticated = false;
        session().Authenticate("device-1", "acc-1", "token", {},
                               [&](Skarn::Session::SessionAgent&, Skarn::Defines::ResultCodeAuth r,
                                   const std::vector<Skarn::Session::LoginedUserInfo>&, const std::string&,
                                   const Payload&) { authenticated = r == Skarn::Defines::ResultCodeAuth::AUTH_SUCCESS; });
        ASSERT_TRUE(PumpUntil([&] { return authenticated; })) << "no authentication result";
    }
    void LogInAndCreateRoom() {
        ASSERT_TRUE(agent->Login("BrisaUserType", "", OneMessage()));
        ASSERT_TRUE(PumpUntil([&] { return agent->IsLoggedIn(); })) << "no login reply";
        ASSERT_TRUE(agent->CreateRoom("single"));
        ASSERT_TRUE(PumpUntil([&] { return agent->IsJoinedRoom(); })) << "no room reply";
    }
    // A game request and its reply, end to end. The server pushes a notice
    // behind the reply; waiting for it too leaves nothing of this exchange on
    // the wire when the test cuts the connection next.
    bool GameRequestIsAnswered() {
        bool answered = false;
        // The counter is never reset, so the wait compares against its value from before the
        // request; a bare test for one notice would pass at once on the second use.
        const int noticesBefore = notices;
        // A request refused on the client side fails here right away instead of waiting for a
        // reply that cannot come.
        if (!AgentHelper::Request<game::SessionAuthenticateRes>(
                *agent, Skarn::Packet(GameRequest()),
                [&](Skarn::Agent&, const game::SessionAuthenticateRes* reply, ErrorCode e) {
                    answered = reply != nullptr && e == ErrorCode::SUCCESS;
                })) {
            return false;
        }
        return PumpUntil([&] { return answered && notices > noticesBefore; });
    }
    // The messages the server received on one connection, pings left out.
    std::vector<std::string> NamesOn(LoopbackFramePeer::ConnectionId connection) const {
        std::vector<std::string> names;
        for (const auto& f : peer.Frames()) {
            // The peer numbers connections in the order they arrive and keeps the frames of closed
            // ones, so an attempt that was cut can still be examined.
            if (f.connection == connection && !Is<wire::Ping>(f.packet)) {
                names.push_back(Skarn::Internal::Core::MessageName(f.packet.getHeader().DescId(),
                                                                   f.packet.getHeader().MsgIndex()));
            }
        }
        return names;
    }
    std::optional<wire::ReconnectReq> ReconnectRequestOn(LoopbackFramePeer::ConnectionId connection) const {
        for (const auto& f : peer.Frames()) {
            if (f.connection == connection && Is<wire::ReconnectReq>(f.packet)) {
                wire::ReconnectReq req;
                // A request that does not parse is passed over, so nullopt means that no readable
                // reconnect request came in on this connection.
                if (req.ParseFromString(f.packet.getBytes())) return req;
            }
        }
        return std::nullopt;
    }
    std::vector<std::string> ReconnectEvents() const {
        std::vector<std::string> out;
        for (const auto& e : listener.events) {
            // The bar belongs to the prefix, so only events named exactly "reconnect" are taken.
            if (e.rfind("reconnect|", 0) == 0) out.push_back(e);
        }
        return out;
    }

    Skarn::Network::ReconnectCommunicationUpdater* updater = nullptr;
    // Set by the test and consumed on the peer's thread, hence atomic. The plain lists and
    // counters below are filled by client callbacks, which run on the pumping thread, and need no
    // lock.
    std::atomic<bool> dropNextReconnect{false};
    std::mutex roomMutex;
    std::string serverRoom = "r-9";  // under roomMutex
    std::vector<std::int32_t> starts;
    std::vector<std::string> disconnects;
    int notices = 0;
};

TEST_F(ReconnectEndToEndTest, CutConnectionIsHealedWithTheUserLoggedInAndItsRoomRestored) {
    // An ASSERT inside a helper only leaves the helper. The wrapper stops the test as well, so
    // that it does not go on without a connection.
    ASSERT_NO_FATAL_FAILURE(ConnectAndAuthenticate());
    ASSERT_NO_FATAL_FAILURE(LogInAndCreateRoom());

    // First cut: the first attempt is cut as well, the second one, due
    // `autoReconnectDelay` seconds on the engine clock later, succeeds and the
    // server still holds the room. Second cut: the server closed the room
    // meanwhile, so the user comes back out of it.
    struct Cut {
        const char* name;
        LoopbackFramePeer::ConnectionId cut;
        bool failFirstAttempt;
        std::string serverRoom;
        // The connections the client is expected to open after the cut, in order; the last one is
        // the attempt that succeeds.
        std::vector<LoopbackFramePeer::ConnectionId> attempts;
        std::string event;
        bool joined;
    };
    // The rows build on each other. Connection 1 is the original; 2 is cut during its reconnect
    // and 3 succeeds, so the second row cuts 3 and expects 4. Both events end in "r-9", even where
    // the server reports no room, while the checks after the event find the room id already empty.
    const Cut cuts[] = {
        {"room kept, second attempt", 1, true, "r-9", {2, 3}, "reconnect|game|ch-1|1|true|r-9|0|agent:true,r-9", true},
        {"room gone", 3, false, "", {4}, "reconnect|game|ch-1|1|false||0|agent:true,r-9", false},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.name);
        // Room, flag and cleared lists must be ready before the cut, because the client may
        // reconnect as soon as it notices and the peer's thread then reads the first two.
        SetServerRoom(c.serverRoom);
        dropNextReconnect = c.failFirstAttempt;
        listener.events.clear();
        starts.clear();
        peer.Cut(c.cut);
        if (c.failFirstAttempt) {
            ASSERT_TRUE(PumpUntil([&] { return starts.size() == 1 && updater->NeedReconnect(); }))
                << "the failed first attempt did not schedule a second one";
            EXPECT_TRUE(agent->IsLoggedIn()) << "the user keeps its state while reconnecting";
            Advance(2.9);
            EXPECT_EQ(starts.size(), 1u) << "not before the delay";
            // 2.9 + 0.1 reaches the 3 second delay exactly, and the second attempt starts within
            // this very step.
            Advance(0.1);
            EXPECT_EQ(starts.size(), 2u);
        }
        ASSERT_TRUE(PumpUntil([&] { return !ReconnectEvents().empty(); })) << "no reconnect event";
        std::vector<std::int32_t> expectedStarts;
        // Gives {1, 2} for the first row and {1} for the second: the attempt number starts over
        // with each lost connection.
        for (std::size_t n = 1; n <= c.attempts.size(); ++n) expectedStarts.push_back(static_cast<std::int32_t>(n));
        EXPECT_EQ(starts, expectedStarts);
        EXPECT_EQ(ReconnectEvents(), (std::vector<std::string>{c.event}));
        // A drop that is healed is not reported as a disconnect, even when the first attempt
        // failed.
        EXPECT_TRUE(disconnects.empty());
        EXPECT_FALSE(communicator().IsReconnecting());
        EXPECT_TRUE(connector.IsAuthenticate());
        EXPECT_TRUE(agent->IsLoggedIn());
        EXPECT_EQ(agent->IsJoinedRoom(), c.joined);
        // After "room gone" the id is an empty string and not nullopt, unlike after the forced
        // close in the next test.
        EXPECT_EQ(agent->GetRoomId(), std::optional<std::string>(c.serverRoom));
        EXPECT_EQ(agent->GetChannelId(), "") << "the requested channel stays; the server's is only reported";
        EXPECT_EQ(agent->GetUserType(), "BrisaUserType");
        EXPECT_TRUE(GameRequestIsAnswered()) << "the gate admits the user's requests again";

        // Every attempt named the logged-in user, with its requested type and channel.
        for (const auto connection : c.attempts) {
            SCOPED_TRACE("connection " + std::to_string(connection));
            const auto request = ReconnectRequestOn(connection);
            ASSERT_TRUE(request);
            EXPECT_EQ(request->account_id(), "acc-1");
            ASSERT_EQ(request->user_list_size(), 1);
            EXPECT_EQ(request->user_list(0).service_id(), 3);
            EXPECT_EQ(request->user_list(0).sub_id(), "");
            EXPECT_EQ(request->user_list(0).user_type(), "BrisaUserType");
            EXPECT_EQ(request->user_list(0).channel_id(), "");
        }
        // No AuthenticationReq or LoginReq: the reconnect request takes the place of both. The
        // second name is the request just sent by GameRequestIsAnswered().
        EXPECT_EQ(NamesOn(c.attempts.back()), (std::vector<std::string>{"ReconnectReq", "SessionAuthenticateReq"}));
    }
}

TEST_F(ReconnectEndToEndTest, ForcedCloseLogsTheUserOutAndIsNotReconnected) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndAuthenticate());
    ASSERT_NO_FATAL_FAILURE(LogInAndCreateRoom());

    // Service -1 addresses the session; pushes meant for the user agent carry 3.
    peer.Push(1, wire::ForceCloseNoti(), -1);
    ASSERT_TRUE(PumpUntil([&] { return !disconnects.empty(); })) << "no disconnect event";
    // Reconnection is switched on in this fixture, yet the forced close is reported at once
    // instead of being healed.
    EXPECT_EQ(disconnects, (std::vector<std::string>{"ForceDisconnect|forced"}));
    EXPECT_FALSE(agent->IsLoggedIn());
    EXPECT_FALSE(agent->IsJoinedRoom());
    EXPECT_EQ(agent->GetRoomId(), std::nullopt);
    EXPECT_FALSE(connector.IsAuthenticate());
    EXPECT_TRUE(PumpUntil([&] { return peer.Transport().IsClosed(1); })) << "the client closes the socket";
    // Thirty seconds in all, against a delay of 3 and a reconnect timeout of 15, so any attempt
    // still pending would have shown itself.
    for (int i = 0; i < 10; ++i) Advance(3.0);  // far past every reconnect delay
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(communicator().IsReconnecting());
    // Counted on the server's side, so a connection opened without a start event would be noticed
    // too.
    EXPECT_EQ(peer.Transport().ConnectionCount(), 1u);
    EXPECT_EQ(disconnects.size(), 1u);
    EXPECT_TRUE(ReconnectEvents().empty());

    // A new session: the user's requests are refused until the next login.
    ASSERT_NO_FATAL_FAILURE(ConnectAndAuthenticate());
    // The session is connected and authenticated again, but the forced close took the login with
    // it, so the agent turns both calls down by itself.
    EXPECT_FALSE(AgentHelper::Request(*agent, Skarn::Packet(GameRequest()), nullptr));
    EXPECT_FALSE(agent->CreateRoom("single"));
    ASSERT_TRUE(agent->Login("BrisaUserType", "", OneMessage()));
    ASSERT_TRUE(PumpUntil([&] { return agent->IsLoggedIn(); })) << "no login reply";
    EXPECT_TRUE(GameRequestIsAnswered());
    // Connection 2 is the new session. Neither refused call left a trace: there is no
    // CreateRoomReq, and the one SessionAuthenticateReq is the request sent after the login.
    EXPECT_EQ(NamesOn(2), (std::vector<std::string>{"AuthenticationReq", "LoginReq", "SessionAuthenticateReq"}));
}

}  // namespace
}  // namespace tavor::test
