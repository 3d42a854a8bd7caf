/*
 * Checks how PuxRandomMapGenerator fills free cells of a fixed layout with random blocks, first
 * alone and then as part of PuxGameLogic::Init. An attempt chooses a kind, a status and a colour,
 * then a cell that leaves the viruses clearable; a failed attempt does not take back the draws it
 * made. Some cases therefore run a second PuxRand from the same seed beside the generator and
 * compare the states at the end. Layouts are indexed column first with row 0 at the bottom, while
 * stage text lists the top row first.
 */
#include "rules/map/PuxRandomMapGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "TavorSourceDir.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/map/MapInfoParser.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateAddEdge.h"
#include "support/StageMapBuilder.h"

namespace tavor {
namespace {

using Gen = PuxRandomMapGenerator;
using Layout = Gen::Layout;
using Block = MapInfo::Block;
using RandomInfo = Gen::RandomInfo;
using DIR = Gen::DIRECTION_TYPE;
using test::StageMapBuilder;

// Each block gets an empty status list of its own, not a null or shared one, so a status put on
// one block cannot show up on another.
Block MakeBlock(proto::BlockType type, proto::ColorType color, Point at) {
    Block b;
    b.blockType = type;
    b.colorType1 = color;
    b.point = at;
    b.size = {1, 1};
    b.statusInfoList = std::make_shared<MapInfo::StatusList>();
    return b;
}

// An empty layout whose cells carry their own grid positions.
Layout EmptyLayout(std::int32_t w, std::int32_t h) {
    Layout l(static_cast<std::size_t>(w));
    for (std::int32_t x = 0; x < w; ++x)
        for (std::int32_t y = 0; y < h; ++y) l[x].push_back(MakeBlock(proto::BLOCK_TYPE_NONE, proto::COLOR_TYPE_NONE, {x, y}));
    return l;
}

void Put(Layout& l, proto::BlockType type, proto::ColorType color, Point at) { l[at.x][at.y] = MakeBlock(type, color, at); }

// Viruses, walls, boxes and iced bricks in three colours, 5 to 9 attempts
// from row 2 to 4 upward.
RandomInfo RichInfo() {
    RandomInfo r;
    r.blockLineMin = 2;
    r.blockLineMax = 4;
    r.blockNumMin = 5;
    r.blockNumMax = 9;
    // An entry holds a kind, a status, and its lowest and highest weight. An attempt draws one
    // weight per entry between those two, both included, and then picks an entry in proportion. A
    // virus at 4 to 8 therefore outweighs a wall at 1 or 2 without excluding it.
    r.blockWeightList = {{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, 4, 8},
                         {proto::BLOCK_TYPE_GIMMICK_WALL, proto::BLOCK_STATUS_NONE, 1, 2},
                         {proto::BLOCK_TYPE_GIMMICK_WOOD_BOX, proto::BLOCK_STATUS_NONE, 1, 3},
                         {proto::BLOCK_TYPE_GIMMICK_BRICK, proto::BLOCK_STATUS_ICE, 1, 2}};
    r.genNearSameColorPob = 40;
    // The index is the colour's enum value: 1, 3 and 4 share a total weight of 10, while 0 and 2
    // cannot come up.
    r.blockColorWeight = {0, 5, 0, 3, 2};  // red, yellow, green
    return r;
}

Layout FixedLayout() {
    // The rock in row 3 lies inside the range of possible bottom lines, 2 to 4, so the number of
    // free cells depends on the line drawn.
    Layout l = EmptyLayout(6, 10);
    Put(l, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {0, 5});
    Put(l, proto::BLOCK_TYPE_GIMMICK_ROCK, proto::COLOR_TYPE_NONE, {3, 3});
    Put(l, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_YELLOW, {5, 8});
    return l;
}

// Starts from a fresh PuxRand each time, so equal arguments must give equal layouts and no call
// affects the next.
Layout Generate(const RandomInfo& info, const Layout& fixed, std::int32_t seed, std::int32_t w = 6,
                std::int32_t h = 10) {
    PuxRand rand;
    rand.Seed(seed);
    Gen gen(info, rand, w, h);
    return gen.GenerateRandomMap(fixed);
}

TEST(PuxRandomMapGeneratorTest, SameSeedSameLayoutAndOtherSeedsDiffer) {
    const auto fixed = FixedLayout();
    const auto a = Generate(RichInfo(), fixed, 77);
    EXPECT_EQ(a, Generate(RichInfo(), fixed, 77));
    std::int32_t differing = 0;
    for (std::int32_t seed : {78, 79, 1000, -5}) differing += Generate(RichInfo(), fixed, seed) != a ? 1 : 0;
    EXPECT_GE(differing, 3);
    EXPECT_NE(a, fixed);  // something was placed
}

TEST(PuxRandomMapGeneratorTest, LayoutsKeepEveryBoundOverManySeeds) {
    const auto info = RichInfo();
    const auto fixed = FixedLayout();
    const auto fixedBefore = fixed;
    for (std::int32_t seed = 1; seed <= 60; ++seed) {
        PuxRand rand;
        rand.Seed(seed);
        // Built here instead of through Generate, because the bottom line, the attempt count and
        // the free cell list are read back from the generator after the run.
        Gen gen(info, rand, 6, 10);
        const auto out = gen.GenerateRandomMap(fixed);
        ASSERT_EQ(out.size(), 6u);
        ASSERT_EQ(out[0].size(), 10u);
        const auto bottom = gen.GenBottomLine();
        ASSERT_GE(bottom, 2);
        ASSERT_LE(bottom, 4);
        ASSERT_GE(gen.GenBlockTotalNum(), 5);
        ASSERT_LE(gen.GenBlockTotalNum(), 9);
        std::int32_t placed = 0;
        for (std::int32_t x = 0; x < 6; ++x) {
            for (std::int32_t y = 0; y < 10; ++y) {
                const Block& b = out[x][y];
                if (fixed[x][y].blockType != proto::BLOCK_TYPE_NONE) {
                    EXPECT_EQ(b, fixed[x][y]) << "fixed cell " << x << "," << y << " seed " << seed;
                    continue;
                }
                if (b.blockType == proto::BLOCK_TYPE_NONE) continue;
                ++placed;
                EXPECT_GE(y, bottom);
                EXPECT_EQ(b.point, Point(x, y));
                EXPECT_EQ(b.size, Point(1, 1));
                EXPECT_EQ(b.colorType2, proto::COLOR_TYPE_NONE);
                switch (b.blockType) {
                    case proto::BLOCK_TYPE_VIRUS:
                        EXPECT_TRUE(b.colorType1 == proto::COLOR_TYPE_RED || b.colorType1 == proto::COLOR_TYPE_YELLOW ||
                                    b.colorType1 == proto::COLOR_TYPE_GREEN);
                        EXPECT_EQ(b.TopStatus().status, proto::BLOCK_STATUS_NONE);
                        EXPECT_EQ(b.hp, 1);
                        break;
                    case proto::BLOCK_TYPE_GIMMICK_WALL:
                        EXPECT_EQ(b.colorType1, proto::COLOR_TYPE_NONE);
                        break;
                    case proto::BLOCK_TYPE_GIMMICK_WOOD_BOX:
                        EXPECT_GE(b.hp, 1);
                        EXPECT_LE(b.hp, 4);
                        break;
                    case proto::BLOCK_TYPE_GIMMICK_BRICK:
                        ASSERT_EQ(b.statusInfoList->size(), 1u);
                        EXPECT_EQ(b.TopStatus().status, proto::BLOCK_STATUS_ICE);
                        EXPECT_GE(b.TopStatus().value, 1);
                        EXPECT_LE(b.TopStatus().value, 2);
                        break;
                    default:
                        ADD_FAILURE() << "kind outside the weight list: " << b.blockType;
                }
            }
        }
        // The total counts attempts, not blocks. An attempt that finds no kind or no acceptable
        // cell places nothing, so fewer blocks may be on the board.
        EXPECT_LE(placed, gen.GenBlockTotalNum());
        // Free cells left = free cells at the start minus those used.
        std::int32_t freeAtStart = 0;
        for (std::int32_t x = 0; x < 6; ++x)
            for (std::int32_t y = bottom; y < 10; ++y) freeAtStart += fixed[x][y].blockType == proto::BLOCK_TYPE_NONE;
        EXPECT_EQ(static_cast<std::int32_t>(gen.EmptyPosList().size()), freeAtStart - placed);
    }
    EXPECT_EQ(fixed, fixedBefore);
}

// The draws of one attempt, replayed on a second generator with the same seed.
TEST(PuxRandomMapGeneratorTest, DrawsComeInTheirOrder) {
    {
        // A wall: weight, pick, placement chance, cell; no hp, status or colour draw.
        RandomInfo info;
        info.blockLineMin = info.blockLineMax = 1;
        info.blockNumMin = info.blockNumMax = 1;
        info.blockWeightList = {{proto::BLOCK_TYPE_GIMMICK_WALL, proto::BLOCK_STATUS_NONE, 5, 5}};
        info.genNearSameColorPob = 100;
        PuxRand rand, mirror;
        rand.Seed(9);
        mirror.Seed(9);
        Gen gen(info, rand, 3, 4);
        // An empty fixed layout is taken as a board without blocks, here 3 by 4.
        const auto out = gen.GenerateRandomMap({});
        // Range excludes its upper bound, so 1 to 1 inclusive becomes Range(1, 2). It can only
        // give 1 but still counts as a draw, and leaving it out would shift the later values.
        // These first two draws are the bottom line and the number of attempts.
        EXPECT_EQ(mirror.Range(1, 2), 1);
        EXPECT_EQ(mirror.Range(1, 2), 1);
        EXPECT_EQ(mirror.Range(5, 6), 5);
        mirror.Range(0, 5);
        mirror.Range(0, 100);
        // Free cells are listed column by column from the bottom line up, 3 columns * 3 rows = 9.
        // The board has no virus to cut off, so the wall is accepted at the first cell drawn.
        const std::vector<Point> freeCells{{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
        const Point at = freeCells[mirror.Range(0, 9)];
        EXPECT_EQ(out[at.x][at.y].blockType, proto::BLOCK_TYPE_GIMMICK_WALL);
        // Each draw steps the state in the same way whatever its bounds, so equal states show an
        // equal number of draws. That the last bounds match shows in the cell checked above.
        EXPECT_EQ(rand.RandNum(), mirror.RandNum());
        EXPECT_EQ(rand.RandCount(), 6);
    }
    {
        // An iced virus next to a red one: status value, colour, chance, then
        // the neighbours of the red virus (right, left, top, bottom).
        RandomInfo info;
        info.blockLineMin = info.blockLineMax = 0;
        info.blockNumMin = info.blockNumMax = 1;
        info.blockWeightList = {{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_ICE, 3, 3}};
        info.blockColorWeight = {0, 7};
        // A chance of 100 beats any draw from 0 to 99, so the position comes from the neighbours
        // of the red virus and not from the full list of free cells.
        info.genNearSameColorPob = 100;
        Layout fixed = EmptyLayout(5, 5);
        Put(fixed, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {2, 2});
        PuxRand rand, mirror;
        rand.Seed(31);
        mirror.Seed(31);
        Gen gen(info, rand, 5, 5);
        const auto out = gen.GenerateRandomMap(fixed);
        mirror.Range(0, 1);
        mirror.Range(1, 2);
        mirror.Range(3, 4);
        mirror.Range(0, 3);
        const auto ice = mirror.Range(1, 3);
        mirror.Range(0, 7);
        mirror.Range(0, 100);
        const std::vector<Point> near{{3, 2}, {1, 2}, {2, 3}, {2, 1}};
        EXPECT_EQ(Gen::GetEmptyPosListNearSameColor(fixed, proto::COLOR_TYPE_RED, 0), near);
        const Point at = near[mirror.Range(0, 4)];
        const Block& b = out[at.x][at.y];
        EXPECT_EQ(b.blockType, proto::BLOCK_TYPE_VIRUS);
        EXPECT_EQ(b.colorType1, proto::COLOR_TYPE_RED);
        EXPECT_EQ(b.TopStatus().status, proto::BLOCK_STATUS_ICE);
        EXPECT_EQ(b.TopStatus().value, ice);
        EXPECT_EQ(rand.RandNum(), mirror.RandNum());
    }
}

TEST(PuxRandomMapGeneratorTest, FailedAttemptsStillTakeTheirDraws) {
    // Weights that all draw 0: every attempt fails at the kind step, after
    // one weight draw per entry; the layout is the fixed one.
    RandomInfo info;
    info.blockLineMin = info.blockLineMax = 3;  // Range(3, 4): one draw
    info.blockNumMin = info.blockNumMax = 3;
    info.blockWeightList = {{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, 0, 0},
                            {proto::BLOCK_TYPE_GIMMICK_WALL, proto::BLOCK_STATUS_NONE, 0, 0}};
    info.blockColorWeight = {0, 1};
    const auto fixed = FixedLayout();
    PuxRand rand;
    rand.Seed(4);
    Gen gen(info, rand, 6, 10);
    EXPECT_EQ(gen.GenerateRandomMap(fixed), fixed);
    EXPECT_EQ(gen.GenBottomLine(), 3);
    // Two setup draws plus 3 attempts * 2 weights = 8. No pick is drawn when the weights sum to 0.
    EXPECT_EQ(rand.RandCount(), 2 + 3 * 2);

    // No free cell: weights, pick and colour are drawn, the position is not.
    info.blockWeightList = {{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, 1, 1}};
    info.blockLineMin = info.blockLineMax = 10;  // above the board
    rand.Seed(4);
    Gen full(info, rand, 6, 10);
    EXPECT_EQ(full.GenerateRandomMap(fixed), fixed);
    EXPECT_TRUE(full.EmptyPosList().empty());
    EXPECT_EQ(rand.RandCount(), 2 + 3 * 3);  // weight Range(1, 2), pick Range(0, 1), colour Range(0, 1)
}

TEST(PuxRandomMapGeneratorTest, MalformedParametersNeitherCrashNorStall) {
    RandomInfo info = RichInfo();
    // blockNumMax + 1 wraps: the attempt count drawn is far above any board.
    info.blockNumMin = MapInfo::MaxBoardCells;
    // Range with min above max gives min plus the size of a remainder, so the count comes out far
    // above MaxAttempts, and GenBlockTotalNum reports it uncut. The run needs a limit apart from
    // this number to end in time.
    info.blockNumMax = std::numeric_limits<std::int32_t>::min();
    info.blockLineMin = -7;  // a bottom line below the board
    info.blockLineMax = -7;
    // The highest weight plus one wraps to INT32_MIN, so this entry can draw a weight as large as
    // INT32_MAX. A total kept in 32 bits could overflow once the other weights are added.
    info.blockWeightList.push_back({proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, 0,
                                    std::numeric_limits<std::int32_t>::max()});
    PuxRand rand;
    rand.Seed(12);
    Gen gen(info, rand, 6, 10);
    const auto out = gen.GenerateRandomMap(FixedLayout());
    EXPECT_GT(gen.GenBlockTotalNum(), Gen::MaxAttempts);
    EXPECT_EQ(gen.GenBottomLine(), -7);
    EXPECT_EQ(out.size(), 6u);
    std::int32_t placed = 0;
    for (const auto& column : out)
        for (const auto& b : column) placed += b.blockType != proto::BLOCK_TYPE_NONE;
    EXPECT_GT(placed, 3);
    EXPECT_LE(placed, 60);

    // A board without cells gives an absent layout.
    PuxRand r2;
    Gen none(RichInfo(), r2, 0, 5);
    EXPECT_TRUE(none.GenerateRandomMap(FixedLayout()).empty());
}

TEST(PuxRandomMapGeneratorTest, RepeatedRefusalsTakeTheSameDrawsAsFullTests) {
    // Walls refused at most cells (each would cut a virus off), many attempts:
    // the generator's own run must match a step-by-step run on a separate
    // layout, which always runs the full tests.
    RandomInfo info;
    info.blockLineMin = info.blockLineMax = 0;
    info.blockNumMin = info.blockNumMax = 40;
    info.blockWeightList = {{proto::BLOCK_TYPE_GIMMICK_WALL, proto::BLOCK_STATUS_NONE, 3, 3},
                            {proto::BLOCK_TYPE_VIRUS, proto::BLOCK_STATUS_NONE, 1, 1}};
    info.blockColorWeight = {0, 1, 1};
    Layout fixed = EmptyLayout(3, 3);
    Put(fixed, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {1, 1});
    std::int32_t refusedWithFreeCells = 0;
    for (std::int32_t seed : {2, 3, 5}) {
        PuxRand a;
        a.Seed(seed);
        Gen gen(info, a, 3, 3);
        const auto out = gen.GenerateRandomMap(fixed);

        PuxRand b;
        b.Seed(seed);
        Gen steps(info, b, 3, 3);
        // Reset prepares the run with the setup draws that GenerateRandomMap makes by itself
        // above. Without them the step-by-step run would start at another point of the sequence.
        steps.Reset(fixed);
        Layout layout = steps.GenMap();
        for (std::int32_t i = 0; i < steps.GenBlockTotalNum(); ++i) {
            Block block = MakeBlock(proto::BLOCK_TYPE_NONE, proto::COLOR_TYPE_NONE, {0, 0});
            // The order matters: a colour is drawn only after a kind was found, as in the
            // generator's own run. Swapping the two, or drawing a colour after a failed kind,
            // would move b away from a.
            if (!steps.TrySetBlockTypeWithStatus(block) || !steps.TrySetBlockColor(block)) continue;
            // Read before the call, so that a refusal with cells left, where the clearing test
            // decided, is told apart from one caused by a full board.
            const bool freeCellsLeft = !steps.EmptyPosList().empty();
            if (!steps.TrySetBlockPosition(block, layout)) {
                refusedWithFreeCells += freeCellsLeft;
                continue;
            }
            // TrySetBlockPosition fills in block.point and leaves storing to the caller. The block
            // enters the layout here, so that the next attempt is tested against it.
            layout[block.point.x][block.point.y] = block;
        }
        EXPECT_EQ(out, layout) << seed;
        EXPECT_EQ(a.RandNum(), b.RandNum()) << seed;
        EXPECT_EQ(a.RandCount(), b.RandCount()) << seed;
    }
    EXPECT_GE(refusedWithFreeCells, 6);  // the repeats really happened
}

TEST(PuxRandomMapGeneratorTest, ClearingTest) {
    // One column, three rows, a virus in row 0.
    Layout column = EmptyLayout(1, 3);
    Put(column, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {0, 0});
    // Two cells in line with the virus that can be filled are enough. One is not, as the wall in
    // row 2 shows below.
    EXPECT_TRUE(Gen::CanBreakPos(column, column[0][0]));  // two empty cells above: a run of 2

    PuxRand rand;
    Block wall = MakeBlock(proto::BLOCK_TYPE_GIMMICK_WALL, proto::COLOR_TYPE_NONE, {0, 0});
    const auto before = column;
    // On a board one column wide the virus has nothing beside it. A wall in row 1 leaves it a run
    // of 0, so the only candidate is refused.
    EXPECT_FALSE(Gen::TrySetRandomBreakablePos(wall, column, {{0, 1}}, rand));
    EXPECT_EQ(column, before);  // every trial is undone
    // Row 2 leaves the virus a single empty cell above it: refused as well.
    EXPECT_FALSE(Gen::TrySetRandomBreakablePos(wall, column, {{0, 1}, {0, 2}}, rand));
    Layout wide = EmptyLayout(5, 3);
    Put(wide, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {0, 0});
    ASSERT_TRUE(Gen::TrySetRandomBreakablePos(wall, wide, {{0, 1}}, rand));  // the row still clears it
    EXPECT_EQ(wall.point, Point(0, 1));
    EXPECT_EQ(wide[0][1].blockType, proto::BLOCK_TYPE_NONE);  // the caller stores the block

    // A virus boxed in by walls and the edge fails at that cell and takes another.
    Layout box = EmptyLayout(3, 3);
    // With walls to the right and above, and the board's edge on the other two sides, (0, 0) has a
    // run of 0 in each direction.
    Put(box, proto::BLOCK_TYPE_GIMMICK_WALL, proto::COLOR_TYPE_NONE, {1, 0});
    Put(box, proto::BLOCK_TYPE_GIMMICK_WALL, proto::COLOR_TYPE_NONE, {0, 1});
    Block virus = MakeBlock(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_BLUE, {0, 0});
    EXPECT_FALSE(Gen::CanBreakPos(box, virus));
    rand.Seed(1);
    // Whichever candidate is drawn first, the result is (2, 2): after a cell that fails, another
    // is tried, and the call returns false only when none is left.
    ASSERT_TRUE(Gen::TrySetRandomBreakablePos(virus, box, {{0, 0}, {2, 2}}, rand));
    EXPECT_EQ(virus.point, Point(2, 2));
    EXPECT_FALSE(Gen::TrySetRandomBreakablePos(virus, box, {{0, 0}}, rand));
    EXPECT_FALSE(Gen::TrySetRandomBreakablePos(virus, box, {}, rand));
    EXPECT_FALSE(Gen::CanBreakPos({}, virus));
}

TEST(PuxRandomMapGeneratorTest, RunCountsAlongARow) {
    struct Case {
        proto::BlockType fourthType;
        proto::ColorType fourthColor;
        std::int32_t right;
    };
    // Red virus, empty, red pill, <fourth>, empty.
    const Case cases[] = {
        {proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_BLUE, 2},     // another colour stops the walk
        {proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RAINBOW, 3},  // rainbow is passed over, uncounted
        {proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, 3},      // same-colour virus: no count
        {proto::BLOCK_TYPE_GIMMICK_WALL, proto::COLOR_TYPE_NONE, 2},
        {proto::BLOCK_TYPE_GIMMICK_WOOD_BOX, proto::COLOR_TYPE_NONE, 2},  // breaks by its neighbours: stops
    };
    for (const auto& c : cases) {
        // The walk goes right from the virus and counts the empty cell and the red pill, which
        // makes 2. A fourth cell that stops the walk leaves it at 2; one that is passed over
        // uncounted lets it reach the last empty cell, which makes 3.
        Layout row = EmptyLayout(5, 1);
        Put(row, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {0, 0});
        Put(row, proto::BLOCK_TYPE_PILL_ONE, proto::COLOR_TYPE_RED, {2, 0});
        Put(row, c.fourthType, c.fourthColor, {3, 0});
        EXPECT_EQ(Gen::GetNumOfBreakablePosInDir(row, row[0][0], DIR::RIGHT), c.right) << c.fourthType << "/" << c.fourthColor;
        EXPECT_EQ(Gen::GetNumOfBreakablePosInDir(row, row[0][0], DIR::LEFT), 0);
        EXPECT_EQ(Gen::GetNumOfBreakablePosInDir(row, row[0][0], DIR::NONE), 0);
    }
    EXPECT_EQ(Gen::GetDirVector(DIR::TOP), Point(0, 1));
    EXPECT_EQ(Gen::GetDirVector(DIR::BOTTOM), Point(0, -1));
    EXPECT_EQ(Gen::GetDirVector(static_cast<DIR>(3)), Point(0, 0));
}

TEST(PuxRandomMapGeneratorTest, NearSameColourCandidates) {
    Layout l = EmptyLayout(3, 4);
    Put(l, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {0, 2});
    Put(l, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {2, 2});
    Put(l, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED, {1, 0});  // on the bottom line: not a source
    Put(l, proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_BLUE, {1, 3});
    // Sources are visited column by column, and each lists its empty neighbours right, left, top,
    // bottom. (0, 2) gives (1, 2), (0, 3) and (0, 1); (2, 2) gives (1, 2), (2, 3) and (2, 1). The
    // double entry is kept, so a cell between two reds is twice as likely to be drawn.
    const std::vector<Point> expected{{1, 2}, {0, 3}, {0, 1}, {1, 2}, {2, 3}, {2, 1}};
    EXPECT_EQ(Gen::GetEmptyPosListNearSameColor(l, proto::COLOR_TYPE_RED, 0), expected);  // (1, 2) twice
    // A source must lie strictly above the bottom line, so the cell under it is at lowest on that
    // line. With the line at 3, the reds in row 2 no longer count.
    EXPECT_TRUE(Gen::GetEmptyPosListNearSameColor(l, proto::COLOR_TYPE_RED, 3).empty());
    EXPECT_EQ(Gen::GetEmptyPosListNearSameColor(l, proto::COLOR_TYPE_RED, -9).size(), 9u);  // (1, 0) adds 3
    EXPECT_TRUE(Gen::GetEmptyPosListNearSameColor({}, proto::COLOR_TYPE_RED, 0).empty());
}

// ---- Loading ----------------------------------------------------------------

std::shared_ptr<MapInfo> RandomStage() {
    StageMapBuilder b(6, 10);
    // The first string is row 9, so Y stands at (4, 7), R at (0, 4) and the third block at (3, 2).
    b.Rows({"......", "......", "....Y.", "......", "......", "R.....", "......", "...%..", "......", "......"});
    b.Rule().mapGeneration.randomInfo = RichInfo();
    b.Rule().statusCloudShowMin = b.Rule().statusCloudShowMax = 1.0f;
    b.Rule().statusCloudHideMin = b.Rule().statusCloudHideMax = 3.0f;
    return std::make_shared<MapInfo>(b.Build());
}

TEST(PuxRandomMapGeneratorTest, LoadingAStageWithRandomBlocksUsesTheGenerator) {
    auto stage = RandomStage();
    // Copied because Init writes the generated layout back into stage->startMap. The prediction
    // below must start from the same fixed layout and the same seed that Init gets.
    const auto original = stage->startMap;
    PuxRand rand;
    rand.Seed(21);
    Gen gen(stage->rule.mapGeneration.randomInfo, rand, stage->width, stage->height);
    const auto expected = gen.GenerateRandomMap(original);
    ASSERT_NE(expected, original);

    PuxGameLogic logic;
    logic.Init(stage, 21);
    EXPECT_EQ(stage->startMap, expected);  // stored into the stage
    std::int32_t blocks = 0;
    for (std::int32_t x = 0; x < 6; ++x) {
        for (std::int32_t y = 0; y < 10; ++y) {
            const auto& cell = logic.MainCellData.At(x, y);
            if (expected[x][y].blockType == proto::BLOCK_TYPE_NONE) {
                EXPECT_FALSE(cell.block) << x << "," << y;
                continue;
            }
            ++blocks;
            ASSERT_TRUE(cell.block) << x << "," << y;
            EXPECT_EQ(cell.block->blockData.blockType, expected[x][y].blockType);
            EXPECT_EQ(cell.block->blockData.colorType1, expected[x][y].colorType1);
        }
    }
    // No block here covers more than one cell, so blocks and filled cells must be equal in number.
    EXPECT_EQ(static_cast<std::int32_t>(logic.ListBlock().size()), blocks);
    // The generator's draws come first, the rest of the load after them.
    // The generator's draws are the only draws of this load.
    EXPECT_EQ(logic.puxRand().RandNum(), rand.RandNum());
    for (const auto c : logic.PlayColor())
        EXPECT_TRUE(c == proto::COLOR_TYPE_RED || c == proto::COLOR_TYPE_YELLOW || c == proto::COLOR_TYPE_GREEN);

    // Without a minimum count the start map stays as given and nothing is drawn.
    auto plain = RandomStage();
    // blockNumMin alone switches the generator off: the weights and colours of RichInfo are still
    // there, yet only the three fixed blocks are loaded.
    plain->rule.mapGeneration.randomInfo.blockNumMin = 0;
    PuxGameLogic other;
    other.Init(plain, 21);
    EXPECT_EQ(plain->startMap, original);
    EXPECT_EQ(other.puxRand().RandCount(), 0);
    EXPECT_EQ(other.ListBlock().size(), 3u);
}

TEST(PuxRandomMapGeneratorTest, LoadsASampleStageFromItsBytes) {
    StageMapBuilder b(4, 5);
    b.Rows({"B..#",
            ".y..",
            "..R.",
            "....",
            "R..B"});
    b.Pill(1, 1, proto::ROTATION_TYPE_0, proto::COLOR_TYPE_PINK, proto::COLOR_TYPE_YELLOW);
    b.HEdge(2, 3, proto::EDGE_TYPE_CHAIN_SILVER);
    b.Rule().statusCloudShowMin = b.Rule().statusCloudShowMax = 1.0f;
    b.Rule().statusCloudHideMin = b.Rule().statusCloudHideMax = 3.0f;
    // Goes through bytes and the parser, where RandomStage hands its MapInfo over directly, so
    // this also checks that builder and parser agree on the format.
    const auto stage = MapInfoParser::ReadMapFromBytes(b.Bytes());
    ASSERT_TRUE(stage);

    PuxGameLogic logic;
    logic.Init(stage, 3);
    ASSERT_EQ(logic.Width(), 4);
    ASSERT_EQ(logic.Height(), 5);
    // Colours in the order first met, row 0 first.
    EXPECT_EQ(logic.PlayColor(), (std::vector<proto::ColorType>{proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE,
                                                                 proto::COLOR_TYPE_PINK, proto::COLOR_TYPE_YELLOW}));
    const auto at = [&](std::int32_t x, std::int32_t y) { return logic.MainCellData.At(x, y).block; };
    ASSERT_TRUE(at(0, 0) && at(3, 0) && at(2, 2) && at(0, 4) && at(3, 4) && at(1, 3));
    EXPECT_EQ(at(0, 0)->blockData.blockType, proto::BLOCK_TYPE_VIRUS);
    EXPECT_EQ(at(3, 0)->blockData.colorType1, proto::COLOR_TYPE_BLUE);
    EXPECT_EQ(at(3, 4)->blockData.blockType, proto::BLOCK_TYPE_GIMMICK_WALL);
    EXPECT_EQ(at(1, 3)->blockData.blockType, proto::BLOCK_TYPE_PILL_ONE);
    ASSERT_TRUE(at(1, 1));
    EXPECT_EQ(at(1, 1), at(2, 1));  // one two-cell pill
    EXPECT_EQ(logic.MainCellData.At(1, 1).color, proto::COLOR_TYPE_PINK);
    EXPECT_EQ(logic.MainCellData.At(2, 1).color, proto::COLOR_TYPE_YELLOW);
    EXPECT_FALSE(at(1, 0));
    EXPECT_TRUE(logic.edgeHData.At(2, 3).edge);
    EXPECT_EQ(stage->mapVirusCount, 4);

    // The cell record sorts before the edge record. If that order changed, the casts would give
    // null and the assert would stop the test before either is read.
    const auto records = logic.UpdateResult().SortedList();
    ASSERT_EQ(records.size(), 2u);
    const auto* cells = dynamic_cast<const PuxUpdateAddCell*>(records[0].get());
    const auto* edges = dynamic_cast<const PuxUpdateAddEdge*>(records[1].get());
    ASSERT_TRUE(cells && edges);
    EXPECT_EQ(cells->data.size(), 8u);  // 4 viruses, a wall, a one-cell pill, two pill halves
    for (const auto& e : cells->data) EXPECT_TRUE(e.inStartMap);
    ASSERT_EQ(edges->data.size(), 1u);
    EXPECT_EQ(edges->data[0].pos, Point(2, 3));
}

std::shared_ptr<MapInfo> ReadSampleStage(const char* name) {
    const char* root = TAVOR_SOURCE_DIR;
    if (!root) return nullptr;
    std::ifstream in(std::filesystem::path(root) / "resources" / "stages" / name, std::ios::binary);
    // Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that
    // cannot be opened leaves an empty vector, which still goes to the parser.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return MapInfoParser::ReadMapFromBytes(bytes);
}

TEST(PuxRandomMapGeneratorTest, SampleStageFilesLoad) {
    // Nine viruses on a 7 × 10 board, rows given top first.
    const auto classic = ReadSampleStage("classic-virus.map");
    ASSERT_TRUE(classic) << "TAVOR_SOURCE_DIR must name the source tree";
    PuxGameLogic logic;
    logic.Init(classic, 1);
    EXPECT_EQ(logic.PlayColor(), (std::vector<proto::ColorType>{proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_YELLOW,
                                                                 proto::COLOR_TYPE_RED}));
    EXPECT_EQ(classic->mapVirusCount, 9);
    ASSERT_TRUE(logic.MainCellData.At(1, 3).block);
    EXPECT_EQ(logic.MainCellData.At(1, 3).block->blockData.colorType1, proto::COLOR_TYPE_BLUE);
    EXPECT_FALSE(logic.MainCellData.At(0, 3).block);
    const auto records = logic.UpdateResult().SortedList();
    ASSERT_EQ(records.size(), 2u);
    const auto* cells = dynamic_cast<const PuxUpdateAddCell*>(records[0].get());
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->data.size(), 9u);
    EXPECT_EQ(logic.puxRand().RandCount(), 0);  // no random layout asked for

    // The versus field asks for 10 to 16 random blocks from row 4 to 6 upward.
    const auto load = [](std::int32_t seed) {
        // Read from disk for each load, because Init stores the generated layout in the stage. A
        // stage used twice would enter its second load with the first one's random blocks already
        // fixed.
        auto stage = ReadSampleStage("random-layout.map");
        auto logic = std::make_unique<PuxGameLogic>();
        logic->Init(stage, seed);
        return std::make_pair(stage, std::move(logic));
    };
    const auto fixed = ReadSampleStage("random-layout.map");
    ASSERT_TRUE(fixed);
    // Guards the rest of the test: with a minimum of 0 no block would be added, and the comparison
    // would say nothing about the generator.
    ASSERT_GT(fixed->rule.mapGeneration.randomInfo.blockNumMin, 0);
    const auto [stage, board] = load(7);
    EXPECT_EQ(stage->startMap, load(7).first->startMap);
    EXPECT_NE(stage->startMap, load(8).first->startMap);
    std::int32_t added = 0;
    for (std::int32_t x = 0; x < stage->width; ++x) {
        for (std::int32_t y = 0; y < stage->height; ++y) {
            const auto& before = fixed->startMap[x][y];
            const auto& after = stage->startMap[x][y];
            const auto& cell = board->MainCellData.At(x, y);
            if (before.blockType != proto::BLOCK_TYPE_NONE) {
                EXPECT_EQ(after, before);
                EXPECT_TRUE(cell.block);
                continue;
            }
            if (after.blockType == proto::BLOCK_TYPE_NONE) {
                EXPECT_FALSE(cell.block);
                continue;
            }
            ++added;
            // 4 is the lowest bottom line the stage allows. The line drawn may also be 5 or 6,
            // which this bound does not tell apart.
            EXPECT_GE(y, 4);
            EXPECT_TRUE(after.blockType == proto::BLOCK_TYPE_VIRUS || after.blockType == proto::BLOCK_TYPE_GIMMICK_BRICK);
            if (after.blockType == proto::BLOCK_TYPE_VIRUS) {
                EXPECT_GE(after.colorType1, proto::COLOR_TYPE_RED);
                EXPECT_LE(after.colorType1, proto::COLOR_TYPE_GREEN);
            }
            ASSERT_TRUE(cell.block);
            EXPECT_EQ(cell.block->blockData.blockType, after.blockType);
        }
    }
    EXPECT_GE(added, 1);
    EXPECT_LE(added, 16);
    // mapVirusCount must include the random viruses, so it has to be taken after the generator has
    // run.
    EXPECT_EQ(stage->mapVirusCount, board->GetNumOfVirusesInMap());
    for (const auto c : board->PlayColor()) EXPECT_TRUE(c >= proto::COLOR_TYPE_RED && c <= proto::COLOR_TYPE_GREEN);
}

}  // namespace
}  // namespace tavor
