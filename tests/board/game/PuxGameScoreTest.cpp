/*
 * Checks PuxGameScore with sums worked out by hand. CalcScore adds the breaks of a step to a break
 * score and a chain part, FoldStep multiplies the break score by the combo factor, adds both to
 * the running score and clears them, and CalcTotalScore makes the end total from what is left of
 * the pills or time plus skill and item bonuses. Tables are built inside the tests, so an entry
 * added by one test does not reach another. Lookup is tested by itself, since its rule for missing
 * keys differs from that of the combo factor.
 */
#include "board/game/PuxGameScore.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <string>

namespace tavor {
namespace {

using Counts = std::array<std::int32_t, kBoardColorCount>;

// Holds the flat scores only. The constant and combo maps stay empty, so a test adds just the
// entries whose effect it measures.
PuxScoreTable Table() {
    PuxScoreTable t;
    t.set_scorepervirus(100);
    t.set_scorepercapsule(10);
    t.set_socrepergimmick(30);
    t.set_scoreperhelp(50);
    return t;
}

// Counts are indexed by the numeric colour value; the other colours stay at zero.
Counts Viruses(proto::ColorType color, std::int32_t n) {
    Counts c{};
    c[static_cast<std::size_t>(color)] = n;
    return c;
}

TEST(PuxGameScoreTest, FourVirusesWithATenPercentBonusScoreFourHundredForty) {
    PuxScoreTable t = Table();
    PuxBoardSkillValues skill;
    skill.bonusScorePercentUp = 10;
    PuxGameScore s;
    s.CalcScore(GameState::Play, t, skill, 0, Viruses(proto::COLOR_TYPE_RED, 4), 0, 0, 0, false);
    // B = V = 440; the chain part is V again (no virus or chain percentages).
    EXPECT_FLOAT_EQ(s._blockScore, 440.0f);
    EXPECT_EQ(s._chainScore, 440);
    // Three viruses get no bonus.
    PuxGameScore three;
    three.CalcScore(GameState::Play, t, skill, 0, Viruses(proto::COLOR_TYPE_RED, 3), 0, 0, 0, false);
    EXPECT_FLOAT_EQ(three._blockScore, 300.0f);
}

TEST(PuxGameScoreTest, BreakScoreAndChainPartFromEveryCount) {
    PuxScoreTable t = Table();
    (*t.mutable_virusconstant())[2] = 50;   // two viruses: +50 %
    (*t.mutable_chainconstant())[3] = 100;  // chain 3: +100 %
    PuxBoardSkillValues skill;
    // Added for a blue virus only, and cut to a whole number before it is summed, so the virus
    // part is 205 and not 205.9.
    skill.bonusScoreValueOfVirus[proto::COLOR_TYPE_BLUE] = 5.9f;  // truncated to 5
    Counts v{};
    v[proto::COLOR_TYPE_RED] = 1;
    v[proto::COLOR_TYPE_BLUE] = 1;
    PuxGameScore s;
    // Three halves at 10, one red and one blue virus, two gimmicks at 30 and one help at 50, in a
    // chain of 3: the break score is 30 + 60 + 50 + 205 = 345.
    s.CalcScore(GameState::Play, t, skill, 3, v, 2, 1, 3, false);
    const std::int32_t virus = 100 + 100 + 5;
    EXPECT_FLOAT_EQ(s._blockScore, static_cast<float>(3 * 10 + 2 * 30 + 1 * 50 + virus));
    // 3 halves again, then V x 1.5 x 2.0 truncated.
    EXPECT_EQ(s._chainScore, 3 * 10 + static_cast<std::int32_t>(virus * 1.5 * 2.0));
    // A second record of the same step adds to both.
    s.CalcScore(GameState::Play, t, skill, 1, Counts{}, 0, 0, 0, false);
    // 205 x 1.5 x 2.0 is exactly 615. Cutting after the first factor would give 307 x 2 = 614, so
    // the cut has to come last.
    EXPECT_EQ(s._chainScore, 3 * 10 + 615 + 10);
}

TEST(PuxGameScoreTest, RainbowFactorTouchesOnlyTheBreakScore) {
    PuxScoreTable t = Table();
    PuxBoardSkillValues skill;
    skill.rainbowScorePercentUp = 50;
    PuxGameScore with;
    // The last argument switches the rainbow percentage on: two halves make 20, and 50 % more
    // makes 30. The chain part stays at 20.
    with.CalcScore(GameState::Play, t, skill, 2, Counts{}, 0, 0, 0, true);
    EXPECT_FLOAT_EQ(with._blockScore, 30.0f);
    EXPECT_EQ(with._chainScore, 20);
    PuxGameScore without;
    without.CalcScore(GameState::Play, t, skill, 2, Counts{}, 0, 0, 0, false);
    EXPECT_FLOAT_EQ(without._blockScore, 20.0f);
}

TEST(PuxGameScoreTest, BreaksDuringClearBreakScoreNothing) {
    PuxGameScore s;
    // The counts are well above zero, so the zero results come from the ClearBreak state.
    s.CalcScore(GameState::ClearBreak, Table(), PuxBoardSkillValues{}, 5, Viruses(proto::COLOR_TYPE_RED, 5), 1, 1, 2,
                false);
    EXPECT_EQ(s._blockScore, 0.0f);
    EXPECT_EQ(s._chainScore, 0);
}

// One row of the lookup table; name also becomes the suffix of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct LookupCase {
    std::string name;
    std::map<std::int32_t, std::int32_t> map;
    std::int32_t key;
    std::int32_t expected;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name when a case
    // fails.
    friend void PrintTo(const LookupCase& row, std::ostream* os) { *os << row.name; }
};

class VirusConstantLookup : public ::testing::TestWithParam<LookupCase> {};

// A key in the map gives its own value, and a key above the largest gives the largest value in the
// map, wherever that stands: {1: 40, 2: 10} asked for 3 gives 40. A gap between keys or an empty
// map gives 0.
TEST_P(VirusConstantLookup, KeyLargestValueOrZero) {
    PuxScoreTable t;
    for (const auto& [k, v] : GetParam().map) (*t.mutable_virusconstant())[k] = v;
    EXPECT_EQ(PuxGameScore::Lookup(t.virusconstant(), GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VirusConstantLookup,
                         ::testing::Values(LookupCase{"AboveLargestKey", {{1, 0}, {2, 10}, {3, 20}}, 5, 20},
                                           LookupCase{"MissingKeyBetween", {{1, 0}, {3, 20}}, 2, 0},
                                           LookupCase{"Key", {{1, 0}, {2, 10}, {3, 20}}, 2, 10},
                                           LookupCase{"LargestValueNotAtLargestKey", {{1, 40}, {2, 10}}, 3, 40},
                                           LookupCase{"Empty", {}, 3, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(PuxGameScoreTest, StepFoldAppliesTheComboFactorToTheBreakScoreOnly) {
    PuxScoreTable t = Table();
    (*t.mutable_comboscoremap())[2] = 1.5f;
    (*t.mutable_comboscoremap())[5] = 2.0f;
    struct Case {
        std::int32_t combo;
        float factor;
    };
    // Above the largest key: the largest key's factor; below the smallest: 1.0;
    // between keys: 1.0 (the factor stays).
    for (const Case c : {Case{2, 1.5f}, Case{9, 2.0f}, Case{1, 1.0f}, Case{3, 1.0f}, Case{-4, 1.0f}}) {
        PuxGameScore s;
        s.CalcScore(GameState::Play, t, PuxBoardSkillValues{}, 2, Counts{}, 1, 0, 0, false);  // B 50, chain 20
        // A start other than zero shows that the fold adds to the score. For combo 2 the sum is 7
        // + 50 x 1.5 + 20 = 102, and for combo 9 it is 7 + 100 + 20 = 127.
        float score = 7.0f;
        EXPECT_TRUE(s.FoldStep(t, c.combo, score));
        EXPECT_FLOAT_EQ(score, 7.0f + 50.0f * c.factor + 20.0f) << c.combo;
        // The fold leaves both parts at zero and both corrections at one, so the next step does
        // not count these breaks again.
        EXPECT_EQ(s._blockScore, 0.0f);
        EXPECT_EQ(s._chainScore, 0);
        EXPECT_EQ(s._comboCorrection, 1.0f);
        EXPECT_EQ(s._chainCorrection, 1);
    }
    // Nothing broken this step: nothing folded, even with a chain part.
    PuxGameScore idle;
    // Set directly to get a chain part without any break score, since the fold is decided by the
    // break score.
    idle._chainScore = 9;
    float score = 3.0f;
    EXPECT_FALSE(idle.FoldStep(t, 2, score));
    EXPECT_EQ(score, 3.0f);
}

// Both maps have gaps on purpose of the sums below: 3 is missing for pills, 2 to 4 for seconds. A
// missing count adds nothing, and counts above the largest key add that key's value.
PuxScoreTable BonusTable() {
    PuxScoreTable t;
    auto& pills = *t.mutable_lastcapsulebonusmap();
    pills[1] = 100;
    pills[2] = 200;
    pills[4] = 400;
    auto& seconds = *t.mutable_lastsecondbonusmap();
    seconds[1] = 10;
    seconds[5] = 50;
    return t;
}

TEST(PuxGameScoreTest, EndTotalOnATimeLimitedStageCountsWholeSecondsLeft) {
    PuxGameScore s;
    PuxTotalScoreInput in;
    in.playType = 1;
    in.gameTimeMilliseconds = 7999;  // 7 s
    // The fraction is dropped, so 1234 goes into the total.
    in.score = 1234.9f;
    const std::int32_t total = s.CalcTotalScore(BonusTable(), PuxBoardSkillValues{}, in);
    EXPECT_EQ(s._lastBonusCount, 7);
    EXPECT_EQ(s._pillOrTimeCount, 7);
    // k = 1: 10, k = 5: 50, k = 6 and 7 above the largest key: 50 each.
    EXPECT_EQ(s._remainingBonusScore, 10 + 50 + 50 + 50);
    EXPECT_EQ(total, 160 + 1234);
}

TEST(PuxGameScoreTest, EndTotalOnAPillLimitedStageWithSkillAndItemBonuses) {
    PuxGameScore s;
    PuxBoardSkillValues skill;
    // Paid for each of the 5 moves left, which gives 15. With 10 % of 1000, the 7 from the skill
    // and the 2 from the stat the buddy bonus is 124.
    skill.gainLastBonusScoreAddValue_Skill = 3;
    skill.gainScoreAddPercent_Skill = 10;
    skill.gainScoreAddValue_Skill = 7;
    skill.gainScoreAddValue_Stat = 2;
    PuxTotalScoreInput in;
    in.playType = 2;
    in.moveCountLimit = 5;
    in.score = 1000.5f;
    in.bonusScoreItemApplied = true;
    // Sends the random box value to the score, so the coin bonus stays 0.
    in.randomBoxIsBonusScore = true;
    in.randomBoxAppliedValue = 20;
    const std::int32_t total = s.CalcTotalScore(BonusTable(), skill, in);
    EXPECT_EQ(s._remainingBonusScore, 100 + 200 + 400 + 400);  // 3 is no key, 5 is above the largest
    EXPECT_EQ(s._buddyBonusScore, 3 * 5 + 100 + 7 + 2);
    EXPECT_EQ(s._itemBonusScore, 1000 / 10 + 200);
    EXPECT_EQ(s._itemBonusCoin, 0);
    EXPECT_EQ(total, 1100 + 1000 + 124 + 300);
}

TEST(PuxGameScoreTest, EndTotalEdges) {
    // One scorer and one input serve all the calls below, so the checks also show that an earlier
    // total does not leak into a later one.
    PuxGameScore s;
    PuxTotalScoreInput in;
    in.playType = 2;
    in.moveCountLimit = 0;
    in.score = 50.0f;
    EXPECT_EQ(s.CalcTotalScore(BonusTable(), PuxBoardSkillValues{}, in), 50);
    EXPECT_EQ(s._remainingBonusScore, 0);
    EXPECT_EQ(s._lastBonusCount, 0);

    // A huge count from outside data is summed at once and held at the range.
    in.moveCountLimit = std::numeric_limits<std::int32_t>::max();
    // The remaining bonus alone is already at the limit, so adding the score of 50 must not wrap
    // round either.
    EXPECT_EQ(s.CalcTotalScore(BonusTable(), PuxBoardSkillValues{}, in), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(s._remainingBonusScore, std::numeric_limits<std::int32_t>::max());

    // The developer clear flag takes the bare score.
    in.isDebugStageClear = true;
    // Two moves would be worth 100 + 200 in this table; a total of 50 shows that the flag skips
    // them.
    in.moveCountLimit = 2;
    EXPECT_EQ(s.CalcTotalScore(BonusTable(), PuxBoardSkillValues{}, in), 50);

    // Other play types give no remaining bonus.
    in.isDebugStageClear = false;
    in.playType = 3;
    EXPECT_EQ(s.CalcTotalScore(BonusTable(), PuxBoardSkillValues{}, in), 50);
    EXPECT_EQ(s._lastBonusCount, 0);
}

}  // namespace
}  // namespace tavor
