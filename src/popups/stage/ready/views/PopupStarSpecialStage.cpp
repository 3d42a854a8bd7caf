/*
 * Fills the popup each time it is shown: the star count becomes text, and the map's id and world
 * go to the reward icons. Without matching arguments both stay as they were.
 */
#include "popups/stage/ready/views/PopupStarSpecialStage.h"

#include "foundation/values/TextFormat.h"
#include "popups/stage/ready/StageReadyLinks.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

void PopupStarSpecialStage::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (!args) return;
    SetStarCount(args->StartCount, args->MaxStarCount);
    // The cast yields null for an absent component or one without the interface, so the icons are
    // optional.
    auto* icons = dynamic_cast<IHiddenStageRewardIcons*>(rewardIcons.Get());
    if (icons && args->MapInfo) icons->SetReward(args->MapInfo->id, args->MapInfo->worldIndex);
}

void PopupStarSpecialStage::SetStarCount(std::int32_t count, std::int32_t maxCount) {
    if (engine::Text* text = star.Get()) text->text = FormatText(kStarFormat, count, maxCount);
}

void PopupStarSpecialStage::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    star = Remap(map, star);
    rewardIcons = Remap(map, rewardIcons);
}

}  // namespace tavor
