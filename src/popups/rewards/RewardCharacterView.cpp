/*
 * Fills the view from a record in two stages: texts and mark at once, the picture through a
 * callback from the sprite resources. Parts that are not set are skipped.
 */
#include "popups/rewards/RewardCharacterView.h"

#include <string>

#include "popups/rewards/RewardPopupLooks.h"
#include "ui/widgets/icons/UiResources.h"

namespace tavor {

void RewardCharacterView::OnCopied(const engine::CopyMap& map) {
    picture = Remap(map, picture);
    nameText = Remap(map, nameText);
    rankText = Remap(map, rankText);
    gaugeText = Remap(map, gaugeText);
    newMark = Remap(map, newMark);
}

void RewardCharacterView::SetResultCharacter(const RewardCharacterRecord& record, bool isNew, bool got) {
    _record = record;
    _got = got;
    if (nameText) nameText->text = reward_looks::RewardName(proto::ITEM_TYPE_CHARACTER, record.code, nameText->fontSize);
    if (rankText) rankText->text = std::to_string(record.rank);
    if (gaugeText) gaugeText->text = std::to_string(record.rankUpGauge);
    SetObjectActive(newMark, isNew);
    SpriteResource* sprites = UiResources::Sprites();
    if (!picture || !sprites) return;
    // Emptied before the request, so the previous character's picture does not stay while the new
    // one loads, and a callback that runs at once is not overwritten.
    picture->sprite = {};
    // The callback holds a Ref instead of the raw pointer, which could dangle if the image were
    // destroyed meanwhile.
    sprites->GetCharacterNormal(record.code, [image = engine::Ref<engine::Image>(picture)](engine::Sprite sprite) {
        if (engine::Image* target = image.Get()) target->sprite = std::move(sprite);
    });
}

}  // namespace tavor
