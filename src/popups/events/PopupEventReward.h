#pragma once
// The reward of a timed event: one slot per item (its icon and "x{amount}"),
// as many items as it has slots, the other slots hidden, and the get-item
// sound when it shows. The opener credits the items once it has closed.
//
// Threading: main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "proto/rules/PuxEvent.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupEventReward : public PopupBase, public HookOwner {
public:
    struct Args {
        std::vector<PuxEventRewardItem> RewardItems;
    };
    struct Services {
        Sounds& sounds;

        void DeclareRequired(RequiredHooks&) const {}
    };
    struct Slot {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Text> amount;
    };

    std::vector<Slot> rewardSlots;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PopupEventReward"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnShow(const PopupParam& param) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::optional<Services> _services;
};

}  // namespace tavor
