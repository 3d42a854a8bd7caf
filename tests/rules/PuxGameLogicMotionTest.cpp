/*
 * Exercises how pills are drawn, dragged, dropped and moved on a 7 by 12 grid. Tests build blocks
 * that are not yet in the grid, then register them with AddCellData or put them in ListUseBlock,
 * the list of blocks in motion. A drag begins with DragStart, which takes the block out of the
 * grid, goes on with DragBlock and ends with AddGameBlock; after that OnFixedUpdate moves the
 * block until it stops and is registered. Positions count 1000 units to a cell, and travel goes
 * towards higher rows.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RulesTestUtil.h"

#include "rules/logic/PuxGameLogic.h"
#include "rules/records/PuxUpdateBreak.h"

namespace tavor {
namespace {

using MOVE = PuxGameBlockState::MOVE_TYPE;
using ADD = PuxGameLogic::ADDCELL_TYPE;
using test::B;
using test::R;
constexpr auto Y = proto::COLOR_TYPE_YELLOW;

// Keeps what the logic reports so that a test can compare it afterwards. The using-declaration is
// needed because overriding one SetNeedConditionData would otherwise hide any other overloads of
// that name in the base class.
class DragServices : public RulesServices {
public:
    using RulesServices::SetNeedConditionData;
    void SetNeedConditionData(proto::TutorialNeedActionConditionType condition, bool on, std::int32_t count) override {
        conditions.push_back({condition, on, count});
    }
    void SendReportWithMessage(std::int32_t code, std::string_view message, bool) override {
        reports.emplace_back(std::to_string(code) + " " + std::string(message));
    }
    struct Condition {
        proto::TutorialNeedActionConditionType type;
        bool on;
        std::int32_t count;
    };
    std::vector<Condition> conditions;
    std::vector<std::string> reports;
};

class PuxGameLogicMotionTest : public ::testing::Test {
protected:
    // At 0.5 s per cell of 1000 units, a step of 0.02 s moves a block by 0.02 / 0.5 * 1000 = 40
    // units. Clearing the result last leaves a test with only the records it causes itself.
    void SetUp() override {
        map = std::make_shared<MapInfo>();
        map->width = 7;
        map->height = 12;
        map->rule.pillMoveLineTime = 0.5f;
        logic.Init(map, 7);
        logic.UpdateResult().Clear();
    }
    // playColorCount is indexed by the numeric colour value, so it needs a slot for each value in
    // use, not one per play colour. It is reset together with colorHistory because the two have to
    // agree.
    void Colours(std::vector<proto::ColorType> colours) {
        logic.playColor = std::move(colours);
        logic.playColorCount.assign(12, 0);
        logic.colorHistory.clear();
    }
    BlockPtr Block(proto::BlockType type, Point main, proto::RotationType rot = proto::ROTATION_TYPE_0) {
        return test::MakeBlock(logic, type, main, rot, R, B);
    }
    // Uses EXPECT_TRUE because the ASSERT macros return without a value and so do not compile in a
    // function that returns a block.
    BlockPtr Wall(Point cell) {
        auto b = Block(proto::BLOCK_TYPE_GIMMICK_WALL, cell);
        EXPECT_TRUE(logic.AddCellData(b, ADD::BLOCK_IN_STARTMAP));
        return b;
    }

    std::shared_ptr<MapInfo> map;
    // Declared before logic, which is handed a pointer to it: members are built in this order and
    // destroyed in reverse, so services outlives logic.
    DragServices services;
    PuxGameLogic logic{&services};
};

// Forty seeds give a forbidden colour many chances to show up. In the last case red was drawn five
// times, which is over the limit of four, while blue with two and yellow with one stay allowed.
TEST_F(PuxGameLogicMotionTest, ColourDrawFollowsTheHistoryOfEight) {
    struct Case {
        const char* name;
        std::vector<proto::ColorType> history;
        std::set<proto::ColorType> allowed;
    };
    const Case cases[] = {
        // Fewer than eight draws: colours drawn at most four times.
        {"short history", {R, R, R, R, R}, {B, Y}},
        // Eight draws: only colours absent from them.
        {"eight with an unused colour", {R, R, B, B, R, R, B, B}, {Y}},
        // Eight draws using every colour: back to the count of at most four.
        {"eight all used", {R, R, R, R, R, B, B, Y}, {B, Y}},
    };
    for (const auto& c : cases) {
        for (std::int32_t seed = 1; seed <= 40; ++seed) {
            Colours({R, B, Y});
            logic.puxRand().Seed(seed);
            for (const auto h : c.history) {
                logic.colorHistory.push_back(h);
                ++logic.playColorCount[static_cast<std::size_t>(h)];
            }
            const auto drawn = logic.GetRandomPillColor();
            ASSERT_TRUE(c.allowed.count(drawn)) << c.name << " seed " << seed << " drew " << drawn;
            // The history keeps eight entries; the oldest one leaves with its count.
            const std::size_t expected = std::min<std::size_t>(c.history.size() + 1, 8);
            ASSERT_EQ(logic.colorHistory.size(), expected) << c.name;
            // The three counts must add up to the whole history, so a colour outside red, blue and
            // yellow would be noticed.
            std::int32_t total = 0;
            for (const auto col : {R, B, Y}) {
                const auto n = std::count(logic.colorHistory.begin(), logic.colorHistory.end(), col);
                EXPECT_EQ(logic.playColorCount[static_cast<std::size_t>(col)], n) << c.name;
                total += static_cast<std::int32_t>(n);
            }
            EXPECT_EQ(total, static_cast<std::int32_t>(expected));
        }
    }
}

// A random pill costs two colour draws, stored in the history in the order of its halves. Fixed
// pills and the rainbow pill cost none, so the random count and the history must stand still while
// they are taken.
TEST_F(PuxGameLogicMotionTest, SpawnedPillsDrawTwiceOrTakeFixedOrRainbow) {
    Colours({R, B, Y});
    auto pill = logic.GetNextSpawnPill(false);
    EXPECT_EQ(pill->Type(), proto::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(pill->blockData.rotType, proto::ROTATION_TYPE_0);
    EXPECT_EQ(pill->blockState.MoveType(), MOVE::NONE);
    ASSERT_EQ(logic.colorHistory.size(), 2u);
    EXPECT_EQ(logic.colorHistory[0], pill->blockData.colorType1);
    EXPECT_EQ(logic.colorHistory[1], pill->blockData.colorType2);
    EXPECT_TRUE(logic.ListUseBlock().empty());

    RecordingPlaySession session;
    // The first entry has no second colour and so comes out as a one-cell pill; the second has two
    // colours and gives a two-cell pill.
    session.fixedPills = {{proto::COLOR_TYPE_GREEN, proto::COLOR_TYPE_NONE}, {B, Y}};
    logic.SetPlaySession(&session);
    const auto before = logic.puxRand().RandCount();
    auto one = logic.GetNextSpawnPill(false);
    EXPECT_EQ(one->Type(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(one->blockData.colorType1, proto::COLOR_TYPE_GREEN);
    auto two = logic.GetNextSpawnPill(false);
    EXPECT_EQ(two->Type(), proto::BLOCK_TYPE_PILL_TWO);
    EXPECT_EQ(two->blockData.colorType2, Y);
    EXPECT_EQ(session.taken.size(), 2u);
    auto rainbow = logic.GetNextSpawnPill(true);
    EXPECT_EQ(rainbow->Type(), proto::BLOCK_TYPE_PILL_ONE);
    EXPECT_EQ(rainbow->blockData.colorType1, proto::COLOR_TYPE_RAINBOW);
    EXPECT_EQ(rainbow->blockData.colorType2, proto::COLOR_TYPE_NONE);
    EXPECT_EQ(logic.puxRand().RandCount(), before);
    EXPECT_EQ(logic.colorHistory.size(), 2u);
    EXPECT_GT(rainbow->ID, two->ID);

    // One play colour: both halves always take it. No play colours: Red..Pink, unrecorded.
    Colours({Y});
    auto mono = logic.GetNextSpawnPill(false);
    EXPECT_EQ(mono->blockData.colorType1, Y);
    EXPECT_EQ(mono->blockData.colorType2, Y);
    Colours({});
    for (int i = 0; i < 20; ++i) {
        const auto c = logic.GetRandomPillColor();
        EXPECT_GE(c, proto::COLOR_TYPE_RED);
        EXPECT_LE(c, 6);
    }
    EXPECT_TRUE(logic.colorHistory.empty());
}

// With the switch off, OnFixedUpdate still runs the timer but leaves positions alone. With it on,
// the pill inside the board advances 40 units while the one in row -1 holds its place and stays in
// the list.
TEST_F(PuxGameLogicMotionTest, StepSwitchedOffMovesNothingButTheHiddenCoinTimerRuns) {
    auto pill = Block(proto::BLOCK_TYPE_PILL_TWO, Point(2, 2));
    auto below = Block(proto::BLOCK_TYPE_PILL_TWO, Point(2, -1));  // still entering
    logic.ListUseBlock() = {pill, below};
    logic.EnableOnLogicFixedUpdate = false;
    const Point at = pill->position;
    // 3.2 s: the timer passed 3 s once, went back to 0 and runs again.
    for (int i = 0; i < 160; ++i) logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(pill->position, at);
    // About 0.2 s should remain. A range is checked because repeated float additions of 0.02 are
    // not exact, so the step at which the timer passes 3 s can shift.
    EXPECT_GT(logic.checkHiddenCoinTimer, 0.1f);
    EXPECT_LT(logic.checkHiddenCoinTimer, 0.3f);

    logic.EnableOnLogicFixedUpdate = true;
    logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(pill->position.y, at.y + 40);
    EXPECT_EQ(below->position, Block(proto::BLOCK_TYPE_PILL_TWO, Point(2, -1))->position);
    EXPECT_EQ(logic.ListUseBlock().size(), 2u);

    // Destroyed entries leave the list.
    pill->blockData.blockType = proto::BLOCK_TYPE_NONE;
    logic.OnFixedUpdate(0.02f);
    ASSERT_EQ(logic.ListUseBlock().size(), 1u);
    EXPECT_EQ(logic.ListUseBlock()[0], below);
}

TEST_F(PuxGameLogicMotionTest, DragStartTakesBothHalvesOutOfTheGrid) {
    auto pill = Block(proto::BLOCK_TYPE_PILL_ONE, Point(1, 3));
    ASSERT_TRUE(logic.AddCellData(pill, ADD::BLOCK_SPAWNED));
    logic.DragStart(pill);
    EXPECT_FALSE(logic.MainCellData.At(1, 3).block);
    EXPECT_EQ(logic.dragBlock, pill);
    EXPECT_TRUE(logic.ListUseBlock().empty());
    ASSERT_EQ(services.conditions.size(), 1u);
    EXPECT_EQ(services.conditions[0].type, proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_DO_NOT_DRAG_ONE_PILL);
    EXPECT_FALSE(services.conditions[0].on);

    for (const auto rot : {proto::ROTATION_TYPE_0, proto::ROTATION_TYPE_90}) {
        auto two = Block(proto::BLOCK_TYPE_PILL_TWO, Point(4, 6), rot);
        ASSERT_TRUE(logic.AddCellData(two, ADD::BLOCK_SPAWNED));
        logic.DragStart(two);
        // The whole grid is scanned, not just the two expected cells, so a half left behind
        // anywhere is found.
        for (std::int32_t x = 0; x < 7; ++x) {
            for (std::int32_t y = 0; y < 12; ++y) EXPECT_NE(logic.MainCellData.At(x, y).block, two) << x << "," << y;
        }
        // Put back where it was, it registers both halves again.
        ASSERT_TRUE(logic.AddGameBlock(two, two->position, false));
        two->blockState.MoveType(MOVE::MOVE);  // as the piece object does on launch
        // From row 6 to row 11 is 5000 units, or 125 steps of 40. The limit of 400 only keeps a
        // block that never stops from hanging the test.
        for (int i = 0; i < 400 && two->blockState.MoveType() != MOVE::STOP; ++i) logic.OnFixedUpdate(0.02f);
        ASSERT_EQ(two->blockState.MoveType(), MOVE::STOP);
        EXPECT_EQ(logic.MainCellData.At(two->GetCurMainCell()).block, two);
        EXPECT_EQ(logic.MainCellData.At(two->GetCurSubCell()).block, two);
        logic.EmptyCellData(proto::BLOCK_TYPE_PILL_TWO, two->GetCurMainCell());
        logic.EmptyCellData(proto::BLOCK_TYPE_PILL_TWO, two->GetCurSubCell());
        logic.ListUseBlock().clear();
    }
}

// Where the second cell lies depends on the rotation, hence all four turns. The neighbour at (3,6)
// sits beside the pill and must keep its cell throughout.
TEST_F(PuxGameLogicMotionTest, ForceToReturnUseBlockEmptiesBothCellsOfATwoCellPill) {
    auto neighbour = Block(proto::BLOCK_TYPE_PILL_ONE, Point(3, 6));
    ASSERT_TRUE(logic.AddCellData(neighbour, ADD::BLOCK_SPAWNED));
    for (const auto rot : {proto::ROTATION_TYPE_0, proto::ROTATION_TYPE_90, proto::ROTATION_TYPE_180,
                           proto::ROTATION_TYPE_270}) {
        auto two = Block(proto::BLOCK_TYPE_PILL_TWO, Point(4, 6), rot);
        ASSERT_TRUE(logic.AddCellData(two, ADD::BLOCK_SPAWNED));
        logic.ListUseBlock().push_back(two);
        ASSERT_NE(two->GetCurMainCell(), two->GetCurSubCell());
        ASSERT_EQ(logic.MainCellData.At(two->GetCurSubCell()).block, two);
        logic.ForceToReturnUseBlock(two);
        for (std::int32_t x = 0; x < 7; ++x) {
            for (std::int32_t y = 0; y < 12; ++y) EXPECT_NE(logic.MainCellData.At(x, y).block, two) << x << "," << y;
        }
        EXPECT_EQ(std::count(logic.ListUseBlock().begin(), logic.ListUseBlock().end(), two), 0);
        // The same cells take a pill again.
        auto again = Block(proto::BLOCK_TYPE_PILL_TWO, Point(4, 6), rot);
        EXPECT_TRUE(logic.AddCellData(again, ADD::BLOCK_SPAWNED));
        logic.EmptyCellData(proto::BLOCK_TYPE_PILL_TWO, again->GetCurMainCell());
        logic.EmptyCellData(proto::BLOCK_TYPE_PILL_TWO, again->GetCurSubCell());
    }
    EXPECT_EQ(logic.MainCellData.At(3, 6).block, neighbour);
}

// A drop is accepted when the block's columns still have a free place at or below the target.
// Acceptance clears dragBlock and puts the block in the moving list; a refusal with fixPos leaves
// it as the dragged block.
TEST_F(PuxGameLogicMotionTest, AddGameBlockAcceptsWhereTheColumnHasRoom) {
    // One-cell block dropped on an occupied cell with free cells below.
    Wall(Point(3, 5));
    auto one = Block(proto::BLOCK_TYPE_PILL_ONE, Point(0, 0));
    logic.DragStart(one);
    EXPECT_TRUE(logic.AddGameBlock(one, Point(3100, 5200), false));
    // The x value snaps to its column, 3100 to 3000, while y stays as dropped until the next step.
    // 5200 lies in walled row 5, so that step puts the block in row 4 at 4000.
    EXPECT_EQ(one->position, Point(3000, 5200));
    EXPECT_FALSE(logic.dragBlock);
    EXPECT_EQ(logic.ListUseBlock().size(), 1u);
    logic.OnFixedUpdate(0.02f);
    EXPECT_EQ(one->position.y, 4000);
    EXPECT_EQ(logic.MainCellData.At(3, 4).block, one);

    // fixPos refuses and moves it to the dropped cell.
    auto fixed = Block(proto::BLOCK_TYPE_PILL_ONE, Point(0, 0));
    logic.DragStart(fixed);
    EXPECT_FALSE(logic.AddGameBlock(fixed, Point(3000, 5000), true));
    EXPECT_EQ(fixed->position, Point(3000, 5000));
    EXPECT_EQ(logic.dragBlock, fixed);

    // A horizontal pill whose right column is full down to row 0.
    for (std::int32_t y = 0; y <= 8; ++y) Wall(Point(6, y));
    auto wide = Block(proto::BLOCK_TYPE_PILL_TWO, Point(0, 0));
    // Centre x 5500 means columns 5 and 6. Column 5 is free, but both halves need room, so the
    // pill is refused and set to row -1, outside the board.
    EXPECT_FALSE(logic.AddGameBlock(wide, Point(5500, 8000), false));
    EXPECT_EQ(wide->GetCurMainCell(), Point(5, -1));

    // An upright pill with its main cell in row 0 is accepted on that cell alone.
    auto tall = Block(proto::BLOCK_TYPE_PILL_TWO, Point(0, 0), proto::ROTATION_TYPE_90);
    EXPECT_TRUE(logic.AddGameBlock(tall, Point(1000, -500), false));
    Wall(Point(2, 0));
    auto tallRefused = Block(proto::BLOCK_TYPE_PILL_TWO, Point(0, 0), proto::ROTATION_TYPE_90);
    EXPECT_FALSE(logic.AddGameBlock(tallRefused, Point(2000, -500), false));
    EXPECT_EQ(tallRefused->GetCurMainCell(), Point(2, -1));
    // An upright pill's position is the middle of its two cells. To stay below the row at 5000 it
    // fills rows 3 and 4, which gives 3500, while a one-cell block simply takes row 4.
    EXPECT_EQ(PuxGameLogic::CalculateValidPositionY(*tall, 5000), 3500);
    EXPECT_EQ(PuxGameLogic::CalculateValidPositionY(*one, 5000), 4000);
}

// Blocks reach 500 units to either side of their centre, so `ahead` at 5300 begins at 4800 and is
// pushed to 5499. The two meet because `ahead` fills columns 2 and 3 and the dragged block is in
// column 3.
TEST_F(PuxGameLogicMotionTest, DraggingIntoATravellingPillPushesItByTheOverlap) {
    auto ahead = Block(proto::BLOCK_TYPE_PILL_TWO, Point(2, 5));
    ahead->position.y = 5300;
    ahead->blockState.MoveType(MOVE::MOVE);
    auto landed = Block(proto::BLOCK_TYPE_PILL_TWO, Point(3, 11));
    landed->blockState.MoveType(MOVE::LANDING);
    logic.ListUseBlock() = {ahead, landed};

    auto dragged = Block(proto::BLOCK_TYPE_PILL_ONE, Point(3, 3));
    logic.DragStart(dragged);
    // At y = 4500 the dragged block's leading edge (4999) reaches 199 units into `ahead`.
    const Point target(3000, 4500);
    EXPECT_EQ(logic.DragBlock(*dragged, target), target);
    EXPECT_EQ(ahead->position.y, 5300 + (4999 - 4800));
    // A pill landing in the covered columns is registered at once.
    EXPECT_EQ(landed->blockState.MoveType(), MOVE::STOP);
    EXPECT_EQ(logic.MainCellData.At(3, 11).block, landed);
    EXPECT_EQ(logic.MainCellData.At(4, 11).block, landed);
}

// Registering needs both cells of a pill. With (4,11) held by the virus, not even the free left
// half may be written, the pill stays out of ListBlock, and the game ends as failed.
TEST_F(PuxGameLogicMotionTest, LandedPillThatCannotRegisterWhenPushedIsNotStopped) {
    auto virus = Block(proto::BLOCK_TYPE_VIRUS, Point(4, 11));
    ASSERT_TRUE(logic.AddCellData(virus, ADD::BLOCK_SPAWNED));
    auto landed = Block(proto::BLOCK_TYPE_PILL_TWO, Point(3, 11));  // its right half is taken
    landed->blockState.MoveType(MOVE::LANDING);
    logic.ListUseBlock().push_back(landed);
    auto dragged = Block(proto::BLOCK_TYPE_PILL_ONE, Point(3, 3));
    logic.DragStart(dragged);
    logic.DragBlock(*dragged, Point(3000, 4000));
    EXPECT_EQ(landed->blockState.MoveType(), MOVE::LANDING);
    EXPECT_FALSE(logic.MainCellData.At(3, 11).block);
    EXPECT_EQ(std::count(logic.ListBlock().begin(), logic.ListBlock().end(), landed), 0);
    EXPECT_EQ(logic.UpdateResult().gameEndType, proto::GAME_END_TYPE_FAIL);
}

// Big coins sort before pills whatever their row, then lower rows come first, and blocks in the
// same place keep the order in which they were made. So the coin in row 9 precedes `low` in row 2,
// and `a` precedes `b`.
TEST_F(PuxGameLogicMotionTest, PushOrderAndOffBoardReports) {
    auto coin = Block(proto::BLOCK_TYPE_SPECIAL_BIG_COIN, Point(0, 9));
    auto low = Block(proto::BLOCK_TYPE_PILL_TWO, Point(0, 2));
    auto a = Block(proto::BLOCK_TYPE_PILL_TWO, Point(0, 4));
    auto b = Block(proto::BLOCK_TYPE_PILL_TWO, Point(0, 4));
    EXPECT_LT(logic.BlockHightSort(*coin, *low), 0);
    EXPECT_GT(logic.BlockHightSort(*low, *coin), 0);
    EXPECT_LT(logic.BlockHightSort(*low, *a), 0);
    EXPECT_LT(logic.BlockHightSort(*a, *b), 0);
    EXPECT_EQ(logic.BlockHightSort(*a, *a), 0);
    // Two blocks of other grids keep a consistent order too.
    auto coin2 = Block(proto::BLOCK_TYPE_SPECIAL_BIG_COIN, Point(0, 2));
    EXPECT_GT(logic.BlockHightSort(*coin, *coin2), 0);
    EXPECT_LT(logic.BlockHightSort(*coin2, *coin), 0);

    auto offX = Block(proto::BLOCK_TYPE_PILL_ONE, Point(9, 3));
    auto offY = Block(proto::BLOCK_TYPE_PILL_ONE, Point(1, -2));
    // DragBlock sorts this list in place. After the coin the rows run -2, 2, 3, 4, 4, and the
    // reports follow that order, so the row error comes before the column error. Blocks outside
    // the board are reported but stay in the list.
    logic.ListUseBlock() = {b, offX, a, coin, offY, low};
    auto dragged = Block(proto::BLOCK_TYPE_PILL_ONE, Point(5, 1));
    logic.DragBlock(*dragged, Point(5000, 1000));
    const std::vector<BlockPtr> expected = {coin, offY, low, offX, a, b};
    EXPECT_EQ(logic.ListUseBlock(), expected);
    const std::vector<std::string> reports = {"9999 ### Cell Y : -2, Index Out of Range",
                                              "9999 ### Cell X : 9, Index Out of Range"};
    EXPECT_EQ(services.reports, reports);
}

}  // namespace
}  // namespace tavor
