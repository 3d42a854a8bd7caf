/*
 * Setting the reward, showing the bubble and filling its slots have empty bodies, and
 * PlayOpeningDrama does not start CoOpeningDrama.
 */
#include "world/map/HiddenRewardBubble_BoxIcon.h"

namespace tavor {

void HiddenRewardBubble_BoxIcon::SetReward(const std::string& /*mapID*/, std::int32_t /*worldNumber*/) {}

void HiddenRewardBubble_BoxIcon::Show(bool /*value*/) {}

void HiddenRewardBubble_BoxIcon::PlayOpeningDrama() {}

void HiddenRewardBubble_BoxIcon::InitRewardSlots(const std::vector<HiddenRewardBubbleItemInfo*>& /*slots*/,
                                                 const std::vector<proto::RewardData>& /*reward_data_list*/) {}

// Finishes without waiting for a frame.
engine::Task HiddenRewardBubble_BoxIcon::CoOpeningDrama() { co_return; }

}  // namespace tavor
