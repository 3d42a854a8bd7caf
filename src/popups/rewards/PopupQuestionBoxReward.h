#pragma once
// The question-box reward of a stage result: the reward sound, the reward's
// icon (a heart with its time holder) resized to its former width with the
// picture's own aspect ratio, the count "X{0}" (1 for a timed heart), and
// the reward credited to the player data (the navigation bar keeps added
// coins and diamonds for its gain animation).
//
// Threading: main thread only.
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "popups/rewards/RewardPopupServices.h"
#include "stage/result/PuxsPanelResultDoors.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupQuestionBoxReward : public PopupBase, public HookOwner {
public:
    using Args = PopupQuestionBoxRewardArgs;

    engine::Image* rewardIcon = nullptr;
    engine::Transform* heartTimeHolder = nullptr;
    engine::Text* countText = nullptr;

    void SetServices(RewardPopupServices services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "PopupQuestionBoxReward"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void FitIcon();

    RewardPopupServices _services;
};

}  // namespace tavor
