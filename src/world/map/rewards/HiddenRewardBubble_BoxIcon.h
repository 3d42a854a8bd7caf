#pragma once
// The bubble of a hidden-stage reward box: the character and item rewards of
// the world's hidden stage. Opens by itself once per world (preference
// "tavor.world.special-stage-reward-shown-world{N}").
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "popups/stage/ready/StageReadyLinks.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalMaster;
class HiddenRewardBubbleItemInfo;

class HiddenRewardBubble_BoxIcon : public MonoBehaviourUI, public HookOwner, public IHiddenStageRewardIcons {
public:
    struct Services {
        // The master data holding the stage's extra rewards (none before the
        // root is up: the popups' prototypes are made before it).
        std::function<const GlobalMaster*()> master;
        // Preference store: read and write one flag.
        std::function<bool(std::string_view key)> getPreferenceFlag;
        std::function<void(std::string_view key, bool value)> setPreferenceFlag;
        // Optional: shows a badge (type, grade) on the badge icon.
        std::function<void(engine::GameObject& icon, std::int32_t badgeType, std::int32_t badgeGrade)> setBadge;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("master", master)
                .Need("getPreferenceFlag", getPreferenceFlag)
                .Need("setPreferenceFlag", setPreferenceFlag);
        }
    };

    engine::Animation* animationComp = nullptr;
    engine::Button* buttonDimmed = nullptr;
    std::vector<HiddenRewardBubbleItemInfo*> rewards_character;
    std::vector<HiddenRewardBubbleItemInfo*> rewards_item;
    engine::GameObject* badgeIcon = nullptr;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "HiddenRewardBubble_BoxIcon"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    engine::Button* ButtonDimmed() const { return buttonDimmed; }
    void SetReward(const std::string& mapID, std::int32_t worldNumber) override;
    void Show(bool value);
    void PlayOpeningDrama();
    void InitRewardSlots(const std::vector<HiddenRewardBubbleItemInfo*>& slots,
                         const std::vector<proto::RewardData>& reward_data_list);
    engine::Task CoOpeningDrama();

    // "tavor.world.special-stage-reward-shown-world{N}".
    static std::string ShownPreferenceKey(std::int32_t worldNumber);
    // Opens the bubble when it has not opened by itself in this world yet,
    // and remembers that it has (the preference store is saved).
    void OpenOncePerWorld(std::int32_t worldNumber);

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    Services _services;
};

}  // namespace tavor
