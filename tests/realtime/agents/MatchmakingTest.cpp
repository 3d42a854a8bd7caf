// Matchmaking on the user agent: start, cancel, the match and time-out
// pushes, party pushes, and errors. Matchmaking keeps no state in the agent.
#include <gtest/gtest.h>

#include "realtime/agents/UserAgentFixture.h"

namespace tavor::test {
namespace {

// Drives the matchmaking commands and pushes of a logged-in user agent and compares what was sent
// and what its listener heard. A command is queued by the agent and goes out at the next Pump;
// Reply then answers that request, while Push delivers a message nobody asked for, and both are
// dispatched by a further Pump. The listener logs each event as text with fields parted by bars,
// so one vector comparison covers order, values and count.
class MatchmakingTest : public UserAgentFixture {
protected:
    void SetUp() override { ConnectAndLogIn(); }

    // Every state field of the agent, as one text.
    std::string State() const {
        return std::string(agent->IsLoggedIn() ? "in" : "out") + (agent->IsJoinedRoom() ? ",room" : ",noroom") + "," +
               agent->GetRoomId().value_or("<none>") + "," + agent->GetChannelId() + "," + agent->GetUserType();
    }
};

TEST_F(MatchmakingTest, StartSendsTypeAndPayloadAndItsReplyLeavesTheStateAlone) {
    const std::string before = State();
    ASSERT_TRUE(agent->MatchUserStart("multi", OneMessage()));
    Pump();
    auto sent = SentOf<wire::MatchUserStartReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].room_type(), "multi");
    ASSERT_EQ(sent[0].payload_size(), 1);
    EXPECT_EQ(sent[0].payload(0).data(), GameRequest().SerializeAsString());
    wire::MatchUserStartRes res;
    *res.add_payload() = WirePayloadOf(GameRequest());
    Reply(res);
    Pump();
    // Reads as result 0 with one payload entry, the one put into the reply above.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"matchStart|0|1"}));
    EXPECT_EQ(State(), before);

    // Without a payload, an empty list; a refusal is reported with its code.
    int callbacks = 0;
    // The callback is given only to this second start, so the count of 1 at the end belongs to the
    // refused reply.
    ASSERT_TRUE(agent->MatchUserStart("multi", {}, [&](UserAgent&, Skarn::Defines::ResultCodeMatchUserStart r, const Payload&) {
        EXPECT_EQ(r, Skarn::Defines::ResultCodeMatchUserStart::MATCH_USER_START_FAIL_MATCH_UNKNOWN_ERROR);
        ++callbacks;
    }));
    Pump();
    // SentOf returns the earlier request too, so the new one is at index 1.
    sent = SentOf<wire::MatchUserStartReq>();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].payload_size(), 0);
    // Without the clear, the payload of the first reply would still be in the message and the
    // event would end in 1 instead of 0.
    res.Clear();
    res.set_result_code(wire::MATCH_USER_START_FAIL_MATCH_UNKNOWN_ERROR);
    Reply(res);
    Pump();
    EXPECT_EQ(listener.events.back(), "matchStart|4|0");
    EXPECT_EQ(callbacks, 1);
}

TEST_F(MatchmakingTest, StartToCompletionReportsTheMatchWithoutJoiningARoom) {
    ASSERT_TRUE(agent->MatchUserStart("multi", OneMessage()));
    Pump();
    Reply(wire::MatchUserStartRes());
    Pump();
    wire::MatchUserDone done;
    // The push names a room, yet the agent only reports it: "m-1" appears in the event and
    // IsJoinedRoom stays false.
    done.set_created(true);
    done.set_room_id("m-1");
    *done.add_payload() = WirePayloadOf(GameRequest());
    Push(done);
    Pump();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"matchStart|0|0", "matchDone|0|true|m-1|1"}));
    EXPECT_FALSE(agent->IsJoinedRoom());
}

TEST_F(MatchmakingTest, StartToTimeOutReportsTheTimeOutOnce) {
    ASSERT_TRUE(agent->MatchUserStart("multi"));
    Pump();
    Reply(wire::MatchUserStartRes());
    Pump();
    // The time-out comes after the start was already answered, so it has to reach the listener as
    // a push of its own.
    Push(wire::MatchUserTimeout());
    Pump();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"matchStart|0|0", "matchTimeout"}));
}

TEST_F(MatchmakingTest, CancelSendsTheTypeAndItsReplyRaisesTheEventThenTheCallback) {
    std::vector<std::string> order;
    // This listener and the callback write to one vector, which fixes their order. The fixture's
    // listener hears the same event separately, as the last check shows.
    agent->onMatchUserCancelListeners += [&](UserAgent&, Skarn::Defines::ResultCodeMatchUserCancel) { order.push_back("event"); };
    ASSERT_TRUE(agent->MatchUserCancel("multi", [&](UserAgent&, Skarn::Defines::ResultCodeMatchUserCancel r) {
        order.push_back("callback" + std::to_string(static_cast<int>(r)));
    }));
    Pump();
    const auto sent = SentOf<wire::MatchUserCancelReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].room_type(), "multi");
    wire::MatchUserCancelRes res;
    res.set_result_code(wire::MATCH_USER_CANCEL_FAIL_MATCH_UNKNOWN_ERROR);
    Reply(res);
    Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"event", "callback4"}));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"matchCancel|4"}));
}

TEST_F(MatchmakingTest, ExpiredAndErroredCommandsRaiseOnlyTheErrorEvent) {
    int callbacks = 0;
    // The generic lambda accepts whatever arguments the callback type passes; here it only has to
    // prove that it is not run.
    ASSERT_TRUE(agent->MatchUserCancel("multi", [&](auto&&...) { ++callbacks; }));
    Pump();
    // The cancel gets no reply and expires, which ends the request so that the start below can be
    // the next one answered.
    ExpireRequestInFlight();
    ASSERT_TRUE(agent->MatchUserStart("multi", {}, [&](auto&&...) { ++callbacks; }));
    Pump();
    Reply(wire::MatchUserStartRes(), 1);
    Pump();
    // Pushes with an error header are reported with their own command.
    Push(wire::MatchUserDone(), 1);
    Push(wire::MatchUserTimeout(), 1);
    Push(wire::MatchPartyStartResOrNoti(), 1);
    Push(wire::MatchPartyCancelResOrNoti(), 1);
    Pump();
    // Each entry is the error code, then the command. The expired cancel gives -1 and 8, the start
    // answered with error code 1 gives 1 and 5, and the four pushes follow in the order sent with
    // 6, 7, 9 and 10.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"error|-1|8", "error|1|5", "error|1|6", "error|1|7", "error|1|9",
                                                         "error|1|10"}));
    EXPECT_EQ(callbacks, 0);
}

TEST_F(MatchmakingTest, PartyPushesReachThePartyEvents) {
    wire::MatchPartyStartResOrNoti start;
    // The agent never asked for a party match, yet the result code and the payload count of the
    // push arrive as "3|1".
    start.set_result_code(wire::MATCH_PARTY_START_FAIL_PARTY_MATCH_WEIRD);
    *start.add_payload() = WirePayloadOf(GameRequest());
    Push(start);
    wire::MatchPartyCancelResOrNoti cancel;
    Push(cancel);
    Pump();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"partyStart|3|1", "partyCancel|0"}));
}

TEST_F(MatchmakingTest, StartAndCancelOfALoggedOutAgentAreNotSent) {
    Push(wire::ForceLogoutNoti());
    Pump();
    // Drops what the logout itself reported, so the empty list at the end speaks for the two
    // refused calls alone.
    listener.events.clear();
    EXPECT_FALSE(agent->MatchUserStart("multi"));
    EXPECT_FALSE(agent->MatchUserCancel("multi"));
    Pump();
    EXPECT_TRUE(SentSinceLogin().empty());
    EXPECT_TRUE(listener.events.empty());
}

}  // namespace
}  // namespace tavor::test
