/*
 * Shows and credits a single reward, both within OnShow. The item view gets its icon lookups from
 * SpriteLookups, and the player data gets a reduced copy of the reward through the reward helper.
 */
#include "popups/rewards/PopupQuestionBoxReward.h"

#include <span>

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "stage/rewards/PuxRewardHelper.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

// Each lookup asks for the shared sprites when it is called, not when it is made. Without them the
// heart lookup does nothing and the item lookup returns an empty sprite.
GameQuestionBoxRewardItemServices SpriteLookups() {
    GameQuestionBoxRewardItemServices s;
    s.getHeartIcon = [](proto::HeartType heart, engine::Image* image, engine::Transform* holder,
                        std::int32_t quantity, float alpha) {
        if (SpriteResource* sprites = UiResources::Sprites()) sprites->GetHeartIcon(heart, image, holder, quantity, alpha);
    };
    s.getItemIcon = [](std::int32_t itemId, proto::ItemType type) {
        SpriteResource* sprites = UiResources::Sprites();
        return sprites ? sprites->GetItemIcon(itemId, type) : engine::Sprite();
    };
    return s;
}

}  // namespace

void PopupQuestionBoxReward::DeclareRequired(RequiredHooks& hooks) const {
    if (!_services) {
        hooks.NeedIf("services", false);
        return;
    }
    hooks.Need("rewards", _services->rewards);
}

void PopupQuestionBoxReward::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    rewardItem = Remap(map, rewardItem);
}

void PopupQuestionBoxReward::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (!args) return;
    if (_services) _services->sounds.Effect(SOUND_GAME_PUXS::Result_QuestionBox_Reward);
    const proto::RewardData& reward = args->ItemData;
    if (rewardItem) {
        // The lookups are handed over before the item, so they are in place when its icon is
        // needed.
        rewardItem->SetServices(SpriteLookups());
        rewardItem->SetItem(reward);
    }

    // Only id, type and quantity reach the helper; other fields of the reward keep their defaults.
    // Crediting does not depend on `rewardItem` being set.
    proto::RewardData copy;
    copy.set_itemid(reward.itemid());
    copy.set_itemtype(reward.itemtype());
    copy.set_quantity(reward.quantity());
    if (_services && _services->rewards) _services->rewards->ApplyRewardItem(std::span<const proto::RewardData>(&copy, 1), false);
}

}  // namespace tavor
