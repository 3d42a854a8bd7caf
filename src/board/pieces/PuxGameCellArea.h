#pragma once
// The board's touch surface and the holder of its drawing layers: pieces
// are placed into the layers, and the area's rectangle, centred on its
// world position, is the frame of every conversion between board units and
// world points. It holds the drag state (the piece dragged, where the finger
// is, the offset from the finger to the piece) that keeps a dragged piece
// following a finger that stands still, once per fixed step.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBaseObj.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxGameBoardPieces;

class PuxGameCellArea : public MonoBehaviourUI {
public:
    PuxGameCellArea() = default;
    PuxGameCellArea(const PuxGameCellArea& other) : MonoBehaviourUI(other) {}

    // Binds the area to its board (the board's start calls it).
    void OnStart(PuxGameBoardPieces& board);
    // A new game: no piece dragged, tapped or last dragged.
    void Init();
    // Called by the board once per fixed step in play, after the rules'
    // step: while the rules step pieces and a touchable piece is dragged,
    // it follows the finger's last place.
    void OnFixedUpdate(float deltaTime);

    PuxGameBaseObj* GetDragObj() const { return dragObj.Get(); }
    PuxGameBaseObj* GetLastDragObj() const { return lastDragObj.Get(); }
    PuxGameBaseObj* GetClickObj() const { return clickObj.Get(); }
    engine::Vector2 GetDragPos() const { return dragPos; }

    // Layers, bottom first: big coins, ordinary pieces (launcher and preview
    // pills included), edges, asteroids.
    engine::Ref<engine::Transform> specialBigCoin;
    engine::Ref<engine::Transform> normalBlock;
    engine::Ref<engine::Transform> normalEdge;
    engine::Ref<engine::Transform> specialUfo;

    engine::Ref<PuxGameBoardPieces> gameBoard;
    // World points: where the touch began, where it is, and the offset from
    // the finger to the dragged piece's centre.
    engine::Vector2 dragStartPos;
    engine::Vector2 dragPos;
    engine::Vector2 dragPosDelta;
    engine::Ref<PuxGameBaseObj> dragObj;
    engine::Ref<PuxGameBaseObj> lastDragObj;
    engine::Ref<PuxGameBaseObj> clickObj;
};

}  // namespace tavor
