#pragma once
// The lobby scene's root: runs the lobby's start-up, owns the lobby's
// counted input blocker and answers the back key.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/root/GlobalIndicator.h"
#include "app/scene/SceneBase.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/BusyIndicator.h"
#include "roles/Popups.h"
#include "roles/Tutorials.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

class LobbyMenu;
class LobbyWorld;
class NaviWorldList;

class LobbyScene : public SceneBase, public HookOwner {
public:
    struct Services {
        // Roles first; the hooks start empty. The loading indicator: FULL
        // from the start until the map has focused the player's stage.
        BusyIndicator& indicator;
        // Back key: the top popup (a box among them), closed with FORCE.
        Popups& popups;
        // The condition the start reports ("WorldMapEnter"); the back key
        // waits while a tutorial runs.
        Tutorials& tutorials;
        // Before the scene base starts: leaves any 3D event world.
        std::function<void()> clearCurrentWorld{};
        // Preloads the sprites and switches the 3D character views off.
        std::function<void()> prepareScene{};
        // Game mode single, the player's location the world map.
        std::function<void()> setLobbyPlayState{};
        // The game server's friend-battle pushes, each unless already handled.
        std::function<void()> registerPushHandlers{};
        // With no popup open: the quit offer.
        std::function<void()> openExitPopup{};
        // During a tutorial, when no popup took the key: the tutorial's own
        // guide (its bubble or cut-scene tap).
        std::function<void()> tutorialBackKey{};
        // After the side menu's start, before the map's.
        std::function<void(LobbyScene& scene)> onMenusStarted{};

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

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "LobbyScene"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    // The start-up steps; started from Start.
    engine::Task CoStart();
    void EventPrevKey() override;
    // Counted input blocking: true adds one (forced with no block yet sets
    // 1), false removes one (forced clears); never below 0.
    void BlockInput(bool value, bool force = false);

protected:
    void Start() override;

private:
    void ShowBlocker(bool shown);

    std::optional<Services> _services;
};

}  // namespace tavor
