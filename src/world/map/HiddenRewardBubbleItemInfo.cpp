/*
 * Setting a reward, showing the item and resizing the quantity background have empty bodies and
 * leave the item as it was.
 */
#include "world/map/HiddenRewardBubbleItemInfo.h"

namespace tavor {

void HiddenRewardBubbleItemInfo::SetReward(const proto::RewardData& /*rewardData*/) {}

void HiddenRewardBubbleItemInfo::Show(bool /*value*/) {}

void HiddenRewardBubbleItemInfo::ResizeQuantityTextBgImage(engine::Text* /*textComponent*/,
                                                           engine::Transform* /*quantityBg*/) {}

}  // namespace tavor
