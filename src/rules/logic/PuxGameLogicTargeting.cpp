// Targeting and random placement: weighted bands of rows, draws of block
// positions, searches for empty places where a colour could still match,
// and the operations that move, add and replace blocks at random.
//
// The order of `rand` draws is part of the behaviour (replays and versus
// mirrors repeat it): each weighted list, band, weighted pick and hit-point
// draw consumes its draws exactly where the code below makes them.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "rules/logic/PuxGameLogic.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateMoveBlock.h"

namespace tavor {
namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A positive total of weights, capped so that it is a valid draw bound.
std::int32_t DrawBound(std::int64_t sum) {
    // Without the cap a larger sum would not fit the 32-bit bound. Entries whose running total
    // begins beyond the cap can then no longer be picked.
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

// One walk of CanBreakCellPoint.
struct Walk {
    // Cells passed before the walk stopped; the starting cell is not among them.
    std::int32_t count = 0;
    // True once a passed cell is empty or holds a pill or a breakable gimmick.
    bool open = false;
};

// Starts at the neighbour of `point` and goes on until the grid ends or a block stops it, so
// `step` must not be zero. Example for red: with a red virus at x=3, nothing at x=2 and a blue
// block at x=1, the walk left from x=4 gives count 2 and open true.
Walk WalkFrom(const CellGrid& grid, Point point, Point step, proto::ColorType colorType) {
    Walk walk;
    for (Point p = point + step; grid.Contains(p); p = p + step) {
        const BlockPtr& b = grid.At(p).block;
        if (b) {
            const proto::ColorType c = b->blockData.colorType1;
            // A missing colour on either side, in the search or on the block, counts as a match.
            const bool otherColor =
                colorType != proto::COLOR_TYPE_NONE && c != proto::COLOR_TYPE_NONE && c != colorType;
            if (!b->IsBreakableBlock() || otherColor) break;
            // Matching blocks of other kinds are counted too but leave the walk closed.
            if (b->IsPill() || b->IsBreakableGimmickBlock()) walk.open = true;
        } else {
            walk.open = true;
        }
        ++walk.count;
    }
    return walk;
}

// Shared by the virus and asteroid moves. Returns the cell the block ends up in, or a default
// Point for a null block.
Point MoveToRandom(PuxGameLogic& logic, const BlockPtr& block,
                   const std::vector<MapInfo::ProbabilityTable>* table) {
    if (!block) return Point();
    auto record = logic.UpdateResult().Make<PuxUpdateMoveBlock>();
    const Point current = block->GetCurMainCell();
    // Without a table the block stays where it is: no draw is used and the record is not added to
    // the result.
    if (!table || table->empty()) return current;

    CellGrid& grid = logic.GetCellData(block->Type());
    // This list uses its draws before the search for a place uses its own; swapping the two would
    // change the outcome for the same seed.
    const auto ranges = PuxGameLogic::GetWeightedList(logic.puxRand(), *table);
    const auto floating = logic.GetFloatingBlocksPos();
    // The search needs at least one cell, so a size of zero or less counts as 1 in that direction.
    const Point size(std::max(block->blockData.size.x, 1), std::max(block->blockData.size.y, 1));
    // If no place is found the target is the current cell, and the move is still carried out and
    // recorded.
    const Point target =
        logic.GetEmptyPointWithFallback(grid, ranges, size, &floating, block->blockData.colorType1).value_or(current);
    logic.MoveCellData(target, block, *record, PuxUpdateBase::CHANGE_TYPE::MoveCell, true);
    logic.UpdateResult().Add(record);
    return target;
}

}  // namespace

// Collects whole bands in weighted random order until at least `num` points are found, then drops
// surplus points at random. Each table entry ends its band at row y, exclusive, and the band
// starts where the entry before it ended: ends 3, 6 and 10 give rows 0-2, 3-5 and 6-9. Ends should
// ascend; with 5, 3, 8 the rows 3 and 4 lie in two bands and their blocks can be listed twice.
std::vector<Point> PuxGameLogic::GetPointInTargetingTable(std::int32_t num,
                                                          const std::vector<MapInfo::ProbabilityTable>& targetingTable,
                                                          const std::vector<proto::BlockType>& blockType,
                                                          const std::vector<proto::BlockStatus>& blockStatus,
                                                          const std::vector<std::int32_t>& blockStatusValue,
                                                          const std::vector<Point>* exclusionPosList,
                                                          const BlockList* exclusionBlockList) {
    std::vector<Point> result;
    std::vector<std::int32_t> ends;
    std::vector<std::int64_t> weights;
    for (const auto& e : targetingTable) {
        ends.push_back(e.y);
        weights.push_back(e.probability);
    }

    // Every pass zeroes a band of positive weight, so the loop ends after at
    // most one pass per band.
    while (true) {
        std::int64_t sum = 0;
        for (const std::int64_t w : weights) sum += w;
        // All bands are used up. The list is still shorter than `num` here, so it needs no
        // trimming.
        if (sum < 1) return result;
        const std::int32_t c = rand.Range(0, DrawBound(sum));
        std::size_t d = weights.size();
        std::int64_t running = 0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            running += weights[i];
            // The first band whose running total exceeds the draw wins. With weights 50, 30, 20
            // and c = 60 the totals are 50, then 80, so band 1 is taken; the next pass draws from
            // a sum of 70.
            if (running > c) {
                d = i;
                break;
            }
        }
        if (d == weights.size()) return result;
        // Zeroed before the scan, so a band that yields nothing is not drawn again either.
        weights[d] = 0;

        // Clipped to the grid, since table rows may lie outside it.
        const std::int32_t from = std::max(d == 0 ? 0 : ends[d - 1], 0);
        const std::int32_t to = std::min(ends[d], MainCellData.Height());
        for (std::int32_t y = from; y < to; ++y) {
            for (std::int32_t x = 0; x < MainCellData.Width(); ++x) {
                const Point p(x, y);
                const BlockPtr& b = MainCellData.At(p).block;
                if (!b) continue;
                const auto& top = b->blockData.TopStatus();
                // All three lists name what is allowed, so an empty one matches nothing. Status
                // and value are those of the top entry only.
                if (!Contains(blockType, b->Type()) || !Contains(blockStatus, top.status) ||
                    !Contains(blockStatusValue, top.value)) {
                    continue;
                }
                if (exclusionPosList && Contains(*exclusionPosList, p)) continue;
                if (exclusionBlockList && Contains(*exclusionBlockList, b)) continue;
                result.push_back(p);
            }
        }
        // Tested after a complete band, so the result can overshoot. A `num` of zero still costs
        // the draw for one band.
        if (static_cast<std::int64_t>(result.size()) >= num) break;
    }

    // Each surplus point costs one draw: 8 points for a `num` of 4 take four. Points from the
    // earlier bands can be dropped as well, and the survivors keep their scan order.
    while (static_cast<std::int64_t>(result.size()) > std::max(num, 0)) {
        const auto at = rand.Range(0, static_cast<std::int32_t>(result.size()));
        result.erase(result.begin() + at);
    }
    return result;
}

// `size` only matters for finding empty places. The colour test looks at the returned point alone,
// not at the other cells a larger block would cover.
std::vector<Point> PuxGameLogic::GetBreakableEmptyPointListWithColor(const CellGrid& cellData, RowRange rangeY,
                                                                     Point size,
                                                                     const std::vector<Point>* excludedPointList,
                                                                     proto::ColorType colorType) const {
    auto points = GetEmptyPointList(cellData, rangeY, size, excludedPointList);
    // erase_if keeps the order of the rest, on which the weighted pick by index depends.
    std::erase_if(points, [&](Point p) { return !CanBreakCellPoint(cellData, colorType, p); });
    return points;
}

// Tells whether a block of this colour at `point` could still become part of a line of three. Row
// and column are judged apart, so one cell to the left and one below do not add up.
bool PuxGameLogic::CanBreakCellPoint(const CellGrid& cellData, proto::ColorType colorType, Point point) const {
    const Walk l = WalkFrom(cellData, point, Point(-1, 0), colorType);
    const Walk r = WalkFrom(cellData, point, Point(1, 0), colorType);
    const Walk d = WalkFrom(cellData, point, Point(0, -1), colorType);
    const Walk u = WalkFrom(cellData, point, Point(0, 1), colorType);
    if (l.count >= 2 && l.open) return true;
    // Two more cells make three with the point itself, and one side must be open. One empty cell
    // on each side is enough; a red virus on each side with walls behind them is not, because both
    // walks are closed.
    if (l.count + r.count >= 2 && (l.open || r.open)) return true;
    if (d.count >= 2 && d.open) return true;
    return d.count + u.count >= 2 && (d.open || u.open);
}

// Picks among the breakable empty points, favouring those near blocks of the same colour. It uses
// one draw if there is a candidate and none otherwise, which keeps the fallback searches in step.
std::optional<Point> PuxGameLogic::GetRandomBreakableEmptyPointWithColorWeight(
    const CellGrid& cellData, RowRange rangeY, Point size, const std::vector<Point>* excludedPointList,
    proto::ColorType colorType) {
    const auto candidates = GetBreakableEmptyPointListWithColor(cellData, rangeY, size, excludedPointList, colorType);
    if (candidates.empty()) return std::nullopt;

    std::vector<std::int64_t> weights;
    std::int64_t total = 0;
    for (const Point c : candidates) {
        // Starts at 1 so that a point without matching neighbours can still be chosen. Diagonal
        // neighbours count like the direct ones.
        std::int64_t w = 1;
        for (std::int32_t x = c.x - 1; x <= c.x + 1; ++x) {
            for (std::int32_t y = c.y - 1; y <= c.y + 1; ++y) {
                if (!cellData.Contains(x, y)) continue;
                const BlockPtr& b = cellData.At(x, y).block;
                if (b && b->blockData.colorType1 == colorType) ++w;
            }
        }
        weights.push_back(w);
        total += w;
    }

    const std::int32_t r = rand.Range(0, DrawBound(total));
    std::int64_t running = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        running += weights[i];
        // Example: weights 3 and 1 give a total of 4; draws 0 to 2 take the first candidate, draw
        // 3 the second.
        if (running > r) return candidates[i];
    }
    return std::nullopt;
}

// Tries ever weaker wishes and stops at the first that yields a point: the caller's ranges in
// their order, the rows from 2 up, rows 0 and 1, then any empty place. The coloured searches
// without a candidate use no draw.
std::optional<Point> PuxGameLogic::GetEmptyPointWithFallback(const CellGrid& cellData,
                                                             const std::vector<RowRange>& rangeYList, Point size,
                                                             const std::vector<Point>* excludedPointList,
                                                             proto::ColorType colorType) {
    for (const RowRange& range : rangeYList) {
        if (auto p = GetRandomBreakableEmptyPointWithColorWeight(cellData, range, size, excludedPointList, colorType)) {
            return p;
        }
    }
    const std::int32_t height = cellData.Height();
    if (auto p = GetRandomBreakableEmptyPointWithColorWeight(cellData, RowRange(2, height), size, excludedPointList,
                                                             colorType)) {
        return p;
    }
    if (auto p =
            GetRandomBreakableEmptyPointWithColorWeight(cellData, RowRange(0, 2), size, excludedPointList, colorType)) {
        return p;
    }
    // The last resort drops the demand that the colour could match. An empty result means that not
    // even this found a place.
    return GetRandomEmptyPoint(cellData, RowRange(0, height), size, excludedPointList);
}

// Lists the cells of all blocks in listUseBlock that are not at rest, with a margin of one row
// below and above, so that random placement keeps out of their way. Cells outside the grid may be
// included, as with y = -1 for a block in row 0.
std::vector<Point> PuxGameLogic::GetFloatingBlocksPos() const {
    std::vector<Point> cells;
    auto add = [&](Point p) {
        if (!Contains(cells, p)) cells.push_back(p);
    };
    for (const BlockPtr& b : listUseBlock) {
        if (!b || b->blockState.MoveType() == PuxGameBlockState::MOVE_TYPE::STOP) continue;
        const Point m = b->GetCurMainCell();
        const auto rot = b->blockData.rotType;
        if (b->Type() == proto::BLOCK_TYPE_PILL_TWO &&
            (rot == proto::ROTATION_TYPE_0 || rot == proto::ROTATION_TYPE_180)) {
            // A lying pill takes two columns: with its main cell at (3, 8) the cells are x 3 and 4
            // in rows 7 to 9.
            for (std::int32_t y = m.y - 1; y <= m.y + 1; ++y) {
                add(Point(m.x, y));
                add(Point(m.x + 1, y));
            }
        } else if (b->Type() == proto::BLOCK_TYPE_PILL_TWO) {
            // A standing pill also fills the cell above its main cell, hence one row more: from
            // (3, 8) rows 7 to 10.
            for (std::int32_t y = m.y - 1; y <= m.y + 2; ++y) add(Point(m.x, y));
        } else {
            for (std::int32_t y = m.y - 1; y <= m.y + 1; ++y) add(Point(m.x, y));
        }
    }
    return cells;
}

// Without map data there is no table, and MoveToRandom leaves the block in place.
Point PuxGameLogic::MoveVirusToRandom(const BlockPtr& block) {
    return MoveToRandom(*this, block, mapData ? &mapData->rule.moveVirusCreationTable : nullptr);
}

Point PuxGameLogic::MoveRandomAsteroidPos(const BlockPtr& block) {
    return MoveToRandom(*this, block, mapData ? &mapData->rule.asteroidCreationTable : nullptr);
}

// Two sources of chance are in use: type, status, box value and colour come from the services,
// while place, hit points and attribute come from `rand`. Returns null if no type or no place is
// available or the block cannot be registered.
BlockPtr PuxGameLogic::AddRandomBlock(const std::vector<proto::BlockType>& blockType,
                                      const std::vector<proto::BlockStatus>& blockStatus,
                                      const std::vector<proto::ColorType>& colorType,
                                      const std::vector<MapInfo::ProbabilityTable>& creationTable,
                                      float autoBreakCheckTime) {
    // The list must not be empty; each use below checks that first.
    auto pick = [&](const auto& list) {
        return list[static_cast<std::size_t>(_services->UniformInt(0, static_cast<std::int32_t>(list.size())))];
    };
    const proto::BlockType type = blockType.empty() ? proto::BLOCK_TYPE_NONE : pick(blockType);
    auto statusList = std::make_shared<MapInfo::StatusList>();
    if (!blockStatus.empty()) {
        const proto::BlockStatus status = pick(blockStatus);
        std::int32_t value = 0;
        if (status == proto::BLOCK_STATUS_ICE) value = 1;
        // The upper bound is exclusive, so a box gets 1 or 2.
        if (status == proto::BLOCK_STATUS_BOX) value = _services->UniformInt(1, 3);
        MapInfo::BlockStatusInfo info;
        info.status = status;
        info.value = value;
        statusList->push_back(info);
    }
    const proto::ColorType color = colorType.empty() ? proto::COLOR_TYPE_NONE : pick(colorType);
    // Checked only after the colour pick, so a missing type still uses the status and colour
    // draws.
    if (type == proto::BLOCK_TYPE_NONE) return nullptr;

    CellGrid& grid = GetCellData(type);
    const auto ranges = GetWeightedList(rand, creationTable);
    const auto floating = GetFloatingBlocksPos();
    const auto place = GetEmptyPointWithFallback(grid, ranges, Point(1, 1), &floating, color);
    // Giving up here comes before the hit-point and attribute draws, but the draws for the place
    // are already spent.
    if (!place || !IsEmptyPos(&grid, *place)) return nullptr;

    BlockPtr block = NewPuxGameBlock(*place, type, color, proto::COLOR_TYPE_NONE, statusList, proto::ROTATION_TYPE_0,
                                     0, 0, Point(1, 1), 0);
    // The block was built with 0 for both values. Hit points are drawn before the attribute, and
    // that order must stay.
    block->blockData.hp = GetRandomHp(type, rand);
    block->blockData.attribute = GetRandomAttribute(type, rand);
    block->blockState.MoveType(PuxGameBlockState::MOVE_TYPE::STOP);
    block->AutoBreakCheckTimer = autoBreakCheckTime;
    PuxGameBlock::NoteAutoBreakArmed();
    // The caller takes the block as placed; one that could not be registered
    // (grid writes switched off) is not handed out.
    if (!AddCellData(block, ADDCELL_TYPE::BLOCK_SPAWNED)) return nullptr;
    return block;
}

// Upper bounds are exclusive: a wood box gets 1 to 4, an ox 1 or 2, a bonus count box 5 to 10.
// Types with a fixed value use no draw.
std::int32_t PuxGameLogic::GetRandomHp(proto::BlockType blockType, PuxRand& rand) {
    switch (blockType) {
        case proto::BLOCK_TYPE_MOVE_VIRUS:
        case proto::BLOCK_TYPE_GIMMICK_COIN_BRICK:
        case proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK:
            return 3;
        case proto::BLOCK_TYPE_GIMMICK_WOOD_BOX:
            return rand.Range(1, 5);
        case proto::BLOCK_TYPE_GIMMICK_OX:
            return rand.Range(1, 3);
        case proto::BLOCK_TYPE_HELP_BONUS_COUNT_BOX:
            return rand.Range(5, 11);
        default:
            return 1;
    }
}

// A thorn gets 1 to 15; other types get 0 without a draw.
std::int32_t PuxGameLogic::GetRandomAttribute(proto::BlockType blockType, PuxRand& rand) {
    return blockType == proto::BLOCK_TYPE_GIMMICK_THORN ? rand.Range(1, 16) : 0;
}

// Turns the block at `point` into another type. Colours, hit points, attribute, uid and ID carry
// over; rotation and size are reset, and the statuses come from the caller.
void PuxGameLogic::ChangeBlock(Point point, proto::BlockType blockType,
                               std::shared_ptr<MapInfo::StatusList> statusInfoList,
                               PuxUpdateChangeBlock& updateChange) {
    CellGrid& grid = GetCellData(blockType);
    if (!grid.Contains(point)) return;
    // An owning copy, because `d` below refers into the old block and must stay valid until the
    // new one is built.
    const BlockPtr old = grid.At(point).block;
    if (!old) return;
    const auto& d = old->blockData;
    BlockPtr block = NewPuxGameBlock(point, blockType, d.colorType1, d.colorType2, std::move(statusInfoList),
                                     proto::ROTATION_TYPE_0, d.hp, d.attribute, Point(1, 1), d.uid);
    block->ID = old->ID;
    block->blockData.uid = d.uid;
    ChangeBlock(point, block, updateChange);
}

// The grid is chosen by the type of the new block, and the old one must be found in that same
// grid. An empty or outside cell changes nothing and adds no record.
void PuxGameLogic::ChangeBlock(Point point, const BlockPtr& block, PuxUpdateChangeBlock& updateChange) {
    if (!block) return;
    CellGrid& grid = GetCellData(block->Type());
    if (!grid.Contains(point)) return;
    const BlockPtr old = grid.At(point).block;
    if (!old) return;

    // The old block is cleared before the new one is written; the other way round the new entry
    // would be wiped from the cell.
    EmptyCellData(old->Type(), point);
    WriteCell(grid, point, block, 1, point, block->blockData.colorType1);
    RemoveBlockDataList(old);
    AddBlockDataList(block);
    updateChange.Add(*block);
    AddFreedBigCoinRecord(true);
}

// Only builds the block; placing it in a grid and in the lists is left to the caller. `id` becomes
// both ID and uid, so the caller answers for its uniqueness.
BlockPtr PuxGameLogic::NewPuxGameBlock_FromSkill(Point point, proto::BlockType type, proto::ColorType color1,
                                                 proto::ColorType color2,
                                                 std::shared_ptr<MapInfo::StatusList> statusInfoList,
                                                 proto::RotationType rotType, std::int32_t hp,
                                                 std::int32_t attribute, Point size, std::int32_t id, bool isNewBlock,
                                                 bool isSpawnedBySkill) {
    BlockPtr block =
        NewPuxGameBlock(point, type, color1, color2, std::move(statusInfoList), rotType, hp, attribute, size, id);
    block->newBlock = isNewBlock;
    block->ID = id;
    block->SpawnedBySkill(isSpawnedBySkill);
    block->blockData.uid = id;
    return block;
}

}  // namespace tavor
