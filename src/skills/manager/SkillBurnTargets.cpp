// What the random-area burn reads of a character's skill info.
#include "skills/manager/PuxSkillFunctionInfo.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

// Copies the character and, when the info has a targetPriority, its first and second type and
// status lists; without one the four lists keep their initial state and only the character is set.
PuxSkillManager::BurnAreaTargets PuxSkillManager::BurnAreaTargetsOf(const PuxSkillFunctionInfo& info) {
    BurnAreaTargets targets;
    targets.character = info.character;
    if (info.targetPriority) {
        targets.firstTypes = info.targetPriority->firstTypes;
        targets.firstStatuses = info.targetPriority->firstStatuses;
        targets.secondTypes = info.targetPriority->secondTypes;
        targets.secondStatuses = info.targetPriority->secondStatuses;
    }
    return targets;
}

}  // namespace tavor
