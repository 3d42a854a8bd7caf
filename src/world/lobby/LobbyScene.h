#pragma once
// The lobby scene's root: runs the lobby's start-up, owns the lobby's
// counted input blocker and answers the back key.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "app/scene/SceneBase.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class LobbyMenu;
class LobbyWorld;
class NaviWorldList;

class LobbyScene : public SceneBase, public HookOwner {
public:
    struct Services {
        // Hides the small loading indicator left by the scene flow.
        std::function<void()> hideIndicator;
        // Back key with no popup open: the quit offer.
        std::function<void()> openExitPopup;

        void DeclareRequired(RequiredHooks& hooks) const { (void)hooks; }
    };

    // Set in the scene layout.
    LobbyMenu* menu = nullptr;
    LobbyWorld* world = nullptr;
    NaviWorldList* naviWorldList = nullptr;
    // Full-screen object that swallows touches while shown.
    engine::GameObject* blocker = nullptr;
    // Full-screen dim shown during the first frames of start-up.
    engine::GameObject* lobbyDimmed = nullptr;
    // How many callers currently block input.
    std::int32_t InputBlockCount = 0;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "LobbyScene"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // The start-up steps; started from Start.
    engine::Task CoStart();
    void EventPrevKey() override;
    // Counted input blocking: true adds one (forced with no block yet sets
    // 1), false removes one (forced clears); never below 0.
    void BlockInput(bool value, bool force = false);

protected:
    void Start() override;

private:
    Services _services;
};

}  // namespace tavor
