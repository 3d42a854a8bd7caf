#pragma once
// The motion state of one block: its move type and the landing delay a
// landed pill still waits before it is registered in its cells.
#include <algorithm>
#include <cstdint>

#include "rules/Define.h"

namespace tavor {

class PuxGameBlockState {
public:
    enum class MOVE_TYPE : std::int32_t {
        NONE = 0,
        SPAWN = 1,
        DRAG = 2,
        PASS_WAIT = 3,
        MOVE = 4,
        LANDING = 5,
        STOP = 6,
    };

    PuxGameBlockState() = default;
    explicit PuxGameBlockState(MOVE_TYPE moveType) : _moveType(moveType) {}

    void Init() {
        _moveType = MOVE_TYPE::NONE;
        _landingDelayTime = 0.0f;
    }

    MOVE_TYPE MoveType() const { return _moveType; }
    // Entering LANDING raises the delay to at least the least landing delay
    // (Define::GamePillBlockLandingDelayTime).
    void MoveType(MOVE_TYPE value) {
        _moveType = value;
        if (value == MOVE_TYPE::LANDING) {
            _landingDelayTime = std::max(Define::GamePillBlockLandingDelayTime, _landingDelayTime);
        }
    }

    float LandingDelayTime() const { return _landingDelayTime; }

    void Update(float dt) { _landingDelayTime = std::max(0.0f, _landingDelayTime - dt); }
    // A rotation of a pill on the board holds its landing for a second.
    void OnRotationEvent() { _landingDelayTime = 1.0f; }
    // The piece object moved the block ahead: no more waiting.
    void OnMoveUpEvent() { _landingDelayTime = 0.0f; }

private:
    MOVE_TYPE _moveType = MOVE_TYPE::NONE;
    float _landingDelayTime = 0.0f;
};

}  // namespace tavor
