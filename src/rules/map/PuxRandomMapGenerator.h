#pragma once
// Builds a random start layout for a stage that asks for one: the fixed
// blocks stay, and a random number of random blocks is added on free cells
// from a random row upward. A block is only placed where a simple clearing
// test says the layout stays clearable (the block itself, or, for a block
// that cannot be broken, every breakable block within three cells of it).
//
// Every draw comes from the board's generator in a fixed order (bottom line,
// attempt count, then per attempt: kind weights, kind pick, hit points,
// status value, colour, placement chance, candidate cells), so a seed gives
// one layout. Attempts that fail are dropped, never retried.
//
// Layouts are indexed [x][y]; the column count is the outer length and the
// row count the length of the first column. Row 0 is the near end.
//
// Threading: main thread only, one generator per stage load. The generator
// refers to the board's generator, which must outlive it.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/containers/Point.h"
#include "rules/PuxRand.h"
#include "rules/RulesProto.h"
#include "rules/map/MapInfo.h"

namespace tavor {

class PuxRandomMapGenerator {
public:
    enum class DIRECTION_TYPE : std::int32_t { NONE = 0, LEFT = 1, RIGHT = 2, TOP = 4, BOTTOM = 8 };

    using Block = MapInfo::Block;
    using Layout = MapGrid<MapInfo::Block>;
    using Marks = std::vector<std::vector<bool>>;
    using RandomInfo = MapInfo::Rule::MapGeneration::Random;

    // The order in which neighbours are visited by every test below.
    static constexpr std::array<DIRECTION_TYPE, 4> DirTypes{DIRECTION_TYPE::RIGHT, DIRECTION_TYPE::LEFT,
                                                            DIRECTION_TYPE::TOP, DIRECTION_TYPE::BOTTOM};

    // Upper bound of placement attempts, whatever the parameters draw: a
    // well-formed stage never asks for more than the cells of the largest
    // board, and a malformed one must not stall the load.
    static constexpr std::int32_t MaxAttempts = MapInfo::MaxBoardCells;

    PuxRandomMapGenerator(const RandomInfo& randomInfo, PuxRand& rand, std::int32_t width, std::int32_t height);

    // A new width × height layout: the fixed layout's cells (copies sharing
    // their status lists) plus the random blocks. `fixedMap` is not changed.
    // Starts from Reset on every call. A width or height below 1 gives an
    // absent (empty) layout, after the same draws of the bottom line and the
    // attempt count.
    Layout GenerateRandomMap(const Layout& fixedMap);

    // ---- Steps of GenerateRandomMap ------------------------------------------
    void Reset(const Layout& fixedMap);
    void GenerateBlockList();
    bool TrySetBlockTypeWithStatus(Block& block);
    bool TrySetBlockColor(Block& block);
    bool TrySetBlockPosition(Block& block, Layout& layout);

    // ---- Shared operations on a layout -----------------------------------------
    // Free cells next to blocks of `color` that lie strictly above the bottom
    // line; a cell next to n such blocks is listed n times.
    static std::vector<Point> GetEmptyPosListNearSameColor(const Layout& layout, proto::ColorType color,
                                                           std::int32_t bottomLine);
    // Tries candidate cells in random order until one passes the clearing
    // test; the layout is restored after each trial. On success the block's
    // `point` is the accepted cell.
    static bool TrySetRandomBreakablePos(Block& block, Layout& layout, const std::vector<Point>& points,
                                         PuxRand& rand);
    static bool TrySetRandomPos(Block& block, const std::vector<Point>& points, PuxRand& rand);
    // Whether the block, placed at its `point`, could be cleared. Works on a
    // scratch copy; the layout is never changed.
    static bool CanBreakPos(const Layout& layout, const Block& block);
    // The recursive test on the scratch layout. `block` is a value: cells the
    // test clears in the scratch layout do not change the block under test.
    static bool CanBreakPosInternal(Layout& scratch, Block block, Marks& marks);
    static std::int32_t GetNumOfBreakablePosInDir(const Layout& layout, const Block& block, DIRECTION_TYPE dir);
    static Point GetDirVector(DIRECTION_TYPE dir);
    static bool IsPointInMap(const Layout& layout, Point point);
    static bool IsEmptyPos(const Layout& layout, Point point);

    // ---- State, for the owner and tests ----------------------------------------
    const std::vector<Point>& EmptyPosList() const { return _emptyPosList; }
    const Layout& GenMap() const { return _genMap; }
    std::int32_t GenBottomLine() const { return _genBottomLine; }
    // The attempt count as drawn, before the MaxAttempts bound.
    std::int32_t GenBlockTotalNum() const { return _genBlockTotalNum; }

private:
    // TrySetRandomBreakablePos over the free cells. A block refused at every
    // free cell stays refused until the layout changes, so a repeat takes the
    // same draws without the tests: attempts that cannot fit cost no more
    // than their draws.
    bool TryFreeCells(Block& block, Layout& layout);

    std::vector<Point> _emptyPosList;
    RandomInfo _randomInfo;
    PuxRand& _rand;
    std::int32_t _width = 0;
    std::int32_t _height = 0;
    Layout _genMap;
    std::int32_t _genBottomLine = 0;
    std::int32_t _genBlockTotalNum = 0;
    // Blocks refused at every free cell since the layout last changed.
    std::vector<Block> _refusedOnFreeCells;
};

}  // namespace tavor
