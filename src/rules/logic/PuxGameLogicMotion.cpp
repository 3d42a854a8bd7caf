// The board's fixed step, pill spawn and colour draw, the collision limit of
// moving blocks, and the drag and placement checks.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "foundation/containers/StableInsertionSort.h"
#include "rules/PuxCalc.h"
#include "rules/PuxCellUnits.h"
#include "rules/logic/PuxGameLogic.h"

namespace tavor {

namespace {

using MOVE_TYPE = PuxGameBlockState::MOVE_TYPE;
using cell_units::kCell;
using cell_units::kHalf;
constexpr std::size_t kColorHistoryLength = 8;
constexpr std::int32_t kMaxCountOfCandidate = 4;
constexpr float kHiddenCoinCheckSeconds = 3.0f;

// The extent a block takes in collisions: its own shape (a block anchored
// over several cells collides with its anchor cell; the cells it covers stop
// a block through the grids).
struct Extent {
    std::int32_t left, right, down, up;
};

// Left(), Right(), Down() and Up() with the size worked out once.
inline Extent ExtentOf(const PuxGameBlock& b) {
    const std::int32_t w = b.Width() / 2;
    const std::int32_t h = b.Height() / 2;
    return {b.position.x - w, b.position.x + w, b.position.y - h, b.position.y + h};
}

// True when the block's OnFixedUpdate, asked to travel `advance` units with
// the pill-state-change skill off, would change nothing but the landing
// delay (m is the block's main cell, on the board): the block is at rest at
// its main cell's own position, its leading row holds it or nothing, the row
// ahead is on the board and held, and the goal falls short of the last row.
// Then its limit lies between its position and the goal, it crosses into the
// held row and is put back where it was, and its arrival at rest does
// nothing.
bool RestsInPlace(const PuxGameLogic& logic, const PuxGameBlock& block, Point m, std::int32_t advance) {
    if (block.blockState.MoveType() != MOVE_TYPE::STOP || block.gameLogic != &logic || !logic.EnableBlockDrop) {
        return false;
    }
    const CellGrid& main = logic.MainCellData;
    const std::int32_t n = m.y + 1;
    // At its main cell's own position the leading row is the main cell's.
    if (n >= main.Height() || !(block.position == block.GetMainPos(m)) ||
        !block.LeadingRowFits(logic.GetCellData(block.Type()), m.x, m.y)) {
        return false;
    }
    const CellGrid& asteroids = logic.AsteroidCellData;
    auto held = [&](std::int32_t x) {
        return (main.Contains(x, n) && main.At(x, n).block) || (asteroids.Contains(x, n) && asteroids.At(x, n).block);
    };
    if (!held(m.x) && !(block.IsHorizontalPill() && held(m.x + 1))) return false;
    const std::int32_t lastY = block.GetMainPos(Point(m.x, main.Height() - 1)).y;
    return static_cast<std::int64_t>(block.position.y) + advance < lastY;
}

}  // namespace

// ---- Play session ---------------------------------------------------------------

const MapInfo* PuxGameLogic::PlayMapData() const {
    if (_playSession) {
        if (const MapInfo* map = _playSession->PuxMapData()) return map;
    }
    return mapData.get();
}

float PuxGameLogic::CapsuleSpeedUpValue() const {
    return _playSession ? _playSession->gameCapsuleSpeedUpValue() : _services->GameCapsuleSpeedUpValue();
}

std::optional<MapInfo::FixedPill> PuxGameLogic::TakeFixedPill() {
    if (_playSession) return _playSession->TakeFixedPill();
    if (auto pair = _services->TakeFixedPill()) return MapInfo::FixedPill{pair->first, pair->second};
    return std::nullopt;
}

// ---- Fixed step -------------------------------------------------------------------

void PuxGameLogic::OnFixedUpdate(float dt) {
    switchMask = false;

    for (std::size_t i = listMovableBlock.size(); i-- > 0;) {
        if (!listMovableBlock[i]) listMovableBlock.erase(listMovableBlock.begin() + static_cast<std::ptrdiff_t>(i));
    }

    StepUseBlocks(dt);

    for (std::size_t i = listMovingShell.size(); i-- > 0;) {
        if (i >= listMovingShell.size()) continue;
        const BlockPtr shell = listMovingShell[i];
        if (shell && EnableOnLogicFixedUpdate) shell->OnMoveShell(dt);
    }

    if (switchMask) SwitchMaskGimmickStatus();

    SweepAutoBreakChecks();

    checkHiddenCoinTimer += dt;
    if (checkHiddenCoinTimer >= kHiddenCoinCheckSeconds) {
        AddFreedBigCoinRecord(false);
        checkHiddenCoinTimer = 0.0f;
    }
}

void PuxGameLogic::SweepAutoBreakChecks() {
    if (!EnableOnLogicFixedUpdate) return;
    if (EnableStepShortcuts && _idleSweep.idle && _idleSweep.grid == MainCellData.Generation() &&
        _idleSweep.armings == PuxGameBlock::AutoBreakArmings()) {
        return;
    }
    // Read through a const view: the sweep's own reads are no change.
    const CellGrid& grid = MainCellData;
    bool idle = true;
    for (std::int32_t y = 0; y < grid.Height() && EnableOnLogicFixedUpdate; ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            // No reference is taken: the check holds the block itself while
            // a break it starts may drop the grid's.
            PuxGameBlock* const b = grid.At(x, y).block.get();
            if (b && EnableOnLogicFixedUpdate) {
                // A check to count down (a timer not at or below 0, NaN
                // included) may break and arm others; a flag is cleared once.
                if (!(b->AutoBreakCheckTimer <= 0.0f)) idle = false;
                b->OnFixedUpdateAutoBreakCheck();
            }
        }
    }
    _idleSweep = {idle && EnableOnLogicFixedUpdate, MainCellData.Generation(), PuxGameBlock::AutoBreakArmings()};
}

bool PuxGameLogic::RestMemoHolds(std::size_t i, const PuxGameBlock& block) const {
    if (i >= _restMemos.size()) return false;
    const RestMemo& memo = _restMemos[i];
    return memo.block == &block && memo.position == block.position && memo.type == block.blockData.blockType &&
           memo.rot == block.blockData.rotType && memo.advance == _stepValues.advance &&
           memo.grids == GridGeneration() && block.blockState.MoveType() == MOVE_TYPE::STOP &&
           block.gameLogic == this && EnableBlockDrop;
}

void PuxGameLogic::KeepRestMemo(std::size_t i, const PuxGameBlock& block) {
    if (_restMemos.size() < listUseBlock.size()) _restMemos.resize(listUseBlock.size());
    _restMemos[i] = {&block, block.position, block.blockData.blockType, block.blockData.rotType, _stepValues.advance,
                     GridGeneration()};
}

PuxDropTargetIndex::Key PuxGameLogic::DropTargetKey() const {
    return {listUseBlock.data(), listUseBlock.size(), updateResult.Priority().CurPriority(),
            updateResult.resultList.size()};
}

std::int32_t PuxGameLogic::StepAdvance(float dt) const {
    const MapInfo* map = PlayMapData();
    const float lineTime = map ? map->rule.pillMoveLineTime : 0.0f;
    const std::int32_t step = PuxGameBlock::MoveStepUnits(dt, lineTime, _services->PillSpeedDownSkill(),
                                                          _services->PillSpeedUpValue(), CapsuleSpeedUpValue());
    return dt > 0.0f && step == 0 ? 1 : step;
}

std::int32_t PuxGameLogic::StepAdvanceInStep(float dt) const {
    if (_steppingUseBlocks && EnableStepShortcuts && dt == _stepValues.dt && DropTargetKey() == _stepValues.key) {
        return _stepValues.advance;
    }
    return StepAdvance(dt);
}

void PuxGameLogic::ReadStepValues(float dt) {
    _stepValues = {DropTargetKey(), dt, StepAdvance(dt), _services->IsPillStateChangeSkill()};
}

void PuxGameLogic::StepUseBlocks(float dt) {
    _steppingUseBlocks = true;
    // The skill values change only between steps or through the records a
    // step writes: read for the pass, and again after any block's full step
    // that wrote a record or changed the list.
    ReadStepValues(dt);
    // Built by the first block of the pass that asks for its limit.
    _dropTargets.Clear();
    // Moving blocks, last to first; the list can shrink while a block steps.
    for (std::size_t i = listUseBlock.size(); i-- > 0;) {
        if (i >= listUseBlock.size()) break;
        PuxGameBlock* const block = listUseBlock[i].get();
        if (EnableOnLogicFixedUpdate && block && block->Type() != proto::BLOCK_TYPE_NONE) {
            const bool shortcut = EnableStepShortcuts && !_stepValues.pillStateChange;
            if (shortcut && RestMemoHolds(i, *block)) {
                // Still at rest in place, listed and of its kind.
                block->blockState.Update(dt);
                continue;
            }
            const Point m = block->GetCurMainCell();
            if (!IsCellData(m.x, m.y)) {
                // Not stepped.
            } else if (shortcut && RestsInPlace(*this, *block, m, _stepValues.advance)) {
                // Still listed and of its kind: nothing to erase.
                KeepRestMemo(i, *block);
                block->blockState.Update(dt);
                continue;
            } else {
                // Held for the step: a break may take the block off every list.
                const BlockPtr entry = listUseBlock[i];
                const bool held = std::as_const(*this).GetCellData(entry->Type()).At(m).block != nullptr;
                entry->OnFixedUpdate(dt);
                if (_dropTargets.Fresh(DropTargetKey())) _dropTargets.Refresh(i);
                if (held && i < listUseBlock.size() && listUseBlock[i]) {
                    const CellGrid& grid = GetCellData(listUseBlock[i]->Type());
                    if (grid.Contains(m) && !grid.At(m).block) {
                        // The block left a cell: a big coin may now show.
                        AddFreedBigCoinRecord(true);
                    }
                }
                if (!(DropTargetKey() == _stepValues.key)) ReadStepValues(dt);
            }
        }
        if (i < listUseBlock.size() && (!listUseBlock[i] || listUseBlock[i]->Type() == proto::BLOCK_TYPE_NONE)) {
            listUseBlock.erase(listUseBlock.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    _steppingUseBlocks = false;
    _dropTargets.Clear();
}

// ---- Pill spawn and colour draw ----------------------------------------------------

BlockPtr PuxGameLogic::GetNextSpawnPill(bool comboEvent) {
    auto block = PuxGameBlock::New();
    block->Init(*this);
    block->blockData.rotType = proto::ROTATION_TYPE_0;
    if (comboEvent) {
        block->blockData.blockType = proto::BLOCK_TYPE_PILL_ONE;
        block->blockData.colorType1 = proto::COLOR_TYPE_RAINBOW;
        block->blockData.colorType2 = proto::COLOR_TYPE_NONE;
        return block;
    }
    block->blockData.blockType = proto::BLOCK_TYPE_PILL_TWO;
    if (auto fixed = TakeFixedPill()) {
        block->blockData.colorType1 = fixed->leftColor;
        block->blockData.colorType2 = fixed->rightColor;
    } else {
        block->blockData.colorType1 = GetRandomPillColor();
        block->blockData.colorType2 = GetRandomPillColor();
    }
    if (block->blockData.colorType2 == proto::COLOR_TYPE_NONE) block->blockData.blockType = proto::BLOCK_TYPE_PILL_ONE;
    return block;
}

proto::ColorType PuxGameLogic::GetRandomPillColor() {
    if (playColorCount.empty() || playColor.empty()) return static_cast<proto::ColorType>(rand.Range(1, 7));

    // Play colours come from the stage; a value beyond the count table counts as 0.
    auto countOf = [&](proto::ColorType c) -> std::int32_t {
        const auto i = static_cast<std::size_t>(c);
        return i < playColorCount.size() ? playColorCount[i] : 0;
    };
    std::vector<proto::ColorType>& candidates = _colorCandidates;
    candidates.clear();
    if (colorHistory.size() >= kColorHistoryLength) {
        for (const auto c : playColor) {
            if (countOf(c) == 0) candidates.push_back(c);
        }
    }
    if (candidates.empty()) {
        for (const auto c : playColor) {
            if (countOf(c) <= kMaxCountOfCandidate) candidates.push_back(c);
        }
    }
    const std::vector<proto::ColorType>& from = candidates.empty() ? playColor : candidates;
    const proto::ColorType color =
        from[static_cast<std::size_t>(rand.Range(0, static_cast<std::int32_t>(from.size())))];

    auto bump = [&](proto::ColorType c, std::int32_t by) {
        const auto i = static_cast<std::size_t>(c);
        if (i < playColorCount.size()) playColorCount[i] += by;
    };
    bump(color, 1);
    colorHistory.push_back(color);
    while (colorHistory.size() > kColorHistoryLength) {
        bump(colorHistory.front(), -1);
        colorHistory.erase(colorHistory.begin());
    }
    return color;
}

void PuxGameLogic::EventLaunch() {
    const MapInfo* map = PlayMapData();
    if (map && map->rule.playType == 2) EventHelpBonusCount();
}

void PuxGameLogic::OnPlayTimeDown() { EventHelpBonusCount(); }

// ---- Collision limit ---------------------------------------------------------------

std::int32_t PuxGameLogic::ListedBlocksDropY(const PuxGameBlock& block, std::int32_t maxY) const {
    const CellGrid& grid = GetCellData(block.Type());
    const Point half = block.GetObjHalfSize();
    const std::int32_t loX = block.position.x - half.x;
    const std::int32_t hiX = block.position.x + half.x;
    auto collide = [&](const PuxGameBlock& u) {
        if (&u == &block) return;
        // A block wholly to one side sets no limit (GetColliderDropY keeps
        // maxY); testing that first skips the cell arithmetic.
        const Extent e = ExtentOf(u);
        if ((e.left < loX && e.right < loX) || (e.left > hiX && e.right > hiX)) return;
        const Point mu = u.GetCurMainCell();
        if (mu.y < 0) return;
        if (grid.Contains(mu) && grid.At(mu).block.get() == &block) return;
        maxY = GetColliderDropY(block, u, maxY);
    };

    if (!_steppingUseBlocks || !EnableStepShortcuts) {
        for (const BlockPtr& u : listUseBlock) {
            if (u) collide(*u);
        }
        return maxY;
    }
    if (const auto key = DropTargetKey(); !_dropTargets.Fresh(key)) {
        _dropTargets.Update(listUseBlock, MainCellData.Width(), MainCellData.Height(), key);
    }
    // Only a block that spans the block's leading edge (which stops it where
    // it is) or whose lower edge lies between the block's upper edge and
    // maxY + half can change the limit, and the limit never rises above
    // max(maxY, position) meanwhile; every other listed block keeps it as
    // it is. The index answers in list order, so the limits apply in the
    // order of the walk over the whole list.
    const std::int64_t upper = static_cast<std::int64_t>(block.position.y) + half.y;
    const std::int64_t reach = static_cast<std::int64_t>(std::max(maxY, block.position.y)) + half.y;
    auto clamp = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    };
    const std::int32_t start = maxY;
    for (const std::uint32_t i : _dropTargets.Near(loX, hiX, clamp(upper), clamp(std::max(upper + 1, reach)))) {
        const PuxGameBlock* u = listUseBlock[i].get();
        if (u != _dropTargets.BlockAt(i)) {
            // The list was changed behind the index's back: walk it whole.
            _dropTargets.Clear();
            maxY = start;
            for (const BlockPtr& v : listUseBlock) {
                if (v) collide(*v);
            }
            return maxY;
        }
        if (u) collide(*u);
    }
    return maxY;
}

std::int32_t PuxGameLogic::GetEnableDropY(const PuxGameBlock& block, std::int32_t maxY) const {
    const CellGrid& grid = GetCellData(block.Type());
    maxY = ListedBlocksDropY(block, maxY);

    const Point m = block.GetCurMainCell();
    for (std::int32_t x = m.x; x <= m.x + 1; ++x) {
        for (std::int32_t row = m.y; row <= PuxCalc::GetCellY(maxY); ++row) {
            if (!grid.Contains(x, row)) continue;
            const BlockPtr& b = grid.At(x, row).block;
            if (b && b.get() != &block) {
                maxY = GetColliderDropY(block, *b, maxY);
            } else if (AsteroidCellData.Contains(x, row) && AsteroidCellData.At(x, row).block) {
                maxY = GetColliderDropY(block, *AsteroidCellData.At(x, row).block, maxY);
            }
        }
    }

    if (dragBlock) maxY = GetColliderDropY(block, *dragBlock, maxY);
    return maxY;
}

std::int32_t PuxGameLogic::GetColliderDropY(const PuxGameBlock& block, const PuxGameBlock& checkBlock,
                                            std::int32_t maxY) {
    const Point half = block.GetObjHalfSize();
    const Point lo = block.position - half;
    const Point hi = block.position + half;
    const Extent other = ExtentOf(checkBlock);
    if ((other.left < lo.x && other.right < lo.x) || (other.left > hi.x && other.right > hi.x)) return maxY;
    if (other.down <= block.Up() && block.Up() < other.up) return block.position.y;
    if (other.down < hi.y || static_cast<std::int64_t>(other.down) > static_cast<std::int64_t>(maxY) + half.y) {
        return maxY;
    }
    return other.down - block.Height() / 2;
}

// ---- Drag and placement -------------------------------------------------------------

void PuxGameLogic::EmptyBlockCells(const BlockPtr& block) {
    CellGrid& grid = GetCellData(block->Type());
    const Point cells[3] = {block->GetCell(), block->GetCurMainCell(), block->GetCurSubCell()};
    for (const Point c : cells) {
        if (grid.Contains(c) && grid.At(c).block == block) EmptyCellData(block->Type(), c);
    }
}

void PuxGameLogic::DragStart(const BlockPtr& block) {
    if (!block) return;
    // Both halves of a two-cell pill leave the grid, not only the cell of
    // its position: a half left behind would match, block and be found
    // "already registered" when the pill is put back.
    EmptyBlockCells(block);
    listUseBlock.erase(std::remove(listUseBlock.begin(), listUseBlock.end(), block), listUseBlock.end());
    dragBlock = block;
    if (!_services->OnTutorial() && block->Type() == proto::BLOCK_TYPE_PILL_ONE) {
        _services->SetNeedConditionData(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_DO_NOT_DRAG_ONE_PILL, false, 0);
    }
}

std::int32_t PuxGameLogic::BlockHightSort(const PuxGameBlock& block1, const PuxGameBlock& block2) {
    const bool otherGrid1 = &GetCellData(block1.Type()) != &MainCellData;
    const bool otherGrid2 = &GetCellData(block2.Type()) != &MainCellData;
    // Two blocks of other grids fall through to the y/ID order so that the
    // order stays consistent (a sort given a contradictory order may fail).
    if (otherGrid1 != otherGrid2) return otherGrid1 ? -1 : 1;
    if (block1.position.y != block2.position.y) return block1.position.y < block2.position.y ? -1 : 1;
    if (block1.ID != block2.ID) return block1.ID < block2.ID ? -1 : 1;
    return 0;
}

Point PuxGameLogic::DragBlock(const PuxGameBlock& block, Point enablePos) {
    if (listUseBlock.empty()) return enablePos;
    const Point half = block.GetObjHalfSize();
    const Point lo = enablePos - half;
    const Point hi = enablePos + half;
    const std::int32_t low = block.position.y - half.y;

    StableInsertionSort(listUseBlock.begin(), listUseBlock.end(), [this](const BlockPtr& a, const BlockPtr& b) {
        if (!a || !b) return a != nullptr && b == nullptr;
        return BlockHightSort(*a, *b) < 0;
    });
    // Pushing steps other blocks, which may register or break and so change
    // the list; walk a snapshot (one kept per depth of pushes, since pushing
    // drags again).
    if (_dragSnapshots.size() <= _dragDepth) _dragSnapshots.push_back(std::make_unique<BlockList>());
    BlockList& sorted = *_dragSnapshots[_dragDepth++];
    // Room for a full board at once: `assign` would grow it one block at a time.
    if (sorted.capacity() < listUseBlock.size()) {
        const auto cells = static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height());
        sorted.reserve(std::max(listUseBlock.size(), cells));
    }
    struct Release {
        BlockList& list;
        std::size_t& depth;
        ~Release() {
            list.clear();
            --depth;
        }
    } release{sorted, _dragDepth};
    sorted.assign(listUseBlock.begin(), listUseBlock.end());
    for (const BlockPtr& t : sorted) {
        if (!t || t.get() == &block) continue;
        if (&GetCellData(t->Type()) == &BehindCellData) continue;
        const Point c = t->GetCell();
        if (MainCellData.Empty()) {
            _services->SendReportWithMessage(9999, "### MainCellData is Null", true);
            continue;
        }
        if (!MainCellData.Contains(c)) {
            const bool badY = c.y < 0 || c.y >= MainCellData.Height();
            _services->SendReportWithMessage(9999,
                                             std::string(badY ? "### Cell Y : " : "### Cell X : ") +
                                                 std::to_string(badY ? c.y : c.x) + ", Index Out of Range",
                                             true);
            continue;
        }
        if (MainCellData.At(c).block == t) continue;
        if ((t->Left() < lo.x && t->Right() < lo.x) || (t->Left() > hi.x && t->Right() > hi.x)) continue;
        if (t->Down() < hi.y && low < t->Up() && block.position.y < t->position.y) {
            ValidateBlockPosition(t, hi.y - t->Down());
        }
        // A landed pill in the way is registered at once. It is stopped only
        // when it holds its cells: a refused registration leaves it landing
        // (and the play failed) rather than stopped in no cell for good.
        if (t->IsPill() && t->blockState.MoveType() == MOVE_TYPE::LANDING) {
            AddCellData(t, ADDCELL_TYPE::BLOCK_DROP);
            const Point tm = t->GetCurMainCell();
            if (MainCellData.Contains(tm) && MainCellData.At(tm).block == t) {
                t->blockState.MoveType(MOVE_TYPE::STOP);
            }
        }
    }
    return enablePos;
}

bool PuxGameLogic::ValidateBlockPosition(const BlockPtr& target, std::int32_t amountY) {
    if (!target) return false;
    const Point next(target->position.x, target->position.y + amountY);
    DragBlock(*target, next);
    target->SetBlockDrop(next.y);
    return target->position.y == next.y;
}

bool PuxGameLogic::AddGameBlock(const BlockPtr& block, Point position, bool fixPos) {
    if (!block) return false;
    const Point m = block->GetMainCell(position);
    const bool horizontal = block->IsHorizontalPill();
    const bool upright = block->IsUprightPill();
    const std::int32_t cx = kCell * m.x + (horizontal ? kHalf : 0);
    const CellGrid& grid = GetCellData(block->Type());
    auto free = [&](std::int32_t x, std::int32_t y) { return IsEmptyPos(&grid, Point(x, y)); };

    bool accepted = false;
    std::int32_t refusedRow = -1;
    if (horizontal) {
        for (std::int32_t r = m.y; r >= 0 && !accepted; --r) accepted = free(m.x, r) && free(m.x + 1, r);
    } else if (upright) {
        if (m.y <= 0) {
            accepted = m.y == 0 && free(m.x, 0);
        } else {
            for (std::int32_t r = m.y; r >= 1 && !accepted; --r) accepted = free(m.x, r) && free(m.x, r - 1);
            refusedRow = 0;
        }
    } else if (free(m.x, m.y)) {
        accepted = true;
    } else if (fixPos) {
        refusedRow = m.y;
    } else {
        for (std::int32_t r = m.y - 1; r >= 0 && !accepted; --r) accepted = free(m.x, r);
    }

    if (!accepted) {
        block->position = block->GetMainPos(Point(m.x, refusedRow));
        return false;
    }
    if (dragBlock == block) dragBlock.reset();
    block->position = Point(cx, position.y);
    DragBlock(*block, block->position);
    if (std::find(listUseBlock.begin(), listUseBlock.end(), block) == listUseBlock.end()) listUseBlock.push_back(block);
    return true;
}

std::int32_t PuxGameLogic::CalculateValidPositionY(const PuxGameBlock& target, std::int32_t pivotY) {
    return target.IsUprightPill() ? pivotY - 1500 : pivotY - kCell;
}

}  // namespace tavor
