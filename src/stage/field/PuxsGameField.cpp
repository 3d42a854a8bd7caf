// PuxsGameField. Sections: items and events; scene start and subscriptions;
// the ready handshake; the stage-ready answer; game ready and start; boxes,
// popups and the back key; analytics.
#include "stage/field/PuxsGameField.h"

#include <span>
#include <utility>

#include "app/PubSubSystem.h"
#include "assets/sound/AudioClipTable.h"
#include "board/game/PuxGameBoard.h"
#include "engine/Engine.h"
#include "rules/map/MapInfoParser.h"
#include "session/SessionUi.h"

namespace tavor {

using CreateRoomResult = PuxsStageLink::CreateRoomResult;
using LeaveRoomResult = PuxsStageLink::LeaveRoomResult;

namespace {

// Empty bytes give null without reaching the parser, and the callers treat null as a stage that
// cannot be played.
std::shared_ptr<const MapInfo> ReadStageMap(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(data, bytes.size()));
}

}  // namespace

// ---- Items and events ----

proto::ItemType ReadyItemType(const GlobalPlayInfo::ItemData& item) {
    // The free flag is tested first, so a free item priced in diamonds still goes out as a game
    // item. A paid item with any property type but DIAMOND counts as coin.
    if (item.isFree) return proto::ITEM_TYPE_GAME_ITEM;
    if (item.propertyType == proto::DIAMOND) return proto::ITEM_TYPE_DIAMOND;
    return proto::ITEM_TYPE_COIN;
}

// Gives one entry for each equipped item, in the same order and with duplicates kept; an empty
// list gives an empty request.
std::vector<proto::UseItemData> BuildReadyItemList(const std::vector<GlobalPlayInfo::ItemData>& equipped) {
    std::vector<proto::UseItemData> items;
    items.reserve(equipped.size());
    for (const auto& item : equipped) {
        proto::UseItemData& use = items.emplace_back();
        use.set_itemcode(item.itemCode);
        use.set_itemtype(ReadyItemType(item));
    }
    return items;
}

// The subject is a function-local static, so it is created on first use and shared by all fields.
// A subscription made before a scene's field exists therefore still hears that field.
engine::Subject<PuxsGameField::GameStarted>& PuxsGameField::OnGameStarted() {
    static engine::Subject<GameStarted> subject;
    return subject;
}

engine::Subject<PuxsGameField::GameEnded>& PuxsGameField::OnGameEnded() {
    static engine::Subject<GameEnded> subject;
    return subject;
}

void PuxsGameField::DeclareRequired(RequiredHooks& hooks) const {
    PuxGameField::DeclareRequired(hooks);
    const PuxsGameFieldDoors& d = Services().doors;
    hooks.Need("link", Services().link)
        .Need("boxes", Services().boxes)
        .Need("scenes", Services().scenes)
        .Need("indicator", Services().indicator)
        .Need("hudOnGameReady", d.hudOnGameReady)
        .Need("initSkillManager", d.initSkillManager)
        .Need("initEffect", d.initEffect)
        .Need("openStageReadyPopup", d.openStageReadyPopup)
        .Need("forceCloseStageReadyPopup", d.forceCloseStageReadyPopup)
        .Need("selectMapInfo", d.selectMapInfo)
        .Need("selectWorldStage", d.selectWorldStage)
        .Need("updatePropertyInfo", d.updatePropertyInfo)
        .Need("updateDiamonadInfo", d.updateDiamonadInfo)
        .Need("completeTransaction", d.completeTransaction)
        .Need("onGameResult", d.onGameResult);
}

void PuxsGameField::SetServices(PuxsGameFieldServices services) {
    // The push ids belong to the old link, so they are given back before the services that name it
    // are replaced.
    Unsubscribe();
    _services.emplace(std::move(services));
    if (isActiveAndEnabled()) Subscribe();
}

const PuxsGameFieldServices& PuxsGameField::Services() const {
    // Until SetServices has run, callers get this object: its pointers are null and its doors
    // empty, which their checks skip. Sounds and shops are filled in because they are used without
    // a check.
    static const PuxsGameFieldServices unset{.sounds = NoSounds(), .shops = NoShopDoor()};
    return _services ? *_services : unset;
}

// ---- Scene start and subscriptions ----

void PuxsGameField::Start() {
    if (Services().indicator) Services().indicator->Show(INDICATOR_TYPE::FULL, false);
    if (engine::GameObject* dim = loadingDimmed.Get()) dim->SetActive(true);
    StartTask(SceneBase::OnStart());
    OnStartField();
    GlobalPlayInfo* info = PlayInfo();
    // A chosen map is needed only for its id here; the map that is played comes with the server's
    // answer and replaces this one in OnReadyStage.
    if (!info || !info->PuxMapData) {
        // Nothing to open on the server: the stage was never chosen. No
        // answer will lift the loading screen, so it goes before the box.
        HideLoading();
        HandleError(proto::STAGE_NOT_FOUND);
        return;
    }
    // The id and the item list are handed over by value or copied on the way, so later changes to
    // PuxMapData or equippedItem do not alter a resend.
    SendReadySingleStage(info->PuxMapData->id, BuildReadyItemList(info->equippedItem));
}

void PuxsGameField::OnEnable() { Subscribe(); }

void PuxsGameField::OnDisable() { Unsubscribe(); }

// The pushes are filed on the request API whether or not a user agent exists
// now: the facade keeps them across logins, so a re-login that replaces the
// agent does not silence the stage.
void PuxsGameField::Subscribe() {
    // A filled _pushes marks the field as subscribed. Both OnEnable and SetServices may come here,
    // and without this test each message would be handled twice.
    if (!Services().link || !_pushes.empty()) return;
    GameServerRequests& server = Services().link->Requests();
    // The callbacks test this weak pointer before they touch the field; it expires once the
    // field's own _alive is released.
    std::weak_ptr<bool> alive = _alive;
    _pushes.push_back(server.Subscribe<proto::GameStartMsg>([this, alive](const proto::GameStartMsg& msg) {
        if (!alive.expired()) OnGameStart(msg);
    }));
    _pushes.push_back(server.Subscribe<proto::GameResult>([this, alive](const proto::GameResult& msg) {
        if (!alive.expired()) OnGameResult(msg);
    }));
    // Single-player regeneration lines come from the board's own scheduler.
    _pushes.push_back(server.Subscribe<proto::GameNewLineSig>([](const proto::GameNewLineSig&) {}));
    // The bus listener has its own flag, so Unsubscribe can remove it even when no link is there
    // to take back the push ids.
    if (!_busListening) {
        PubSubSystem::AddListener<GameRemainTimeChangedMessage>(this, &PuxsGameField::OnRemainTime);
        _busListening = true;
    }
}

void PuxsGameField::Unsubscribe() {
    if (Services().link) {
        for (const auto id : _pushes) Services().link->Requests().Unsubscribe(id);
    }
    _pushes.clear();
    if (_busListening) {
        PubSubSystem::RemoveListener<GameRemainTimeChangedMessage>(this, &PuxsGameField::OnRemainTime);
        _busListening = false;
    }
}

void PuxsGameField::OnRemainTime(const GameRemainTimeChangedMessage& message) {
    if (Services().doors.onGameRemainTimeChanged) Services().doors.onGameRemainTimeChanged(*this, message.RemainTime);
}

// ---- The ready handshake ----

engine::TaskHandle PuxsGameField::SendReadySingleStage(const std::string& stage,
                                                       std::vector<proto::UseItemData> itemCodeList) {
    // Stopping the earlier loop first keeps a single loop sending, so a retry after leaving a room
    // does not run beside the old one.
    StopTask(_readyTask);
    _readyTask = StartTask(CoSendReadySingleStage(stage, std::move(itemCodeList)));
    return _readyTask;
}

bool PuxsGameField::IsReadyTaskRunning() const { return engine::Engine::Instance().tasks().IsRunning(_readyTask); }

engine::Task PuxsGameField::CoSendReadySingleStage(std::string stage, std::vector<proto::UseItemData> items) {
    // Opens the guard that OnReadyStage and OnStoredReadyAnswer test. From here on the first
    // usable answer, or a final refusal, sets it again.
    _onReadySingleStageRes = false;
    PuxsStageLink* link = Services().link;
    if (!link) co_return;
    std::weak_ptr<bool> alive = _alive;
    // Counts requests that went unanswered. Were the limit 3, three requests would go out, each
    // followed by a wait of kReadyResendSeconds, and the time-out box would come after the third
    // wait.
    for (int sent = 0; sent < kReadySendLimit;) {
        // Waiting for the link is not counted.
        while (!link->IsConnected() || !link->IsLoggedIn()) co_await engine::NextFrame();
        // The callback carries its own copies of stage and items, because the coroutine and its
        // locals may be gone when the answer comes.
        link->ReadySingleStage(stage, items,
                               [this, alive, stage, items](CreateRoomResult result, const std::string&,
                                                           const std::optional<proto::StageReadyRes>& answer) {
                                   if (!alive.expired()) OnReadyRoom(stage, items, result, answer);
                               });
        co_await engine::WaitForSeconds(kReadyResendSeconds);
        // The flag is looked at only after the wait, so after a successful answer
        // IsReadyTaskRunning can stay true until the current wait is over.
        if (_onReadySingleStageRes) co_return;
        ++sent;
    }
    HandleError(proto::TIMEOUT);
}

void PuxsGameField::OnReadyRoom(const std::string& stage, const std::vector<proto::UseItemData>& items,
                                CreateRoomResult result, const std::optional<proto::StageReadyRes>& answer) {
    if (result == CreateRoomResult::CREATE_ROOM_SUCCESS) {
        // A room without an answer is not an error: the flag stays false and the loop sends again.
        if (answer) OnReadyStage(*answer);
        return;
    }
    // Only an already joined room needs work here: the server is asked for the answer stored for
    // it. Other failures are left to the resend loop and, in the end, to its time-out box.
    if (result != CreateRoomResult::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM || !Services().link) return;
    std::weak_ptr<bool> alive = _alive;
    Services().link->Requests().Request<proto::StageReadyRes>(
        proto::SingleStageResReq(),
        [this, alive, stage, items](std::optional<proto::StageReadyRes> stored) {
            if (!alive.expired()) OnStoredReadyAnswer(stage, items, stored);
        },
        true);
}

void PuxsGameField::OnStoredReadyAnswer(const std::string& stage, const std::vector<proto::UseItemData>& items,
                                        const std::optional<proto::StageReadyRes>& stored) {
    // Taken already (another room answered): the room held is this play's.
    if (_onReadySingleStageRes) return;
    // Nothing is marked as taken, so the loop goes on, and its next request may lead here once
    // more.
    if (!stored || stored->error() != proto::NONE) return;
    const std::shared_ptr<const MapInfo> map = ReadStageMap(stored->mapdata());
    PuxsStageLink* link = Services().link;
    if (!map) {
        // The room held cannot be played: leave it, so that the next try
        // from the ready popup gets a fresh room.
        _onReadySingleStageRes = true;
        // The flag was set before this stop, so an answer to a request already on its way is
        // dropped by the guard in OnReadyStage instead of starting a play behind the box.
        StopTask(_readyTask);
        link->LeaveRoom([](LeaveRoomResult) {});
        EndHandshakeWithBox(proto::STAGE_NOT_FOUND);
        return;
    }
    // The room held decides: asked for stage A and holding a room for A, its stored answer starts
    // the play; holding one for B, the room is left and A is requested again.
    if (map->id == stage) {
        OnReadyStage(*stored);
        return;
    }
    // Held true while the room is being left, so the old loop ends at its next check and its late
    // answers are dropped. SendReadySingleStage starts a loop that sets it back to false.
    _onReadySingleStageRes = true;
    std::weak_ptr<bool> alive = _alive;
    link->LeaveRoom([this, alive, stage, items](LeaveRoomResult left) {
        if (alive.expired()) return;
        if (left == LeaveRoomResult::LEAVE_ROOM_SUCCESS) {
            SendReadySingleStage(stage, items);
        } else {
            // The wrong room could not be left, so another request would meet the same room; the
            // play is given up.
            HandleError(proto::INTERNAL_SERVER_ERROR);
        }
    });
}

// ---- The stage-ready answer ----

void PuxsGameField::OnReadyStage(const proto::StageReadyRes& response) {
    // Several requests may have been sent, so several answers can come; the first one taken wins
    // and the others end here.
    if (_onReadySingleStageRes) return;
    const PuxsGameFieldDoors& d = Services().doors;
    if (response.error() != proto::NONE) {
        // A refusal is final: no more rooms and no time-out box behind it.
        _onReadySingleStageRes = true;
        StopTask(_readyTask);
        HideLoading();
        std::weak_ptr<bool> alive = _alive;
        auto back = [this, alive](PopupResult) {
            if (!alive.expired()) BackToReadyPopupOrLobby();
        };
        if (response.error() == proto::NOT_ENOUGH_HEART) {
            // The shop reports its own result type, hence the cast. The value does not matter,
            // since back ignores it and runs however the shop is closed.
            Services().shops.Open(ShopType::Heart,
                                  [back](POPUP_RESULT_ID result) { back(static_cast<PopupResult>(result)); });
        } else if (Services().boxes) {
            Services().boxes->OpenErrorBox(response.error(), kPopupDepthDefault, true, back);
        }
        return;
    }
    // Set before the map is read, so a map that fails to load also ends the handshake and is not
    // requested again.
    _onReadySingleStageRes = true;
    const std::shared_ptr<const MapInfo> map = ReadStageMap(response.mapdata());
    if (!map) {
        StopTask(_readyTask);
        EndHandshakeWithBox(proto::STAGE_NOT_FOUND);
        return;
    }
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    // From here on the server's map is the current one; the board is built from it, and the ready
    // popup is opened with it.
    info->PuxMapData = map;
    const bool bonusStage = map->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE;
    // Event maps are selected by id alone, while all other types pass the whole map. A bonus stage
    // takes the second way, with bonusStage true.
    if (map->mapType == proto::GAME_MAP_TYPE_EVENT_STAGE || map->mapType == proto::GAME_MAP_TYPE_EVENT_WORLD) {
        if (d.markEventContextPlayed) d.markEventContextPlayed();
        if (d.selectWorldStage) d.selectWorldStage(map->id);
    } else if (d.selectMapInfo) {
        d.selectMapInfo(map, bonusStage);
    }
    if (d.forceCloseStageReadyPopup) d.forceCloseStageReadyPopup();
    info->SetGameState(GameState::WaitingRoom);
    info->gameEndType.SetValue(proto::GAME_END_TYPE_NONE);
    // Cleared first so that codes of the previous play do not pile up. SendUlmeterReadyItem later
    // reads this list to tell which equipped items the server applied.
    info->inGameApplyItem.clear();
    for (const auto& used : response.itemuselist()) info->inGameApplyItem.push_back(used.itemcode());
    info->itemBlockPositionList.assign(response.itemblockpositionlist().begin(),
                                       response.itemblockpositionlist().end());
    info->randomBoxItem = response.randomboxitem();
    info->failBonusItem = response.failbonusitem();
    info->numPlayed = response.numplayed();
    if (response.has_propertydata() && d.updatePropertyInfo) d.updatePropertyInfo(response.propertydata());
    if (bonusStage) SendUlmeterBonusStage();
    if (d.hideMainCharacterModel) d.hideMainCharacterModel();

    // A start sequence left from an earlier answer is ended first, so two of them do not reset
    // scores and set states against each other.
    StopTask(_gameReadyTask);
    std::weak_ptr<bool> alive = _alive;
    // The loading screen stays up until SetGameReady has finished, the awaited HUD included,
    // because hiding it is the completion callback.
    _gameReadyTask = StartTask(SetGameReady(false, [this, alive] {
        if (!alive.expired()) HideLoading();
    }));

    // With transactions pending, the item report waits for their completion and comes after the
    // diamond balance is updated. If the completion fails, neither is done. Without transactions
    // the report goes out at once.
    if (response.transactionids_size() > 0 && d.completeTransaction) {
        const std::vector<std::string> ids(response.transactionids().begin(), response.transactionids().end());
        d.completeTransaction(ids, [this, alive](const Error& error, std::int32_t total, std::int32_t free) {
            if (alive.expired() || error.Code() != proto::NONE) return;
            if (Services().doors.updateDiamonadInfo) Services().doors.updateDiamonadInfo(total, free);
            SendUlmeterReadyItem();
        });
    } else {
        SendUlmeterReadyItem();
    }
}

// Unlike HandleError, which leads to the lobby, this lifts the loading screen first and offers the
// ready popup again when the box closes.
void PuxsGameField::EndHandshakeWithBox(proto::ErrorCode code) {
    HideLoading();
    if (!Services().boxes) return;
    std::weak_ptr<bool> alive = _alive;
    Services().boxes->OpenErrorBox(code, kPopupDepthDefault, true, [this, alive](PopupResult) {
        if (!alive.expired()) BackToReadyPopupOrLobby();
    });
}

void PuxsGameField::BackToReadyPopupOrLobby() {
    // The box or shop may close after the player has moved to another scene; opening a popup or
    // changing scene from there would disturb it.
    if (Services().scenes && Services().scenes->CurrentMainScene() != SCENE_TYPE::PuxsGameScene) return;
    GlobalPlayInfo* info = PlayInfo();
    // The popup needs both a map and a door to open it. If either is absent, the game state is
    // reset and the lobby is the way out.
    if (info && info->PuxMapData && Services().doors.openStageReadyPopup) {
        OpenStageReadyPopup(info->PuxMapData);
        return;
    }
    if (info) info->SetGameState(GameState::None);
    if (Services().scenes) Services().scenes->GoToScene(SCENE_TYPE::LobbyScene);
}

// ---- Game ready and start ----

engine::Task PuxsGameField::SetGameReady(bool, std::function<void()> onComplelte) {
    GlobalPlayInfo* info = PlayInfo();
    // Ends without calling onComplelte, so a caller must not rely on the callback unless a map is
    // set.
    if (!info || !info->PuxMapData) co_return;
    const PuxsGameFieldDoors& d = Services().doors;
    // Each flag lets one message through per play: the start message sets the first and the result
    // sets the second. Clearing them here admits the messages of the new play.
    _onGameReadyRes = false;
    _onGameEndRes = false;
    _sigsAtContinue.reset();
    if (d.hideTopPropertyBar) d.hideTopPropertyBar();
    UserData& player = info->User[0];
    player.score.SetValue(0.0f);
    player.totalScore.SetValue(0);
    player.characterInfo[0].sp.SetValue(0.0f);
    if (d.initSkillManager) d.initSkillManager(*this);
    if (d.initEffect) d.initEffect();
    // The board receives its own mutable copy, so what it changes during play does not reach the
    // shared map, which a retry uses again.
    if (PuxGameBoard* board = GameBoard()) board->OnGameReady(std::make_shared<MapInfo>(*info->PuxMapData));
    // Started without being awaited, so it runs beside the HUD sequence and does not delay
    // MissionCheck.
    if (d.initSkillAnimation) StartTask(d.initSkillAnimation());
    if (d.hudOnGameReady) {
        engine::Task hud = d.hudOnGameReady(*this);
        co_await hud;
    }
    if (d.resultPanelOnGameReady) d.resultPanelOnGameReady();
    // Set only after the HUD sequence has finished, so watchers of the state do not begin the
    // mission check while it is still running.
    info->SetGameState(GameState::MissionCheck);
    if (onComplelte) onComplelte();
}

void PuxsGameField::OnGameStart(const proto::GameStartMsg& msg) {
    // A repeated start message would otherwise announce the play again and restart its music.
    if (_onGameReadyRes) return;
    GlobalPlayInfo* info = PlayInfo();
    // Announced before the state changes, so listeners still see the state that preceded Play, and
    // the map in the event may be null.
    OnGameStarted().OnNext(GameStarted{info ? info->PuxMapData : nullptr, msg});
    // A start message that arrives in Continue leaves the state alone and skips the supporter
    // sound; the music and the flag below are still handled.
    if (info && info->gameState.Value() != GameState::Continue) {
        info->SetGameState(GameState::Play);
        if (Services().doors.samePillColorCount && Services().doors.samePillColorCount() > 0) {
            PlaySound(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_GAME_PUX::Skill_Supporter_Active),
                      SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
        }
    }
    const std::string autoPlay =
        AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_COMMON::Tutorial_AutoPlay_BGM);
    // Asked before any new music starts, because the choice of track depends on whether the
    // auto-play music is running at this moment.
    const bool autoPlaying = Services().sounds.IsPlaying(autoPlay);
    const std::string music = IngameBGMKey(autoPlaying);
    if (!music.empty()) PlaySound(music, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    // Set last, so code that asks whether the game is ready gets a yes only after the state and
    // the music are in place.
    _onGameReadyRes = true;
}

void PuxsGameField::OnGameResult(const proto::GameResult& msg) {
    PuxGameBoard* board = GameBoard();
    // The resending stops before any check, since even a repeated result shows that the server has
    // answered.
    if (board) board->StopCoSendGameEnd();
    if (_onGameEndRes) return;
    // After a continue only the continued play's end is answered: a late
    // copy answering an earlier resend is dropped.
    if (_sigsAtContinue && (!board || board->GameEndSigsSent() <= *_sigsAtContinue)) return;
    _sigsAtContinue.reset();
    GlobalPlayInfo* info = PlayInfo();
    // Listeners hear of the end before the flag is set and before the result door is called.
    OnGameEnded().OnNext(GameEnded{info ? info->PuxMapData : nullptr, msg});
    _onGameEndRes = true;
    if (Services().doors.onGameResult) Services().doors.onGameResult(*this, msg);
}

void PuxsGameField::OnContinue() {
    _onGameEndRes = false;
    PuxGameBoard* board = GameBoard();
    if (board) board->StopCoSendGameEnd();
    // Remembers how many end signals were sent before the continue. With 3 sent, a result is
    // dropped while the count is still 3 and accepted once the continued play has sent its own and
    // the count is 4.
    _sigsAtContinue = board ? board->GameEndSigsSent() : 0;
}

// ---- Boxes, popups and the back key ----

void PuxsGameField::HandleError(proto::ErrorCode errorCode) {
    if (!Services().boxes) return;
    // The box may close after the scene (and its doors) are gone: then the
    // scene has been left already and there is nothing to do.
    std::weak_ptr<bool> alive = _alive;
    Services().boxes->OpenErrorBox(errorCode, OVER_THE_TUTORIAL, true, [this, alive](PopupResult result) {
        // NONE leaves the scene as it is; any other result resets the state and goes to the lobby,
        // unless the lobby is already the main scene.
        if (alive.expired() || result == PopupResult::NONE) return;
        PuxBoardScenes* scenes = Services().scenes;
        if (!scenes || scenes->CurrentMainScene() == SCENE_TYPE::LobbyScene) return;
        if (GlobalPlayInfo* info = PlayInfo()) info->SetGameState(GameState::None);
        scenes->GoToScene(SCENE_TYPE::LobbyScene);
    });
}

void PuxsGameField::HideLoading() {
    if (Services().indicator) Services().indicator->Hide();
    if (engine::GameObject* dim = loadingDimmed.Get()) dim->SetActive(false);
}

void PuxsGameField::OpenStageReadyPopup(std::shared_ptr<const MapInfo> mapInfo) {
    const PuxsGameFieldDoors& d = Services().doors;
    // Without the door nothing opens, and the music of the scene is left playing too.
    if (!d.openStageReadyPopup) return;
    std::weak_ptr<bool> alive = _alive;
    d.openStageReadyPopup(*this, std::move(mapInfo), [this, alive](PopupResult result) {
        if (alive.expired()) return;
        if (Services().doors.closeAllPopupsButEventStage) Services().doors.closeAllPopupsButEventStage();
        // Only a forced close or an exit restores normal time; after other results the time scale
        // stays as it was.
        if (result == PopupResult::FORCE || result == PopupResult::EXIT) engine::Engine::Instance().time().SetTimeScale(1.0);
    });
    PlaySound(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_GAME_PUXS::POPUP_READY_BGM),
              SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
}

void PuxsGameField::EventPrevKey() {
    const PuxsGameFieldDoors& d = Services().doors;
    if (d.tutorialRunning && d.tutorialRunning()) {
        // One key press closes one thing at most: the message box is tried first, then the
        // tutorial bubble, then the tutorial popup.
        const bool closedBox = d.closeTopMessageBox && d.closeTopMessageBox();
        const bool linked = Services().link && Services().link->IsConnected() && Services().link->IsLoggedIn();
        // The bubble and the popup are touched only while connected and logged in; a message box
        // can be closed without a link.
        if (!closedBox && linked) {
            const bool pressed = d.pressTutorialBubble && d.pressTutorialBubble();
            if (!pressed && d.closeTopTutorialPopup) d.closeTopTutorialPopup();
        }
    }
    // Reached during a tutorial as well, since the block above does not return. A simple result on
    // display swallows the key, and otherwise the pause menu opens if it is allowed.
    if (d.isSimpleResultShown && d.isSimpleResultShown()) return;
    if (d.getPauseInteractable && d.getPauseInteractable() && d.showPauseMenu) d.showPauseMenu();
}

void PuxsGameField::PlaySound(const std::string& keyText, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) {
    Services().sounds.Play(keyText, type, play);
}

// ---- Analytics ----

void PuxsGameField::SendUlmeterBonusStage() {
    GlobalPlayInfo* info = PlayInfo();
    const PuxsGameFieldDoors& d = Services().doors;
    // Reports only a bonus stage that was paid for; with any other status nothing is sent or
    // flushed.
    if (!info || info->savedBonusStageStatus != BonusStageSatus::Paid) return;
    if (d.trackDiamondsEvent) d.trackDiamondsEvent("U_GAME_PLAY", "");
    if (d.flushAnalytics) d.flushAnalytics();
}

void PuxsGameField::SendUlmeterReadyItem() {
    GlobalPlayInfo* info = PlayInfo();
    // Nothing equipped means nothing to report, and the flush is skipped as well.
    if (!info || info->equippedItem.empty()) return;
    const PuxsGameFieldDoors& d = Services().doors;
    const MapInfo* map = info->PuxMapData.get();
    std::string coinDetail;
    std::string diamondDetail;
    std::int32_t coinTotal = 0;
    // Joins names with an underscore and puts none before the first, so an empty detail string
    // later means that no item of that currency was bought.
    auto append = [](std::string& detail, const std::string& name) {
        if (!detail.empty()) detail += "_";
        detail += name;
    };
    for (const auto& item : info->equippedItem) {
        if (item.isFree) continue;
        bool applied = false;
        // Equipping an item is not enough: its code must be among those the server applied.
        // Example: with paid coin items at 100 and 200 equipped and only the first applied, the
        // total is 100 and the detail holds one name.
        for (const auto code : info->inGameApplyItem) applied = applied || code == item.itemCode;
        if (!applied) continue;
        if (d.trackItemEvent) {
            d.trackItemEvent("G_BUY_ITEM", item.itemCode, 1, map ? map->worldIndex : 0, map ? map->chapterIndex : 0,
                             map ? map->mapType : proto::GAME_MAP_TYPE_NONE);
        }
        if (item.propertyType == proto::DIAMOND) {
            append(diamondDetail, proto::ItemCode_Name(item.itemCode));
        } else if (item.propertyType == proto::COIN) {
            append(coinDetail, proto::ItemCode_Name(item.itemCode));
            // Only coin prices are summed; the diamond event carries the names without a total.
            coinTotal += item.price;
        }
    }
    if (!coinDetail.empty() && d.trackPropertyEvent) {
        d.trackPropertyEvent(proto::COIN, "U_BUY_READY_ITEM", coinTotal, d.coinBalance ? d.coinBalance() : 0,
                             coinDetail);
    }
    if (!diamondDetail.empty() && d.trackDiamondsEvent) d.trackDiamondsEvent("U_BUY_READY_ITEM", diamondDetail);
    // Sends the collected events in one go after the loop, and runs even if no item qualified.
    if (d.flushAnalytics) d.flushAnalytics();
}

}  // namespace tavor
