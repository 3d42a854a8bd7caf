// The timed-event registry in the running client, against the development
// server in-process: the running events the server pushes after the login
// are heard, and the client asks for their progress one way; after a lost
// connection and the re-login it listens again and keeps the events it
// holds, taking only their new times; progress for an event not listed yet
// waits for it, and event-stage progress naming no event goes to the
// event-stage event held.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "DevServer.h"
#include "Event.pb.h"
#include "LoginRoadFixture.h"
#include "app/PubSubSystem.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/events/EventWiring.h"
#include "engine/Engine.h"
#include "session/events/PuxEventManager.h"
#include "ui/widgets/Reddot.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "support/TestPaths.h"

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

    static devgame::EventInfo Info(std::int32_t id, const char* type, const char* details = "",
                                   std::int64_t shift = 0) {
        devgame::EventInfo info;
        info.set_eventid(id);
        info.set_eventtype(type);
        info.set_starttime(kStart + shift);
        info.set_endtime(kStart + kDay + shift);
        info.set_closetime(kStart + 2 * kDay + shift);
        info.set_details(details);
        return info;
    }
    static devgame::EventProgressInfo Progress(std::int32_t id, std::int32_t progress) {
        devgame::EventProgressInfo info;
        info.set_eventid(id);
        info.set_progress(progress);
        return info;
    }
    static PuxEventManager* Registry() { return PuxEventManager::GetInstance(); }
    static std::int32_t ProgressOf(std::int32_t id) {
        const PuxEventContext* context = Registry() != nullptr ? Registry()->GetContext(id) : nullptr;
        if (const auto* bonus = dynamic_cast<const PuxEventLoginBonusContext*>(context)) return bonus->Progress;
        if (const auto* counted = dynamic_cast<const PuxEventCountingContext*>(context)) return counted->Progress;
        return -1;
    }

    static constexpr std::int64_t kStart = 1'700'000'000'000;
    static constexpr std::int64_t kDay = 86'400'000;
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

// The server's own list and progress, at each login: the registry the
// running client holds takes them as a player's lobby would read them.
TEST_F(EventRoadTest, TheLoginsEventsAndProgressFromTheServerFillTheRegistry) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevGameServerScript script = server.Game()->Script();
    const char* rounds = R"({"GameEventRoundRewardInfos": [{"Round": 1, "MapGroupId": 1, "MissionCode": 1}]})";
    script.runningEvents = {{Info(7, "LoginBonus", R"({"MaxStampCount": 7})"), Info(8, "EventStage", rounds)}};
    // Event 11 is not running yet; the event-stage progress names no event.
    script.eventProgress = {Progress(7, 2), Progress(11, 5)};
    script.eventStageProgress.emplace();
    (*script.eventStageProgress->mutable_stagemap())["5-1-1"].set_mapid("5-1-1");
    (*script.eventStageProgress->mutable_stagemap())["5-1-1"].set_clear(true);
    server.Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return ProgressOf(7) == 2 && Registry()->GetContext(8) != nullptr; }, 200)) << All();

    PuxEvent* bonus = Registry()->GetEvent(7);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(Registry()->GetEvent<PuxEventLoginBonus>()->MaxStampCount, 7);
    const auto* stages = dynamic_cast<const PuxEventEventStageContext*>(Registry()->GetContext(8));
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->EventId, 8) << "the progress goes to the event-stage event held";
    ASSERT_EQ(stages->RoundInfos().size(), 1u);
    EXPECT_TRUE(stages->RoundInfos()[0].Stage(1)->clear());
    EXPECT_EQ(stages->RoundInfos()[0].CurrentIndex(), 2);
    EXPECT_EQ(ProgressOf(11), -1);
    EXPECT_EQ(Registry()->HeldBack(), 1u) << "event 11's progress waits for its event";

    // The next list moves event 7 on a day with new details and adds 11;
    // the progress now answered names only 7.
    script.runningEvents = {{Info(7, "LoginBonus", R"({"MaxStampCount": 30})", kDay), Info(8, "EventStage", rounds),
                             Info(11, "CollectStars")}};
    script.eventProgress = {Progress(7, 3)};
    server.Game()->SetScript(script);
    ASSERT_EQ(server.Game()->DropConnections(), 1);
    ASSERT_TRUE(RunUntil([&] { return Logged("recovery: logged in again"); }, 20000, 0.002)) << All();
    ASSERT_TRUE(RunUntil([&] { return ProgressOf(7) == 3; }, 200)) << All();

    ASSERT_EQ(Registry()->GetEvent(7), bonus) << "a held event stays the same event";
    EXPECT_EQ(Registry()->GetEvent<PuxEventLoginBonus>()->MaxStampCount, 7) << "details are read once";
    EXPECT_EQ(bonus->OriginalStartTime(), ServerTimeFromEpochMilliseconds(kStart + kDay));
    EXPECT_EQ(bonus->OriginalCloseTime(), ServerTimeFromEpochMilliseconds(kStart + 3 * kDay));
    EXPECT_EQ(ProgressOf(11), 5) << "the held-back progress reached its event";
    EXPECT_EQ(Registry()->HeldBack(), 0u);
    const auto stats = server.Game()->Stats();
    EXPECT_EQ(stats.eventListPushes, 2);
    EXPECT_EQ(stats.eventProgressRequests, 2);
    EXPECT_EQ(stats.eventStageProgressRequests, 1) << "the event-stage event was held already";
}

// The development server's sample events, as scripts/run serves them: the
// lobby shows them and the doors of the player data and the continue offer
// answer from them; the heart-interval event ends five seconds after the
// list and the registry says so.
TEST_F(EventRoadTest, TheSampleEventsReachTheLobbyAndTheirDoorsAndOneEndsAfterFiveSeconds) {
    serverOptions.eventsFile = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "devserver/events.json";
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return Logged("events: 7 listed, 7 with progress"); }, 400)) << All();
    const auto* myInfo = dynamic_cast<const GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(myInfo, nullptr);

    // The scout button's sale tag for the price-down event.
    ASSERT_TRUE(RunUntil([] {
        const auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
        return menu != nullptr && menu->reddotScout != nullptr && menu->reddotScout->gameObject().activeSelf();
    }, 200)) << All();
    EXPECT_EQ(engine::FindObjectOfType<LobbyBottomMenu>()->reddotScout->tag(), ReddotBase::TAG_TYPE::Sale);
    // The event's heart interval while it is open; the free continue.
    EXPECT_EQ(myInfo->HeartTimeInterval(), 600);
    EXPECT_TRUE(CanFreeContinueNow());
    const auto* stages = Registry()->GetEventContext<PuxEventEventStageContext>();
    ASSERT_NE(stages, nullptr);
    ASSERT_EQ(stages->RoundInfos().size(), 3u);
    EXPECT_EQ(stages->CurrentRoundInfo()->Round, 1);
    EXPECT_EQ(stages->CurrentRoundInfo()->CurrentIndex(), 5);

    // Five seconds in: the timer's message, one event fewer running and open.
    ASSERT_TRUE(RunUntil([&] { return Logged("events: 6 running, 6 open"); }, 400, 0.05)) << All();
    EXPECT_LT(LineOf("events: 7 listed, 7 with progress"), LineOf("events: 6 running, 6 open")) << All();
    EXPECT_EQ(myInfo->HeartTimeInterval(), 1800) << "the master data's interval again";
    EXPECT_EQ(server.Game()->Stats().eventProgressRequests, 1);
    EXPECT_EQ(server.Game()->Stats().eventStageProgressRequests, 1);
}

}  // namespace
}  // namespace tavor
