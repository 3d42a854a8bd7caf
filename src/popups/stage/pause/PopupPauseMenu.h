#pragma once
// The single-player stage's pause menu (opened undimmed through
// GamePopupHelper with `Args`): resume, restart (the play given up, the room
// left, the stage-ready popup for the same map), main (given up, left, then
// the event-stage popup, the last event world or the lobby), and the music
// and effect switches.
//
// Opening puts a single-player play into Pause and remembers the state
// before it (Play for a remembered Pause); closing while still in Pause
// restores it. Resume, restart and main pass only while connected and
// logged in; restart and main disable the three buttons until the menu is
// shown again or the room leave fails.
//
// Threading: main thread only. The game-end and leave answers arrive from
// the board's task and the session's pump; one that comes after the menu is
// gone changes nothing of it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "app/play/GameState.h"
#include "app/root/GlobalIndicator.h"
#include "assets/text/MsFileType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "rules/map/MapInfo.h"
#include "stage/field/PuxsGameField.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class GameServerRequests;
class GlobalPlayInfo;
class PopupManager;

inline constexpr const char* kPopupConfirmQuitBonusStage = "PopupConfirmQuit_BonusStage";

// The argument of the bonus stage's quit confirmation (a shop-side popup
// opened by name): its OK forces the stage's missions clear and closes the
// pause menu with EXIT.
struct PopupConfirmQuitBonusStageArgs {
    engine::Ref<PuxsGameField> GameField;
};

class PopupPauseMenu : public PopupBase, public HookOwner {
public:
    struct Args {
        engine::Ref<PuxsGameField> GameField;
        std::shared_ptr<const tavor::MapInfo> MapInfo;
    };

    struct Services {
        // Roles first; the hooks start empty. The clicks, and the music
        // stopped on a restart; the indicator while the room is left.
        Sounds& sounds;
        BusyIndicator& indicator;
        // Resume and leave wait for a link with the user agent logged in.
        Connection& connection;
        // The stage's title.
        Texts& texts;
        // Back to the lobby after giving up a main stage.
        Scenes& scenes;
        GlobalPlayInfo* playInfo = nullptr;
        // GamePause, one-way.
        GameServerRequests* server = nullptr;
        // Leaves the stage's server room; true when the leave succeeded.
        std::function<void(std::function<void(bool left)> onLeft)> leaveRoom{};
        // The stage's display name (SingleGameInfo::GetStageName).
        std::function<std::string(const MapInfo& map)> stageName{};
        // Optional: the event stage's popup after leaving (false: not the next stage).
        std::function<void(bool isGoToNextStage)> openEventStagePopup{};
        // Optional: back to the last 3D event world.
        std::function<void()> loadLastWorld{};
        // Optional: the popup stack (the scene's singleton when unset).
        PopupManager* stack = nullptr;

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    PopupPauseMenu() = default;
    PopupPauseMenu(const PopupPauseMenu& other);

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PopupPauseMenu"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // ---- View ----
    engine::Ref<engine::Button> btnRestart;
    engine::Ref<engine::Button> btnMain;
    // The restart button's disabled look (bonus stages).
    engine::Ref<engine::GameObject> objRestartDisabled;
    engine::Ref<engine::Button> btnBgmOff;
    engine::Ref<engine::Button> btnBgmOn;
    engine::Ref<engine::Button> btnSfxOff;
    engine::Ref<engine::Button> btnSfxOn;
    engine::Ref<engine::Text> textStage;
    // Optional; always hidden.
    engine::Ref<engine::GameObject> objDebugInfo;

    // ---- Operations ----
    void OnClick_ReStart();
    // True: the three buttons are disabled.
    bool OnClick_Main();
    void OnClick_BGM(bool on);
    void OnClick_SFX(bool on);
    GameState PrevState() const { return _prevState; }

    // ---- Popup hooks ----
    void OnShow(const PopupParam& param) override;
    void OnClose() override;
    void OnExitButtonClicked() override;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;
    const MapInfo* Map() const { return _mapInfo.get(); }

private:
    bool Connected() const { return _services && _services->connection.IsConnectedAndLoggedIn(); }
    bool Single() const;
    void SetButtonsEnabled(bool enabled);
    void PlayClick();
    PopupManager* Stack() const;
    // Sends the give-up, then leaves the room; `onLeft` runs after a
    // successful leave, a failed one enables the buttons again.
    void GiveUpAndLeave(std::function<void()> onLeft);
    void ResetAndReady();

    // Empty until installed: the menu then pauses nothing and moves nowhere.
    std::optional<Services> _services;
    engine::Ref<PuxsGameField> _gameField;
    std::shared_ptr<const tavor::MapInfo> _mapInfo;
    GameState _prevState = GameState::None;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The event world's menu: the star-piece mission rows below the base menu.
class PopupPauseMenu_EventWorld : public PopupPauseMenu {
public:
    // Where the star-piece rows are shown (POPUP_PAUSE_MENU 2).
    static constexpr std::int32_t kStarPieceLocation = 2;
    // The event world's star-piece rows for the map at a location; unset
    // while the event world is not built: no rows.
    std::function<void(const MapInfo& map, std::int32_t location)> setStarPieces;

    void OnShow(const PopupParam& param) override;
};

// "PopupPauseMenu_" + the Astrine event world's id.
class PopupPauseMenu_AstrineEventWorld : public PopupPauseMenu_EventWorld {};

}  // namespace tavor
