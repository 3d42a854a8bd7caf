/*
 * Exercises the master-table lookups on small tables built in memory, so every expected row can be
 * traced to a literal in the same test. The character tests share a fixture in which one character
 * row links by number to skill, skill point and rank rows. The remaining tests build their own
 * stage, reward and league rows. Throughout, a broken link (null or an empty optional) is kept
 * apart from a link that holds but matches no rows (an empty list). The chance tests pass in
 * scripted generators, so both the outcome and the exact draws can be checked.
 */
#include "proto/messages/MasterRowLookup.h"

#include <map>

#include <gtest/gtest.h>

namespace tavor {
namespace {

// Character 3 links to skill 30 for single mode, skill 31 for multi mode, skill points 40 and
// rank-up gauge 9. The number fields left at 0 stand for links that lead nowhere.
class CharacterTables : public ::testing::Test {
protected:
    void SetUp() override {
        auto& dr = characters.emplace_back();
        dr.set_charactercode(proto::CharacterCode(3));
        dr.set_adventureskill(30);
        dr.set_multiskill(31);
        dr.set_adventuresp(40);
        dr.set_rankupgaugeno(9);
        dr.set_multistatno(0);
        // Skill 30 has two rows at level 1, so a lookup by number and level has to return a list.
        // The level 2 row with 4.0 must stay out of it.
        for (auto [no, level, value] : {std::tuple{30, 1, 1.0f}, {31, 1, 2.0f}, {30, 1, 3.0f}, {30, 2, 4.0f}}) {
            auto& s = skills.emplace_back();
            s.set_skillno(no);
            s.set_level(level);
            s.set_rewardvalue(value);
        }
        // Both rows carry the same number and rank. The lookup is expected to return the first, so
        // 100 and not 200.
        for (auto [no, rank, max] : {std::tuple{40, 1, 100}, {40, 1, 200}}) {
            auto& sp = points.emplace_back();
            sp.set_spno(no);
            sp.set_characterrank(rank);
            sp.set_skillpointmax(max);
        }
        auto& rank1 = ranks.emplace_back();
        rank1.set_rankupgaugeno(9);
        rank1.set_rank(1);
    }
    std::vector<proto::CharacterBaseData> characters;
    std::vector<proto::SkillBaseData> skills;
    std::vector<proto::SkillPointBaseData> points;
    std::vector<proto::CharacterRankBaseData> ranks;
};

TEST_F(CharacterTables, RankZeroTakesRankOneSkillsButNoRankUpRow) {
    // Rank 0 is looked up as level 1: the result is the rows with 1.0 and 3.0, the same ones that
    // rank 1 would select.
    const auto rows = FindSkillRows(characters, skills, proto::GAME_MODE_SINGLE, 3, 0);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);  // both effects, in table order
    EXPECT_FLOAT_EQ((*rows)[0]->rewardvalue(), 1.0f);
    EXPECT_FLOAT_EQ((*rows)[1]->rewardvalue(), 3.0f);
    EXPECT_EQ(FindSkillPointRow(characters, points, proto::GAME_MODE_SINGLE, 3, 0)->skillpointmax(), 100);
    // The rank-up lookup takes the rank as given. The table holds rank 1 alone, so 0 finds nothing
    // while 1 finds the row.
    EXPECT_EQ(FindRankUpRow(characters, ranks, 3, 0), nullptr);
    EXPECT_NE(FindRankUpRow(characters, ranks, 3, 1), nullptr);
}

TEST_F(CharacterTables, NoneForMissingLinks) {
    EXPECT_FALSE(FindSkillRows(characters, skills, proto::GAME_MODE_NONE, 3, 1));
    EXPECT_FALSE(FindSkillRows(characters, skills, proto::GAME_MODE_SINGLE, 4, 1));
    EXPECT_EQ(FindSkillPointRow(characters, points, proto::GAME_MODE_MULTI, 3, 1), nullptr);  // multiSp 0
    // The single default row has 0 in all its number fields. It would match if the character's
    // link of 0 were searched for as an ordinary key.
    EXPECT_EQ(FindMultiStatRow(characters, std::vector<proto::MultiStatBaseData>(1), 3), nullptr);
    // Skill 31 exists but has no level 5 row. The link holds, so the result is present and empty,
    // unlike the failed lookups above.
    const auto empty = FindSkillRows(characters, skills, proto::GAME_MODE_MULTI, 3, 5);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FLOAT_EQ(FindSkillRow(characters, skills, proto::GAME_MODE_MULTI, 3, 1)->rewardvalue(), 2.0f);
}

TEST_F(CharacterTables, AcceptsPointerRangesAsTheStoreKeepsThem) {
    // The null entry comes first, so the search has to step over it before it reaches character 3.
    std::vector<const proto::CharacterBaseData*> ordered = {nullptr, &characters[0]};
    EXPECT_EQ(FindCharacterRow(ordered, 3), &characters[0]);
}

TEST(MasterRowLookupTest, StageItems) {
    proto::StageBaseData stage;
    stage.set_stageequipitemid(1);
    stage.set_stageactiveitemid(2);
    std::vector<proto::StageItemBaseData> members;
    // Group 1 feeds the pre-game list and group 2 the in-game list. Code 11999 has no item row,
    // and 11007 is listed twice in group 2.
    for (auto [group, code] : {std::pair{1, 11003}, {1, 11999}, {1, 11004}, {2, 11007}, {2, 11007}, {2, 11009}}) {
        auto& m = members.emplace_back();
        m.set_itemgroup(group);
        m.set_itemcodeid(code);
    }
    std::vector<proto::InReadyGameItemBaseData> items(4);
    items[0].set_itemid(11003);
    items[1].set_itemid(11004);
    items[2].set_itemid(11007);
    items[3].set_itemid(11009);

    const auto pre = FindPreGameItems(stage, members, items);
    ASSERT_TRUE(pre);
    ASSERT_EQ(pre->size(), 3u);
    EXPECT_EQ((*pre)[1], nullptr);  // an empty place at the unmatched row
    EXPECT_EQ((*pre)[2]->itemid(), 11004);
    const auto active = FindInGameItems(stage, members, items);
    ASSERT_TRUE(active);
    ASSERT_EQ(active->size(), 2u);  // 11007 once
    // With no item rows at all the result is none, not a list of three empty places.
    EXPECT_FALSE(FindPreGameItems(stage, members, std::vector<proto::InReadyGameItemBaseData>{}));
}

TEST(MasterRowLookupTest, RewardGroupsAndStageRewards) {
    proto::StageBaseData stage;
    stage.set_separatedstagerewardid(-1);
    stage.set_chapterclearrewardid(0);
    stage.set_hiddenstagerewardid(5);
    EXPECT_FALSE(ExtraRewardGroup(stage, 1, 2));
    // Comparing an optional with 0 succeeds only when it holds a value, so group 0 is a real
    // answer here. HasChapterClearReward below is stricter and counts both 0 and -1 as no reward.
    EXPECT_EQ(ExtraRewardGroup(stage, 1, 0), 0);
    EXPECT_EQ(ExtraRewardGroup(stage, 2, 7), 5);
    EXPECT_FALSE(ExtraRewardGroup(stage, 5, 0));
    EXPECT_FALSE(HasChapterClearReward(stage));
    stage.set_chapterclearrewardid(-1);
    EXPECT_FALSE(HasChapterClearReward(stage));

    std::vector<proto::RewardBaseData> rewards;
    // Group 5 mixes item types: 11001 has type 4, while 1040 and 12 share type 5, so the type
    // alone cannot pick out the character. Group 6 has a row, but its id and amount are 0.
    for (auto [group, type, id, amount] : {std::tuple{5, 4, 11001, 2}, {5, 5, 1040, 1}, {5, 5, 12, 1}, {6, 1, 0, 0}}) {
        auto& r = rewards.emplace_back();
        r.set_rewardgroup(group);
        r.set_itemtype(type);
        r.set_rewardid(id);
        r.set_amountmin(amount);
        r.set_amountmax(amount);
    }
    const auto group = FindRewardGroup(rewards, 5);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->size(), 3u);
    EXPECT_EQ(HiddenStageRewardCharacter(*group), 12);  // the assistant 1040 is no doctor
    EXPECT_FALSE(FindRewardGroup(std::vector<proto::RewardBaseData>{}, 5));
    // Finding a row is not enough: the first row of group 6 exists and still counts as no reward,
    // just like a null row.
    EXPECT_FALSE(HasPromotionReward(FindFirstReward(rewards, 6)));
    EXPECT_TRUE(HasPromotionReward(FindFirstReward(rewards, 5)));
    EXPECT_FALSE(HasPromotionReward(nullptr));
}

TEST(MasterRowLookupTest, KeyBoxListAndLeagues) {
    std::vector<proto::RewardBaseData> rows(4);
    for (int i = 0; i < 3; ++i) {
        rows[i].set_rewardid(11001);
        rows[i].set_itemtype(4);
        rows[i].set_amountmin(2);
    }
    rows[3].set_itemtype(1);
    rows[3].set_amountmin(500);
    // The shown chance is the reward's share of the group's rows.
    const auto list = KeyBoxRewardList({&rows[0], &rows[1], &rows[3], &rows[2]});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].rows, 3);
    EXPECT_EQ(list[0].chanceText, "75%");
    EXPECT_EQ(list[0].amountText, "X 2");
    EXPECT_EQ(list[1].chanceText, "25%");
    // Shares that do not divide evenly are rounded to two decimals: 2 of 3 rows is 66.67%.
    const auto thirds = KeyBoxRewardList({&rows[0], &rows[3], &rows[1]});
    ASSERT_EQ(thirds.size(), 2u);
    EXPECT_EQ(thirds[0].chanceText, "66.67%");
    EXPECT_EQ(thirds[1].chanceText, "33.33%");
    // One row in eight gives 12.5%, with no padding zero after the last significant decimal.
    std::vector<const proto::RewardBaseData*> eighths(7, &rows[0]);
    eighths.push_back(&rows[3]);
    EXPECT_EQ(KeyBoxRewardList(eighths)[1].chanceText, "12.5%");
    EXPECT_TRUE(KeyBoxRewardList({nullptr}).empty());

    EXPECT_EQ(LeagueBoxPicks(nullptr), 3);
    proto::LeageBoxData box;
    box.set_rewardcount(2);
    EXPECT_EQ(LeagueBoxPicks(&box), 2);

    proto::LeagueBaseData league;
    league.add_leagueboxbestrewardid(7);
    league.add_leagueboxbestrewardid(8);
    league.add_leagueboxbestrewardid(5);
    // Id 8 has no reward row and is skipped. The result follows the league's own list, 7 then 5,
    // not the ascending key order of the map.
    std::map<std::int32_t, proto::RewardBaseData> byKey{{5, rows[3]}, {7, rows[0]}};
    const auto best = LeagueBestRewards(league, byKey);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0]->itemtype(), 4);
    EXPECT_EQ(best[1]->itemtype(), 1);
}

// Records the reseeds and answers Range with scripted draws.
struct RecordingStageRandom {
    // The test reads these lists after the rolls, so the roll has to work on this object and not
    // on a copy.
    std::vector<std::int32_t> seeds;
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    // Returned as it stands whatever bounds or seed were given, which lets a test place the draw
    // exactly on a threshold.
    std::int32_t next = 0;
    void Seed(std::int32_t seed) { seeds.push_back(seed); }
    std::int32_t Range(std::int32_t min, std::int32_t max) {
        ranges.emplace_back(min, max);
        return next;
    }
};

TEST(MasterRowLookupTest, ChanceRollSeedsFromGameTimeAndOneEngineDraw) {
    proto::SkillBaseData row;
    row.set_conditionvaluetype(3);
    row.set_conditionvalue(30);
    std::vector<std::pair<std::int32_t, std::int32_t>> engineCalls;
    std::int32_t engineValue = 1000;
    // Captures by reference, so assigning engineValue later changes what the next roll draws.
    const auto engine = [&](std::int32_t min, std::int32_t max) {
        engineCalls.emplace_back(min, max);
        return engineValue;
    };
    RecordingStageRandom stage;
    // The chance is 30, so a draw of 29 is the highest that passes and 30 the first that fails.
    stage.next = 29;
    EXPECT_TRUE(SkillChanceRoll(&row, 12.75, engine, stage));
    stage.next = 30;
    engineValue = 16777217;  // not a float: the sum is taken in single precision
    EXPECT_FALSE(SkillChanceRoll(&row, 0.5, engine, stage));
    EXPECT_EQ(engineCalls, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 2147483647}, {0, 2147483647}}));
    // 12.75 + 1000 is cut to 1012. In the second roll 16777217 becomes 16777216 as a float, and
    // the added 0.5 is cut off.
    EXPECT_EQ(stage.seeds, (std::vector<std::int32_t>{1012, 16777216}));
    EXPECT_EQ(stage.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 100}, {0, 100}}));

    // No chance value type: passes without touching either generator; no row fails.
    row.set_conditionvaluetype(1);
    EXPECT_TRUE(SkillChanceRoll(&row, 1.0, engine, stage));
    EXPECT_FALSE(SkillChanceRoll(nullptr, 1.0, engine, stage));
    // Still two calls each, from the two chance rolls above: a roll decided without chance must
    // not advance either random sequence.
    EXPECT_EQ(engineCalls.size(), 2u);
    EXPECT_EQ(stage.seeds.size(), 2u);

    // The largest draw rounds up to 2^31 as a float; the seed saturates.
    EXPECT_EQ(SkillChanceSeed(3.0, 2147483646), 2147483647);
    EXPECT_EQ(SkillChanceSeed(0.0, 0), 0);
    // The sum 104.99 is cut, not rounded, to 104.
    EXPECT_EQ(SkillChanceSeed(99.99, 5), 104);
}

TEST(MasterRowLookupTest, SkillRowReadings) {
    proto::SkillBaseData chance;
    chance.set_conditionvaluetype(3);
    chance.set_conditionvalue(0);
    // The draw must be strictly below the chance, so 0 fails even on the lowest draw.
    EXPECT_FALSE(SkillChancePasses(chance, 0));
    chance.set_conditionvalue(100);
    EXPECT_TRUE(SkillChancePasses(chance, 99));
    chance.set_conditionvalue(30);
    EXPECT_TRUE(SkillChancePasses(chance, 29));
    EXPECT_FALSE(SkillChancePasses(chance, 30));
    chance.set_conditionvaluetype(1);
    EXPECT_TRUE(SkillChancePasses(chance, 99));

    EXPECT_EQ(TruncatedRewardAmount(2.9f), 2);
    EXPECT_EQ(TruncatedRewardAmount(-2.9f), -2);
    // The fraction is dropped before the conversion: 4.5 becomes 4 whole seconds, then 4000.
    EXPECT_EQ(RewardTimeMilliseconds(4.5f), 4000);
    // The change depends on the value type: an int reward counts as it is, a probability scales
    // the base (10 * 1.5 - 10 = 5), and a time leaves the value unchanged.
    EXPECT_FLOAT_EQ(RewardValueChange(proto::TYPE_INT, 10, 3), 3);
    EXPECT_FLOAT_EQ(RewardValueChange(proto::TYPE_PROBABILITY, 10, 1.5f), 5);
    EXPECT_FLOAT_EQ(RewardValueChange(proto::TYPE_TIME, 10, 1.5f), 0);
    EXPECT_FLOAT_EQ(AttackSpeedBarFill(0), 1.0f);
    // The fill is 1 - value / 100, clamped to 0 and 1: 150 would give -0.5 and -20 would give 1.2.
    EXPECT_FLOAT_EQ(AttackSpeedBarFill(150), 0.0f);
    EXPECT_FLOAT_EQ(AttackSpeedBarFill(-20), 1.0f);
    EXPECT_FLOAT_EQ(AttackSpeedBarFill(25), 0.75f);
    EXPECT_EQ(CharacterKindOf(35), proto::MAIN_CHARACTER);
    EXPECT_EQ(CharacterKindOf(1000), proto::SUB_CHARACTER);
    // 36 lies in neither kind's range, so the result is empty instead of a default kind.
    EXPECT_FALSE(CharacterKindOf(36));
}

}  // namespace
}  // namespace tavor
