/*
 * Turns either kind of reward item into one proto::RewardData and paints it on the images and
 * labels wired to this view. Both SetReward overloads end in Show; only the PuxEventRewardItem one
 * lets the heart time holders take part. A missing image or label is skipped on its own, without
 * stopping the rest.
 */
#include "events/counting/EventRewardItemInfo.h"

#include <string>

#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

void EventRewardItemInfo::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    RemapAll(map, _rewardImages);
    RemapAll(map, _quantityTexts);
    RemapAll(map, HeartTimeHolders);
    _badgeIcon = Remap(map, _badgeIcon);
}

void EventRewardItemInfo::SetReward(const PuxEventRewardItem& item) { Show(item.ItemType, item.ItemId, item.Amount, true); }

void EventRewardItemInfo::SetReward(const proto::ItemData& item) {
    Show(item.itemtype(), item.itemid(), item.quantity(), false);
}

void EventRewardItemInfo::Show(proto::ItemType type, std::int32_t itemId, std::int32_t amount, bool withHeartHolder) {
    // A badge icon left showing would otherwise stay up beside the item.
    SetObjectActive(_badgeIcon, false);
    proto::RewardData reward;
    reward.set_itemtype(type);
    reward.set_itemid(itemId);
    reward.set_quantity(amount);
    for (std::size_t i = 0; i < _rewardImages.size(); ++i) {
        engine::Image* image = _rewardImages[i].Get();
        if (image == nullptr) continue;
        // The holder is looked up by the image's own index, so a skipped image does not shift the
        // pairs; with 3 images and 2 holders, image 2 gets nullptr.
        engine::Transform* holder =
            withHeartHolder && i < HeartTimeHolders.size() ? HeartTimeHolders[i].Get() : nullptr;
        reward_looks::ShowRewardIcon(reward, image, holder);
        SetObjectActive(&image->gameObject(), true);
    }
    const std::string count = reward_looks::CountText("x{0}", reward);
    for (const engine::Ref<engine::Text>& label : _quantityTexts) {
        if (engine::Text* text = label.Get()) {
            text->text = count;
            SetObjectActive(&text->gameObject(), true);
        }
    }
}

}  // namespace tavor
