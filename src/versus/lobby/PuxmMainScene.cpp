/*
 * Runs the versus lobby as a start sequence followed by a search that is switched on and off.
 * _isSearch is the centre: its watcher swaps the lobby view for the search view and publishes
 * MatchingWait or WaitingRoom. OnStartMatching both starts and cancels, and a search that ends
 * without a match goes through MatchCancelSuccess, which resets the state and refreshes the panel.
 * CoStart settles the league change before tutorial and badges, and installs the time-out and
 * state watches near its end. Callbacks for the server, matchmaking and the league popup hold a
 * weak _alive, so an answer after the scene object is gone is dropped.
 */
#include "versus/lobby/PuxmMainScene.h"

#include "Multi.pb.h"
#include "app/play/GameState.h"
#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/MonoBehaviourUI.h"
#include "ui/widgets/icons/BadgeGainHelper.h"
#include "versus/league/LeagueChange2.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "versus/lobby/PuxmProfile.h"

namespace tavor {

namespace {

void LogSearchEnded(const std::string& why) { engine::Debug::Log("versus lobby: search ended (" + why + ")"); }

double Now() { return engine::Engine::Instance().time().time(); }

}  // namespace

// The services are set once the scene's objects are made, after the
// component's awake: the view follows the search from the start on.
void PuxmMainScene::Start() {
    // The result screen's rematch is set before this scene starts: read it
    // before the first publish of the idle state overwrites it.
    _rematch = PlayInfo() != nullptr && PlayInfo()->gameState.Value() == GameState::Rematch;
    _isSearch.SetValue(false);
    _searchWatch = _isSearch.Subscribe([this](const bool& searching) {
        SetSerching(searching);
        if (GlobalPlayInfo* play = PlayInfo()) {
            play->SetGameState(searching ? GameState::MatchingWait : GameState::WaitingRoom);
        }
    });
    StartTask(CoStart());
}

void PuxmMainScene::OnDestroy() {
    *_alive = false;
    _searchWatch.Dispose();
    _timeOutWatch.Dispose();
    _gameStateWatch.Dispose();
    GameServerRequests* server = _services && _services->server ? _services->server() : nullptr;
    // An id of 0 means this scene made no subscription, so another owner's is left alone.
    if (OnMultiLeagueAdjustmentSigS != 0 && server != nullptr) server->Unsubscribe(OnMultiLeagueAdjustmentSigS);
    OnMultiLeagueAdjustmentSigS = 0;
}

// ---- Start sequence ----

engine::Task PuxmMainScene::CoStart() {
    GlobalPlayInfo* play = PlayInfo();
    if (_services && _services->clearCurrentWorld) _services->clearCurrentWorld();
    co_await OnStart();
    if (PuxmLobbyMainArea* panel = matchLobbyArea.Get()) panel->OnStart(this);
    if (PuxmProfile* profile = myUserInfo.Get()) profile->SetUserInfo();
    co_await CoLeagueChange();

    if (_services && _services->setBottomMenuMulti) _services->setBottomMenuMulti();
    if (play != nullptr) play->gameMode.SetValue(proto::GAME_MODE_MULTI);
    if (_services) _services->player.SetLocation(proto::MULTI);
    if (_services) _services->sounds.Play(SOUND_MAIN_PUXM::Match_BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    // A closed gate ends the sequence for good: no tutorial report, no rematch, no watches, and
    // _ready is not set.
    if (_services && !_services->connection.PassServiceGate()) co_return;
    if (_services) {
        engine::Task reported =
            _services->tutorials.SetEventConditionAndWait(proto::TUTORIAL_EVENT_CONDITION_TYPE_MULTI_LOBBY_STAY);
        co_await reported;
    }
    engine::Task badges = BadgeGainHelper::ProcessBadgeGain(
        BadgeGainHelper::EGainRoot::ETC, BadgeGainHelper::BadgeReason::G_UP_LEAGUE, {},
        {BadgeGainHelper::BadgeFilter::Create(proto::BADGE_TYPE_MULTI_START, proto::BADGE_TYPE_MULTI_END)});
    co_await badges;

    // A rematch starts searching at once and leaves the panel as it is; otherwise the panel is
    // shown.
    if (_rematch || (play != nullptr && play->gameState.Value() == GameState::Rematch)) {
        OnStartMatching();
    } else if (PuxmLobbyMainArea* panel = matchLobbyArea.Get()) {
        MonoBehaviourUI::SetObjectActive(&panel->gameObject(), true);
    }
    InstallWatches();
    _ready = true;
    engine::Debug::Log("versus lobby: ready");
    StartTask(CoInviteTokenWatch());
}

// The question, and the wait for its answer and for the popup it opens.
engine::Task PuxmMainScene::CoLeagueChange() {
    // The three fields describe one round: no popup registered, no answer, none opened. A
    // recvMultiLeagueAdjustment left true from an earlier round would end the first wait at once.
    objLeagueChange = engine::Ref<LeagueChange2>();
    recvMultiLeagueAdjustment = false;
    openPopupLeagueChange = false;
    GameServerRequests* server = _services && _services->server ? _services->server() : nullptr;
    if (server == nullptr) co_return;
    // The handler is in place before the question is sent, so a quick answer is not missed.
    if (!server->HasSubscriber<proto::MultiLeagueAdjustmentSigS>()) {
        OnMultiLeagueAdjustmentSigS = server->Subscribe<proto::MultiLeagueAdjustmentSigS>(
            [this, alive = std::weak_ptr<bool>(_alive)](const proto::MultiLeagueAdjustmentSigS& sig) {
                if (!alive.expired()) OnMultiLeagueAdjustment(sig);
            });
    }
    server->Send(proto::MultiLeagueAdjustmentSigC());
    const double askedAt = Now();
    auto answered = engine::WaitUntil(
        [this, askedAt] { return recvMultiLeagueAdjustment || Now() - askedAt >= LeagueAnswerWaitSeconds; });
    co_await answered;
    if (!recvMultiLeagueAdjustment) {
        // A late answer opens nothing any more.
        recvMultiLeagueAdjustment = true;
        engine::Debug::LogWarning("versus lobby: league answer late");
    }
    // Reached after a late answer, an error, a missing hook or a popup that didn't open; the start
    // goes on without one.
    if (!openPopupLeagueChange) {
        if (_services) _services->indicator.Hide();
        co_return;
    }
    // The popup counts as open before objLeagueChange is filled in. If it closes before that,
    // openPopupLeagueChange turns false and ends this wait.
    auto registered = engine::WaitUntil([this] { return objLeagueChange.Get() != nullptr || !openPopupLeagueChange; });
    co_await registered;
    auto closed = engine::WaitWhile([this] {
        const LeagueChange2* popup = objLeagueChange.Get();
        return popup != nullptr && popup->gameObject().activeInHierarchy();
    });
    co_await closed;
    engine::Debug::Log("versus lobby: league change closed");
}

void PuxmMainScene::OnMultiLeagueAdjustment(const proto::MultiLeagueAdjustmentSigS& sig) {
    // Only the answer the start sequence waits for opens anything.
    if (recvMultiLeagueAdjustment) return;
    // Set before the error test, so an answer with an error also ends the wait in CoLeagueChange.
    recvMultiLeagueAdjustment = true;
    if (sig.error() != proto::NONE || !_services || !_services->openPopup) return;
    LeagueChange2::Args args;
    args.mainScene = this;
    args.oldMmrPoints = sig.oldmmrpoints();
    args.adjustmentMmrPoints = sig.adjustmentmmrpoints();
    args.rewardGold = sig.rewardgold();
    args.coinPerMmrPoint = sig.coinpermmrpoint();
    const std::weak_ptr<bool> alive = _alive;
    openPopupLeagueChange = _services->openPopup(LeagueChangePopupName, args, [this, alive](POPUP_RESULT_ID) {
        // Closed without its OK (forced): the lobby goes on all the same.
        if (!alive.expired()) openPopupLeagueChange = openPopupLeagueChange && objLeagueChange.Get() != nullptr;
    });
    if (openPopupLeagueChange) engine::Debug::Log("versus lobby: league change shown");
}

void PuxmMainScene::InstallWatches() {
    GlobalPlayInfo* play = PlayInfo();
    if (play == nullptr) return;
    _timeOutWatch = play->matchTimeOut.Subscribe([this](const bool& timedOut) {
        // The same value reported twice is dropped, so one time-out is tracked once.
        // MatchCancelSuccess sets the flag back to false, which makes the next time-out count
        // again.
        if (_lastTimeOut == timedOut) return;
        _lastTimeOut = timedOut;
        if (!timedOut) return;
        PuxmMatchingArea* area = searchingArea.Get();
        if (_services && _services->trackMatching) {
            _services->trackMatching(MatchingTag::TIMEOVER, MultiPlayMode::MULTI_RB,
                                    area != nullptr ? area->MatchingTime() : 0.0f, 0);
        }
        if (_services) _services->analytics.Flush();
    });
    _gameStateWatch = play->gameState.Subscribe([this](const GameState& state) {
        if (_lastGameState == state) return;
        // Stored before acting, because OnGameStateNone may publish WaitingRoom through this same
        // property. Stored afterwards, None could overwrite that, and the next None would be taken
        // for a repeat.
        _lastGameState = state;
        if (state == GameState::None) OnGameStateNone();
    });
    if (_services && _services->resetOptionButton) _services->resetOptionButton();
    if (_services) _services->badges.RefreshAll();
}

engine::Task PuxmMainScene::CoInviteTokenWatch() {
    if (!_services || !_services->inviteToken) co_return;
    // Starts without a value, so the first token counts as a change: the tokens A, A, B trigger
    // the friend request on the first and third frame.
    std::optional<std::string> last;
    for (;;) {
        std::string token = _services->inviteToken();
        if (last != token) {
            last = std::move(token);
            if (_services && _services->inviteTokenFriendRequest) _services->inviteTokenFriendRequest();
        }
        co_await engine::NextFrame();
    }
}

void PuxmMainScene::OnGameStateNone() {
    GlobalPlayInfo* play = PlayInfo();
    if (play == nullptr) return;
    // None without a completed match means the search fell through, so the lobby is put back.
    if (!play->isMatchingComplete) {
        MatchCancelSuccess();
        return;
    }
    // The match did complete: the server gets the last matching status, the field OnStartMatching
    // resets to -1 for each new search.
    if (GameServerRequests* server = _services && _services->server ? _services->server() : nullptr) {
        proto::MultiGameMatchingStatusSigC status;
        status.set_matchingstatus(static_cast<proto::MatchingStatus>(play->multiMatchingStatus));
        server->Send(status);
    }
    play->isMatchingComplete = false;
}

// ---- The search ----

void PuxmMainScene::SetSerching(bool searching) {
    MonoBehaviourUI::SetObjectActive(objHUD, !searching);
    MonoBehaviourUI::SetObjectActive(objCharacter, !searching);
    MonoBehaviourUI::SetObjectActive(objPropertyInfoBar, !searching);
    if (PuxmMatchingArea* area = searchingArea.Get()) MonoBehaviourUI::SetObjectActive(&area->gameObject(), searching);
}

bool PuxmMainScene::MatchCancelPossible() const {
    const PuxmMatchingArea* area = searchingArea.Get();
    const engine::Button* cancel = area != nullptr ? area->btnCancel.Get() : nullptr;
    return cancel != nullptr && cancel->interactable;
}

void PuxmMainScene::OnStartMatching() {
    // While searching, the same call cancels. The back key and the time-out callback rely on this.
    if (_isSearch.Value()) {
        Cancel();
        return;
    }
    GlobalPlayInfo* play = PlayInfo();
    if (play == nullptr || !_services || !_services->matchMake) return;
    play->multiMatchingStatus = -1;
    if (PuxmLobbyMainArea* panel = matchLobbyArea.Get()) {
        if (panel->Doors().stopBoxSequences) panel->Doors().stopBoxSequences();
    }
    PuxmMatchingArea* area = searchingArea.Get();
    // No cancelling until the matchmaking reports through cancelPossible that it can be done.
    if (area != nullptr && area->btnCancel) area->btnCancel->interactable = false;
    // Set before matchMake, because the error callback is ignored unless a search is running, and
    // it may come within that call. The watcher from Start also activates the search area before
    // ShowSearching is called on it.
    _isSearch.SetValue(true);
    if (area != nullptr) area->ShowSearching(this);
    engine::Debug::Log("versus lobby: searching");
    const std::weak_ptr<bool> alive = _alive;
    auto cancelPossible = [this, alive](bool possible) {
        if (alive.expired()) return;
        PuxmMatchingArea* a = searchingArea.Get();
        if (a != nullptr && a->btnCancel) a->btnCancel->interactable = possible;
    };
    auto timeOut = [this, alive] {
        // Takes the cancel branch above: with matchTimeOut set, the path is Cancel, matchCancel,
        // OnCancelled and a log line saying time-out instead of cancelled.
        if (!alive.expired() && _isSearch.Value()) OnStartMatching();
    };
    auto error = [this, alive] {
        if (alive.expired() || !_isSearch.Value()) return;
        MatchCancelSuccess();
        LogSearchEnded("refused");
    };
    if (!_services->matchMake(std::move(cancelPossible), std::move(timeOut), std::move(error))) {
        // Nothing went to the server: nothing will answer this search.
        MatchCancelSuccess();
        LogSearchEnded("not sent");
    }
}

void PuxmMainScene::Cancel() {
    const PuxmMatchingArea* area = searchingArea.Get();
    // A match has come: the screen hands over to the game, nothing to cancel.
    if (area != nullptr && area->IsMatchingComplete()) return;
    if (!_services || !_services->matchCancel) return;
    const std::weak_ptr<bool> alive = _alive;
    // Only asks. _isSearch stays true until the answer, and the search view with it.
    _services->matchCancel([this, alive] {
        if (!alive.expired()) OnCancelled();
    });
}

void PuxmMainScene::OnCancelled() {
    // The search may have ended another way while the answer was on its way.
    if (!_isSearch.Value()) return;
    GlobalPlayInfo* play = PlayInfo();
    // Read before MatchCancelSuccess clears the flag. A time-out has its own tracking in
    // InstallWatches, so only a real cancel is tracked here.
    const bool timedOut = play != nullptr && play->matchTimeOut.Value();
    if (!timedOut) {
        PuxmMatchingArea* area = searchingArea.Get();
        if (_services && _services->trackMatching) {
            _services->trackMatching(MatchingTag::CANCEL, MultiPlayMode::MULTI_RB,
                                    area != nullptr ? area->MatchingTime() : 0.0f, 0);
        }
        if (_services) _services->analytics.Flush();
    }
    MatchCancelSuccess();
    LogSearchEnded(timedOut ? "time-out" : "cancelled");
}

void PuxmMainScene::MatchCancelSuccess() {
    // Comes before the refresh, so CharacterRefresh draws whatever the hook has put back.
    if (_services && _services->restoreCharacters) _services->restoreCharacters();
    PuxmLobbyMainArea* panel = matchLobbyArea.Get();
    if (panel != nullptr) panel->CharacterRefresh();
    GlobalPlayInfo* play = PlayInfo();
    // Published directly, so the state leaves None even when no search was marked as running.
    if (play != nullptr) play->SetGameState(GameState::WaitingRoom);
    _isSearch.SetValue(false);
    if (play != nullptr) play->matchTimeOut.SetValue(false);
    // The state is already reset at this point; without a panel only the redrawing is left out.
    if (panel == nullptr) return;
    const PuxmLobbyDoors& doors = panel->Doors();
    if (doors.setLeague) doors.setLeague();
    if (doors.setTreasureBox) doors.setTreasureBox(this);
    if (doors.setTreasureBoxProperty) doors.setTreasureBoxProperty();
}

void PuxmMainScene::OnMatched() { engine::Debug::Log("versus lobby: matched"); }

void PuxmMainScene::EndSearch(const std::string& why) {
    // Ending twice does nothing, so the reason of the first end is the one logged.
    if (!_isSearch.Value()) return;
    MatchCancelSuccess();
    LogSearchEnded(why);
}

// ---- Popups and the back key ----

void PuxmMainScene::OpenPopupMultiRanking() {
    const GlobalPlayInfo* play = PlayInfo();
    if (play != nullptr && play->hideLeagueRankDisplay.Value()) return;
    if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
    if (_services && _services->openPopup) _services->openPopup(RankingPopupName, {}, {});
}

void PuxmMainScene::OpenPopupTutorial() {
    if (_services && _services->openTutorialPopup) _services->openTutorialPopup(TutorialIdMulti);
}

void PuxmMainScene::EventPrevKey() {
    if (_services && _services->tutorials.IsRunning()) {
        EventPrevKeyInTutorial();
        return;
    }
    // A closed popup uses up the key; the game state is looked at only when there was nothing to
    // close.
    if (_services && _services->popups.CloseTopPopup(POPUP_RESULT_ID::FORCE)) return;
    GlobalPlayInfo* play = PlayInfo();
    if (play == nullptr) return;
    switch (play->gameState.Value()) {
        case GameState::WaitingRoom: {
            const PuxmLobbyMainArea* panel = matchLobbyArea.Get();
            // The key is swallowed while the no-touch panel is up, which holds off leaving during
            // the coin flight.
            if (panel != nullptr && panel->Doors().isNoTouchPanelActive && panel->Doors().isNoTouchPanelActive()) break;
            // Takes back the versus mode set in CoStart before the scene changes.
            play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
            if (_services) _services->scenes.GoToLobby();
            break;
        }
        case GameState::MatchingWait:
            OnStartMatching();
            break;
        default:
            break;
    }
}

void PuxmMainScene::EventPrevKeyInTutorial() {
    if (!_services) return;
    const TopPopupKind top = _services->popups.TopPopup();
    if (_services->popups.TopPopupIsBox()) {
        _services->popups.CloseTopPopup(POPUP_RESULT_ID::FORCE);
        return;
    }
    if (_services->sessionReady && !_services->sessionReady()) return;
    // A press taken by the speech bubble ends here. Otherwise only a tutorial popup is closed;
    // other popups that are not boxes stay open while the tutorial runs.
    if (_services->pressSpeechBubble && _services->pressSpeechBubble()) return;
    if (top == TopPopupKind::Tutorial) _services->popups.CloseTopPopup(POPUP_RESULT_ID::FORCE);
}

}  // namespace tavor
