#pragma once
// The box of a cleared crossway. Showing it plays the box animation and the
// appear sound, opens the box 2.5 s later (after the open sound at 1 s) and
// puts up to six rewards into the container made for their count (container
// k holds k + 1 slots as its children); rewards of type None leave their slot
// empty. Every reward is credited to the player data once, when the box
// opens (also those beyond the six views), or when the popup closes before. The six item
// views are made once, when the popup first becomes active, and go back
// under the item root when OK is pressed or the popup opens again.
//
// Threading: main thread only. The opening runs as a task of the popup;
// closing the popup (disabling or destroying it) ends it.
#include <vector>
#include <optional>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "popups/rewards/CrosswayRewardItem.h"
#include "popups/rewards/RewardPopupServices.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupCrosswayReward : public PopupBase, public HookOwner {
public:
    struct Args {
        std::vector<proto::RewardData> Items;
    };

    static constexpr int kItemViewCount = 6;
    static constexpr const char* kBoxAnimationState = "AN_Box_W_Reward";
    static constexpr double kAppearSeconds = 1.0;
    static constexpr double kOpenSeconds = 1.5;

    // Where the item views wait while not shown.
    engine::Transform* itemRoot = nullptr;
    // The item view copied six times (inactive in the template).
    CrosswayRewardItem* itemTemplate = nullptr;
    // Container k holds k + 1 slots.
    std::vector<engine::GameObject*> boxContainers;
    engine::Animation* boxAnimation = nullptr;

    void SetServices(RewardPopupServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PopupCrosswayReward"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;
    void OnClose() override;

    const std::vector<engine::Ref<CrosswayRewardItem>>& ItemViews() const { return _itemViews; }
    const std::vector<proto::RewardData>& Items() const { return _items; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void MakeItemViews();
    void ResetItems();
    engine::Task CoOpen();
    void OpenBox();
    void PlayLobbySound(bool open);
    void Credit(const proto::RewardData& reward);
    // Credits the rewards from `first` on and marks every reward credited.
    void CreditFrom(std::size_t first);

    std::optional<RewardPopupServices> _services;
    std::vector<engine::Ref<CrosswayRewardItem>> _itemViews;
    std::vector<proto::RewardData> _items;
    engine::TaskHandle _opening;
    // How many of `_items` (from the front) are credited.
    std::size_t _credited = 0;
};

}  // namespace tavor
