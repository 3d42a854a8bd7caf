#pragma once
// The aim mark's motion over the board while the aim animation shows: the
// mark steps from cell centre to cell centre, row by row in a serpentine
// (left to right, then right to left one row up), holding each cell for
// `stepSeconds`, and starts again from the first cell when it has passed
// the last. Where it stands when the player touches is where the shot
// lands. Without a grid (or an empty one) the mark stays where it is.
//
// Threading: main thread only; moved in the component's update (game time).
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"

namespace tavor {

class PuxSkillAimSweep : public engine::Component {
public:
    // The board's cells in the mark's parent's space: the centre of cell
    // (0, 0), the distance between two cell centres and the board's size.
    struct Grid {
        engine::Vector2 firstCell;
        float cell = 0.0f;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    // Set on the template.
    engine::Ref<engine::Transform> mark;
    std::function<Grid()> grid;
    float stepSeconds = 0.1f;

    // The cell the mark stands on after `steps` steps (column, row).
    static std::pair<std::int32_t, std::int32_t> CellAt(const Grid& grid, std::int64_t steps);

protected:
    void OnEnable() override;
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override { mark = Remap(map, mark); }

private:
    void Place();

    double _elapsed = 0.0;
};

}  // namespace tavor
