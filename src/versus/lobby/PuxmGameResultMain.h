#pragma once
// The versus result screen in the versus game scene: both players' cards,
// the result applied to the player data, the win-reward limit with the
// count-down to its reset, the promotion or demotion display, and the ways
// back (versus lobby, rematch, world lobby), each only once the realtime
// room has been left.
//
// Hidden from the field's start (`OnStart`) until the finish sequence calls
// `Show`; the button area appears 1.5 s after it.
//
// Threading: main thread only. The room-leave answer arrives inside the
// game-server facade's pump; the steps are tasks of the screen.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/scene/SceneType.h"
#include "assets/text/MsFileType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "skills/characters/Pux3DModelController.h"
#include "skills/characters/PuxCharacterManager.h"
#include "versus/league/PuxmLeagueInfoItem.h"
#include "versus/lobby/PuxmResultUserData.h"

namespace tavor {

class GlobalPlayInfo;
class PuxmGameField;

// "win", "KO win", "lose", "drawn" or "none", for the log.
const char* ResultTypeName(proto::ResultType type);

class PuxmGameResultMain : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr double kButtonDelay = 1.5;
    static constexpr const char* kLeagueUpState = "AN_League_M_Up_Start";
    static constexpr const char* kLeagueDownState = "AN_League_M_Down_Start";
    static constexpr const char* kLeaveErrorTitle = "Unknown Error";
    static constexpr const char* kLeaveErrorText = "UNKNOWN-ERROR\n\nNetwork error please try again later.";

    enum class Exit { Lobby, Rematch, WorldMap };

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // The small spinner while the way back to the lobby is awaited.
        BusyIndicator& indicator;
        // The versus lobby (back or rematch) or the world lobby, once the room is left.
        Scenes& scenes;
        // The notice of a failed leave.
        Boxes& boxes;
        // The league title's rich texts (Scene_Game_Multi).
        Texts& texts;
        GlobalPlayInfo* play = nullptr;
        std::function<void(PuxCharacterManager::ControllerType, PuxCharacterManager::Location)> placeCharacter{};
        // The player's doctor (Main controller) is forced into the state at once.
        std::function<void(Pux3DModelController::CharacterState state)> forceMainState{};
        // Scales the Main model on every axis.
        std::function<void(float scale)> scaleMainModel{};
        // "Reward_Oneday_NextReward" filled with the remaining seconds.
        std::function<std::string(std::int64_t seconds)> nextRewardText{};
        // Leaves the realtime room; the answer tells whether it succeeded.
        std::function<void(std::function<void(bool left)>)> leaveRoom{};
        // Whether the back key went down this frame.
        std::function<bool()> backKeyDown{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("play", play)
                .Need("placeCharacter", placeCharacter)
                .Need("forceMainState", forceMainState)
                .Need("nextRewardText", nextRewardText)
                .Need("leaveRoom", leaveRoom)
                .Need("backKeyDown", backKeyDown);
        }
    };

    PuxmGameResultMain() = default;
    PuxmGameResultMain(const PuxmGameResultMain&) = delete;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxmGameResultMain"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // What the scene plays with the screen (optional): once it is shown, and
    // when the promotion display opens.
    void SetShownHook(std::function<void()> hook) { _onShown = std::move(hook); }
    void SetPromotionHook(std::function<void()> hook) { _onPromotion = std::move(hook); }

    void OnStart(PuxmGameField& gameField);
    void Show();
    void ShowPromotion();
    void Leave(Exit exit);

    bool IsPromotion() const { return _isPromotion; }
    bool IsLeaving() const { return _leaving; }

    // ---- Views ----
    engine::Ref<engine::GameObject> objBtn;
    engine::Ref<engine::GameObject> objGameResult;
    std::array<engine::Ref<PuxmResultUserData>, 2> resultUserData;
    engine::Ref<engine::GameObject> objMaxWin;
    engine::Ref<engine::Text> textRemainingTime;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Animator> animPromotion;
    engine::Ref<PuxmLeagueInfoItem> League_AfterInfo;
    engine::Ref<PuxmLeagueInfoItem> leagueUp_BeforeInfo;
    engine::Ref<PuxmLeagueInfoItem> leagueDown_BeforeInfo;
    engine::Ref<engine::GameObject> objPromotion;
    engine::Ref<engine::GameObject> objMenu;
    engine::Ref<engine::Button> promotionBtn;
    engine::Ref<engine::Button> btnWorldMap;
    engine::Ref<engine::Button> btnRematch;
    engine::Ref<engine::Button> btnLobby;
    engine::Ref<engine::Button> promotionConfirmBtn;

protected:
    // Binds the buttons (the views are set once the screen is made).
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResultData();
    void OnLeft(Exit exit, bool left);
    bool BackKeyActs() const;
    engine::Task CoShowButtons();
    engine::Task CoRemainingTime(std::int64_t seconds);

    // The session of the installed services, or null.
    GlobalPlayInfo* PlayInfo() const { return _services ? _services->play : nullptr; }

    std::optional<Services> _services;
    std::function<void()> _onShown;
    std::function<void()> _onPromotion;
    int _animHash_LeagueUp = 0;
    int _animHash_LeagueDown = 0;
    bool _isPromotion = false;
    bool _leaving = false;
    engine::Ref<PuxmGameField> _gameField;
    std::array<engine::Subscription, 5> _taps;
    engine::TaskHandle _buttons;
    engine::TaskHandle _countDown;
};

}  // namespace tavor
