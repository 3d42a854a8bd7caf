#pragma once
// One live block of a board: its stage data record (MapInfo::Block), its
// position in board units, its motion state and the flags that the rules
// and the piece objects keep on it. Blocks are shared between the board's
// grids and lists and the board's piece objects.
//
// Geometry: a horizontal pill (PillTwo at _0/_180) is 2 × 1 cells with its
// position between its two cells; an upright pill (PillTwo at _90/_270) is
// 1 × 2 with its position between its main (upper) cell and the one below;
// every other block is one cell here. Multi-cell blocks (big coins,
// asteroids, size above 1 × 1) are anchored at their main cell and cover
// [main, main + size).
//
// Threading: main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/containers/Point.h"
#include "rules/PuxCalc.h"
#include "rules/RulesProto.h"
#include "rules/map/MapInfo.h"
#include "rules/model/CellData.h"
#include "rules/model/PuxGameBlockState.h"

namespace tavor {

class PuxGameLogic;

// Shared ownership lets a block hand itself to the grid writes of its logic
// (weak_from_this; a bare block on the stack simply cannot register).
class PuxGameBlock : public std::enable_shared_from_this<PuxGameBlock> {
public:
    // A bare block: state NONE, everything else zero, no id.
    PuxGameBlock() = default;
    // A bare block in shared ownership, its storage taken from the blocks
    // given back before (RecyclingAllocator.h) when there are any.
    static std::shared_ptr<PuxGameBlock> New();
    // Leaves storage for `count` blocks with their status lists to New and
    // Init (at most the allocator's kept count), so a play's blocks do not
    // reach the heap while it runs.
    static void PrimeStorage(std::size_t count);

    // Binds the block to its board and gives it the board's next id (also
    // its uid); resets the flags, one-cell size, a fresh empty status stack,
    // hp at least 1, state NONE.
    void Init(PuxGameLogic& logic);
    // Replaces id and uid by the stage's uid when both arguments are non-zero.
    void SetUid(proto::BlockType blockType, std::int32_t uid);

    // ---- Kind ---------------------------------------------------------------
    proto::BlockType Type() const { return blockData.blockType; }
    bool IsPill() const {
        return blockData.blockType == proto::BLOCK_TYPE_PILL_TWO || blockData.blockType == proto::BLOCK_TYPE_PILL_ONE;
    }
    bool IsHorizontalPill() const {
        return blockData.blockType == proto::BLOCK_TYPE_PILL_TWO &&
               (blockData.rotType == proto::ROTATION_TYPE_0 || blockData.rotType == proto::ROTATION_TYPE_180);
    }
    bool IsUprightPill() const {
        return blockData.blockType == proto::BLOCK_TYPE_PILL_TWO &&
               (blockData.rotType == proto::ROTATION_TYPE_90 || blockData.rotType == proto::ROTATION_TYPE_270);
    }
    bool IsWallBlock() const;
    bool IsBreakableBlockType() const;
    BREAKABLE_TYPE GetBreakableBlockStatus() const;
    bool IsBreakableBlock() const;
    bool IsBreakableGimmickBlock() const;
    bool IsBreakableByShellBlock() const;
    bool IsBreakableByBreakingOfAdjacentBlocks() const;
    bool IsHelpBlock() const;
    bool IsHelpRandomBlock() const;

    // ---- Geometry (units of 1/1000 cell) -------------------------------------
    // Inline: the fixed step asks these of every moving block many times.
    std::int32_t Width() const { return IsHorizontalPill() ? 2 * PuxCalc::CELL_SIZE : PuxCalc::CELL_SIZE; }
    std::int32_t Height() const { return IsUprightPill() ? 2 * PuxCalc::CELL_SIZE : PuxCalc::CELL_SIZE; }
    std::int32_t Left() const { return position.x - Width() / 2; }
    std::int32_t Right() const { return position.x + Width() / 2; }
    std::int32_t Down() const { return position.y - Height() / 2; }
    std::int32_t Up() const { return position.y + Height() / 2; }
    // One unit short of half the extent.
    Point GetObjHalfSize() const { return {Width() / 2 - 1, Height() / 2 - 1}; }
    // The main cell of a block whose position would be p.
    Point GetMainCell(Point p) const {
        const std::int32_t dx = IsHorizontalPill() ? -PuxCalc::CELL_SIZE_HALF : 0;
        const std::int32_t dy = IsUprightPill() ? PuxCalc::CELL_SIZE_HALF : 0;
        return PuxCalc::GetCell(p + Point(dx, dy));
    }
    // The other cell of a two-cell pill (the main cell's neighbour); the
    // position's cell for any other block.
    Point GetSubCell(Point p) const {
        if (IsHorizontalPill()) return GetMainCell(p) + Point(1, 0);
        if (IsUprightPill()) return GetMainCell(p) + Point(0, -1);
        return PuxCalc::GetCell(p);
    }
    // The position at which the block's main cell is `cell`.
    Point GetMainPos(Point cell) const {
        const Point centre = cell * PuxCalc::CELL_SIZE;
        if (IsHorizontalPill()) return centre + Point(PuxCalc::CELL_SIZE_HALF, 0);
        if (IsUprightPill()) return centre - Point(0, PuxCalc::CELL_SIZE_HALF);
        return centre;
    }
    void SetCell(Point cell) { position = GetMainPos(cell); }
    Point GetCurMainCell() const { return GetMainCell(position); }
    Point GetCurSubCell() const { return GetSubCell(position); }
    // The cell of the position itself, no pill offset.
    Point GetCell() const { return PuxCalc::GetCell(position); }
    // The cell holding colour 1 (firstData) or colour 2 by the rotation
    // table; the main cell for any other block.
    Point GetCurMyCell(bool firstData) const;
    bool IsContain(Point p) const;

    // ---- Protocol -----------------------------------------------------------
    proto::BlockInfo ToProto() const;

    // ---- Flags --------------------------------------------------------------
    bool IsShellMoving() const { return isShellMoving; }
    void IsShellMoving(bool value) {
        isShellMoving = value;
        shellMovingInverse = false;
    }
    bool ShellMovingInverse() const { return shellMovingInverse; }
    void ShellMovingInverse(bool value) { shellMovingInverse = value; }
    Point Position() const { return position; }
    void Position(Point value) { position = value; }
    void LineMoveTime(float value) { lineMoveTime = value; }
    bool SpawnedBySkill() const { return _spawnedBySkill; }
    void SpawnedBySkill(bool value) { _spawnedBySkill = value; }
    bool IsSameColorPillBySkill() const { return _isSameColorPillBySkill; }
    void IsSameColorPillBySkill(bool value) { _isSameColorPillBySkill = value; }

    // The earlier deadline wins: a running timer is not lengthened.
    void SetAutoBreakCheckTimer(float timer);
    // Rises with every arming of a delayed match check on any block (every
    // write of AutoBreakCheckTimer or IsAutoBreak but the check's own count
    // down and clearing goes through SetAutoBreakCheckTimer or calls
    // NoteAutoBreakArmed), so that a board's sweep can tell that none was
    // armed since it last found nothing to do. Any thread.
    static std::uint64_t AutoBreakArmings();
    static void NoteAutoBreakArmed();

    // ---- Motion (PuxGameBlockMotion.cpp) -----------------------------------
    // One fixed step of a block the logic moves (a member of listUseBlock):
    // overlap recovery, then travel toward larger y at the stage's speed,
    // then the landing delay counts down.
    void OnFixedUpdate(float dt);
    // Travels toward goalPositionY as far as obstacles allow, releasing the
    // cells it leaves (drop-cell records); lands when it cannot go further.
    void SetBlockDrop(std::int32_t goalPositionY);
    // The cells of the leading row are empty or hold this block.
    bool IsOverlapCellPos() const;
    // The same test of the leading row r in `grid` (the grid of the block's
    // kind) for a block whose main cell lies in column x: the cell (x, r),
    // and (x + 1, r) for a flat pill or (x, r - 1) from row 1 on for a
    // standing one; cells off the grid count as free.
    bool LeadingRowFits(const CellGrid& grid, std::int32_t x, std::int32_t r) const {
        if (r < 0) return false;
        auto fits = [&](std::int32_t cx, std::int32_t cy) {
            if (!grid.Contains(cx, cy)) return true;  // rows beyond the board are not the grid's to hold
            const PuxGameBlock* b = grid.At(cx, cy).block.get();
            return !b || b == this;
        };
        if (IsHorizontalPill()) return fits(x, r) && fits(x + 1, r);
        if (IsUprightPill()) return fits(x, r) && (r < 1 || fits(x, r - 1));
        return fits(x, r);
    }
    // Puts the block back at the nearest free row toward row 0 and
    // registers it there (BLOCK_OVERLAP); false when no row fits.
    bool OverlapCellData();
    // Delayed match check, once per occupied cell per step.
    void OnFixedUpdateAutoBreakCheck() {
        if (AutoBreakCheckTimer <= 0.0f) {
            // Written only when set: most blocks are never touched.
            if (IsAutoBreak) IsAutoBreak = false;
            return;
        }
        CountDownAutoBreakCheck();
    }
    // A match check on `block` when it is a pill.
    bool CheckBreakOnlyPill(PuxGameBlock& block);
    // One step of a travelling shell: ten cells per second along x.
    void OnMoveShell(float dt);
    // Whether the block may move on in chain `chainID` (the row ahead).
    bool IsNextCellEnableChain(std::int32_t chainID) const;
    // Empties neighbouring main-grid cells that hold destroyed (None) blocks.
    bool CheckNoneBlock(Point curCell);
    // The units one step of `dt` advances a block; round half to even, in
    // single precision. Non-finite or negative speeds (a zero or negative
    // row time, a slow-down of -100 % or beyond) give 0 or the cap instead
    // of an undefined conversion.
    static std::int32_t MoveStepUnits(float dt, float lineTime, float speedDown, float speedUp, float capsuleUp);

    // ---- State --------------------------------------------------------------
    void HideBlockObj() { onHide = true; }
    void ShowBlockObj() { onHide = false; }

    // What the fixed step reads of every listed block on every step (the
    // board, the motion state, the position, and the kind and rotation
    // early in blockData) lies together at the front.
    PuxGameLogic* gameLogic = nullptr;
    PuxGameBlockState blockState;
    Point position;
    MapInfo::Block blockData;
    std::int32_t ID = 0;
    std::int32_t chainID = 0;
    bool newBlock = false;
    bool isContinueGamePillBlock = false;
    // Armed through SetAutoBreakCheckTimer (or a write followed by
    // NoteAutoBreakArmed): a board skips its sweep while none was armed.
    float AutoBreakCheckTimer = 0.0f;
    bool IsAutoBreak = false;
    bool IsRegenVirus = false;
    bool isShellMoving = false;
    bool shellMovingInverse = false;
    bool ShellDramaWating = false;
    float lineMoveTime = 0.0f;
    bool _spawnedBySkill = false;
    bool _isSameColorPillBySkill = false;
    bool isDustOff = false;
    bool onHide = false;
    std::int32_t blockValue = 0;

private:
    // The running timer of the delayed match check: counts down, checks
    // when it runs out.
    void CountDownAutoBreakCheck();
    // Steps of the motion.
    void Arrival();
    void Settle(std::int32_t y);
    bool RegisterDrop();
};

}  // namespace tavor
