#pragma once
// The versus lobby's scene component. Its start sequence settles the
// season's league adjustment with the server (one empty
// `MultiLeagueAdjustmentSigC`, one-way, at every start; an answer without
// error opens the season-change popup `LeagueChange2` and the lobby waits
// until its OK), then takes the lobby's place (versus mode, location, music,
// the service gate, the tutorial condition `MultiLobbyStay`), shows the
// versus badges gained, and shows the lobby panel, or searches at once after
// a rematch. It owns the search: one button starts it and, pressed again,
// cancels it; the matching screen's cancel button does the same. A time-out
// (its notice shown by the game-server facade) cancels once confirmed,
// recorded as TIMEOVER only; a refused start ends it. The back key closes
// the top popup, cancels a search, or in the idle lobby returns to the world
// lobby in single-player mode; during a tutorial it only closes message,
// error and tutorial popups or advances the speech bubble.
//
// The wait for the league answer ends after `LeagueAnswerWaitSeconds`, as
// if it had opened no popup: a lost answer does not hold the lobby.
//
// Log lines a run can be followed by: "versus lobby: league change shown",
// "versus lobby: league change closed", "versus lobby: league answer late",
// "versus lobby: ready", "versus lobby: searching", "versus lobby: matched"
// and "versus lobby: search ended (<why>)".
//
// Threading and re-entrancy: main thread only. The facade's answers and
// pushes arrive inside its pump; a callback that outlives the scene does
// nothing; the league listener is removed with the scene.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "MultiLeague.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/play/GameState.h"
#include "app/scene/SceneBase.h"
#include "app/scene/SceneType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Button.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Analytics.h"
#include "roles/NotificationBadges.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/PlayerData.h"
#include "roles/Popups.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "ui/popup/PopupTypes.h"
#include "versus/game/field/PuxmGameFieldDoors.h"
#include "versus/lobby/PuxmMatchingArea.h"

namespace tavor {

class GlobalPlayInfo;
class LeagueChange2;
class PuxmLobbyMainArea;
class PuxmProfile;

class PuxmMainScene : public SceneBase, public HookOwner {
public:
    static constexpr const char* RoomTypeMulti = "multi";
    static constexpr const char* LeagueChangePopupName = "LeagueChange2";
    static constexpr const char* RankingPopupName = "PopupMultiRanking";
    static constexpr const char* TutorialPopupName = "PopupTutorial";
    static constexpr const char* TutorialIdMulti = "Multi";
    static constexpr double LeagueAnswerWaitSeconds = 20.0;

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // The blocker the league question leaves up, hidden once it is answered.
        BusyIndicator& indicator;
        // The service gate when the lobby opens.
        Connection& connection;
        // The player's location: the versus lobby once it opens.
        PlayerData& player;
        // Back to the world lobby from the waiting room.
        Scenes& scenes;
        // Flushed after each matching event.
        Analytics& analytics;
        // The back key: the top popup closed with FORCE (during a tutorial
        // only a box, or the tutorial page after the speech bubble).
        Popups& popups;
        // Every badge once the lobby has started.
        NotificationBadges& badges;
        // The lobby's condition reported (input held a frame, then the
        // tutorial it starts waited for); the back key while one runs.
        Tutorials& tutorials;
        GlobalPlayInfo* play = nullptr;
        // The league adjustment's question and answer, and the matching
        // status after a re-login: the request API while it lives (none
        // once the root has gone, as at shutdown).
        std::function<GameServerRequests*()> server{};
        // Starts matchmaking for the "multi" room type (the facade's
        // `OnMatchMake`): false when it could not be sent.
        std::function<bool(std::function<void(bool)> cancelPossible, std::function<void()> timeOut,
                           std::function<void()> error)>
            matchMake{};
        // Cancels it (`OnMatchCancel`); `cancelled` when the server ended it.
        std::function<bool(std::function<void()> cancelled)> matchCancel{};
        std::function<void(MatchingTag tag, MultiPlayMode mode, float matchingTime, std::int32_t enemyMmrPoints)>
            trackMatching{};
        // The character controllers back to their previous places (unless a
        // character info or the scout is open).
        std::function<void()> restoreCharacters{};
        // The world map's current world cleared.
        std::function<void()> clearCurrentWorld{};
        // Opens a popup by name, dimmed at DEFAULT; `onClosed` with its
        // result. False (and no call) when the stack holds no such popup.
        std::function<bool(const std::string& name, PopupParam param, std::function<void(POPUP_RESULT_ID)> onClosed)>
            openPopup{};
        // `PopupTutorial` with that tutorial id, at DEFAULT.
        std::function<void(const std::string& tutorialId)> openTutorialPopup{};
        // The bottom menu's game mode set to versus.
        std::function<void()> setBottomMenuMulti{};
        // The navigation bar's option button: no action, dimmed.
        std::function<void()> resetOptionButton{};
        // The friends store's cached invite token, and its friend request.
        std::function<std::string()> inviteToken{};
        std::function<void()> inviteTokenFriendRequest{};
        // The back key during a tutorial: whether the session is connected
        // and logged in, and the speech bubble's click (false when no bubble
        // is shown).
        std::function<bool()> sessionReady{};
        std::function<bool()> pressSpeechBubble{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("play", play)
                .Need("server", server)
                .Need("matchMake", matchMake)
                .Need("matchCancel", matchCancel)
                .Need("trackMatching", trackMatching)
                .Need("restoreCharacters", restoreCharacters)
                .Need("openPopup", openPopup);
        }
    };

    PuxmMainScene() = default;
    PuxmMainScene(const PuxmMainScene&) = delete;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxmMainScene"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // Starts a search, or cancels the running one.
    void OnStartMatching();
    // Back to the idle lobby view.
    void MatchCancelSuccess();
    bool MatchCancelPossible() const;
    void EventPrevKey() override;
    void OpenPopupMultiRanking();
    void OpenPopupTutorial();

    // From the matching screen: a response was stored (`OnMatched`), or the
    // match failed and the search ends (`EndSearch`).
    void OnMatched();
    void EndSearch(const std::string& why);

    bool IsSearching() const { return _isSearch.Value(); }
    // The start sequence has reached the idle lobby (or its search).
    bool IsReady() const { return _ready; }

    // ---- Views ----
    engine::Ref<PuxmLobbyMainArea> matchLobbyArea;
    engine::Ref<PuxmMatchingArea> searchingArea;
    engine::Ref<PuxmProfile> myUserInfo;
    // The lobby's heads-up view, its character view and the navigation bar,
    // shown while no search runs.
    engine::Ref<engine::GameObject> objHUD;
    engine::Ref<engine::GameObject> objCharacter;
    engine::Ref<engine::GameObject> objPropertyInfoBar;
    // The season-change popup while it is shown (it sets and clears it).
    engine::Ref<LeagueChange2> objLeagueChange;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task CoStart();
    engine::Task CoLeagueChange();
    engine::Task CoInviteTokenWatch();
    void InstallWatches();
    void OnMultiLeagueAdjustment(const proto::MultiLeagueAdjustmentSigS& sig);
    void OnGameStateNone();
    void SetSerching(bool searching);
    void Cancel();
    // The server ended the search on a cancel (no CANCEL event after a
    // time-out).
    void OnCancelled();
    void EventPrevKeyInTutorial();
    // The session of the installed services, or null.
    GlobalPlayInfo* PlayInfo() const { return _services ? _services->play : nullptr; }

    std::optional<Services> _services;
    engine::ReactiveProperty<bool> _isSearch{false};
    engine::Subscription _searchWatch;
    engine::Subscription _timeOutWatch;
    engine::Subscription _gameStateWatch;
    GameServerRequests::SubscriptionId OnMultiLeagueAdjustmentSigS = 0;
    bool recvMultiLeagueAdjustment = false;
    bool openPopupLeagueChange = false;
    bool _ready = false;
    bool _rematch = false;
    std::optional<bool> _lastTimeOut;
    std::optional<GameState> _lastGameState;
    // Read by the facade's callbacks, which may outlive the scene.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
