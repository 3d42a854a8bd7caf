// PuxsPanelResult. Sections: the scene objects; services and start; show and the show
// sequence; the fail path, music and dim; the clear follow-up and the
// play-state steps; hide; the result buttons and the room leave.
#include "stage/result/PuxsPanelResult.h"

#include <utility>

#include "assets/sound/AudioClipTable.h"
#include "assets/text/TextService.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/TaskRunner.h"
#include "stage/StageShared.h"
#include "stage/field/PuxsGameField.h"

namespace tavor {

using LeaveRoomResult = PuxsStageLink::LeaveRoomResult;

namespace {

// The forced-close loop ends at the first other popup; the bound only
// guards against a door that keeps answering true.
constexpr int kMaxForcedCloses = 16;
// CoShowSequence compares this with the map rule's playType: a PILLOVER end counts as short of
// pills for the tutorial only when the two match.
constexpr std::int32_t kPillLimitPlayType = 2;

using stage_shared::Key;

}  // namespace

// ---- The scene objects ----

PuxsPanelResult* PuxsPanelResult::MakeWidget(const std::string& name, engine::Transform* parent) {
    auto& e = engine::Engine::Instance();
    engine::GameObject* obj = e.CreateObject(name, parent);
    obj->AddComponent<engine::RectTransform>();
    auto* panel = obj->AddComponent<PuxsPanelResult>();
    engine::GameObject* layer = e.CreateObject("SimpleResult", &obj->transform());
    layer->AddComponent<engine::RectTransform>();
    panel->simpleResult = layer;
    panel->simpleResultImg = layer->AddComponent<engine::Image>();
    panel->gameOverObj = e.CreateObject("GameOver", &obj->transform());
    panel->gameOverObj->AddComponent<engine::Image>();
    engine::GameObject* clear = e.CreateObject("Clear", &obj->transform());
    clear->AddComponent<engine::Image>();
    panel->_clearObj = clear;
    panel->_textTitleOfClearObj = e.CreateObject("Title", &clear->transform())->AddComponent<engine::Text>();
    engine::GameObject* bonus = e.CreateObject("LastBonus", &obj->transform());
    panel->lastBonus = bonus->AddComponent<PuxsGameLastBonus>();
    // Three of the child layers start switched off. The root object is left as it is and goes
    // inactive when OnStart reaches Hide through OnGameReady.
    layer->SetActive(false);
    panel->gameOverObj->SetActive(false);
    clear->SetActive(false);
    return panel;
}

// ---- Services and start ----

PuxsPanelResult::PuxsPanelResult(const PuxsPanelResult& other)
    : PuxPanelResult(other),
      HookOwner(other),
      simpleResult(other.simpleResult),
      gameOverObj(other.gameOverObj),
      simpleResultImg(other.simpleResultImg),
      _clearObj(other._clearObj),
      _textTitleOfClearObj(other._textTitleOfClearObj),
      lastBonus(other.lastBonus),
      GetExp(other.GetExp),
      QuestionBoxReward(other.QuestionBoxReward) {}

// emplace destroys an earlier set, and references taken from it end with it. CoShowSequence holds
// one across its waits, so set the services before the panel is shown. The copy constructor does
// not carry them over, so a copied panel needs its own call.
void PuxsPanelResult::SetServices(PuxsPanelResultServices services) { _services.emplace(std::move(services)); }

const PuxsPanelResultServices& PuxsPanelResult::Services() const {
    // Shared by every panel that has no services yet. It names just the sounds, popups and scenes
    // and leaves the rest at their defaults, which is why the methods test pointers and doors
    // before using them.
    static const PuxsPanelResultServices unset{.sounds = NoSounds(), .popups = NoPopups(), .scenes = NoScenes()};
    return _services ? *_services : unset;
}

// Doors missing from this list, such as showScore or closeTopItemOrPausePopup, are optional: the
// step that would use them is skipped or takes another way, as AfterLobbyLeave does without
// openEventStagePopup.
void PuxsPanelResult::DeclareRequired(RequiredHooks& hooks) const {
    const PuxsPanelResultDoors& d = Services().doors;
    hooks.Need("playInfo", Services().playInfo)
        .Need("link", Services().link)
        .Need("indicator", Services().indicator)
        .Need("progress", Services().progress)
        .Need("openClearPopup", d.openClearPopup)
        .Need("openContinuePopup", d.openContinuePopup)
        .Need("openFailPopup", d.openFailPopup)
        .Need("openQuestionBoxReward", d.openQuestionBoxReward)
        .Need("loadLastWorld", d.loadLastWorld)
        .Need("openStageReadyPopup", d.openStageReadyPopup)
        .Need("sendGameEnd", d.sendGameEnd)
        .Need("resetGameInfo", d.resetGameInfo)
        .Need("addCoins", d.addCoins);
}

void PuxsPanelResult::OnStart(PuxGameField& field) {
    onClickButton = false;
    auto* single = dynamic_cast<PuxsGameField*>(&field);
    if (PuxsGameLastBonus* bonus = lastBonus.Get(); bonus && single) bonus->OnInit(*single);
    // Dropping the old subscriptions first keeps a second start from handling each state change
    // twice.
    _stateSubscriptions.clear();
    if (GlobalPlayInfo* info = Services().playInfo) {
        // Starts at the present state, so subscribing does not count as a change. The shared
        // pointer lets the handler remember the last state between calls.
        auto seen = std::make_shared<GameState>(info->gameState.Value());
        _stateSubscriptions.push_back(info->gameState.SubscribeChanges([this, seen](const GameState& state) {
            // A repeated notice of the same state must not open the clear popup again. After a
            // retry the state has passed through GameEnd, so the next Result counts as a change
            // once more.
            if (state == *seen) return;
            *seen = state;
            if (state == GameState::LastBonus) {
                OnEnterLastBonus();
            } else if (state == GameState::Result) {
                OnEnterResult();
            }
        }));
    }
    OnGameReady();
    // Null when the field is not a PuxsGameField; the last bonus is then not initialised either.
    _gameField = single;
    if (engine::GameObject* layer = simpleResult.Get(); layer && !simpleResultImg)
        simpleResultImg = layer->GetComponent<engine::Image>();
    ResetResultLook();
}

void PuxsPanelResult::OnGameReady() { Hide(); }

// The flag goes down first. Replies and popup callbacks that arrive later test it before touching
// the panel, while the timer and the state subscriptions, which also hold this, are released here.
void PuxsPanelResult::OnDestroy() {
    *_alive = false;
    disposeSimpleResult.reset();
    _stateSubscriptions.clear();
}

bool PuxsPanelResult::IsShown() const { return gameObject().activeSelf(); }

// Differs from IsShown in the first frames of a show: the panel is already active, but the layer
// waits until CoShowSequence has passed the tutorial events. Without a layer both give the same
// answer.
bool PuxsPanelResult::IsSimpleResultShown() const {
    const engine::GameObject* layer = simpleResult.Get();
    return layer ? layer->activeInHierarchy() : IsShown();
}

// The pointer is borrowed from PuxMapData and holds only while that map stays in place. Code that
// waits must ask again afterwards and accept null.
const MapInfo* PuxsPanelResult::CurrentMap() const {
    const GlobalPlayInfo* info = Services().playInfo;
    return info ? info->PuxMapData.get() : nullptr;
}

proto::CharacterCode PuxsPanelResult::MainCharacterCode() const {
    const GlobalPlayInfo* info = Services().playInfo;
    return info ? info->User[0].characterInfo[0].characterCode.Value() : proto::CHARACTER_CODE_NONE;
}

// ---- Show and the show sequence ----

void PuxsPanelResult::Show() {
    const MapInfo* map = CurrentMap();
    if (!map) return;
    // A tutorial stage never gets the result panel: it just leaves the room. This is tested before
    // IsShown, so it holds whatever the panel's state.
    if (map->mapType == proto::GAME_MAP_TYPE_TUTORIAL) {
        LeaveTutorialStage();
        return;
    }
    // A second call while the panel is active would start a second sequence, with its own sounds,
    // popups and follow-up timer.
    if (IsShown()) return;
    ShowTitle();
    gameObject().SetActive(true);
    StartTask(CoShowSequence());
    // Without a connected and logged-in link, item and pause popups stay open.
    const PuxsStageLink* link = Services().link;
    if (link && link->IsConnected() && link->IsLoggedIn()) CloseTopItemOrPausePopups();
}

void PuxsPanelResult::ShowTitle() {
    engine::Text* title = _textTitleOfClearObj.Get();
    const MapInfo* map = CurrentMap();
    if (!title || !map) return;
    const char* label = map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE ? "BonusStage_Ingame_Finish" : "Single_Clear";
    auto texts = TextService();
    // Without a text service the label key itself becomes the title.
    title->text = texts ? texts->GetRichText("Scene_Game_Single", label, title->fontSize) : std::string(label);
}

void PuxsPanelResult::CloseTopItemOrPausePopups() {
    const auto& close = Services().doors.closeTopItemOrPausePopup;
    if (!close) return;
    // Each call closes one popup and answers whether it did; the first false ends the loop.
    for (int i = 0; i < kMaxForcedCloses && close(); ++i) {
    }
}

// Runs in steps: clear the old pictures, let a frame pass, report to the tutorial, then branch on
// the end type. Each wait can change the play data, so the map is fetched again after the waits
// and a missing one ends the sequence.
engine::Task PuxsPanelResult::CoShowSequence() {
    GlobalPlayInfo* info = Services().playInfo;
    if (!info) co_return;
    const PuxsPanelResultDoors& d = Services().doors;
    if (engine::GameObject* clear = _clearObj.Get()) clear->SetActive(false);
    if (engine::GameObject* over = gameOverObj.Get()) over->SetActive(false);
    SetDimmedOfSimpleResult(false);
    co_await engine::NextFrame();

    const MapInfo* map = CurrentMap();
    if (!map) co_return;
    const proto::GameEndType endType = info->gameEndType.Value();
    if (d.setNeedConditionData) {
        // With playType 2, a PILLOVER end and a move limit of 20, the tutorial gets true and 20.
        // The same map ending in TIMEOVER gives false and 0, which also overwrites a condition set
        // by an earlier play.
        const bool shortPills = map->rule.playType == kPillLimitPlayType && endType == proto::GAME_END_TYPE_PILLOVER;
        d.setNeedConditionData(kTutorialNeedShortPillCount, shortPills,
                               shortPills ? info->User[0].moveCountLimit.Value() : 0);
    }
    // A clear raises two events in order, first the clear and then the general end; other ends
    // raise just the second. Each is waited for before the next is set.
    std::vector<std::int32_t> events;
    if (endType == proto::GAME_END_TYPE_CLEAR) events.push_back(kTutorialEventFlagIngameClear);
    events.push_back(kTutorialEventIngameEnd);
    for (const std::int32_t event : events) {
        if (d.setCurEventConditionTypeAndWaitForOneFrame) {
            engine::Task wait = d.setCurEventConditionTypeAndWaitForOneFrame(event);
            co_await wait;
        } else {
            // Without the tutorial door the sequence still gives up one frame per event, so a
            // clear takes two frames here and a fail one.
            co_await engine::NextFrame();
        }
    }

    // The tutorial may have changed the stage under the sequence.
    map = CurrentMap();
    if (!map) co_return;
    if (engine::GameObject* layer = simpleResult.Get()) layer->SetActive(true);
    SetDimmedOfSimpleResult(true);
    _isFailed = false;
    // Read afresh because the waits above may have changed it; endType still holds the value from
    // before the tutorial events.
    const proto::GameEndType end = info->gameEndType.Value();
    if (end == proto::GAME_END_TYPE_TIMEOVER || end == proto::GAME_END_TYPE_PILLOVER) {
        // With a count of 1 the continue popup opens after kContinueDelay, undimmed until then.
        // With 0 the fail path starts at once and no continue is offered.
        if (info->continueLimitCount >= 1) {
            SetDimmedOfSimpleResult(false);
            Delay(kContinueDelay, [this] {
                SetDimmedOfSimpleResult(true);
                // The delay has passed by now, so the play data and map are looked up again
                // instead of being captured.
                const GlobalPlayInfo* play = Services().playInfo;
                const MapInfo* current = CurrentMap();
                if (!play || !current || !Services().doors.openContinuePopup) return;
                Services().doors.openContinuePopup(*current, PopupGameResultContinueArgs{this, play->PuxMapData});
            });
        } else {
            ShowFail(0.0f, true);
        }
    } else if (end == proto::GAME_END_TYPE_FAIL) {
        if (engine::GameObject* over = gameOverObj.Get()) over->SetActive(true);
        // The delay keeps the game-over picture up for kGameOverShowSeconds; ShowFail switches it
        // off just before it opens the fail popup.
        ShowFail(static_cast<float>(kGameOverShowSeconds), true);
    } else {
        // Reached by CLEAR and by any end type not named above. Those others get the clear picture
        // and music too, but not the follow-up timer below.
        SetDimmedOfSimpleResult(false);
        Delay(kClearPictureDelay, [this] {
            if (engine::GameObject* clear = _clearObj.Get()) clear->SetActive(true);
            PlayResultBGM();
        });
    }

    // A timer left from an earlier sequence must not fire into this one.
    CancelClearFollowUp();
    if (end == proto::GAME_END_TYPE_CLEAR) {
        std::weak_ptr<bool> alive = _alive;
        // The handle is kept in a member so that Hide, OnDestroy or a new sequence can cancel the
        // follow-up before it changes the play state.
        disposeSimpleResult = engine::Timer(engine::Engine::Instance().tasks(), kClearFollowUpSeconds, [this, alive] {
            if (alive.expired() || !*alive.lock()) return;
            // The timer's own handle ends after the follow-up has run.
            std::optional<engine::Subscription> done = std::exchange(disposeSimpleResult, std::nullopt);
            OnClearFollowUp();
        });
    }
}

engine::Task PuxsPanelResult::CoDelay(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    if (action) action();
}

void PuxsPanelResult::Delay(double seconds, std::function<void()> action) {
    // Zero or less runs the action inside this call, before Delay returns. ShowFail with a delay
    // of 0 therefore opens its popup at once, and anything the popup relies on must be set before.
    if (seconds <= 0.0) {
        if (action) action();
        return;
    }
    StartTask(CoDelay(seconds, std::move(action)));
}

// ---- The fail path, music and dim ----

void PuxsPanelResult::ShowFail(float showDelay, bool failEffectSound) {
    GlobalPlayInfo* info = Services().playInfo;
    if (!info) return;
    // With the effect, the current music stops, the fail sound plays once and the looping fail
    // music follows after kFailMusicDelay. Without it the loop starts directly.
    if (failEffectSound) {
        StopBgm();
        PlaySound(Key(SOUND_GAME_PUXS::GameEnd_Fail), SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
        Delay(kFailMusicDelay, [this] {
            PlaySound(Key(SOUND_GAME_PUXS::GameEnd_BGM_Fail), SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
        });
    } else {
        PlaySound(Key(SOUND_GAME_PUXS::GameEnd_BGM_Fail), SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    }
    // The end is sent and _isFailed is set before the Delay below, since with no delay the popup
    // opens inside this call.
    if (Services().doors.sendGameEnd) Services().doors.sendGameEnd(info->gameEndType.Value());
    _isFailed = true;
    Delay(showDelay, [this] {
        if (engine::GameObject* over = gameOverObj.Get()) over->SetActive(false);
        const GlobalPlayInfo* play = Services().playInfo;
        if (!play || !Services().doors.openFailPopup) return;
        Services().doors.openFailPopup(PopupGameResultFailArgs{this, play->PuxMapData, MainCharacterCode()});
    });
}

void PuxsPanelResult::PlayResultBGM() {
    const MapInfo* map = CurrentMap();
    const bool bonus = map && map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE;
    PlaySound(bonus ? Key(SOUND_EVENT_STAGE::Event_Stage_BonusResultBGM) : Key(SOUND_GAME_PUXS::GameEnd_BGM_Clear),
              SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
}

void PuxsPanelResult::SetDimmedOfSimpleResult(bool on) {
    // Toggles only the image component. The layer object stays active, so its dim can go while
    // IsSimpleResultShown still answers true.
    if (engine::Image* image = simpleResultImg.Get()) image->SetEnabled(on);
}

void PuxsPanelResult::PlaySound(const std::string& keyText, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) {
    Services().sounds.Play(keyText, type, play);
}

void PuxsPanelResult::StopBgm() { Services().sounds.StopBgm(); }

// ---- The clear follow-up and the play-state steps ----

void PuxsPanelResult::OnClearFollowUp() {
    // Chooses the next play state after a clear. The panel does not open the next step itself:
    // setting the state reaches OnEnterLastBonus or OnEnterResult through the subscription made in
    // OnStart.
    GlobalPlayInfo* info = Services().playInfo;
    const MapInfo* map = CurrentMap();
    if (!info || !map) return;
    if (map->mapType == proto::GAME_MAP_TYPE_HIDDEN_STAGE) {
        // A first clear of the hidden stage goes on to its reward; a repeated one has nothing more
        // to show and leaves the room.
        if (Services().progress && Services().progress->clearedNewHiddenStage) {
            info->SetGameState(GameState::HiddenStageReward);
        } else {
            LeaveAfterClearedHiddenStage();
        }
        return;
    }
    if (map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE) {
        // A bonus stage skips both the question box and the last bonus.
        info->SetGameState(GameState::Result);
        return;
    }
    // An absent reward or one with quantity 0 opens no popup. Otherwise the last bonus waits until
    // the popup calls back, hence the return below.
    if (QuestionBoxReward && QuestionBoxReward->quantity() != 0 && Services().doors.openQuestionBoxReward) {
        std::weak_ptr<bool> alive = _alive;
        Services().doors.openQuestionBoxReward(*QuestionBoxReward, [this, alive] {
            if (alive.expired() || !*alive.lock()) return;
            if (GlobalPlayInfo* play = Services().playInfo) play->SetGameState(GameState::LastBonus);
        });
        return;
    }
    info->SetGameState(GameState::LastBonus);
}

void PuxsPanelResult::LeaveAfterClearedHiddenStage() {
    if (Services().indicator) Services().indicator->Show(INDICATOR_TYPE::FULL, false);
    LeaveRoom([this](LeaveRoomResult result) {
        if (result == LeaveRoomResult::LEAVE_ROOM_SUCCESS) {
            // The indicator is left showing here and covers the switch to the lobby; only the
            // failed leave hides it.
            Services().scenes.GoToLobby();
            return;
        }
        // Nothing else would follow: the clear popup offers the lobby again.
        if (Services().indicator) Services().indicator->Hide();
        // Setting Result brings up the clear popup through OnEnterResult, which also resets the
        // button lock.
        if (GlobalPlayInfo* info = Services().playInfo) info->SetGameState(GameState::Result);
    });
}

void PuxsPanelResult::OnEnterLastBonus() {
    GlobalPlayInfo* info = Services().playInfo;
    if (!info) return;
    const PuxsPanelResultDoors& d = Services().doors;
    info->User[0].characterInfo[0].sp.SetValue(0.0f);
    if (d.resetCombo) d.resetCombo();
    if (d.hideMissionBlock) d.hideMissionBlock();
    const MapInfo* map = CurrentMap();
    // True only for an event-stage map whose door reports round one, and the score is then hidden.
    // If the door is unset, the score is shown.
    const bool roundOne = map && map->IsEventStage() && d.isEventRoundOne && d.isEventRoundOne();
    if (d.showScore) d.showScore(!roundOne);
    if (PuxsGameLastBonus* bonus = lastBonus.Get()) bonus->ShowLastBonus(true);
}

void PuxsPanelResult::OnEnterResult() {
    // Releases the button lock before the popup opens, so its buttons answer even if an earlier
    // click left the lock set.
    ResetResultLook();
    if (PuxsGameLastBonus* bonus = lastBonus.Get()) bonus->ShowLastBonus(false);
    const GlobalPlayInfo* info = Services().playInfo;
    const MapInfo* map = CurrentMap();
    if (!info || !map || !Services().doors.openClearPopup) return;
    Services().doors.openClearPopup(*map, PopupGameResultClearArgs{this, info->PuxMapData, MainCharacterCode()});
}

void PuxsPanelResult::ResetResultLook() {
    onClickButton = false;
    const PuxsPanelResultDoors& d = Services().doors;
    if (d.hideWarning) d.hideWarning();
    if (d.initRegenArrow) d.initRegenArrow();
}

// ---- Hide ----

void PuxsPanelResult::Hide() {
    ResetResultLook();
    gameObject().SetActive(false);
    // The layer comes back at its step of the next sequence.
    if (engine::GameObject* layer = simpleResult.Get()) layer->SetActive(false);
    if (engine::GameObject* clear = _clearObj.Get()) clear->SetActive(false);
    if (engine::GameObject* over = gameOverObj.Get()) over->SetActive(false);
    // A follow-up still pending would otherwise move the play state on after the panel is gone,
    // for example into the last bonus during a new play.
    CancelClearFollowUp();
}

void PuxsPanelResult::CancelClearFollowUp() { disposeSimpleResult.reset(); }

// ---- The result buttons and the room leave ----

void PuxsPanelResult::LeaveRoom(std::function<void(LeaveRoomResult)> onLeft) {
    std::weak_ptr<bool> alive = _alive;
    // The reply can come after the panel is destroyed. The weak flag is tested before onLeft runs,
    // so callers can capture this without a check of their own.
    auto guarded = [alive, onLeft = std::move(onLeft)](LeaveRoomResult result) {
        if (alive.expired() || !*alive.lock()) return;
        onLeft(result);
    };
    if (!Services().link) {
        // With no link the failure is reported inside this call, so a caller still runs its failed
        // path and is not left with its blocker and indicator up.
        guarded(LeaveRoomResult::LEAVE_ROOM_FAIL_CONTENT);
        return;
    }
    Services().link->LeaveRoom(std::move(guarded));
}

void PuxsPanelResult::LeaveTutorialStage() {
    Services().popups.ShowBlocker();
    // The result is ignored on purpose of the blocker: it goes away after a failed leave as well,
    // or the screen would stay locked.
    LeaveRoom([this](LeaveRoomResult) { Services().popups.HideBlocker(); });
}

void PuxsPanelResult::ShowIndicatorForButton() {
    const MapInfo* map = CurrentMap();
    if (!Services().indicator) return;
    // Event stages get the small indicator, other maps and a missing map the full one.
    Services().indicator->Show(map && map->IsEventStage() ? INDICATOR_TYPE::MINI : INDICATOR_TYPE::FULL, false);
}

// The caller says whether it put up the blocker: Lobby and Next do, Retry does not, so Retry must
// pass false.
void PuxsPanelResult::UnblockAfterFailedLeave(bool blockerShown) {
    onClickButton = false;
    if (blockerShown) Services().popups.HideBlocker();
    if (Services().indicator) Services().indicator->Hide();
}

void PuxsPanelResult::OnClick_Lobby() {
    if (onClickButton) return;
    // Tested before the lock is taken; a click refused here would otherwise leave the buttons
    // locked with no reply to free them.
    if (Services().doors.isSceneLoading && Services().doors.isSceneLoading()) return;
    onClickButton = true;
    Services().popups.ShowBlocker();
    PlaySound(Key(SOUND_COMMON::SFX_Button_Out01), SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    ShowIndicatorForButton();
    StopBgm();
    LeaveRoom([this](LeaveRoomResult result) {
        if (result == LeaveRoomResult::LEAVE_ROOM_SUCCESS) {
            AfterLobbyLeave();
        } else {
            UnblockAfterFailedLeave(true);
        }
    });
}

void PuxsPanelResult::AfterLobbyLeave() {
    onClickButton = false;
    Services().popups.HideBlocker();
    const MapInfo* map = CurrentMap();
    if (map && map->IsEventStage() && Services().doors.openEventStagePopup) {
        // False means back to the popup without moving on; AfterNextLeave passes true from the
        // same door.
        Services().doors.openEventStagePopup(false);
        return;
    }
    GoToLobbyOrLastWorld();
}

void PuxsPanelResult::GoToLobbyOrLastWorld() {
    const MapInfo* map = CurrentMap();
    // Event-world maps return to the last world. Without that door, or on other maps, the lobby is
    // the way out.
    if (map && map->IsEventWorld() && Services().doors.loadLastWorld) {
        Services().doors.loadLastWorld();
        return;
    }
    Services().scenes.GoToLobby();
}

void PuxsPanelResult::OnClick_Next() {
    if (onClickButton) return;
    onClickButton = true;
    Services().popups.ShowBlocker();
    PlaySound(Key(SOUND_COMMON::Click_1), SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    ShowIndicatorForButton();
    StopBgm();
    LeaveRoom([this](LeaveRoomResult result) {
        if (result == LeaveRoomResult::LEAVE_ROOM_SUCCESS) {
            AfterNextLeave();
        } else {
            UnblockAfterFailedLeave(true);
        }
    });
}

void PuxsPanelResult::AfterNextLeave() {
    SingleGameInfo* progress = Services().progress;
    // Works from the cleared stage in the progress model, not from the current map; without one,
    // Next ends like the Lobby button.
    const MapInfo* cleared = progress && progress->clearedStage ? progress->clearedStage->mapInfo.get() : nullptr;
    if (cleared) {
        // Sub stages and hidden stages never reserve a next stage. With a last main index of 20,
        // clearing 19 reserves one, while clearing 20 does not because nothing follows it.
        if (!SingleGameInfo::IsSubStage(*cleared) && cleared->mapType != proto::GAME_MAP_TYPE_HIDDEN_STAGE &&
            cleared->mainIndex < progress->GetLastStageMainIndex()) {
            progress->isGoToNextStage = true;
            if (Services().doors.reserveNextStageToOpen) Services().doors.reserveNextStageToOpen();
        }
        if (cleared->IsEventStage() && Services().doors.openEventStagePopup) {
            // The event-stage popup takes over; the buttons stay locked, but
            // the blocker must go or that popup could not be used.
            Services().popups.HideBlocker();
            Services().doors.openEventStagePopup(true);
            return;
        }
    }
    onClickButton = false;
    Services().popups.HideBlocker();
    GoToLobbyOrLastWorld();
}

void PuxsPanelResult::OnClick_Retry() {
    if (onClickButton) return;
    GlobalPlayInfo* info = Services().playInfo;
    if (!info) return;
    onClickButton = true;
    PlaySound(Key(SOUND_COMMON::Click_1), SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    if (Services().doors.addCoins) Services().doors.addCoins(info->gameClearGainTotalMoney);
    // Cleared as soon as the coins are added. If 50 coins were gained and the leave fails, the
    // first click adds 50 and a second click adds 0.
    info->gameClearGainTotalMoney = 0;
    info->UserSkillRewardCoin = 0;
    if (Services().indicator) Services().indicator->Show(INDICATOR_TYPE::MINI, false);
    StopBgm();
    LeaveRoom([this](LeaveRoomResult result) {
        if (result == LeaveRoomResult::LEAVE_ROOM_SUCCESS) {
            AfterRetryLeave();
        } else {
            UnblockAfterFailedLeave(false);
        }
    });
}

void PuxsPanelResult::AfterRetryLeave() {
    onClickButton = false;
    GlobalPlayInfo* info = Services().playInfo;
    if (!info) return;
    // Moves the state off Result, so the subscription sees a real change when the next play ends.
    info->SetGameState(GameState::GameEnd);
    Hide();
    const PuxsPanelResultDoors& d = Services().doors;
    if (d.resetGameInfo) d.resetGameInfo();
    // Holds its own share of the map, because the tutorial popup's callback may run after the play
    // data has moved to another one.
    const std::shared_ptr<const MapInfo> map = info->PuxMapData;
    if (!map) return;
    std::optional<std::int32_t> tutorial;
    if (d.fineAutoPlayTutorialByStageLvCondition) tutorial = d.fineAutoPlayTutorialByStageLvCondition(map->mainIndex);
    // The stage-ready popup waits for the tutorial popup's callback. With no matching tutorial or
    // no tutorial door it opens directly.
    if (tutorial && d.openReplayTutorialPopup) {
        std::weak_ptr<bool> alive = _alive;
        d.openReplayTutorialPopup(*tutorial, [this, alive, map] {
            if (alive.expired() || !*alive.lock()) return;
            if (Services().doors.openStageReadyPopup) Services().doors.openStageReadyPopup(map);
        });
        return;
    }
    if (d.openStageReadyPopup) d.openStageReadyPopup(map);
}

}  // namespace tavor
