/*
 * Checks the lookups of GlobalMaster against small hand-made tables. Most tests encode rows as
 * wire bytes, pass them through SaveMaster and compare the idx of the rows a lookup returns, which
 * makes order, duplicates and missing rows visible. Rows often arrive out of key order on purpose,
 * because the lookups follow arrival. Stage lookups also need map definitions, which a stub reader
 * builds from short texts, and a second fixture adds one shared set of linked stage, item and
 * reward rows. The mission count test works on a bare MapInfo and needs no store.
 */
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/master/GlobalMaster.h"
#include "app/MasterWire.h"
#include "rules/map/MapInfo.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;

// Row fields by their idx, so a lookup's answer shows which row it took.
template <class Row>
std::vector<std::int32_t> Idx(const std::optional<std::vector<const Row*>>& rows) {
    // value() throws when the lookup gave none, so a missing answer fails the test instead of
    // passing as an empty list.
    std::vector<std::int32_t> out;
    for (const auto* row : rows.value()) out.push_back(row == nullptr ? -1 : row->idx());
    return out;
}

template <class Row>
std::int32_t Idx(const Row* row) {
    // The rows here carry no negative idx, so -1 can only mean a null pointer.
    return row == nullptr ? -1 : row->idx();
}

// Map bytes "type sub" read as a definition of that map type and sub index.
GlobalMaster::StageMapReader DefinitionReader() {
    // The text is copied into a string because sscanf needs a terminating zero, which the span
    // does not promise. "2 0" becomes map type 2 with sub index 0; a text without two numbers
    // gives no definition.
    return [](std::span<const std::uint8_t> bytes) -> std::shared_ptr<const MapInfo> {
        const std::string text(bytes.begin(), bytes.end());
        int type = 0;
        int sub = 0;
        if (std::sscanf(text.c_str(), "%d %d", &type, &sub) != 2) return nullptr;
        auto info = std::make_shared<MapInfo>();
        info->mapType = static_cast<gp::GameMapType>(type);
        info->subIndex = sub;
        return info;
    };
}

// Starts each test with an empty store. OnAwake is not called here, so neither the folder nor the
// key source matters and rows come in through SaveMaster.
class GlobalMasterLookupsTest : public ::testing::Test {
protected:
    GlobalMaster master{"/nonexistent/tavor-lookups-test", [] { return std::optional<std::string>(); }};

    void SetUp() override { master.SetStageMapReader(DefinitionReader()); }
    // A failed ASSERT leaves this helper only; the calling test is marked as failed but runs on.
    void Save(const std::string& wire) { ASSERT_TRUE(master.SaveMaster(Bytes(wire))); }

    // The multi numbers are the single ones plus 100, so a lookup that mixes up the modes finds a
    // different row or none. Doctor(1, 7, 8, 9, 0) has skill 7 and point number 8 in single mode,
    // 107 and 108 in multi mode.
    static gp::CharacterBaseData Doctor(int code, int skill, int sp, int rankUpNo, int statNo) {
        auto row = Character(code);
        row.set_adventureskill(skill);
        row.set_adventuresp(sp);
        row.set_multiskill(skill + 100);
        row.set_multisp(sp + 100);
        row.set_rankupgaugeno(rankUpNo);
        row.set_multistatno(statNo);
        return row;
    }
    // Takes the row by value, so one prepared row can be stamped with several idx values and saved
    // as duplicates.
    template <class Row>
    static Row WithIdx(int idx, Row row) {
        row.set_idx(idx);
        return row;
    }
    // idx is only the mark a test reads back; the match goes by skillNo and level. The table key
    // is given separately to IntEntry.
    static gp::SkillBaseData Skill(int idx, int skillNo, int level) {
        gp::SkillBaseData row;
        row.set_skillno(skillNo);
        row.set_level(level);
        return WithIdx(idx, row);
    }
    static gp::SkillPointBaseData Sp(int idx, int spNo, int rank) {
        gp::SkillPointBaseData row;
        row.set_spno(spNo);
        row.set_characterrank(rank);
        return WithIdx(idx, row);
    }
    // gaugeNo must equal the rankUpNo given to Doctor for the character to reach this row.
    static gp::CharacterRankBaseData RankRow(int idx, int gaugeNo, int rank) {
        gp::CharacterRankBaseData row;
        row.set_rankupgaugeno(gaugeNo);
        row.set_rank(rank);
        return WithIdx(idx, row);
    }
};

TEST_F(GlobalMasterLookupsTest, SkillsAndPointsCountRankZeroAsOneButRankUpDataDoesNot) {
    Save(IntEntry(2, 1, Doctor(1, 7, 8, 9, 0)) +
         // Skill rows arrive out of key order; the lookup follows arrival.
         IntEntry(4, 50, Skill(50, 7, 1)) + IntEntry(4, 10, Skill(10, 7, 1)) + IntEntry(4, 20, Skill(20, 7, 2)) +
         IntEntry(4, 30, Skill(30, 107, 1)) + IntEntry(5, 1, Sp(1, 8, 1)) + IntEntry(5, 2, Sp(2, 108, 1)) +
         IntEntry(3, 5, RankRow(5, 9, 1)) + IntEntry(3, 4, RankRow(4, 9, 0)));

    // Rank 0 is looked up as level 1. Rows 50 and 10 both have skill 7 at level 1, and 50 arrived
    // first; key order would have given 10.
    EXPECT_EQ(Idx(master.GetSkillData(gp::GAME_MODE_SINGLE, gp::CHARACTER_CODE_DR_01, 0)), 50);
    EXPECT_EQ(Idx(master.GetSkillData(gp::GAME_MODE_SINGLE, gp::CHARACTER_CODE_DR_01, 2)), 20);
    // Multi mode goes through skill number 107, which only row 30 has.
    EXPECT_EQ(Idx(master.GetSkillData(gp::GAME_MODE_MULTI, gp::CHARACTER_CODE_DR_01, 0)), 30);
    EXPECT_THAT(Idx(master.GetSkillDataList(gp::GAME_MODE_SINGLE, gp::CHARACTER_CODE_DR_01, 0)), ElementsAre(50, 10));
    EXPECT_EQ(Idx(master.GetSP(gp::GAME_MODE_SINGLE, gp::CHARACTER_CODE_DR_01, 0)), 1);
    EXPECT_EQ(Idx(master.GetSP(gp::GAME_MODE_MULTI, gp::CHARACTER_CODE_DR_01, 1)), 2);
    // Gauge 9 has a row for rank 0 and one for rank 1. Asking for 0 must give idx 4; if 0 were
    // raised to 1 as above, the answer would be 5.
    EXPECT_EQ(Idx(master.GetRankUpData(gp::CHARACTER_CODE_DR_01, 0)), 4);
    EXPECT_EQ(Idx(master.GetRankUpData(gp::CHARACTER_CODE_DR_01, 1)), 5);
    EXPECT_EQ(master.GetRankUpData(gp::CHARACTER_CODE_DR_01, 2), nullptr);
}

TEST_F(GlobalMasterLookupsTest, ModeRuleAndMissingRowsGiveNone) {
    Save(IntEntry(2, 1, Doctor(1, 7, 8, 9, 0)) + IntEntry(2, 2, Doctor(2, 0, 0, 9, 0)) +
         IntEntry(4, 1, Skill(1, 7, 1)));
    // Doctor 1 has a skill row at level 1, so for the skill lookups it is the mode alone that
    // leads to none.
    for (const auto mode : {gp::GAME_MODE_NONE, gp::GAME_MODE_MAX}) {
        EXPECT_EQ(master.GetSkillData(mode, gp::CHARACTER_CODE_DR_01, 1), nullptr);
        EXPECT_EQ(master.GetSkillDataList(mode, gp::CHARACTER_CODE_DR_01, 1), std::nullopt);
        EXPECT_EQ(master.GetSP(mode, gp::CHARACTER_CODE_DR_01, 1), nullptr);
    }
    // Skill number 0, and a character the table lacks.
    EXPECT_EQ(master.GetSkillDataList(gp::GAME_MODE_SINGLE, gp::CHARACTER_CODE_DR_02, 1), std::nullopt);
    EXPECT_EQ(master.GetSkillDataList(gp::GAME_MODE_SINGLE, gp::CHARACTER_CODE_DR_03, 1), std::nullopt);
    // A skill number no row has: an empty list, not none.
    const auto none = master.GetSkillDataList(gp::GAME_MODE_MULTI, gp::CHARACTER_CODE_DR_01, 1);
    // Stops the test before the dereference below, which would be undefined on an empty optional.
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    // The skill-point table is empty.
    EXPECT_EQ(master.GetSP(gp::GAME_MODE_SINGLE, gp::CHARACTER_CODE_DR_01, 1), nullptr);
}

// Follows the character's stat number to its row and averages the four defence lines: 3 + 3 + 3 +
// 4 = 13, and 13 / 4 = 3.25 is returned as 3.
TEST_F(GlobalMasterLookupsTest, MultiDefenceAverageTruncates) {
    gp::MultiStatBaseData stat;
    stat.set_statno(4);
    stat.set_multidefenceline_1(3);
    stat.set_multidefenceline_2(3);
    stat.set_multidefenceline_3(3);
    stat.set_multidefenceline_4(4);
    gp::MultiStatBaseData huge;
    huge.set_statno(6);
    // Four times INT32_MAX is 8589934588, far beyond 32 bits, so the sum has to be held in a wider
    // type. Divided by 4 it is exactly INT32_MAX again.
    huge.set_multidefenceline_1(INT32_MAX);
    huge.set_multidefenceline_2(INT32_MAX);
    huge.set_multidefenceline_3(INT32_MAX);
    huge.set_multidefenceline_4(INT32_MAX);
    Save(IntEntry(2, 1, Doctor(1, 0, 0, 0, 4)) + IntEntry(2, 2, Doctor(2, 0, 0, 0, 0)) +
         IntEntry(2, 3, Doctor(3, 0, 0, 0, 6)) + IntEntry(12, 1, stat) + IntEntry(12, 2, huge));
    EXPECT_EQ(master.GetMultiDefAverage(gp::CHARACTER_CODE_DR_01), 3);
    EXPECT_EQ(master.GetMultiStatData(gp::CHARACTER_CODE_DR_02), nullptr);  // stat number 0
    // Without a stat row the average is 0, not a failure.
    EXPECT_EQ(master.GetMultiDefAverage(gp::CHARACTER_CODE_DR_02), 0);
    EXPECT_EQ(master.GetMultiDefAverage(gp::CHARACTER_CODE_DR_03), INT32_MAX);  // no overflow on the way
}

// Counts are summed over all missions of the map. A null map and a map without missions both count
// 0.
TEST(GlobalMasterMissionCountTest, SingleTargetKindsCountOneOthersTheirBlocks) {
    MapInfo map;
    EXPECT_EQ(GlobalMaster::GetMissionCount(nullptr), 0);
    EXPECT_EQ(GlobalMaster::GetMissionCount(&map), 0);
    map.mission.push_back({gp::MISSION_TYPE_ALL_VIRUS, {{}, {}}});  // counts 1 whatever it lists
    // Three blocks count 3, which with the 1 from above makes 4.
    map.mission.push_back({gp::MISSION_TYPE_SELECT_VIRUS, {{}, {}, {}}});
    EXPECT_EQ(GlobalMaster::GetMissionCount(&map), 4);
    // These four missions list no blocks, yet the total rises by 3, from 4 to 7: three of them
    // count one each and the other counts its zero blocks.
    map.mission.push_back({gp::MISSION_TYPE_SELECT_GIMMICK, {}});
    map.mission.push_back({gp::MISSION_TYPE_BIG_COIN, {}});
    map.mission.push_back({gp::MISSION_TYPE_TURN_ON_LIGHT_BULB, {}});
    map.mission.push_back({gp::MISSION_TYPE_OPEN_DOOR, {}});
    EXPECT_EQ(GlobalMaster::GetMissionCount(&map), 7);
}

// Adds one linked data set for the stage tests. A stage row names item groups and reward groups by
// number, member rows turn an item group into item codes, and item rows are found by those codes.
class GlobalMasterStageLookupsTest : public GlobalMasterLookupsTest {
protected:
    // Each argument is a group number to follow. The tests use 0 and -1 to tell a group without
    // rows from no group at all.
    static gp::StageBaseData Stage(int equip, int active, int separated, int hidden, int chapterClear) {
        gp::StageBaseData row;
        row.set_stageequipitemid(equip);
        row.set_stageactiveitemid(active);
        row.set_separatedstagerewardid(separated);
        row.set_hiddenstagerewardid(hidden);
        row.set_chapterclearrewardid(chapterClear);
        return row;
    }
    // group is matched against the stage's equip or active number, code against the itemid of an
    // Item row.
    static gp::StageItemBaseData Member(int idx, int group, int code) {
        gp::StageItemBaseData row;
        row.set_itemgroup(group);
        row.set_itemcodeid(code);
        return WithIdx(idx, row);
    }
    static gp::InReadyGameItemBaseData Item(int idx, int code) {
        gp::InReadyGameItemBaseData row;
        row.set_itemid(code);
        return WithIdx(idx, row);
    }
    static gp::RewardBaseData Reward(int idx, int group) {
        gp::RewardBaseData row;
        row.set_rewardgroup(group);
        return WithIdx(idx, row);
    }

    void SetUp() override {
        // The override replaces the base SetUp, so the base has to be called by hand; without it
        // there would be no reader and no stage would get a definition.
        GlobalMasterLookupsTest::SetUp();
        // "9-9-9" has a stage row but no map, and "8-8-8" has neither. Member, item and reward
        // rows are saved out of key order so that a lookup sorted by key would give other results.
        Save(StringEntry(1, "1-1-0", Map("1 0")) + StringEntry(1, "1-1-2", Map("1 2")) +
             StringEntry(1, "2-4-0", Map("2 0")) + StringEntry(1, "2-5-0", Map("2 0")) +
             StringEntry(1, "5-1-0", Map("5 0")) +
             StringEntry(6, "1-1-0", Stage(1, 2, 30, 31, 32)) + StringEntry(6, "1-1-2", Stage(0, 0, 30, 31, 0)) +
             StringEntry(6, "2-4-0", Stage(0, 0, 30, -1, 32)) + StringEntry(6, "2-5-0", Stage(0, 0, 30, 0, 32)) +
             StringEntry(6, "5-1-0", Stage(0, 0, 30, 31, 32)) + StringEntry(6, "9-9-9", Stage(0, 0, 30, 31, 32)) +
             IntEntry(7, 3, Member(3, 1, 11001)) + IntEntry(7, 1, Member(1, 1, 99999)) +
             IntEntry(7, 2, Member(2, 1, 11002)) + IntEntry(7, 4, Member(4, 2, 11003)) +
             IntEntry(7, 5, Member(5, 2, 11003)) + IntEntry(7, 6, Member(6, 2, 11001)) +
             IntEntry(10, 20, Item(20, 11002)) + IntEntry(10, 10, Item(10, 11001)) + IntEntry(10, 30, Item(30, 11003)) +
             IntEntry(10, 40, Item(40, 11001)) + IntEntry(11, 2, Reward(2, 32)) + IntEntry(11, 1, Reward(1, 30)) +
             IntEntry(11, 3, Reward(3, 32)) + IntEntry(11, 4, Reward(4, 31)));
    }
};

TEST_F(GlobalMasterStageLookupsTest, PreGameItemsKeepAnEmptySlotForAnUnknownCode) {
    // Group 1 arrives as codes 11001, 99999, 11002. The unknown middle code keeps its place as a
    // null entry, so positions still match the members.
    EXPECT_THAT(Idx(master.GetEquipItemDataFromStageData("1-1-0")), ElementsAre(10, -1, 20));
    EXPECT_EQ(master.GetEquipItemDataFromStageData("8-8-8"), std::nullopt);
    EXPECT_EQ(Idx(master.GetItemDataFromItemCode(gp::ITEM_CODE_SHELL)), 10);  // the first of two rows of 11001
}

// Without the removal of repeats, group 2 would give 30, 30, 10. A stage without a row gives none
// rather than an empty list.
TEST_F(GlobalMasterStageLookupsTest, InGameItemsListEachItemOnce) {
    // Members 11003, 11003, 11001: item 30 once, then both rows of 11001 are one item.
    EXPECT_THAT(Idx(master.GetActiveItemDataFromStageData("1-1-0")), ElementsAre(30, 10));
    EXPECT_EQ(master.GetActiveItemDataFromStageData("8-8-8"), std::nullopt);
}

// The map definition decides which of the stage's three reward numbers is followed: 32 for
// "1-1-0", giving rewards 2 and 3, and 30 for sub index 2, giving reward 1. Map type 2 uses the
// hidden number.
TEST_F(GlobalMasterStageLookupsTest, ExtraRewardsFollowTheMapType) {
    EXPECT_THAT(Idx(master.GetStageExtraRewardFromStageData("1-1-0")), ElementsAre(2, 3));  // chapter clear
    EXPECT_THAT(Idx(master.GetStageExtraRewardFromStageData("1-1-2")), ElementsAre(1));     // sub-stage
    EXPECT_EQ(master.GetStageExtraRewardFromStageData("2-4-0"), std::nullopt);              // hidden, -1
    // Unlike -1, group 0 is really searched; no reward row has it, so the list is there but empty.
    const auto groupZero = master.GetStageExtraRewardFromStageData("2-5-0");                // hidden, 0
    ASSERT_TRUE(groupZero.has_value());
    EXPECT_TRUE(groupZero->empty());
    EXPECT_EQ(master.GetStageExtraRewardFromStageData("5-1-0"), std::nullopt);  // an event stage
    EXPECT_EQ(master.GetStageExtraRewardFromStageData("9-9-9"), std::nullopt);  // no definition
    EXPECT_EQ(Idx(master.GetRewardData(32)), 2);

    EXPECT_TRUE(master.IsExistChapterClearReward("1-1-0"));
    EXPECT_FALSE(master.IsExistChapterClearReward("1-1-2"));  // chapter clear 0
    // The stage row does name chapter clear group 32, but that is not enough without a map
    // definition.
    EXPECT_FALSE(master.IsExistChapterClearReward("9-9-9"));
    EXPECT_FALSE(master.IsExistChapterClearReward("8-8-8"));
}

// An empty table answers none, while a table with rows but no match answers an empty list. The
// checks before Save must therefore run on the untouched store.
TEST_F(GlobalMasterLookupsTest, EmptyTablesGiveNone) {
    EXPECT_EQ(master.GetRewardListData(0), std::nullopt);
    EXPECT_EQ(master.GetEquipItemDataFromStageData("1-1-0"), std::nullopt);
    EXPECT_EQ(master.GetCharacterData(gp::CHARACTER_CODE_DR_01), nullptr);
    EXPECT_EQ(master.GetMyScoutGroup(), nullptr);
    Save(IntEntry(11, 1, gp::RewardBaseData()));
    const auto other = master.GetRewardListData(5);
    ASSERT_TRUE(other.has_value());
    EXPECT_TRUE(other->empty());
}

// Duplicates are saved with the higher idx first, so taking the lowest key instead of the first
// arrival would show up as 1, 2, 3 or 1.
TEST_F(GlobalMasterLookupsTest, SingleRowLookupsTakeTheFirstInArrivalOrder) {
    gp::LeagueBaseData league;
    league.set_leaguegrade(3);
    gp::LeageBoxData box;
    box.set_type(2);
    gp::ScoutGroup scout;
    scout.set_scoutgroup(101);
    gp::ScoutGroup otherScout;
    otherScout.set_scoutgroup(102);
    gp::BadgeBaseData badge;
    badge.set_badgetype(100001);
    badge.set_badgegradetype(2);
    gp::BadgeBaseData otherGrade = badge;
    otherGrade.set_badgegradetype(1);
    Save(IntEntry(13, 9, WithIdx(9, league)) + IntEntry(13, 1, WithIdx(1, league)) + IntEntry(14, 8, WithIdx(8, box)) +
         IntEntry(14, 2, WithIdx(2, box)) + IntEntry(19, 5, WithIdx(5, otherScout)) +
         IntEntry(19, 7, WithIdx(7, scout)) + IntEntry(19, 3, WithIdx(3, scout)) +
         IntEntry(15, 6, WithIdx(6, otherGrade)) + IntEntry(15, 4, WithIdx(4, badge)) +
         IntEntry(15, 1, WithIdx(1, badge)));
    EXPECT_EQ(Idx(master.GetLeagueInfoFromGrade(3)), 9);
    EXPECT_EQ(master.GetLeagueInfoFromGrade(4), nullptr);
    EXPECT_EQ(Idx(master.GetLeagueBoxData(2)), 8);
    // Row 5 arrives first but belongs to scout group 102 and is passed over; 7 is the first row of
    // group 101.
    EXPECT_EQ(Idx(master.GetMyScoutGroup()), 7);
    // Type and grade must both match. Row 6 has the same type and arrives first, but with grade 1,
    // so a match by type alone would return it here.
    EXPECT_EQ(Idx(master.GetBadgeData(100001, 2)), 4);
    EXPECT_EQ(Idx(master.GetBadgeData(100001, 1)), 6);
    EXPECT_EQ(master.GetBadgeData(100001, 3), nullptr);
}

// Tries an absent game table, the number 0 and the number 12. Only the first two fail, and each
// failure calls the handler once with UNKNOWN.
TEST_F(GlobalMasterLookupsTest, LastChapterNumberBelowOneIsAFault) {
    std::vector<gp::ErrorCode> faults;
    master.SetLastChapterFaultHandler([&](gp::ErrorCode code) { faults.push_back(code); });
    EXPECT_FALSE(master.CheckLastChapterNumber());  // no game table
    gp::MasterDataRes part;
    part.mutable_drquillobasedata()->mutable_game()->set_lastchapternumber(0);
    master.SaveMaster(part);
    EXPECT_FALSE(master.CheckLastChapterNumber());
    // The same message is sent again with one number changed; the new game table replaces the held
    // one.
    part.mutable_drquillobasedata()->mutable_game()->set_lastchapternumber(12);
    master.SaveMaster(part);
    EXPECT_TRUE(master.CheckLastChapterNumber());
    EXPECT_THAT(faults, ElementsAre(gp::UNKNOWN, gp::UNKNOWN));
}

}  // namespace
}  // namespace tavor::test
