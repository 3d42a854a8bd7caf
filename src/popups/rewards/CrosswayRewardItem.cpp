/*
 * Fills one reward view by passing its icon, time holder and count label to the shared
 * `reward_looks` helpers, so just the field wiring lives here.
 */
#include "popups/rewards/CrosswayRewardItem.h"

#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

void CrosswayRewardItem::OnCopied(const engine::CopyMap& map) {
    icon = Remap(map, icon);
    heartTimeHolder = Remap(map, heartTimeHolder);
    countText = Remap(map, countText);
}

void CrosswayRewardItem::GetBoxItemCrossway(const proto::RewardData& reward) {
    reward_looks::ShowRewardIcon(reward, icon, heartTimeHolder);
    if (countText) countText->text = reward_looks::CountText("X{0}", reward);
}

}  // namespace tavor
