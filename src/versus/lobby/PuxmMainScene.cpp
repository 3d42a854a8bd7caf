#include "versus/lobby/PuxmMainScene.h"

#include "app/play/GameState.h"
#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Debug.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace {

void LogSearchEnded(const std::string& why) { engine::Debug::Log("versus lobby: search ended (" + why + ")"); }

}  // namespace

// The services are set once the scene's objects are made, after the
// component's awake: the view follows the search from the start on.
void PuxmMainScene::Start() {
    _isSearch.SetValue(false);
    _searchWatch = _isSearch.Subscribe([this](const bool& searching) {
        SetSerching(searching);
        if (GlobalPlayInfo* play = _services.play) {
            play->SetGameState(searching ? GameState::MatchingWait : GameState::WaitingRoom);
        }
    });
    StartTask(CoStart());
}

void PuxmMainScene::OnDestroy() {
    *_alive = false;
    _searchWatch.Dispose();
    _timeOutWatch.Dispose();
    _startTap.Dispose();
}

engine::Task PuxmMainScene::CoStart() {
    co_await OnStart();
    if (GlobalPlayInfo* play = _services.play) {
        play->gameMode.SetValue(proto::GAME_MODE_MULTI);
        if (!_isSearch.Value()) play->SetGameState(GameState::WaitingRoom);
    }
    if (_services.setLocation) _services.setLocation(proto::MULTI);
    if (_services.playBgm) _services.playBgm(SoundKeyText(SOUND_MAIN_PUXM::Match_BGM));
    if (engine::Button* start = btnStart.Get()) _startTap = start->onClick.Subscribe([this] { OnStartMatching(); });
    if (GlobalPlayInfo* play = _services.play) {
        _timeOutWatch = play->matchTimeOut.SubscribeChanges([this](const bool& timedOut) {
            if (!timedOut) return;
            PuxmMatchingArea* area = searchingArea.Get();
            if (_services.trackMatching) {
                _services.trackMatching(MatchingTag::TIMEOVER, MultiPlayMode::MULTI_RB,
                                        area != nullptr ? area->MatchingTime() : 0.0f, 0);
            }
            if (_services.flushAnalytics) _services.flushAnalytics();
        });
    }
}

void PuxmMainScene::SetSerching(bool searching) {
    MonoBehaviourUI::SetObjectActive(objHUD, !searching);
    if (PuxmMatchingArea* area = searchingArea.Get()) MonoBehaviourUI::SetObjectActive(&area->gameObject(), searching);
}

bool PuxmMainScene::MatchCancelPossible() const {
    const PuxmMatchingArea* area = searchingArea.Get();
    const engine::Button* cancel = area != nullptr ? area->btnCancel.Get() : nullptr;
    return cancel != nullptr && cancel->interactable;
}

void PuxmMainScene::OnStartMatching() {
    if (_isSearch.Value()) {
        Cancel();
        return;
    }
    GlobalPlayInfo* play = _services.play;
    if (play == nullptr || !_services.matchMake) return;
    play->multiMatchingStatus = -1;
    PuxmMatchingArea* area = searchingArea.Get();
    if (area != nullptr && area->btnCancel) area->btnCancel->interactable = false;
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
        if (!alive.expired() && _isSearch.Value()) OnStartMatching();
    };
    auto error = [this, alive] {
        if (alive.expired() || !_isSearch.Value()) return;
        MatchCancelSuccess();
        LogSearchEnded("refused");
    };
    if (!_services.matchMake(std::move(cancelPossible), std::move(timeOut), std::move(error))) {
        // Nothing went to the server: nothing will answer this search.
        MatchCancelSuccess();
        LogSearchEnded("not sent");
    }
}

void PuxmMainScene::Cancel() {
    const PuxmMatchingArea* area = searchingArea.Get();
    // A match has come: the screen hands over to the game, nothing to cancel.
    if (area != nullptr && area->IsMatchingComplete()) return;
    if (!_services.matchCancel) return;
    const std::weak_ptr<bool> alive = _alive;
    _services.matchCancel([this, alive] {
        if (!alive.expired()) OnCancelled();
    });
}

void PuxmMainScene::OnCancelled() {
    if (!_isSearch.Value()) return;
    GlobalPlayInfo* play = _services.play;
    const bool timedOut = play != nullptr && play->matchTimeOut.Value();
    if (!timedOut) {
        PuxmMatchingArea* area = searchingArea.Get();
        if (_services.trackMatching) {
            _services.trackMatching(MatchingTag::CANCEL, MultiPlayMode::MULTI_RB,
                                    area != nullptr ? area->MatchingTime() : 0.0f, 0);
        }
        if (_services.flushAnalytics) _services.flushAnalytics();
    }
    MatchCancelSuccess();
    LogSearchEnded(timedOut ? "time-out" : "cancelled");
}

void PuxmMainScene::MatchCancelSuccess() {
    if (_services.restoreCharacters) _services.restoreCharacters();
    GlobalPlayInfo* play = _services.play;
    if (play != nullptr) play->SetGameState(GameState::WaitingRoom);
    _isSearch.SetValue(false);
    if (play != nullptr) play->matchTimeOut.SetValue(false);
}

void PuxmMainScene::OnMatched() { engine::Debug::Log("versus lobby: matched"); }

void PuxmMainScene::EndSearch(const std::string& why) {
    if (!_isSearch.Value()) return;
    MatchCancelSuccess();
    LogSearchEnded(why);
}

void PuxmMainScene::EventPrevKey() {
    if (_services.tutorialRunning && _services.tutorialRunning()) return;
    if (_services.closeTopPopup && _services.closeTopPopup()) return;
    GlobalPlayInfo* play = _services.play;
    if (play == nullptr) return;
    switch (play->gameState.Value()) {
        case GameState::WaitingRoom:
            play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
            if (_services.goToScene) _services.goToScene(SCENE_TYPE::LobbyScene);
            break;
        case GameState::MatchingWait:
            OnStartMatching();
            break;
        default:
            break;
    }
}

}  // namespace tavor
