/*
 * Fills one reward row from a table entry. Texts and item icons are set within the call, while a
 * character's thumbnail comes through a callback that may run later.
 */
#include "popups/rewards/KeyboxRewardSlotView.h"

#include "foundation/values/TextFormat.h"
#include "popups/rewards/RewardPopupLooks.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

void KeyboxRewardSlotView::OnCopied(const engine::CopyMap& map) {
    itemIcon = Remap(map, itemIcon);
    itemNameText = Remap(map, itemNameText);
    dropPercentText = Remap(map, dropPercentText);
    dropQuantityText = Remap(map, dropQuantityText);
    divider = Remap(map, divider);
}

void KeyboxRewardSlotView::SetData(const gameproto::RewardBaseData* data, bool showDivider) {
    // A null entry returns before anything is touched, so the row keeps its former content and
    // divider.
    if (!data) return;
    const auto type = static_cast<gameproto::ItemType>(data->itemtype());
    SpriteResource* sprites = UiResources::Sprites();
    if (itemNameText) itemNameText->text = reward_looks::RewardName(type, data->rewardid(), itemNameText->fontSize);
    if (itemIcon) {
        // Cleared first, so a row filled again doesn't keep its former picture while a thumbnail
        // loads or when there is no sprite resource.
        itemIcon->sprite = {};
        if (type == gameproto::ITEM_TYPE_CHARACTER) {
            if (sprites)
                sprites->GetCharacterThumbnail(data->rewardid(),
                                               [image = engine::Ref<engine::Image>(itemIcon)](engine::Sprite sprite) {
                                                   if (engine::Image* target = image.Get())
                                                       target->sprite = std::move(sprite);
                                               });
        } else if (sprites) {
            itemIcon->sprite = sprites->GetItemIcon(data->rewardid(), type);
        }
    }
    // An `amountmin` of 3 reads "X 3"; the rate below is printed as it stands, without scaling.
    if (dropQuantityText) dropQuantityText->text = FormatText("X {0}", data->amountmin());
    if (dropPercentText) dropPercentText->text = FormatText("{0}%", data->rate());
    SetObjectActive(divider, showDivider);
}

}  // namespace tavor
