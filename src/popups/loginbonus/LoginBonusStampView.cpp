/*
 * Shows one day's reward and whether it has been taken. SetData draws the item and then applies
 * the state, which switches the check mark and footprints and turns the effects off. PlayAnim
 * stamps the view with its effects on, and ShowNextReward raises the marker of the coming reward.
 * Parts are toggled independently, so the order of these calls decides what stays visible.
 */
#include "popups/loginbonus/LoginBonusStampView.h"

#include "assets/text/NumberExtensions.h"
#include "foundation/values/TextFormat.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

void LoginBonusStampView::Awake() {
    SetObjectActive(checkEffect, false);
    SetObjectActive(footprintEffect, false);
    SetObjectActive(goOpenNextReward, false);
}

void LoginBonusStampView::OnCopied(const engine::CopyMap& map) {
    itemImage = Remap(map, itemImage);
    quantityText = Remap(map, quantityText);
    heartTimeHolder = Remap(map, heartTimeHolder);
    checkMark = Remap(map, checkMark);
    footprint = Remap(map, footprint);
    footprintBack = Remap(map, footprintBack);
    checkEffect = Remap(map, checkEffect);
    footprintEffect = Remap(map, footprintEffect);
    goOpenNextReward = Remap(map, goOpenNextReward);
}

void LoginBonusStampView::SetData(EState state, const PuxEventLoginBonus::RewardInfo& info) {
    // A day without items leaves the view wholly as it was, its state included. Otherwise only the
    // first item is drawn.
    if (info.ItemData.empty()) return;
    const PuxEventLoginBonus::PuxEventLoginRewardItem& item = info.ItemData.front();
    SetData(state, info.Day, item.ItemType, item.ItemId, item.Amount);
}

void LoginBonusStampView::SetData(EState state, std::int32_t day, proto::ItemType itemType, std::int32_t itemId,
                                  std::int32_t quantity) {
    (void)day;
    ShowItem(itemType, itemId, quantity);
    SetState(state);
}

void LoginBonusStampView::ShowItem(proto::ItemType itemType, std::int32_t itemId, std::int32_t quantity) {
    SpriteResource* sprites = UiResources::Sprites();
    engine::Image* image = itemImage.Get();
    engine::Text* count = quantityText.Get();
    switch (itemType) {
        case proto::ITEM_TYPE_CHARACTER:
            // Cleared first, so the former picture does not stand in for the character until the
            // thumbnail arrives.
            if (image) image->sprite = {};
            if (sprites && image) {
                // The callback holds the reference, not the raw pointer, and looks it up again
                // when it runs, because the image may be gone by then.
                sprites->GetCharacterThumbnail(itemId, [target = itemImage](engine::Sprite sprite) {
                    if (engine::Image* shown = target.Get()) shown->sprite = std::move(sprite);
                });
            }
            if (count) count->text = FormatText("X{0}", NumberExtensions::ToLocalizedString(quantity));
            break;
        case proto::ITEM_TYPE_HEART:
            // A heart with an id is unlimited-heart time: one of it, its time in the figure.
            if (sprites) {
                sprites->GetHeartIcon(static_cast<proto::HeartType>(itemId), image, heartTimeHolder.Get(), quantity,
                                      1.0f);
            }
            // Id 0 with quantity 3 reads "x3"; a nonzero id with quantity 30 reads "x1", and the
            // 30 goes to GetHeartIcon instead.
            if (count) count->text = FormatText("x{0}", itemId != 0 ? 1 : quantity);
            break;
        default:
            if (sprites && image) image->sprite = sprites->GetItemIcon(itemId, itemType);
            if (count) count->text = FormatText("X{0}", NumberExtensions::ToLocalizedString(quantity));
            break;
    }
}

void LoginBonusStampView::SetState(EState state) {
    _state = state;
    const bool checked = state == EState::Checked;
    SetObjectActive(checkMark, checked);
    SetObjectActive(footprint, checked);
    SetObjectActive(footprintBack, !checked);
    // Applying a state also ends a running stamp effect, so SetState must not follow PlayAnim
    // while the effect should be seen. The next-reward marker is not touched here.
    SetObjectActive(checkEffect, false);
    SetObjectActive(footprintEffect, false);
}

void LoginBonusStampView::PlayAnim(EAnim anim) {
    if (anim == EAnim::OpenNextReward) {
        ShowNextReward();
        return;
    }
    // The view being stamped is no longer the next one, so its marker goes before the effects
    // start.
    SetObjectActive(goOpenNextReward, false);
    SetObjectActive(checkEffect, true);
    SetObjectActive(footprintEffect, true);
    // Swaps the back for the footprint without going through SetState, which would turn the
    // effects off again; _state keeps its former value.
    ShowFootprint();
}

void LoginBonusStampView::ShowFootprint() {
    SetObjectActive(footprintBack, false);
    SetObjectActive(footprint, true);
}

void LoginBonusStampView::ShowNextReward() {
    engine::GameObject* next = goOpenNextReward.Get();
    if (!next) return;
    SetObjectActive(next, true);
    engine::Animation* player = next->GetComponent<engine::Animation>();
    // The marker is shown even when there is no animation player or no clip name; only the motion
    // is left out.
    if (player && !openNextRewardClip.empty()) player->Play(openNextRewardClip);
}

}  // namespace tavor
