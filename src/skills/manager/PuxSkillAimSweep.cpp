/*
 * Turns elapsed game time into a count of whole steps and puts the mark on the centre of the
 * matching cell, leaving its z alone.
 */
#include "skills/manager/PuxSkillAimSweep.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Transform.h"

namespace tavor {

std::pair<std::int32_t, std::int32_t> PuxSkillAimSweep::CellAt(const Grid& grid, std::int64_t steps) {
    const std::int64_t cells = static_cast<std::int64_t>(grid.width) * grid.height;
    if (cells <= 0) return {0, 0};
    // A C++ remainder keeps the sign of its dividend, so cells is added to bring negative steps
    // into range: on 16 cells, step -1 becomes 15.
    const std::int64_t at = ((steps % cells) + cells) % cells;
    const auto row = static_cast<std::int32_t>(at / grid.width);
    const auto along = static_cast<std::int32_t>(at % grid.width);
    // Odd rows run backwards: at width 8, step 9 gives row 1, along 1 and so column 6.
    return {row % 2 == 0 ? along : grid.width - 1 - along, row};
}

void PuxSkillAimSweep::OnEnable() {
    _elapsed = 0.0;
    Place();
}

void PuxSkillAimSweep::Update() {
    _elapsed += engine::Engine::Instance().time().deltaTime();
    Place();
}

void PuxSkillAimSweep::Place() {
    engine::Transform* t = mark.Get();
    if (!t || !grid) return;
    const Grid g = grid();
    if (g.width <= 0 || g.height <= 0) return;
    const auto steps = stepSeconds > 0.0f ? static_cast<std::int64_t>(std::floor(_elapsed / stepSeconds)) : 0;
    const auto [column, row] = CellAt(g, steps);
    t->localPosition = {g.firstCell.x + g.cell * static_cast<float>(column),
                        g.firstCell.y + g.cell * static_cast<float>(row), t->localPosition.z};
}

}  // namespace tavor
