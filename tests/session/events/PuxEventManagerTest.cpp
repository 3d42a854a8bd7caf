#include "session/events/PuxEventManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/PubSubSystem.h"
#include "foundation/logging/ErrorReport.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kStart = 1'700'000'000'000;  // epoch milliseconds
constexpr std::int64_t kDay = 86'400'000;

proto::EventInfo Info(std::int32_t id, const char* type, std::string details = {}, std::int64_t shift = 0) {
    proto::EventInfo info;
    info.set_eventid(id);
    info.set_eventtype(type);
    info.set_starttime(kStart + shift);
    info.set_endtime(kStart + kDay + shift);
    info.set_closetime(kStart + 2 * kDay + shift);
    info.set_details(std::move(details));
    return info;
}

proto::OnGoingEventSig List(std::vector<proto::EventInfo> infos, std::int32_t minOpenStage = 0) {
    proto::OnGoingEventSig sig;
    for (auto& info : infos) *sig.add_eventinfos() = std::move(info);
    sig.set_minopenstagemainindex(minOpenStage);
    return sig;
}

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
    void Push(const google::protobuf::Message& message) { ASSERT_EQ(server.Push(message), 1u); }
    // The one-way messages sent since the last call, by type name.
    std::vector<std::string> SentSince() {
        std::vector<std::string> names;
        const auto sent = server.OneWay();
        for (std::size_t i = seen; i < sent.size(); ++i) {
            names.push_back(sent[i].type.substr(sent[i].type.rfind('.') + 1));
            EXPECT_TRUE(sent[i].body.empty()) << sent[i].type << ": event 0 and no fields are empty on the wire";
        }
        seen = sent.size();
        return names;
    }

    test::FakeGameServer server;
    std::optional<ServerTime> now = ServerTimeFromEpochMilliseconds(kStart + 1000);
    PuxEventManager registry{{[this] { return now; }}};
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
    EXPECT_THAT(SentSince(), ElementsAre("GetEventStageProgressReq", "EventProgressReq"));
    // Nothing new: nothing asked.
    Push(List({Info(7, "LoginBonus"), Info(3, "EventStage"), Info(4, "HeartBonus"), Info(5, "EventStage")}));
    EXPECT_THAT(SentSince(), IsEmpty());
    Push(List({Info(7, "LoginBonus"), Info(3, "EventStage"), Info(4, "HeartBonus"), Info(5, "EventStage"),
               Info(6, "EventStage")}));
    EXPECT_THAT(SentSince(), ElementsAre("GetEventStageProgressReq"));
    EXPECT_EQ(changes, 4);
}

TEST_F(PuxEventManagerTest, AHeldEventTakesOnlyNewTimesAndUnlistedOrUnknownOnesAreDropped) {
    Push(List({Info(7, "FreeContinue", R"({"DailyFreeContinueCount": 2})"), Info(8, "HeartBonus")}));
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
    EXPECT_EQ(registry.GetContext(7)->Progress, 1) << "the progress stays with its event";

    // 8 now has a type the client does not know, 7 is not listed: both go,
    // 7 with its progress; the unknown one is reported.
    Push(List({Info(8, "Mystery"), Info(9, "HeartDiscount")}));
    EXPECT_EQ(registry.GetEvent(7), nullptr);
    EXPECT_EQ(registry.GetEvent(8), nullptr);
    EXPECT_EQ(registry.GetContext(7), nullptr);
    ASSERT_EQ(registry.Events().size(), 1u);
    EXPECT_NE(registry.GetEvent(9), nullptr);
    EXPECT_EQ(reports.size(), 1u);
    // Listed again, 7 is a new event: its details are read anew.
    Push(List({Info(7, "FreeContinue", R"({"DailyFreeContinueCount": 9})")}));
    EXPECT_EQ(registry.GetEvent<PuxEventFreeContinue>()->DailyFreeContinueCount, 9);
}

// A progress push as the server writes it: event 9, count 4, step 5 taken,
// 60 s to the next step.
TEST_F(PuxEventManagerTest, ProgressBeforeItsEventIsHeldBackAndEventStagesAreLeftOut) {
    const Bytes progress = {0x0A, 0x0C, 0x08, 0x09, 0x10, 0x04, 0x1A, 0x04, 0x08, 0x05, 0x10, 0x01, 0x20, 0x3C};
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
    EXPECT_EQ(stars->RemainTimeToNextInSec(), 60);

    // Progress for the event-stage event comes alone, not here.
    Push(Progress(3, 2));
    EXPECT_EQ(registry.GetContext(3), nullptr);
    // A later push rebuilds the record.
    Push(Progress(9, 6));
    EXPECT_EQ(registry.GetContext(9)->Progress, 6);
    EXPECT_TRUE(registry.GetContext(9)->RewardReceivedMap.empty());
}

// The event-stage progress as the server writes it: event 0, the record of
// stage "5-2-1" (3 stars, cleared).
TEST_F(PuxEventManagerTest, EventStageProgressGoesToTheEventNamedOrTheFirstEventStage) {
    const Bytes unnamed = {0x0A, 0x16, 0x12, 0x14, 0x0A, 0x05, '5', '-', '2', '-', '1', 0x12,
                           0x0B, 0x0A, 0x05, '5',  '-',  '2',  '-', '1', 0x40, 0x03, 0x48, 0x01};
    const std::string push = proto::GetEventStageProgressSig::descriptor()->full_name();
    // No event-stage event held: held back under its id, applied when listed.
    Push(Stages(12, "5-9-1"));
    EXPECT_EQ(registry.HeldBack(), 1u);
    Push(List({Info(4, "HeartBonus"), Info(5, "EventStage"), Info(12, "EventStage")}));
    EXPECT_EQ(registry.HeldBack(), 0u);
    const auto* twelve = dynamic_cast<const PuxEventEventStageContext*>(registry.GetContext(12));
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(twelve->StageMap.count("5-9-1"), 1u);

    // Event 0 names no event: the first event-stage event held takes it.
    ASSERT_EQ(server.PushRaw(push, unnamed), 1u);
    const auto* five = dynamic_cast<const PuxEventEventStageContext*>(registry.GetContext(5));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->EventId, 5);
    ASSERT_EQ(five->StageMap.count("5-2-1"), 1u);
    EXPECT_EQ(five->StageMap.at("5-2-1").star(), 3);
    EXPECT_TRUE(five->StageMap.at("5-2-1").clear());
    PuxEventEventStage::RoundInfo round;
    round.MapGroupId = 2;
    EXPECT_EQ(five->GetStage(round, 1), &five->StageMap.at("5-2-1"));
    EXPECT_EQ(five->GetStage(round, 2), nullptr) << "no progress yet";
    EXPECT_EQ(registry.GetEventContext<PuxEventEventStageContext>(), five);

    // The event named takes it; a named event of another type does not.
    Push(Stages(12, "5-9-2"));
    EXPECT_EQ(dynamic_cast<const PuxEventEventStageContext*>(registry.GetContext(12))->StageMap.count("5-9-2"), 1u);
    Push(Progress(4, 3));
    Push(Stages(4, "5-2-5"));
    EXPECT_EQ(registry.GetContext(4)->Progress, 3);
    EXPECT_EQ(dynamic_cast<const PuxEventEventStageContext*>(registry.GetContext(5))->StageMap.count("5-2-5"), 1u);
}

TEST_F(PuxEventManagerTest, ListeningRunsFromLoginToLogoutAndTheDailyResetAsksAgain) {
    const auto count = [&](const google::protobuf::Descriptor* type) {
        return server.SubscriberCount(type->full_name());
    };
    registry.StartListen(server);  // the next login: ended first
    for (const auto* type : {proto::OnGoingEventSig::descriptor(), proto::EventProgressSig::descriptor(),
                             proto::GetEventStageProgressSig::descriptor()}) {
        EXPECT_EQ(count(type), 1u) << type->name();
    }
    PubSubSystem::Publish(EventDailyLimitResetMessage());
    EXPECT_THAT(SentSince(), ElementsAre("EventProgressReq"));

    registry.EndListen();
    EXPECT_FALSE(registry.IsListening());
    EXPECT_EQ(count(proto::OnGoingEventSig::descriptor()), 0u);
    EXPECT_EQ(count(proto::GetEventStageProgressSig::descriptor()), 0u);
    PubSubSystem::Publish(EventDailyLimitResetMessage());
    EXPECT_THAT(SentSince(), IsEmpty());
}

TEST_F(PuxEventManagerTest, AContextIsLookedUpByItsExactTypeAtTheLowestId) {
    Push(List({Info(20, "VirusRemoval"), Info(11, "CollectStars"), Info(10, "VirusRemoval"), Info(30, "LoginBonus")}));
    for (const std::int32_t id : {20, 11, 10}) Push(Progress(id, id));
    EXPECT_EQ(registry.GetEventContext<PuxEventCountingContext>(), nullptr) << "exactly the type";
    ASSERT_NE(registry.GetEventContext<PuxEventVirusRemovalContext>(), nullptr);
    EXPECT_EQ(registry.GetEventContext<PuxEventVirusRemovalContext>()->EventId, 10);
    EXPECT_EQ(registry.GetEventContext<PuxEventLoginBonusContext>(), nullptr) << "no progress yet";
    ASSERT_NE(registry.ContextOf(30), nullptr);
    EXPECT_EQ(registry.GetEventContext<PuxEventLoginBonusContext>(), registry.GetContext(30));
    EXPECT_EQ(registry.ContextOf(99), nullptr) << "no event held";
}

TEST_F(PuxEventManagerTest, TheLeagueBoxResetSaleNeedsItsRecordAKnownClockAndAnOpenEvent) {
    Push(List({Info(5, "LeagueBoxInitCoolTimeDiscount"), Info(6, "VirusRemoval")}));
    Push(Progress(6, 1));
    EXPECT_FALSE(registry.IsSaleLeagueBoxCooltime(now)) << "no record of the discount";
    Push(Progress(5, 0));
    EXPECT_TRUE(registry.IsSaleLeagueBoxCooltime(now));
    EXPECT_FALSE(registry.IsSaleLeagueBoxCooltime(std::nullopt));
    EXPECT_FALSE(registry.IsSaleLeagueBoxCooltime(ServerTimeFromEpochMilliseconds(kStart - 1))) << "before the start";
    EXPECT_TRUE(registry.IsSaleLeagueBoxCooltime(ServerTimeFromEpochMilliseconds(kStart)));
    EXPECT_FALSE(registry.IsSaleLeagueBoxCooltime(ServerTimeFromEpochMilliseconds(kStart + 2 * kDay))) << "closed";
}

// ---- Progress records ----

TEST(PuxEventContextTest, TheLoginBonusKeepsTwoSecondsOfMarginOnTheServerClock) {
    const ServerTime t0 = ServerTimeFromEpochMilliseconds(kStart);
    PuxEventLoginBonusContext bonus;
    bonus.SetRemainTimeToNextInSec(60, t0);
    EXPECT_EQ(bonus.RemainTimeToNextInSec(), 62);
    EXPECT_EQ(bonus.RemainTime(t0 + std::chrono::seconds(2)), std::chrono::seconds(60));
    EXPECT_FALSE(bonus.CanRewardLoginBonus(t0 + std::chrono::seconds(61)));
    EXPECT_TRUE(bonus.CanRewardLoginBonus(t0 + std::chrono::seconds(62)));
    EXPECT_FALSE(bonus.CanRewardLoginBonus(std::nullopt));
    // Without a clock no stamp time is known.
    bonus.SetRemainTimeToNextInSec(60, std::nullopt);
    EXPECT_FALSE(bonus.RemainTime(t0).has_value());
    EXPECT_FALSE(bonus.CanRewardLoginBonus(t0 + std::chrono::hours(1)));
    bonus.SetRemainTimeToNextInSec(-3, t0);  // a stamp the server holds as due
    EXPECT_TRUE(bonus.CanRewardLoginBonus(t0));
}

TEST(PuxEventContextTest, CountingStepsAndFreeContinues) {
    proto::EventInfo info = Info(7, "CollectStars", R"({"Rewards": {"10": [], "30": []}})");
    const auto parsed = PuxEvent::Parse(info);
    ASSERT_TRUE(parsed);
    const auto& stars = dynamic_cast<const PuxEventCounting&>(*parsed->event);
    PuxEventCollectStarsContext progress;
    progress.Progress = 30;
    progress.RewardReceivedMap = {{10, true}};
    EXPECT_FALSE(progress.CanReceive(10)) << "taken";
    EXPECT_TRUE(progress.CanReceive(30));
    EXPECT_FALSE(progress.CanReceive(50)) << "not reached";
    EXPECT_TRUE(progress.AnyReward(stars));
    progress.RewardReceivedMap[30] = true;
    EXPECT_FALSE(progress.AnyReward(stars));

    const auto free = PuxEvent::Parse(Info(8, "FreeContinue", R"({"DailyFreeContinueCount": 2})"));
    ASSERT_TRUE(free);
    const auto* event = dynamic_cast<const PuxEventFreeContinue*>(free->event.get());
    const ServerTime during = ServerTimeFromEpochMilliseconds(kStart + 1000);
    const ServerTime afterEnd = ServerTimeFromEpochMilliseconds(kStart + kDay + 1000);
    PuxEventFreeContinueContext used;
    used.Progress = 1;
    EXPECT_TRUE(used.CanFreeContinue(event, during));
    EXPECT_FALSE(used.CanFreeContinue(event, afterEnd)) << "past its end, though still open";
    EXPECT_FALSE(used.CanFreeContinue(nullptr, during));
    used.Progress = 2;
    EXPECT_FALSE(used.CanFreeContinue(event, during));
}

}  // namespace
}  // namespace tavor
