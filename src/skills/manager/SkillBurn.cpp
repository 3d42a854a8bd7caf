// Burning skills: lines and areas set on fire, then broken with
// OnBreakBlocks. Bodies to come with the burning family; until then each
// task logs its name and ends.
#include "engine/Debug.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

engine::Task PuxSkillManager::BreakRandomAdjacentHLine(proto::CharacterCode, std::int32_t, std::int32_t, bool,
                                                       float) {
    engine::Debug::Log("PuxSkillManager.BreakRandomAdjacentHLine");
    co_return;
}

engine::Task PuxSkillManager::BreakBurnLowerHLine(proto::CharacterCode, std::int32_t, std::int32_t, bool, float) {
    engine::Debug::Log("PuxSkillManager.BreakBurnLowerHLine");
    co_return;
}

engine::Task PuxSkillManager::BreakBurnRandomVLines(proto::CharacterCode, std::int32_t, std::int32_t, bool, float) {
    engine::Debug::Log("PuxSkillManager.BreakBurnRandomVLines");
    co_return;
}

engine::Task PuxSkillManager::BreakBurnBigLLine(proto::CharacterCode, std::int32_t, std::int32_t, bool, float) {
    engine::Debug::Log("PuxSkillManager.BreakBurnBigLLine");
    co_return;
}

engine::Task PuxSkillManager::BreakBurnRandomArea(std::shared_ptr<const PuxSkillFunctionInfo>, std::int32_t,
                                                  std::int32_t, bool, float) {
    engine::Debug::Log("PuxSkillManager.BreakBurnRandomArea");
    co_return;
}

}  // namespace tavor
