// What the random-area burn reads of a character's skill info. The skill
// info's fields come with the targeting family, beside its type; until
// then no info is ever made (GetFunctionInfo answers none), so this reads
// nothing and the burn over an info finds no target.
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

PuxSkillManager::BurnAreaTargets PuxSkillManager::BurnAreaTargetsOf(const PuxSkillFunctionInfo&) { return {}; }

}  // namespace tavor
