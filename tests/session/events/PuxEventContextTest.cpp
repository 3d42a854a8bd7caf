/*
 * Checks how event progress contexts are built from JSON or protobuf messages, and what they
 * answer once built. The tests first list events in a registry, then parse a context that names
 * its event by id. The context finds that event through the registry, so the listing has to come
 * before anything that depends on event details. Time comes from a recording clock and a plain
 * heart-due number, which tests move by assignment. A second fixture builds on the first for
 * event-stage rounds: it feeds in star counts and reads the round states worked out from them.
 */
#include "session/events/PuxEventContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "proto/rules/PuxEventJsonHelper.h"
#include "session/events/PuxEventManager.h"

#include "session/events/EventInfoRows.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;

using test::Info;
using test::kDay;
using test::kStart;

// The registry the contexts reach their events and clocks through.
class PuxEventContextTest : public ::testing::Test {
protected:
    PuxEventManager::Services Services() {
        PuxEventManager::Services s{.clock = clock};
        s.heartDueTime = [this] { return heartDue; };
        s.setHeartDueTime = [this](std::int64_t due) { heartDue = due; };
        return s;
    }
    void List(std::vector<proto::EventInfo> infos) {
        proto::OnGoingEventSig sig;
        for (auto& info : infos) *sig.add_eventinfos() = std::move(info);
        registry.OnReceiveEventList(sig);
    }
    template <class T>
    std::unique_ptr<T> Parse(const std::string& json, const char* type) {
        // Text that does not parse and a context of another class both come back as null, since
        // dynamic_cast of a null pointer gives null. The release comes after the cast has
        // succeeded, so on a mismatch context still owns the object and deletes it.
        std::unique_ptr<PuxEventContext> context = PuxEventContext::Parse(json, type);
        auto* typed = dynamic_cast<T*>(context.get());
        if (typed == nullptr) return nullptr;
        context.release();
        return std::unique_ptr<T>(typed);
    }
    // map is pasted in as raw JSON, so it needs its own braces and quoted keys. The default is an
    // empty map, not a missing one, and IsCleared tells those two apart.
    static std::string Progress(std::int32_t id, std::int32_t progress, const std::string& map = "{}") {
        return R"({"EventId": )" + std::to_string(id) + R"(, "Progress": )" + std::to_string(progress) +
               R"(, "RewardReceivedMap": )" + map + "}";
    }

    RecordingClock clock{ServerTimeFromEpochMilliseconds(kStart + 1000)};
    std::optional<ServerTime>& now = clock.now;
    double& unscaled = clock.unscaled;
    std::int64_t heartDue = 0;
    // Declared last because Services() uses clock while registry is being initialised, and members
    // are initialised in declaration order. It is also destroyed first, before the state its
    // lambdas point to.
    PuxEventManager registry{Services()};
};

TEST_F(PuxEventContextTest, ProgressMessagesAreWrittenOutInFieldOrderWithTheirDefaults) {
    EXPECT_EQ(PuxEventJsonHelper::Encode(proto::EventProgressInfo()),
              R"({"EventId":0,"Progress":0,"RewardReceivedMap":{},"RemainTimeToNextInSec":0})");
    // The entries go in as 30, then 10, and must come out as 10, then 30. A protobuf map has no
    // defined iteration order, so the encoder has to order the keys itself. False entries and a
    // negative remaining time are written as they are.
    proto::EventProgressInfo info;
    info.set_eventid(4);
    info.set_progress(30);
    (*info.mutable_rewardreceivedmap())[30] = false;
    (*info.mutable_rewardreceivedmap())[10] = true;
    info.set_remaintimetonextinsec(-5);
    EXPECT_EQ(PuxEventJsonHelper::Encode(info),
              R"({"EventId":4,"Progress":30,"RewardReceivedMap":{"10":true,"30":false},"RemainTimeToNextInSec":-5})");
    proto::EventStageProgressStateInfo stages;
    stages.set_eventid(2);
    (*stages.mutable_stagemap())["5-1-1"].set_star(3);
    const EventJson written = PuxEventJsonHelper::EncodeValue(stages);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written.begin().key(), "EventId");
    EXPECT_EQ(written["StageMap"]["5-1-1"]["Star"], 3);
    EXPECT_EQ(written["StageMap"]["5-1-1"]["MapType"], 0);
}

TEST_F(PuxEventContextTest, ParseNeedsAnExactEventIdAndAKnownTypeAndDummiesCarryOnlyTheId) {
    List({Info(4, "CollectStars", R"({"Rewards": {"10": []}})")});
    EXPECT_EQ(PuxEventContext::Parse(std::string_view(""), "CollectStars"), nullptr);
    EXPECT_EQ(PuxEventContext::Parse(R"({"eventId": 4})", "CollectStars"), nullptr);
    EXPECT_EQ(PuxEventContext::Parse(R"({"EventId": 4})", "Mystery"), nullptr);
    EXPECT_EQ(PuxEventContext::Parse(R"({"EventId": 4})", "collectstars"), nullptr);

    // Unlike the id key, other member names match without regard to case: PROGRESS fills Progress.
    // A key with no matching member, such as Unknown, does not stop the parse.
    const auto stars = Parse<PuxEventCollectStarsContext>(R"({"EventId": 4, "PROGRESS": 12, "Unknown": 1})",
                                                          "CollectStars");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->Progress, 12);
    EXPECT_EQ(stars->Event(), registry.GetEvent(4));
    // Members a context has not are ignored silently.
    engine::Debug::Clear();
    const auto bonus = Parse<PuxEventHeartBonusContext>(R"({"EventId": 4, "Progress": 3})", "HeartBonus");
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(engine::Debug::Entries().empty());
    // A member that exists but gets a value of the wrong kind is reported, and the context is
    // still returned. The count of exactly one entry relies on the Clear above.
    const auto bad = Parse<PuxEventFreeContinueContext>(R"({"EventId": 4, "Progress": "many"})", "FreeContinue");
    ASSERT_NE(bad, nullptr);
    ASSERT_EQ(engine::Debug::Entries().size(), 1u);
    EXPECT_EQ(engine::Debug::Entries()[0].text,
              "couldn't decode field \"Progress\" of tavor.PuxEventFreeContinueContext");

    // Event 9 is parsed here but not listed in the registry, so CreateDummy has to work from the
    // event object alone. For EventStage the expected name is tavor.PuxEventEventStageContext,
    // with Event in it twice.
    for (const char* type : {"CollectStars", "Counting", "EventStage", "LoginBonus", "QuestionBox"}) {
        const auto event = PuxEvent::Parse(Info(9, type));
        ASSERT_TRUE(event);
        const std::unique_ptr<PuxEventContext> dummy = PuxEventContext::CreateDummy(*event->event);
        ASSERT_NE(dummy, nullptr) << type;
        EXPECT_EQ(dummy->EventId, 9);
        EXPECT_EQ(dummy->JsonClassName(), std::string("tavor.PuxEvent") + type + "Context");
    }
    const auto counting = PuxEvent::Parse(Info(9, "CollectStars"));
    const auto dummy = PuxEventContext::CreateDummy(*counting->event);
    // A dummy has no reward map at all, which counts as not cleared, while an empty map counts as
    // cleared. Code that builds contexts has to keep the two apart.
    EXPECT_FALSE(dynamic_cast<const PuxEventCountingContext&>(*dummy).IsCleared()) << "no map without progress";
}

TEST_F(PuxEventContextTest, CountingStepsAnswerIndexProgressNextAndStates) {
    // The steps arrive as 50, 10, 30, but the expected answers are for 10, 30, 50: indexes follow
    // the sorted counts, not the order in the JSON.
    List({Info(1, "CollectStars", R"({"Rewards": {"50": [], "10": [], "30": []}})")});
    struct Case {
        std::int32_t progress;
        std::int32_t index;
        // Progress divided by the last step and capped at 1: 9 / 50 = 0.18, while 70 / 50 becomes
        // 1.
        float share;
        // The width of the current step, not what is left of it. At progress 9 it is 10 - 0 = 10,
        // although one more would reach the step; at 10 it is 30 - 10 = 20.
        std::int32_t next;  // -1: every step reached
    };
    for (const Case& c : {Case{0, 0, 0.0f, 10}, Case{9, 0, 0.18f, 10}, Case{10, 1, 0.2f, 20}, Case{30, 2, 0.6f, 20},
                          Case{70, 3, 1.0f, -1}}) {
        SCOPED_TRACE(c.progress);
        const auto context = Parse<PuxEventCollectStarsContext>(Progress(1, c.progress), "CollectStars");
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->GetCurrentIndex(), c.index);
        EXPECT_FLOAT_EQ(context->GetProgress(), c.share);
        if (c.next >= 0) {
            EXPECT_EQ(context->GetCountForNext(), c.next);
        }
        for (std::int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(context->GetRewardState(i),
                      i < c.index ? PuxEventRewardState::Completed : PuxEventRewardState::Normal);
        }
        EXPECT_EQ(context->AnyReward(), c.index > 0);
        // IsCleared looks at the map and not at the steps, so it is true even while AnyReward
        // reports something to collect.
        EXPECT_TRUE(context->IsCleared()) << "an empty map";
    }

    auto half = Parse<PuxEventCollectStarsContext>(Progress(1, 30, R"({"10": true, "30": false})"), "CollectStars");
    EXPECT_EQ(half->GetRewardState(0), PuxEventRewardState::Received);
    EXPECT_EQ(half->GetRewardState(1), PuxEventRewardState::Completed);
    EXPECT_TRUE(half->AnyReward());
    EXPECT_FALSE(half->IsCleared());
    // MarkReceived takes the step's count, 30, where GetRewardState takes its index, 1. Both
    // entries are true afterwards, so the context is cleared although step 50 has not been
    // reached.
    half->MarkReceived(30);
    EXPECT_FALSE(half->AnyReward());
    EXPECT_TRUE(half->IsCleared()) << "only the entries held count";
}

TEST_F(PuxEventContextTest, ACountingEventWithoutStepsOrWithoutItsEventCountsNothing) {
    List({Info(1, "VirusRemoval", R"({"Rewards": {}})"), Info(2, "HeartBonus")});
    // Three ways to have no steps follow: an empty table, an event of another type, and an id that
    // is not listed. Progress is normally divided by the last step, so these cases need an answer
    // of their own.
    const auto empty = Parse<PuxEventVirusRemovalContext>(Progress(1, 5), "VirusRemoval");
    EXPECT_EQ(empty->GetProgress(), 0.0f) << "no steps: 0, never NaN";
    EXPECT_EQ(empty->GetCurrentIndex(), 0);
    const auto other = Parse<PuxEventVirusRemovalContext>(Progress(2, 5), "VirusRemoval");
    EXPECT_EQ(other->GetProgress(), 0.0f) << "its event is no counting event";
    const auto none = Parse<PuxEventVirusRemovalContext>(Progress(99, 5), "VirusRemoval");
    EXPECT_EQ(none->GetIndexByCount(100), 0);
}

TEST_F(PuxEventContextTest, FreeContinuesLeftWhileTheEventRuns) {
    List({Info(1, "FreeContinue", R"({"DailyFreeContinueCount": 3})")});
    const auto used = [this](int n) { return Parse<PuxEventFreeContinueContext>(Progress(1, n), "FreeContinue"); };
    EXPECT_EQ(used(3)->RemainCount(), 0);
    EXPECT_FALSE(used(3)->CanFreeContinue(now));
    EXPECT_EQ(used(2)->RemainCount(), 1);
    EXPECT_TRUE(used(2)->CanFreeContinue(now));
    // The end is exclusive: one millisecond before kStart + kDay a continue is granted, at that
    // instant it is refused.
    EXPECT_TRUE(used(2)->CanFreeContinue(ServerTimeFromEpochMilliseconds(kStart + kDay - 1)));
    EXPECT_FALSE(used(2)->CanFreeContinue(ServerTimeFromEpochMilliseconds(kStart + kDay))) << "ended, still open";
    EXPECT_FALSE(used(2)->CanFreeContinue(std::nullopt));
    // The count is not clamped at 0, so a caller that shows it has to expect a negative number.
    EXPECT_EQ(used(5)->RemainCount(), -2);
    EXPECT_FALSE(Parse<PuxEventFreeContinueContext>(Progress(7, 0), "FreeContinue")->CanFreeContinue(now))
        << "no event";
}

TEST_F(PuxEventContextTest, AHeartIntervalContextPullsTheNextHeartIn) {
    List({Info(1, "HeartTimeInterval", R"({"heartTimeInterval": 600})")});
    // The due time 2500 is later than 1000 + 600, so it moves in to 1600. The fraction of 1000.7
    // is cut; rounding it would give 1601.
    unscaled = 1000.7;
    heartDue = 1000 + 1500;
    // Parsing alone moves the due time. No method of the context is called, and further down the
    // result is dropped at once.
    ASSERT_NE(PuxEventContext::Parse(Progress(1, 0), "HeartTimeInterval"), nullptr);
    EXPECT_EQ(heartDue, 1000 + 600);
    heartDue = 1000 + 300;
    PuxEventContext::Parse(Progress(1, 0), "HeartTimeInterval");
    EXPECT_EQ(heartDue, 1000 + 300) << "sooner already";
    heartDue = 5000;
    PuxEventContext::Parse(Progress(8, 0), "HeartTimeInterval");
    EXPECT_EQ(heartDue, 5000) << "no event registered";
}

TEST_F(PuxEventContextTest, DiscountTablesKeepTheFirstEntryOfAKeyAndLoadOnceEvenWithoutAMap) {
    List({Info(1, "ContinueDiscount"), Info(2, "InGameItemDiscount")});
    auto* cont = registry.GetEvent<PuxEventContinueDiscount>();
    // OnInit tells whether a table was handed over, not whether it has rows: passing null turns it
    // true and leaves the table empty.
    EXPECT_FALSE(cont->OnInit());
    cont->SetDiscountData(nullptr);
    EXPECT_TRUE(cont->OnInit());
    EXPECT_TRUE(cont->DiscountItemDic().Entries().empty());
    auto* inGame = registry.GetEvent<PuxEventInGameItemDiscount>();
    inGame->DiscountItemDic().SetDiscountData(std::vector<DiscountTable::Entry>{
        {1, {}}, {2, {}}, {1, {}}});
    inGame->DiscountItemDic().SetDiscountData(std::vector<DiscountTable::Entry>{{5, {}}});
    ASSERT_EQ(inGame->DiscountItemDic().Entries().size(), 1u) << "emptied first";
    std::vector<DiscountTable::Entry> rows(3);
    rows[0].first = 1;
    rows[0].second.set_price(10);
    rows[1].first = 1;
    rows[1].second.set_price(20);
    rows[2].first = 2;
    inGame->DiscountItemDic().SetDiscountData(rows);
    ASSERT_EQ(inGame->DiscountItemDic().Entries().size(), 2u);
    EXPECT_EQ(inGame->DiscountItemDic().Entries()[0].second.price(), 10) << "the first of a key wins";
}

// Rounds of five stages: map group 1 (clear each), then 2 (three stars each).
class EventStageRoundsTest : public PuxEventContextTest {
protected:
    void SetUp() override {
        // MissionCode selects what finishes a stage: with 1 a clear is enough, with 2 it takes
        // three stars. MapGroupId is the middle number of the stage ids, so round 2 reads 5-2-1 to
        // 5-2-5.
        List({Info(3, "EventStage", R"({"UiSkinName": "Spring_RED", "GameEventRoundRewardInfos": [
            {"Round": 1, "MapGroupId": 1, "MissionCode": 1}, {"Round": 2, "MapGroupId": 2, "MissionCode": 2}]})")});
    }
    // Stage records "5-g-k" with a star count each (3 stars: cleared).
    std::unique_ptr<PuxEventEventStageContext> Stages(std::vector<std::pair<std::string, int>> stars) {
        // The id serves as map key and as mapid, so an id given twice keeps the later star count.
        // One star already sets clear, which makes a stage with 2 stars cleared yet short of a
        // three-star mission.
        proto::EventStageProgressStateInfo info;
        info.set_eventid(3);
        for (const auto& [id, n] : stars) {
            proto::Stage& stage = (*info.mutable_stagemap())[id];
            stage.set_mapid(id);
            stage.set_star(n);
            stage.set_clear(n > 0);
        }
        std::unique_ptr<PuxEventContext> context = PuxEventContext::Parse(info, "EventStage");
        return std::unique_ptr<PuxEventEventStageContext>(dynamic_cast<PuxEventEventStageContext*>(context.release()));
    }
    static std::vector<std::pair<std::string, int>> FirstRoundDone() {
        return {{"5-1-1", 1}, {"5-1-2", 1}, {"5-1-3", 2}, {"5-1-4", 1}, {"5-1-5", 3}};
    }
};

TEST_F(EventStageRoundsTest, AnEmptyMapOpensRoundOneAndLocksTheRest) {
    EXPECT_EQ(registry.GetEvent<PuxEventEventStage>()->SkinId(), "event.eventstage.skin.spring_red");
    const auto context = Stages({{"9-9-9", 3}});
    ASSERT_EQ(context->RoundInfos().size(), 2u);
    EXPECT_EQ(context->RoundInfos()[0].State, PuxEventEventStageContext::RoundState::Open);
    EXPECT_EQ(context->RoundInfos()[1].State, PuxEventEventStageContext::RoundState::Lock);
    EXPECT_EQ(context->RoundInfos()[0].StageMap.size(), 5u) << "ids of no round are dropped";
    ASSERT_NE(context->CurrentRoundInfo(), nullptr);
    EXPECT_EQ(context->CurrentRoundInfo()->Round, 1);
    EXPECT_EQ(context->CurrentRoundInfo()->CurrentIndex(), 1);
    // Stages without a record are filled in, even in a locked round. The id is built from 5, the
    // map group and the stage number counted from 1, so group 2 and stage 4 give 5-2-4.
    const proto::Stage* empty = context->RoundInfos()[1].Stage(4);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->mapid(), "5-2-4");
    EXPECT_EQ(empty->maptype(), proto::GAME_MAP_TYPE_EVENT_STAGE);
    EXPECT_EQ(empty->mainindex(), 2);
    EXPECT_EQ(empty->subindex(), 4);
}

TEST_F(EventStageRoundsTest, ClearedStagesDecideWhichStagesMayBePlayed) {
    const auto first = Stages({{"5-1-1", 1}, {"5-1-2", 2}});
    const auto& round1 = first->RoundInfos()[0];
    std::vector<bool> canPlay;
    // Index 0 lies below the first stage and is refused. In a clear mission a finished stage
    // cannot be played again, so with 1 and 2 done just stage 3 is open.
    for (int i = 0; i <= 5; ++i) canPlay.push_back(round1.CanPlay(i));
    EXPECT_THAT(canPlay, ElementsAre(false, false, false, true, false, false));
    EXPECT_EQ(round1.CurrentIndex(), 3);

    auto stages = FirstRoundDone();
    stages.push_back({"5-2-1", 3});
    stages.push_back({"5-2-2", 3});
    const auto second = Stages(stages);
    EXPECT_EQ(second->RoundInfos()[0].State, PuxEventEventStageContext::RoundState::Complete);
    EXPECT_EQ(second->RoundInfos()[1].State, PuxEventEventStageContext::RoundState::Open);
    EXPECT_EQ(second->CurrentRoundInfo()->Round, 2);
    // 2 of 5 stages are done, and the result is the fraction 0.4, not 40.
    EXPECT_FLOAT_EQ(second->GetRoundProgressPercentage(2), 0.4f);
    const auto& round2 = second->RoundInfos()[1];
    canPlay.clear();
    // In the three-star round the finished stages 1 and 2 stay playable next to the current stage
    // 3, while stage 4 waits for stage 3.
    for (int i = 1; i <= 4; ++i) canPlay.push_back(round2.CanPlay(i));
    EXPECT_THAT(canPlay, ElementsAre(true, true, true, false));
}

TEST_F(EventStageRoundsTest, TwoStarsDoNotCountForAThreeStarRoundAndAllCompleteEndsAtSix) {
    auto stages = FirstRoundDone();
    // Stage 5 gets 2 stars, which clears it but misses the mission, so 4 of 5 count. It is pushed
    // last, which is what lets stages.back() raise it to 3 below.
    for (int i = 1; i <= 5; ++i) stages.push_back({"5-2-" + std::to_string(i), i == 5 ? 2 : 3});
    const auto nearly = Stages(stages);
    EXPECT_FLOAT_EQ(nearly->GetRoundProgressPercentage(2), 0.8f);
    EXPECT_EQ(nearly->RoundInfos()[1].State, PuxEventEventStageContext::RoundState::Open);
    stages.back().second = 3;
    const auto done = Stages(stages);
    EXPECT_EQ(done->RoundInfos()[1].State, PuxEventEventStageContext::RoundState::Complete);
    // With no round left open, the last one stays current instead of becoming null. Its index runs
    // one past the five stages, so code that uses it as a stage number has to allow for 6.
    EXPECT_EQ(done->CurrentRoundInfo()->Round, 2);
    EXPECT_EQ(done->CurrentRoundInfo()->CurrentIndex(), 6);
}

TEST_F(PuxEventContextTest, MissingOrMisnumberedRoundsBuildOnlyTheRoundsThatExist) {
    // Rounds are read by number from 1 upwards until one is missing. Event 5 starts at round 2 and
    // so has none, and event 4 has no round details at all.
    List({Info(3, "EventStage", R"({"GameEventRoundRewardInfos": [
            {"Round": 1, "MapGroupId": 1, "MissionCode": 1}, {"Round": 3, "MapGroupId": 3, "MissionCode": 1}]})"),
          Info(4, "EventStage"), Info(5, "EventStage", R"({"GameEventRoundRewardInfos": [{"Round": 2}]})")});
    const auto rounds = [](std::int32_t id) {
        const auto context = PuxEventContext::Parse(R"({"EventId": )" + std::to_string(id) + R"(, "StageMap": {}})",
                                                    "EventStage");
        return dynamic_cast<const PuxEventEventStageContext&>(*context).RoundInfos().size();
    };
    EXPECT_EQ(rounds(3), 1u) << "round 2 is missing: round 3 is never read";
    EXPECT_EQ(rounds(4), 0u);
    EXPECT_EQ(rounds(5), 0u);
    EXPECT_EQ(rounds(99), 0u) << "no event";
}

TEST_F(PuxEventContextTest, TheLoginBonusCountsToItsNextStampOnTheServerClock) {
    List({Info(1, "LoginBonus", R"({"MaxStampCount": 7})")});
    const ServerTime t = *now;
    const auto bonus = Parse<PuxEventLoginBonusContext>(
        R"({"EventId": 1, "Progress": 2, "RewardReceivedMap": {}, "RemainTimeToNextInSec": 3600})", "LoginBonus");
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->GetCurrentIndex(), 2);
    EXPECT_EQ(bonus->GetProgress(), 0.0f);
    // Two seconds are added to what the server sends: 3600 becomes 3602.
    EXPECT_EQ(bonus->RemainTimeToNextInSec(), 3602);
    EXPECT_EQ(bonus->RemainTime(t), std::chrono::seconds(3602));
    // The wait has to be over, not just used up: with exactly 0 left the bonus is refused, one
    // millisecond later it is granted.
    EXPECT_FALSE(bonus->CanRewardLoginBonus(t + std::chrono::seconds(3602)));
    EXPECT_TRUE(bonus->CanRewardLoginBonus(t + std::chrono::seconds(3602) + std::chrono::milliseconds(1)));
    EXPECT_FALSE(bonus->CanRewardLoginBonus(std::nullopt));
    EXPECT_FALSE(bonus->RemainTime(std::nullopt).has_value());

    // 0 received: claimable only more than two seconds later.
    PuxEventLoginBonusContext zero;
    zero.SetRemainTimeToNextInSec(0, t, 0);
    EXPECT_EQ(zero.RemainTimeToNextInSec(), 2);
    EXPECT_FALSE(zero.CanRewardLoginBonus(t + std::chrono::seconds(2), 0));
    EXPECT_TRUE(zero.CanRewardLoginBonus(t + std::chrono::seconds(3), 0));
    // Never stored, or a value below -1: claimable, even without a clock.
    EXPECT_TRUE(PuxEventLoginBonusContext().CanRewardLoginBonus(std::nullopt, 0));
    PuxEventLoginBonusContext due;
    due.SetRemainTimeToNextInSec(-3, std::nullopt, 0);
    EXPECT_TRUE(due.CanRewardLoginBonus(std::nullopt, 0));
}

TEST_F(PuxEventContextTest, ALoginBonusStoredWithoutAClockCountsTheUnscaledTimeSince) {
    PuxEventLoginBonusContext bonus;
    // With no server time at hand, the wait of 60 + 2 seconds is kept together with the unscaled
    // time 100 until a clock is known.
    bonus.SetRemainTimeToNextInSec(60, std::nullopt, 100.0);
    EXPECT_FALSE(bonus.RemainTime(std::nullopt, 110.0).has_value());
    const ServerTime later = ServerTimeFromEpochMilliseconds(kStart + 50'000);
    // 130.6 rounds to 131: 31 s gone of the 62 kept.
    EXPECT_EQ(bonus.RemainTime(later, 130.6), std::chrono::seconds(31));
    // Once computed the instant stays.
    EXPECT_EQ(bonus.RemainTime(later + std::chrono::seconds(10), 500.0), std::chrono::seconds(21));
    EXPECT_TRUE(bonus.CanRewardLoginBonus(later + std::chrono::seconds(32), 0));

    PuxEventLoginBonusContext half;
    half.SetRemainTimeToNextInSec(10, std::nullopt, 100.0);
    // 102.5 becomes 102, so 2 of the 12 seconds are gone. Rounding the half up would give 103 and
    // leave 9.
    EXPECT_EQ(half.RemainTime(later, 102.5), std::chrono::seconds(10)) << "halves round to even";
}

}  // namespace
}  // namespace tavor
