/*
 * Fills the reward slots from the popup's argument and plays a sound. Slots and items pair up by
 * index.
 */
#include "popups/events/PopupEventReward.h"

#include "foundation/MonoBehaviourUI.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

// Points a copied popup's slots at its own objects instead of the source's.
void PopupEventReward::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    for (Slot& slot : rewardSlots) {
        slot.root = Remap(map, slot.root);
        slot.icon = Remap(map, slot.icon);
        slot.amount = Remap(map, slot.amount);
    }
}

void PopupEventReward::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    // Without arguments the count is 0, so every slot is hidden and args is never read below. With
    // 3 slots, 2 items hide the third slot, and 5 items show the first 3.
    const std::size_t count = args != nullptr ? args->RewardItems.size() : 0;
    for (std::size_t i = 0; i < rewardSlots.size(); ++i) {
        const Slot& slot = rewardSlots[i];
        const bool used = i < count;
        MonoBehaviourUI::SetObjectActive(slot.root, used);
        if (!used) continue;
        const PuxEventRewardItem& item = args->RewardItems[i];
        proto::RewardData reward;
        reward.set_itemid(item.ItemId);
        reward.set_itemtype(item.ItemType);
        reward.set_quantity(item.Amount);
        reward_looks::ShowRewardIcon(reward, slot.icon.Get(), nullptr);
        if (slot.amount) slot.amount->text = "x" + std::to_string(item.Amount);
    }
    if (_services) _services->sounds.Effect("SOUND_COMMON", "Get_item");
}

}  // namespace tavor
