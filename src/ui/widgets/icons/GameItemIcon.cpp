/*
 * Fills one reward cell, either as an item or as a character, each with its own background and
 * icon image. The public setters first choose which background is visible and clear the heart
 * label, then set the icon, then the quantity and colours through SetInfo. A null item or reward
 * ends in SetEmpty. Cells may be refilled, so each setter has to undo what an earlier fill left in
 * the parts it uses.
 */
#include "ui/widgets/icons/GameItemIcon.h"

#include <string>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/icons/CharacterHelper.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

namespace {

// Switches the whole object, and with it everything below it in the hierarchy. Enable, in
// contrast, stops just the image from drawing and leaves its children visible.
void ShowImage(const engine::Ref<engine::Image>& image, bool show) {
    MonoBehaviourUI::SetObjectActive(image ? &image->gameObject() : nullptr, show);
}

void Enable(const engine::Ref<engine::Image>& image, bool enable) {
    if (image) image->SetEnabled(enable);
}

void Colour(const engine::Ref<engine::Image>& image, engine::Color color) {
    if (image) image->color = color;
}

// Sets a sprite that arrives later, unless the image is gone by then.
SpriteResource::SpriteCallback SetOn(const engine::Ref<engine::Image>& image) {
    return [image](engine::Sprite sprite) {
        if (image) image->sprite = std::move(sprite);
    };
}

}  // namespace

// From two to five characters each further one adds 30, from 87 up to 177; a single character
// takes 56.
float GameItemIcon::QuantityBoxWidth(std::size_t length) {
    switch (length) {
        case 2: return 87;
        case 3: return 117;
        case 4: return 147;
        case 5: return 177;
        default: return 56;
    }
}

// A reference to a part added to this class needs a line here too, or a copied cell would go on
// drawing into its template. The two colours are plain values and need none.
void GameItemIcon::OnCopied(const engine::CopyMap& map) {
    imgBackground = Remap(map, imgBackground);
    imgIcon = Remap(map, imgIcon);
    imgCharacterBackground = Remap(map, imgCharacterBackground);
    imgCharacterIcon = Remap(map, imgCharacterIcon);
    objQuantity = Remap(map, objQuantity);
    txtQuantity = Remap(map, txtQuantity);
    HeartTimeHolder = Remap(map, HeartTimeHolder);
}

void GameItemIcon::SetEmpty() {
    Colour(imgBackground, colStateNormal);
    ShowImage(imgBackground, true);
    Enable(imgIcon, false);
    Colour(imgCharacterBackground, colStateNormal);
    ShowImage(imgCharacterBackground, false);
    Enable(imgCharacterIcon, false);
    SetObjectActive(objQuantity, false);
    ClearHeartTimeHolder();
}

void GameItemIcon::ClearHeartTimeHolder() {
    if (!HeartTimeHolder) return;
    // Detached first: destruction takes effect only at the end of the frame.
    while (HeartTimeHolder->childCount() > 0) {
        engine::Transform* child = HeartTimeHolder->GetChild(0);
        // This also ends the loop: each detach lowers childCount by one, whereas a child merely
        // marked for destruction would be returned by GetChild(0) again and again.
        child->SetParent(nullptr);
        engine::Destroy(&child->gameObject());
    }
}

void GameItemIcon::SetDefaultIcon(const engine::Sprite& sprite) {
    if (!imgIcon) return;
    imgIcon->SetEnabled(true);
    imgIcon->sprite = sprite;
}

void GameItemIcon::SetItem(const proto::RewardData* reward, EBackgroundType iconState) {
    if (!reward) {
        SetEmpty();
        return;
    }
    // A reward is rewritten as an item so that both kinds share one path. The local may go after
    // the call, because the overload reads its values and keeps no pointer to it.
    proto::ItemData item;
    item.set_itemid(static_cast<proto::ItemCode>(reward->itemid()));
    item.set_itemtype(reward->itemtype());
    item.set_quantity(reward->quantity());
    SetItem(&item, iconState);
}

void GameItemIcon::SetItem(const proto::ItemData* item, EBackgroundType iconState) {
    if (!item) {
        SetEmpty();
        return;
    }
    ShowImage(imgBackground, true);
    // None stops the background's drawing but keeps its object active, so anything parented under
    // it remains visible.
    Enable(imgBackground, iconState != EBackgroundType::None);
    ShowImage(imgCharacterBackground, false);
    // Must come before SetIcon, which hands the holder to GetHeartIcon; clearing afterwards would
    // remove a label just put there.
    ClearHeartTimeHolder();
    SetIcon(item->itemid(), item->itemtype(), item->quantity());
    SetInfo(item->itemid(), item->itemtype(), item->quantity(), iconState);
}

void GameItemIcon::SetCharacterItem(const proto::ItemData* item, EBackgroundType iconState) {
    if (!item) {
        SetEmpty();
        return;
    }
    ShowImage(imgBackground, false);
    ShowImage(imgCharacterBackground, true);
    Enable(imgCharacterBackground, iconState != EBackgroundType::None);
    ClearHeartTimeHolder();
    SetCharacterIcon(item->itemid());
    // Blue is passed whatever iconState is, so a character's background keeps the normal colour
    // and iconState decides just whether it is drawn.
    SetInfo(item->itemid(), item->itemtype(), item->quantity(), EBackgroundType::Blue);
}

void GameItemIcon::SetIcon(std::int32_t code, proto::ItemType type, std::int32_t quantity) {
    if (!imgIcon) return;
    imgIcon->SetEnabled(true);
    SpriteResource* sprites = UiResources::Sprites();
    if (!sprites) return;
    if (type == proto::ITEM_TYPE_HEART) {
        // A heart may need its time label as well as a picture, so this call gets the image and
        // the holder; other types simply return a sprite to assign.
        sprites->GetHeartIcon(static_cast<proto::HeartType>(code), imgIcon.Get(), HeartTimeHolder.Get(), quantity, 1.0f);
    } else {
        imgIcon->sprite = sprites->GetItemIcon(code, type);
    }
}

void GameItemIcon::SetInfo(std::int32_t code, proto::ItemType type, std::int32_t quantity,
                           EBackgroundType iconState) {
    if (quantity > 0) SetObjectActive(objQuantity, true);
    // Both backgrounds are coloured, as the caller has already decided which one shows. Green and
    // None both take colStateReceive.
    const engine::Color back = iconState == EBackgroundType::Blue ? colStateNormal : colStateReceive;
    Colour(imgBackground, back);
    Colour(imgCharacterBackground, back);
    // A timed heart shows 1; its time is in the heart-time label.
    const std::string text = type == proto::ITEM_TYPE_HEART && code != 0 ? "1" : std::to_string(quantity);
    if (txtQuantity) txtQuantity->text = text;
    if (objQuantity) {
        // The width follows the text, not the quantity: 250 gives three characters and 117, while
        // a timed heart shows "1" and gets 56 whatever its quantity.
        if (auto* rt = objQuantity->GetComponent<engine::RectTransform>()) rt->sizeDelta.x = QuantityBoxWidth(text.size());
    }
}

// Codes 1 to 35 load a main character thumbnail and the sub character range loads a profile
// thumbnail. The image is enabled up front because the sprite may arrive after this returns.
void GameItemIcon::SetCharacterIcon(std::int32_t code) {
    if (!imgCharacterIcon) return;
    imgCharacterIcon->SetEnabled(true);
    SpriteResource* sprites = UiResources::Sprites();
    if (CharacterHelper::IsMainCharacter(code)) {
        if (sprites) sprites->GetCharacterThumbnail(code, SetOn(imgCharacterIcon));
    } else if (CharacterHelper::IsSubCharacter(code)) {
        if (sprites) sprites->GetProfileThumbnailIcon(code, SetOn(imgCharacterIcon));
    } else {
        // Reached by a code in neither range, such as 0 or 1058; it takes back the enabling above.
        imgCharacterIcon->SetEnabled(false);
    }
}

}  // namespace tavor
