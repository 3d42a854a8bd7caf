#pragma once
// A friend icon on a stage node: cycles through the friends standing on
// that stage. Pooled by the map view.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/UserData.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/RequiredHooks.h"
#include "foundation/containers/PoolableBase.h"
#include "social/friends/FriendInfo.h"

namespace tavor {

class ProfileIcon;

// A friend on a stage, as the friends front gives it: the icon reads its
// game picture, friendship and social picture.
using FriendStageInfo = social::FriendStageInfo;

class LobbyFriends : public PoolableBase, public HookOwner {
public:
    struct Services {
        // Loads a picture from an address (only "https://" ones are asked).
        // optional: unset, the profile icon loads the address with its own remote loader.
        std::function<void(std::string_view url, std::function<void(engine::Sprite)> onLoaded)> loadPicture;

        void DeclareRequired(RequiredHooks& hooks) const { (void)hooks; }
    };

    ProfileIcon* profileIcon = nullptr;
    engine::GameObject* imgProfileBack = nullptr;
    engine::GameObject* imgOutline = nullptr;
    engine::Animation* animationComp = nullptr;
    std::string changeIconClipName;
    float displayTime = 5;
    std::vector<FriendStageInfo> friendsStageList;
    std::int32_t friendIndex = 0;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "LobbyFriends"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void SetData(std::vector<FriendStageInfo> list);
    void UpdateDisplay();
    void Show(bool show);
    engine::Task DramaIconChange();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowFriend(const FriendStageInfo& info);

    Services _services;
    engine::TaskHandle _cycle{};
};

}  // namespace tavor
