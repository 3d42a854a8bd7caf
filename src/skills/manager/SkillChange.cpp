// Block changing and pill changing skills. Bodies to come with their
// family; until then each task logs its name and ends.
#include "engine/Debug.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

engine::Task PuxSkillManager::ChangeBlockTo(proto::CharacterCode, std::int32_t, std::vector<proto::BlockType>,
                                            proto::BlockType, std::int32_t, float) {
    engine::Debug::Log("PuxSkillManager.ChangeBlockTo");
    co_return;
}

engine::Task PuxSkillManager::ChangeBlockToRainbow(proto::CharacterCode, std::int32_t, std::vector<proto::BlockType>,
                                                   std::int32_t, float) {
    engine::Debug::Log("PuxSkillManager.ChangeBlockToRainbow");
    co_return;
}

engine::Task PuxSkillManager::ChangeBlockToRandom(proto::CharacterCode, std::int32_t, std::vector<proto::BlockType>,
                                                  std::int32_t, float) {
    engine::Debug::Log("PuxSkillManager.ChangeBlockToRandom");
    co_return;
}

engine::Task PuxSkillManager::ChangeRainbowPill(proto::CharacterCode, std::int32_t, std::int32_t, float) {
    engine::Debug::Log("PuxSkillManager.ChangeRainbowPill");
    co_return;
}

engine::Task PuxSkillManager::ChangeSamePill(proto::CharacterCode, std::int32_t, std::int32_t, float) {
    engine::Debug::Log("PuxSkillManager.ChangeSamePill");
    co_return;
}

engine::Task PuxSkillManager::ChangePillStateMove(proto::CharacterCode, std::int32_t, float, float) {
    engine::Debug::Log("PuxSkillManager.ChangePillStateMove");
    co_return;
}

engine::Task PuxSkillManager::ChangeTwoHalfPill(proto::CharacterCode, std::int32_t, std::int32_t, float) {
    engine::Debug::Log("PuxSkillManager.ChangeTwoHalfPill");
    co_return;
}

}  // namespace tavor
