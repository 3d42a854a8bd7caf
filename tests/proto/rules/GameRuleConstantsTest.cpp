/*
 * Fixes the arithmetic and the boundaries of the game's rules: stage bonuses, break scores,
 * continues, chapters, hearts, the daily reset and the bonus stage. The rules are free functions
 * that take base data messages and plain values, and tests can feed one result into the next call,
 * as the heart ticks do. Most cases sit right at a threshold or on missing data, because that is
 * where a changed comparison or default would show. BreakScoring shares one set of score constants
 * among the scoring tests.
 */
#include "proto/rules/GameRuleConstants.h"

#include <gtest/gtest.h>

namespace tavor {
namespace {

using IntMap = google::protobuf::Map<std::int32_t, std::int32_t>;

// A repeated key would keep its last value. Protobuf maps have no defined iteration order, so the
// order of the entries here means nothing to the rules under test.
IntMap MakeMap(std::initializer_list<std::pair<std::int32_t, std::int32_t>> entries) {
    IntMap map;
    for (const auto& [k, v] : entries) map[k] = v;
    return map;
}

TEST(GameRuleConstantsTest, OverflowRule) {
    const IntMap dense = MakeMap({{1, 0}, {2, 10}, {3, 20}});
    const IntMap gap = MakeMap({{1, 0}, {3, 20}});
    const IntMap peak = MakeMap({{1, 100}, {2, 200}, {3, 50}});
    struct Case {
        const IntMap* map;
        std::int32_t n;
        std::int32_t expected;
    };
    const IntMap empty;
    // A key that exists gives its own value, and a count above the largest key gives the largest
    // value in the map. A hole inside the range gives 0: with keys 1 and 3, asking for 2 does not
    // borrow from a neighbour.
    const Case cases[] = {
        {&dense, 5, 20}, {&dense, 2, 10}, {&gap, 2, 0}, {&gap, 0, 0},
        {&peak, 4, 200},  // largest value, not the value of the largest key
        {&empty, 3, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(OverflowValue(*c.map, c.n), c.expected) << c.n;
}

TEST(GameRuleConstantsTest, EndOfStageBonusFillsOverflowWithLargestValue) {
    const IntMap peak = MakeMap({{1, 100}, {2, 200}, {3, 50}});
    // Sums one value per unit from 1 to 5: 100 + 200 + 50 from the map, then 200 twice for 4 and
    // 5, which lie past the last key.
    EXPECT_EQ(EndOfStageBonus(peak, 5), 750);
    EXPECT_EQ(EndOfStageBonus(peak, 0), 0);

    proto::DrQuilloBaseData::Score score;
    (*score.mutable_lastsecondbonusmap())[1] = 7;
    const auto time = EndOfStageBonusInput(score, proto::SINGLE_PLAY_TYPE_TIME_LIMIT, 9, 2999);
    // The map is compared by address: the result points into score, so score has to outlive it.
    ASSERT_EQ(time.map, &score.lastsecondbonusmap());
    EXPECT_EQ(time.count, 2);  // whole seconds of 2999 ms
    // The play type picks both the map and the count. Here the 9 is used and the 2999 ms are
    // ignored, the reverse of the time limit case.
    const auto pills = EndOfStageBonusInput(score, proto::SINGLE_PLAY_TYPE_MOVE_COUNT, 9, 2999);
    EXPECT_EQ(pills.map, &score.lastcapsulebonusmap());
    EXPECT_EQ(pills.count, 9);
    // The fraction is cut, not rounded: 750 + 1234.9 + 100 = 2084.9 gives 2084.
    EXPECT_EQ(StageTotalScore(750, 1234.9, 100), 2084);
}

TEST(GameRuleConstantsTest, ComboFactorClampsToLargestKey) {
    google::protobuf::Map<std::int32_t, float> combo;
    combo[0] = 1.0f;
    combo[2] = 1.5f;
    combo[5] = 3.0f;
    EXPECT_FLOAT_EQ(ComboFactor(combo, 9), 3.0f);  // above the largest key
    // The gap at 3 gives the neutral 1.0, not the 1.5 of key 2. Clamping applies above the largest
    // key, not between keys.
    EXPECT_FLOAT_EQ(ComboFactor(combo, 3), 1.0f);  // not a key
    EXPECT_FLOAT_EQ(ComboFactor(combo, 2), 1.5f);
    EXPECT_FLOAT_EQ(ComboFactor(combo, -4), 1.0f);
    // With no table the factor is 1.0, so a score multiplied by it stays as it was.
    EXPECT_FLOAT_EQ(ComboFactor({}, 4), 1.0f);
}

// The virus constant is keyed by the number of viruses broken and the chain constant by the chain
// length; both are percentages added to 100. GoogleTest builds a new fixture for each test, so a
// test may add entries to score without affecting the others.
class BreakScoring : public ::testing::Test {
protected:
    void SetUp() override {
        score.set_scorepervirus(100);
        score.set_scorepercapsule(10);
        score.set_socrepergimmick(30);
        score.set_scoreperhelp(40);
        (*score.mutable_virusconstant())[4] = 50;
        (*score.mutable_chainconstant())[2] = 100;
    }
    proto::DrQuilloBaseData::Score score;
};

TEST_F(BreakScoring, CapsulesCountInBlockAndChainScores) {
    BreakCounts counts;
    counts.capsuleCells = 3;
    counts.gimmickCells = 1;
    counts.helpCells = 1;
    const auto s = ScoreBreak(score, counts);
    // 30 + 30 + 40 = 100. Gimmick and help cells count here but not in the chain score, which
    // takes the capsules' 30 alone.
    EXPECT_DOUBLE_EQ(s.block, 3 * 10 + 30 + 40);
    EXPECT_EQ(s.chain, 30);  // capsules again, no viruses
}

TEST_F(BreakScoring, VirusPercentAppliesFromFourViruses) {
    SkillScoreBonus skills;
    skills.virusScorePercent = 50;
    skills.virusBonus[proto::COLOR_TYPE_RED] = 10.9f;  // truncated to 10
    BreakCounts three;
    three.viruses[proto::COLOR_TYPE_RED] = 3;
    // Three viruses are one short of the percentage, so just the colour bonus counts: 3 × (100 +
    // 10) = 330. The 10.9 is truncated before it is multiplied; otherwise the sum would be 332.7.
    EXPECT_EQ(ScoreBreak(score, three, skills).virus, 3 * 110);

    // The threshold looks at the total over all colours: two red and two blue make four, though
    // neither colour reaches it alone.
    BreakCounts four;
    four.viruses[proto::COLOR_TYPE_RED] = 2;
    four.viruses[proto::COLOR_TYPE_BLUE] = 2;
    four.chain = 2;
    const auto s = ScoreBreak(score, four, skills);
    EXPECT_EQ(s.virus, (2 * 110 + 2 * 100) * 3 / 2);  // 630
    // V = 50 at 4 viruses, C = 100 at chain 2: 630 × 1.5 × 2.
    EXPECT_EQ(s.chain, 1890);
    // The block score takes the virus score with its percentage, but not the virus and chain
    // constants that raise the chain score to 1890.
    EXPECT_DOUBLE_EQ(s.block, 630);
}

TEST_F(BreakScoring, RainbowPercentNeedsARainbowCell) {
    SkillScoreBonus skills;
    skills.rainbowPercent = 20;
    BreakCounts counts;
    counts.capsuleCells = 10;
    // The skill is active but no rainbow cell was broken, so the 20 percent is left out: 10 × 10 =
    // 100. With the flag set the same cells give 120.
    EXPECT_DOUBLE_EQ(ScoreBreak(score, counts, skills).block, 100);
    counts.hasRainbowCapsuleCell = true;
    EXPECT_DOUBLE_EQ(ScoreBreak(score, counts, skills).block, 120);
}

TEST_F(BreakScoring, StepGainUsesComboFactorOnlyWithBlockScore) {
    (*score.mutable_comboscoremap())[3] = 2.0f;
    // The factor for combo 3 applies to the block score alone: 100 × 2 + 7 = 207. Applied to the
    // sum it would give 214.
    EXPECT_DOUBLE_EQ(StepScoreGain(score, 100, 7, 3), 207);
    EXPECT_DOUBLE_EQ(StepScoreGain(score, 0, 7, 3), 7);
}

TEST(GameRuleConstantsTest, ContinuesAndLastChapter) {
    proto::DrQuilloBaseData::Game game;
    game.set_relaygamelimit(2);
    game.set_relaygametimelimit(15);
    game.set_relaygamepillmovelimitcount(6);
    EXPECT_EQ(ContinueLimit(game, proto::GAME_MAP_TYPE_STAGE), 2);
    // The bonus stage allows no continue, whatever limit the base data sets.
    EXPECT_EQ(ContinueLimit(game, proto::GAME_MAP_TYPE_BONUS_STAGE), 0);
    const auto time = ContinueOfferText(game, proto::SINGLE_PLAY_TYPE_TIME_LIMIT);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->label, "Continue_Time");
    EXPECT_EQ(time->figure, "+15s");
    // The expected figure is +5 while relaygamepillmovelimitcount is 6, so the text is not simply
    // that field with a plus sign, unlike the time offer, which shows its 15.
    EXPECT_EQ(ContinueOfferText(game, proto::SINGLE_PLAY_TYPE_MOVE_COUNT)->figure, "+5");

    EXPECT_EQ(LastStageMainIndex(3), 60);
    // 1 is the lowest chapter number accepted; zero and negative numbers give the same error.
    EXPECT_EQ(CheckLastChapterNumber(0), proto::UNKNOWN);
    EXPECT_EQ(CheckLastChapterNumber(-2), proto::UNKNOWN);
    EXPECT_EQ(CheckLastChapterNumber(1), proto::NONE);
    EXPECT_EQ(ClampChapterToLast(5, 3), 3);
    EXPECT_TRUE(IsAtOrPastLastChapter(3, 3));
    EXPECT_FALSE(IsAtOrPastLastChapter(2, 3));
}

TEST(GameRuleConstantsTest, WorldMapLowersLastChapterToChapterCount) {
    struct Case {
        std::int32_t last;
        std::map<std::int32_t, int> chapters;
        std::int32_t expected;
        bool logged;
    };
    // The limit is the number of chapters, not the largest key: keys 1, 3 and 4 count as 3. A last
    // chapter of 2 is already below that and stays.
    const Case cases[] = {
        {5, {{1, 0}, {2, 0}, {3, 0}}, 3, true},
        {3, {{1, 0}, {2, 0}, {3, 0}}, 3, false},
        {2, {{1, 0}, {3, 0}, {4, 0}}, 2, false},  // never raised
        {4, {}, 4, true},                         // never below 1
    };
    for (const auto& c : cases) {
        proto::DrQuilloBaseData::Game game;
        game.set_lastchapternumber(c.last);
        // Changes game in place and returns a text when the number was above the chapter count.
        // With no chapters the text is still returned, although the 4 is left as it is.
        const auto log = LowerLastChapterNumber(game, c.chapters);
        EXPECT_EQ(game.lastchapternumber(), c.expected) << c.last;
        EXPECT_EQ(log.has_value(), c.logged) << c.last;
    }
    proto::DrQuilloBaseData::Game game;
    game.set_lastchapternumber(5);
    // The text quotes the number from before the change, so it has to be read before the field is
    // overwritten.
    EXPECT_EQ(*LowerLastChapterNumber(game, std::map<int, int>{{1, 0}, {2, 0}}),
              "last chapter number is bigger than the total count of chapters. last chapter:5 chapter count:2");
}

TEST(GameRuleConstantsTest, HeartThresholds) {
    const std::int32_t h = 10;
    // Free play covers the stages below the threshold; from stage 10 on hearts are used.
    EXPECT_TRUE(IsHeartFreePlay(9, h));
    EXPECT_FALSE(IsHeartFreePlay(10, h));
    // Stage 10 itself does not show a gained heart, stage 11 does. When the second flag is set the
    // stage no longer matters, and without the first flag nothing is shown.
    EXPECT_FALSE(ClearShowsHeartGained(true, false, 10, h));
    EXPECT_TRUE(ClearShowsHeartGained(true, false, 11, h));
    EXPECT_TRUE(ClearShowsHeartGained(true, true, 3, h));
    EXPECT_FALSE(ClearShowsHeartGained(false, false, 11, h));
    // True just for the clear that crosses the threshold, from 9 to 10. A player already at 10 has
    // crossed it before.
    EXPECT_TRUE(ClearStartsHeartCounting(9, 10, h));
    EXPECT_FALSE(ClearStartsHeartCounting(10, 10, h));
    EXPECT_FALSE(CanReceiveUnlimitedHeartMail(9, h));
    EXPECT_TRUE(CanReceiveUnlimitedHeartMail(10, h));
    EXPECT_TRUE(IsHeartShopFree(4, 5));
    EXPECT_FALSE(IsHeartShopFree(5, 5));

    // Without system data the mail rule falls back to stage 20, and the refusal text uses the same
    // fallback, so the check and the message agree.
    EXPECT_EQ(MailboxHeartThreshold(nullptr), 20);
    EXPECT_EQ(UnlimitedHeartMailRefusalText("Reach stage {0}", nullptr), "Reach stage 20");
    proto::SystemBaseData system;
    system.set_heartunlimitedstage(h);
    EXPECT_EQ(UnlimitedHeartMailRefusalText("Reach stage {0}", &system), "Reach stage 10");
    // A placeholder without its closing brace is left as plain text and does not make the call
    // fail.
    EXPECT_EQ(UnlimitedHeartMailRefusalText("Reach stage {0", &system), "Reach stage {0");

    proto::HeartBaseData heart;
    heart.set_userheartlimit(99);
    // The limit is inclusive: 90 + 9 reaches 99 and is allowed, one more is refused.
    EXPECT_TRUE(HeartsWithinUserLimit(90, 9, 99));
    EXPECT_FALSE(HeartsWithinUserLimit(90, 10, 99));
    EXPECT_EQ(HeartPurchaseLimitText("At most {0} hearts", heart), "At most 99 hearts");
    EXPECT_TRUE(CanTakeFriendHeart(4, 5, false));
    EXPECT_FALSE(CanTakeFriendHeart(5, 5, false));
    // The last flag refuses the heart even though 4 of 5 leaves room.
    EXPECT_FALSE(CanTakeFriendHeart(4, 5, true));
}

TEST(GameRuleConstantsTest, HeartRegenerationTicks) {
    // Below the maximum: one heart per due time, the due time moves by the interval.
    HeartRegen s{3, 100};
    // Each tick returns the new state, which has to be passed to the next call. At 99 the heart
    // due at 100 is not there yet.
    s = TickHeartRegen(s, 99, 5, 600);
    EXPECT_EQ(s.hearts, 3);
    s = TickHeartRegen(s, 100, 5, 600);
    EXPECT_EQ(s.hearts, 4);
    // The due time moves on from the old due time: 100 + 600 = 700.
    EXPECT_EQ(s.nextHeartAt, 700);
    s = TickHeartRegen(s, 700, 5, 600);
    EXPECT_EQ(s.hearts, 5);
    // Full: nothing regenerates, the due time keeps an interval ahead.
    s = TickHeartRegen(s, 5000, 5, 600);
    EXPECT_EQ(s.hearts, 5);
    // At full hearts the due time follows the clock: 5000 + 600 = 5600. If it stayed at the old
    // value, the next heart spent would be refilled at once.
    EXPECT_EQ(s.nextHeartAt, 5600);
    EXPECT_EQ(HeartTimerText(605), "10:05");
    EXPECT_EQ(HeartTimerText(-3), "00:00");
}

TEST(GameRuleConstantsTest, HeartsFullTime) {
    proto::HeartBaseData heart;
    heart.set_maxheart(5);
    heart.set_timeinterval(600);
    HeartsFullInput in{true, true, true, false, 120, 2};
    // With 2 of 5 hearts, three are missing: the first arrives when the running 120 s end, the
    // other two take 600 s each, 1,320,000 ms in all.
    EXPECT_EQ(HeartsFullTimeMs(in, heart), 120'000 + 2 * 600'000);
    in.hearts = 4;
    EXPECT_EQ(HeartsFullTimeMs(in, heart), 120'000);
    // Starts from an input that gives a result and spoils one condition at a time, so a 0 can be
    // traced to that condition.
    const auto gated = [&](auto change) {
        HeartsFullInput g{true, true, true, false, 120, 2};
        change(g);
        return HeartsFullTimeMs(g, heart);
    };
    EXPECT_EQ(gated([](auto& g) { g.hasPlayerData = false; }), 0);
    EXPECT_EQ(gated([](auto& g) { g.multiOpenTutorialCleared = false; }), 0);
    EXPECT_EQ(gated([](auto& g) { g.serverClockSynchronised = false; }), 0);
    EXPECT_EQ(gated([](auto& g) { g.heartIntervalEventOpen = true; }), 0);
    EXPECT_EQ(gated([](auto& g) { g.hearts = 5; }), 0);
}

TEST(GameRuleConstantsTest, DailyReset) {
    using namespace std::chrono;
    EXPECT_EQ(DailyResetSecondOfDay(90000), 3600);  // wraps to 01:00 UTC
    // Negative offsets wrap as well: 86400 - 3600 = 82800, which is 23:00.
    EXPECT_EQ(DailyResetSecondOfDay(-3600), 82800);
    const UtcTime day = sys_days{year{2024} / 3 / 10};
    struct Case {
        UtcTime now;
        UtcTime expected;
    };
    const Case cases[] = {
        {day + minutes(30), day + hours(1)},
        {day + hours(1), day + days(1) + hours(1)},  // the reset instant itself has come
        {day + hours(23), day + days(1) + hours(1)},
    };
    // The result lies strictly after now: at 01:00 exactly it is tomorrow's reset. DailyResetDue
    // counts the same instant as due, so a caller that acts on it and then asks for the next reset
    // does not get the same one back.
    for (const auto& c : cases) EXPECT_EQ(NextDailyReset(c.now, 90000), c.expected);
    EXPECT_FALSE(DailyResetDue(day + minutes(59), day + hours(1)));
    EXPECT_TRUE(DailyResetDue(day + hours(1), day + hours(1)));
    EXPECT_EQ(DailyResetLocalHour(90000, hours(9)), 10);
    // 01:00 UTC minus five hours is -4, which wraps to 20 on the day before.
    EXPECT_EQ(DailyResetLocalHour(90000, hours(-5)), 20);
}

TEST(GameRuleConstantsTest, LeagueBoxAndBonusStage) {
    proto::SystemBaseData system;
    system.set_leagueboxcooltimeresetenable(true);
    EXPECT_TRUE(ShowsCooldownResetOffer(system, true));
    EXPECT_FALSE(ShowsCooldownResetOffer(system, false));
    EXPECT_EQ(CooldownTimerText(3 * 3600 + 4 * 60 + 5), "03:04:05");
    // Hours are not wrapped into days, so 30 hours remain 30.
    EXPECT_EQ(CooldownTimerText(30 * 3600), "30:00:00");

    system.set_bonusstageminlevel(30);
    // Missing data is checked before the level: 50 would be high enough, yet the answer is the
    // data error, also when just the second argument is false.
    EXPECT_EQ(CheckBonusStageAccess(nullptr, true, 50), proto::INVALID_BASE_DATA);
    EXPECT_EQ(CheckBonusStageAccess(&system, false, 50), proto::INVALID_BASE_DATA);
    EXPECT_EQ(CheckBonusStageAccess(&system, true, 29), proto::BONUS_STAGE_BELOW_MIN_LEVEL);
    // The minimum level itself is admitted.
    EXPECT_EQ(CheckBonusStageAccess(&system, true, 30), proto::NONE);

    system.set_bonusstagefreeratiotocoin(2);
    system.set_bonusstagepaidratiotocoin(5);
    EXPECT_EQ(BonusStageCoinsPerBlock(system, true), 5);
    EXPECT_EQ(BonusStageCoinsPerBlock(system, false), 2);

    system.set_bonusstagepaidvirusbasecoin(10);
    system.set_bonusstagepaidvirusbasemedal(4);
    system.set_bonusstagepaidratiotomedal(3);
    EXPECT_EQ(BonusStageRewardDetailsText("{0} viruses: {1} coins, {2} viruses: {3} medals", system),
              "10 viruses: 5 coins, 4 viruses: 3 medals");
    // There are four values, 0 to 3, so {4} has nothing to stand for and stays in the text.
    EXPECT_EQ(BonusStageRewardDetailsText("{4}", system), "{4}");
}

TEST(GameRuleConstantsTest, BonusRatioText) {
    EXPECT_EQ(BonusRatioText(nullptr), "0");
    struct Case {
        int paidMedal, paidBase, freeMedal, freeBase;
        const char* expected;
    };
    // The figure is the paid medal rate divided by the free one, each rate being medals over
    // viruses: (3 / 4) / (1 / 2) = 1.5. A free rate of 0 is a divisor too, which is why a
    // freeMedal of 0 ends up among the zero cases.
    const Case cases[] = {
        {3, 4, 1, 2, "1.5"},
        {2, 1, 1, 1, "2"},
        {1, 3, 1, 1, "0.33333334"},  // single precision
        {6, 2, 3, 2, "2"},
        {1, 0, 1, 1, "0"},  // zero divisors give the missing-data text
        {1, 1, 0, 1, "0"},
        {1, 1, 1, 0, "0"},
    };
    for (const auto& c : cases) {
        proto::SystemBaseData system;
        system.set_bonusstagepaidratiotomedal(c.paidMedal);
        system.set_bonusstagepaidvirusbasemedal(c.paidBase);
        system.set_bonusstagefreeratiotomedal(c.freeMedal);
        system.set_bonusstagefreevirusbasemedal(c.freeBase);
        EXPECT_EQ(BonusRatioText(&system), c.expected);
    }
}

}  // namespace
}  // namespace tavor
