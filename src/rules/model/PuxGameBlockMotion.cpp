// Motion of one block: the per-step travel toward larger y, landing and
// registration, overlap recovery, the delayed match check and the shell's
// sideways run. Runs inside PuxGameLogic::OnFixedUpdate only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "rules/PuxCalc.h"
#include "rules/PuxCellUnits.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/model/PuxGameBlock.h"
#include "rules/records/PuxUpdateBreak.h"
#include "rules/records/PuxUpdateDropCell.h"

namespace tavor {

namespace {

using MOVE_TYPE = PuxGameBlockState::MOVE_TYPE;
using cell_units::kCell;
using cell_units::kHalf;
// A step never asks for more than this many units; the goal is clamped to
// the last row anyway, so this only keeps the sums in 32 bits.
constexpr std::int32_t kMaxStepUnits = 1 << 24;

// Saturates instead of wrapping; callers add in 64 bits first, so the sum itself cannot overflow.
std::int32_t ClampToInt(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Compares identity, not kind, and is false for a cell off the grid. The bounds test must come
// first because At does not check.
bool Holds(const CellGrid& grid, Point cell, const PuxGameBlock* block) {
    return grid.Contains(cell) && grid.At(cell).block.get() == block;
}

bool HasBlock(const CellGrid& grid, Point cell) { return grid.Contains(cell) && grid.At(cell).block != nullptr; }

}  // namespace

// With dt 0.02 and a row time of 0.5 s, no modifiers give 0.04 rows, or 40 units; a speedDown of 1
// doubles the row time and halves the step to 20.
std::int32_t PuxGameBlock::MoveStepUnits(float dt, float lineTime, float speedDown, float speedUp, float capsuleUp) {
    // Single precision in the stated order: dt / (T + T·down) · (up + 1 + capsule) · 1000.
    const float denom = lineTime + lineTime * speedDown;
    const float v = dt / denom * (speedUp + 1.0f + capsuleUp) * 1000.0f;
    if (std::isnan(v) || v <= 0.0f) return 0;
    if (v >= static_cast<float>(kMaxStepUnits)) return kMaxStepUnits;
    // rint in the default rounding mode sends exact halves to the even neighbour.
    return static_cast<std::int32_t>(std::rint(v));
}

void PuxGameBlock::OnFixedUpdate(float dt) {
    if (!gameLogic || !gameLogic->EnableBlockDrop) return;
    // The step ends here when the block was put back on a free row. When no row fits, it falls
    // through to the ordinary travel.
    if (!IsOverlapCellPos() && OverlapCellData()) return;
    SetBlockDrop(ClampToInt(static_cast<std::int64_t>(position.y) + gameLogic->StepAdvanceInStep(dt)));
    // Comes after the travel, so Arrival sees the landing delay as it stood before this step's
    // count down.
    blockState.Update(dt);
}

void PuxGameBlock::SetBlockDrop(std::int32_t goalPositionY) {
    if (!gameLogic || Type() == proto::BLOCK_TYPE_NONE) return;
    PuxGameLogic& logic = *gameLogic;
    const RulesServices& services = logic.Services();
    Point m = GetCurMainCell();
    // The position at which the main cell lies in the last row: on a board of height 10 that is
    // 9000 for a one-cell block or flat pill and 8500 for an upright pill, whose position is half
    // a cell lower.
    const std::int32_t lastY = GetMainPos(Point(m.x, logic.Height() - 1)).y;
    const std::int32_t lead = PuxCalc::GetCell(position + GetObjHalfSize()).y;

    const std::int32_t y = logic.GetEnableDropY(*this, std::min(goalPositionY, lastY));
    if (y >= lastY) {
        position.y = y;
        Arrival();
        return;
    }

    const std::int32_t cy = PuxCalc::GetCellY(y + Height() / 2);
    if (cy == lead) {
        // Still within its row: something registered in the block's own
        // cell meanwhile sends it back to a free row.
        if (HasBlock(logic.MainCellData, m) && logic.updateResult.gameEndType == proto::GAME_END_TYPE_NONE) {
            OverlapCellData();
            return;
        }
        // Only a real advance sets MOVE; a block held at the same y keeps its motion state.
        if (y != position.y) {
            blockState.MoveType(MOVE_TYPE::MOVE);
            position.y = y;
        }
        return;
    }
    if (cy < lead) {
        Settle(y);
        return;
    }

    CellGrid& grid = logic.GetCellData(Type());
    const bool horizontal = IsHorizontalPill();
    const bool upright = IsUprightPill();
    // One pass for each row the leading edge enters, so a lead of 3 and a target row of 5 give two
    // passes. The main cell is read afresh in each pass because the position moves at the end of
    // the one before.
    for (std::int32_t crossed = 0; crossed < cy - lead; ++crossed) {
        m = GetCurMainCell();
        // While this skill lasts, a block already at its target arrives without looking at the
        // next row. The last condition leaves out a block half a cell or more short of row 0's
        // centre.
        if (services.IsPillStateChangeSkill() && position.y == y && y > -kHalf) {
            Arrival();
            return;
        }
        // An asteroid stops the block as a main-grid block does; looking at
        // the main grid alone would hold a block under an asteroid at the
        // collision limit for good without ever landing it.
        const std::int32_t n = m.y + 1;
        auto held = [&](Point c) { return HasBlock(logic.MainCellData, c) || HasBlock(logic.AsteroidCellData, c); };
        const bool stopped = held(Point(m.x, n)) || (horizontal && held(Point(m.x + 1, n)));
        if (stopped) {
            // Puts the block squarely on the row it stands in, dropping any part of a row already
            // travelled. With the main cell in row 4 that is 4000, or 3500 for an upright pill.
            position.y = upright ? kCell * m.y - kHalf : kCell * m.y;
            Arrival();
            return;
        }
        // Release the cells the block still holds before it crosses on.
        Point cells[2] = {m, m};
        std::int32_t count = 1;
        if (horizontal) {
            cells[count++] = Point(m.x + 1, m.y);
        } else if (upright && m.y - 1 >= 0) {
            cells[count++] = Point(m.x, m.y - 1);
        }
        for (std::int32_t i = 0; i < count; ++i) {
            // A cell is released only if this block is registered there, so a block that was never
            // registered leaves no drop record and a cell held by another block is not emptied.
            if (!Holds(grid, cells[i], this)) continue;
            logic.updateResult.Add(logic.updateResult.Make<PuxUpdateDropCell>(*this, cells[i]));
            logic.EmptyCellData(Type(), cells[i]);
        }
        // At most one cell per pass, so no row is passed without the test above. From 3900 toward
        // 5200 the position goes to 4900, then 5200.
        position.y = ClampToInt(std::min<std::int64_t>(y, static_cast<std::int64_t>(position.y) + kCell));
    }
    Settle(y);
}

// Ends a travel that met no obstacle. Blocks that are neither pills nor movable take the new
// position but keep their motion state.
void PuxGameBlock::Settle(std::int32_t y) {
    if (IsPill() || PuxGameLogic::IsMovableBlock(blockData)) blockState.MoveType(MOVE_TYPE::MOVE);
    position.y = y;
}

// STOP is set only once the grid has accepted the block. On failure the state stays as it was, so
// a later Arrival can try again.
bool PuxGameBlock::RegisterDrop() {
    const auto self = weak_from_this().lock();
    if (!self || !gameLogic) return false;
    if (!gameLogic->AddCellData(self, PuxGameLogic::ADDCELL_TYPE::BLOCK_DROP)) return false;
    blockState.MoveType(MOVE_TYPE::STOP);
    return true;
}

// Called each time the travel finds the block at the last row or against an obstacle, so landing
// is spread over several steps by the motion state. A pill's first arrival only sets LANDING;
// later ones return until the delay has run out and then register it. Other blocks register on the
// first arrival. The caller must have checked gameLogic.
void PuxGameBlock::Arrival() {
    PuxGameLogic& logic = *gameLogic;
    const RulesServices& services = logic.Services();
    if (services.IsPillStateChangeSkill()) {
        // Pills are registered but keep moving while that skill lasts.
        const PuxGameBlock* held = services.PillStateChangeDragBlock();
        // The pill being dragged is left out of the grid; other pills are registered here.
        if ((held == nullptr || held != this) && IsPill()) {
            const auto self = weak_from_this().lock();
            if (self) logic.AddCellData(self, PuxGameLogic::ADDCELL_TYPE::BLOCK_DROP);
        }
        blockState.MoveType(MOVE_TYPE::MOVE);
        return;
    }
    switch (blockState.MoveType()) {
        case MOVE_TYPE::LANDING:
            // In the tutorial the landing delay is not waited for.
            if (IsPill() && !services.OnTutorial() && blockState.LandingDelayTime() > 0.0f) return;
            RegisterDrop();
            return;
        case MOVE_TYPE::PASS_WAIT:
            if (IsPill()) RegisterDrop();
            return;
        case MOVE_TYPE::STOP:
            return;
        default:
            if (IsPill()) {
                blockState.MoveType(MOVE_TYPE::LANDING);
                return;
            }
            RegisterDrop();
            return;
    }
}

// True means there is no conflict, and also that there is no board to conflict with; OnFixedUpdate
// starts the recovery on false. The leading edge is taken one unit short, so a block exactly
// centred in its row is not tested against the next one.
bool PuxGameBlock::IsOverlapCellPos() const {
    if (!gameLogic) return true;
    return LeadingRowFits(gameLogic->GetCellData(Type()), GetCurMainCell().x,
                          PuxCalc::GetCellY(position.y + GetObjHalfSize().y));
}

// Searches from the row of the position down to row 0 and takes the first fit: a one-cell block in
// a taken row 4 with row 3 free goes to 3000. True means that a row was found and the position
// moved; the grid write is attempted only for a block in shared ownership.
bool PuxGameBlock::OverlapCellData() {
    if (!gameLogic) return false;
    const CellGrid& grid = gameLogic->GetCellData(Type());
    const std::int32_t yc = PuxCalc::GetCellY(position.y);
    if (yc < 0) return false;
    const std::int32_t x = GetCurMainCell().x;
    auto empty = [&](std::int32_t cx, std::int32_t cy) { return PuxGameLogic::IsEmptyPos(&grid, Point(cx, cy)); };
    for (std::int32_t r = yc; r >= 0; --r) {
        bool fits = false;
        if (IsHorizontalPill()) {
            fits = empty(x, r) && empty(x + 1, r);
            if (fits) position.y = kCell * r;
        } else if (IsUprightPill()) {
            if (r >= 1) {
                fits = empty(x, r) && empty(x, r - 1);
                if (fits) position.y = kCell * r - kHalf;
            } else {
                // In row 0 the lower half of an upright pill lies off the board, so only the main
                // cell has to be free. The position is written before the test and stays at -500
                // even when that cell is taken.
                position.y = -kHalf;
                fits = empty(x, 0);
            }
        } else {
            fits = empty(x, r);
            if (fits) position.y = kCell * r;
        }
        if (fits) {
            const auto self = weak_from_this().lock();
            if (self) gameLogic->AddCellData(self, PuxGameLogic::ADDCELL_TYPE::BLOCK_OVERLAP);
            return true;
        }
    }
    return false;
}

// True says that a pill was found and checked, not that anything broke; the scan in
// CountDownAutoBreakCheck uses it to stop.
bool PuxGameBlock::CheckBreakOnlyPill(PuxGameBlock& block) {
    if (!block.IsPill() || !gameLogic) return false;
    gameLogic->Hooks().CheckBreak(*gameLogic, block);
    return true;
}

void PuxGameBlock::CountDownAutoBreakCheck() {
    if (!gameLogic) return;
    PuxGameLogic& logic = *gameLogic;
    // The platform's step length, not the logic's dt: the timer is wall time.
    AutoBreakCheckTimer -= logic.Services().FixedDeltaTime();
    if (AutoBreakCheckTimer > 0.0f) return;

    const auto keep = weak_from_this().lock();  // a break may drop the grid's reference
    const auto move = blockState.MoveType();
    // A block in any other motion state gets no check, yet its timer is still cleared below.
    if (move == MOVE_TYPE::NONE || move == MOVE_TYPE::STOP) {
        if (IsPill()) {
            logic.Hooks().CheckBreak(logic, *this);
        } else {
            const Point m = GetCurMainCell();
            const Point dirs[4] = {Point(0, 1), Point(0, -1), Point(1, 0), Point(-1, 0)};
            for (const Point d : dirs) {
                // Looks outward from the main cell, passing over empty cells and other kinds,
                // until the nearest pill in this direction has been checked or the board ends.
                for (Point c = m + d; logic.MainCellData.Contains(c); c = c + d) {
                    // A copy of the pointer, so the pill outlives its own check even if the grid
                    // lets go of it.
                    const BlockPtr b = logic.MainCellData.At(c).block;
                    if (b && CheckBreakOnlyPill(*b)) break;
                }
            }
        }
    }
    AutoBreakCheckTimer = 0.0f;
    IsAutoBreak = false;
}

// Advances the shell and acts only when it passes the centre of a cell, so each cell ahead is
// dealt with once however many steps the crossing takes. A dt of 0.02 moves it 200 units.
void PuxGameBlock::OnMoveShell(float dt) {
    if (ShellDramaWating || !isShellMoving || !gameLogic) return;
    PuxGameLogic& logic = *gameLogic;
    const std::int32_t dir = shellMovingInverse ? -1 : 1;
    const auto step = static_cast<std::int32_t>(static_cast<float>(kCell) * dt / 0.1f);

    // The cell whose centre is the next one at or ahead of x in the direction of travel. Going
    // right, 2900 gives 3 and 3100 gives 4, so the result changes once 3000 has been passed.
    auto reached = [dir](std::int32_t x) {
        std::int32_t c = PuxCalc::GetCellX(x);
        if ((dir > 0 && x > kCell * c) || (dir < 0 && x < kCell * c)) c += dir;
        return c;
    };
    const std::int32_t c0 = reached(position.x);
    position.x = ClampToInt(static_cast<std::int64_t>(position.x) + static_cast<std::int64_t>(dir) * step);
    const std::int32_t c1 = reached(position.x);
    if (c1 == c0) return;

    const std::int32_t W = kCell * (logic.Width() - 1);
    auto hit = [&](Point cell) {
        auto record = logic.updateResult.Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Shell);
        logic.OnBreak_FromShell(cell.x, cell.y, 0, *record);
        // A hit that broke no cell and no edge leaves no record in the update result.
        if (!record->data.empty() || !record->edgeData.empty()) logic.updateResult.Add(record);
    };
    const auto self = weak_from_this().lock();
    // The first turn reverses the shell, the second ends its run and destroys it. Callers set the
    // position first, because the cell hit on reversal is taken from it.
    auto turn = [&]() {
        if (shellMovingInverse) {
            IsShellMoving(false);
            if (self) logic.DestroyShell(self);
            return;
        }
        shellMovingInverse = true;
        const Point here = PuxCalc::GetCell(position);
        if (logic.MainCellData.Contains(here)) {
            const BlockPtr b = logic.MainCellData.At(here).block;
            if (b && b->IsBreakableBlock()) hit(here);
        }
    };

    if (0 < position.x && position.x < W) {
        // The cell half a cell in front. A shell going right from 2900 to 3100 looks at 3600,
        // column 4: an empty cell lets it pass, a block there is hit without stopping it, and a
        // wall sends it back to 3000 and turns it.
        const Point ahead(PuxCalc::GetCellX(position.x + dir * kHalf), PuxCalc::GetCellY(position.y));
        if (!HasBlock(logic.MainCellData, ahead)) return;
        if (!logic.MainCellData.At(ahead).block->IsWallBlock()) {
            hit(ahead);
            return;
        }
        position.x = kCell * c0;
        turn();
        return;
    }
    // A side of the board.
    position.x = kCell * c0;
    // Going right, the shell is set on the centre of the last column, 7000 on a board eight wide.
    if (!shellMovingInverse) position.x = W;
    turn();
}

// The parameter hides the member of the same name: the comparisons use the chain asked about, not
// this block's own. A block in the last row, or one not registered at its main cell, cannot move
// on.
bool PuxGameBlock::IsNextCellEnableChain(std::int32_t chainID) const {
    if (!gameLogic) return false;
    const CellGrid& grid = gameLogic->MainCellData;
    const Point m = GetCurMainCell();
    if (m.y >= grid.Height() - 1 || !Holds(grid, m, this)) return false;
    const Point above(m.x, m.y + 1);
    if (IsHorizontalPill()) {
        const Point aboveRight(m.x + 1, m.y + 1);
        if (PuxGameLogic::IsEmptyPos(&grid, above) && PuxGameLogic::IsEmptyPos(&grid, aboveRight)) return true;
        if (HasBlock(grid, above) && grid.At(above).block->chainID != chainID) return false;
    }
    // For a flat pill the left cell has not ruled the move out by now, so the right one decides.
    // With chain 5 asked, a chain 5 block ahead on the left and nothing on the right give true; a
    // chain 2 block on the left has already given false.
    const Point c(IsHorizontalPill() ? m.x + 1 : m.x, m.y + 1);
    if (PuxGameLogic::IsEmptyPos(&grid, c)) return true;
    return HasBlock(grid, c) && grid.At(c).block->chainID == chainID;
}

bool PuxGameBlock::CheckNoneBlock(Point curCell) {
    if (!gameLogic) return false;
    PuxGameLogic& logic = *gameLogic;
    const CellGrid& grid = logic.MainCellData;
    // Nothing is emptied for a cell in the last row or in either outer column.
    if (curCell.y == grid.Height() - 1 || curCell.x == 0 || curCell.x == grid.Width() - 1) return false;
    const std::int32_t x = curCell.x;
    const std::int32_t y = curCell.y;
    std::vector<Point> cells;
    if (IsHorizontalPill()) {
        cells = {Point(x, y + 1), Point(x + 1, y + 1), Point(x + 2, y), Point(x - 1, y)};
    } else {
        cells = {Point(x, y + 1), Point(x + 1, y), Point(x - 1, y)};
        if (IsUprightPill()) {
            cells.emplace_back(x + 1, y - 1);
            cells.emplace_back(x - 1, y - 1);
        }
    }
    bool emptied = false;
    for (const Point c : cells) {
        // Also drops neighbours off the grid: a flat pill at column 6 of a board eight wide lists
        // column 8, and an upright one in row 0 lists row -1.
        if (!HasBlock(grid, c) || grid.At(c).block->Type() != proto::BLOCK_TYPE_NONE) continue;
        logic.EmptyCellData(proto::BLOCK_TYPE_NONE, c);
        emptied = true;
    }
    return emptied;
}

}  // namespace tavor
