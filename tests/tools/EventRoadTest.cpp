// The timed-event registry in the running client, against the development
// server in-process: the running events the server pushes after the login
// are heard, and the client asks for their progress one way; after a lost
// connection and the re-login it listens again and keeps the events it
// holds.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "DevServer.h"
#include "Event.pb.h"
#include "LoginRoadFixture.h"
#include "app/PubSubSystem.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

class EventRoadTest : public LoginRoadFixture {
protected:
    void TearDown() override {
        PubSubSystem::RemoveAllListeners(this);
        LoginRoadFixture::TearDown();
    }
    // The client's one-way requests of type T the server received; each
    // must have the empty body of "every event" or "no fields".
    template <class T>
    std::size_t Received(DevServer& server) const {
        std::size_t n = 0;
        for (const auto& frame : server.Game()->Peer().Frames()) {
            if (!test::frames::Is<T>(frame.packet)) continue;
            EXPECT_TRUE(frame.packet.getBytes().empty()) << T::descriptor()->name();
            ++n;
        }
        return n;
    }
    static void PushEvents(DevServer& server, std::initializer_list<std::pair<std::int32_t, const char*>> events) {
        devgame::OnGoingEventSig sig;
        const std::int64_t start = 1'700'000'000'000;
        for (const auto& [id, type] : events) {
            auto* info = sig.add_eventinfos();
            info->set_eventid(id);
            info->set_eventtype(type);
            info->set_starttime(start);
            info->set_endtime(start + 86'400'000);
            info->set_closetime(start + 2 * 86'400'000);
        }
        const auto frames = server.Game()->Peer().Frames();
        ASSERT_FALSE(frames.empty());
        server.Game()->Peer().Push(frames.back().connection, sig, test::DevGameServer::GameServiceId);
    }

    int changes = 0;
};

TEST_F(EventRoadTest, TheServersEventsAreHeardFromEachLoginAndTheirProgressIsAskedFor) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    PubSubSystem::AddListener<EventListChangedMessage>(this, [this](const EventListChangedMessage&) { ++changes; });

    // The list, then the progress the server answers the ask with: two
    // changes on the bus.
    PushEvents(server, {{7, "LoginBonus"}});
    ASSERT_TRUE(RunUntil([&] { return changes == 2 && Received<devgame::EventProgressReq>(server) == 1; }, 200))
        << All();

    ASSERT_EQ(server.Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([&] { return Logged("recovery: logged in again"); }, 20000, 0.002)) << All();
    // The event held already asks nothing again; the new event-stage event
    // asks for the event stages' progress.
    PushEvents(server, {{7, "LoginBonus"}, {8, "EventStage"}});
    ASSERT_TRUE(RunUntil([&] { return Received<devgame::GetEventStageProgressReq>(server) == 1; }, 200)) << All();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(Received<devgame::EventProgressReq>(server), 1u);
}

}  // namespace
}  // namespace tavor
