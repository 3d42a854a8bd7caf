#pragma once
// The board's touch surface and the holder of its drawing layers: pieces
// are placed into the layers, and the area's rectangle, centred on its
// world position, is the frame of every conversion between board units and
// world points.
//
// Touch: the area listens to its own pointer events (a PointerEventSource
// on its object; the pieces and the launcher anchor lie below it, so their
// hits reach it) and turns them into the piece operations: pointer down
// starts a drag on the piece or the launcher pill under the finger (the
// piece decides when the movement counts as a drag), drag events move it,
// the end of the drag or a click that is not a tap lets it go, and a tap
// (under kTapPixels from the press and within kTapSeconds) rotates a pill.
// At most one piece is dragged at a time. Once per fixed step a dragged
// piece follows a finger that stands still; a new line moves the pieces in
// flight with the board.
//
// Screen points become world points through mainCamera; without one (an
// overlay canvas) a screen pixel is its world point.
//
// Threading: main thread only; the handlers run inside the engine's input
// step, the follow inside the board's fixed step.
#include <memory>

#include "app/play/GameState.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "engine/tasks/Lifetime.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/events/PointerEventData.h"
#include "engine/render/Camera.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxGameBoardPieces;

class PuxGameCellArea : public MonoBehaviourUI {
public:
    static constexpr float kTapPixels = 20.0f;
    static constexpr float kTapSeconds = 0.3f;

    PuxGameCellArea() = default;
    PuxGameCellArea(const PuxGameCellArea& other) : MonoBehaviourUI(other) {}

    // Binds the area to its board and wires its pointer events (the board's
    // start calls it; a second call rewires).
    void OnStart(PuxGameBoardPieces& board);
    // A new game: no piece dragged, tapped or last dragged; the board mask
    // is on exactly when the stage regenerates viruses.
    void Init();
    // Called by the board once per fixed step in play, after the rules'
    // step: while the rules step pieces and a touchable piece is dragged,
    // it follows the finger's last place.
    void OnFixedUpdate(float deltaTime);
    // The play state changed: a pause ends a drag where the piece is.
    void OnPlayStateChanged(GameState state);
    // A new line pushed the board by `line` rows: pieces in flight move
    // down with it.
    void OnGameNewLineSig(std::int32_t line);

    // The pointer handlers (the tutorials and the item popup also end a
    // drag themselves with a world position).
    void OnBeginDrag(const engine::PointerEventData& e);
    void OnDragEvent(const engine::PointerEventData& begin, const engine::PointerEventData& current);
    void OnEndDrag(const engine::PointerEventData& e);
    void OnEndDrag(engine::Vector2 position);
    void OnClick(const engine::PointerEventData& e);

    engine::Vector2 ScreenToWorld(engine::Vector2 screen) const;

    PuxGameBaseObj* GetDragObj() const { return dragObj.Get(); }
    PuxGameBaseObj* GetLastDragObj() const { return lastDragObj.Get(); }
    PuxGameBaseObj* GetClickObj() const { return clickObj.Get(); }
    engine::Vector2 GetDragPos() const { return dragPos; }
    engine::Transform* GetMaskTransform() { return maskTransform ? maskTransform.Get() : &transform(); }

    engine::Ref<engine::Camera> mainCamera;
    // The board's clipping mask (optional): its object is active exactly on
    // stages that regenerate viruses.
    engine::Ref<engine::Transform> maskTransform;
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
    // Game time of the last pointer down.
    float beginPressTime = 0.0f;
    engine::Ref<PuxGameBaseObj> dragObj;
    engine::Ref<PuxGameBaseObj> lastDragObj;
    engine::Ref<PuxGameBaseObj> clickObj;

private:
    bool IsOverLauncher(engine::Vector2 screen) const;
    GameState State() const;
    // Ends the drag of a piece still marked as dragged.
    void EndStaleDrag();
    void PickTarget(bool activeItem);

    std::unique_ptr<engine::Lifetime> _pointerSubs;
    bool _beganDrag = false;
    engine::PointerEventData _dragBegin;
};

}  // namespace tavor
