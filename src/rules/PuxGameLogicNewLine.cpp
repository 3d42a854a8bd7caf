// New lines: the shift of the cell grids, the edge grids and the remembered
// positions, the placement of the incoming blocks and of the reserve big
// coins and asteroids, and the single-block move they share.
#include <algorithm>

#include "rules/PuxCalc.h"
#include "rules/PuxGameLogic.h"
#include "rules/PuxUpdateDestroy.h"

namespace tavor {

namespace {

// Shell and pill `position` values are in board units, 1000 to a cell, while block points and grid
// indices are whole cells; these two constants bridge them.
constexpr std::int32_t kCell = PuxCalc::CELL_SIZE;
constexpr std::int32_t kHalf = PuxCalc::CELL_SIZE_HALF;
using CT = PuxUpdateBase::CHANGE_TYPE;

// An empty cell (null pointer) counts as no wall, so callers may pass a cell's block unchecked.
bool IsWall(const BlockPtr& b) { return b && b->Type() == proto::BLOCK_TYPE_GIMMICK_WALL; }

// A cell the block may be written into: off the board (left out), empty, or
// already its own.
bool FreeFor(const CellGrid& grid, std::int32_t x, std::int32_t y, const PuxGameBlock* block) {
    // Counting outside cells as free lets a footprint hang over the board's edge without blocking
    // a move.
    if (!grid.Contains(x, y)) return true;
    const auto& b = grid.At(x, y).block;
    // The identity test matters when a block moves by fewer rows than it is tall: its new
    // footprint then overlaps cells it still occupies.
    return !b || b.get() == block;
}

}  // namespace

// Moves one block to `movePoint` in the grid chosen by its type, and logs the move in the caller's
// record. A null block or one of type NONE is ignored. Whether the target is free is not checked
// here; `shift` tests that first.
void PuxGameLogic::MoveCellData(Point movePoint, const BlockPtr& block, PuxUpdateMoveBlock& updateMoveBlock,
                                PuxUpdateBase::CHANGE_TYPE changeType, bool updateBigCoin) {
    if (!block || block->Type() == proto::BLOCK_TYPE_NONE) return;
    CellGrid& grid = GetCellData(block->Type());
    const Point from = block->GetCurMainCell();
    // Recorded before the block's point changes, so the entry holds both the old and the new cell.
    updateMoveBlock.Add(*block, from, movePoint, block->blockData.colorType1, changeType);
    // Emptying comes before filling: where old and new footprints overlap, the reverse order could
    // wipe cells just written.
    EmptyCellData(block->Type(), from);
    block->blockData.point = movePoint;
    block->SetCell(movePoint);
    FillCells(grid, movePoint, block->blockData.size, block, movePoint, block->blockData.colorType1);
    if (updateBigCoin) AddFreedBigCoinRecord(false);
}

// Shifts one edge grid down by `line` rows. Rows run upward from 0, so a target row has already
// been vacated when an edge arrives. With `line` 2, an edge in row 5 goes to row 3, while one in
// row 1 gets target -1 and is dropped, its ID handed back through `destroyEdge`.
void PuxGameLogic::RegenEdgeData(EdgeGrid& edgeData, std::int32_t line, std::vector<std::int32_t>& destroyEdge,
                                 PuxUpdateMoveEdge& updateMoveEdge) {
    for (std::int32_t y = 0; y < edgeData.Height(); ++y) {
        for (std::int32_t x = 0; x < edgeData.Width(); ++x) {
            const Point target(x, std::max(-1, y - line));
            EdgePtr edge = edgeData.At(x, y).edge;
            if (!edge) {
                if (target.y >= 0) edgeData.At(target).edge.reset();
                continue;
            }
            if (target.y < 0) {
                destroyEdge.push_back(edge->ID);
                edgeData.At(x, y).edge.reset();
                continue;
            }
            // The local `edge` pointer keeps the object alive while its old cell is reset and the
            // new one takes it over.
            updateMoveEdge.Add(*edge, Point(x, y), target, CT::RegenEdge);
            edgeData.At(x, y).edge.reset();
            edgeData.At(target).edge = std::move(edge);
        }
    }
}

// `blockList` is row-major: entry i belongs to column i % width of line i / width. Existing
// content is shifted first, then edges, then the incoming blocks are placed, and the reserve
// objects come last, because each placement relies on rows the shift has vacated.
void PuxGameLogic::OnGameNewLineSig(const BlockList& blockList, const std::vector<EdgePtr>& /*listHEdge*/,
                                    const std::vector<EdgePtr>& /*listVEdge*/) {
    const std::int32_t width = MainCellData.Width();
    const std::int32_t height = MainCellData.Height();
    if (width <= 0 || height <= 0) return;
    // Integer division drops an incomplete last line: 20 entries at width 8 make 2 lines, and the
    // last 4 are never placed. Fewer entries than one width change nothing.
    const auto lineCount = blockList.size() / static_cast<std::size_t>(width);
    // More lines than rows push everything off; the count only has to stay
    // representable.
    const auto lines = static_cast<std::int32_t>(std::min<std::size_t>(lineCount, 1u << 20));
    if (lines <= 0) return;

    auto moveRecord = updateResult.Make<PuxUpdateMoveBlock>();
    auto addRecord = updateResult.Make<PuxUpdateAddCell>();

    for (auto& coin : listBigCoin) coin.position.y -= lines;
    for (auto& group : listLockCoinData) {
        for (auto& p : group.positionList) p.y -= lines;
    }
    for (const auto& shell : listMovingShell) {
        // Shell positions are in board units, hence the factor: two lines lower a shell by 2000.
        if (shell) shell->position.y -= lines * kCell;
    }

    // Only the first incoming line decides whether walls in a column move; walls in later lines
    // have no say.
    auto firstLineWall = [&](std::int32_t x) {
        return static_cast<std::size_t>(x) < blockList.size() && IsWall(blockList[static_cast<std::size_t>(x)]);
    };

    // Rows are visited from 0 upward, so every block moves into rows already
    // emptied, except where a staying wall (or a block held by one) still
    // sits: there the block stops at the lowest free row above its target,
    // at worst where it is.
    auto shift = [&](CellGrid& grid) {
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const BlockPtr b = grid.At(x, y).block;
                if (!b) continue;
                if (IsWall(b) && !firstLineWall(x)) continue;
                const Point m = b->GetCurMainCell();
                // A block spanning several cells is met once per cell; acting only at its main
                // cell moves it once.
                if (m != Point(x, y)) continue;
                // Every row pushed past the bottom collapses to -1: with 3 lines, row 5 wants row
                // 2 and row 1 wants -1.
                const std::int32_t want = std::max(-1, y - lines);
                const bool flat = b->IsHorizontalPill();
                const bool standing = b->IsUprightPill();

                if (!flat && !standing) {
                    if (want < 0) {
                        SetFailIfNone();
                        MoveCellData(Point(x, -1), b, *moveRecord, CT::RegenCell, false);
                        continue;
                    }
                    // A size of 0 is treated as 1, so the block's own cell is always tested.
                    const Point size(std::max(b->blockData.size.x, 1), std::max(b->blockData.size.y, 1));
                    auto free = [&](std::int32_t r) {
                        for (std::int32_t cx = x; cx < x + size.x; ++cx) {
                            for (std::int32_t cy = r; cy < r + size.y; ++cy) {
                                if (!FreeFor(grid, cx, cy, b.get())) return false;
                            }
                        }
                        return true;
                    };
                    // The search climbs from the wanted row and ends at y at the latest. From row
                    // 5 with 2 lines it tries 3, then 4; if a staying wall blocks both, the block
                    // keeps row 5 and no move is recorded.
                    std::int32_t row = want;
                    while (row < y && !free(row)) ++row;
                    if (row != y) MoveCellData(Point(x, row), b, *moveRecord, CT::RegenCell, false);
                    continue;
                }

                // A two-cell pill moves both halves itself. lowOff: the row
                // offset of its second cell (flat: same row, next column).
                const Point second = flat ? Point(x + 1, y) : Point(x, std::max(0, y - 1));
                // An upright pill's second cell lies one row below its main cell, so the main cell
                // needs at least row 1 to stay on the board.
                const std::int32_t minRow = flat ? 0 : 1;
                // A standing pill's position is the midpoint of its two cells: main row 3 gives
                // 2500, between the centres 2000 and 3000. A flat one gives 3000.
                auto placePos = [&](std::int32_t r) { return flat ? kCell * r : kCell * r - kHalf; };
                // A pill leaves whole even if only its lower half would drop off. Both cells are
                // cleared, and unlike other shapes it adds nothing to `moveRecord`.
                if (want < minRow) {
                    b->position.y = placePos(want);
                    EmptyCellData(b->Type(), Point(x, y));
                    EmptyCellData(b->Type(), second);
                    SetFailIfNone();
                    continue;
                }
                auto free = [&](std::int32_t r) {
                    const Point other = flat ? Point(x + 1, r) : Point(x, r - 1);
                    return FreeFor(grid, x, r, b.get()) && FreeFor(grid, other.x, other.y, b.get());
                };
                std::int32_t row = want;
                while (row < y && !free(row)) ++row;
                if (row == y) continue;
                // Both cells are copied before being emptied, since each half carries its own
                // colour and link.
                const CellData mainCopy = grid.At(x, y);
                const CellData secondCopy = grid.Contains(second) ? grid.At(second) : CellData{};
                b->position.y = placePos(row);
                EmptyCellData(b->Type(), Point(x, y));
                EmptyCellData(b->Type(), second);
                const Point newMain(x, row);
                const Point newSecond = flat ? Point(x + 1, row) : Point(x, row - 1);
                auto put = [&](const CellData& copy, Point at, Point old, std::int32_t linkRow) {
                    if (!grid.Contains(at)) return;
                    CellData& c = grid.At(at);
                    c = copy;
                    // The link stores the partner's absolute row, so it must be rewritten after a
                    // move; the column never changes. For a standing pill moved to row 3, the main
                    // cell links to 2 and the second to 3.
                    c.linkData.y = linkRow;
                    moveRecord->Add(*b, old, at, c.color, CT::RegenCell);
                };
                put(mainCopy, newMain, Point(x, y), flat ? row : row - 1);
                put(secondCopy, newSecond, second, row);
            }
        }
    };
    shift(MainCellData);
    shift(BehindCellData);
    shift(AsteroidCellData);
    updateResult.Add(moveRecord);

    std::vector<std::int32_t> destroyed;
    auto moveEdge = updateResult.Make<PuxUpdateMoveEdge>();
    RegenEdgeData(edgeHData, lines, destroyed, *moveEdge);
    RegenEdgeData(edgeVData, lines, destroyed, *moveEdge);
    // Destroy records for dropped edges go out ahead of the record of the moved ones.
    for (const std::int32_t id : destroyed) updateResult.Add(updateResult.Make<PuxUpdateDestroy>(id));
    updateResult.Add(moveEdge);

    const std::size_t entries = static_cast<std::size_t>(lines) * static_cast<std::size_t>(width);
    for (std::size_t i = 0; i < entries && i < blockList.size(); ++i) {
        const BlockPtr& block = blockList[i];
        if (!block) continue;
        const auto x = static_cast<std::int32_t>(i % static_cast<std::size_t>(width));
        const auto k = static_cast<std::int32_t>(i / static_cast<std::size_t>(width));
        std::int32_t row = height - 1;
        if (!IsWall(block)) {
            for (std::int32_t j = height - 1; j >= 0; --j) {
                if (!IsWall(MainCellData.At(x, j).block)) {
                    row = j - k;
                    break;
                }
            }
        }
        block->SetCell(Point(x, row));
        block->blockData.point = Point(x, row);
        auto& data = block->blockData;
        // Random colours are settled before the block is registered, with a separate draw for each
        // half, so the two can differ.
        if (data.colorType1 == proto::COLOR_TYPE_RANDOM) data.colorType1 = DrawColorFor(data.blockType);
        if (data.colorType2 == proto::COLOR_TYPE_RANDOM) data.colorType2 = DrawColorFor(data.blockType);
        const auto& top = data.TopStatus();
        if (top.status == proto::BLOCK_STATUS_LOCKED) {
            // A locked status survives only while a listed lock has the matching colour; otherwise
            // the block arrives unlocked.
            const bool listed = std::any_of(listAllGimmickLock.begin(), listAllGimmickLock.end(), [&](const BlockPtr& l) {
                return l && static_cast<std::int32_t>(l->blockData.colorType1) == top.value;
            });
            if (!listed) {
                // The list may be the reserve layout's own; the stage keeps
                // its lock for the next play.
                data.statusInfoList = std::make_shared<MapInfo::StatusList>(*data.statusInfoList);
                data.RemoveTopStatus();
            }
        }
        AddCellData(block, ADDCELL_TYPE::BLOCK_REGEN, *addRecord);
    }
    updateResult.Add(addRecord);

    // A reserve object enters in the line that brings its anchor row onto
    // the board (the top row when lines come one at a time).
    auto enters = [&](std::int32_t oldY) { return oldY >= height && oldY - lines < height; };
    // Builds a block from a reserve entry whose position has already been lowered, and returns
    // null if registration fails.
    auto place = [&](const MapInfo::OutsizeData& entry, proto::BlockType type) {
        auto block = std::make_shared<PuxGameBlock>();
        block->Init(*this);
        block->blockData.blockType = type;
        block->blockData.size = entry.size;
        block->blockData.point = entry.position;
        block->blockData.uid = block->ID;
        block->SetCell(entry.position);
        return AddCellData(block, ADDCELL_TYPE::BLOCK_REGEN) ? block : nullptr;
    };
    // The index advances only past entries that stay, because erasing moves the next entry into
    // slot i.
    for (std::size_t i = 0; i < listRegenBigCoin.size();) {
        auto& entry = listRegenBigCoin[i];
        const std::int32_t oldY = entry.position.y;
        entry.position.y -= lines;
        if (!enters(oldY)) {
            ++i;
            continue;
        }
        place(entry, proto::BLOCK_TYPE_SPECIAL_BIG_COIN);
        // The copy must be taken before the erase, which invalidates `entry`.
        listBigCoin.push_back(entry);
        listRegenBigCoin.erase(listRegenBigCoin.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The shift passed false for the coin update on each move, so this one call covers them all,
    // after the new coins are in place.
    AddFreedBigCoinRecord(false);
    for (std::size_t i = 0; i < listRegenAsteroid.size();) {
        auto& entry = listRegenAsteroid[i];
        const std::int32_t oldY = entry.position.y;
        entry.position.y -= lines;
        if (!enters(oldY)) {
            ++i;
            continue;
        }
        // The registration lists no asteroid; the asteroid rules find it
        // only through listAsteroid.
        if (BlockPtr asteroid = place(entry, proto::BLOCK_TYPE_SPECIAL_ASTEROID)) {
            if (std::find(listAsteroid.begin(), listAsteroid.end(), asteroid) == listAsteroid.end()) {
                listAsteroid.push_back(asteroid);
            }
        }
        // The entry is removed even when placing failed, so an asteroid gets one attempt to enter.
        listRegenAsteroid.erase(listRegenAsteroid.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace tavor
