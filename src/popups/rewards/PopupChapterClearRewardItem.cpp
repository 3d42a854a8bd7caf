/*
 * Shows one item reward and credits it in the same call. `OnShow` plays the sound, fills the icon
 * and labels through `reward_looks`, applies the reward to the player data, then sends the item
 * event and flushes. The credit belongs to showing, not closing, so each show with an accepted
 * reward attempts it.
 */
#include "popups/rewards/PopupChapterClearRewardItem.h"

#include "app/player/GlobalMyInfo.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

void PopupChapterClearRewardItem::DeclareRequired(RequiredHooks& hooks) const {
    if (!_services) {
        hooks.NeedIf("services", false);
        return;
    }
    hooks.Need("myInfo", _services->myInfo);
}

void PopupChapterClearRewardItem::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    itemIcon = Remap(map, itemIcon);
    heartTimeHolder = Remap(map, heartTimeHolder);
    countText = Remap(map, countText);
    descText = Remap(map, descText);
}

void PopupChapterClearRewardItem::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (!args) return;
    const proto::RewardData& reward = args->Reward;
    // Relies on the enum's order: a kind numbered above the game item returns before the sound,
    // the credit and the event.
    if (reward.itemtype() > proto::ITEM_TYPE_GAME_ITEM) return;

    if (_services) _services->sounds.Effect(SOUND_COMMON::Get_item);
    reward_looks::ShowRewardIcon(reward, itemIcon, heartTimeHolder);
    const bool heart = reward.itemtype() == proto::ITEM_TYPE_HEART;
    if (countText) countText->text = reward_looks::CountText(heart ? "x{0}" : "X{0}", reward);
    if (descText) {
        const std::string name = reward_looks::RewardName(reward.itemtype(), reward.itemid(), descText->fontSize);
        descText->text = reward_looks::ChapterClearDescription(MyInfo(), name, descText->fontSize);
    }

    // The check takes the quantity about to be added, so it has to come before the credit; without
    // player data neither runs.
    if (GlobalMyInfo* my = MyInfo();
        my && !my->GetIsFullItemInventory(reward.itemtype(), static_cast<proto::ItemCode>(reward.itemid()),
                                          reward.quantity())) {
        my->ApplyRewardItem(reward, true);
    }

    // Carries the reward's raw quantity, even for a timed heart, whose label reads 1.
    proto::ItemData item;
    item.set_itemid(static_cast<proto::ItemCode>(reward.itemid()));
    item.set_itemtype(reward.itemtype());
    item.set_quantity(reward.quantity());
    if (_services && _services->trackItemEvent) _services->trackItemEvent(item, kItemReasonGamePlay, kItemPlayModeSingle);
    if (_services && _services->flushEvents) _services->flushEvents();
}

}  // namespace tavor
