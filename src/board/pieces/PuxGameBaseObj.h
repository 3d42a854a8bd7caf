#pragma once
// The base of every piece view on a board: a pooled interface component
// that shows one block of the rules model (or, for edge views, one edge).
// It converts between board units (1000 per cell) and world points, mirrors
// the model's move state into the view, and turns the pointer events the
// cell area routes to it into drag start, drag, drag end and tap; a tap on
// a two-cell pill turns it, kicking it off a wall or a block when the turn
// does not fit where it stands.
//
// Board geometry: x grows to the right, y in the direction pills travel
// after launch; row 0 is next to the launcher, which lies at negative y.
//
// Pool life: made by PuxGameBlockResource from its kind's template →
// `Init` for a board (inactive, touch and drag state reset) → `SetSkin`
// with a model (active) → in use → `IsUsing(false)` (back to its family's
// pool, then `Clear`).
//
// Threading: main thread only: pointer events, the fixed step, the frame
// update. The board calls back into the view only from inside these calls.
#include <functional>
#include <memory>

#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/Transform.h"
#include "engine/animation/TweenComponents.h"
#include "engine/render/Rect.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/containers/Point.h"
#include "rules/PuxSound.h"
#include "rules/model/PuxGameBlock.h"
#include "rules/model/PuxGameBlockState.h"
#include "rules/records/PuxUpdateBreak.h"

namespace tavor {

class PuxGameBoardPieces;

class PuxGameBaseObj : public MonoBehaviourUI {
public:
    using MOVE_TYPE = PuxGameBlockState::MOVE_TYPE;

    // Drag distances, board units, from where the touch began.
    static constexpr float kLauncherDragThreshold = 500.0f;
    static constexpr float kBoardDragThreshold = 100.0f;

    PuxGameBaseObj() = default;
    // A copy (a view made from a template) is not in use and has no board
    // or model; its parts are re-pointed at the copy's own (OnCopied).
    PuxGameBaseObj(const PuxGameBaseObj& other);

    // ---- Pool and model -------------------------------------------------------
    virtual bool IsUsing() const { return isUsing; }
    // False: back to the pool first, then Clear.
    void IsUsing(bool value);
    const std::shared_ptr<PuxGameBlock>& Block() const { return block; }
    void Block(std::shared_ptr<PuxGameBlock> value) { block = std::move(value); }
    PuxGameBoardPieces* GameBoard() const { return gameBoard.Get(); }

    // ---- Slots ----------------------------------------------------------------
    // Binds the view to a board with a cell of blockWidth × blockHeight
    // canvas units and deactivates it.
    virtual void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight);
    // Makes the parts a view otherwise makes at its first Init (the pools
    // call it on every new view, so that play makes none).
    virtual void MakeParts() {}
    virtual void Clear() {}
    // Shows the model: move state NONE, rotation and size refreshed, active.
    virtual void SetSkin(const std::shared_ptr<PuxGameBlock>& model);
    // Whether the hit broke the piece itself; the base answers true.
    virtual bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult);
    virtual void RegenCell() {}
    virtual void UpdateCellData(std::int32_t updateType, std::int32_t value);
    // The dragged piece follows the finger; pieces that can be dragged
    // override it.
    virtual void SetPosition(Point dragPos);
    virtual void SetLocalRotationAndLocalScale();
    virtual void CheckBeginDrag(Point borderPos);
    virtual void OnFixedUpdate(float deltaTime);
    virtual void SetDragEnd();
    virtual void SetBlockMoveState(MOVE_TYPE moveType);
    virtual void ShowRegenMoveTween() {}

    // ---- Conversions (board units ↔ world points) -------------------------------
    std::int32_t GetBorderPosByScreenPosX(float pos) const;
    std::int32_t GetBorderPosByScreenPosY(float pos) const;
    Point GetBorderPosByScreenPos(engine::Vector2 vecPos) const;
    // A piece that is not a pill lies half a cell further below the board.
    engine::Vector2 GetScreenPosByBorderPos(Point pointPos) const;
    // Moves the model and the view (a pill held by its pass arrow stays).
    void SetScreenPos(Point borderPos);
    void SetScreenPos(engine::Vector2 vecPos);
    static Point GetBoardPos(Point cell) { return cell * PuxCalc::CELL_SIZE; }
    // The point clamped into the board (a standing pill's lower half may sit
    // in row −1).
    Point GetBoardRectPos(Point point) const;
    void SetObjSize();

    // ---- Show -------------------------------------------------------------------
    void Show();
    void Hide();
    void ShowSameColorSkillEffect(bool isShow);
    // After delayTime seconds, runs the task `action` makes, on this view.
    engine::TaskHandle Action(float delayTime, std::function<engine::Task()> action);

    // ---- Touch --------------------------------------------------------------------
    // Only the launcher pill and pills still travelling on the board.
    bool IsEnableTouchObject() const;
    bool IsTouchArea(engine::Vector2 pos) const;
    // Board units from the touch to the model's rectangle grown by half a
    // cell; 0 inside it.
    float GetPointLength(engine::Vector2 pos) const;
    void OnBeginDrag(engine::Vector2 dragStartPos, engine::Vector2 dragPos);
    void OnDragEvent(engine::Vector2 dragPos);
    void OnDragEnd(engine::Vector2 dragPos);
    void OnClick(engine::Vector2 dragPos);
    // Turns the model a quarter and answers its position after the turn (a
    // turn without room is undone).
    Point SetObjectRot();
    // The view follows the model unless it is dragged; the move state is
    // mirrored when it changed.
    void OnUpdateDrop();
    void CheckBlockMoveState();
    // Every cell of the rectangle is free in the main and asteroid grids;
    // rows below 0 are not looked at, a rectangle wholly below is free.
    bool IsEnableCell(Point minCell, Point maxCell) const;

    // ---- State --------------------------------------------------------------------
    bool IsDrag() const { return _isDrag; }
    bool IsPreviewPill() const { return _isPreviewPill; }
    void IsPreviewPill(bool value) { _isPreviewPill = value; }
    bool IsCollisionEffectCheck() const { return _isCollisionEffectCheck; }
    void IsCollisionEffectCheck(bool value) { _isCollisionEffectCheck = value; }
    bool IsDestroyEffectCheck() const { return _isDestroyEffectCheck; }
    void IsDestroyEffectCheck(bool value) { _isDestroyEffectCheck = value; }
    bool IsCheckPass() const { return _isCheckPass; }
    void IsCheckPass(bool value) { _isCheckPass = value; }
    Point VecDragRev() const { return _vecDragRev; }
    Point CheckPos() const { return _checkPos; }
    engine::Vector2 BoardSizeHalf() const { return _boardSizeHalf; }
    Point CellSize() const { return _cellSize; }
    engine::Rect EnableRect() const { return _enableRect; }
    // The pass arrow exists and shows.
    bool IsArrowShown() const;
    void ShowArrow(bool isShow);

    float ObstructedTimer = 0.0f;
    Point ObstructedTargetPos;
    engine::ReactiveProperty<bool> IsObstructed{false};

    // Parts from the template (each optional).
    engine::Ref<engine::TweenPosition> twpRegenMoveTween;
    engine::Ref<engine::Transform> arrowTr;
    engine::Ref<engine::GameObject> objSamePillSkill;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    // Gives the view back to its family's pool.
    virtual void ReturnToPool();
    bool IsSpawnBlockObj() const;
    bool IsPillStateChangeSkill() const;
    void PlaySound(SOUND_GAME_PUX key) const;
    // The model's turn: the new rotation, then the candidates of a pill that
    // lies down or stands up.
    Point TurnToHorizontal(Point mainCell, Point pos);
    Point TurnToVertical(Point mainCell, Point pos);
    bool IsEnableAt(Point pos) const;
    bool IsEnableCellAt(Point cell) const { return IsEnableCell(cell, cell); }
    // Moves the model to pos and tells the rules engine.
    void DragModelTo(Point pos);
    // Hangs a part of the art under the regen holder as its first child
    // (nothing without a holder or a part).
    void HangUnderRegenHolder(engine::GameObject* part) const;

    std::shared_ptr<PuxGameBlock> block;
    engine::Ref<PuxGameBoardPieces> gameBoard;
    engine::Vector2 _boardSizeHalf;
    Point _cellSize;
    engine::Rect _enableRect;
    bool _isDrag = false;
    Point _vecDragRev;
    Point _checkPos;
    bool _isCheckPass = false;
    MOVE_TYPE _preMoveType = MOVE_TYPE::NONE;
    bool _isPreviewPill = false;
    bool _isCollisionEffectCheck = false;
    bool _isDestroyEffectCheck = false;

private:
    void ResetTouchState();

    bool isUsing = false;
};

}  // namespace tavor
