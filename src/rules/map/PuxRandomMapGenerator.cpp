/*
 * Fills a board with random blocks: fixed cells are copied first, then each attempt draws a type,
 * a colour and a cell. That order is needed because the colour depends on the type, and the cell
 * search depends on both. A breakable block is kept only where a trial placement shows it can be
 * cleared; an unbreakable one only where no breakable block close by becomes unclearable. The
 * board, the free cells and the remembered refusals are shared state that must change together on
 * a placement. Random draws come in sequence, so an added or dropped draw shifts the ones after
 * it.
 */
#include "rules/map/PuxRandomMapGenerator.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "rules/logic/PuxGameLogic.h"

namespace tavor {

namespace {

// Parameters are stage data; sums and bounds wrap in 32 bits instead of
// overflowing.
std::int32_t AddWrap(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t SubWrap(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t ColumnCount(const PuxRandomMapGenerator::Layout& layout) {
    return static_cast<std::int32_t>(layout.size());
}

// The height comes from the first column alone, so code indexing another column must check that
// column's own length when the layout may be ragged.
std::int32_t RowCount(const PuxRandomMapGenerator::Layout& layout) {
    return layout.empty() ? 0 : static_cast<std::int32_t>(layout[0].size());
}

// Removes one occurrence and leaves later duplicates in place; a point that is not in the list
// changes nothing.
void RemoveFirst(std::vector<Point>& points, Point p) {
    const auto it = std::find(points.begin(), points.end(), p);
    if (it != points.end()) points.erase(it);
}

PuxRandomMapGenerator::Block NewEmptyBlock() {
    PuxRandomMapGenerator::Block b;
    b.size = Point(1, 1);
    // Each new block gets a list of its own, so a status added to one does not show up in another.
    b.statusInfoList = std::make_shared<MapInfo::StatusList>();
    return b;
}

}  // namespace

PuxRandomMapGenerator::PuxRandomMapGenerator(const RandomInfo& randomInfo, PuxRand& rand, std::int32_t width,
                                             std::int32_t height)
    : _randomInfo(randomInfo), _rand(rand), _width(width), _height(height) {}

// Returns a copy of the board. Reset clears the state of the previous run, so the call can be
// repeated, but the random source moves on and is not rewound.
PuxRandomMapGenerator::Layout PuxRandomMapGenerator::GenerateRandomMap(const Layout& fixedMap) {
    Reset(fixedMap);
    GenerateBlockList();
    return _genMap;
}

// Both draws happen before the size check, so a board without cells uses them up too. Afterwards
// _emptyPosList holds the empty cells of _genMap from row _genBottomLine upwards, column by
// column.
void PuxRandomMapGenerator::Reset(const Layout& fixedMap) {
    _emptyPosList.clear();
    _refusedOnFreeCells.clear();
    // The upper bound of Range is exclusive, hence the added 1: limits of 2 and 4 call Range(2, 5)
    // and give 2, 3 or 4.
    _genBottomLine = _rand.Range(_randomInfo.blockLineMin, AddWrap(_randomInfo.blockLineMax, 1));
    _genBlockTotalNum = _rand.Range(_randomInfo.blockNumMin, AddWrap(_randomInfo.blockNumMax, 1));

    _genMap.clear();
    if (_width < 1 || _height < 1) return;
    const std::int32_t fixedColumns = ColumnCount(fixedMap);
    const std::int32_t fixedRows = RowCount(fixedMap);
    _genMap.assign(static_cast<std::size_t>(_width), {});
    for (std::int32_t x = 0; x < _width; ++x) {
        auto& column = _genMap[static_cast<std::size_t>(x)];
        column.reserve(static_cast<std::size_t>(_height));
        for (std::int32_t y = 0; y < _height; ++y) {
            // A fixed column may be shorter than the first one; only cells it
            // really holds are copied.
            const bool fixedCell = x < fixedColumns && y < fixedRows &&
                                   static_cast<std::size_t>(y) < fixedMap[static_cast<std::size_t>(x)].size();
            if (fixedCell) {
                column.push_back(fixedMap[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
            } else {
                Block b = NewEmptyBlock();
                b.point = Point(x, y);
                column.push_back(std::move(b));
            }
            // Fixed cells that are empty count as free too. Empty cells in rows below the bottom
            // line are left out and stay empty.
            if (y >= _genBottomLine && column.back().blockType == proto::BLOCK_TYPE_NONE)
                _emptyPosList.emplace_back(x, y);
        }
    }
}

void PuxRandomMapGenerator::GenerateBlockList() {
    // This counts attempts, not blocks: an attempt that fails at any step is not repeated, so the
    // board can end up with fewer blocks than drawn. A total of 0 or less places nothing.
    const std::int32_t attempts = std::min(_genBlockTotalNum, MaxAttempts);
    for (std::int32_t i = 0; i < attempts; ++i) {
        Block block = NewEmptyBlock();
        if (!TrySetBlockTypeWithStatus(block)) continue;
        if (!TrySetBlockColor(block)) continue;
        if (!TrySetBlockPosition(block, _genMap)) continue;
        // The search restores every cell it tries, so this write is what really puts the block on
        // the board. It must follow a successful search, which has already taken the cell off the
        // free list.
        _genMap[static_cast<std::size_t>(block.point.x)][static_cast<std::size_t>(block.point.y)] = block;
    }
}

// Draws a fresh weight for every entry, then picks one entry in proportion to those weights. It
// fails when no entry is reached, as with an empty list, and the attempt is then dropped.
bool PuxRandomMapGenerator::TrySetBlockTypeWithStatus(Block& block) {
    const auto& entries = _randomInfo.blockWeightList;
    std::vector<std::int32_t> weights;
    weights.reserve(entries.size());
    std::int32_t sum = 0;
    for (const auto& e : entries) {
        weights.push_back(_rand.Range(e.wMin, AddWrap(e.wMax, 1)));
        sum = AddWrap(sum, weights.back());
    }
    std::int32_t r = _rand.Range(0, sum);
    const MapInfo::Rule::MapGeneration::Random::BlockWeight* chosen = nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Walks the weights as adjoining intervals. With weights 3, 5, 2 and r = 6, the first
        // entry fails (3 > 6) and leaves r = 3; the second matches (5 > 3).
        if (weights[i] > r) {
            chosen = &entries[i];
            break;
        }
        r = SubWrap(r, weights[i]);
    }
    if (!chosen) return false;

    block.blockType = chosen->blockType;
    block.hp = PuxGameLogic::GetRandomHp(chosen->blockType, _rand);
    block.ClearStatus();
    const auto status = chosen->blockStatus;
    // ICE and BOX get a value of 1 or 2; other statuses get 0 and use no draw.
    const std::int32_t value =
        (status == proto::BLOCK_STATUS_ICE || status == proto::BLOCK_STATUS_BOX) ? _rand.Range(1, 3) : 0;
    block.AddStatus(status, value);
    return true;
}

// Needs the block type to be set already. A type without colour succeeds at once and takes no
// draw; a coloured type fails when no weight is reached.
bool PuxRandomMapGenerator::TrySetBlockColor(Block& block) {
    block.colorType2 = proto::COLOR_TYPE_NONE;
    if (!PuxGameLogic::IsBlockWithColor(block.blockType)) {
        block.colorType1 = proto::COLOR_TYPE_NONE;
        return true;
    }
    const auto& weights = _randomInfo.blockColorWeight;
    std::int32_t sum = 0;
    for (const auto w : weights) sum = AddWrap(sum, w);
    std::int32_t r = _rand.Range(0, sum);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // A zero weight must not be chosen even if r is negative, when 0 > r would hold.
        if (weights[i] == 0) continue;
        if (weights[i] > r) {
            // The index in the weight list is the colour's numeric value. Weights 0, 4, 6 with r =
            // 5 skip index 0, reduce r to 1 at index 1 and choose colour 2.
            block.colorType1 = static_cast<proto::ColorType>(i);
            return true;
        }
        r = SubWrap(r, weights[i]);
    }
    return false;
}

bool PuxRandomMapGenerator::TrySetBlockPosition(Block& block, Layout& layout) {
    if (_emptyPosList.empty()) return false;
    // Gives 0 to 99, so genNearSameColorPob acts as a percentage: 30 accepts the draws 0 to 29. It
    // is drawn for colourless blocks as well.
    const std::int32_t p = _rand.Range(0, 100);
    bool placed = false;
    if (p < _randomInfo.genNearSameColorPob && PuxGameLogic::IsBlockWithColor(block.blockType)) {
        const auto near = GetEmptyPosListNearSameColor(layout, block.colorType1, _genBottomLine);
        // Cells beside the same colour are only a preference; if none of them is acceptable, all
        // free cells are tried.
        placed = TrySetRandomBreakablePos(block, layout, near, _rand) || TryFreeCells(block, layout);
    } else {
        placed = TryFreeCells(block, layout);
    }
    if (placed) {
        RemoveFirst(_emptyPosList, block.point);
        // The layout changes with this block: earlier refusals no longer hold.
        _refusedOnFreeCells.clear();
    }
    return placed;
}

namespace {

// The fields of a block that the clearing test reads (its point is the cell
// under trial).
bool SameForClearingTest(const MapInfo::Block& a, const MapInfo::Block& b) {
    // Two blocks that agree here must get the same verdict on every cell. If the clearing test
    // starts to depend on another field, compare it here too, or a refusal would be reused for a
    // block that could fit.
    return a.blockType == b.blockType && a.colorType1 == b.colorType1 && a.hp == b.hp &&
           a.attribute == b.attribute && a.TopStatus().status == b.TopStatus().status;
}

}  // namespace

// Tries all free cells, and remembers blocks that fit nowhere until the next placement. A full
// refusal over 3 cells draws Range(0, 3), Range(0, 2) and Range(0, 1), since each pass drops one
// candidate; the shortcut below repeats exactly those draws to keep later results the same.
bool PuxRandomMapGenerator::TryFreeCells(Block& block, Layout& layout) {
    // Only the generator's own layout changes solely through placements.
    if (&layout != &_genMap) return TrySetRandomBreakablePos(block, layout, _emptyPosList, _rand);
    const auto refused = std::find_if(_refusedOnFreeCells.begin(), _refusedOnFreeCells.end(),
                                      [&](const Block& r) { return SameForClearingTest(r, block); });
    if (refused != _refusedOnFreeCells.end()) {
        // The same block on the same layout is refused at every free cell
        // again; take the same draws without repeating the tests.
        for (auto n = static_cast<std::int32_t>(_emptyPosList.size()); n > 0; --n) _rand.Range(0, n);
        return false;
    }
    if (TrySetRandomBreakablePos(block, layout, _emptyPosList, _rand)) return true;
    _refusedOnFreeCells.push_back(block);
    return false;
}

std::vector<Point> PuxRandomMapGenerator::GetEmptyPosListNearSameColor(const Layout& layout, proto::ColorType color,
                                                                       std::int32_t bottomLine) {
    std::vector<Point> out;
    const std::int32_t rows = RowCount(layout);
    // Rows strictly above the bottom line; a bottom line below the board
    // starts at row 0.
    const std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(bottomLine) + 1);
    for (const auto& column : layout) {
        const std::int32_t height = std::min(rows, static_cast<std::int32_t>(column.size()));
        // y is 64 bits wide because bottomLine + 1 may exceed the int32 range; the loop then runs
        // zero times.
        for (std::int64_t y = first; y < height; ++y) {
            const Block& b = column[static_cast<std::size_t>(y)];
            if (b.blockType == proto::BLOCK_TYPE_NONE || b.colorType1 != color) continue;
            for (const auto dir : DirTypes) {
                const Point n = b.point + GetDirVector(dir);
                // A cell touching several blocks of the colour is added once for each, which makes
                // it more likely to be drawn.
                if (IsEmptyPos(layout, n)) out.push_back(n);
            }
        }
    }
    return out;
}

bool PuxRandomMapGenerator::TrySetRandomPos(Block& block, const std::vector<Point>& points, PuxRand& rand) {
    if (points.empty()) return false;
    block.point = points[static_cast<std::size_t>(rand.Range(0, static_cast<std::int32_t>(points.size())))];
    return true;
}

// Draws candidates without replacement until one passes, and leaves its position in block.point.
// After a failure block.point holds the last cell tried, so it is meaningful only when the result
// is true.
bool PuxRandomMapGenerator::TrySetRandomBreakablePos(Block& block, Layout& layout, const std::vector<Point>& points,
                                                     PuxRand& rand) {
    std::vector<Point> candidates = points;
    // Every pass removes the drawn entry, so the loop ends after at most
    // points.size() passes.
    while (TrySetRandomPos(block, candidates, rand)) {
        const Point at = block.point;
        bool acceptable = false;
        if (IsPointInMap(layout, at)) {
            Block& cell = layout[static_cast<std::size_t>(at.x)][static_cast<std::size_t>(at.y)];
            // The block is put on the layout for the test, because the clearing check of its
            // neighbours must see it there.
            const Block remembered = cell;
            cell = block;
            if (block.IsBreakableBlock()) {
                acceptable = CanBreakPos(layout, block);
            } else {
                // A block that cannot be broken must not make a breakable
                // block near it unclearable.
                acceptable = true;
                // Checks the 7 by 7 square around the cell, clipped to the board, and stops at the
                // first breakable block that can no longer be cleared.
                for (std::int32_t i = at.x - 3; i <= at.x + 3 && acceptable; ++i) {
                    for (std::int32_t j = at.y - 3; j <= at.y + 3 && acceptable; ++j) {
                        const Point q(i, j);
                        if (q == at || !IsPointInMap(layout, q)) continue;
                        const Block& other = layout[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                        if (other.blockType == proto::BLOCK_TYPE_NONE || !other.IsBreakableBlock()) continue;
                        if (!CanBreakPos(layout, other)) acceptable = false;
                    }
                }
            }
            cell = remembered;
        }
        RemoveFirst(candidates, at);
        if (acceptable) {
            block.point = at;
            return true;
        }
    }
    return false;
}

// Works on a copy, because the recursive test empties cells as it goes. The marks have the same
// shape as the copy, column by column.
bool PuxRandomMapGenerator::CanBreakPos(const Layout& layout, const Block& block) {
    if (layout.empty() || layout[0].empty()) return false;
    Layout scratch = layout;
    Marks marks;
    marks.reserve(scratch.size());
    for (const auto& column : scratch) marks.emplace_back(column.size(), false);
    if (IsPointInMap(scratch, block.point) &&
        static_cast<std::size_t>(block.point.y) < scratch[static_cast<std::size_t>(block.point.x)].size())
        scratch[static_cast<std::size_t>(block.point.x)][static_cast<std::size_t>(block.point.y)] = block;
    return CanBreakPosInternal(scratch, block, marks);
}

// Depth-first search for a way to clear the block. A marked cell answers false, which bounds the
// recursion to one visit per cell; marks stay set after a failure. The block is passed by value
// because its cell in scratch may be emptied meanwhile.
bool PuxRandomMapGenerator::CanBreakPosInternal(Layout& scratch, Block block, Marks& marks) {
    const Point at = block.point;
    if (!IsPointInMap(scratch, at)) return false;
    const auto cx = static_cast<std::size_t>(at.x);
    const auto cy = static_cast<std::size_t>(at.y);
    // Columns shorter than the first one only come from hand-built layouts.
    if (cy >= scratch[cx].size() || cy >= marks[cx].size()) return false;
    if (marks[cx][cy]) return false;
    if (!block.IsBreakableBlock()) return false;
    marks[cx][cy] = true;

    for (const auto dir : DirTypes) {
        const Point n = at + GetDirVector(dir);
        if (!IsPointInMap(scratch, n)) continue;
        const auto nx = static_cast<std::size_t>(n.x);
        const auto ny = static_cast<std::size_t>(n.y);
        if (ny >= scratch[nx].size()) continue;
        const Block neighbour = scratch[nx][ny];
        if (!neighbour.IsBreakableBlock()) continue;  // an empty cell counts as breakable
        std::int32_t needed = 2;
        // A block that breaks through its neighbours needs the neighbour cleared first, and then 3
        // usable cells in line instead of 2. For other blocks, empty cells and pills need no such
        // proof, but any other neighbour does.
        if (block.IsBreakableByBreakingOfAdjacentBlocks()) {
            if (!CanBreakPosInternal(scratch, neighbour, marks)) continue;
            needed = 3;
        } else if (neighbour.blockType != proto::BLOCK_TYPE_NONE && !neighbour.IsPill()) {
            if (!CanBreakPosInternal(scratch, neighbour, marks)) continue;
        }
        // The block itself is not counted. One usable cell on its left and one on its right make
        // 2, enough for an ordinary block. Counting comes after the recursion, so cells it cleared
        // count as empty.
        const std::int32_t across = GetNumOfBreakablePosInDir(scratch, block, DIRECTION_TYPE::LEFT) +
                                    GetNumOfBreakablePosInDir(scratch, block, DIRECTION_TYPE::RIGHT);
        const std::int32_t along = GetNumOfBreakablePosInDir(scratch, block, DIRECTION_TYPE::BOTTOM) +
                                   GetNumOfBreakablePosInDir(scratch, block, DIRECTION_TYPE::TOP);
        if (across >= needed || along >= needed) {
            // Cleared cells stay cleared for the rest of this test.
            scratch[cx][cy].blockType = proto::BLOCK_TYPE_NONE;
            scratch[nx][ny].blockType = proto::BLOCK_TYPE_NONE;
            return true;
        }
    }
    return false;
}

// Counts usable cells from the block outwards until the board ends or a cell blocks the line.
// Empty cells count whatever their colour, so they are handled before the colour test.
std::int32_t PuxRandomMapGenerator::GetNumOfBreakablePosInDir(const Layout& layout, const Block& block,
                                                              DIRECTION_TYPE dir) {
    const Point step = GetDirVector(dir);
    // A zero step would never leave the starting cell and the loop would not end.
    if (layout.empty() || step == Point(0, 0)) return 0;
    std::int32_t count = 0;
    for (Point p = block.point + step; IsPointInMap(layout, p); p = p + step) {
        const auto& column = layout[static_cast<std::size_t>(p.x)];
        if (static_cast<std::size_t>(p.y) >= column.size()) break;
        const Block& c = column[static_cast<std::size_t>(p.y)];
        if (c.blockType == proto::BLOCK_TYPE_NONE) {
            ++count;
            continue;
        }
        if (!c.IsBreakableBlock() || c.IsBreakableByBreakingOfAdjacentBlocks()) break;
        // Rainbow on either side matches every colour.
        if (c.colorType1 != block.colorType1 && c.colorType1 != proto::COLOR_TYPE_RAINBOW &&
            block.colorType1 != proto::COLOR_TYPE_RAINBOW)
            break;
        if (c.IsPill()) {
            ++count;
            continue;
        }
        if (c.IsBreakableGimmickBlock()) ++count;
    }
    return count;
}

Point PuxRandomMapGenerator::GetDirVector(DIRECTION_TYPE dir) {
    switch (dir) {
        case DIRECTION_TYPE::LEFT: return Point(-1, 0);
        case DIRECTION_TYPE::RIGHT: return Point(1, 0);
        // Rows grow upwards: TOP is y + 1.
        case DIRECTION_TYPE::TOP: return Point(0, 1);
        case DIRECTION_TYPE::BOTTOM: return Point(0, -1);
        default: return Point(0, 0);
    }
}

bool PuxRandomMapGenerator::IsPointInMap(const Layout& layout, Point point) {
    if (layout.empty() || layout[0].empty()) return false;
    return point.x >= 0 && point.x < ColumnCount(layout) && point.y >= 0 && point.y < RowCount(layout);
}

// Points outside the board or past the end of a short column are reported as not empty, so they
// are never offered as places.
bool PuxRandomMapGenerator::IsEmptyPos(const Layout& layout, Point point) {
    if (!IsPointInMap(layout, point)) return false;
    const auto& column = layout[static_cast<std::size_t>(point.x)];
    if (static_cast<std::size_t>(point.y) >= column.size()) return false;
    return column[static_cast<std::size_t>(point.y)].blockType == proto::BLOCK_TYPE_NONE;
}

}  // namespace tavor
