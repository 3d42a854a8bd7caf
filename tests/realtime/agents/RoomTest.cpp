// Rooms on the user agent: create, named, leave and forced leave; channel and
// service moves; notices; declared-only commands' errors.
#include <gtest/gtest.h>

#include "realtime/agents/UserAgentFixture.h"

namespace tavor::test {
namespace {

using Skarn::AgentHelper;

// Runs room commands, forced leaves, service and channel moves and notices on a logged-in user
// agent, and checks three things against each other: the frame sent, the event heard and the state
// left in the agent. A command needs a Pump to go out before Reply can answer it, and another Pump
// before the answer takes effect. Pushes need only the second step. Some tests set the joined room
// directly with SetJoinRoom, to start from a known state without a create exchange.
class RoomTest : public UserAgentFixture {
protected:
    void SetUp() override { ConnectAndLogIn(); }
};

TEST_F(RoomTest, CreateRoomJoinsTheRoomOfASuccessfulReply) {
    std::vector<std::string> callback;
    ASSERT_TRUE(agent->CreateRoom("single", OneMessage(),
                                  [&](UserAgent&, Skarn::Defines::ResultCodeCreateRoom r, const std::string& room,
                                      const Payload& p) {
                                      // The listener already holds the event when the callback
                                      // runs, so a callback may rely on listeners having been
                                      // told.
                                      EXPECT_EQ(listener.events.size(), 1u) << "event first";
                                      callback.push_back(std::to_string(static_cast<int>(r)) + room +
                                                         std::to_string(p.values().size()));
                                  }));
    Pump();
    const auto sent = SentOf<wire::CreateRoomReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].room_type(), "single");
    ASSERT_EQ(sent[0].payload_size(), 1);
    EXPECT_EQ(sent[0].payload(0).data(), GameRequest().SerializeAsString());
    wire::CreateRoomRes res;
    res.set_room_id("r1");
    *res.add_payload() = WirePayloadOf(GameRequest());
    Reply(res);
    Pump();
    EXPECT_TRUE(agent->IsJoinedRoom());
    EXPECT_EQ(agent->GetRoomId(), std::optional<std::string>("r1"));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"createRoom|0|r1|1"}));
    // The text joins result 0, room "r1" and payload count 1 without separators, hence "0r11".
    EXPECT_EQ(callback, (std::vector<std::string>{"0r11"}));
}

TEST_F(RoomTest, RefusedRoomCommandsChangeNoStateAndReportTheCode) {
    // Puts the agent in room "old" directly; both refusals below have to leave exactly this state.
    agent->SetJoinRoom(true, "old");
    ASSERT_TRUE(agent->CreateRoom("single"));
    Pump();
    wire::CreateRoomRes created;
    created.set_result_code(wire::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM);
    // The refused reply names another room on purpose. The event passes "other" on, but the agent
    // must not record it.
    created.set_room_id("other");
    Reply(created);
    Pump();
    ASSERT_TRUE(agent->LeaveRoom(nullptr));
    Pump();
    wire::LeaveRoomRes left;
    left.set_result_code(wire::LEAVE_ROOM_FAIL_CONTENT);
    left.set_room_id("old");
    Reply(left);
    Pump();
    // In the leave entry the fields are result 1, not forced, room "old" and no payload.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"createRoom|3|other|0", "leaveRoom|1|false|old|0"}));
    EXPECT_TRUE(agent->IsJoinedRoom());
    EXPECT_EQ(agent->GetRoomId(), std::optional<std::string>("old"));
}

TEST_F(RoomTest, NamedRoomSendsNameTypeAndPartyAndRecordsTheRoomTheServerNames) {
    std::string reported;
    ASSERT_TRUE(agent->NamedRoom("multi", "friends-42", false, OneMessage(),
                                 [&](UserAgent&, Skarn::Defines::ResultCodeNamedRoom, const std::string& room, const Payload&) {
                                     reported = room;
                                 }));
    Pump();
    const auto sent = SentOf<wire::NamedRoomReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].room_type(), "multi");
    EXPECT_EQ(sent[0].room_id(), "friends-42");
    EXPECT_FALSE(sent[0].party());
    EXPECT_EQ(sent[0].payload_size(), 1);
    wire::NamedRoomRes res;
    res.set_created(true);
    // The server answers with an id other than the requested "friends-42". Event, callback and
    // agent state must all take "srv-9", since the reply decides which room was joined.
    res.set_room_id("srv-9");
    Reply(res);
    Pump();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"namedRoom|0|srv-9|0"}));
    EXPECT_EQ(reported, "srv-9");
    EXPECT_EQ(agent->GetRoomId(), std::optional<std::string>("srv-9"));
    EXPECT_TRUE(agent->IsJoinedRoom());
}

TEST_F(RoomTest, LeaveRoomWithOnlyACallbackSendsNoPayloadAndClearsTheRoom) {
    agent->SetJoinRoom(true, "r1");
    int callbacks = 0;
    ASSERT_TRUE(agent->LeaveRoom([&](UserAgent&, Skarn::Defines::ResultCodeLeaveRoom, bool force, const std::string&,
                                     const Payload&) {
        // The force flag tells a requested leave from one the server imposed; both use the same
        // event.
        EXPECT_FALSE(force);
        ++callbacks;
    }));
    Pump();
    const auto frames = SentSinceLogin();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].getBytes().empty()) << "a LeaveRoomReq without game messages is empty";
    wire::LeaveRoomRes res;
    res.set_room_id("r1");
    Reply(res);
    Pump();
    EXPECT_FALSE(agent->IsJoinedRoom());
    // The room id becomes empty as an optional, not an empty string, so "no room" stays distinct
    // from a room without a name.
    EXPECT_EQ(agent->GetRoomId(), std::nullopt);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"leaveRoom|0|false|r1|0"}));
    EXPECT_EQ(callbacks, 1);
}

TEST_F(RoomTest, ForcedLeaveUsesTheLeaveEventWithForceAndCallsNoCallback) {
    int callbacks = 0;
    // The callback belongs to the create request and is used up by its reply; the forced leave
    // later must not call it again.
    ASSERT_TRUE(agent->CreateRoom("multi", {}, [&](auto&&...) { ++callbacks; }));
    Pump();
    wire::CreateRoomRes res;
    res.set_room_id("r1");
    Reply(res);
    Pump();
    // Removes the create event, so the list holds only what the forced leave raises.
    listener.events.clear();
    wire::ForceLeaveRoomNoti notice;
    notice.set_room_id("r1");
    *notice.add_payload() = WirePayloadOf(GameRequest());
    Push(notice);
    Pump();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"leaveRoom|0|true|r1|1"}));
    EXPECT_EQ(callbacks, 1) << "only the create callback";
    EXPECT_FALSE(agent->IsJoinedRoom());
    EXPECT_TRUE(agent->IsLoggedIn());
}

TEST_F(RoomTest, ServiceMoveRenamesTheAgentBeforeItsEventAndLaterRequestsCarryTheNewId) {
    wire::MoveServiceNoti notice;
    notice.set_service_id(5);
    notice.set_prev_service_id(3);
    notice.set_channel_id("c2");
    notice.set_user_type("Fighter");
    *notice.add_payload_service() = WirePayloadOf(GameRequest());
    Push(notice);
    Pump();
    // The fields are result 0, forced, the new service, channel and user type, then 1 for the
    // entry in payload_service and 0 for the other list. The part after "agent:" is the agent's
    // own state at the time of the event, already renamed.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"moveService|0|true|battle|c2|Fighter|1|0|agent:battle,c2,Fighter"}));
    EXPECT_TRUE(agent->IsLoggedIn());
    ASSERT_TRUE(AgentHelper::Request(*agent, Skarn::Packet(GameRequest()), nullptr));
    Pump();
    const auto frames = SentSinceLogin();
    ASSERT_EQ(frames.size(), 1u);
    // The frame's service id follows from the agent's new service name: "battle" leads to 5, where
    // "game" would have led to 3.
    EXPECT_EQ(frames[0].ServiceId(), 5);
}

TEST_F(RoomTest, ServiceMoveToAnUnknownServiceChangesNothing) {
    wire::MoveServiceNoti notice;
    // No service has id 77, so the move cannot be given a name. It is dropped as a whole: channel
    // and user type stay as they were, although the notice has usable values for both.
    notice.set_service_id(77);
    notice.set_channel_id("c2");
    notice.set_user_type("Fighter");
    Push(notice);
    Pump();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"error|1|19"}));
    EXPECT_EQ(agent->GetServiceName(), "game");
    EXPECT_EQ(agent->GetUserType(), "BrisaUserType");
    EXPECT_EQ(agent->GetChannelId(), "");
}

TEST_F(RoomTest, ChannelMovesAndNoticesReachTheirListenersOnce) {
    wire::MoveChannelNoti move;
    // A moved channel is both reported, with the force flag true, and stored in the agent.
    move.set_channel_id("c9");
    Push(move);
    wire::Notice notice;
    notice.set_message("Maintenance at 5");
    Push(notice);
    // A notice without text is still a notice, and yields the entry "notice|" with nothing after
    // the bar.
    Push(wire::Notice());
    Pump();
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"moveChannel|0|true|c9|0", "notice|Maintenance at 5", "notice|"}));
    EXPECT_EQ(agent->GetChannelId(), "c9");
}

TEST_F(RoomTest, ErrorHeadersOfDeclaredOnlyCommandsRaiseTheirErrors) {
    // Nothing was requested here, so each error is traced to its command by the message type
    // alone, giving 2, 14 and 12 in the order sent.
    Push(wire::JoinRoomRes(), 1);
    Push(wire::SnapshotRes(), 1);
    Push(wire::MoveChannelRes(), 1);
    Pump();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"error|1|2", "error|1|14", "error|1|12"}));
}

TEST_F(RoomTest, RoomCommandsOfALoggedOutAgentAreRefusedSilently) {
    Push(wire::ForceLogoutNoti());
    Pump();
    // The logout has events of its own; without this clear they would hide whether the refused
    // commands raised any.
    listener.events.clear();
    EXPECT_FALSE(agent->CreateRoom("single"));
    EXPECT_FALSE(agent->NamedRoom("multi", "n", false));
    EXPECT_FALSE(agent->LeaveRoom(nullptr));
    Pump();
    EXPECT_TRUE(SentSinceLogin().empty());
    EXPECT_TRUE(listener.events.empty());
}

}  // namespace
}  // namespace tavor::test
