#pragma once
// The chapter-clear reward of an item (coins, diamonds, hearts or a game
// item; other kinds show nothing): the get sound, the icon and count
// ("x{0}" for hearts, 1 for a timed heart; "X{0}" otherwise), the
// chapter-clear description, and the reward credited to the player data
// unless it would overfill the inventory.
//
// Threading: main thread only.
#include <optional>

#include "Common.pb.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "popups/rewards/RewardPopupServices.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupChapterClearRewardItem : public PopupBase, public HookOwner {
public:
    struct Args {
        proto::RewardData Reward;
    };

    engine::Image* itemIcon = nullptr;
    engine::Transform* heartTimeHolder = nullptr;
    engine::Text* countText = nullptr;
    engine::Text* descText = nullptr;

    void SetServices(RewardPopupServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PopupChapterClearRewardItem"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    GlobalMyInfo* MyInfo() const { return _services ? _services->myInfo : nullptr; }

    std::optional<RewardPopupServices> _services;
};

}  // namespace tavor
