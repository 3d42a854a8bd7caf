#pragma once
// The lobby's world list panel: opens on the player's world and chapter
// (loading the world row template on first use), closes with or without
// its closing animation, and plays the reward-box sequence of a claimed
// hidden-stage reward before the reward popup.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "User.pb.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/BusyIndicator.h"
#include "roles/Popups.h"
#include "roles/Sounds.h"
#include "stage/rewards/PuxsGameHiddenRewardController.h"
#include "world/lobby/WorldListScrollerController.h"

namespace tavor {

class LobbyScene;

class NaviWorldList : public engine::Component, public HookOwner {
public:
    static constexpr std::string_view kBoxState = "AN_Box_W_Hidden_Reward_Appear";
    static constexpr std::string_view kCloseState = "AN_Navi_Close";

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        BusyIndicator& indicator;
        // The input blocker while the reward box opens.
        Popups& popups;
        // The player's location: the world navigation while open, the
        // previous one after.
        std::function<void()> enterNavigation{};
        std::function<void()> restoreLocation{};
        // The hidden-stage clear reward popup (dimmed); `onClosed` when it
        // has closed.
        std::function<void(PopupHiddenStageClearRewardArgs args, std::function<void()> onClosed)> openClearReward{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("enterNavigation", enterNavigation)
                .Need("restoreLocation", restoreLocation)
                .Need("openClearReward", openClearReward);
        }
    };

    NaviWorldList() = default;
    NaviWorldList(const NaviWorldList& other)
        : Component(other),
          HookOwner(other),
          listController(other.listController),
          blankArea(other.blankArea),
          objects(other.objects),
          animator(other.animator),
          animRewardBox(other.animRewardBox),
          objRewaredItem(other.objRewaredItem),
          _services(other._services) {}

    WorldListScrollerController* listController = nullptr;
    engine::Button* blankArea = nullptr;
    // The visible content; shown while the panel is open.
    engine::GameObject* objects = nullptr;
    engine::Animator* animator = nullptr;
    engine::Animator* animRewardBox = nullptr;
    // Shown by the reward-box animation once the box has opened.
    engine::GameObject* objRewaredItem = nullptr;
    int _animHash_Box = 0;
    int anim_hash_close = 0;
    bool isClosing = false;
    LobbyScene* lobbyScene = nullptr;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "NaviWorldList"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void OnStart(LobbyScene* scene);
    void Open();
    void Close(bool showDrama);
    bool IsOpen() const;
    bool IsClosing() const { return isClosing; }
    void RewardBoxOpen(const proto::HiddenStageRewardRes& res, std::int32_t worldIndex);

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task CoOpen();
    engine::Task CoClose();
    engine::Task CoRewardBoxOpen(PopupHiddenStageClearRewardArgs args);
    void PlaySound(std::string_view key);

    std::optional<Services> _services;
};

}  // namespace tavor
