/*
 * Drops blocks onto small boards and checks which cells break, what remains of the landed block,
 * and how cascading matches share and count a chain. Most tests write a MatchBoard as rows of
 * text, adjust cells, edges or live blocks before the drop, then read the outcome through Breaks,
 * HitCells and the surviving blocks. A few call the rule methods or the chain counter directly,
 * without a landing. The last string of a board is row 0 and y grows downwards, so a block at row
 * y rests on row y + 1. In the strings a capital letter is a virus, a small letter a loose pill
 * and a dot an empty cell.
 */
#include <gtest/gtest.h>

#include "MatchBoard.h"
#include "RulesTestUtil.h"

namespace tavor::test {
namespace {

constexpr auto RAINBOW = proto::COLOR_TYPE_RAINBOW;

// Run rules: one landing block on a small board, the cells its Match record hit.
struct RunCase {
    // Names the case in failure messages, both through PrintTo and through the text streamed after
    // the checks.
    const char* name;
    // The first string has the highest y. In {"R", "R", "."} the viruses are at rows 2 and 1, and
    // the dot is row 0, where the pill lands.
    std::vector<std::string> rows;  // top row first
    // Changes the map before the board is built, for edges and statuses that the text rows do not
    // express. Cases that need none leave it empty.
    std::function<void(StageMapBuilder&)> edit;
    proto::BlockType type;
    Point at;
    proto::ColorType colour;
    std::vector<Point> hits;  // empty: nothing breaks
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunRules : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunRules, LandingBreaksExactlyTheRun) {
    const RunCase& c = GetParam();
    MatchBoard board(c.rows, c.edit);
    board.Drop(c.type, c.at, c.colour);
    // Both sides are sorted, so the check is about which cells are hit and not the order in which
    // the search records them.
    EXPECT_EQ(Sorted(board.HitCells()), Sorted(c.hits)) << c.name;
    // One landing counts as one combo however many directions matched: the row and column case
    // hits five cells and still expects 1.
    EXPECT_EQ(board.logic.updateResult.comboCount, c.hits.empty() ? 0 : 1) << c.name;
    if (c.hits.empty()) {
        EXPECT_TRUE(board.Breaks().empty()) << c.name;
        // A block that matched nothing is still in its landing cell, which is why it can be read
        // here. Its chainID of 0 means it belongs to no chain.
        EXPECT_EQ(board.At(c.at.x, c.at.y)->chainID, 0) << c.name;
    }
}

const auto PILL = proto::BLOCK_TYPE_PILL_ONE;
const auto MOVE_VIRUS = proto::BLOCK_TYPE_MOVE_VIRUS;
const auto VIRUS = proto::BLOCK_TYPE_VIRUS;

// A run needs three touching cells of one colour with at least one pill among them. "RBR." with
// red landing at x = 3 gives only cells 2 and 3, so nothing breaks. VEdge(2, 0) lies between x = 1
// and x = 2 and cuts the run, while VEdge(3, 0) lies past its end. HEdge(0, 2) likewise separates
// rows 1 and 2. A rainbow block stands for one colour at a time: next to "rB" it would need red
// and blue at once, so three touching cells are still no run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunRules,
    ::testing::Values(
        RunCase{"row of three", {"RR."}, {}, PILL, {2, 0}, R, {{0, 0}, {1, 0}, {2, 0}}},
        RunCase{"row of two", {"R.."}, {}, PILL, {1, 0}, R, {}},
        RunCase{"other colour ends the row", {"RBR."}, {}, PILL, {3, 0}, R, {}},
        RunCase{"column of three", {"R", "R", "."}, {}, PILL, {0, 0}, R, {{0, 0}, {0, 1}, {0, 2}}},
        RunCase{"row and column at once",
                {"R..", "R..", ".RR"}, {}, PILL, {0, 0}, R,
                {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}},
        RunCase{"viruses alone make no run", {"RR."}, {}, MOVE_VIRUS, {2, 0}, R, {}},
        RunCase{"a pill in the row lets a landing virus match", {"rR."}, {}, MOVE_VIRUS, {2, 0}, R,
                {{0, 0}, {1, 0}, {2, 0}}},
        RunCase{"rainbow virus joins a red run", {".*R"}, {}, PILL, {0, 0}, R, {{0, 0}, {1, 0}, {2, 0}}},
        RunCase{"rainbow pill takes a play colour", {"BB."}, {}, PILL, {2, 0}, RAINBOW,
                {{0, 0}, {1, 0}, {2, 0}}},
        RunCase{"gold chain edge stops the run", {"RR."},
                [](StageMapBuilder& s) { s.VEdge(2, 0, proto::EDGE_TYPE_CHAIN_GOLD); }, PILL, {2, 0}, R, {}},
        RunCase{"silver chain edge stops the run", {"RR."},
                [](StageMapBuilder& s) { s.VEdge(2, 0, proto::EDGE_TYPE_CHAIN_SILVER); }, PILL, {2, 0}, R, {}},
        RunCase{"edge beyond the run does not matter", {"RR.."},
                [](StageMapBuilder& s) { s.VEdge(3, 0, proto::EDGE_TYPE_CHAIN_GOLD); }, PILL, {2, 0}, R,
                {{0, 0}, {1, 0}, {2, 0}}},
        RunCase{"horizontal edge stops a column", {"R", "R", "."},
                [](StageMapBuilder& s) { s.HEdge(0, 2, proto::EDGE_TYPE_CHAIN_GOLD); }, PILL, {0, 0}, R, {}},
        RunCase{"locked neighbour", {"RR."},
                [](StageMapBuilder& s) { s.Status(1, 0, proto::BLOCK_STATUS_LOCKED); }, PILL, {2, 0}, R, {}},
        RunCase{"virus brick hides the colour", {"RR."},
                [](StageMapBuilder& s) { s.Status(1, 0, proto::BLOCK_STATUS_VIRUS_BRICK); }, PILL, {2, 0}, R, {}},
        RunCase{"helmet hides the colour", {"RR."},
                [](StageMapBuilder& s) { s.Status(1, 0, proto::BLOCK_STATUS_HELMET); }, PILL, {2, 0}, R, {}},
        RunCase{"box hides the colour", {"RR."},
                [](StageMapBuilder& s) { s.Status(1, 0, proto::BLOCK_STATUS_BOX, 1); }, PILL, {2, 0}, R, {}},
        RunCase{"landing rainbow virus needs a run of one colour", {"rB."}, {}, MOVE_VIRUS, {2, 0}, RAINBOW, {}},
        RunCase{"landing rainbow virus in a red run", {"rR."}, {}, MOVE_VIRUS, {2, 0}, RAINBOW,
                {{0, 0}, {1, 0}, {2, 0}}},
        RunCase{"a cloud does not hide the colour", {"RR."},
                [](StageMapBuilder& s) { s.Status(1, 0, proto::BLOCK_STATUS_CLOUD); }, PILL, {2, 0}, R,
                {{0, 0}, {1, 0}, {2, 0}}},
        RunCase{"a wall is no part of a run", {"R#."}, {}, PILL, {2, 0}, R, {}}),
    CaseName());

TEST(MatchDetection, AsteroidOverACellStopsTheRun) {
    MatchBoard board({"RR."});
    auto rock = std::make_shared<PuxGameBlock>();
    rock->blockData.blockType = proto::BLOCK_TYPE_SPECIAL_ASTEROID;
    // The asteroid goes into its own layer and the red virus stays in the normal cell below. The
    // colour lookup must consult that layer first, or the row would still read as three reds.
    board.logic.AsteroidCellData.At(1, 0).block = rock;
    board.DropPill({2, 0}, R);
    EXPECT_TRUE(board.Breaks().empty());
    EXPECT_EQ(board.logic.GetCellColor(1, 0), proto::COLOR_TYPE_NONE);
}

TEST(MatchDetection, LandingBlockUnderAHidingStatusStartsNoMatch) {
    // The statuses are put on the landing block itself, whereas the run table puts them on a
    // neighbour. Both ends of a run have to respect them.
    for (const auto status : {proto::BLOCK_STATUS_HELMET, proto::BLOCK_STATUS_VIRUS_BRICK,
                              proto::BLOCK_STATUS_LOCKED, proto::BLOCK_STATUS_BOX}) {
        MatchBoard board({"rR."});
        board.Drop(VIRUS, {2, 0}, R, proto::COLOR_TYPE_NONE, proto::ROTATION_TYPE_0, {{status, 1}});
        EXPECT_TRUE(board.Breaks().empty()) << status;
        EXPECT_TRUE(board.At(0, 0)) << status;
    }
    // Control case: the same board and block without a status do match, so the empty results above
    // come from the status alone.
    MatchBoard plain({"rR."});
    plain.Drop(VIRUS, {2, 0}, R);
    EXPECT_EQ(plain.HitCells().size(), 3u);
}

TEST(MatchDetection, BlocksOfANewLineStillArrivingTakeNoPart) {
    MatchBoard board({"RR."});
    // Set before the drop, because the match is worked out during the landing. The flagged virus
    // is the middle cell, so ignoring it leaves no two neighbours to join.
    board.At(1, 0)->IsRegenVirus = true;
    board.DropPill({2, 0}, R);
    EXPECT_TRUE(board.Breaks().empty());
}

TEST(MatchDetection, UprightPillWithAHalfAboveTheBoardBreaksFourRows) {
    // Column 0: viruses at rows 2 and 1; the pill's main half lands in row 0
    // with its other half still at row -1.
    MatchBoard board({"R.", "R.", ".."});
    // At 90 degrees the second half sits one row above the main half, here at row -1. Both halves
    // are red, so the run covers rows -1 to 2 and the hit list may contain a cell outside the
    // grid. Code that uses hit cells as indices has to allow for that.
    auto pill = board.Drop(proto::BLOCK_TYPE_PILL_TWO, {0, 0}, R, R, proto::ROTATION_TYPE_90);
    ASSERT_TRUE(board.landed);
    const auto breaks = board.Breaks();
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(Sorted(board.HitCells()), Sorted({{0, -1}, {0, 0}, {0, 1}, {0, 2}}));
    // Both halves were in the run, so nothing of the pill survives and its type is cleared.
    EXPECT_EQ(pill->Type(), proto::BLOCK_TYPE_NONE);
    for (std::int32_t y = 0; y < 3; ++y) EXPECT_FALSE(board.At(0, y)) << y;
    // A half above the top row does not end the game when the landing clears it.
    EXPECT_EQ(board.logic.updateResult.gameEndType, proto::GAME_END_TYPE_NONE);
}

TEST(MatchDetection, UprightPillAboveTheBoardNeedsThreeRowsOnTheBoardWhenItsHalvesDiffer) {
    MatchBoard board({"R.", "R.", ".."});
    // The blue half at row -1 is not part of the red run, so the three rows on the board have to
    // be enough by themselves.
    board.Drop(proto::BLOCK_TYPE_PILL_TWO, {0, 0}, R, B, proto::ROTATION_TYPE_90);
    EXPECT_EQ(Sorted(board.HitCells()), Sorted({{0, 0}, {0, 1}, {0, 2}}));
    // The blue half, still outside, takes row 0 and checks again shortly.
    const auto rest = board.At(0, 0);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->Type(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(rest->blockData.colorType1, B);
    EXPECT_EQ(rest->Position(), Point(0, 0));
    EXPECT_TRUE(rest->IsAutoBreak);
    EXPECT_FLOAT_EQ(rest->AutoBreakCheckTimer, 0.5f);
}

TEST(MatchDetection, HorizontalPillLosesOnlyTheHalfInTheRun) {
    MatchBoard board({"RR.."});
    auto pill = board.Drop(proto::BLOCK_TYPE_PILL_TWO, {2, 0}, R, B, proto::ROTATION_TYPE_0);
    EXPECT_EQ(Sorted(board.HitCells()), Sorted({{0, 0}, {1, 0}, {2, 0}}));
    // The surviving half keeps the same block object. Only its data changes: it becomes a single
    // pill, its second colour moves into colorType1, and its point moves from (2, 0) to (3, 0).
    ASSERT_EQ(board.At(3, 0), pill);
    EXPECT_FALSE(board.At(2, 0));
    EXPECT_EQ(pill->Type(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(pill->blockData.colorType1, B);
    EXPECT_EQ(pill->blockData.hp, 1);
    EXPECT_EQ(pill->blockData.point, Point(3, 0));
    // The remaining half carries the id of the chain that broke its partner, so a later match by
    // it can continue that chain.
    EXPECT_EQ(pill->chainID, 1);
    EXPECT_EQ(board.logic.GetCellColor(3, 0), B);
}

TEST(MatchDetection, RainbowSecondHalfSearchesThePillAxisForOtherColours) {
    // red|rainbow lands with two blue viruses to its right: the rainbow half
    // makes a blue run along the pill's own row.
    MatchBoard board({"..BB"});
    // Taken as red, the rainbow half reaches only cells 0 and 1, which is too short. Taken as blue
    // it reaches cells 1 to 3, so the red half at x = 0 is left out of the hits.
    board.Drop(proto::BLOCK_TYPE_PILL_TWO, {0, 0}, R, RAINBOW, proto::ROTATION_TYPE_0);
    EXPECT_EQ(Sorted(board.HitCells()), Sorted({{1, 0}, {2, 0}, {3, 0}}));
}

struct ThornCase {
    const char* name;
    std::int32_t blockValue;
    proto::BlockStatus status;
    std::int32_t attribute;
    bool hits;
};

void PrintTo(const ThornCase& c, std::ostream* os) { *os << c.name; }

class ThornCheck : public ::testing::TestWithParam<ThornCase> {};

// The pill is the only coloured block on the board, so no run is possible and a hit on (1, 0) can
// come only from the thorn. Each later case changes one field of the first: a lower blockValue,
// another attribute or a bubble prevents the hit, while a cloud does not.
TEST_P(ThornCheck, ChargedThornPointingAtTheHalfBreaksIt) {
    const ThornCase& c = GetParam();
    MatchBoard board({"..."}, [&](StageMapBuilder& s) {
        s.Cell(0, 0, proto::BLOCK_TYPE_GIMMICK_THORN);
        s.At(0, 0).attribute = c.attribute;
        s.At(0, 0).hp = 2;
        if (c.status != proto::BLOCK_STATUS_NONE) s.Status(0, 0, c.status);
    });
    // The charge is set on the live block once the board exists, but before the drop, since the
    // landing is what triggers the check.
    board.At(0, 0)->blockValue = c.blockValue;
    auto pill = board.DropPill({1, 0}, R);
    const std::vector<Point> expected = c.hits ? std::vector<Point>{{1, 0}} : std::vector<Point>{};
    EXPECT_EQ(board.HitCells(), expected) << c.name;
    EXPECT_EQ(pill->Type(), c.hits ? proto::BLOCK_TYPE_NONE : proto::BLOCK_TYPE_PILL_ONE) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ThornCheck,
                         ::testing::Values(ThornCase{"charged", 2, proto::BLOCK_STATUS_NONE, 2, true},
                                           ThornCase{"uncharged", 1, proto::BLOCK_STATUS_NONE, 2, false},
                                           ThornCase{"pointing away", 2, proto::BLOCK_STATUS_NONE, 1, false},
                                           ThornCase{"under a bubble", 2, proto::BLOCK_STATUS_BUBBLE, 2, false},
                                           ThornCase{"under a cloud", 2, proto::BLOCK_STATUS_CLOUD, 2, true}),
                         CaseName());

TEST(MatchDetection, FindSameColorKeepsOnlyDirectionsWithAPill) {
    MatchBoard board({"R..", "R..", "rRR"});
    // From the virus at (0,1): the column holds the pill at (0,0), the row
    // through (0,1) holds none.
    const auto r = board.logic.FindSameColor({0, 1}, VIRUS, R);
    // The rectangle lists its low x and y, then its high x and y: column 0, rows 0 to 2.
    EXPECT_EQ(r, (PuxMatchRect{0, 0, 0, 2}));
    const auto fromPill = board.logic.FindSameColor({0, 0}, PILL, R);
    // From the corner pill both directions contain a pill, namely the start cell, so the result
    // spans the row and the column. It is a bounding box: (1, 1) lies inside it although that cell
    // is empty.
    EXPECT_EQ(fromPill, (PuxMatchRect{0, 0, 2, 2}));
    // Off the board: the cell alone, nothing read.
    EXPECT_EQ(board.logic.FindSameColor({5, 9}, PILL, R), PuxMatchRect::OfCell(5, 9));
    EXPECT_EQ(board.logic.FindSameColor({0, -2}, PILL, R), PuxMatchRect::OfCell(0, -2));
}

// ---- Chains -----------------------------------------------------------------------

TEST(VirusChains, CascadeKeepsTheChainAndCountsIt) {
    MatchBoard board({"RBB", "R..", "...", "b.."});
    auto loose = board.At(0, 0);
    // The red pill at row 1 completes column 0 with the viruses at rows 2 and 3. The loose blue
    // pill at row 0 loses its support.
    board.DropPill({0, 1}, R);
    auto first = board.Breaks();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->chainCount, 1);
    EXPECT_EQ(first[0]->standPoint, Point(0, 1));
    EXPECT_TRUE(board.services.sounds.empty());
    // The loose pill resting on the broken column joined the chain.
    EXPECT_EQ(loose->chainID, 1);

    // The fall is played by hand: clear the first result, empty the old cell, move the block, then
    // register it as a landing. Emptying comes before SetCell so that the old cell does not keep
    // pointing at the moved block.
    board.logic.updateResult.Clear();
    board.logic.EmptyCellData(proto::BLOCK_TYPE_PILL_ONE, {0, 0});
    loose->SetCell({0, 3});
    ASSERT_TRUE(board.logic.AddCellData(loose, PuxGameLogic::ADDCELL_TYPE::BLOCK_DROP));
    auto second = board.Breaks();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->chainCount, 2);
    // The first match of a chain is silent, so the two matches give exactly one sound.
    EXPECT_EQ(board.services.sounds, std::vector<std::int32_t>{PuxGameChain::SoundPillMatchingChain});
    // Two red viruses from the first match and two blue ones from the second. The pills are not
    // counted.
    EXPECT_EQ(board.logic.GameChain().GetVirusCount(1), 4);
    EXPECT_EQ(board.logic.GameChain().GetMaxChain(), 2);

    // A new play forgets the chains.
    board.logic.Init(board.logic.mapData, 1);
    EXPECT_EQ(board.logic.GameChain().GetMaxChain(), 0);
    EXPECT_EQ(board.logic.GameChain().GetNewChainID(), 1);
}

TEST(VirusChains, PillOnlyMatchDoesNotCountTheChain) {
    MatchBoard board({"BB.", "rr."});
    auto pill = board.DropPill({2, 0}, R);
    // Three pills still break and still take a chain id, but with no virus in the run the count
    // stays at 0. Having an id is therefore no proof of a counted match.
    const auto breaks = board.Breaks();
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0]->chainCount, 0);
    EXPECT_EQ(pill->chainID, 1);
    EXPECT_EQ(board.logic.GameChain().GetChainCount(1), 0);
}

TEST(VirusChains, LandingWithoutAMatchLeavesNoChain) {
    MatchBoard board({"..."});
    auto pill = board.DropPill({0, 0}, R);
    EXPECT_TRUE(board.Breaks().empty());
    EXPECT_EQ(pill->chainID, 0);
}

TEST(VirusChains, IdClimbsAStackWhateverTheListOrder) {
    // Column 0: loose pills at rows 0..2 over an emptied row 3. Column 1: a
    // pill resting on a block of another chain.
    MatchBoard board({".R", "rr", "r.", "r."});
    board.At(1, 3)->chainID = 7;
    // Registration order puts the pill nearest the gap last.
    ASSERT_EQ(board.logic.listUseBlock.front(), board.At(0, 0));
    // Only the pill at row 2 has the gap directly below it. A single pass in list order would
    // visit rows 0 and 1 before row 2 has its id and leave them at 0, so the id has to spread up
    // the stack regardless of order.
    board.logic.SetMoveBlockChainID(5);
    for (std::int32_t y = 0; y < 3; ++y) EXPECT_EQ(board.At(0, y)->chainID, 5) << y;
    // This pill is supported, so it neither takes the new id nor inherits the 7 of the block
    // beneath it.
    EXPECT_EQ(board.At(1, 2)->chainID, 0);
    EXPECT_TRUE(board.services.reports.empty());
}

TEST(VirusChains, BlockOffTheGridIsReportedAndPassedOver) {
    MatchBoard board({"..", "r."});
    auto flying = board.logic.NewPuxGameBlock({1, 0}, PILL, R, proto::COLOR_TYPE_NONE, nullptr,
                                              proto::ROTATION_TYPE_0, 1, 0, Point(1, 1), 0);
    flying->Position(Point(1000, -3000));
    // Placed ahead of the pill in the list, so the pill receiving id 3 shows that the walk
    // continues after the report.
    board.logic.listUseBlock.insert(board.logic.listUseBlock.begin(), flying);
    board.logic.SetMoveBlockChainID(3);
    EXPECT_EQ(board.services.reports, std::vector<std::int32_t>{9999});
    EXPECT_EQ(board.At(0, 0)->chainID, 3);
    EXPECT_EQ(flying->chainID, 0);
}

TEST(PuxGameChain, CountsAndMaximum) {
    std::vector<std::int32_t> sounds;
    PuxGameChain chain([&](std::int32_t s) { sounds.push_back(s); });
    EXPECT_EQ(chain.GetMaxChain(), 0);
    // Ids start at 1, which leaves 0 free to mean no chain.
    EXPECT_EQ(chain.GetNewChainID(), 1);
    EXPECT_EQ(chain.GetNewChainID(), 2);
    for (int i = 0; i < 1; ++i) chain.AddChain(1);
    for (int i = 0; i < 3; ++i) chain.AddChain(2);
    for (int i = 0; i < 2; ++i) chain.AddChain(3);
    EXPECT_EQ(chain.GetChainCount(2), 3);
    EXPECT_EQ(chain.GetChainCount(9), 0);
    EXPECT_EQ(chain.GetMaxChain(), 3);
    // Every counted match after the first of its chain: 0 + 2 + 1.
    EXPECT_EQ(sounds.size(), 3u);
    // Adding a chain that already exists must not reset its count.
    chain.AddNewChain(2);
    EXPECT_EQ(chain.GetChainCount(2), 3);
    chain.Init();
    EXPECT_EQ(chain.GetMaxChain(), 0);
    EXPECT_EQ(chain.GetNewChainID(), 1);
}

}  // namespace
}  // namespace tavor::test
