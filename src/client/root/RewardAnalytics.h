#pragma once
// The analytics of rewards applied through a reward helper: one event each
// (a treasure-box gain), then a flush; for as long as the handle lives.
//
// Main thread only (the helper raises its event there).
#include <vector>

#include "engine/tasks/Lifetime.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "stage/rewards/PuxRewardHelper.h"

namespace tavor {

[[nodiscard]] inline engine::Subscription TrackAppliedRewards(PuxRewardHelper& helper) {
    return helper.ApplyItemRewardEventHandler.Subscribe([](const void*, const ApplyItemRewardEventArgs& args) {
        std::vector<UlmeterWrapper::AppliedReward> rewards;
        for (const auto& data : args.applyItemRewardEventDataList) rewards.push_back({data.rewardData, data.isNewCharacter});
        UlmeterWrapper::Inst().OnRewardsApplied(rewards);
    });
}

}  // namespace tavor
