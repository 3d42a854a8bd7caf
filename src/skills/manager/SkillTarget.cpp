// Targeted skills: the aim and the touch selection, and the characters'
// skill info. Bodies to come with the targeting family. Until then the
// select task only holds the board's select mode until a tap clears it
// (so that a later use can stop it), the aim logs its name and ends, and
// no character has skill info.
#include "engine/Debug.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

engine::Task PuxSkillManager::SelectObject(proto::CharacterCode, std::int32_t, std::int32_t, float) {
    engine::Debug::Log("PuxSkillManager.SelectObject");
    isSelectObject_By_Skill = true;
    auto selecting = engine::WaitWhile([this] { return isSelectObject_By_Skill; });
    co_await selecting;
}

engine::Task PuxSkillManager::AimObject(proto::CharacterCode, std::int32_t, std::int32_t, std::int32_t, float) {
    engine::Debug::Log("PuxSkillManager.AimObject");
    co_return;
}

std::shared_ptr<const PuxSkillFunctionInfo> PuxSkillManager::GetFunctionInfo(proto::CharacterCode) {
    return nullptr;
}

}  // namespace tavor
