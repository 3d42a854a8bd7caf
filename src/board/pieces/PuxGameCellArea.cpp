// Sections: wiring and game start; the pointer handlers; the tap; the
// per-step follow and the pause; new lines.
#include "board/pieces/PuxGameCellArea.h"

#include <algorithm>

#include "board/pieces/PuxGameBoardPieces.h"
#include "engine/Engine.h"
#include "engine/events/EventSystem.h"
#include "engine/events/PointerEventSource.h"

namespace tavor {
namespace {

using MOVE = PuxGameBlockState::MOVE_TYPE;

// Sorts a found piece for PickTarget: one in any of these four states is refused as the target of
// an item or skill, while a piece in another state counts as still.
bool IsMoving(const PuxGameBaseObj& obj) {
    if (!obj.Block()) return false;
    const MOVE m = obj.Block()->blockState.MoveType();
    return m == MOVE::MOVE || m == MOVE::PASS_WAIT || m == MOVE::LANDING || m == MOVE::DRAG;
}

float GameTime() { return static_cast<float>(engine::Engine::Instance().time().time()); }

}  // namespace

// ---- Wiring and game start ----------------------------------------------------------

void PuxGameCellArea::OnStart(PuxGameBoardPieces& board) {
    gameBoard = engine::Ref<PuxGameBoardPieces>(&board);
    // Putting a new lifetime in place of the old one lets go of the earlier subscriptions, so a
    // second OnStart rewires the handlers instead of doubling them.
    _pointerSubs = std::make_unique<engine::Lifetime>();
    _beganDrag = false;
    auto* source = GetComponent<engine::PointerEventSource>();
    if (!source) source = gameObject().AddComponent<engine::PointerEventSource>();
    // The press time is stored in whatever state the game is in, because clicks are also accepted
    // in Skill and ActiveItem and OnClick measures its tap against it. Only Play goes on to take
    // hold of a piece.
    _pointerSubs->Add(source->pointerDown.Subscribe([this](const engine::PointerEventData& e) {
        beginPressTime = GameTime();
        if (State() == GameState::Play) OnBeginDrag(e);
    }));
    // The state is read once, at the start of the gesture. A drag begun outside Play stays ignored
    // even if play resumes before the finger lifts.
    _pointerSubs->Add(source->beginDrag.Subscribe([this](const engine::PointerEventData& e) {
        _beganDrag = State() == GameState::Play;
        _dragBegin = e;
    }));
    _pointerSubs->Add(source->drag.Subscribe([this](const engine::PointerEventData& e) {
        if (_beganDrag) OnDragEvent(_dragBegin, e);
    }));
    // Not gated by the play state, so a piece taken in Play can still be let go after the state
    // has changed.
    _pointerSubs->Add(source->endDrag.Subscribe([this](const engine::PointerEventData& e) {
        _beganDrag = false;
        OnEndDrag(e);
    }));
    _pointerSubs->Add(source->pointerClick.Subscribe([this](const engine::PointerEventData& e) {
        const GameState s = State();
        if (s == GameState::Play || s == GameState::Skill || s == GameState::ActiveItem) OnClick(e);
    }));
}

void PuxGameCellArea::Init() {
    dragObj.Reset();
    lastDragObj.Reset();
    clickObj.Reset();
    const PuxGameBoardPieces* board = gameBoard.Get();
    const MapInfo* map = board ? board->gameLogic.MapData().get() : nullptr;
    if (engine::Transform* mask = maskTransform.Get()) SetObjectActive(&mask->gameObject(), map && map->regenVirusCount > 0);
}

// Without a board the answer is None, which fails the state tests in the pointer handlers, so
// presses, drags and clicks take no piece.
GameState PuxGameCellArea::State() const {
    const PuxGameBoardPieces* board = gameBoard.Get();
    return board ? board->PlayState() : GameState::None;
}

engine::Vector2 PuxGameCellArea::ScreenToWorld(engine::Vector2 screen) const {
    const engine::Camera* camera = mainCamera.Get();
    if (!camera) return screen;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0.0f));
    return {world.x, world.y};
}

bool PuxGameCellArea::IsOverLauncher(engine::Vector2 screen) const {
    const PuxGameBoardPieces* board = gameBoard.Get();
    const engine::Transform* anchor = board ? board->LauncherAnchor() : nullptr;
    if (!anchor) return false;
    // Goes through the whole hit list rather than the topmost hit, so the launcher is recognised
    // even when something else is hit above it. The anchor itself and its descendants both count.
    for (const engine::RaycastResult& hit : engine::Engine::Instance().eventSystem().RaycastAll(screen)) {
        const engine::GameObject* obj = hit.gameObject.Get();
        if (obj && (&obj->transform() == anchor || obj->transform().IsChildOf(*anchor))) return true;
    }
    return false;
}

// Leaves dragObj as it is; OnBeginDrag clears it right after the call.
void PuxGameCellArea::EndStaleDrag() {
    PuxGameBaseObj* stale = dragObj.Get();
    if (stale && stale->IsDrag() && stale->IsEnableTouchObject()) stale->SetDragEnd();
}

// ---- The pointer handlers ---------------------------------------------------------------

void PuxGameCellArea::OnBeginDrag(const engine::PointerEventData& e) {
    PuxGameBoardPieces* board = gameBoard.Get();
    if (!board || !board->gameLogic.EnableOnDrag) return;
    dragStartPos = dragPos = ScreenToWorld(e.position);
    // The offset stays zero for the launcher pill, so that pill is sent the finger's own point. A
    // board piece keeps the place where it was gripped: pressed at (100, 200) with its centre at
    // (110, 190), the offset is (10, -10), and a finger at (150, 200) sends the piece to (160,
    // 190).
    dragPosDelta = engine::Vector2();
    if (State() == GameState::ActiveItem) return;
    EndStaleDrag();
    dragObj.Reset();
    if (IsOverLauncher(e.position)) {
        dragObj = engine::Ref<PuxGameBaseObj>(board->SpawnBlockObj());
        // lastDragObj is cleared only once a new piece is held; a press that finds nothing keeps
        // the previous one.
        if (dragObj) lastDragObj.Reset();
    } else if (PuxGameBaseObj* found = board->GetTouchObject(dragStartPos, true, true)) {
        dragObj = engine::Ref<PuxGameBaseObj>(found);
        lastDragObj.Reset();
        const engine::Vector3 at = found->transform().position();
        dragPosDelta = engine::Vector2(at.x, at.y) - dragPos;
    }
    PuxGameBaseObj* piece = dragObj.Get();
    if (piece && piece->IsEnableTouchObject()) piece->OnBeginDrag(dragStartPos + dragPosDelta, dragPos + dragPosDelta);
}

void PuxGameCellArea::OnDragEvent(const engine::PointerEventData& begin, const engine::PointerEventData& current) {
    (void)begin;
    const PuxGameBoardPieces* board = gameBoard.Get();
    PuxGameBaseObj* piece = dragObj.Get();
    if (!board || !board->gameLogic.EnableOnDrag || !piece) return;
    // Stored before the touch test, so a piece that becomes touchable again during the drag is
    // sent to the current finger point by the next fixed step.
    dragPos = ScreenToWorld(current.position);
    if (piece->IsEnableTouchObject()) piece->OnDragEvent(dragPos + dragPosDelta);
}

void PuxGameCellArea::OnEndDrag(const engine::PointerEventData& e) {
    dragPos = ScreenToWorld(e.position);
    OnEndDrag(dragPos + dragPosDelta);
}

void PuxGameCellArea::OnEndDrag(engine::Vector2 position) {
    const PuxGameBoardPieces* board = gameBoard.Get();
    PuxGameBaseObj* piece = dragObj.Get();
    if (!board || !board->gameLogic.EnableOnDrag || !piece) return;
    if (piece->IsEnableTouchObject()) piece->OnDragEnd(position);
    // Clearing dragObj makes a second release harmless: when one gesture brings both an end of
    // drag and a click that is no tap, whichever comes first drops the piece and the other finds
    // none.
    lastDragObj = dragObj;
    dragObj.Reset();
}

// ---- The tap ---------------------------------------------------------------------------

void PuxGameCellArea::OnClick(const engine::PointerEventData& e) {
    PuxGameBoardPieces* board = gameBoard.Get();
    if (!board || !board->gameLogic.EnableOnClick) return;
    // Asked before anything else changes, because the call itself ends the aim. The click that
    // closes an aim must neither rotate nor drop a piece.
    if (board->ConsumeAimGesture()) return;
    dragPos = ScreenToWorld(e.position);
    clickObj.Reset();
    const float moved = (e.position - e.pressPosition).magnitude();
    // Distance is in screen pixels, not world units, and both limits are exclusive. A release 12
    // pixels away after 0.2 s is a tap; one from (100, 100) to (112, 116) is exactly 20 pixels
    // away and is handled as a release.
    const bool tap = moved < kTapPixels && GameTime() < beginPressTime + kTapSeconds;
    if (!tap) {
        PuxGameBaseObj* piece = dragObj.Get();
        if (!piece) return;
        if (piece->IsEnableTouchObject()) piece->OnDragEnd(dragPos + dragPosDelta);
        lastDragObj = dragObj;
        dragObj.Reset();
        return;
    }
    // The press has already taken hold of the piece, so a tap first cancels that drag without
    // passing a drop point, then looks up its target afresh.
    if (PuxGameBaseObj* stale = dragObj.Get()) {
        if (stale->IsDrag() && stale->IsEnableTouchObject()) stale->SetDragEnd();
        lastDragObj = dragObj;
    }
    dragObj.Reset();
    PuxGameBaseObj* target = nullptr;
    // The launcher is tested before target picking, so a tap on it goes to the waiting pill even
    // while an item or skill wants a target.
    if (IsOverLauncher(e.position)) {
        target = board->SpawnBlockObj();
    } else {
        const bool activeItem = State() == GameState::ActiveItem;
        if ((activeItem && board->IsActiveItemPick()) || board->IsSelectObjectBySkill()) {
            PickTarget(activeItem);
            return;
        }
        target = board->GetTouchObject(dragPos + dragPosDelta, true, true);
    }
    if (!target) return;
    clickObj = engine::Ref<PuxGameBaseObj>(target);
    if (target->IsEnableTouchObject()) target->OnClick(dragPos + dragPosDelta);
    lastDragObj = clickObj;
}

void PuxGameCellArea::PickTarget(bool activeItem) {
    PuxGameBoardPieces* board = gameBoard.Get();
    // Uses the bare finger point, without the grip offset, and accepts pieces other than pills. An
    // active item needs a piece directly under the finger; otherwise the nearest one will do.
    PuxGameBaseObj* found = board->GetTouchObject(dragPos, false, !activeItem);
    if (found && !IsMoving(*found)) {
        board->OnTargetPicked(found, found->Block()->GetCurMainCell());
    } else if (found && State() == GameState::Play) {
        clickObj = engine::Ref<PuxGameBaseObj>(found);
        if (found->IsEnableTouchObject()) found->OnClick(dragPos + dragPosDelta);
        lastDragObj = clickObj;
    } else if (!found && board->IsSelectObjectBySkill()) {
        board->OnTargetPicked(nullptr, board->GetBorderPosByScreenPos(dragPos));
    }
    dragObj.Reset();
}

// ---- The per-step follow and the pause ---------------------------------------------------

void PuxGameCellArea::OnFixedUpdate(float deltaTime) {
    (void)deltaTime;
    const PuxGameBoardPieces* board = gameBoard.Get();
    PuxGameBaseObj* dragged = dragObj.Get();
    if (!board || !dragged || !board->gameLogic.EnableOnLogicFixedUpdate) return;
    // Sends the stored point again, which is also how the shift that OnGameNewLineSig makes to
    // dragPos carries on in later steps.
    if (dragged->IsEnableTouchObject()) dragged->OnDragEvent(dragPos + dragPosDelta);
}

void PuxGameCellArea::OnPlayStateChanged(GameState state) {
    PuxGameBaseObj* piece = dragObj.Get();
    if (state != GameState::Pause || !piece) return;
    // The drop point is the piece's own position, not the finger's, since the piece may lag behind
    // the finger or be held back from it.
    const engine::Vector3 at = piece->transform().position();
    OnEndDrag(engine::Vector2(at.x, at.y));
}

// ---- New lines --------------------------------------------------------------------------

void PuxGameCellArea::OnGameNewLineSig(std::int32_t line) {
    PuxGameBoardPieces* board = gameBoard.Get();
    if (!board) return;
    PuxGameLogic& logic = board->gameLogic;
    auto& pieces = board->ListUseBlock();
    for (std::size_t i = pieces.size(); i-- > 0;) {
        PuxGameBaseObj* piece = pieces[i].Get();
        if (!piece || !piece->Block()) continue;
        PuxGameBlock& block = *piece->Block();
        if (block.blockState.MoveType() == MOVE::STOP || !piece->IsEnableTouchObject()) continue;
        if (block.position.y < 0) break;
        if (board->IsPillStateChangeSkill()) {
            // While this skill acts, a piece that the grid still holds at its main cell is left
            // alone. Contains has to come first, as the cell may lie outside the grid.
            const CellGrid& grid = logic.GetCellData(block.Type());
            const Point cell = block.GetCurMainCell();
            if (grid.Contains(cell) && grid.At(cell).block.get() == &block) continue;
        }
        // Positions are held at the board's edge: with 1000 units per row and two new lines, y
        // 3500 becomes 1500, while y 1500 would become -500 and is set to 0.
        block.position = Point(block.position.x, std::max(0, block.position.y - line * PuxCalc::CELL_SIZE));
        const MOVE m = block.blockState.MoveType();
        // Pieces moving without the finger need only the shifted position. A dragged or waiting
        // one is put back to DRAG, so a wait to pass does not outlast the shift.
        if (m != MOVE::DRAG && m != MOVE::PASS_WAIT) continue;
        block.blockState.MoveType(MOVE::DRAG);
        // dragPos belongs to the one piece under the finger. For it, two lines lower the stored
        // point by 140 world units, matching the 2000 units taken from the block.
        if (piece != dragObj.Get()) continue;
        // The stored finger position is a world point: one row is one cell's
        // world height, not the 1000 units of a block position.
        dragPos.y -= static_cast<float>(line) * PuxGameBoardPieces::BLOCK_SIZE.y;
        piece->SetPosition(block.position);
    }
}

}  // namespace tavor
