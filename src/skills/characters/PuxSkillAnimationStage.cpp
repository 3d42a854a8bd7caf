/*
 * Stops only an already stored cut-in manager; with none stored, nothing happens.
 */
#include "skills/characters/PuxSkillAnimationStage.h"

#include "skills/characters/PuxSkillAnimationManager.h"

namespace tavor {

void PuxSkillAnimationStage::ForceStopSkillAnimation() {
    if (PuxSkillAnimationManager* cutIn = PuxSkillAnimationManager::GetInstance()) cutIn->ForceStop();
}

}  // namespace tavor
