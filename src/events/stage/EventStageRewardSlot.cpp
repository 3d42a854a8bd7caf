/*
 * Fills one reward slot with an item or a badge, leaving its visibility to SetShown and the move
 * of its references to a copy to Remap.
 */
#include "events/stage/EventStageRewardSlot.h"

#include <string>

#include "foundation/MonoBehaviourUI.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

void EventStageRewardSlot::SetReward(const PuxEventRewardItem& item) const {
    proto::RewardData reward;
    reward.set_itemid(item.ItemId);
    reward.set_itemtype(item.ItemType);
    reward.set_quantity(item.Amount);
    reward_looks::ShowRewardIcon(reward, icon.Get(), nullptr);
    if (amount) amount->text = "x" + std::to_string(item.Amount);
}

void EventStageRewardSlot::SetReward(const proto::BadgeData& badgeData) const {
    if (BadgeIcon* view = badge.Get()) view->SetIcon(badgeData);
    // Emptied so that a slot that showed an item before does not keep its count beside the badge.
    if (amount) amount->text.clear();
}

void EventStageRewardSlot::SetShown(bool shown) const { MonoBehaviourUI::SetObjectActive(root, shown); }

void EventStageRewardSlot::Remap(const engine::CopyMap& map) {
    // Qualified because the member Remap hides the two-argument one. This plain struct has no
    // OnCopied of its own, so its owner has to call Remap.
    root = engine::Component::Remap(map, root);
    icon = engine::Component::Remap(map, icon);
    amount = engine::Component::Remap(map, amount);
    badge = engine::Component::Remap(map, badge);
}

}  // namespace tavor
