/*
 * Builds a logged-in client without a network. Connect brings up the recording socket and marks
 * the session authenticated by hand, and ConnectAndLogIn then takes the agent through a login
 * request and its reply. What the client wrote is read back with SentOf or SentSinceLogin, and
 * Reply or Push put server messages on the way in. Requests and answers take effect in Pump, so a
 * test pumps once to get its request out and once more after answering it. User events end up as
 * text lines in the listener, which tests compare as whole lists, so order and number count as
 * well as content.
 */
#pragma once
// A connector on a hand-advanced clock over the recording socket with a real
// user agent of service "game" (id 3, empty sub id), a listener that records
// every user event as text, and helpers that read what the client wrote and
// answer as the server would.
#include "realtime/RealtimeClientFixture.h"

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "base.pb.h"
#include "engine/Time.h"
#include "internal.pb.h"
#include "proto/messages/GameProtocolFiles.h"
#include "realtime/Connector.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/agents/UserAgent.h"
#include "realtime/queue/Communicator.h"
#include "realtime/socket/SkarnRecordingSocket.h"
#include "realtime/wire/FrameWriter.h"
#include "realtime/wire/InternalPacketParser.h"

namespace tavor::test {

using Skarn::Payload;
using Skarn::User::UserAgent;

// Every user event as one line: name, then its arguments ("|"-separated;
// payloads as their packet count).
class RecordingUserListener final : public Skarn::User::Interface::IUserListener {
public:
    // Grows until a test clears it. Comparisons cover the whole vector, so events left over from
    // an earlier step make a later check fail.
    std::vector<std::string> events;

    static std::string N(const Payload& p) { return std::to_string(p.values().size()); }
    // Enums are written as their numbers, so an expected line holds "-1" for a time-out rather
    // than a name.
    template <typename E>
    static std::string I(E e) { return std::to_string(static_cast<int>(e)); }
    static std::string B(bool b) { return b ? "true" : "false"; }

    // A reply with one login packet and two room packets reads
    // "login|0|game|ch-7|welcome|1|true|room-1|2". Empty strings keep their place between the
    // bars, as in "login|3|game|||0|false||0", so fields can't shift unnoticed.
    void OnLogin(UserAgent&, Skarn::Defines::ResultCodeLogin r, const std::string& s, const std::string& c,
                 const std::string& m, const Payload& p, bool re, const std::string& room, const Payload& rp) override {
        events.push_back("login|" + I(r) + "|" + s + "|" + c + "|" + m + "|" + N(p) + "|" + B(re) + "|" + room + "|" + N(rp));
    }
    void OnReconnect(UserAgent& a, const std::string& s, const std::string& c, const Payload& p, bool re,
                     const std::string& room, const Payload& rp) override {
        // The room state as the listener sees it: the event comes first.
        events.push_back("reconnect|" + s + "|" + c + "|" + N(p) + "|" + B(re) + "|" + room + "|" + N(rp) +
                         "|agent:" + B(a.IsJoinedRoom()) + "," + a.GetRoomId().value_or("-"));
    }
    // Just the name is kept here, as for joinRoom and snapshot; a test that cares about the result
    // or payload of these events has to extend the line first.
    void OnMatchRoom(UserAgent&, Skarn::Defines::ResultCodeMatchRoom, const std::string&, const Payload&) override {
        events.push_back("matchRoom");
    }
    void OnCreateRoom(UserAgent&, Skarn::Defines::ResultCodeCreateRoom r, const std::string& room, const Payload& p) override {
        events.push_back("createRoom|" + I(r) + "|" + room + "|" + N(p));
    }
    void OnJoinRoom(UserAgent&, Skarn::Defines::ResultCodeJoinRoom, const std::string&, const Payload&) override {
        events.push_back("joinRoom");
    }
    void OnNamedRoom(UserAgent&, Skarn::Defines::ResultCodeNamedRoom r, const std::string& room, const Payload& p) override {
        events.push_back("namedRoom|" + I(r) + "|" + room + "|" + N(p));
    }
    void OnMatchUserStart(UserAgent&, Skarn::Defines::ResultCodeMatchUserStart r, const Payload& p) override {
        events.push_back("matchStart|" + I(r) + "|" + N(p));
    }
    void OnMatchPartyStart(UserAgent&, Skarn::Defines::ResultCodeMatchPartyStart r, const Payload& p) override {
        events.push_back("partyStart|" + I(r) + "|" + N(p));
    }
    void OnMatchPartyCancel(UserAgent&, Skarn::Defines::ResultCodeMatchPartyCancel r) override {
        events.push_back("partyCancel|" + I(r));
    }
    void OnMatchUserDone(UserAgent&, Skarn::Defines::ResultCodeMatchUserDone r, bool created, const std::string& room,
                         const Payload& p) override {
        events.push_back("matchDone|" + I(r) + "|" + B(created) + "|" + room + "|" + N(p));
    }
    void OnMatchUserTimeout(UserAgent&) override { events.push_back("matchTimeout"); }
    void OnMatchUserCancel(UserAgent&, Skarn::Defines::ResultCodeMatchUserCancel r) override {
        events.push_back("matchCancel|" + I(r));
    }
    void OnSnapshot(UserAgent&, Skarn::Defines::ResultCodeSnapshot, const Payload&) override { events.push_back("snapshot"); }
    // The two error overloads get different names in the text, so a test can tell an error routed
    // to a built-in command from one that carries a message name.
    void OnError(UserAgent&, Skarn::Defines::ErrorCode e, Skarn::User::Defines::Commands c) override {
        events.push_back("error|" + I(e) + "|" + I(c));
    }
    void OnError(UserAgent&, Skarn::Defines::ErrorCode e, const std::string& c) override {
        events.push_back("customError|" + I(e) + "|" + c);
    }
    // The force field separates a logout the server pushed ("true") from one the client asked for
    // ("false").
    void OnLogout(UserAgent&, Skarn::Defines::ResultCodeLogout r, bool force, const Payload& p) override {
        events.push_back("logout|" + I(r) + "|" + B(force) + "|" + N(p));
    }
    void OnLeaveRoom(UserAgent&, Skarn::Defines::ResultCodeLeaveRoom r, bool force, const std::string& room,
                     const Payload& p) override {
        events.push_back("leaveRoom|" + I(r) + "|" + B(force) + "|" + room + "|" + N(p));
    }
    void OnMoveChannel(UserAgent&, Skarn::Defines::ResultCodeMoveChannel r, bool force, const std::string& c,
                       const Payload& p) override {
        events.push_back("moveChannel|" + I(r) + "|" + B(force) + "|" + c + "|" + N(p));
    }
    void OnMoveService(UserAgent& a, Skarn::Defines::ResultCodeMoveService r, bool force, const std::string& s,
                       const std::string& c, const std::string& t, const Payload& ps, const Payload& pc) override {
        // The agent's own state as the listener sees it.
        events.push_back("moveService|" + I(r) + "|" + B(force) + "|" + s + "|" + c + "|" + t + "|" + N(ps) + "|" + N(pc) +
                         "|agent:" + a.GetServiceName() + "," + a.GetChannelId() + "," + a.GetUserType());
    }
    void OnNotice(UserAgent&, const std::string& m) override { events.push_back("notice|" + m); }
};

class UserAgentFixture : public RealtimeClientFixture {
protected:
    // ExpireRequestInFlight depends on the time-out and retry count set here; change them
    // together.
    static Skarn::ConnectorConfig GameConfig() {
        Skarn::ConnectorConfig config;
        config.pingInterval = 0;
        config.defaultReqestTimeout = 20;
        config.defaultRetryCount = 2;
        return config;
    }

    // The listener is registered before any connection exists, so events raised while connecting
    // or logging in are recorded too.
    UserAgentFixture() : RealtimeClientFixture(GameConfig()) {
        agent = &connector.CreateUserAgent<UserAgent>("game", "");
        listening = agent->AddUserListener(listener);
    }

    // Connected and authenticated with "game" -> 3 and "battle" -> 5.
    void Connect() {
        // No authentication reply passes through here, so the service ids such a reply would bring
        // are added by hand. Id 3 must stay in step with the one Reply and Push use.
        communicator().Connect(-2, "127.0.0.1", 4000, socket);
        socket->RaiseConnected();
        Pump();
        connector.core().agentManager().AddServiceId("game", 3);
        connector.core().agentManager().AddServiceId("battle", 5);
        session().SetAuthenticated(true);
    }
    // Connected, authenticated and logged in through a real login reply.
    void ConnectAndLogIn() {
        // A failed ASSERT in a helper ends just the helper, not the test that called it, so later
        // failures in such a test may be mere consequences.
        Connect();
        ASSERT_TRUE(agent->Login("BrisaUserType", ""));
        Pump();
        // No result code is set, and the default value reads as LOGIN_SUCCESS.
        wire::LoginRes res;
        res.set_service_id(3);
        Reply(res);
        Pump();
        ASSERT_TRUE(agent->IsLoggedIn());
        // Clearing the events and noting the frame count come last, so that the login itself shows
        // up neither in the events nor in SentSinceLogin.
        listener.events.clear();
        sentBefore = Sent().size();
    }

    // Frames written since the login of `ConnectAndLogIn`.
    std::vector<Skarn::Network::InternalPacket> SentSinceLogin() const {
        // The min keeps the start inside the vector: with 2 frames before and 3 now, one is
        // returned; with fewer frames than before, the result is empty instead of an invalid
        // range.
        auto all = Sent();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(sentBefore, all.size())), all.end()};
    }
    // Searches the whole recording, including frames from before the login and from earlier rounds
    // of a loop. Both ids must match, because a message index has meaning only within its own
    // proto file.
    template <typename T>
    std::vector<T> SentOf() const {
        std::vector<T> out;
        for (auto& frame : Sent()) {
            if (frame.getHeader().DescId() == Skarn::RealtimeProtocols::ProtocolIdOf(T::descriptor()) &&
                frame.getHeader().MsgIndex() == Skarn::RealtimeProtocols::MessageIndexOf(T::descriptor())) {
                T message;
                // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function
                // that returns a value.
                EXPECT_TRUE(message.ParseFromString(frame.getBytes()));
                out.push_back(message);
            }
        }
        return out;
    }

    // Answers the agent's request in flight.
    void Reply(const google::protobuf::Message& message, std::int32_t errorCode = 0) {
        // The sequence number ties the answer to its request, so the request must be in flight
        // before this is called. The frame header carries service 3 whatever the message body
        // says.
        const std::int32_t seq = agent->GetPacketManager().RequestInFlightSeq();
        ASSERT_GT(seq, 0) << "no request in flight";
        ServerSends(message, seq, 3, errorCode);
    }
    // Sequence 0 marks a message that answers no request. Service -1 addresses the session instead
    // of the user agent.
    void Push(const google::protobuf::Message& message, std::int32_t errorCode = 0, std::int32_t serviceId = 3) {
        ServerSends(message, 0, serviceId, errorCode);
    }
    // Lets the request in flight expire (20 s time-out, 2 resends). Bounded.
    void ExpireRequestInFlight() {
        // Steps of 20.5 s pass the 20 s limit each time, so the first send and two resends need
        // about three steps. The bound of 10 turns a request that never expires into a failure
        // rather than a hang.
        for (int i = 0; i < 10 && agent->GetPacketManager().HasRequestInFlight(); ++i) Advance(20.5);
        ASSERT_FALSE(agent->GetPacketManager().HasRequestInFlight()) << "request did not expire";
    }

    static wire::Payload WirePayloadOf(const google::protobuf::Message& message) {
        wire::Payload payload;
        payload.set_desc_id(Skarn::RealtimeProtocols::ProtocolIdOf(message.GetDescriptor()));
        payload.set_msg_index(Skarn::RealtimeProtocols::MessageIndexOf(message.GetDescriptor()));
        payload.set_data(message.SerializeAsString());
        return payload;
    }
    static Payload OneMessage() { return Payload().add(Skarn::Packet(GameRequest())); }

    // Points at an agent reached by reference through the connector; the fixture doesn't delete
    // it.
    UserAgent* agent = nullptr;
    RecordingUserListener listener;
    // Members are destroyed in reverse order of declaration, so this one has to stay below the
    // listener.
    Skarn::Registration listening;  // ends before the listener goes
    // Stays 0 without ConnectAndLogIn, in which case SentSinceLogin returns everything written.
    std::size_t sentBefore = 0;
};

}  // namespace tavor::test
