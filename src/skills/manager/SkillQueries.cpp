// Read-only board queries. Column order: x outer, y inner from the bottom;
// row order: y outer, x inner. A block over several cells is met once per
// cell unless a query says "distinct".
#include <algorithm>
#include <unordered_set>

#include "skills/manager/PuxSkillManager.h"

namespace tavor {

namespace {

// An empty list holds nothing, so a query given no statuses matches no block by status.
bool Contains(const std::vector<proto::BlockStatus>& list, proto::BlockStatus status) {
    return std::find(list.begin(), list.end(), status) != list.end();
}
bool Contains(const std::vector<proto::BlockType>& list, proto::BlockType type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}
bool IsVirusType(proto::BlockType type) {
    return type == proto::BLOCK_TYPE_VIRUS || type == proto::BLOCK_TYPE_MOVE_VIRUS;
}
// The queries judge a block by its top status alone; statuses beneath it are not looked at. The
// block must exist, so callers test for null first.
proto::BlockStatus Top(const PuxGameBlock& block) { return block.blockData.TopStatus().status; }

}  // namespace

// Accepts null, so the content of a blank cell can be passed straight in. Any top status but
// locked passes here; some queries below narrow this to BLOCK_STATUS_NONE.
bool PuxSkillManager::IsBreachableVirus(const PuxGameBlock* block) {
    return block && IsVirusType(block->blockData.blockType) && Top(*block) != proto::BLOCK_STATUS_LOCKED;
}

// The widest test of the file: pills, gimmicks, help blocks and breakable blocks count beside
// viruses. Null is false, which lets callers skip their own check.
bool PuxSkillManager::IsSkillBreakable(const PuxGameBlock* block) {
    if (!block) return false;
    return IsBreachableVirus(block) || block->IsPill() || block->IsBreakableGimmickBlock() || block->IsHelpBlock() ||
           block->IsBreakableBlock();
}

// Counts cells, not pieces: a pill block held by two cells adds 2. Without a game logic the count
// is 0.
std::int32_t PuxSkillManager::FindDeployPillCount() const {
    const PuxGameLogic* logic = Logic();
    if (!logic) return 0;
    std::int32_t count = 0;
    const CellGrid& grid = logic->MainCellData;
    for (std::int32_t x = 0; x < grid.Width(); ++x)
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const auto& block = grid.At(x, y).block;
            if (block && block->IsPill()) ++count;
        }
    return count;
}

// Type and top status must both match on the same block. Rows are walked from 0 upwards, so the
// first match is the lowest; -1 means no match, which is also the answer when either list is
// empty.
std::int32_t PuxSkillManager::FindLowermostLine(const std::vector<proto::BlockType>& findBlockType,
                                                const std::vector<proto::BlockStatus>& findStatusType) const {
    const PuxGameLogic* logic = Logic();
    if (!logic) return -1;
    const CellGrid& grid = logic->MainCellData;
    for (std::int32_t y = 0; y < grid.Height(); ++y)
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            const auto& block = grid.At(x, y).block;
            if (block && Contains(findBlockType, block->blockData.blockType) && Contains(findStatusType, Top(*block)))
                return y;
        }
    return -1;
}

// Returns a row index, or a column index if isColumn is set, and -1 when nothing matches. Callers
// must test for -1 before they use the result as a coordinate.
std::int32_t PuxSkillManager::FindLowerMostLine(bool isOnlyVirus, bool isColumn) const {
    const PuxGameLogic* logic = Logic();
    if (!logic) return -1;
    const CellGrid& grid = logic->MainCellData;
    const CellGrid& asteroids = logic->AsteroidCellData;
    auto matches = [&](std::int32_t x, std::int32_t y) {
        // Tested before the main grid, so a special asteroid matches even over a blank cell and
        // even when only viruses are asked for. The loops run over the main grid's size, hence the
        // separate bounds check for this grid.
        if (asteroids.Contains(x, y)) {
            const auto& a = asteroids.At(x, y).block;
            if (a && a->blockData.blockType == proto::BLOCK_TYPE_SPECIAL_ASTEROID) return true;
        }
        const PuxGameBlock* block = grid.At(x, y).block.get();
        if (!block) return false;
        // Stricter than IsBreachableVirus: a virus with any status on top is passed over, not just
        // a locked one.
        if (isOnlyVirus) return IsVirusType(block->blockData.blockType) && Top(*block) == proto::BLOCK_STATUS_NONE;
        // IsSkillBreakable rules out the locked status for viruses only, so it is tested here for
        // the other kinds of block.
        return Top(*block) != proto::BLOCK_STATUS_LOCKED && IsSkillBreakable(block);
    };
    if (isColumn) {
        // The outer loop decides the meaning of the result: with x outside, the first hit is the
        // leftmost column that holds a match.
        for (std::int32_t x = 0; x < grid.Width(); ++x)
            for (std::int32_t y = 0; y < grid.Height(); ++y)
                if (matches(x, y)) return x;
    } else {
        for (std::int32_t y = 0; y < grid.Height(); ++y)
            for (std::int32_t x = 0; x < grid.Width(); ++x)
                if (matches(x, y)) return y;
    }
    return -1;
}

// Gives at most one row per column: the lowest breakable one not listed yet. If column 0 has a
// breakable block at y 2, row 2 is listed; if column 1 has them at y 2 and 5, row 2 is skipped and
// row 5 listed. The rows are therefore distinct but not sorted, and the list need not name every
// breakable row.
void PuxSkillManager::FindBreakHorizontalLine() {
    _listHorizontalLine.clear();
    const PuxGameLogic* logic = Logic();
    if (!logic) return;
    const CellGrid& grid = logic->MainCellData;
    for (std::int32_t x = 0; x < grid.Width(); ++x)
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            if (!IsSkillBreakable(grid.At(x, y).block.get())) continue;
            // Goes on to the next cell up in the same column; the break further down is what ends
            // a column.
            if (std::find(_listHorizontalLine.begin(), _listHorizontalLine.end(), y) != _listHorizontalLine.end())
                continue;
            _listHorizontalLine.push_back(y);
            break;
        }
}

// Lists columns from left to right, each at most once. With isOnlyVirus set, the columns with
// breachable viruses are wanted, but if there are none the list falls back to all breakable
// blocks, so a board without viruses still gives targets.
void PuxSkillManager::FindBreakVerticalLine(bool isOnlyVirus) {
    _listVerticalLine.clear();
    const PuxGameLogic* logic = Logic();
    if (!logic) return;
    const CellGrid& grid = logic->MainCellData;
    // Appends to the list without clearing it. The second pass still starts from an empty list,
    // because the first one returns as soon as it has found a column.
    auto collect = [&](auto predicate) {
        for (std::int32_t x = 0; x < grid.Width(); ++x)
            for (std::int32_t y = 0; y < grid.Height(); ++y)
                if (predicate(grid.At(x, y).block.get())) {
                    _listVerticalLine.push_back(x);
                    break;
                }
    };
    if (isOnlyVirus) {
        collect([](const PuxGameBlock* b) { return IsBreachableVirus(b); });
        if (!_listVerticalLine.empty()) return;
    }
    collect([](const PuxGameBlock* b) { return IsSkillBreakable(b); });
}

// Fills _listBreachablePoint and the returned list in step: entry i of one is the cell of entry i
// of the other. A block over two cells therefore appears twice in both, and a change that drops an
// entry must drop it from both.
BlockList PuxSkillManager::FindBreachableBlockPoint_SkillException(bool isFindGimmick) {
    _listBreachablePoint.clear();
    BlockList result;
    const PuxGameLogic* logic = Logic();
    if (!logic) return result;
    const CellGrid& grid = logic->MainCellData;
    for (std::int32_t x = 0; x < grid.Width(); ++x)
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const BlockPtr& block = grid.At(x, y).block;
            // Pills are left out in both modes, although IsSkillBreakable counts them as
            // breakable.
            if (!block || block->IsPill()) continue;
            const bool taken =
                isFindGimmick
                    ? block->IsBreakableGimmickBlock() ||
                          (block->IsHelpBlock() && Top(*block) != proto::BLOCK_STATUS_LOCKED) ||
                          block->IsBreakableBlock()
                    : IsBreachableVirus(block.get()) && Top(*block) == proto::BLOCK_STATUS_NONE;
            if (!taken) continue;
            _listBreachablePoint.push_back({x, y});
            result.push_back(block);
        }
    // Viruses come first; with none free, the search runs again for gimmicks. The second call
    // passes true, which makes this condition false, so it cannot recurse further. It also clears
    // the point list again, which keeps both lists in step.
    if (!isFindGimmick && result.empty()) return FindBreachableBlockPoint_SkillException(true);
    return result;
}

// Leaves its result in _listBreachablePoint, replacing what an earlier query put there. A caller
// that still needs the old points must copy them first.
void PuxSkillManager::FindBreachableBlockPoint(bool includBlankCells) {
    _listBreachablePoint.clear();
    const PuxGameLogic* logic = Logic();
    if (!logic) return;
    const CellGrid& grid = logic->MainCellData;
    for (std::int32_t x = 0; x < grid.Width(); ++x)
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const PuxGameBlock* block = grid.At(x, y).block.get();
            // IsSkillBreakable is false for a blank cell, so such a cell gets in through the
            // second half alone.
            if (IsSkillBreakable(block) || (includBlankCells && !block)) _listBreachablePoint.push_back({x, y});
        }
}

// Picks the same cells in the same order as FindBreachableBlockPoint but leaves the shared point
// list alone. With includBlankCells set, blank cells come back as null entries, so callers must
// check each entry.
BlockList PuxSkillManager::FindBreachableBlocks(bool includBlankCells) const {
    BlockList result;
    const PuxGameLogic* logic = Logic();
    if (!logic) return result;
    const CellGrid& grid = logic->MainCellData;
    for (std::int32_t x = 0; x < grid.Width(); ++x)
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const BlockPtr& block = grid.At(x, y).block;
            if (IsSkillBreakable(block.get()))
                result.push_back(block);
            else if (includBlankCells && !block)
                result.push_back(nullptr);
        }
    return result;
}

// Slides a width by height window over the grid and keeps windows with at least one breachable
// virus and no more than the current limit. Each window kept lowers the limit to its own count, so
// counts never rise along the result. For 2 by 2 windows the limit starts at 4; counts met as 3,
// 4, 2, 2 keep the first, third and fourth window.
std::vector<std::vector<Point>> PuxSkillManager::FindBreachbleBlockField(std::int32_t width,
                                                                        std::int32_t height) const {
    std::vector<std::vector<Point>> result;
    const PuxGameLogic* logic = Logic();
    if (!logic || width < 1 || height < 1) return result;
    const CellGrid& grid = logic->MainCellData;
    std::int32_t limit = width + height;
    // The bound keeps the whole window on the board: with 8 columns and width 3, the last x is 5,
    // covering 5 to 7. A window larger than the grid makes the bound negative, and the result
    // stays empty.
    for (std::int32_t y = 0; y <= grid.Height() - height; ++y)
        for (std::int32_t x = 0; x <= grid.Width() - width; ++x) {
            std::vector<Point> window;
            std::int32_t viruses = 0;
            for (std::int32_t j = 0; j < height; ++j)
                for (std::int32_t i = 0; i < width; ++i) {
                    window.push_back({x + i, y + j});
                    if (IsBreachableVirus(grid.At(x + i, y + j).block.get())) ++viruses;
                }
            if (viruses >= 1 && viruses <= limit) {
                result.push_back(std::move(window));
                limit = viruses;
            }
        }
    return result;
}

// Lists the cells whose top status is in gimmickType, and may then fill up with viruses. The count
// is a threshold for that second step, not a cap on the list. A null gimmickType leaves the list
// empty.
void PuxSkillManager::FindGimmickBlock(const std::vector<proto::BlockStatus>* gimmickType, std::int32_t count,
                                       bool isPriority) {
    _listBreachablePoint.clear();
    const PuxGameLogic* logic = Logic();
    if (!gimmickType || !logic) return;
    const CellGrid& grid = logic->MainCellData;
    auto listed = [&](Point p) {
        return std::find(_listBreachablePoint.begin(), _listBreachablePoint.end(), p) != _listBreachablePoint.end();
    };
    bool virusExists = false;
    for (std::int32_t x = 0; x < grid.Width(); ++x)
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const PuxGameBlock* block = grid.At(x, y).block.get();
            if (!block) continue;
            // Any virus counts here, a locked one too, and the fill-up below takes them on the
            // same terms.
            if (IsVirusType(block->blockData.blockType)) virusExists = true;
            if (Contains(*gimmickType, Top(*block)) && !listed({x, y})) _listBreachablePoint.push_back({x, y});
        }
    // Viruses are added only when priority is asked for and the gimmicks fall short. Then all of
    // them are added: with count 3, one gimmick cell and five other virus cells, the list ends
    // with 6 points, gimmicks first.
    if (!isPriority || static_cast<std::int32_t>(_listBreachablePoint.size()) >= count || !virusExists) return;
    for (std::int32_t x = 0; x < grid.Width(); ++x)
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const PuxGameBlock* block = grid.At(x, y).block.get();
            // The check for listed cells matters here: a virus whose top status is in gimmickType
            // was already added by the first pass.
            if (block && IsVirusType(block->blockData.blockType) && !listed({x, y}))
                _listBreachablePoint.push_back({x, y});
        }
}

namespace {

// Does the work for FindBlocks and FindBreakableBlocks. Unlike the other block lists here, each
// block is returned once, however many cells it covers, at the place of its first cell in column
// order.
BlockList FindBlocksWhere(const PuxGameLogic* logic, const std::vector<proto::BlockType>& types,
                          const std::vector<proto::BlockStatus>& statuses, bool breakableOnly) {
    BlockList result;
    if (!logic) return result;
    // Asking for the brick type also takes in blocks with a virus brick status on top. Those skip
    // the type, status and breakable tests alike.
    const bool bricks = Contains(types, proto::BLOCK_TYPE_GIMMICK_BRICK);
    // Blocks are told apart by address, so two equal but separate blocks both stay in the result.
    std::unordered_set<const PuxGameBlock*> seen;
    const CellGrid& grid = logic->MainCellData;
    for (std::int32_t x = 0; x < grid.Width(); ++x)
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const BlockPtr& block = grid.At(x, y).block;
            if (!block || seen.count(block.get())) continue;
            const bool byType = Contains(types, block->blockData.blockType) && Contains(statuses, Top(*block)) &&
                                (!breakableOnly || block->IsBreakableBlock());
            // A virus inside a brick counts as a brick.
            const bool asBrick = bricks && Top(*block) == proto::BLOCK_STATUS_VIRUS_BRICK;
            if (!byType && !asBrick) continue;
            seen.insert(block.get());
            result.push_back(block);
        }
    return result;
}

}  // namespace

// A null type list gives an empty result, and so does an empty one, since no type can match and
// bricks are not asked for.
BlockList PuxSkillManager::FindBlocks(const std::vector<proto::BlockType>* findBlockTypes,
                                      const std::vector<proto::BlockStatus>& findBlockStatuses) const {
    if (!findBlockTypes) return {};
    return FindBlocksWhere(Logic(), *findBlockTypes, findBlockStatuses, false);
}

// Like FindBlocks, but a block matched by type and status must also be breakable.
BlockList PuxSkillManager::FindBreakableBlocks(const std::vector<proto::BlockType>* findBlockTypes,
                                               const std::vector<proto::BlockStatus>& findBlockStatuses) const {
    if (!findBlockTypes || findBlockTypes->empty()) return {};
    return FindBlocksWhere(Logic(), *findBlockTypes, findBlockStatuses, true);
}

// Counts virus cells per colour, picks the colour with the most and leaves that colour's cells in
// _listBreachablePoint. With nothing to count it returns COLOR_TYPE_NONE and the list stays empty.
proto::ColorType PuxSkillManager::FindMostVirusBlock() {
    _listBreachablePoint.clear();
    const PuxGameLogic* logic = Logic();
    if (!logic) return proto::COLOR_TYPE_NONE;
    const CellGrid& grid = logic->MainCellData;
    // Colours in the order first met, with their counts.
    std::vector<std::pair<proto::ColorType, std::int32_t>> counts;
    // Shared by the counting and the collecting pass, so the number of listed points equals the
    // winner's count. A change to the rule belongs here and not in one of the loops.
    auto counted = [](const PuxGameBlock* block) {
        if (!block || !IsVirusType(block->blockData.blockType)) return false;
        const proto::BlockStatus top = Top(*block);
        return top != proto::BLOCK_STATUS_LOCKED && top != proto::BLOCK_STATUS_MAX;
    };
    for (std::int32_t x = 0; x < grid.Width(); ++x)
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const PuxGameBlock* block = grid.At(x, y).block.get();
            if (!counted(block)) continue;
            const proto::ColorType color = block->blockData.colorType1;
            auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == color; });
            if (it == counts.end())
                counts.emplace_back(color, 1);
            else
                ++it->second;
        }
    if (counts.empty()) return proto::COLOR_TYPE_NONE;
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second) best = it;
    const proto::ColorType winner = best->first;
    for (std::int32_t x = 0; x < grid.Width(); ++x)
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const PuxGameBlock* block = grid.At(x, y).block.get();
            if (counted(block) && block->blockData.colorType1 == winner) _listBreachablePoint.push_back({x, y});
        }
    return winner;
}

}  // namespace tavor
