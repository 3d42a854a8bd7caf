#pragma once
// The stage scene's skill parts beside the skill manager: the skill cut-in
// (client/SkillCutInParts), the pill-and-time and score skills'
// targets on the display (the play-limit display's capsule counter and
// clock, the score gauge's completion and canvas), the skill button's
// still-cut and its face (slot colour, skill icon and gauge picture of the
// main character).
//
// Main thread only: runs inside the stage scene's build.
#include "engine/GameObject.h"
#include "stage/characters/PuxsGameCharacterSkill.h"

namespace tavor {

class GlobalPlayInfo;
class PooledSkillEffects;
class PuxGamePlayLimit;
class PuxsGameScoreBase;

// The effects' play-limit targets and score board from the display's
// widgets (either may be none: the skill then flies to the origin, or
// shows no gauge effect).
void WireStageSkillTargets(PooledSkillEffects& effects, PuxGamePlayLimit* limit, PuxsGameScoreBase* score);

// The still-cut under `hud` and the button's doors to it
// (initStillCut, showStillCut).
void BuildStageStillCut(engine::GameObject& hud, GlobalPlayInfo* playInfo, PuxGameCharacterSkillServices& button);

// The button's face over its own slot ring, icon and gauge images, with
// the button's own picture doors.
void BuildSkillButtonFace(PuxsGameCharacterSkill& button, GlobalPlayInfo* playInfo,
                          const PuxGameCharacterSkillServices& buttonDoors,
                          const PuxsGameCharacterSkill::StageServices& stageDoors);

}  // namespace tavor
