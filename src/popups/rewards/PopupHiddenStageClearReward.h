#pragma once
// The rewards of a hidden stage's first clear (shown by the stage's hand-out
// and the world list's reward box): one icon per reward, in order, made from
// the character template (character rewards) or the item template (others)
// under the icon holder; the description "Stage_SpecialStage_Clear" with the
// world number; the get sound. The opener credits the rewards.
//
// Threading: main thread only.
#include <vector>
#include <optional>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "popups/rewards/HiddenStageClearRewardItem.h"
#include "popups/rewards/RewardPopupServices.h"
#include "stage/rewards/PuxsGameHiddenRewardController.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupHiddenStageClearReward : public PopupBase, public HookOwner {
public:
    using Args = PopupHiddenStageClearRewardArgs;

    engine::Transform* iconHolder = nullptr;
    // Inactive in the template; copies are made active.
    HiddenStageClearRewardItem* characterTemplate = nullptr;
    HiddenStageClearRewardItem* itemTemplate = nullptr;
    engine::Text* descText = nullptr;

    void SetServices(RewardPopupServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PopupHiddenStageClearReward"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;

    // The icons of the current opening, in reward order.
    const std::vector<engine::Ref<HiddenStageClearRewardItem>>& Icons() const { return _icons; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ClearIcons();

    std::optional<RewardPopupServices> _services;
    std::vector<engine::Ref<HiddenStageClearRewardItem>> _icons;
};

}  // namespace tavor
