#pragma once
// The board's effects door filled from the effect manager's pools: the
// particles the board drains its records into play through
// PuxEffectManager::ShowParticleEffect (under the effect layer, at the
// board's world point, at the scale asked). The door's other calls (the
// tutorial's need-action report, the assistant skills fired by a launch)
// go to `others` when given.
//
// Threading: main thread only. The manager is looked up at each call, so
// the door may outlive it (it then shows nothing).
#include <cstdint>

#include "board/game/PuxBoardServices.h"

namespace tavor {

class PooledBoardEffects final : public PuxBoardEffects {
public:
    explicit PooledBoardEffects(PuxBoardEffects* others = nullptr) : _others(others) {}

    void PlayParticle(std::int32_t particleType, float worldX, float worldY) override;
    void PlayScaledParticle(std::int32_t particleType, float worldX, float worldY, float scale) override;
    void NeedActionMet(std::int32_t condition, float worldX, float worldY) override;
    void FireAssistantSkills(std::int32_t rewardType) override;

private:
    PuxBoardEffects* _others;
};

}  // namespace tavor
