#pragma once
// The skills of a single-player stage: the skill manager the stage builds
// for its board, with the board's doors taken from it (skill values,
// counters, pill skills, skill taps), the pooled effects, and the skill
// cut-in (`PuxSkillAnimationManager::Play`; without one the actions run at
// once and the use ends).
//
// The board's skill door (`UseMainSkill`) answers false for a main
// character without an active skill: the manager then runs nothing and
// would never end the use, so the board ends it itself.
//
// Threading: main thread only. The manager is a component on the object
// given to Build; it ends with that object.
#include <functional>

#include "board/game/PuxGameBoard.h"
#include "skills/manager/PooledSkillEffects.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

class PuxSkillAnimationManager;

class PuxsStageSkills {
public:
    // The cut-in player; unset, the live instance (PuxSkillAnimationManager::Inst).
    std::function<PuxSkillAnimationManager*()> animationManager;

    // Adds the manager to `on` with the given doors; effects and the cut-in
    // are this object's (it must outlive the manager).
    PuxSkillManager* Build(engine::GameObject& on, PuxSkillManagerServices services);
    PuxSkillManager* Manager() const { return _manager.Get(); }
    PooledSkillEffects& Effects() { return _effects; }

    // The board's doors from the manager.
    void FillBoardServices(PuxGameBoardServices& board);
    // Uses the main character's skill; false when it has none (see above).
    bool UseMainSkill(std::function<void()> onEnd);
    // The skill button's action: the board's skill request, taken on its
    // next fixed step.
    static std::function<void()> RequestSkill(PuxGameBoard& board);

private:
    engine::Ref<PuxSkillManager> _manager;
    PooledSkillEffects _effects;
};

}  // namespace tavor
