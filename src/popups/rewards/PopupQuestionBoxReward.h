#pragma once
// The question-box reward of a stage result: the reward sound, the reward in
// the stage's question-box item view (its icon fitted to its width, "X{0}"
// with 1 for a timed heart), and the reward credited to the player data (the
// navigation bar keeps added coins and diamonds for its gain animation).
//
// Threading: main thread only.
#include <optional>

#include "foundation/RequiredHooks.h"
#include "popups/rewards/RewardPopupServices.h"
#include "stage/result/PuxsPanelResultDoors.h"
#include "stage/rewards/GameQuestionBoxRewardItem.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupQuestionBoxReward : public PopupBase, public HookOwner {
public:
    using Args = PopupQuestionBoxRewardArgs;

    // Its icon lookups are the shared sprite resources'.
    GameQuestionBoxRewardItem* rewardItem = nullptr;

    void SetServices(RewardPopupServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PopupQuestionBoxReward"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::optional<RewardPopupServices> _services;
};

}  // namespace tavor
