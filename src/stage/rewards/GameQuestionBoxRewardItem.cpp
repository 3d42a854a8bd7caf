/*
 * Fills one reward cell from its reward data: first the icon by item type, then the count text,
 * then the icon's height, which depends on the sprite set before it.
 */
#include "stage/rewards/GameQuestionBoxRewardItem.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

void GameQuestionBoxRewardItem::SetItem(const proto::RewardData& itemData) {
    engine::Image* image = imgItem.Get();
    std::int32_t count = itemData.quantity();
    if (itemData.itemtype() == proto::ITEM_TYPE_HEART) {
        // This check is nested so that a heart without its lookup keeps its picture and does not
        // fall through to the item icon lookup.
        if (_services.getHeartIcon)
            _services.getHeartIcon(static_cast<proto::HeartType>(itemData.itemid()), image, heartTimeHodler.Get(),
                                   itemData.quantity(), 1.0f);
        // A timed heart is one heart, however long it lasts.
        if (itemData.itemid() != 0) count = 1;
    } else if (image && _services.getItemIcon) {
        image->sprite = _services.getItemIcon(itemData.itemid(), itemData.itemtype());
    }
    if (engine::Text* text = textItemCount.Get()) text->text = "X" + std::to_string(count);
    FitIconHeight();
}

void GameQuestionBoxRewardItem::FitIconHeight() {
    engine::Image* image = imgItem.Get();
    if (!image) return;
    auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float width = rect->sizeDelta.x;
    const engine::Rect picture = image->sprite.rect();
    // A picture without a width has no proportions: the icon keeps its size.
    if (picture.width <= 0.0f) return;
    // The width stays and only the height follows: a width of 100 with a 200 by 150 picture gives
    // a height of 75.
    rect->sizeDelta = {width, width * picture.height / picture.width};
}

}  // namespace tavor
