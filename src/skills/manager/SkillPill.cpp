// Pill, time and score skills. Bodies to come with their family; until
// then each task logs its name and ends.
#include "engine/Debug.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

engine::Task PuxSkillManager::AddPillOrTime(proto::CharacterCode, gameproto::SkillBaseData, float) {
    engine::Debug::Log("PuxSkillManager.AddPillOrTime");
    co_return;
}

engine::Task PuxSkillManager::AddScore(proto::CharacterCode, std::int32_t, std::int32_t, float) {
    engine::Debug::Log("PuxSkillManager.AddScore");
    co_return;
}

}  // namespace tavor
