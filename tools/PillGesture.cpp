/*
 * Turns a chosen move into timed pointer steps and feeds them to the engine's input.
 * PillHand::Play waits for a pill and a board at rest, asks the placer for a move and stores the
 * gesture with its start time; InjectDue, called with later times on the same clock, sends the
 * steps. Play takes no new pill until the last step is out.
 */
#include "PillGesture.h"

#include "board/game/PuxGameBoard.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/model/PuxGameBlock.h"

namespace tavor {

namespace {

// A tap: down and up on the spot, well inside the board's tap time.
constexpr double kTapHold = 0.05;
// After a tap, before the next touch (so two taps are two).
constexpr double kTapGap = 0.35;
constexpr double kDragStep = 0.05;

}  // namespace

bool BoardAtRest(const PuxGameLogic& logic) {
    using MOVE = PuxGameBlockState::MOVE_TYPE;
    // The cast only gets at the list; the loop reads the blocks and changes nothing.
    for (const BlockPtr& b : const_cast<PuxGameLogic&>(logic).ListUseBlock()) {
        if (!b) continue;
        const MOVE type = b->blockState.MoveType();
        if (type == MOVE::MOVE || type == MOVE::LANDING || type == MOVE::PASS_WAIT) return false;
    }
    return true;
}

int RotationDegrees(proto::RotationType rotation) {
    switch (rotation) {
        case proto::ROTATION_TYPE_90: return 90;
        case proto::ROTATION_TYPE_180: return 180;
        case proto::ROTATION_TYPE_270: return 270;
        default: return 0;
    }
}

std::vector<PuxGestureStep> PillGesture(const PuxGameBlock& pill, const play::PlayMove& move,
                                        const PillGestureGeometry& geometry) {
    std::vector<PuxGestureStep> gesture;
    const engine::Vector2 launcher = geometry.launcher;
    const bool twoCells = pill.Type() == proto::BLOCK_TYPE_PILL_TWO;
    // Quarter turns still needed, wrapped into 0 to 3: from 270 to 90 degrees gives -2, plus 4 is
    // 2 taps. A one-cell pill needs none.
    const int turns =
        twoCells ? ((RotationDegrees(move.rotation) - RotationDegrees(pill.blockData.rotType)) / 90 + 4) % 4 : 0;
    double t = 0;
    for (int i = 0; i < turns; ++i) {
        gesture.push_back({engine::PointerPhase::Down, launcher.x, launcher.y, t});
        gesture.push_back({engine::PointerPhase::Up, launcher.x, launcher.y, t + kTapHold});
        t += kTapGap;
    }
    const bool upright =
        twoCells && (move.rotation == proto::ROTATION_TYPE_90 || move.rotation == proto::ROTATION_TYPE_270);
    const bool flat = twoCells && !upright;
    // A two-cell pill is aimed at the middle of its two cells. For column 3, row 5 the target is
    // (3.5, 5) when flat and (3, 4.5) when upright.
    const engine::Vector2 target = geometry.cellCentre(static_cast<float>(move.column) + (flat ? 0.5f : 0.0f),
                                                       static_cast<float>(move.row) - (upright ? 0.5f : 0.0f));
    const engine::Vector2 below = geometry.cellCentre(0.0f, -1.0f);
    // The sideways move runs along row -1, outside the board, so the finger enters the pill's
    // column straight. With one turn, this press comes at 0.35 and the release at 0.55.
    gesture.push_back({engine::PointerPhase::Down, launcher.x, launcher.y, t});
    gesture.push_back({engine::PointerPhase::Drag, launcher.x, launcher.y + 50.0f, t + kDragStep});
    gesture.push_back({engine::PointerPhase::Drag, target.x, below.y, t + 2 * kDragStep});
    gesture.push_back({engine::PointerPhase::Drag, target.x, target.y, t + 3 * kDragStep});
    gesture.push_back({engine::PointerPhase::Up, target.x, target.y, t + 4 * kDragStep});
    return gesture;
}

void PillHand::InjectDue(double now) {
    auto& input = engine::Engine::Instance().input();
    // A late frame sends all the steps it has passed, in order; the 1e-9 keeps rounding from
    // delaying a step by a frame.
    while (_next < _gesture.size() && now - _start + 1e-9 >= _gesture[_next].t) {
        const PuxGestureStep& step = _gesture[_next++];
        input.InjectPointer({step.phase, 1, step.x, step.y});
    }
}

void PillHand::Play(PuxGameBoard& board, const PillGestureGeometry& geometry, const std::string& noRoomPrefix,
                    double now) {
    // Replacing a gesture halfway would drop its pending release and leave the pointer down.
    if (Busy()) return;
    PuxGameBaseObj* spawn = board.SpawnBlockObj();
    const BlockPtr pill = spawn ? spawn->Block() : nullptr;
    if (!pill) return;
    // Pill views are pooled: a pill is known by its block.
    const bool sameAsLast = pill.get() == _lastPill;
    // Right after its release a pill may still sit in the launcher; one still
    // there a moment later (its drag let go by a tutorial that began) is
    // taken again.
    const double released = _start + (_gesture.empty() ? 0.0 : _gesture.back().t);
    // Started at 10 with one turn, the gesture releases at 10.55, so a turned pill is taken again
    // from 11.55; one still in SPAWN need not wait.
    if (sameAsLast && pill->blockState.MoveType() != PuxGameBlockState::MOVE_TYPE::SPAWN &&
        now - released < kRetakeSeconds)
        return;
    if (!BoardAtRest(board.gameLogic)) return;
    const std::optional<play::PlayMove> move = play::ChooseMove(board.gameLogic, *pill);
    if (!move) {
        if (!sameAsLast) engine::Debug::Log(noRoomPrefix + " " + std::to_string(pills + 1));
        _lastPill = pill.get();
        return;
    }
    if (!sameAsLast) ++pills;
    _lastPill = pill.get();
    _gesture = PillGesture(*pill, *move, geometry);
    _next = 0;
    _start = now;
    engine::Debug::Log("pill " + std::to_string(pills) + ": column " + std::to_string(move->column) + " row " +
                       std::to_string(move->row) + " rotation " + std::to_string(RotationDegrees(move->rotation)));
}

}  // namespace tavor
