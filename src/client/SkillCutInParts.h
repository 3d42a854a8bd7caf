#pragma once
// The skill cut-in of a game scene (the stage and versus): the cut-in player
// (PuxSkillAnimationManager) made from its template
// "Prefabs/Common/PuxSkillAnimationManager" under the scene's root, so that
// it goes with the scene, with the root's doors: the character manager, the
// player's single-play doctor, the play session's mode and state, the asset
// loader, the characters' skill sounds and the scene flow's main scene.
//
// The template carries the doctors' timings ("Prefabs/Common/
// SkillAnimationInfo"; a damaged file is logged and leaves every doctor
// without delays), the disappear effect, and the aim animation with its aim
// mark stepping over the board, which each doctor's background gets when it
// brings none.
//
// Threading: main thread only.
#include <functional>

#include "engine/GameObject.h"
#include "skills/manager/PuxSkillAimSweep.h"

namespace tavor {

class PooledSkillEffects;
class PuxSkillAnimationManager;

inline constexpr const char* kSkillCutInAimAnimation = "AimAnimation";
inline constexpr const char* kSkillCutInAimMark = "AimMark";

// Registers the template when it is not yet there, then makes the cut-in
// under `sceneRoot` (the scene's one instance once the last scene's is gone).
// The background's colour selector goes to `effects`, which must outlive
// the scene; the aim mark steps over the cells `aimGrid` names, in the
// local space of the background's parent (unset: the mark stays put).
PuxSkillAnimationManager* BuildSkillCutIn(engine::GameObject& sceneRoot, PooledSkillEffects& effects,
                                          std::function<PuxSkillAimSweep::Grid()> aimGrid);

}  // namespace tavor
