#include "popups/rewards/PopupQuestionBoxReward.h"

#include <span>

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "engine/ui/RectTransform.h"
#include "popups/rewards/RewardPopupLooks.h"
#include "stage/rewards/PuxRewardHelper.h"

namespace tavor {

void PopupQuestionBoxReward::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("rewards", _services.rewards).Need("playSound", _services.playSound);
}

void PopupQuestionBoxReward::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    rewardIcon = Remap(map, rewardIcon);
    heartTimeHolder = Remap(map, heartTimeHolder);
    countText = Remap(map, countText);
}

void PopupQuestionBoxReward::FitIcon() {
    if (!rewardIcon || !rewardIcon->sprite) return;
    auto* rect = rewardIcon->GetComponent<engine::RectTransform>();
    const engine::Rect natural = rewardIcon->sprite.rect();
    if (!rect || natural.width <= 0 || natural.height <= 0) return;
    const float width = rect->sizeDelta.x;
    rect->sizeDelta = {width, width * natural.height / natural.width};
}

void PopupQuestionBoxReward::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (!args) return;
    if (_services.playSound)
        _services.playSound(
            AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_GAME_PUXS::Result_QuestionBox_Reward),
            SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    const proto::RewardData& reward = args->ItemData;
    reward_looks::ShowRewardIcon(reward, rewardIcon, heartTimeHolder);
    FitIcon();
    if (countText) countText->text = reward_looks::CountText("X{0}", reward);

    proto::RewardData copy;
    copy.set_itemid(reward.itemid());
    copy.set_itemtype(reward.itemtype());
    copy.set_quantity(reward.quantity());
    if (_services.rewards) _services.rewards->ApplyRewardItem(std::span<const proto::RewardData>(&copy, 1), false);
}

}  // namespace tavor
