/*
 * Rebuilds a row of reward icons on each showing. OnShow destroys the icons of the previous
 * opening through ClearIcons, then copies one template per reward and keeps references in
 * `_icons`, which the next showing uses for its own cleanup.
 */
#include "popups/rewards/PopupHiddenStageClearReward.h"

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Engine.h"
#include "foundation/values/TextFormat.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

void PopupHiddenStageClearReward::DeclareRequired(RequiredHooks& hooks) const {
    hooks.NeedIf("services", _services.has_value());
}

void PopupHiddenStageClearReward::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    iconHolder = Remap(map, iconHolder);
    characterTemplate = Remap(map, characterTemplate);
    itemTemplate = Remap(map, itemTemplate);
    descText = Remap(map, descText);
    RemapAll(map, _icons);
}

// An icon destroyed elsewhere gives null and is skipped. The list is emptied afterwards so that it
// holds the current opening's icons alone.
void PopupHiddenStageClearReward::ClearIcons() {
    for (const auto& ref : _icons)
        if (HiddenStageClearRewardItem* icon = ref.Get()) engine::Engine::Instance().DestroyImmediate(&icon->gameObject());
    _icons.clear();
}

void PopupHiddenStageClearReward::OnShow(const PopupParam& param) {
    // A reused popup starts from no icons.
    ClearIcons();
    const Args* args = ParamAs<Args>(param);
    // Without arguments the popup stays without icons, and neither the text nor the sound is
    // touched.
    if (!args) return;
    for (const proto::RewardData& reward : args->RewardItems) {
        HiddenStageClearRewardItem* source =
            reward.itemtype() == proto::ITEM_TYPE_CHARACTER ? characterTemplate : itemTemplate;
        // A missing template drops just the rewards that need it; the others keep their order.
        if (!source) continue;
        HiddenStageClearRewardItem* icon = engine::Instantiate(*source, iconHolder ? iconHolder : &transform());
        if (!icon) continue;
        icon->gameObject().SetActive(true);
        icon->SetReward(reward);
        _icons.emplace_back(icon);
    }
    // The text is looked up first and the world number filled in afterwards, so the placeholder
    // belongs to the localized text.
    if (descText)
        descText->text = FormatText(reward_looks::RichText("Scene_Lobby", "Stage_SpecialStage_Clear", descText->fontSize),
                                    args->worldNumber);
    if (_services) _services->sounds.Effect(SOUND_COMMON::Get_item);
}

}  // namespace tavor
