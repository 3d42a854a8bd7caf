/*
 * Fills the view at once through `reward_looks`, except for a character, whose picture is
 * requested from the sprite resource and set by a callback.
 */
#include "popups/rewards/HiddenStageClearRewardItem.h"

#include "popups/rewards/RewardPopupLooks.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

constexpr std::int32_t kFirstDoctor = 1;
constexpr std::int32_t kLastDoctor = 35;

}  // namespace

void HiddenStageClearRewardItem::OnCopied(const engine::CopyMap& map) {
    rewardImage = Remap(map, rewardImage);
    quantityText = Remap(map, quantityText);
    HeartTimeHolder = Remap(map, HeartTimeHolder);
}

void HiddenStageClearRewardItem::SetReward(const proto::RewardData& rewardData) {
    if (quantityText) quantityText->text = reward_looks::CountText("x{0}", rewardData);
    if (rewardData.itemtype() != proto::ITEM_TYPE_CHARACTER) {
        reward_looks::ShowRewardIcon(rewardData, rewardImage, HeartTimeHolder);
        return;
    }
    const std::int32_t code = rewardData.itemid();
    SpriteResource* sprites = UiResources::Sprites();
    // The count is already set by now, so code 36, a missing sprite resource or a missing image
    // each end the call with just the text updated.
    if (code < kFirstDoctor || code > kLastDoctor || !sprites || !rewardImage) return;
    // Holds an `engine::Ref` because a raw pointer could dangle by the time the sprite arrives.
    sprites->GetCharacterNormal(code, [image = engine::Ref<engine::Image>(rewardImage)](engine::Sprite sprite) {
        if (engine::Image* target = image.Get()) target->sprite = std::move(sprite);
    });
}

}  // namespace tavor
