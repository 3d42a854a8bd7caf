/*
 * Ties a chain edge to its board and places it half a cell before its slot's own position.
 */
#include "rules/model/PuxGameEdge.h"

#include "rules/PuxCalc.h"
#include "rules/logic/PuxGameLogic.h"

namespace tavor {

void PuxGameEdge::Init(PuxGameLogic& logic) {
    gameLogic = &logic;
    ID = logic.GameID().GetID();
    edgeData.uid = ID;
}

void PuxGameEdge::SetEdge(proto::EdgeDirType dir, Point slot) {
    position = slot * PuxCalc::CELL_SIZE;
    if (dir == proto::EDGE_DIR_TYPE_HORIZONTAL) {
        // Horizontal slot (2, 3) ends at x 2 and y 2.5 in cell sizes.
        position.y -= PuxCalc::CELL_SIZE_HALF;
    } else {
        position.x -= PuxCalc::CELL_SIZE_HALF;
    }
}

}  // namespace tavor
