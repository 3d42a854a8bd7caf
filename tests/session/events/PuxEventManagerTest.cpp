/*
 * Drives the event registry through a fake game server. The tests push lists, progress and stage
 * records, advance time frame by frame, and check which events and contexts are held, which
 * requests go back and how many change messages are published. A list creates events and asks for
 * their progress; progress that arrives earlier waits until its event is listed. Change messages
 * and requests pile up over a test, so a test notes the count or drains the sent list before the
 * step it checks. The last test stands apart and covers the error box helper.
 */
#include "session/events/PuxEventManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/PubSubSystem.h"
#include "engine/Time.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/logging/ErrorReport.h"
#include "session/SessionUi.h"
#include "session/events/EventInfoRows.h"
#include "session/events/PuxEventHelper.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;

using test::Info;
using test::kDay;
using test::kStart;

proto::OnGoingEventSig List(std::vector<proto::EventInfo> infos, std::int32_t minOpenStage = 0) {
    proto::OnGoingEventSig sig;
    for (auto& info : infos) *sig.add_eventinfos() = std::move(info);
    sig.set_minopenstagemainindex(minOpenStage);
    return sig;
}

// Leaves the reward map and the remaining time unset, so a push built here replaces earlier values
// with defaults.
proto::EventProgressSig Progress(std::int32_t id, std::int32_t progress) {
    proto::EventProgressSig sig;
    auto* info = sig.add_eventinfos();
    info->set_eventid(id);
    info->set_progress(progress);
    return sig;
}

proto::GetEventStageProgressSig Stages(std::int32_t id, const std::string& stageId) {
    proto::GetEventStageProgressSig sig;
    auto* info = sig.mutable_eventstageprogressstateinfo();
    info->set_eventid(id);
    (*info->mutable_stagemap())[stageId].set_mapid(stageId);
    return sig;
}

class PuxEventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // PubSubSystem and ErrorReport are reached through static calls and outlive the fixture.
        // The listener key and the previous sink are kept so that TearDown can undo both;
        // otherwise a later test would call into a fixture that no longer exists.
        changedKey = PubSubSystem::AddListener<EventListChangedMessage>(
            this, [this](const EventListChangedMessage&) { ++changes; });
        previousSink = ErrorReport::SetSink([this](int code, std::string_view message, std::string_view) {
            reports.push_back(std::to_string(code) + " " + std::string(message));
        });
        registry.StartListen(server);
    }
    void TearDown() override {
        registry.EndListen();
        PubSubSystem::RemoveListener<EventListChangedMessage>(changedKey);
        ErrorReport::SetSink(previousSink);
    }
    // ASSERT_EQ returns from this helper alone, so a failed push marks the test as failed while
    // its body carries on.
    void Push(const google::protobuf::Message& message) { ASSERT_EQ(server.Push(message), 1u); }
    // The one-way messages sent since the last call, by type name.
    std::vector<std::string> SentSince() {
        std::vector<std::string> names;
        // OneWay holds what was sent since the start of the test, so seen marks how far earlier
        // calls got. Calling this and ignoring the result drops the requests of a test's setup.
        const auto sent = server.OneWay();
        for (std::size_t i = seen; i < sent.size(); ++i) {
            // Cuts off the package: a.b.EventProgressReq gives EventProgressReq. With no dot,
            // rfind returns npos, and npos + 1 wraps to 0, which keeps the whole name.
            names.push_back(sent[i].type.substr(sent[i].type.rfind('.') + 1));
            EXPECT_TRUE(sent[i].body.empty()) << sent[i].type << ": event 0 and no fields are empty on the wire";
        }
        seen = sent.size();
        return names;
    }

    PuxEventManager::Services Services() {
        PuxEventManager::Services s{.clock = clock};
        s.tasks = &tasks;
        s.heartDueTime = [this] { return heartDue; };
        s.setHeartDueTime = [this](std::int64_t due) { heartDue = due; };
        return s;
    }
    // One frame of `seconds`, the server clock moving with it.
    void Frame(double seconds) {
        // The unscaled time and the server clock move before Tick, so a task woken in this frame
        // already sees the new time. When now is empty just the unscaled time passes, which is how
        // a test runs without a server clock.
        time.BeginFrame(seconds);
        clock.unscaled = time.unscaledTime();
        if (now) now = *now + std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(seconds));
        tasks.Tick();
    }

    // Null both when no context is shown for the id and when the context is of another class.
    PuxEventFreeContinueContext* Free(std::int32_t id) {
        return dynamic_cast<PuxEventFreeContinueContext*>(registry.GetContext(id));
    }
    PuxEventCollectStarsContext* Stars(std::int32_t id) {
        return dynamic_cast<PuxEventCollectStarsContext*>(registry.GetContext(id));
    }

    test::FakeGameServer server;
    RecordingClock clock{ServerTimeFromEpochMilliseconds(kStart + 1000)};
    std::optional<ServerTime>& now = clock.now;
    engine::Time time;
    engine::TaskRunner tasks{time};
    std::int64_t heartDue = 0;
    // Initialised after the clock and the task runner that Services() hands to it, and destroyed
    // before them.
    PuxEventManager registry{Services()};
    PubSubSystem::HandlerKey changedKey;
    ErrorReport::Sink previousSink;
    std::vector<std::string> reports;
    int changes = 0;
    std::size_t seen = 0;
};

// The list push as the server writes it, bytes by hand: one login-bonus
// event (id 7, start, end and close a day apart) and the stage index 3.
TEST_F(PuxEventManagerTest, TheListMakesItsEventsAndAsksForTheirProgressOneWay) {
    const Bytes list = {0x0A, 0x23, 0x08, 0x07, 0x12, 0x0A, 'L',  'o',  'g',  'i',  'n',  'B',  'o',
                        'n',  'u',  's',  0x18, 0x80, 0xD0, 0x95, 0xFF, 0xBC, 0x31, 0x20, 0x80, 0x88,
                        0xAF, 0xA8, 0xBD, 0x31, 0x28, 0x80, 0xC0, 0xC8, 0xD1, 0xBD, 0x31, 0x10, 0x03};
    // Raw bytes bypass the message classes on the sending side. A field number or type that
    // changes in the schema shows up here, even when encoding and decoding with the same classes
    // would still agree.
    ASSERT_EQ(server.PushRaw(proto::OnGoingEventSig::descriptor()->full_name(), list), 1u);
    EXPECT_EQ(registry.MinOpenStage(), 3);
    ASSERT_EQ(registry.Events().size(), 1u);
    const PuxEvent* bonus = registry.GetEvent<PuxEventLoginBonus>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->EventId, 7);
    EXPECT_EQ(bonus->OriginalStartTime(), ServerTimeFromEpochMilliseconds(kStart));
    EXPECT_EQ(bonus->OriginalCloseTime(), ServerTimeFromEpochMilliseconds(kStart + 2 * kDay));
    EXPECT_THAT(SentSince(), ElementsAre("EventProgressReq"));
    EXPECT_EQ(changes, 1);

    // An event-stage event and another one, both new: one request each.
    Push(List({Info(7, "LoginBonus"), Info(3, "EventStage"), Info(4, "HeartBonus"), Info(5, "EventStage")}));
    // Three events are new, but there is one request per kind: one for both event stages and one
    // for the heart bonus, the stage request first.
    EXPECT_THAT(SentSince(), ElementsAre("GetEventStageProgressReq", "EventProgressReq"));
    // Nothing new: nothing asked.
    Push(List({Info(7, "LoginBonus"), Info(3, "EventStage"), Info(4, "HeartBonus"), Info(5, "EventStage")}));
    EXPECT_THAT(SentSince(), IsEmpty());
    Push(List({Info(7, "LoginBonus"), Info(3, "EventStage"), Info(4, "HeartBonus"), Info(5, "EventStage"),
               Info(6, "EventStage")}));
    EXPECT_THAT(SentSince(), ElementsAre("GetEventStageProgressReq"));
    // Four lists, four messages: the third list changed nothing and was announced all the same.
    EXPECT_EQ(changes, 4);
}

TEST_F(PuxEventManagerTest, AHeldEventTakesOnlyNewTimesAndUnlistedOrUnknownOnesAreDropped) {
    Push(List({Info(7, "FreeContinue", R"({"DailyFreeContinueCount": 2})"), Info(8, "HeartBonus")}));
    // Kept to check identity later: a list that still names id 7 must update this object and not
    // replace it, because consumers store state on events.
    PuxEvent* held = registry.GetEvent(7);
    ASSERT_NE(held, nullptr);
    Push(Progress(7, 1));
    ASSERT_NE(registry.GetContext(7), nullptr);

    // New details and times for 7: only the times change, on the same event.
    Push(List({Info(7, "FreeContinue", R"({"DailyFreeContinueCount": 9})", kDay), Info(8, "HeartBonus")}));
    ASSERT_EQ(registry.GetEvent(7), held);
    EXPECT_EQ(registry.GetEvent<PuxEventFreeContinue>()->DailyFreeContinueCount, 2);
    EXPECT_EQ(held->OriginalStartTime(), ServerTimeFromEpochMilliseconds(kStart + kDay));
    EXPECT_EQ(held->OriginalEndTime(), ServerTimeFromEpochMilliseconds(kStart + 2 * kDay));
    EXPECT_EQ(Free(7)->Progress, 1) << "the progress stays with its event";

    // 8 now has a type the client does not know, 7 is not listed: both go;
    // 7's progress is kept but hidden.
    Push(List({Info(8, "Mystery"), Info(9, "HeartDiscount")}));
    EXPECT_EQ(registry.GetEvent(7), nullptr);
    EXPECT_EQ(registry.GetEvent(8), nullptr);
    // A context lookup needs its event to be held, so the record kept for 7 can be reached neither
    // by id nor by class.
    EXPECT_EQ(registry.GetContext(7), nullptr);
    EXPECT_EQ(registry.GetEventContext<PuxEventFreeContinueContext>(), nullptr);
    ASSERT_EQ(registry.Events().size(), 1u);
    EXPECT_NE(registry.GetEvent(9), nullptr);
    // Listed again, 7 is a new event: its details are read anew, and the
    // progress kept shows again until new progress replaces it.
    Push(List({Info(7, "FreeContinue", R"({"DailyFreeContinueCount": 9})")}));
    EXPECT_EQ(registry.GetEvent<PuxEventFreeContinue>()->DailyFreeContinueCount, 9);
    ASSERT_NE(registry.GetEventContext<PuxEventFreeContinueContext>(), nullptr);
    EXPECT_EQ(registry.GetEventContext<PuxEventFreeContinueContext>()->Progress, 1);
}

// What consumers store on an event survives the next list.
TEST_F(PuxEventManagerTest, AListedEventKeepsItsConsumerStateAndAnEmptyListRemovesAll) {
    Push(List({Info(3, "SpotDiamond", R"({"ProductId": "gem.small"})"), Info(4, "ReadyItemDiscount")}));
    // The next list sends false for SoldOut. That value has to be ignored with the other details,
    // or a sold-out offer would open again.
    registry.GetEvent<PuxEventSpotDiamond>()->SoldOut = true;
    // Row key 1 and item id 11 differ, so the lookup below shows that FindByItemId goes by the
    // item id.
    google::protobuf::Map<std::int32_t, proto::InReadyGameItemBaseData> rows;
    rows[1].set_itemid(11);
    registry.GetEvent<PuxEventReadyItemDiscount>()->SetDiscountData(&rows);
    Push(List({Info(3, "SpotDiamond", R"({"ProductId": "gem.big", "SoldOut": false})", kDay),
               Info(4, "ReadyItemDiscount", "", kDay)}));
    EXPECT_TRUE(registry.GetEvent<PuxEventSpotDiamond>()->SoldOut);
    EXPECT_EQ(registry.GetEvent<PuxEventSpotDiamond>()->ProductId, "gem.small");
    EXPECT_TRUE(registry.GetEvent<PuxEventReadyItemDiscount>()->OnInit());
    EXPECT_NE(registry.GetEvent<PuxEventReadyItemDiscount>()->DiscountItemDic().FindByItemId(11), nullptr);
    SentSince();

    const int before = changes;
    Push(List({}));
    EXPECT_TRUE(registry.Events().empty());
    EXPECT_THAT(SentSince(), IsEmpty());
    EXPECT_EQ(changes, before + 1);
    // Its timer waits for a span that never ends.
    for (int i = 0; i < 10; ++i) Frame(86'400.0 * 365);
    EXPECT_EQ(changes, before + 1);
    EXPECT_TRUE(registry.IsTimerRunning());
}

TEST_F(PuxEventManagerTest, TheTimerWakesAtEachEndAndCloseButNeverAtAStart) {
    // Event 1 ends in 10 s and closes in an hour; event 2 starts in 5 s.
    proto::EventInfo ending = Info(1, "HeartBonus");
    const std::int64_t nowMs = kStart + 1000;
    ending.set_endtime(nowMs + 10'000);
    ending.set_closetime(nowMs + 3'600'000);
    proto::EventInfo later = Info(2, "HeartDiscount");
    later.set_starttime(nowMs + 5'000);
    // End and close fall on the same instant, which must give one message and not two.
    later.set_endtime(nowMs + 7'200'000);
    later.set_closetime(nowMs + 7'200'000);
    Push(List({ending, later}));
    // Taken after the push, so the message for the list itself is not counted.
    const int start = changes;
    std::vector<int> at;  // whole seconds of each message
    int elapsed = 0;
    PubSubSystem::HandlerKey key = PubSubSystem::AddListener<EventListChangedMessage>(
        this, [&](const EventListChangedMessage&) { at.push_back(elapsed); });
    for (; elapsed < 7'300;) {
        // elapsed goes up before the frame runs, so a message sent in the tenth frame is recorded
        // as 10. The loop goes on for 100 s after the last close to catch stray messages.
        ++elapsed;
        Frame(1.0);
    }
    PubSubSystem::RemoveListener<EventListChangedMessage>(key);
    // Nothing is recorded at 5: the timer does not announce that event 2 has started, so consumers
    // get no message at that moment.
    EXPECT_THAT(at, ElementsAre(10, 3'600, 7'200));
    EXPECT_EQ(changes, start + 3);
}

TEST_F(PuxEventManagerTest, TheTimerWaitsForAClockAndTheExactClassIsLookedUpInOrderAdded) {
    now.reset();
    proto::EventInfo soon = Info(1, "HeartBonus");
    soon.set_endtime(kStart + 3000);
    Push(List({Info(9, "VirusRemoval"), Info(5, "CollectStars"), Info(6, "VirusRemoval"), soon}));
    const int start = changes;
    // The event had two seconds left when the clock was taken away. Five pass on the unscaled
    // time, and its end still goes unannounced.
    for (int i = 0; i < 5; ++i) Frame(1.0);
    EXPECT_EQ(changes, start) << "no clock: nothing passes";
    now = ServerTimeFromEpochMilliseconds(kStart + 1000);
    // From kStart + 1 s three frames lead to kStart + 4 s, past the end at kStart + 3 s. The timer
    // picks up the returning clock without a new list.
    for (int i = 0; i < 3; ++i) Frame(1.0);
    EXPECT_EQ(changes, start + 1);

    // The order of adding decides, not the id: 9 was listed before 6. Contexts are looked up
    // differently, by the lowest id.
    EXPECT_EQ(registry.GetEvent<PuxEventVirusRemoval>()->EventId, 9) << "the first added";
    EXPECT_EQ(registry.GetEvent<PuxEventCounting>(), nullptr) << "a subclass does not count";
    EXPECT_EQ(registry.Events().front()->EventId, 9);
}

// A progress push as the server writes it: event 9, count 4, step 5 taken,
// 60 s to the next step.
TEST_F(PuxEventManagerTest, ProgressBeforeItsEventIsHeldBackAndEventStagesAreLeftOut) {
    const Bytes progress = {0x0A, 0x0C, 0x08, 0x09, 0x10, 0x04, 0x1A, 0x04, 0x08, 0x05, 0x10, 0x01, 0x20, 0x3C};
    // No list has arrived yet, so the type of event 9 is unknown, and the type decides which
    // context class to build. The record is parked until the list supplies it.
    ASSERT_EQ(server.PushRaw(proto::EventProgressSig::descriptor()->full_name(), progress), 1u);
    EXPECT_EQ(registry.HeldBack(), 1u);
    EXPECT_EQ(registry.GetContext(9), nullptr);

    Push(List({Info(3, "EventStage"), Info(9, "CollectStars")}));
    EXPECT_EQ(registry.HeldBack(), 0u);
    const auto* stars = registry.GetEventContext<PuxEventCollectStarsContext>();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->EventId, 9);
    EXPECT_EQ(stars->Progress, 4);
    EXPECT_EQ(stars->RewardReceivedMap, (std::map<std::int32_t, bool>{{5, true}}));

    // Progress for the event-stage event comes alone, not here; the
    // message goes out all the same.
    const int before = changes;
    Push(Progress(3, 2));
    EXPECT_EQ(registry.GetContext(3), nullptr);
    EXPECT_EQ(changes, before + 1);
    // A later push rebuilds the record.
    Push(Progress(9, 6));
    EXPECT_EQ(Stars(9)->Progress, 6);
    // The new push carried no map, and step 5 is gone: a push replaces the whole record and merges
    // nothing.
    EXPECT_EQ(Stars(9)->RewardReceivedMap, (std::map<std::int32_t, bool>{}));
}

TEST_F(PuxEventManagerTest, ParkedProgressKeepsTheLatestAndIsAppliedBeforeTheOneMessage) {
    Push(Progress(9, 1));
    // The same id overwrites the parked record, so one is held back, with progress 4.
    Push(Progress(9, 4));
    EXPECT_EQ(registry.HeldBack(), 1u);
    SentSince();
    int seenProgress = -1;
    int messages = 0;
    PubSubSystem::HandlerKey key = PubSubSystem::AddListener<EventListChangedMessage>(
        this, [&](const EventListChangedMessage&) {
            // Reading the context inside the handler checks the order: when consumers are told of
            // the change, the parked progress must already be visible.
            ++messages;
            if (const auto* c = registry.GetEventContext<PuxEventCollectStarsContext>()) seenProgress = c->Progress;
        });
    Push(List({Info(9, "CollectStars"), Info(3, "EventStage")}));
    PubSubSystem::RemoveListener<EventListChangedMessage>(key);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(seenProgress, 4) << "the latest parked progress, before the message";
    // Parked progress does not spare the request: event 9 is new, so progress is asked for anyway.
    // The stage request goes first although event 3 is listed second.
    EXPECT_THAT(SentSince(), ElementsAre("GetEventStageProgressReq", "EventProgressReq"));
}

// The event-stage progress as the server writes it: event 0, the record of
// stage "5-2-1" (3 stars, cleared).
TEST_F(PuxEventManagerTest, EventStageProgressGoesToTheEventNamedOrTheFirstEventStage) {
    const Bytes unnamed = {0x0A, 0x16, 0x12, 0x14, 0x0A, 0x05, '5', '-', '2', '-', '1', 0x12,
                           0x0B, 0x0A, 0x05, '5',  '-',  '2',  '-', '1', 0x40, 0x03, 0x48, 0x01};
    const std::string push = proto::GetEventStageProgressSig::descriptor()->full_name();
    // One round is enough to give a context stages. The map groups differ, 2 here and 9 below, so
    // a record such as 5-9-1 fits one event and belongs to no round of the other.
    const std::string rounds = R"({"GameEventRoundRewardInfos": [{"Round": 1, "MapGroupId": 2, "MissionCode": 1}]})";
    const std::string rounds9 = R"({"GameEventRoundRewardInfos": [{"Round": 1, "MapGroupId": 9, "MissionCode": 1}]})";
    // Takes a stage of the first round by its number, counted from 1, and gives null when there is
    // no context or no round.
    const auto stage = [this](std::int32_t id, int index) -> const proto::Stage* {
        const auto* context = dynamic_cast<const PuxEventEventStageContext*>(registry.GetContext(id));
        if (context == nullptr || context->RoundInfos().empty()) return nullptr;
        return context->RoundInfos().front().Stage(index);
    };
    // No event-stage event held: parked under its id, applied when listed.
    Push(Stages(12, "5-9-1"));
    EXPECT_EQ(registry.HeldBack(), 1u);
    Push(List({Info(4, "HeartBonus"), Info(5, "EventStage", rounds), Info(12, "EventStage", rounds9)}));
    EXPECT_EQ(registry.HeldBack(), 0u);
    ASSERT_NE(stage(12, 1), nullptr);
    EXPECT_EQ(stage(12, 1)->mapid(), "5-9-1");

    // Event 0 names no event: the first event-stage event held takes it.
    ASSERT_EQ(server.PushRaw(push, unnamed), 1u);
    const auto* five = dynamic_cast<const PuxEventEventStageContext*>(registry.GetContext(5));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->EventId, 5);
    ASSERT_NE(stage(5, 1), nullptr);
    EXPECT_EQ(stage(5, 1)->star(), 3);
    EXPECT_TRUE(stage(5, 1)->clear());
    EXPECT_FALSE(stage(5, 2)->clear()) << "no progress yet";
    EXPECT_EQ(stage(5, 2)->subindex(), 2);
    // Events 5 and 12 both have a context of this class by now, and the lowest id answers.
    EXPECT_EQ(registry.GetEventContext<PuxEventEventStageContext>(), five);

    // The event named takes it; a named event of another type does not.
    Push(Stages(12, "5-9-2"));
    EXPECT_EQ(stage(12, 2)->mapid(), "5-9-2");
    EXPECT_FALSE(stage(12, 1)->clear()) << "a new context each push";
    Push(Stages(4, "5-2-5"));
    // Event 4 is held but is a HeartBonus event; a stage context under its id would be of the
    // wrong class.
    EXPECT_EQ(registry.GetContext(4), nullptr);
    EXPECT_EQ(stage(5, 5)->mapid(), "5-2-5");
}

TEST_F(PuxEventManagerTest, ListeningRunsFromLoginToLogoutAndTheDailyResetAsksAgain) {
    const auto count = [&](const google::protobuf::Descriptor* type) {
        return server.SubscriberCount(type->full_name());
    };
    // SetUp has already started listening. A second start must still leave one subscription per
    // message type, or a push would be handled twice.
    registry.StartListen(server);  // the next login: ended first
    for (const auto* type : {proto::OnGoingEventSig::descriptor(), proto::EventProgressSig::descriptor(),
                             proto::GetEventStageProgressSig::descriptor()}) {
        EXPECT_EQ(count(type), 1u) << type->name();
    }
    // The reset asks for progress even though no event is listed in this test.
    PubSubSystem::Publish(EventDailyLimitResetMessage());
    EXPECT_THAT(SentSince(), ElementsAre("EventProgressReq"));
    EXPECT_TRUE(server.OneWay().back().body.empty()) << "event 0";

    // TearDown ends listening once more, so a second EndListen has to be tolerated.
    registry.EndListen();
    EXPECT_FALSE(registry.IsListening());
    EXPECT_EQ(count(proto::OnGoingEventSig::descriptor()), 0u);
    EXPECT_EQ(count(proto::GetEventStageProgressSig::descriptor()), 0u);
    // The reset arrives through PubSubSystem and not through the server, so leaving the server is
    // not enough: this listener has to go too, or a request would be sent after logout.
    PubSubSystem::Publish(EventDailyLimitResetMessage());
    EXPECT_THAT(SentSince(), IsEmpty());
}

TEST_F(PuxEventManagerTest, AContextIsLookedUpByItsExactTypeAtTheLowestId) {
    Push(List({Info(20, "VirusRemoval"), Info(11, "CollectStars"), Info(10, "VirusRemoval"), Info(30, "LoginBonus")}));
    // Id 10 is listed third and gets its progress last, so a lookup by order of arrival would
    // return 20 instead.
    for (const std::int32_t id : {20, 11, 10}) Push(Progress(id, id));
    EXPECT_EQ(registry.GetEventContext<PuxEventCountingContext>(), nullptr) << "exactly the type";
    ASSERT_NE(registry.GetEventContext<PuxEventVirusRemovalContext>(), nullptr);
    EXPECT_EQ(registry.GetEventContext<PuxEventVirusRemovalContext>()->EventId, 10);
    // Has to come before ContextOf(30), which changes the answer.
    EXPECT_EQ(registry.GetEventContext<PuxEventLoginBonusContext>(), nullptr) << "no progress yet";
    // Where GetContext would give null, ContextOf makes a context for the held event and keeps it,
    // so later lookups return that same object.
    ASSERT_NE(registry.ContextOf(30), nullptr);
    EXPECT_EQ(registry.ContextOf(30)->EventId, 30);
    EXPECT_EQ(registry.GetEventContext<PuxEventLoginBonusContext>(), registry.GetContext(30));
    EXPECT_EQ(registry.ContextOf(99), nullptr) << "no event held";
}

TEST_F(PuxEventManagerTest, TheLeagueBoxResetSaleNeedsItsRecordAKnownClockAndAnOpenEvent) {
    Push(List({Info(5, "LeagueBoxInitCoolTimeDiscount"), Info(6, "VirusRemoval")}));
    Push(Progress(6, 1));
    EXPECT_FALSE(registry.IsSaleLeagueBoxCooltime(now)) << "no record of the discount";
    // A progress of 0 is enough: what counts is that a record exists.
    Push(Progress(5, 0));
    EXPECT_TRUE(registry.IsSaleLeagueBoxCooltime(now));
    // An unknown time answers no. The start is inclusive and the close exclusive: kStart gives
    // yes, kStart + 2 * kDay gives no.
    EXPECT_FALSE(registry.IsSaleLeagueBoxCooltime(std::nullopt));
    EXPECT_FALSE(registry.IsSaleLeagueBoxCooltime(ServerTimeFromEpochMilliseconds(kStart - 1))) << "before the start";
    EXPECT_TRUE(registry.IsSaleLeagueBoxCooltime(ServerTimeFromEpochMilliseconds(kStart)));
    EXPECT_FALSE(registry.IsSaleLeagueBoxCooltime(ServerTimeFromEpochMilliseconds(kStart + 2 * kDay))) << "closed";
}

}  // namespace
}  // namespace tavor

namespace tavor {
namespace {

TEST(PuxEventHelperTest, ANetworkErrorShowsItsBoxAndOnlyOkRunsTheAction) {
    RecordingSessionUi boxes;
    int retries = 0;
    // The action runs when the box is closed, after HandleNetworkError has returned, so what it
    // captures by reference must live until then.
    PuxEventHelper::HandleNetworkError(boxes, proto::EVENT_INVALID_REWARD_INFO, [&] { ++retries; });
    PuxEventHelper::HandleNetworkError(boxes, proto::INVALID_RESPONSE, [&] { ++retries; });
    PuxEventHelper::HandleNetworkError(boxes, proto::INVALID_RESPONSE);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_TRUE(boxes.boxes[0].error);
    EXPECT_EQ(boxes.boxes[0].code, proto::EVENT_INVALID_REWARD_INFO);
    EXPECT_EQ(boxes.boxes[0].depth, kPopupDepthDefault);
    // The boxes are closed by index and out of order, so each has to keep its own action: Cancel
    // on box 1 runs nothing, and OK on box 0 then brings the count to 1.
    ASSERT_TRUE(boxes.Close(1, SessionBoxResult::CANCEL));
    EXPECT_EQ(retries, 0);
    ASSERT_TRUE(boxes.Close(0, SessionBoxResult::OK));
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(boxes.Close(2, SessionBoxResult::OK)) << "no action: nothing runs";
}

}  // namespace
}  // namespace tavor
