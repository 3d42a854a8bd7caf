/*
 * Turns pointer events into moves and quarter turns of one model block and keeps the view's
 * transform in step with it. A touch is converted to board units; once CheckBeginDrag accepts it
 * as a drag, its points go to the virtual SetPosition, while a touch that stays too short ends in
 * OnClick and a turn. A turn tests candidate places against the main and asteroid grids, then
 * either reports the chosen one to the rules engine or restores the old rotation. Init must run
 * before any conversion, because the conversions use the geometry it stores, and most steps do
 * nothing until a model is set.
 */
#include "board/pieces/PuxGameBaseObj.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rules/Define.h"
#include "rules/PuxCellUnits.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

namespace {

using cell_units::kCell;
using cell_units::kHalf;

// Relies on the four rotations being numbered 0 to 3 in turning order, so 3 wraps to 0. The turn
// helpers go back with (r + 3) % 4: from 2 that gives 1, and from 0 it gives 3.
proto::RotationType NextRotation(proto::RotationType r) {
    return static_cast<proto::RotationType>((static_cast<int>(r) + 1) % 4);
}

bool IsHorizontalRotation(proto::RotationType r) {
    return r == proto::ROTATION_TYPE_0 || r == proto::ROTATION_TYPE_180;
}

// Both arguments are taken by value, so the coroutine's frame owns them through the wait, even
// when the caller's function object is long gone. An empty action just ends the task after the
// delay.
engine::Task DelayThen(float delayTime, std::function<engine::Task()> action) {
    co_await engine::WaitForSeconds(delayTime);
    if (action) co_await action();
}

}  // namespace

// Members left out of this list start from their defaults in the copy. A new part reference has to
// be added both here and in OnCopied: without the first the copy lacks the part, without the
// second it still points at the template's.
PuxGameBaseObj::PuxGameBaseObj(const PuxGameBaseObj& other)
    : MonoBehaviourUI(other),
      twpRegenMoveTween(other.twpRegenMoveTween),
      arrowTr(other.arrowTr),
      objSamePillSkill(other.objSamePillSkill) {}

void PuxGameBaseObj::OnCopied(const engine::CopyMap& map) {
    twpRegenMoveTween = Remap(map, twpRegenMoveTween);
    arrowTr = Remap(map, arrowTr);
    objSamePillSkill = Remap(map, objSamePillSkill);
}

// ---- Pool and model ----------------------------------------------------------

void PuxGameBaseObj::IsUsing(bool value) {
    // The flag drops before the pool gets the view, so code reached from ReturnToPool already sees
    // it as free. Passing true only raises the flag.
    isUsing = value;
    if (value) return;
    ReturnToPool();
    Clear();
}

void PuxGameBaseObj::ReturnToPool() { PuxGameBlockResource::ReturnBlockObject(this); }

void PuxGameBaseObj::ResetTouchState() {
    _isDrag = false;
    _vecDragRev = Point();
    _checkPos = Point();
    _isCheckPass = false;
    // With NONE stored here, the next CheckBlockMoveState mirrors the model's state only if it is
    // something other than NONE.
    _preMoveType = MOVE_TYPE::NONE;
    _isPreviewPill = false;
    _isCollisionEffectCheck = false;
    _isDestroyEffectCheck = false;
    ObstructedTimer = 0.0f;
    ObstructedTargetPos = Point();
    IsObstructed.SetValue(false);
}

// ---- Slots ---------------------------------------------------------------------

void PuxGameBaseObj::Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) {
    // A view can go back to its pool in the middle of this tween. Without the stop and the zero
    // offset, the art under the holder would start its next use displaced.
    if (engine::TweenPosition* tween = twpRegenMoveTween.Get()) {
        tween->SetEnabled(false);
        tween->transform().localPosition = engine::Vector3();
    }
    gameBoard = engine::Ref<PuxGameBoardPieces>(&board);
    const PuxBoardGeometry geometry = board.MeasureGeometry(blockWidth, blockHeight);
    // The conversions read these stored values and do not ask the board again, so a changed cell
    // size or board place takes effect only through another Init.
    _boardSizeHalf = geometry.boardSizeHalf;
    _cellSize = geometry.cellSize;
    _enableRect = geometry.enableRect;
    // A view taken again from its pool starts without the last use's touch
    // and drag state.
    ResetTouchState();
    ShowArrow(false);
    gameObject().SetActive(false);
}

void PuxGameBaseObj::SetSkin(const std::shared_ptr<PuxGameBlock>& model) {
    block = model;
    if (block) {
        if (PuxGameBoardPieces* board = GameBoard()) block->LineMoveTime(board->PillMoveLineTime());
    }
    // This writes into the model, not just the view: whatever move state the block had before it
    // was shown is replaced by NONE.
    SetBlockMoveState(MOVE_TYPE::NONE);
    SetLocalRotationAndLocalScale();
    SetObjSize();
    gameObject().SetActive(true);
    ShowArrow(false);
}

bool PuxGameBaseObj::OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) {
    (void)data;
    (void)breakResult;
    return true;
}

void PuxGameBaseObj::UpdateCellData(std::int32_t updateType, std::int32_t value) {
    (void)updateType;
    (void)value;
}

void PuxGameBaseObj::SetPosition(Point dragPos) { (void)dragPos; }

void PuxGameBaseObj::SetLocalRotationAndLocalScale() {
    transform().localEulerAngles = engine::Vector3();
    transform().localScale = engine::Vector3(1, 1, 1);
}

void PuxGameBaseObj::OnFixedUpdate(float deltaTime) {
    // The time is kept when the flag drops, so separate obstructed stretches of one drag add up
    // here; it goes back to zero when a touch begins or ends and at Init.
    if (IsObstructed.Value()) ObstructedTimer += deltaTime;
}

void PuxGameBaseObj::SetBlockMoveState(MOVE_TYPE moveType) {
    if (block) block->blockState.MoveType(moveType);
}

void PuxGameBaseObj::SetObjSize() {
    if (!block) return;
    if (engine::RectTransform* rect = RectTransform()) {
        // The rotation plays no part: with cells of 80 × 80 a two-cell pill gets 160 × 80 whether
        // it lies or stands, so the quarter turn has to come from the transform.
        const bool two = block->Type() == proto::BLOCK_TYPE_PILL_TWO;
        rect->sizeDelta = engine::Vector2(static_cast<float>(two ? 2 * _cellSize.x : _cellSize.x),
                                          static_cast<float>(_cellSize.y));
    }
}

// ---- Conversions ---------------------------------------------------------------

std::int32_t PuxGameBaseObj::GetBorderPosByScreenPosX(float pos) const {
    return PuxBoardGeometry::BorderUnit(pos, _enableRect.center().x, _boardSizeHalf.x, _cellSize.x);
}

std::int32_t PuxGameBaseObj::GetBorderPosByScreenPosY(float pos) const {
    return PuxBoardGeometry::BorderUnit(pos, _enableRect.center().y, _boardSizeHalf.y, _cellSize.y);
}

Point PuxGameBaseObj::GetBorderPosByScreenPos(engine::Vector2 vecPos) const {
    return {GetBorderPosByScreenPosX(vecPos.x), GetBorderPosByScreenPosY(vecPos.y)};
}

engine::Vector2 PuxGameBaseObj::GetScreenPosByBorderPos(Point pointPos) const {
    engine::Vector2 out(PuxBoardGeometry::ScreenCoord(pointPos.x, _enableRect.center().x, _boardSizeHalf.x, _cellSize.x),
                        PuxBoardGeometry::ScreenCoord(pointPos.y, _enableRect.center().y, _boardSizeHalf.y, _cellSize.y));
    // The conversion back to board units knows nothing of this half-cell shift, so below row 0 a
    // piece that is not a pill does not return to the same point after a round trip. A view
    // without a model is shifted too.
    if (pointPos.y < 0 && !(block && block->blockData.IsPill())) out.y += 0.5f * static_cast<float>(_cellSize.y);
    return out;
}

void PuxGameBaseObj::SetScreenPos(Point borderPos) {
    if (!block) return;
    if (Define::PassInFixed && block->IsPill()) {
        // A pill held by its shown pass arrow stays until the walk lets it
        // pass (a view without an arrow is never held).
        if (!_isCheckPass && IsArrowShown()) return;
        // The permission to pass covers one move. While the arrow still shows, the next call is
        // held again until the flag is set anew.
        _isCheckPass = false;
    }
    // Must come before the position is overwritten, as it compares old with new: going from 2000
    // to 2400 raises the event, while standing still or going down does not.
    if (block->position.y < borderPos.y) block->blockState.OnMoveUpEvent();
    block->position = borderPos;
    const engine::Vector2 world = GetScreenPosByBorderPos(block->position);
    transform().SetPosition(engine::Vector3(world.x, world.y, transform().position().z));
}

void PuxGameBaseObj::SetScreenPos(engine::Vector2 vecPos) {
    if (!block) return;
    block->position = GetBorderPosByScreenPos(vecPos);
    SetScreenPos(block->position);
}

Point PuxGameBaseObj::GetBoardRectPos(Point point) const {
    const PuxGameBoardPieces* board = GameBoard();
    if (!board) return point;
    const std::int32_t w = board->gameLogic.Width();
    const std::int32_t h = board->gameLogic.Height();
    // The position of a standing pill is the middle between its halves, so at -500 one half is
    // centred on row 0 and the other on row -1.
    const std::int32_t lowY = block && block->IsUprightPill() ? -kHalf : 0;
    // With 7 columns x stays within 0 to 6000. The inner max keeps the upper bound from falling
    // under the lower one on an empty board, where std::clamp would have undefined behaviour.
    return {std::clamp(point.x, 0, std::max(0, kCell * (w - 1))),
            std::clamp(point.y, lowY, std::max(lowY, kCell * (h - 1)))};
}

// ---- Show ----------------------------------------------------------------------

void PuxGameBaseObj::Show() { gameObject().SetActive(true); }
void PuxGameBaseObj::Hide() { gameObject().SetActive(false); }

void PuxGameBaseObj::ShowSameColorSkillEffect(bool isShow) { SetObjectActive(objSamePillSkill, isShow); }

engine::TaskHandle PuxGameBaseObj::Action(float delayTime, std::function<engine::Task()> action) {
    return StartTask(DelayThen(delayTime, std::move(action)));
}

void PuxGameBaseObj::HangUnderRegenHolder(engine::GameObject* part) const {
    engine::TweenPosition* holder = twpRegenMoveTween.Get();
    if (!part || !holder) return;
    if (part->transform().parent() != &holder->transform()) part->transform().SetParent(&holder->transform());
    // As first child the part comes before its siblings, among them a status overlay hung under
    // the same holder. This is repeated even when the parent was already right, because children
    // added since may have changed the order.
    part->transform().SetAsFirstSibling();
}

bool PuxGameBaseObj::IsArrowShown() const {
    const engine::Transform* arrow = arrowTr.Get();
    // Looks at the arrow's own switch, not its parents', so an arrow left on still counts as shown
    // while the whole view is hidden.
    return arrow && arrow->gameObject().activeSelf();
}

void PuxGameBaseObj::ShowArrow(bool isShow) {
    if (engine::Transform* arrow = arrowTr.Get()) SetObjectActive(&arrow->gameObject(), isShow);
}

// ---- Touch ----------------------------------------------------------------------

bool PuxGameBaseObj::IsSpawnBlockObj() const {
    const PuxGameBoardPieces* board = GameBoard();
    return board && board->SpawnBlockObj() == this;
}

bool PuxGameBaseObj::IsPillStateChangeSkill() const {
    const PuxGameBoardPieces* board = GameBoard();
    return board && board->IsPillStateChangeSkill();
}

void PuxGameBaseObj::PlaySound(SOUND_GAME_PUX key) const {
    if (PuxGameBoardPieces* board = GameBoard()) {
        board->gameLogic.Sound().PlaySound(key, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    }
}

bool PuxGameBaseObj::IsEnableTouchObject() const {
    // During the skill every pill can be touched, even one that is inactive or already settled, so
    // this has to come before the checks below.
    if (IsPillStateChangeSkill() && block && block->IsPill()) return true;
    if (!gameObject().activeInHierarchy()) return false;
    // The launcher pill is accepted before the cell test, which would refuse it for lying at
    // negative y.
    if (IsSpawnBlockObj()) return true;
    const PuxGameBoardPieces* board = GameBoard();
    if (!block || !board) return false;
    const Point cell = block->GetCell();
    if (cell.y < 0 || block->Type() == proto::BLOCK_TYPE_SPECIAL_BIG_COIN) return false;
    // On the board only pills still travelling (not yet in their cells).
    const CellGrid& grid = board->gameLogic.GetCellData(block->Type());
    const bool holdsThis = grid.Contains(cell) && grid.At(cell).block == block;
    return !holdsThis && block->IsPill();
}

bool PuxGameBaseObj::IsTouchArea(engine::Vector2 pos) const {
    return block && block->IsContain(GetBorderPosByScreenPos(pos));
}

float PuxGameBaseObj::GetPointLength(engine::Vector2 pos) const {
    // Infinity loses every comparison for the nearest piece, so a view without a model is not
    // picked over one that has a finite distance.
    if (!block) return std::numeric_limits<float>::infinity();
    const Point p = GetBorderPosByScreenPos(pos);
    // The half cell of growth is shared by both sides. For a width of 1000 at x 2000, halfW is 750
    // and the edges are 1250 and 2750, so a touch at 3000 in the same row is 250 away.
    const float halfW = static_cast<float>(block->Width() + kHalf) * 0.5f;
    const float halfH = static_cast<float>(block->Height() + kHalf) * 0.5f;
    const float left = static_cast<float>(block->position.x) - halfW;
    const float right = static_cast<float>(block->position.x) + halfW;
    const float down = static_cast<float>(block->position.y) - halfH;
    const float up = static_cast<float>(block->position.y) + halfH;
    const float px = static_cast<float>(p.x);
    const float py = static_cast<float>(p.y);
    const bool inX = px >= left && px <= right;
    const bool inY = py >= down && py <= up;
    if (inX && inY) return 0.0f;
    if (inX) return py < down ? down - py : py - up;
    if (inY) return px < left ? left - px : px - right;
    const float cx = px < left ? left : right;
    const float cy = py < down ? down : up;
    const auto dx = static_cast<std::int32_t>(px - cx);
    const auto dy = static_cast<std::int32_t>(py - cy);
    return std::sqrt(static_cast<float>(dx) * static_cast<float>(dx) + static_cast<float>(dy) * static_cast<float>(dy));
}

void PuxGameBaseObj::OnBeginDrag(engine::Vector2 dragStartPos, engine::Vector2 dragPos) {
    ObstructedTimer = 0.0f;
    IsObstructed.SetValue(false);
    _checkPos = GetBorderPosByScreenPos(dragStartPos);
    _vecDragRev = GetBorderPosByScreenPos(dragPos) - _checkPos;
    // Passes the start point itself, so the distance is 0 and a resting piece under the threshold
    // does not begin its drag here but in a later OnDragEvent. A piece in state MOVE, or a board
    // without the threshold, begins at once.
    CheckBeginDrag(_checkPos);
    // IsPillStateChangeSkill() is true only when there is a board, which is why GameBoard() is
    // used without a test here and in OnDragEnd.
    if (IsPillStateChangeSkill() && _isDrag && block && !IsSpawnBlockObj()) {
        GameBoard()->ActivePillStateChange(*this);
    }
}

void PuxGameBaseObj::CheckBeginDrag(Point borderPos) {
    if (_isDrag) return;
    const PuxGameBoardPieces* board = GameBoard();
    const bool moving = block && block->blockState.MoveType() == MOVE_TYPE::MOVE;
    if (!moving && board && board->gameLogic.EnableDraghThreshold) {
        const float dx = static_cast<float>(_checkPos.x - borderPos.x);
        const float dy = static_cast<float>(_checkPos.y - borderPos.y);
        const float threshold = IsSpawnBlockObj() ? kLauncherDragThreshold : kBoardDragThreshold;
        // A distance equal to the threshold is enough: 300 across and 400 up make 500, which
        // starts a launcher drag. On the board 100, a tenth of a cell, will do.
        if (std::sqrt(dx * dx + dy * dy) < threshold) return;
    }
    // The state and the flag are set before SetPosition and BeginDrag, so an override and the
    // board both see the drag as running.
    SetBlockMoveState(MOVE_TYPE::DRAG);
    _isDrag = true;
    SetPosition(borderPos);
    if (PuxGameBoardPieces* b = GameBoard()) b->BeginDrag(*this);
    PlaySound(SOUND_GAME_PUX::ChoiceBlock);
}

void PuxGameBaseObj::OnDragEvent(engine::Vector2 dragPos) {
    const Point borderPos = GetBorderPosByScreenPos(dragPos);
    CheckBeginDrag(borderPos);
    // On the event that starts the drag, CheckBeginDrag has already called SetPosition with this
    // same point, so an override must accept it twice in a row.
    if (_isDrag) SetPosition(borderPos);
}

void PuxGameBaseObj::OnDragEnd(engine::Vector2 dragPos) {
    if (_isDrag) {
        SetPosition(GetBorderPosByScreenPos(dragPos));
        SetDragEnd();
        PlaySound(SOUND_GAME_PUX::ChoiceBlock);
    } else {
        OnClick(dragPos);
    }
    ObstructedTimer = 0.0f;
    IsObstructed.SetValue(false);
    ShowArrow(false);
    if (IsPillStateChangeSkill()) GameBoard()->ClearPillStateChangeDragObj();
}

void PuxGameBaseObj::SetDragEnd() {
    PuxGameBoardPieces* board = GameBoard();
    if (board) {
        // The drop point is where the view stands, not where the finger is; the two differ when
        // the view did not follow all the way. _isDrag stays true until the board has handled the
        // drop.
        const engine::Vector3 world = transform().position();
        board->DragEnd(*this, GetBorderPosByScreenPos(engine::Vector2(world.x, world.y)));
    }
    _isDrag = false;
    if (board) board->ClearPillStateChangeDragObj();
    // A block found in PASS_WAIT after the board's DragEnd keeps that state; setting MOVE here
    // would end its wait.
    if (!block || block->blockState.MoveType() != MOVE_TYPE::PASS_WAIT) SetBlockMoveState(MOVE_TYPE::MOVE);
}

void PuxGameBaseObj::OnClick(engine::Vector2 dragPos) {
    if (_isDrag) {
        SetPosition(GetBorderPosByScreenPos(dragPos));
        SetDragEnd();
        return;
    }
    _vecDragRev = Point();
    PuxGameBoardPieces* board = GameBoard();
    const bool skill = IsPillStateChangeSkill();
    // A locked rotation or a missing model skips only the turn; the refresh, the drop and the
    // sound below still happen.
    if (board && !board->IsLockRotation() && block) {
        if (skill && !IsSpawnBlockObj()) board->ActivePillStateChange(*this);
        SetScreenPos(SetObjectRot());
    }
    SetLocalRotationAndLocalScale();
    SetObjSize();
    if (!IsSpawnBlockObj()) SetDragEnd();
    if (!skill) SetBlockMoveState(MOVE_TYPE::DRAG);
    PlaySound(SOUND_GAME_PUX::RotateBlock);
}

// ---- Rotation ---------------------------------------------------------------------

bool PuxGameBaseObj::IsEnableCell(Point minCell, Point maxCell) const {
    // A rectangle wholly below row 0 is free even without a board and at any column, because this
    // test precedes the width check.
    if (maxCell.y < 0) return true;
    const PuxGameBoardPieces* board = GameBoard();
    if (!board) return false;
    const PuxGameLogic& logic = board->gameLogic;
    const std::int32_t w = logic.Width();
    const std::int32_t h = logic.Height();
    if (minCell.x < 0 || maxCell.y < minCell.y || maxCell.x < minCell.x || maxCell.x >= w || maxCell.y >= h) {
        return false;
    }
    for (std::int32_t x = minCell.x; x <= maxCell.x; ++x) {
        for (std::int32_t y = std::max(0, minCell.y); y <= maxCell.y; ++y) {
            if (logic.MainCellData.At(x, y).block) return false;
            // The asteroid grid gets its own bounds test, since the check above covers only the
            // logic's width and height.
            if (logic.AsteroidCellData.Contains(x, y) && logic.AsteroidCellData.At(x, y).block) return false;
        }
    }
    return true;
}

// Needs a model, which SetObjectRot has tested. It is called after rotType has advanced, so the
// half size is asked of the turned pill.
bool PuxGameBaseObj::IsEnableAt(Point pos) const {
    const Point half = block->GetObjHalfSize();
    return IsEnableCell(PuxCalc::GetCell(pos - half), PuxCalc::GetCell(pos + half));
}

void PuxGameBaseObj::DragModelTo(Point pos) {
    block->position = pos;
    // The turn helpers read block->position again after this call instead of reusing pos, so a
    // change made to it during DragBlock reaches them.
    if (PuxGameBoardPieces* board = GameBoard()) board->gameLogic.DragBlock(*block, pos);
}

Point PuxGameBaseObj::SetObjectRot() {
    if (!block) return Point();
    // Taken before rotType changes, as the candidates are built around the column of the main cell
    // as it was before the turn.
    const Point mainCell = block->GetCurMainCell();
    const Point pos = block->position;
    block->blockData.rotType = NextRotation(block->blockData.rotType);
    // The launcher pill and one-cell pieces keep their place, so they turn without any test for
    // room.
    if (IsSpawnBlockObj() || block->Type() != proto::BLOCK_TYPE_PILL_TWO) return pos;
    return IsHorizontalRotation(block->blockData.rotType) ? TurnToHorizontal(mainCell, pos)
                                                          : TurnToVertical(mainCell, pos);
}

Point PuxGameBaseObj::TurnToHorizontal(Point m, Point pos) {
    const proto::RotationType before = static_cast<proto::RotationType>((block->blockData.rotType + 3) % 4);
    const std::int32_t w = GameBoard() ? GameBoard()->gameLogic.Width() : 0;
    auto undo = [&] {
        block->blockData.rotType = before;
        return pos;
    };
    if (pos.x > kCell * (w - 1)) {
        // Right of the last column's centre: only the left extension.
        const Point left(kCell * m.x - kHalf, pos.y);
        if (!IsEnableAt(left)) return undo();
        DragModelTo(left);
        return block->position;
    }
    // For main column 3 this is x 3500, which covers columns 3 and 4.
    const Point c(kCell * m.x + kHalf, pos.y);
    if (IsEnableAt(c)) {
        DragModelTo(c);
        return block->position;
    }
    const std::int32_t row = PuxCalc::GetCellY(pos.y);
    // Reached when the pill does not fit at its exact height, for instance because it hangs
    // between two rows. Only the one extra cell in the row of its centre is tested: for main
    // column 3 first column 4 (x 3500), then column 2 (x 2500).
    for (const Point kick : {c, c - Point(kCell, 0)}) {
        const Point spare = kick == c ? Point(m.x + 1, row) : Point(m.x - 1, row);
        if (!IsEnableCellAt(spare)) continue;
        DragModelTo(kick);
        // Into the row that holds the pill's old position.
        block->position = block->GetMainPos(block->GetMainCell(kick));
        return block->position;
    }
    return undo();
}

Point PuxGameBaseObj::TurnToVertical(Point m, Point pos) {
    const proto::RotationType before = static_cast<proto::RotationType>((block->blockData.rotType + 3) % 4);
    auto undo = [&] {
        block->blockData.rotType = before;
        return pos;
    };
    // The lower half may not go below row 0.
    const std::int32_t x = kCell * m.x;
    // A pill lying at y 0 is tried at 500, filling rows 0 and 1; one at 2300 is tried where it is.
    const std::int32_t y = std::max(pos.y, kHalf);
    if (IsEnableAt(Point(x, y))) {
        DragModelTo(Point(x, y));
        return block->position;
    }
    // The four probes lie one cell above and below the centre, in the main column and the one to
    // its right: for column 3 and y 2000 they are (3,3), (3,1), (4,3) and (4,1).
    const bool upFree = IsEnableCellAt(PuxCalc::GetCell(Point(x, y + kCell)));
    const bool downFree = IsEnableCellAt(PuxCalc::GetCell(Point(x, y - kCell)));
    const bool upRightFree = IsEnableCellAt(PuxCalc::GetCell(Point(x + kCell, y + kCell)));
    const bool downRightFree = IsEnableCellAt(PuxCalc::GetCell(Point(x + kCell, y - kCell)));
    // Moves to `at`, snaps to its main cell (shifted by `lift`) and keeps it
    // from standing above `limitY`.
    auto kickTo = [&](Point at, std::int32_t lift, std::int32_t limitY) {
        DragModelTo(at);
        Point snapped = block->GetMainPos(block->GetMainCell(at)) + Point(0, lift);
        if (limitY < snapped.y) snapped.y -= kCell;
        block->position = snapped;
        return block->position;
    };
    // The order decides: the right column with both probes free, then the own column when only its
    // lower probe is free, then the right column when only its lower probe is free. The turn is
    // undone when the lower right cell is taken and the second case does not hold.
    if (upRightFree && downRightFree) return kickTo(Point(x + kCell, y + kHalf), kHalf, y + kHalf);
    if (!upFree && downFree) return kickTo(Point(x, y), 0, y);
    if (!upRightFree && downRightFree) return kickTo(Point(x + kCell, y), 0, y);
    return undo();
}

// ---- Move state -------------------------------------------------------------------

void PuxGameBaseObj::OnUpdateDrop() {
    // Passing the model's own position moves only the transform: no move-up event is raised, and a
    // pill held by its arrow still stays.
    if (!_isDrag && block) SetScreenPos(block->position);
    CheckBlockMoveState();
}

void PuxGameBaseObj::CheckBlockMoveState() {
    if (!block) return;
    const MOVE_TYPE now = block->blockState.MoveType();
    if (now == _preMoveType) return;
    // The model already has this state; the call is for overrides, which get a chance to refresh
    // the view. A state that changes and changes back between two calls goes unnoticed.
    SetBlockMoveState(now);
    _preMoveType = now;
}

}  // namespace tavor
