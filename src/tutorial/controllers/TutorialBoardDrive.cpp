/*
 * Helpers without state of their own for driving a board from a script. A caller can save the
 * logic's switches with Of, turn them off and put them back with ApplyTo. For a drag,
 * PillDragTarget gives the aim, PillDragStride advances the position, ClampBetween holds it within
 * the path and TruncatedBoardPoint turns it into a board point.
 */
#include "TutorialBoardDrive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "rules/PuxCalc.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/model/PuxGameBlock.h"

namespace tavor {

BoardEnableSwitches BoardEnableSwitches::Of(const PuxGameLogic& logic) {
    BoardEnableSwitches s;
    s.onClick = logic.EnableOnClick;
    s.onDrag = logic.EnableOnDrag;
    s.onSpawnPill = logic.EnableOnSpwanPill;
    s.onLogicFixedUpdate = logic.EnableOnLogicFixedUpdate;
    s.blockDrop = logic.EnableBlockDrop;
    s.addCellData = logic.EnableAddCellData;
    s.dragThreshold = logic.EnableDraghThreshold;
    s.clearMission = logic.EnableClearMission;
    return s;
}

void BoardEnableSwitches::ApplyTo(PuxGameLogic& logic) const {
    logic.EnableOnClick = onClick;
    logic.EnableOnDrag = onDrag;
    logic.EnableOnSpwanPill = onSpawnPill;
    logic.EnableOnLogicFixedUpdate = onLogicFixedUpdate;
    logic.EnableBlockDrop = blockDrop;
    logic.EnableAddCellData = addCellData;
    logic.EnableDraghThreshold = dragThreshold;
    logic.EnableClearMission = clearMission;
}

void SetBoardEnableSwitches(PuxGameLogic& logic, bool on) {
    // Filled by position, so a switch added to the struct needs a value here as well as a line in
    // Of and ApplyTo.
    BoardEnableSwitches s{on, on, on, on, on, on, on, on};
    s.ApplyTo(logic);
}

void SetAllBoardSwitchesOff(PuxGameLogic& logic) {
    SetBoardEnableSwitches(logic, false);
    // ApplyTo does not bring this one back; a caller restoring the board has to set it separately.
    logic.OnLaunchPill = false;
}

engine::Vector2 PillDragTarget(Point cell, proto::BlockType type, proto::RotationType rotation) {
    engine::Vector2 target{static_cast<float>(PuxCalc::GetPositionX(cell.x)),
                           static_cast<float>(PuxCalc::GetPositionY(cell.y))};
    // Other block types aim at the cell's own position. A two-cell pill at rotation 90 aims 500
    // units further on y.
    if (type != proto::BLOCK_TYPE_PILL_TWO) return target;
    const float half = static_cast<float>(PuxCalc::CELL_SIZE_HALF);
    if (rotation == proto::ROTATION_TYPE_0 || rotation == proto::ROTATION_TYPE_180) {
        target.x += half;
    } else if (rotation == proto::ROTATION_TYPE_90 || rotation == proto::ROTATION_TYPE_270) {
        target.y += half;
    }
    return target;
}

engine::Vector2 PillDragTarget(Point cell, const PuxGameBlock& pill) {
    return PillDragTarget(cell, pill.Type(), pill.blockData.rotType);
}

engine::Vector2 PillDragStride(engine::Vector2 current, engine::Vector2 target, float speed, float dt) {
    const engine::Vector2 towards = target - current;
    const float length = towards.magnitude();
    // Keeps the division below from running on a zero length.
    if (length <= 0.0f) return current;
    const float step = static_cast<float>(PuxCalc::CELL_SIZE) * speed * dt;
    // With speed 5 and dt 0.02 the step is 100 units: from (0, 0) toward (300, 400), length 500,
    // it moves by (60, 80). The step is not cut at the target; ClampBetween takes back an
    // overshoot.
    return current + towards * (step / length);
}

engine::Vector2 ClampBetween(engine::Vector2 current, engine::Vector2 start, engine::Vector2 target) {
    // The bounds are sorted per axis because std::clamp needs low <= high, and a drag may run
    // toward smaller coordinates.
    return {std::clamp(current.x, std::min(start.x, target.x), std::max(start.x, target.x)),
            std::clamp(current.y, std::min(start.y, target.y), std::max(start.y, target.y))};
}

Point TruncatedBoardPoint(engine::Vector2 current) {
    return {static_cast<std::int32_t>(std::trunc(current.x)), static_cast<std::int32_t>(std::trunc(current.y))};
}

CellRunMark MarkOverCells(Point from, Point to, engine::Vector2 fromScreen, engine::Vector2 toScreen, float scaleX,
                          float scaleY, engine::Vector2 blockSize) {
    CellRunMark mark;
    mark.centre = (fromScreen + toScreen) * 0.5f;
    // The +1 counts both end cells: x from 2 to 4 is three cells, so a block width of 10 at scale
    // 1 gives 40.5.
    mark.size.x = blockSize.x * static_cast<float>(std::abs(from.x - to.x) + 1) * 1.35f * scaleX;
    mark.size.y = blockSize.y * static_cast<float>(std::abs(from.y - to.y) + 1) * 1.2f * scaleY;
    return mark;
}

}  // namespace tavor
