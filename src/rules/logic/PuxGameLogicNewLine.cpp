// New lines: the single-block move they share, the shift of the edge grids,
// then OnGameNewLineSig and its steps in the order it takes them: the
// remembered positions, the cell grids, the incoming blocks and the reserve
// big coins and asteroids.
#include <algorithm>

#include "rules/PuxCalc.h"
#include "rules/PuxCellUnits.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/records/PuxUpdateDestroy.h"

namespace tavor {

namespace {

using cell_units::kCell;
using cell_units::kHalf;
using CT = PuxUpdateBase::CHANGE_TYPE;

bool IsWall(const BlockPtr& b) { return b && b->Type() == proto::BLOCK_TYPE_GIMMICK_WALL; }

// A cell the block may be written into: off the board (left out), empty, or
// already its own.
bool FreeFor(const CellGrid& grid, std::int32_t x, std::int32_t y, const PuxGameBlock* block) {
    if (!grid.Contains(x, y)) return true;
    const auto& b = grid.At(x, y).block;
    return !b || b.get() == block;
}

// Moves every reserve entry down by `lines` rows; an entry enters in the
// line that brings its anchor row onto the board (the top row when lines
// come one at a time): enter(entry) is called for it, in list order, and it
// leaves the reserve.
template <class Enter>
void ShiftReserve(std::vector<MapInfo::OutsizeData>& reserve, std::int32_t lines, std::int32_t height, Enter enter) {
    for (std::size_t i = 0; i < reserve.size();) {
        auto& entry = reserve[i];
        const std::int32_t oldY = entry.position.y;
        entry.position.y -= lines;
        if (oldY < height || oldY - lines >= height) {
            ++i;
            continue;
        }
        enter(entry);
        reserve.erase(reserve.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

// ---- Shared moves ------------------------------------------------------------------

void PuxGameLogic::MoveCellData(Point movePoint, const BlockPtr& block, PuxUpdateMoveBlock& updateMoveBlock,
                                PuxUpdateBase::CHANGE_TYPE changeType, bool updateBigCoin) {
    if (!block || block->Type() == proto::BLOCK_TYPE_NONE) return;
    CellGrid& grid = GetCellData(block->Type());
    const Point from = block->GetCurMainCell();
    updateMoveBlock.Add(*block, from, movePoint, block->blockData.colorType1, changeType);
    EmptyCellData(block->Type(), from);
    block->blockData.point = movePoint;
    block->SetCell(movePoint);
    FillCells(grid, movePoint, block->blockData.size, block, movePoint, block->blockData.colorType1);
    if (updateBigCoin) AddFreedBigCoinRecord(false);
}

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
            updateMoveEdge.Add(*edge, Point(x, y), target, CT::RegenEdge);
            edgeData.At(x, y).edge.reset();
            edgeData.At(target).edge = std::move(edge);
        }
    }
}

// ---- New lines ---------------------------------------------------------------------

void PuxGameLogic::OnGameNewLineSig(const BlockList& blockList, const std::vector<EdgePtr>& /*listHEdge*/,
                                    const std::vector<EdgePtr>& /*listVEdge*/) {
    const std::int32_t width = MainCellData.Width();
    const std::int32_t height = MainCellData.Height();
    if (width <= 0 || height <= 0) return;
    const auto lineCount = blockList.size() / static_cast<std::size_t>(width);
    // More lines than rows push everything off; the count only has to stay
    // representable.
    const auto lines = static_cast<std::int32_t>(std::min<std::size_t>(lineCount, 1u << 20));
    if (lines <= 0) return;

    // Both records are numbered before anything moves.
    auto moveRecord = updateResult.Make<PuxUpdateMoveBlock>();
    auto addRecord = updateResult.Make<PuxUpdateAddCell>();
    // Two entries per block of the board at most; a shelved record keeps the room.
    moveRecord->data.reserve(2 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));

    ShiftRememberedPositions(lines);
    ShiftCellsForNewLines(MainCellData, blockList, lines, *moveRecord);
    ShiftCellsForNewLines(BehindCellData, blockList, lines, *moveRecord);
    ShiftCellsForNewLines(AsteroidCellData, blockList, lines, *moveRecord);
    updateResult.Add(moveRecord);
    ShiftEdgesForNewLines(lines);

    PlaceIncomingBlocks(blockList, lines, *addRecord);
    updateResult.Add(addRecord);
    BringInReserveObjects(lines);
}

void PuxGameLogic::ShiftRememberedPositions(std::int32_t lines) {
    for (auto& coin : listBigCoin) coin.position.y -= lines;
    for (auto& group : listLockCoinData) {
        for (auto& p : group.positionList) p.y -= lines;
    }
    for (const auto& shell : listMovingShell) {
        if (shell) shell->position.y -= lines * kCell;
    }
}

void PuxGameLogic::ShiftCellsForNewLines(CellGrid& grid, const BlockList& blockList, std::int32_t lines,
                                         PuxUpdateMoveBlock& moveRecord) {
    const std::int32_t width = MainCellData.Width();
    const std::int32_t height = MainCellData.Height();
    auto firstLineWall = [&](std::int32_t x) {
        return static_cast<std::size_t>(x) < blockList.size() && IsWall(blockList[static_cast<std::size_t>(x)]);
    };
    // Rows are visited from 0 upward, so every block moves into rows already
    // emptied, except where a staying wall (or a block held by one) still
    // sits: there the block stops at the lowest free row above its target,
    // at worst where it is.
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const BlockPtr b = grid.At(x, y).block;
            if (!b) continue;
            if (IsWall(b) && !firstLineWall(x)) continue;
            const Point at(x, y);
            if (b->GetCurMainCell() != at) continue;
            const std::int32_t want = std::max(-1, y - lines);
            if (b->IsHorizontalPill() || b->IsUprightPill()) {
                ShiftTwoCellPillDown(grid, b, at, want, moveRecord);
            } else {
                ShiftBlockDown(grid, b, at, want, moveRecord);
            }
        }
    }
}

void PuxGameLogic::ShiftBlockDown(CellGrid& grid, const BlockPtr& b, Point at, std::int32_t want,
                                  PuxUpdateMoveBlock& moveRecord) {
    if (want < 0) {
        SetFailIfNone();
        MoveCellData(Point(at.x, -1), b, moveRecord, CT::RegenCell, false);
        return;
    }
    const Point size(std::max(b->blockData.size.x, 1), std::max(b->blockData.size.y, 1));
    auto free = [&](std::int32_t r) {
        for (std::int32_t cx = at.x; cx < at.x + size.x; ++cx) {
            for (std::int32_t cy = r; cy < r + size.y; ++cy) {
                if (!FreeFor(grid, cx, cy, b.get())) return false;
            }
        }
        return true;
    };
    std::int32_t row = want;
    while (row < at.y && !free(row)) ++row;
    if (row != at.y) MoveCellData(Point(at.x, row), b, moveRecord, CT::RegenCell, false);
}

void PuxGameLogic::ShiftTwoCellPillDown(CellGrid& grid, const BlockPtr& b, Point at, std::int32_t want,
                                        PuxUpdateMoveBlock& moveRecord) {
    const std::int32_t x = at.x;
    const std::int32_t y = at.y;
    const bool flat = b->IsHorizontalPill();
    // The second cell: flat, the next column of the same row; standing, the
    // row below.
    const Point second = flat ? Point(x + 1, y) : Point(x, std::max(0, y - 1));
    const std::int32_t minRow = flat ? 0 : 1;
    auto placePos = [&](std::int32_t r) { return flat ? kCell * r : kCell * r - kHalf; };
    if (want < minRow) {
        b->position.y = placePos(want);
        EmptyCellData(b->Type(), at);
        EmptyCellData(b->Type(), second);
        SetFailIfNone();
        return;
    }
    auto free = [&](std::int32_t r) {
        const Point other = flat ? Point(x + 1, r) : Point(x, r - 1);
        return FreeFor(grid, x, r, b.get()) && FreeFor(grid, other.x, other.y, b.get());
    };
    std::int32_t row = want;
    while (row < y && !free(row)) ++row;
    if (row == y) return;
    const CellData mainCopy = grid.At(at);
    const CellData secondCopy = grid.Contains(second) ? grid.At(second) : CellData{};
    b->position.y = placePos(row);
    EmptyCellData(b->Type(), at);
    EmptyCellData(b->Type(), second);
    const Point newMain(x, row);
    const Point newSecond = flat ? Point(x + 1, row) : Point(x, row - 1);
    auto put = [&](const CellData& copy, Point to, Point old, std::int32_t linkRow) {
        if (!grid.Contains(to)) return;
        CellData& c = grid.At(to);
        c = copy;
        c.linkData.y = linkRow;
        moveRecord.Add(*b, old, to, c.color, CT::RegenCell);
    };
    put(mainCopy, newMain, at, flat ? row : row - 1);
    put(secondCopy, newSecond, second, row);
}

void PuxGameLogic::ShiftEdgesForNewLines(std::int32_t lines) {
    std::vector<std::int32_t> destroyed;
    auto moveEdge = updateResult.Make<PuxUpdateMoveEdge>();
    RegenEdgeData(edgeHData, lines, destroyed, *moveEdge);
    RegenEdgeData(edgeVData, lines, destroyed, *moveEdge);
    for (const std::int32_t id : destroyed) updateResult.Add(updateResult.Make<PuxUpdateDestroy>(id));
    updateResult.Add(moveEdge);
}

void PuxGameLogic::PlaceIncomingBlocks(const BlockList& blockList, std::int32_t lines, PuxUpdateAddCell& record) {
    const std::int32_t width = MainCellData.Width();
    const std::size_t entries = static_cast<std::size_t>(lines) * static_cast<std::size_t>(width);
    for (std::size_t i = 0; i < entries && i < blockList.size(); ++i) {
        const BlockPtr& block = blockList[i];
        if (!block) continue;
        const auto x = static_cast<std::int32_t>(i % static_cast<std::size_t>(width));
        const auto k = static_cast<std::int32_t>(i / static_cast<std::size_t>(width));
        const Point cell(x, IncomingRow(x, k, IsWall(block)));
        block->SetCell(cell);
        block->blockData.point = cell;
        auto& data = block->blockData;
        if (data.colorType1 == proto::COLOR_TYPE_RANDOM) data.colorType1 = DrawColorFor(data.blockType);
        if (data.colorType2 == proto::COLOR_TYPE_RANDOM) data.colorType2 = DrawColorFor(data.blockType);
        DropLockWithoutGimmick(data);
        AddCellData(block, ADDCELL_TYPE::BLOCK_REGEN, record);
    }
}

std::int32_t PuxGameLogic::IncomingRow(std::int32_t x, std::int32_t line, bool wall) const {
    const std::int32_t height = MainCellData.Height();
    if (wall) return height - 1;
    for (std::int32_t j = height - 1; j >= 0; --j) {
        if (!IsWall(MainCellData.At(x, j).block)) return j - line;
    }
    return height - 1;
}

void PuxGameLogic::DropLockWithoutGimmick(MapInfo::Block& data) {
    const auto& top = data.TopStatus();
    if (top.status != proto::BLOCK_STATUS_LOCKED) return;
    const bool listed = std::any_of(listAllGimmickLock.begin(), listAllGimmickLock.end(), [&](const BlockPtr& l) {
        return l && static_cast<std::int32_t>(l->blockData.colorType1) == top.value;
    });
    if (listed) return;
    // The list may be the reserve layout's own; the stage keeps its lock for
    // the next play.
    data.statusInfoList = std::make_shared<MapInfo::StatusList>(*data.statusInfoList);
    data.RemoveTopStatus();
}

BlockPtr PuxGameLogic::PlaceReserveObject(const MapInfo::OutsizeData& entry, proto::BlockType type) {
    auto block = PuxGameBlock::New();
    block->Init(*this);
    block->blockData.blockType = type;
    block->blockData.size = entry.size;
    block->blockData.point = entry.position;
    block->blockData.uid = block->ID;
    block->SetCell(entry.position);
    return AddCellData(block, ADDCELL_TYPE::BLOCK_REGEN) ? block : nullptr;
}

void PuxGameLogic::BringInReserveObjects(std::int32_t lines) {
    const std::int32_t height = MainCellData.Height();
    ShiftReserve(listRegenBigCoin, lines, height, [&](const MapInfo::OutsizeData& entry) {
        PlaceReserveObject(entry, proto::BLOCK_TYPE_SPECIAL_BIG_COIN);
        listBigCoin.push_back(entry);
    });
    AddFreedBigCoinRecord(false);
    ShiftReserve(listRegenAsteroid, lines, height, [&](const MapInfo::OutsizeData& entry) {
        // The registration lists no asteroid; the asteroid rules find it
        // only through listAsteroid.
        if (BlockPtr asteroid = PlaceReserveObject(entry, proto::BLOCK_TYPE_SPECIAL_ASTEROID)) {
            if (std::find(listAsteroid.begin(), listAsteroid.end(), asteroid) == listAsteroid.end()) {
                listAsteroid.push_back(asteroid);
            }
        }
    });
}

}  // namespace tavor
