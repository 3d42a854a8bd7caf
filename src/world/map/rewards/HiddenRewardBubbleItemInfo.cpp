/*
 * Fills one reward slot from a reward message: first the picture, then the quantity text, then the
 * width of the quantity's background. The picture comes from the getRewardSprite hook when it is
 * set and otherwise from the shared sprite resource. Hearts and characters take their own branches
 * before the other items.
 */
#include "world/map/rewards/HiddenRewardBubbleItemInfo.h"

#include <array>
#include <string>

#include "assets/resources/SpriteResource.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

constexpr std::int32_t kFirstDoctor = 1;
constexpr std::int32_t kLastDoctor = 35;
constexpr std::array<float, 5> kQuantityWidths = {35, 46, 58, 72, 88};

}  // namespace

void HiddenRewardBubbleItemInfo::OnCopied(const engine::CopyMap& map) {
    rewardImage = Remap(map, rewardImage);
    objQuantity = Remap(map, objQuantity);
    quantityText = Remap(map, quantityText);
    HeartTimeHolder = Remap(map, HeartTimeHolder);
}

void HiddenRewardBubbleItemInfo::SetReward(const proto::RewardData& rewardData) {
    // The picture may arrive after SetReward has returned, so the callback holds a Ref to the
    // image and tests it before writing.
    auto setImage = [image = engine::Ref<engine::Image>(rewardImage)](engine::Sprite sprite) {
        if (image) image->sprite = std::move(sprite);
    };
    SpriteResource* sprites = UiResources::Sprites();
    bool timeHeart = false;
    if (rewardData.itemtype() == proto::ITEM_TYPE_HEART) {
        const auto heart = static_cast<proto::HeartType>(rewardData.itemid());
        if (_services.getRewardSprite) {
            _services.getRewardSprite(rewardData, setImage);
        } else if (sprites) {
            sprites->GetHeartIcon(heart, rewardImage, HeartTimeHolder, rewardData.quantity(), 1.0f);
        }
        // A heart type other than HEART_TYPE_COUNT is a timed one, so a quantity of 30 is still
        // written as 1.
        timeHeart = heart != proto::HEART_TYPE_COUNT;
    } else if (rewardData.itemtype() == proto::ITEM_TYPE_CHARACTER) {
        const std::int32_t code = rewardData.itemid();
        // A code outside 1 to 35 requests no picture and leaves the image as it was; the quantity
        // is still written.
        if (code >= kFirstDoctor && code <= kLastDoctor) {
            if (_services.getRewardSprite) {
                _services.getRewardSprite(rewardData, setImage);
            } else if (sprites) {
                sprites->GetCharacterNormal(code, setImage);
            }
        }
    } else if (_services.getRewardSprite) {
        _services.getRewardSprite(rewardData, setImage);
    } else if (sprites && rewardImage) {
        rewardImage->sprite = sprites->GetItemIcon(rewardData.itemid(), rewardData.itemtype());
    }
    // A time heart counts as one.
    if (quantityText) quantityText->text = std::to_string(timeHeart ? 1 : rewardData.quantity());
    // Must follow the text assignment, because the width is chosen from the text's length.
    if (objQuantity) ResizeQuantityTextBgImage(quantityText, objQuantity);
}

void HiddenRewardBubbleItemInfo::Show(bool value) { SetObjectActive(&gameObject(), value); }

void HiddenRewardBubbleItemInfo::ResizeQuantityTextBgImage(engine::Text* textComponent, engine::Transform* quantityBg) {
    if (!quantityBg) return;
    auto* rect = quantityBg->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const std::size_t length = textComponent ? textComponent->text.size() : 0;
    float width = kQuantityWidths[0];
    // The index is the length less one: "1200" has four characters and takes entry 3, a width of
    // 72. An empty or one-character text keeps 35.
    if (length >= 2 && length - 1 < kQuantityWidths.size()) width = kQuantityWidths[length - 1];
    rect->sizeDelta.x = width;
}

}  // namespace tavor
