/*
 * Drives one PuxGameLogic board through direct calls and checks the grids, block lists, id counter
 * and update records it leaves behind. The fixture tests start from bare grids and put blocks in
 * by hand, either with AddCellData, which writes the grid and the lists, or with AddBlockDataList,
 * which touches the lists alone. The load tests at the end instead hand a small sample stage to
 * Init, RegenerateMap or GameMapLoader and examine the board that results. Positions are in
 * thousandths of a cell, while points name whole cells, with y growing upward and row 0 at the
 * bottom.
 */
#include "rules/logic/PuxGameLogic.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RulesTestUtil.h"

#include "rules/records/PuxUpdateAddCell.h"

namespace tavor {
namespace {

using ADD = PuxGameLogic::ADDCELL_TYPE;

// Keeps reports in two parallel vectors, so codes[i] and messages[i] come from the same call. The
// message is copied into a std::string because a string_view may point at text that is gone once
// the call returns. The bool argument is not recorded.
class RecordingServices : public RulesServices {
public:
    void SendReportWithMessage(std::int32_t code, std::string_view message, bool) override {
        codes.push_back(code);
        messages.emplace_back(message);
    }
    std::vector<std::int32_t> codes;
    std::vector<std::string> messages;
};

// Member order matters here: logic is built with the address of services, so services is declared
// first. It is then constructed before logic and destroyed after it.
class PuxGameLogicTest : public ::testing::Test {
protected:
    // Replaces the five grids and nothing else, so block lists, ids and the update result carry
    // over when a test calls it again. Edges lie on the borders between cells, so each direction
    // needs one extra slot: a 7 × 12 board takes 7 × 13 horizontal and 8 × 12 vertical edges.
    void SetUpBoard(std::int32_t w, std::int32_t h) {
        logic.MainCellData = CellGrid(w, h);
        logic.BehindCellData = CellGrid(w, h);
        logic.AsteroidCellData = CellGrid(w, h);
        logic.edgeHData = EdgeGrid(w, h + 1);
        logic.edgeVData = EdgeGrid(w + 1, h);
    }
    void SetUp() override { SetUpBoard(7, 12); }

    // Builds the block against the fixture's logic, and so draws the next id from that board, but
    // does not place it. Tests register it themselves, which lets them change its size or status
    // first. The default colours make the first half red and the second blue.
    BlockPtr Make(proto::BlockType type, Point main, proto::RotationType rot = proto::ROTATION_TYPE_0,
                  proto::ColorType c1 = proto::COLOR_TYPE_RED, proto::ColorType c2 = proto::COLOR_TYPE_BLUE) {
        return test::MakeBlock(logic, type, main, rot, c1, c2);
    }

    RecordingServices services;
    PuxGameLogic logic{&services};
};

TEST_F(PuxGameLogicTest, PillGeometryAndHalvesForEveryRotation) {
    struct Case {
        proto::RotationType rot;
        // The position is the middle of the covered cells. At rotation 0 the pill covers (3, 5)
        // and (4, 5), so x is 3500 and y is 5000; at 90 it covers (3, 5) and (3, 4), so y is 4500.
        Point position, cell, sub;
        std::int32_t mainMy;  // which colour the main cell holds
        Point halfSize;
    };
    // Rotations 0 and 180 cover the same two cells, as do 90 and 270. Only the colours trade
    // places, which is why mainMy is the one field that differs within each pair.
    const Case cases[] = {
        {proto::ROTATION_TYPE_0, {3500, 5000}, {4, 5}, {4, 5}, 1, {999, 499}},
        {proto::ROTATION_TYPE_90, {3000, 4500}, {3, 5}, {3, 4}, 1, {499, 999}},
        {proto::ROTATION_TYPE_180, {3500, 5000}, {4, 5}, {4, 5}, 2, {999, 499}},
        {proto::ROTATION_TYPE_270, {3000, 4500}, {3, 5}, {3, 4}, 2, {499, 999}},
    };
    for (const Case& c : cases) {
        // Each case uses the same cells, so the pill of the previous pass has to go, or
        // registration would find them occupied.
        SetUpBoard(7, 12);
        auto pill = Make(proto::BLOCK_TYPE_PILL_TWO, Point(3, 5), c.rot);
        SCOPED_TRACE(static_cast<int>(c.rot));
        EXPECT_EQ(pill->position, c.position);
        EXPECT_EQ(pill->GetCurMainCell(), Point(3, 5));
        EXPECT_EQ(pill->GetCell(), c.cell);
        EXPECT_EQ(pill->GetCurSubCell(), c.sub);
        EXPECT_EQ(pill->GetObjHalfSize(), c.halfSize);
        // At rotation 0 the first half is the main cell (3, 5) and the second is (4, 5). At 180
        // mainMy is 2, so the first half, the red one, sits at (4, 5).
        const Point first = c.mainMy == 1 ? Point(3, 5) : c.sub;
        const Point second = c.mainMy == 1 ? c.sub : Point(3, 5);
        EXPECT_EQ(pill->GetCurMyCell(true), first);
        EXPECT_EQ(pill->GetCurMyCell(false), second);

        PuxUpdateAddCell record(logic.UpdateResult().Priority());
        ASSERT_TRUE(logic.AddCellData(pill, ADD::BLOCK_IN_STARTMAP, record));
        const CellData& m = logic.MainCellData.At(3, 5);
        const CellData& o = logic.MainCellData.At(c.sub);
        EXPECT_EQ(m.block, pill);
        EXPECT_EQ(o.block, pill);
        EXPECT_EQ(m.myData, c.mainMy);
        // The two halves are numbered 1 and 2, so 3 minus one gives the other.
        EXPECT_EQ(o.myData, 3 - c.mainMy);
        // The two cells link to each other, so either one leads to the whole pill.
        EXPECT_EQ(m.linkData, c.sub);
        EXPECT_EQ(o.linkData, Point(3, 5));
        EXPECT_EQ(logic.MainCellData.At(first).color, proto::COLOR_TYPE_RED);
        EXPECT_EQ(logic.MainCellData.At(second).color, proto::COLOR_TYPE_BLUE);
        // Asserted, not just expected, because the next lines index the entries: the main cell
        // comes first, then the other half.
        ASSERT_EQ(record.data.size(), 2u);
        EXPECT_TRUE(record.data[0].inStartMap);
        EXPECT_EQ(record.data[0].blockInfo.colortype1(), m.color);
        EXPECT_EQ(record.data[1].blockInfo.colortype1(), o.color);
        EXPECT_EQ(pill->blockState.MoveType(), PuxGameBlockState::MOVE_TYPE::STOP);
        EXPECT_FALSE(pill->newBlock);
        EXPECT_EQ(logic.GetBlockCount(proto::BLOCK_TYPE_PILL_TWO), 2);  // once per cell
    }
}

TEST_F(PuxGameLogicTest, OneCellGeometryAndContainment) {
    auto virus = Make(proto::BLOCK_TYPE_VIRUS, Point(2, 2));
    EXPECT_EQ(virus->position, Point(2000, 2000));
    EXPECT_EQ(virus->Left(), 1500);
    EXPECT_EQ(virus->Up(), 2500);
    // A virus reaches 500 to each side of its centre and its border counts as inside: the corner
    // (2500, 1500) is contained, while x = 2501 is one unit too far.
    EXPECT_TRUE(virus->IsContain(Point(2500, 1500)));
    EXPECT_FALSE(virus->IsContain(Point(2501, 2000)));
    // With a single cell there is no second half, so asking for it gives the block's own cell.
    EXPECT_EQ(virus->GetCurMyCell(false), Point(2, 2));
}

TEST_F(PuxGameLogicTest, RegistrationRefusalsAndFailures) {
    // At rotation 90 the other half lies one row below the main cell, here at (3, -1).
    auto pill = Make(proto::BLOCK_TYPE_PILL_TWO, Point(3, 0), proto::ROTATION_TYPE_90);
    ASSERT_TRUE(logic.AddCellData(pill, ADD::BLOCK_IN_STARTMAP));
    // Upright at row 0: only the main cell, linked off the board.
    EXPECT_EQ(logic.MainCellData.At(3, 0).linkData, Point(3, -1));
    // The same block again: refused, STOP.
    EXPECT_FALSE(logic.AddCellData(pill, ADD::BLOCK_IN_STARTMAP));

    // A block whose main cell is still below the board is refused outright, unlike the pill above,
    // whose main cell was on it.
    auto entering = Make(proto::BLOCK_TYPE_VIRUS, Point(1, -1));
    EXPECT_FALSE(logic.AddCellData(entering, ADD::BLOCK_IN_STARTMAP));
    EXPECT_TRUE(logic.ListBlock().size() == 1u);

    // With the switch off even a free cell on the board takes no block. It is turned back on so
    // that the next refusal comes from the occupied cell and not from the switch.
    logic.EnableAddCellData = false;
    EXPECT_FALSE(logic.AddCellData(Make(proto::BLOCK_TYPE_VIRUS, Point(0, 0)), ADD::BLOCK_IN_STARTMAP));
    logic.EnableAddCellData = true;

    // A block landing in occupied cells is not written, not listed, not
    // stopped, and fails the play.
    auto blocker = Make(proto::BLOCK_TYPE_PILL_TWO, Point(2, 0), proto::ROTATION_TYPE_0);
    // The blocker wants (2, 0) and (3, 0). Only (3, 0) is taken, yet (2, 0) must stay empty too,
    // so a block is written to all of its cells or to none.
    EXPECT_FALSE(logic.AddCellData(blocker, ADD::BLOCK_IN_STARTMAP));
    EXPECT_EQ(logic.UpdateResult().gameEndType, proto::GAME_END_TYPE_FAIL);
    EXPECT_EQ(std::count(logic.ListBlock().begin(), logic.ListBlock().end(), blocker), 0);
    EXPECT_NE(blocker->blockState.MoveType(), PuxGameBlockState::MOVE_TYPE::STOP);
    EXPECT_EQ(logic.MainCellData.At(3, 0).block, pill);
    EXPECT_FALSE(logic.MainCellData.At(2, 0).block);
}

TEST_F(PuxGameLogicTest, EmptyCellDataClearsOnlyMatchingKinds) {
    auto rock = Make(proto::BLOCK_TYPE_GIMMICK_ROCK, Point(1, 1));
    // The size has to be set before registration, which lays out the cells from it: 2 × 2 from (1,
    // 1) covers up to (2, 2), and the far corner links back to (1, 1).
    rock->blockData.size = Point(2, 2);
    ASSERT_TRUE(logic.AddCellData(rock, ADD::BLOCK_IN_STARTMAP));
    EXPECT_EQ(logic.MainCellData.At(2, 2).linkData, Point(1, 1));

    // Neither another kind nor NONE clears an occupied cell; the kind passed in must be that of
    // the block standing there.
    logic.EmptyCellData(proto::BLOCK_TYPE_VIRUS, Point(2, 2));
    logic.EmptyCellData(proto::BLOCK_TYPE_NONE, Point(2, 2));
    EXPECT_EQ(logic.MainCellData.At(2, 2).block, rock);
    // Naming one covered cell is enough. The call starts at (2, 2), which is not the main cell,
    // and still clears all four.
    logic.EmptyCellData(proto::BLOCK_TYPE_GIMMICK_ROCK, Point(2, 2));
    for (Point p : {Point(1, 1), Point(2, 1), Point(1, 2), Point(2, 2)}) {
        EXPECT_FALSE(logic.MainCellData.At(p).block);
        EXPECT_EQ(logic.MainCellData.At(p).color, proto::COLOR_TYPE_NONE);
        // Clearing does not reset a link to the cell's own position: all four end at (2, 2), equal
        // to the point passed in. A cell's link therefore means nothing until its block has been
        // checked.
        EXPECT_EQ(logic.MainCellData.At(p).linkData, Point(2, 2));
    }
    logic.EmptyCellData(proto::BLOCK_TYPE_NONE, Point(-1, 40));  // off the board: no change, no crash
}

TEST_F(PuxGameLogicTest, LockColourStaysListedWhileOneOfItsLocksStands) {
    // Both locks take the default red from Make, so they share one entry in the lock list, held by
    // the one added first.
    auto a = Make(proto::BLOCK_TYPE_GIMMICK_LOCK, Point(0, 0));
    auto b = Make(proto::BLOCK_TYPE_GIMMICK_LOCK, Point(1, 0));
    ASSERT_TRUE(logic.AddCellData(a, ADD::BLOCK_IN_STARTMAP));
    ASSERT_TRUE(logic.AddCellData(b, ADD::BLOCK_IN_STARTMAP));
    ASSERT_EQ(logic.ListAllGimmickLock().size(), 1u);
    EXPECT_EQ(logic.ListAllGimmickLock()[0], a);

    // The unlisted lock breaks: the listed one still stands.
    logic.RemoveBlockDataList(b);
    ASSERT_EQ(logic.ListAllGimmickLock().size(), 1u);
    EXPECT_EQ(logic.ListAllGimmickLock()[0], a);

    // Put b back, then break the listed lock: b takes the colour's entry.
    logic.AddBlockDataList(b);
    logic.RemoveBlockDataList(a);
    ASSERT_EQ(logic.ListAllGimmickLock().size(), 1u);
    EXPECT_EQ(logic.ListAllGimmickLock()[0], b);

    // With no red lock left to take over, the entry itself goes.
    logic.RemoveBlockDataList(b);
    EXPECT_TRUE(logic.ListAllGimmickLock().empty());
}

// Status and kind decide which lists take a block: the three blocks here all enter the main list,
// but only some enter the use, movable and dust lists. Each is added twice, so a missing duplicate
// check would show as 6 instead of 3.
TEST_F(PuxGameLogicTest, ListUpkeepByRoleAndDestroyedBlocksStayOut) {
    auto pill = Make(proto::BLOCK_TYPE_PILL_ONE, Point(0, 3));
    auto bubble = Make(proto::BLOCK_TYPE_VIRUS, Point(1, 3));
    bubble->blockData.AddStatus(proto::BLOCK_STATUS_BUBBLE, 0);
    auto dust = Make(proto::BLOCK_TYPE_VIRUS, Point(2, 3));
    dust->blockData.AddStatus(proto::BLOCK_STATUS_DUST, 0);
    for (const auto& b : {pill, bubble, dust}) {
        logic.AddBlockDataList(b);
        logic.AddBlockDataList(b);  // no list takes a block twice
    }
    EXPECT_EQ(logic.ListBlock().size(), 3u);
    EXPECT_EQ(logic.ListUseBlock().size(), 2u);
    EXPECT_EQ(logic.ListMovableBlock().size(), 1u);
    EXPECT_EQ(logic.ListDust().size(), 1u);

    // Removal treats the use list differently by kind: the bubble leaves it at once, 2 to 1, while
    // removing the pill changes nothing there.
    logic.RemoveBlockDataList(bubble);
    EXPECT_EQ(logic.ListUseBlock().size(), 1u);  // the pill stays until the step drops it
    logic.RemoveBlockDataList(pill);
    EXPECT_EQ(logic.ListUseBlock().size(), 1u);

    // A broken block has kind None; listing it again must not revive it.
    bubble->blockData.blockType = proto::BLOCK_TYPE_NONE;
    logic.AddBlockDataList(bubble);
    EXPECT_EQ(logic.ListBlock().size(), 1u);
    EXPECT_EQ(logic.ListMovableBlock().size(), 0u);
}

TEST_F(PuxGameLogicTest, IdsArePerBoard) {
    PuxGameLogic other;
    auto a1 = Make(proto::BLOCK_TYPE_VIRUS, Point(0, 0));
    auto a2 = Make(proto::BLOCK_TYPE_VIRUS, Point(0, 1));
    PuxGameBlock b1;
    b1.Init(other);
    EXPECT_EQ(a1->ID, 1);
    EXPECT_EQ(a2->ID, 2);
    EXPECT_EQ(b1.ID, 1);  // the other board counts on its own
    // Resetting the other board's counter must not touch this one. The edge gets 3 after blocks 1
    // and 2, so blocks and edges draw from the same counter.
    other.GameID().Init();
    EXPECT_EQ(logic.NewPuxGameEdge(proto::EDGE_DIR_TYPE_HORIZONTAL, Point(1, 2), proto::EDGE_TYPE_CHAIN_GOLD)->ID, 3);
    // A given uid replaces the id, while 0 means none was given and keeps the id already drawn.
    a1->SetUid(proto::BLOCK_TYPE_VIRUS, 77);
    EXPECT_EQ(a1->ID, 77);
    a2->SetUid(proto::BLOCK_TYPE_VIRUS, 0);
    EXPECT_EQ(a2->ID, 2);
}

TEST_F(PuxGameLogicTest, EdgesTakeTheirSlotBoundary) {
    auto h = logic.NewPuxGameEdge(proto::EDGE_DIR_TYPE_HORIZONTAL, Point(1, 2), proto::EDGE_TYPE_CHAIN_GOLD);
    auto v = logic.NewPuxGameEdge(proto::EDGE_DIR_TYPE_VERTICAL, Point(1, 2), proto::EDGE_TYPE_CHAIN_SILVER);
    // An edge sits half a cell before the centre of its cell: the horizontal one at y = 2000 -
    // 500, the vertical one at x = 1000 - 500.
    EXPECT_EQ(h->position, Point(1000, 1500));
    EXPECT_EQ(v->position, Point(500, 2000));
    PuxUpdateAddEdge record(logic.UpdateResult().Priority());
    // The slot is the point passed here, not the one the edge was created with. Row 12 exists only
    // because horizontal edges have 13 rows, and column 8 is out because vertical edges have
    // columns 0 to 7.
    EXPECT_TRUE(logic.AddEdgeData(h, Point(1, 12), ADD::BLOCK_IN_STARTMAP, record));  // height + 1 slots
    EXPECT_FALSE(logic.AddEdgeData(v, Point(8, 0), ADD::BLOCK_IN_STARTMAP, record));  // off the grid
    // The refused edge leaves no entry, so the record holds just the one that was stored.
    ASSERT_EQ(record.data.size(), 1u);
    EXPECT_EQ(record.data[0].edgeInfo.uid(), h->ID);
    EXPECT_EQ(logic.GetEdgeData(proto::EDGE_DIR_TYPE_HORIZONTAL).At(1, 12).edge, h);
}

TEST_F(PuxGameLogicTest, QueriesOfTheGrid) {
    // Two cells, one filled and one empty, keep the expected dump short enough to write out.
    SetUpBoard(2, 1);
    ASSERT_TRUE(logic.AddCellData(Make(proto::BLOCK_TYPE_VIRUS, Point(0, 0)), ADD::BLOCK_IN_STARTMAP));
    // The text is compared exactly: each cell is padded to 15 characters before its comma, and an
    // empty cell prints as X.
    const std::string dashes(53, '-');
    const std::string expected = dashes + "\nMainCellData\n" + "Virus          , " + "X              , \n" +
                                 dashes + "\n";
    EXPECT_EQ(logic.MainCellDataToString(), expected);
    EXPECT_EQ(logic.GetNumOfVirusesInMap(), 1);
    EXPECT_FALSE(PuxGameLogic::IsEmptyPos(&logic.MainCellData, Point(0, 0)));
    EXPECT_TRUE(PuxGameLogic::IsEmptyPos(&logic.MainCellData, Point(1, 0)));
    // A point off the grid counts as not empty, and so does any point when the grid is null, so a
    // true result means the cell can be used.
    EXPECT_FALSE(PuxGameLogic::IsEmptyPos(&logic.MainCellData, Point(2, 0)));
    EXPECT_FALSE(PuxGameLogic::IsEmptyPos(nullptr, Point(1, 0)));
    // The third argument is a size: two cells wide from (1, 0) reaches (2, 0), past the edge,
    // although (1, 0) itself is free.
    EXPECT_FALSE(PuxGameLogic::IsEmptyPos(&logic.MainCellData, Point(1, 0), Point(2, 1)));

    const std::vector<proto::BlockType> types{proto::BLOCK_TYPE_VIRUS};
    // A virus without any status is found under NONE. A null list of kinds matches nothing rather
    // than everything.
    EXPECT_EQ(logic.FindBlock(&types, {proto::BLOCK_STATUS_NONE}), std::vector<Point>{Point(0, 0)});
    EXPECT_TRUE(logic.FindBlock(&types, {proto::BLOCK_STATUS_ICE}).empty());
    EXPECT_TRUE(logic.FindBlock(nullptr, {proto::BLOCK_STATUS_NONE}).empty());

    EXPECT_TRUE(logic.GetBlockInMainCellData(Point(0, 0), nullptr));
    EXPECT_TRUE(services.codes.empty());
    // The block passed along serves the report: its kind and rotation appear in the message. The
    // lookup on a valid point above must have reported nothing.
    auto reporter = Make(proto::BLOCK_TYPE_PILL_TWO, Point(0, 0), proto::ROTATION_TYPE_90);
    EXPECT_FALSE(logic.GetBlockInMainCellData(Point(5, -1), reporter.get()));
    ASSERT_EQ(services.codes, std::vector<std::int32_t>{9999});
    // rfind with start 0 can match only at the beginning, so this checks the prefix and leaves out
    // the grid dump that follows.
    EXPECT_EQ(services.messages[0].rfind("PuxGameLogic.GetMainCellData, Invalid point. x:5, y:-1, blockType:PillTwo, "
                                         "rotType:_90, mapId:, \n" + dashes, 0),
              0u);
}

TEST_F(PuxGameLogicTest, NewBlocksDrawMissingColoursFromTheBoardGenerator) {
    // With a single play colour the random draw has one possible outcome, so the test needs no
    // particular seed.
    logic.playColor = {proto::COLOR_TYPE_GREEN};
    auto virus = logic.NewPuxGameBlock(Point(1, 1), proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RANDOM,
                                       proto::COLOR_TYPE_NONE, nullptr, proto::ROTATION_TYPE_0, 0, 0, Point(0, 0), 0);
    EXPECT_EQ(virus->blockData.colorType1, proto::COLOR_TYPE_GREEN);
    EXPECT_EQ(virus->blockData.hp, 1);
    // A size of (0, 0) is raised to one cell, just as an hp of 0 becomes 1.
    EXPECT_EQ(virus->blockData.size, Point(1, 1));
    EXPECT_EQ(virus->position, Point(1000, 1000));
    EXPECT_EQ(virus->blockData.cloudShowTime, 1.0f);  // a zero range becomes the defaults
    EXPECT_EQ(virus->blockData.cloudHideTime, 3.0f);

    auto mover = logic.NewPuxGameBlock(Point(0, 0), proto::BLOCK_TYPE_MOVE_VIRUS, proto::COLOR_TYPE_RED,
                                       proto::COLOR_TYPE_NONE, nullptr, proto::ROTATION_TYPE_0, 9, 0, Point(1, 1), 40);
    // The 9 asked for does not stand; this kind ends with 3.
    EXPECT_EQ(mover->blockData.hp, 3);
    EXPECT_EQ(mover->ID, 40);

    auto rock = logic.NewPuxGameBlock(Point(0, 0), proto::BLOCK_TYPE_GIMMICK_ROCK, proto::COLOR_TYPE_NONE,
                                      proto::COLOR_TYPE_NONE, nullptr, proto::ROTATION_TYPE_0, 0, 0, Point(1, 1), 0);
    // Green is still available at this point, so NONE shows that no colour was drawn.
    EXPECT_EQ(rock->blockData.colorType1, proto::COLOR_TYPE_NONE);  // no colour on a rock
}

TEST_F(PuxGameLogicTest, RandomVirusColoursComeFromAFiniteStock) {
    // One red and two blues make three draws. The order is random, but three draws use up the
    // stock, so the totals are certain.
    logic.possibleRandomVirusList = std::vector<MapInfo::ColorCount>{{proto::COLOR_TYPE_RED, 1},
                                                                       {proto::COLOR_TYPE_BLUE, 2}};
    logic.playColor = {proto::COLOR_TYPE_YELLOW};
    int red = 0;
    int blue = 0;
    for (int i = 0; i < 3; ++i) {
        const auto c = logic.GetRandomVirusColor();
        red += c == proto::COLOR_TYPE_RED;
        blue += c == proto::COLOR_TYPE_BLUE;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(blue, 2);
    EXPECT_TRUE(logic.possibleRandomVirusList->empty());
    // Once the stock is used up, the colour comes from playColor. Yellow was kept out of the stock
    // so that the two sources can be told apart.
    EXPECT_EQ(logic.GetRandomVirusColor(), proto::COLOR_TYPE_YELLOW);
    // With no play colours either, the draw falls back to the range 1 to 6. The values are random,
    // so only the bounds can be checked.
    logic.playColor.clear();
    for (int i = 0; i < 50; ++i) {
        const int c = logic.GetRandomColor();
        EXPECT_GE(c, 1);
        EXPECT_LE(c, 6);
    }
}

}  // namespace
}  // namespace tavor

namespace tavor {
namespace {

MapInfo::Block Cell(proto::BlockType type, proto::ColorType c1, proto::ColorType c2 = proto::COLOR_TYPE_NONE,
                    proto::RotationType rot = proto::ROTATION_TYPE_0) {
    MapInfo::Block b;
    b.blockType = type;
    b.colorType1 = c1;
    b.colorType2 = c2;
    b.rotType = rot;
    return b;
}

// 3 × 4: Red virus (0,0), Blue virus (2,1), an upright Yellow/Green pill in
// (1,2)-(1,3), a Pink virus in the reserve row, a gold edge, a reserve big
// coin and a start asteroid.
std::shared_ptr<MapInfo> SampleStage() {
    // Each call makes a new stage. Loading writes into the stage it is given, such as the virus
    // count and the reserve positions, so a shared one would carry changes from one load to the
    // next.
    auto m = std::make_shared<MapInfo>();
    m->id = "sample";
    m->width = 3;
    m->height = 4;
    m->regenLine = 1;
    // Maps are indexed column first, [x][y]: three columns of four cells.
    m->startMap.assign(3, std::vector<MapInfo::Block>(4));
    m->startMap[0][0] = Cell(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED);
    m->startMap[2][1] = Cell(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_BLUE);
    m->startMap[1][2] = Cell(proto::BLOCK_TYPE_PILL_TWO, proto::COLOR_TYPE_YELLOW, proto::COLOR_TYPE_GREEN,
                             proto::ROTATION_TYPE_90);
    // The stage gives a two-cell pill once in each of its cells with equal data, and the loader
    // has to turn the pair into one block.
    m->startMap[1][3] = m->startMap[1][2];
    m->regenMap.assign(3, std::vector<MapInfo::Block>(1));
    m->regenMap[1][0] = Cell(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_PINK);
    m->startMapHEdge.assign(3, std::vector<MapInfo::Edge>(5));
    m->startMapHEdge[0][1].edgeType = proto::EDGE_TYPE_CHAIN_GOLD;
    m->startMapVEdge.assign(4, std::vector<MapInfo::Edge>(4));
    // The leading flag tells start items (true) from reserve items (false). A reserve position
    // counts its rows from the bottom of the reserve, not of the board.
    m->bigCoin.push_back({false, Point(1, 2), Point(2, 2)});
    m->specialAsteroid.push_back({true, Point(2, 3), Point(1, 1)});
    return m;
}

TEST(PuxGameLogicLoadTest, LoadingBuildsGridsPlayColoursAndStartRecords) {
    PuxGameLogic logic;
    auto stage = SampleStage();
    logic.Init(stage, 5);

    // Pink occurs only in the reserve row, so reserve blocks add to the play colours too. The
    // comparison covers the order as well as the set.
    EXPECT_EQ(logic.PlayColor(), (std::vector<proto::ColorType>{proto::COLOR_TYPE_RED, proto::COLOR_TYPE_PINK,
                                                                 proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_YELLOW,
                                                                 proto::COLOR_TYPE_GREEN}));
    ASSERT_EQ(logic.Width(), 3);
    ASSERT_EQ(logic.Height(), 4);
    const auto red = logic.MainCellData.At(0, 0).block;
    ASSERT_TRUE(red);
    EXPECT_EQ(red->ID, 1);
    const auto pill = logic.MainCellData.At(1, 3).block;
    ASSERT_TRUE(pill);
    EXPECT_EQ(logic.MainCellData.At(1, 2).block, pill);  // one block for both given cells
    // The main cell of an upright pill at rotation 90 is the upper one, so the block's point is
    // (1, 3), which holds the first colour, and the lower cell holds the second.
    EXPECT_EQ(pill->blockData.point, Point(1, 3));
    EXPECT_EQ(logic.MainCellData.At(1, 3).color, proto::COLOR_TYPE_YELLOW);
    EXPECT_EQ(logic.MainCellData.At(1, 2).color, proto::COLOR_TYPE_GREEN);
    EXPECT_EQ(logic.ListBlock().size(), 4u);  // two viruses, the pill, the asteroid
    EXPECT_EQ(logic.ListUseBlock().size(), 1u);
    // The pink virus in the reserve is not part of this count.
    EXPECT_EQ(stage->mapVirusCount, 2);
    EXPECT_TRUE(logic.AsteroidCellData.At(2, 3).block);
    EXPECT_TRUE(logic.edgeHData.At(0, 1).edge);
    EXPECT_FALSE(logic.edgeHData.At(1, 1).edge);
    ASSERT_EQ(logic.ListRegenBigCoin().size(), 1u);
    // Reserve rows are stacked on top of the board: row 2 of the reserve plus height 4 gives row
    // 6.
    EXPECT_EQ(logic.ListRegenBigCoin()[0].position, Point(1, 6));
    EXPECT_EQ(stage->bigCoin[0].position, Point(1, 6));  // written back into the stage

    const auto sorted = logic.UpdateResult().SortedList();
    ASSERT_EQ(sorted.size(), 2u);
    // The cell record must sort ahead of the edge record. A wrong order makes these casts null,
    // and the assert then stops the test before they are used.
    auto* cells = dynamic_cast<PuxUpdateAddCell*>(sorted[0].get());
    auto* edges = dynamic_cast<PuxUpdateAddEdge*>(sorted[1].get());
    ASSERT_TRUE(cells && edges);
    ASSERT_EQ(cells->data.size(), 5u);  // 2 viruses, 2 pill halves, the asteroid
    for (const auto& e : cells->data) EXPECT_TRUE(e.inStartMap);
    ASSERT_EQ(edges->data.size(), 1u);
    EXPECT_EQ(edges->data[0].pos, Point(0, 1));
}

TEST(PuxGameLogicLoadTest, ReloadEmptiesTheListsAndADirectLoadKeepsAllButItsOwn) {
    PuxGameLogic logic;
    logic.Init(SampleStage(), 5);
    const auto firstIds = logic.GameID().nextID;
    const auto colours = logic.PlayColor();
    // Counts equal to those of a single load show that RegenerateMap emptied the lists first;
    // otherwise the block list would hold 8.
    logic.RegenerateMap(SampleStage());
    EXPECT_EQ(logic.ListAsteroid().size(), 1u);
    EXPECT_EQ(logic.ListBlock().size(), 4u);
    EXPECT_EQ(logic.ListRegenBigCoin().size(), 1u);
    EXPECT_GT(logic.GameID().nextID, firstIds);  // ids are not reset by a reload

    // The versus continue's direct call empties the use, movable and dust
    // lists and both asteroid lists; the lists ClearLists empties stay.
    auto stage = SampleStage();
    // Reserve row 1 plus height 4 puts this one at row 5 after loading.
    stage->specialAsteroid.push_back({false, Point(0, 1), Point(1, 1)});
    logic.GameMapLoader(stage);
    EXPECT_EQ(logic.ListAsteroid().size(), 1u);
    ASSERT_EQ(logic.ListRegenAsteroid().size(), 1u);
    EXPECT_EQ(logic.ListRegenAsteroid()[0].position, Point(0, 5));
    EXPECT_EQ(logic.ListUseBlock().size(), 1u);     // the new layout's pill only
    EXPECT_EQ(logic.ListBlock().size(), 8u);        // kept, then the new layout's
    EXPECT_EQ(logic.ListRegenBigCoin().size(), 2u);
    EXPECT_EQ(logic.PlayColor(), colours);          // the kept colours, in first-sight order
    EXPECT_EQ(logic.GetNumOfVirusesInMap(), 2);     // counted on the new grids
}

TEST(PuxGameLogicLoadTest, StageWithoutColumnsLoadsAsAnEmptyBoardWhateverItsHeight) {
    // The stage-map reader takes height and regenLine as read when width is
    // 0; the board must not size grids by them.
    for (const std::int32_t height : {std::numeric_limits<std::int32_t>::max(), -5, 12}) {
        auto stage = std::make_shared<MapInfo>();
        stage->height = height;
        stage->regenLine = std::numeric_limits<std::int32_t>::max();
        PuxGameLogic logic;
        logic.Init(stage, 3);
        EXPECT_EQ(logic.Width(), 0);
        EXPECT_EQ(logic.Height(), 0);
        EXPECT_TRUE(logic.edgeHData.Empty() && logic.edgeVData.Empty()) << height;
        // A step and a new line must also get through on a 0 × 0 board.
        logic.OnFixedUpdate(0.02f);
        logic.OnGameNewLineSig({}, {}, {});
        EXPECT_EQ(logic.GetNumOfVirusesInMap(), 0);
    }
}

TEST(PuxGameLogicLoadTest, SameSeedGivesTheSameRandomBoard) {
    auto stage = [] {
        auto m = SampleStage();
        m->startMap[0][1] = Cell(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RANDOM);
        m->rule.asteroidCreationTable = {{0, 2, 30}, {2, 4, 70}};
        m->specialAsteroidRandomCount = {2, 1};  // one 2 × 2 first, then two 1 × 1
        return m;
    };
    // Returns what chance decides during a load: the asteroid places and sizes, and the colour of
    // the random virus. Each call builds its own board and stage, so the seed is the only thing
    // two runs share.
    auto layout = [&](std::int32_t seed) {
        PuxGameLogic logic;
        logic.Init(stage(), seed);
        std::vector<std::pair<Point, Point>> asteroids;
        for (const auto& a : logic.ListAsteroid()) asteroids.emplace_back(a->blockData.point, a->blockData.size);
        return std::make_pair(asteroids, logic.MainCellData.At(0, 1).block->blockData.colorType1);
    };
    const auto a = layout(11);
    EXPECT_EQ(a, layout(11));
    EXPECT_EQ(a.first.size(), 4u);  // the start asteroid and three random ones
    // Index 0 is the start asteroid, so index 1 is the first random one.
    EXPECT_EQ(a.first[1].second, Point(2, 2));
    // RANDOM is only a request in the stage; the loaded block must hold a real colour.
    EXPECT_NE(a.second, proto::COLOR_TYPE_RANDOM);
}

}  // namespace
}  // namespace tavor
