// Fill-up skill and targeted breaks. Bodies to come with their family;
// until then each task logs its name and ends.
#include "engine/Debug.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

engine::Task PuxSkillManager::BreakBlockFromField(proto::CharacterCode, std::int32_t, std::int32_t, std::int32_t,
                                                  float) {
    engine::Debug::Log("PuxSkillManager.BreakBlockFromField");
    co_return;
}

engine::Task PuxSkillManager::BreakBlockStatus(proto::CharacterCode, std::vector<proto::BlockStatus>, std::int32_t,
                                               float) {
    engine::Debug::Log("PuxSkillManager.BreakBlockStatus");
    co_return;
}

engine::Task PuxSkillManager::BreakBlock(proto::CharacterCode, std::int32_t, std::vector<proto::BlockType>,
                                         std::vector<proto::BlockStatus>, std::int32_t, bool, float) {
    engine::Debug::Log("PuxSkillManager.BreakBlock");
    co_return;
}

engine::Task PuxSkillManager::BlockMoveToTop(proto::CharacterCode, std::int32_t, std::int32_t, float) {
    engine::Debug::Log("PuxSkillManager.BlockMoveToTop");
    co_return;
}

}  // namespace tavor
