#pragma once
// What the in-game tutorials do to a board besides their steps: the gate of
// the board logic's switches, the way a scripted drag moves a pill toward a
// cell, and the rectangle that marks a run of cells.
//
// Board units: 1000 per cell (PuxCalc). Main thread only.
#include <cstdint>

#include "engine/animation/Math.h"
#include "foundation/containers/Point.h"
#include "rules/RulesProto.h"

namespace tavor {

class PuxGameLogic;
class PuxGameBlock;

// The eight enable switches of the board logic, as a value to keep and put
// back (OnLaunchPill is not among them).
struct BoardEnableSwitches {
    bool onClick = true;
    bool onDrag = true;
    bool onSpawnPill = true;
    bool onLogicFixedUpdate = true;
    bool blockDrop = true;
    bool addCellData = true;
    bool dragThreshold = true;
    bool clearMission = true;

    static BoardEnableSwitches Of(const PuxGameLogic& logic);
    void ApplyTo(PuxGameLogic& logic) const;
    bool operator==(const BoardEnableSwitches&) const = default;
};

// The eight enable switches together.
void SetBoardEnableSwitches(PuxGameLogic& logic, bool on);
// All switches off: the eight and OnLaunchPill.
void SetAllBoardSwitchesOff(PuxGameLogic& logic);

// Where a scripted drag aims for a destination cell: the cell's position,
// half a cell further along a two-cell pill's length (on x lying, on y
// standing).
engine::Vector2 PillDragTarget(Point cell, proto::BlockType type, proto::RotationType rotation);
engine::Vector2 PillDragTarget(Point cell, const PuxGameBlock& pill);

// One stride of a scripted drag: current moves toward target by
// speed cells a second over dt seconds (no move once they meet).
engine::Vector2 PillDragStride(engine::Vector2 current, engine::Vector2 target, float speed, float dt);

// Current clamped, axis by axis, between start and target.
engine::Vector2 ClampBetween(engine::Vector2 current, engine::Vector2 start, engine::Vector2 target);

// The board point a drag position stands for (each axis truncated).
Point TruncatedBoardPoint(engine::Vector2 current);

// The mark over the cells from `from` to `to`: centred between the two
// cells' screen points, 1.35 cells wide and 1.2 cells high per cell of the
// run, times the scales.
struct CellRunMark {
    engine::Vector2 centre;
    engine::Vector2 size;
};
CellRunMark MarkOverCells(Point from, Point to, engine::Vector2 fromScreen, engine::Vector2 toScreen, float scaleX,
                          float scaleY, engine::Vector2 blockSize);

}  // namespace tavor
