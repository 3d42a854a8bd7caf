#pragma once
// One live chain edge between two cells. A horizontal edge in slot (x, y)
// lies between cells (x, y − 1) and (x, y); a vertical one in slot (x, y)
// between (x − 1, y) and (x, y). Its position is the slot's boundary in
// board units.
#include <cstdint>

#include "foundation/containers/Point.h"
#include "rules/RulesProto.h"
#include "rules/map/MapInfo.h"

namespace tavor {

class PuxGameLogic;

class PuxGameEdge {
public:
    PuxGameEdge() = default;

    // Binds the edge to its board and gives it the board's next id (also its uid).
    void Init(PuxGameLogic& logic);
    // Places the edge at the boundary of the slot.
    void SetEdge(proto::EdgeDirType dir, Point slot);

    bool IsRegen() const { return isRegen; }
    void IsRegen(bool value) { isRegen = value; }
    Point Position() const { return position; }
    void Position(Point value) { position = value; }

    PuxGameLogic* gameLogic = nullptr;
    std::int32_t ID = 0;
    MapInfo::Edge edgeData;
    bool isRegen = false;
    Point position;
};

}  // namespace tavor
