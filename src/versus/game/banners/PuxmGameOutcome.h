#pragma once
// The outcome of a versus match over the two 3D characters: by my result
// type, the win or the lose animation, and each character's pose (the
// winner jumps, the loser goes groggy with its effect); a drawn match plays
// no animation and leaves both characters idle.
//
// Threading: main thread only; no call calls back.
#include <vector>

#include "Multi.pb.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "skills/characters/Pux3DModelController.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PuxmGameField;

class PuxmGameOutcome final : public engine::Component {
public:
    static constexpr const char* kWinState = "AN_Result_M_Calculate_Win";
    static constexpr const char* kLoseState = "AN_Result_M_Calculate_Lose";

    engine::Ref<engine::Animator> animOutCome;
    std::vector<engine::Ref<engine::GameObject>> imgCharacterNeon;
    // The top area's characters: mine and the opponent's.
    engine::Ref<Pux3DModelController> playerController;
    engine::Ref<Pux3DModelController> enemyController;

    void SetOutCome(PuxmGameField& gameField);
    // The same by my result type.
    void SetOutCome(proto::ResultType myResult);

private:
    int _animHash_Win = 0;
    int _animHash_Lose = 0;
};

}  // namespace tavor
