#pragma once
// One of the nine slots of the treasure-box pick: face up (`SetItem`) it
// shows a possible reward; closed (`ShowBox`) it is a box the player may
// tap; a reward shown on the box (`GetBoxItem`) is granted to the player
// data when allowed, unless a heart would pass the master data's heart limit
// or the inventory is full. Item 11000 is the empty prize (the losing mark,
// no icon, the count left as it was).
//
// The crossway popup's reward look is `CrosswayRewardItem`, which shares the
// icon and count looks with this slot.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "roles/Sounds.h"
#include "versus/league/LeagueBox.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalMaster;
class GlobalMyInfo;

class PuxmTreasureBoxRewardItem : public MonoBehaviourUI {
public:
    static constexpr std::int32_t kLosingItemCode = proto::ITEM_CODE_LOSING;

    using SelectCallback = std::function<void(std::int32_t index)>;

    struct Services {
        // The sound of a tap.
        Sounds& sounds;
        // Optional: without them nothing is granted.
        GlobalMyInfo* myInfo = nullptr;
        const GlobalMaster* master = nullptr;
    };

    PuxmTreasureBoxRewardItem() = default;
    PuxmTreasureBoxRewardItem(const PuxmTreasureBoxRewardItem& other) = default;

    void SetServices(Services services) { _services.emplace(std::move(services)); }

    void SetItem(std::int32_t index, proto::ItemType itemType, std::int32_t rewardCode, std::int32_t count,
                 SelectCallback onSelected);
    void ShowBox();
    void OpenLeagueBoxItem(const proto::RewardData& reward);
    void GetBoxItem(const proto::RewardData& reward, bool bAllowInventory);
    void SetLeagueBoxImage(const engine::Sprite& sprite);
    // The box button is interactable (after the shuffle) or not.
    void SetBoxInteractable(bool on);

    std::int32_t CachedIndex() const { return _cachedIndex; }

    // ---- Face up ----
    engine::Ref<engine::GameObject> objItem;
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Image> imgCharacter;
    engine::Ref<engine::Text> textItemCount;
    engine::Ref<engine::GameObject> getItem;
    engine::Ref<engine::GameObject> getLosingItem;
    engine::Ref<engine::Button> btnItemIcon;
    engine::Ref<engine::Transform> HeartTimeHolder;
    // ---- Closed box ----
    engine::Ref<engine::GameObject> objBox;
    engine::Ref<engine::Button> btnBox;
    engine::Ref<LeagueBox> imgBox;
    engine::Ref<engine::Animation> animBoxOpen;
    engine::Ref<engine::GameObject> objReward;
    engine::Ref<engine::Image> imgBoxItem;
    engine::Ref<engine::Image> imgBoxCharacter;
    engine::Ref<engine::Text> textBoxItemCount;
    engine::Ref<engine::GameObject> getItem_WithBox;
    engine::Ref<engine::GameObject> getLosingItem_WithBox;

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnTap();
    // The item icon button after a reveal: only a doctor medal keeps it.
    void SetIconButtonFor(const proto::RewardData& reward);
    bool OverHeartLimit(const proto::RewardData& reward) const;
    void Grant(const proto::RewardData& reward, bool bAllowInventory);

    // The installed services' player and master data, or null.
    GlobalMyInfo* MyInfo() const { return _services ? _services->myInfo : nullptr; }
    const GlobalMaster* Master() const { return _services ? _services->master : nullptr; }

    std::optional<Services> _services;
    SelectCallback _onSelected;
    std::int32_t _cachedIndex = -1;
};

}  // namespace tavor
