/*
 * Exercises the special blocks of the board: flip gimmicks, dust, asteroids, light bulbs, random
 * help blocks, shells, the mission key and door, bonus count boxes and big coins. Boards are drawn
 * with the top row first, and a callback adds gimmicks and statuses by (x, y), with y = 0 as the
 * bottom row. A test then either drops pills, so that the rule runs as part of a landing, or calls
 * the rule on the logic directly. It checks the blocks, the logic's lists and the records in
 * updateResult. Those records pile up until Clear, so a test that looks at one action among
 * several clears between them.
 */
#include <gtest/gtest.h>

#include "RulesTestUtil.h"

#include <algorithm>

#include "MatchBoard.h"
#include "rules/records/PuxUpdateCellData.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateDestroy.h"
#include "rules/records/PuxUpdateSwitchStatus.h"

namespace tavor::test {
namespace {

using BREAK = PuxUpdateBreak::BREAK_TYPE;
using UPDATE = PuxUpdateCellData::UPDATE_TYPE;

// Flattens the entries of all cell records in list order, so a test can count them without
// depending on how many records they were spread over.
std::vector<PuxUpdateCellData::Data> CellEntries(const PuxGameLogic& logic) {
    std::vector<PuxUpdateCellData::Data> out;
    for (const auto& r : RecordsOf<PuxUpdateCellData>(logic)) out.insert(out.end(), r->data.begin(), r->data.end());
    return out;
}

// Keeps order and duplicates, so comparing the result with a list also checks who was recorded
// first and that nobody was recorded twice.
std::vector<std::int32_t> Ids(const PuxUpdateBreak& record) {
    std::vector<std::int32_t> out;
    for (const auto& d : record.data) out.push_back(d.id);
    return out;
}

// ---- Flip gimmicks ------------------------------------------------------------------------

struct OxCase {
    // A status on the flip gimmick and whether it still flips under it.
    const char* name;
    proto::BlockStatus status;
    bool flips;
};

// Lets GoogleTest name the case in its messages instead of dumping the struct's bytes.
void PrintTo(const OxCase& c, std::ostream* os) { *os << c.name; }

class OxAfterALandingWithoutMatch : public ::testing::TestWithParam<OxCase> {};

TEST_P(OxAfterALandingWithoutMatch, FlipsUnlessHeld) {
    const OxCase& c = GetParam();
    MatchBoard board({"...", "..."}, [&](StageMapBuilder& s) {
        s.Cell(2, 1, proto::BLOCK_TYPE_GIMMICK_OX);
        if (c.status != proto::BLOCK_STATUS_NONE) s.Status(2, 1, c.status, 1);
    });
    auto ox = board.At(2, 1);
    // Fixes the side it starts on: the hit points serve as the side shown, and a flip takes 1 to
    // 2.
    ox->blockData.hp = 1;
    // A lone red pill in the far corner lands without completing a run, which is the condition for
    // the flip.
    board.DropPill({0, 0}, R);
    // Without this check the Ice case would pass on a pill that never landed, since it expects
    // nothing to happen.
    ASSERT_TRUE(board.landed);

    const auto entries = CellEntries(board.logic);
    if (c.flips) {
        EXPECT_EQ(ox->blockData.hp, 2);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].updateType, UPDATE::VALUE);
        EXPECT_EQ(entries[0].id, ox->ID);
        // The entry says that a flip took place but does not carry the new side: its value is 0
        // although the hit points are now 2.
        EXPECT_EQ(entries[0].value, 0);
        // The flip arms a delayed check on the gimmick for half a second.
        EXPECT_FLOAT_EQ(ox->AutoBreakCheckTimer, 0.5f);
    } else {
        EXPECT_EQ(ox->blockData.hp, 1);
        EXPECT_TRUE(entries.empty());
    }
}

// A cloud does not hold the gimmick, ice does. The held one keeps its side and produces no entry
// at all.
INSTANTIATE_TEST_SUITE_P(Statuses, OxAfterALandingWithoutMatch,
                         ::testing::Values(OxCase{"Free", proto::BLOCK_STATUS_NONE, true},
                                           OxCase{"Cloud", proto::BLOCK_STATUS_CLOUD, true},
                                           OxCase{"Ice", proto::BLOCK_STATUS_ICE, false}),
                         CaseName());

// The virus wears a helmet of value 3 and stands clear of the drops. No drop completes a run, so
// each one counts as a landing without a match.
TEST(HelmetVirus, SwitchesAfterOneLandingAndNotAfterTwo) {
    MatchBoard board({"B...", "...."}, [](StageMapBuilder& s) { s.Status(0, 1, proto::BLOCK_STATUS_HELMET, 3); });
    RecordingPuxSound sound;
    // Attached before the drops, so the exact comparison of requests below also shows that the
    // landings asked for no sound here.
    board.logic.SetSound(&sound);
    auto virus = board.At(0, 1);

    // The step clears the flag first and switches after its blocks moved,
    // so landings inside one step decide by the flag they leave.
    board.DropPill({3, 0}, R);
    // The second landing undoes what the first did to the flag, and the third sets it again: an
    // odd number switches, an even number does not.
    board.DropPill({2, 0}, B);
    EXPECT_FALSE(board.logic.switchMask);
    board.DropPill({3, 1}, R);
    ASSERT_TRUE(board.logic.switchMask);
    // Leaves the records of the three landings behind, so that the one switch record counted below
    // belongs to the direct call.
    board.logic.updateResult.Clear();
    board.logic.SwitchMaskGimmickStatus();

    const auto switches = RecordsOf<PuxUpdateSwitchStatus>(board.logic);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]->id, virus->ID);
    EXPECT_EQ(switches[0]->preStatus, proto::BLOCK_STATUS_HELMET);
    EXPECT_EQ(switches[0]->afterStatus, proto::BLOCK_STATUS_HELMET_OFF);
    // Only the kind of status changes. The 3 is carried over, so taking the helmet off does not
    // reset the value it had.
    EXPECT_EQ(virus->blockData.TopStatus(), (MapInfo::BlockStatusInfo{proto::BLOCK_STATUS_HELMET_OFF, 3}));
    EXPECT_FLOAT_EQ(virus->AutoBreakCheckTimer, 0.5f);
    const RecordingPuxSound::Request open{SOUND_GAME_PUX::Gimmick_OX_O, SOUND_DATA_TYPE::EffectSingle,
                                          SOUND_PLAY_TYPE::Once};
    EXPECT_EQ(sound.requests, (std::vector<RecordingPuxSound::Request>{open}));

    // And back: the helmet goes on with the other sound.
    sound.requests.clear();
    // The call works from the status it finds, so repeating it without another landing puts the
    // helmet back on.
    board.logic.SwitchMaskGimmickStatus();
    EXPECT_EQ(virus->blockData.TopStatus().status, proto::BLOCK_STATUS_HELMET);
    ASSERT_EQ(sound.requests.size(), 1u);
    EXPECT_EQ(sound.requests[0].key, SOUND_GAME_PUX::Gimmick_OX_X);
}

// ---- Dust ------------------------------------------------------------------------------------------

TEST(Dust, BlowsOffOrthogonalNeighboursOnly) {
    MatchBoard board({"....", "..RB", "....", "...."}, [](StageMapBuilder& s) {
        s.Status(2, 2, proto::BLOCK_STATUS_DUST);
        s.Status(3, 2, proto::BLOCK_STATUS_DUST);
    });
    auto above = board.At(2, 2);
    auto diagonal = board.At(3, 2);
    ASSERT_EQ(board.logic.listDust.size(), 2u);
    // Cell (2, 1) is directly below the dusty virus at (2, 2) and diagonal to the one at (3, 2),
    // so the first loses its dust and the second keeps it.
    board.logic.UpdateDust({2, 1});
    EXPECT_TRUE(above->isDustOff);
    EXPECT_EQ(above->blockData.TopStatus().status, proto::BLOCK_STATUS_NONE);
    EXPECT_FALSE(diagonal->isDustOff);
    EXPECT_EQ(diagonal->blockData.TopStatus().status, proto::BLOCK_STATUS_DUST);
    // Blowing dust off marks the block but leaves it in listDust. Code that walks the list must
    // therefore expect entries whose dust is already gone.
    EXPECT_EQ(board.logic.listDust.size(), 2u);
}

// Here the dust is reached through a real match: the run in row 0 includes (0, 0), right below the
// dusty virus. That virus is blue, so it loses its dust as a neighbour and not as a member of the
// run.
TEST(Dust, AMatchBesideBlowsItOff) {
    MatchBoard board({"B..", "RR."}, [](StageMapBuilder& s) { s.Status(0, 1, proto::BLOCK_STATUS_DUST); });
    auto dusty = board.At(0, 1);
    board.DropPill({2, 0}, R);
    EXPECT_TRUE(dusty->isDustOff);
    EXPECT_EQ(dusty->blockData.TopStatus().status, proto::BLOCK_STATUS_NONE);
}

// ---- Asteroids ----------------------------------------------------------------------------------------

struct UfoCase {
    // Cells reported as broken, whether a skill broke them, and whether the asteroid should lose a
    // hit point.
    const char* name;
    std::vector<Point> broken;
    bool isSkill;
    bool hit;
};

void PrintTo(const UfoCase& c, std::ostream* os) { *os << c.name; }

class AsteroidHit : public ::testing::TestWithParam<UfoCase> {};

TEST_P(AsteroidHit, OnOrBesideIt) {
    const UfoCase& c = GetParam();
    MatchBoard board({"....", "....", "....", "...."}, [](StageMapBuilder& s) {
        // Anchored at (1, 1) with size 2 by 2, the asteroid covers (1, 1), (2, 1), (1, 2) and (2,
        // 2).
        s.Map().specialAsteroid.push_back({true, {1, 1}, {2, 2}});
    });
    ASSERT_EQ(board.logic.listAsteroid.size(), 1u);
    auto asteroid = board.logic.listAsteroid[0];
    // The starting hit points are read instead of assumed, so the test holds for whatever value
    // the board gives the asteroid.
    const std::int32_t hp = asteroid->blockData.hp;
    auto record = board.logic.updateResult.Make<PuxUpdateBreak>(c.isSkill ? BREAK::Skill : BREAK::Match);
    board.logic.UpdateSpecialUfo(c.broken, c.isSkill, *record);
    if (c.hit) {
        EXPECT_EQ(asteroid->blockData.hp, hp - 1);
        // One entry in the record goes with one lost hit point, however many of the broken cells
        // touch the asteroid.
        ASSERT_EQ(record->data.size(), 1u);
        EXPECT_EQ(record->data[0].id, asteroid->ID);
        EXPECT_EQ(record->data[0].blockType, proto::BLOCK_TYPE_SPECIAL_ASTEROID);
    } else {
        EXPECT_EQ(asteroid->blockData.hp, hp);
        EXPECT_TRUE(record->data.empty());
    }
}

// A match counts when a broken cell borders the asteroid along a side: (0, 1) and (2, 3) do, while
// (0, 0) and (3, 3) meet it at a corner only. A skill has to strike a covered cell, so (0, 1)
// misses and (2, 2) hits. In the last case four bordering cells arrive in one call and still cost
// a single hit point.
INSTANTIATE_TEST_SUITE_P(
    Cells, AsteroidHit,
    ::testing::Values(UfoCase{"MatchBeside", {{0, 1}}, false, true}, UfoCase{"MatchDiagonal", {{0, 0}}, false, false},
                      UfoCase{"MatchAbove", {{2, 3}}, false, true}, UfoCase{"MatchTwoAway", {{3, 3}}, false, false},
                      UfoCase{"SkillBeside", {{0, 1}}, true, false}, UfoCase{"SkillOn", {{2, 2}}, true, true},
                      UfoCase{"FourNeighboursOneHit", {{0, 1}, {0, 2}, {3, 1}, {1, 0}}, false, true}),
    CaseName());

TEST(AsteroidHit, AlreadyInTheRecordIsNotHitAgain) {
    MatchBoard board({"...", "...", "..."},
                     [](StageMapBuilder& s) { s.Map().specialAsteroid.push_back({true, {1, 1}, {1, 1}}); });
    auto asteroid = board.logic.listAsteroid.at(0);
    const std::int32_t hp = asteroid->blockData.hp;
    // Both calls below share this record, and that is the point: the asteroid's entry from the
    // first call keeps the second from hitting it again. (0, 1) lies to its left and (1, 0) below
    // it, so each call alone would have counted.
    auto record = board.logic.updateResult.Make<PuxUpdateBreak>(BREAK::Match);
    board.logic.UpdateSpecialUfo(std::vector<Point>{{0, 1}}, false, *record);
    board.logic.UpdateSpecialUfo(std::vector<Point>{{1, 0}}, false, *record);
    EXPECT_EQ(asteroid->blockData.hp, hp - 1);
    EXPECT_EQ(record->data.size(), 1u);
}

// ---- Light bulbs ---------------------------------------------------------------------------------------

struct BulbBoard {
    // Sets up two groups of bulbs. The first holds the bulb at (0, 0) and is lit from the start;
    // the second lists three cells, of which (3, 0) is still empty.
    BulbBoard()
        : board({"....", "...."}, [](StageMapBuilder& s) {
              s.Cell(0, 0, proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB);
              s.Cell(1, 1, proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB);
              s.Cell(2, 1, proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB);
              s.Map().lightBulb.push_back({{{0, 0}}});
              // The second group waits on a cell that no bulb holds yet.
              s.Map().lightBulb.push_back({{{1, 1}, {2, 1}, {3, 0}}});
          }) {}
    MatchBoard board;
};

TEST(LightBulbs, UsedUpGroupLightsTheNext) {
    BulbBoard b;
    // A reference to the logic's own list, so the removal of the used-up group shows in its size.
    auto& groups = b.board.logic.listLockCoinData;
    ASSERT_EQ(groups.size(), 2u);
    // The ids run parallel to the group's cells. A cell without a bulb keeps its slot as -1, so
    // that a bulb placed there later can take it.
    EXPECT_EQ(groups[1].idList, (std::vector<std::int32_t>{b.board.At(1, 1)->ID, b.board.At(2, 1)->ID, -1}));

    // Not used up: nothing changes.
    b.board.logic.UpdateLockCoinBlock();
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_TRUE(b.board.logic.updateResult.resultList.empty());

    // As a break of the lit group's last bulb leaves it.
    groups[0].idList.clear();
    groups[0].positionList.clear();
    b.board.logic.UpdateLockCoinBlock();
    ASSERT_EQ(groups.size(), 1u);
    const auto entries = CellEntries(b.board.logic);
    // The second group has three slots, but the one still at -1 has no block to tell, which leaves
    // two entries. Their value 1 means lit.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, b.board.At(1, 1)->ID);
    EXPECT_EQ(entries[1].id, b.board.At(2, 1)->ID);
    EXPECT_EQ(entries[0].value, 1);
    EXPECT_EQ(entries[0].updateType, UPDATE::VALUE);
}

TEST(LightBulbs, PlacedBulbTakesItsEntryAndIsToldWhetherLit) {
    BulbBoard b;
    PuxGameLogic& logic = b.board.logic;
    auto bulb = logic.NewPuxGameBlock({3, 0}, proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB, proto::COLOR_TYPE_NONE,
                                      proto::COLOR_TYPE_NONE, nullptr, proto::ROTATION_TYPE_0, 1, 0, {1, 1}, 0);
    ASSERT_TRUE(logic.AddCellData(bulb, PuxGameLogic::ADDCELL_TYPE::BLOCK_SPAWNED));
    // Placing the block on (3, 0) replaces the -1 in the third slot with its ID.
    EXPECT_EQ(logic.listLockCoinData[1].idList[2], bulb->ID);
    auto entries = CellEntries(logic);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, bulb->ID);
    // The first group is still in use, so the second is unlit and its new bulb is told 0.
    EXPECT_EQ(entries[0].value, 0);

    // A known bulb that moved: its entry follows it.
    auto lit = b.board.At(0, 0);
    // The old cell is emptied before the bulb takes its new position, otherwise the grid would go
    // on holding it at (0, 0).
    logic.EmptyCellData(lit->Type(), {0, 0});
    lit->SetCell({0, 1});
    logic.updateResult.Clear();
    ASSERT_TRUE(logic.AddCellData(lit, PuxGameLogic::ADDCELL_TYPE::BLOCK_SPAWNED));
    // No group lists (0, 1), so the entry has to be found by the bulb's ID. Its cell is then
    // updated, and the bulb is told 1 again because its group is the lit one.
    EXPECT_EQ(logic.listLockCoinData[0].positionList, (std::vector<Point>{{0, 1}}));
    entries = CellEntries(logic);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value, 1);
}

// ---- Random help blocks ----------------------------------------------------------------------------------

struct HelpCase {
    // A random kind of help block, the circumstances of its draw, and the set of types it may turn
    // into.
    const char* name;
    proto::BlockType type;
    bool skill;
    bool shellInRow;
    std::vector<proto::BlockType> allowed;
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class RandomHelpBlock : public ::testing::TestWithParam<HelpCase> {};

TEST_P(RandomHelpBlock, BecomesAHelpBlock) {
    const HelpCase& c = GetParam();
    std::vector<proto::BlockType> seen;
    // Each seed gets a fresh board, so neither the generator's state nor a record carries over
    // from one draw to the next.
    for (std::int32_t seed = 1; seed <= 40; ++seed) {
        MatchBoard board({"...", "..."}, [&](StageMapBuilder& s) {
            s.Cell(0, 1, c.type);
            if (c.shellInRow) s.Cell(2, 1, proto::BLOCK_TYPE_HELP_SHELL, R);
        });
        // Seeded after the board is built, so numbers drawn during construction do not shift the
        // sequence under test.
        board.logic.rand.Seed(seed);
        auto help = board.At(0, 1);
        help->SpawnedBySkill(c.skill);
        // A second colour is put on beforehand to show that the conversion wipes it.
        help->blockData.colorType2 = B;
        // Only the difference is used later, so it does not matter whether seeding resets the
        // count.
        const std::int32_t draws = board.logic.rand.RandCount();
        board.logic.SetRandomHelpBlock(help);

        const auto t = help->Type();
        // An assertion, so the first forbidden type ends the test and reports the seed that
        // produced it.
        ASSERT_NE(std::find(c.allowed.begin(), c.allowed.end(), t), c.allowed.end()) << seed;
        // A skill's general random block takes at least two draws; fewer would mean that one of
        // its choices no longer uses the generator.
        if (c.type == proto::BLOCK_TYPE_HELP_RANDOM && c.skill) {
            EXPECT_GE(board.logic.rand.RandCount() - draws, 2);
        }
        seen.push_back(t);
        EXPECT_EQ(help->blockData.hp, 1);
        EXPECT_EQ(help->blockData.colorType2, proto::COLOR_TYPE_NONE);
        // The block was placed without a colour, so the conversion itself must have given it one.
        EXPECT_NE(help->blockData.colorType1, proto::COLOR_TYPE_NONE);
        const auto changes = RecordsOf<PuxUpdateChangeBlock>(board.logic);
        ASSERT_EQ(changes.size(), 1u);
        ASSERT_EQ(changes[0]->data.size(), 1u);
        EXPECT_EQ(changes[0]->data[0].blocktype(), t);
        EXPECT_FLOAT_EQ(help->AutoBreakCheckTimer, 0.5f);
    }
    // Over forty seeds every allowed outcome shows up.
    for (auto t : c.allowed) EXPECT_NE(std::find(seen.begin(), seen.end(), t), seen.end()) << t;
}

// The three specific kinds have one possible outcome each. The general kind can become any of the
// three, but a shell already in its row rules out another shell, and a block made by a skill does
// not become a mushroom.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RandomHelpBlock,
    ::testing::Values(HelpCase{"RandomShell", proto::BLOCK_TYPE_HELP_RANDOM_SHELL, false, false,
                               {proto::BLOCK_TYPE_HELP_SHELL}},
                      HelpCase{"SkillRandomMushroom", proto::BLOCK_TYPE_HELP_RANDOM_MUSHROOM, true, false,
                               {proto::BLOCK_TYPE_HELP_MUSHROOM}},
                      HelpCase{"RandomFlower", proto::BLOCK_TYPE_HELP_RANDOM_FLOWER, false, false,
                               {proto::BLOCK_TYPE_HELP_FLOWER}},
                      HelpCase{"Any", proto::BLOCK_TYPE_HELP_RANDOM, false, false,
                               {proto::BLOCK_TYPE_HELP_MUSHROOM, proto::BLOCK_TYPE_HELP_FLOWER,
                                proto::BLOCK_TYPE_HELP_SHELL}},
                      HelpCase{"ShellInRow", proto::BLOCK_TYPE_HELP_RANDOM, false, true,
                               {proto::BLOCK_TYPE_HELP_MUSHROOM, proto::BLOCK_TYPE_HELP_FLOWER}},
                      HelpCase{"SkillNoMushroom", proto::BLOCK_TYPE_HELP_RANDOM, true, false,
                               {proto::BLOCK_TYPE_HELP_FLOWER, proto::BLOCK_TYPE_HELP_SHELL}}),
    CaseName());

// Counterpart to the wiped second colour: the first colour of a block made by a skill survives the
// conversion.
TEST(RandomHelpBlock, SkillBlockKeepsItsColour) {
    MatchBoard board({"..", ".."}, [](StageMapBuilder& s) { s.Cell(0, 1, proto::BLOCK_TYPE_HELP_RANDOM_FLOWER, B); });
    auto help = board.At(0, 1);
    help->blockData.colorType1 = B;
    help->SpawnedBySkill(true);
    board.logic.SetRandomHelpBlock(help);
    EXPECT_EQ(help->blockData.colorType1, B);
}

// ---- Shells -------------------------------------------------------------------------------------------------

TEST(Shell, StartsTravellingAndIsDestroyedAtItsEnd) {
    MatchBoard board({"...", "..."}, [](StageMapBuilder& s) { s.Cell(1, 1, proto::BLOCK_TYPE_HELP_SHELL, R); });
    auto shell = board.At(1, 1);
    board.logic.AddShell(shell);
    // Adding the same shell again must change nothing. A second entry in the list would have it
    // moved twice a step.
    board.logic.AddShell(shell);
    EXPECT_EQ(board.logic.listMovingShell, (BlockList{shell}));
    // A travelling shell is held by listMovingShell alone, and its cell is free for other blocks.
    EXPECT_EQ(board.At(1, 1), nullptr);

    board.logic.DestroyShell(shell);
    EXPECT_TRUE(board.logic.listMovingShell.empty());
    const auto destroys = RecordsOf<PuxUpdateDestroy>(board.logic);
    ASSERT_EQ(destroys.size(), 1u);
    // The end of the journey takes the shell off the list and leaves one destroy record carrying
    // its ID.
    EXPECT_EQ(destroys[0]->id, shell->ID);
}

TEST(Shell, ABrokenShellLeavesTheGrid) {
    MatchBoard board({"...", "..."}, [](StageMapBuilder& s) { s.Cell(0, 1, proto::BLOCK_TYPE_HELP_SHELL, R); });
    auto shell = board.At(0, 1);
    // One hit point, so the single skill hit below is enough to break it.
    shell->blockData.hp = 1;
    auto record = board.logic.updateResult.Make<PuxUpdateBreak>(BREAK::Skill);
    board.logic.OnBreak_FromSkill(0, 1, 0, *record);
    ASSERT_EQ(Ids(*record), (std::vector<std::int32_t>{shell->ID}));
    // A broken shell is not simply removed: the break sends it travelling, so it moves from its
    // cell to the list of moving shells.
    EXPECT_NE(std::find(board.logic.listMovingShell.begin(), board.logic.listMovingShell.end(), shell),
              board.logic.listMovingShell.end());
    EXPECT_NE(board.At(0, 1), shell);
}

// ---- Mission key and door --------------------------------------------------------------------------------------

TEST(MissionKey, KeyBelowDoorOpensBothOnceTheIceIsGone) {
    MatchBoard board({"...", "...", "..."}, [](StageMapBuilder& s) {
        s.Cell(1, 1, proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR);
        s.Status(1, 1, proto::BLOCK_STATUS_ICE, 1);
    });
    PuxGameLogic& logic = board.logic;
    auto door = board.At(1, 1);
    // The key is created below the door at (1, 1), but the rules learn of it only when AddCellData
    // writes it into the grid.
    auto key = logic.NewPuxGameBlock({1, 0}, proto::BLOCK_TYPE_GIMMICK_MISSION_KEY, proto::COLOR_TYPE_NONE,
                                     proto::COLOR_TYPE_NONE, nullptr, proto::ROTATION_TYPE_0, 1, 0, {1, 1}, 0);
    ASSERT_TRUE(logic.AddCellData(key, PuxGameLogic::ADDCELL_TYPE::BLOCK_SPAWNED));
    // The iced door holds.
    EXPECT_TRUE(RecordsOf<PuxUpdateBreak>(logic).empty());
    EXPECT_EQ(board.At(1, 0), key);

    door->blockData.RemoveTopStatus();
    // Nothing is placed or moved when the ice goes, so the check is triggered by hand, this time
    // from the door's side.
    logic.Hooks().UpdateMissionKey(logic, *door);
    const auto breaks = RecordsOf<PuxUpdateBreak>(logic);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0]->breakType, BREAK::Mission);
    // One record holds the pair, with the key first and the door second.
    EXPECT_EQ(Ids(*breaks[0]), (std::vector<std::int32_t>{key->ID, door->ID}));
    // The record keeps the type from before the break. The block cannot supply it any more, since
    // its own type is NONE by now.
    EXPECT_EQ(breaks[0]->data[0].blockType, proto::BLOCK_TYPE_GIMMICK_MISSION_KEY);
    EXPECT_EQ(board.At(1, 0), nullptr);
    EXPECT_EQ(board.At(1, 1), nullptr);
    EXPECT_EQ(key->Type(), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(door->Type(), proto::BLOCK_TYPE_NONE);
    const auto& listed = logic.listBlock;
    // Both must leave the block lists as well as the grid; one still listed would go on being
    // processed with no cell of its own.
    EXPECT_EQ(std::find(listed.begin(), listed.end(), key), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), door), listed.end());
    EXPECT_EQ(std::find(logic.listUseBlock.begin(), logic.listUseBlock.end(), key), logic.listUseBlock.end());
}

TEST(MissionKey, OnlyTheDoorDirectlyAboveOpens) {
    MatchBoard board({"...", "...", "..."}, [](StageMapBuilder& s) {
        s.Cell(0, 1, proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR);
        s.Status(0, 1, proto::BLOCK_STATUS_DUST);  // lenient: does not hold it
    });
    PuxGameLogic& logic = board.logic;
    // This key at (1, 0) is diagonal to the door at (0, 1) and must not open it.
    auto beside = logic.NewPuxGameBlock({1, 0}, proto::BLOCK_TYPE_GIMMICK_MISSION_KEY, proto::COLOR_TYPE_NONE,
                                        proto::COLOR_TYPE_NONE, nullptr, proto::ROTATION_TYPE_0, 1, 0, {1, 1}, 0);
    ASSERT_TRUE(logic.AddCellData(beside, PuxGameLogic::ADDCELL_TYPE::BLOCK_SPAWNED));
    EXPECT_TRUE(RecordsOf<PuxUpdateBreak>(logic).empty());
    auto below = logic.NewPuxGameBlock({0, 0}, proto::BLOCK_TYPE_GIMMICK_MISSION_KEY, proto::COLOR_TYPE_NONE,
                                       proto::COLOR_TYPE_NONE, nullptr, proto::ROTATION_TYPE_0, 1, 0, {1, 1}, 0);
    ASSERT_TRUE(logic.AddCellData(below, PuxGameLogic::ADDCELL_TYPE::BLOCK_SPAWNED));
    const auto breaks = RecordsOf<PuxUpdateBreak>(logic);
    ASSERT_EQ(breaks.size(), 1u);
    // Key and door together. The first key is not drawn in and still stands in its cell.
    EXPECT_EQ(breaks[0]->data.size(), 2u);
    EXPECT_EQ(board.At(1, 0), beside);
}

// ---- Bonus count boxes -------------------------------------------------------------------------------------------

TEST(BonusCountBox, CountsDownPerLaunchAndBreaksAtOne) {
    MatchBoard board({"...", "..."}, [](StageMapBuilder& s) {
        s.Cell(1, 1, proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX);
        s.Rule().playType = 2;
    });
    PuxGameLogic& logic = board.logic;
    auto box = board.At(1, 1);
    // Three hit points give two launches that count and a third that breaks: 3 to 2, 2 to 1, then
    // the break at 1.
    box->blockData.hp = 3;
    for (int launch = 1; launch <= 2; ++launch) {
        logic.updateResult.Clear();
        logic.EventLaunch();
        const auto entries = CellEntries(logic);
        ASSERT_EQ(entries.size(), 1u) << launch;
        EXPECT_EQ(entries[0].id, box->ID);
        EXPECT_EQ(entries[0].value, -1);
        EXPECT_TRUE(RecordsOf<PuxUpdateBreak>(logic).empty());
        // What the box's object does when the board applies the entry.
        box->blockData.hp += entries[0].value;
    }
    logic.updateResult.Clear();
    logic.EventLaunch();
    const auto breaks = RecordsOf<PuxUpdateBreak>(logic);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0]->breakType, BREAK::HP);
    EXPECT_EQ(Ids(*breaks[0]), (std::vector<std::int32_t>{box->ID}));
    EXPECT_EQ(breaks[0]->data[0].blockType, proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX);
    // The breaking launch sends no countdown entry besides the break, so a receiver never sees the
    // box reach 0 by counting.
    EXPECT_TRUE(CellEntries(logic).empty());
    EXPECT_EQ(board.At(1, 1), nullptr);
    EXPECT_EQ(box->Type(), proto::BLOCK_TYPE_NONE);
    EXPECT_EQ(std::find(logic.listBlock.begin(), logic.listBlock.end(), box), logic.listBlock.end());
}

// A status with its value and whether the box still counts down beneath it.
struct BoxStatusCase {
    const char* name;
    proto::BlockStatus status;
    std::int32_t value;
    bool counts;
};

void PrintTo(const BoxStatusCase& c, std::ostream* os) { *os << c.name; }

class BonusCountBoxStatus : public ::testing::TestWithParam<BoxStatusCase> {};

TEST_P(BonusCountBoxStatus, CountsOnlyUnderLightStatuses) {
    const BoxStatusCase& c = GetParam();
    MatchBoard board({"..", ".."}, [&](StageMapBuilder& s) {
        s.Cell(0, 1, proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX);
        s.Status(0, 1, c.status, c.value);
    });
    // Well above 1, so the call can only count down or do nothing, and the number of entries tells
    // which.
    board.At(0, 1)->blockData.hp = 5;
    board.logic.OnPlayTimeDown();
    EXPECT_EQ(CellEntries(board.logic).size(), c.counts ? 1u : 0u);
}

// Ice and a lock let the box count. For a box status the value decides: at 1 it counts, at 2 it
// does not. Dust stops it.
INSTANTIATE_TEST_SUITE_P(Statuses, BonusCountBoxStatus,
                         ::testing::Values(BoxStatusCase{"Ice", proto::BLOCK_STATUS_ICE, 2, true},
                                           BoxStatusCase{"Locked", proto::BLOCK_STATUS_LOCKED, 0, true},
                                           BoxStatusCase{"BoxOne", proto::BLOCK_STATUS_BOX, 1, true},
                                           BoxStatusCase{"BoxTwo", proto::BLOCK_STATUS_BOX, 2, false},
                                           BoxStatusCase{"Dust", proto::BLOCK_STATUS_DUST, 0, false}),
                         CaseName());

// ---- Big coins ---------------------------------------------------------------------------------------------------

TEST(BigCoin, CollectedInTheStepTheVirusOverItBreaks) {
    // The coin lies in the layer behind the grid at (0, 0), under the first red virus of the row.
    MatchBoard board({"...", "RR."}, [](StageMapBuilder& s) { s.Map().bigCoin.push_back({true, {0, 0}, {1, 1}}); });
    PuxGameLogic& logic = board.logic;
    auto coin = logic.BehindCellData.At(0, 0).block;
    ASSERT_NE(coin, nullptr);

    // The red virus still covers it.
    auto check = logic.updateResult.Make<PuxUpdateBreak>(BREAK::Match);
    logic.UpdateBigCoin(*check);
    EXPECT_TRUE(check->data.empty());
    EXPECT_EQ(logic.listBigCoin.size(), 1u);

    board.DropPill({2, 0}, R);
    // Gathers the ids of all break records, because the test does not fix which of them names the
    // coin.
    const auto ids = [&] {
        std::vector<std::int32_t> out;
        for (const auto& b : board.Breaks()) {
            const auto more = Ids(*b);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }();
    EXPECT_NE(std::find(ids.begin(), ids.end(), coin->ID), ids.end());
    EXPECT_TRUE(logic.listBigCoin.empty());
    // Collecting clears the list and the cell behind the grid; leaving either would let the coin
    // be found again.
    EXPECT_EQ(logic.BehindCellData.At(0, 0).block, nullptr);
}

// One board letter placed over the coin, and whether it keeps the coin from being collected.
struct CoverCase {
    const char* name;
    char letter;
    bool covers;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class BigCoinCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(BigCoinCover, OnlyBreakableBlocksCover) {
    const CoverCase& c = GetParam();
    MatchBoard board({"...", std::string(1, c.letter) + ".."},
                     [](StageMapBuilder& s) { s.Map().bigCoin.push_back({true, {0, 0}, {1, 1}}); });
    auto record = board.logic.updateResult.Make<PuxUpdateBreak>(BREAK::Match);
    board.logic.UpdateBigCoin(*record);
    // The two checks mirror each other: a collected coin has one entry and is off the list, a
    // covered one has no entry and is still listed.
    EXPECT_EQ(record->data.size(), c.covers ? 0u : 1u);
    EXPECT_EQ(board.logic.listBigCoin.size(), c.covers ? 1u : 0u);
}

// Of the four, only the virus covers the coin. A wall or a loose pill in the cell counts as little
// as an empty one.
INSTANTIATE_TEST_SUITE_P(Blocks, BigCoinCover,
                         ::testing::Values(CoverCase{"Virus", 'R', true}, CoverCase{"Wall", '#', false},
                                           CoverCase{"Pill", 'r', false}, CoverCase{"Nothing", '.', false}),
                         CaseName());

TEST(BigCoin, OffTheBoardIsSkipped) {
    MatchBoard board({"..", ".."});
    // On this 2 by 2 board the first coin starts inside but reaches to (2, 2), and the second
    // starts left of the board. Both are passed over without an entry and stay in the list.
    board.logic.listBigCoin.push_back({true, {1, 1}, {2, 2}});
    board.logic.listBigCoin.push_back({true, {-1, 0}, {1, 1}});
    auto record = board.logic.updateResult.Make<PuxUpdateBreak>(BREAK::Match);
    board.logic.UpdateBigCoin(*record);
    EXPECT_TRUE(record->data.empty());
    EXPECT_EQ(board.logic.listBigCoin.size(), 2u);
}

}  // namespace
}  // namespace tavor::test
