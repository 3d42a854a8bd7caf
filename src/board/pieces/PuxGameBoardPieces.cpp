#include "board/pieces/PuxGameBoardPieces.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/PuxGameBlockStatusObj.h"
#include "board/pieces/PuxGameCellArea.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace tavor {

namespace {

std::int32_t RoundHalfEven(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

}  // namespace

// ---- Geometry ------------------------------------------------------------------

std::int32_t PuxBoardGeometry::BorderUnit(float pos, float centre, float half, std::int32_t cell) {
    if (cell == 0) return 0;
    const float c = static_cast<float>(cell);
    return RoundHalfEven((half + (pos - centre) - 0.5f * c) / c * 1000.0f);
}

float PuxBoardGeometry::ScreenCoord(std::int32_t units, float centre, float half, std::int32_t cell) {
    const float c = static_cast<float>(cell);
    return static_cast<float>(units) / 1000.0f * c + centre - half + 0.5f * c;
}

PuxBoardGeometry PuxGameBoardPieces::MeasureGeometry(float blockWidth, float blockHeight) const {
    PuxBoardGeometry g;
    if (const engine::RectTransform* rect = GetComponent<engine::RectTransform>()) g.boardSizeHalf = rect->sizeDelta * 0.5f;
    g.cellSize = Point(RoundHalfEven(blockWidth), RoundHalfEven(blockHeight));
    if (const PuxGameCellArea* area = cellArea.Get()) {
        const engine::RectTransform* rect = area->GetComponent<engine::RectTransform>();
        const engine::Vector2 size = rect ? rect->sizeDelta : engine::Vector2();
        const engine::Vector3 at = area->transform().position();
        g.enableRect = engine::Rect(at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y);
    }
    return g;
}

void PuxGameBoardPieces::InitBoardInfo() {
    const PuxBoardGeometry g = MeasureGeometry(BLOCK_SIZE.x, BLOCK_SIZE.y);
    _boardSizeHalf = g.boardSizeHalf;
    _cellSize = g.cellSize;
    _enableRect = g.enableRect;
}

// ---- Hooks ---------------------------------------------------------------------

bool PuxGameBoardPieces::IsPillStateChangeSkill() const {
    return const_cast<PuxGameLogic&>(gameLogic).Services().IsPillStateChangeSkill();
}

float PuxGameBoardPieces::PillMoveLineTime() const {
    const PuxPlaySession* session = gameLogic.PlaySession();
    if (const MapInfo* map = session ? session->PuxMapData() : nullptr) return map->rule.pillMoveLineTime;
    return gameLogic.MapData() ? gameLogic.MapData()->rule.pillMoveLineTime : 0.0f;
}

// ---- Pools -----------------------------------------------------------------------

void PuxGameBoardPieces::ReturnPoolObject(PoolableBase& obj) {
    auto* overlay = dynamic_cast<PuxGameBlockStatusObj*>(&obj);
    if (overlay) overlay->Clear();
    obj.SetIsUsing(false);
    if (engine::Transform* home = objectPoolTr.Get()) obj.transform().SetParent(home);
    if (overlay) {
        PuxGameBlockResource::ReturnBlockStatusObject(overlay);
    } else {
        PuxGameBlockResource::ReturnColorVirusSkinObject(&obj);
    }
}

}  // namespace tavor
