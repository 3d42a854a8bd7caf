/*
 * Runs the matching screen: it counts the search time, takes the server's match response, loads it
 * into the shared play state and plays the reveal that leads into the game. Enabling subscribes to
 * the response, and `ShowSearching` resets the view and starts the counter. `OnMatchingRes` then
 * either applies the response and starts the timed sequence, or hands a map it cannot read to
 * `FailMatch`. Friend battles share this path but differ at several steps, chosen by
 * `isFriendBattle`. `multiMatchingStatus` holds what a re-login reports to the server, with -1 for
 * nothing pending.
 */
#include "versus/lobby/PuxmMatchingArea.h"

#include <utility>

#include "app/play/GameState.h"
#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Engine.h"
#include "proto/messages/MessageConventions.h"
#include "rules/map/MapInfoParser.h"
#include "proto/messages/MultiMessages.h"
#include "versus/lobby/PuxmMainScene.h"

namespace tavor {

namespace {

using ModelType = PuxCharacterManager::ControllerType;
using Location = PuxCharacterManager::Location;

}  // namespace

// Can run many times in one lifetime. The cancel tap and the re-login watch are bound once and
// kept until `OnDestroy`, while the response listener is dropped at each disable and made again
// here.
void PuxmMatchingArea::OnEnable() {
    if (_cancelTap.IsDisposed() && btnCancel) {
        // Bound when first shown: the views are set once the object is made.
        _cancelTap = btnCancel->onClick.Subscribe([this] {
            if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
            if (_services && _services->placeCharacter) _services->placeCharacter(ModelType::Match, Location::None);
            // During a search this call cancels it, because the scene uses one toggle for both its
            // start button and this one.
            if (PuxmMainScene* scene = mainScene.Get()) scene->OnStartMatching();
        });
    }
    if (_disposeReloggedIn.IsDisposed() && _services) {
        _disposeReloggedIn = _services->relogin.Subscribe([this](bool reloggedIn) { OnReloggedIn(reloggedIn); });
    }
    GlobalPlayInfo* play = PlayInfo();
    if (play != nullptr) play->multiGameEnd.Clear();
    // An id of 0 means not subscribed. Without that test a second enable would add another
    // listener, and one response would be handled twice.
    if (GameServerRequests* server = Server(); server != nullptr && _matchingResListener == 0) {
        _matchingResListener = server->Subscribe(proto::UserMatchingRes::descriptor()->full_name(),
                                                 [this](GameServerRequests::Bytes body) { OnMatchingRes(body); });
    }
    if (_services && _services->listenMultiGameEnd) _services->listenMultiGameEnd();
    // Only a search outside a friend battle changes the player's location, so `OnDisable` makes
    // the same test before it restores the previous one.
    if (play != nullptr && play->isFriendBattle) {
        if (_services) _services->sounds.Play(SOUND_GAME_PUXM::Game_BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    } else if (_services) {
        _services->player.SetLocation(proto::MULTI_GAME_MATCHING);
    }
}

void PuxmMatchingArea::OnDisable() {
    if (_matchingResListener != 0 && Server() != nullptr) Server()->Unsubscribe(_matchingResListener);
    _matchingResListener = 0;
    if (_services && _services->placeCharacter) _services->placeCharacter(ModelType::Match, Location::None);
    const GlobalPlayInfo* play = PlayInfo();
    if ((play == nullptr || !play->isFriendBattle) && _services) _services->player.RestorePrevLocation();
}

void PuxmMatchingArea::OnDestroy() {
    // Does nothing after a normal `OnDisable`, which has already set the id to 0.
    if (_matchingResListener != 0 && Server() != nullptr) Server()->Unsubscribe(_matchingResListener);
    _matchingResListener = 0;
    _disposeReloggedIn.Dispose();
    _cancelTap.Dispose();
}

// Reports the pending matching status once per change to logged in: after a false, the values
// true, true send one message. The value is recorded before the other checks, so a true that
// arrives while the status is -1 is used up, and repeating it sends nothing.
void PuxmMatchingArea::OnReloggedIn(bool reloggedIn) {
    if (_lastReloggedIn == reloggedIn) return;
    _lastReloggedIn = reloggedIn;
    const GlobalPlayInfo* play = PlayInfo();
    if (!reloggedIn || play == nullptr || play->multiMatchingStatus == -1 || Server() == nullptr) return;
    proto::MultiGameMatchingStatusSigC status;
    status.set_matchingstatus(static_cast<proto::MatchingStatus>(play->multiMatchingStatus));
    Server()->Send(status);
}

// ---- Views ----

void PuxmMatchingArea::ShowSearching(PuxmMainScene* scene) {
    _isMatchingComplete = false;
    // A matched sequence still waiting on a delay would otherwise reveal the enemy over the new
    // search, or even move on to the game.
    StopSequence();
    if (_services && _services->placeCharacter) {
        _services->placeCharacter(ModelType::Main, Location::PuxmLobbySearch);
        _services->placeCharacter(ModelType::Match, Location::PuxmLobbySearch);
    }
    mainScene = engine::Ref<PuxmMainScene>(scene);
    if (engine::Button* cancel = btnCancel.Get()) {
        SetObjectActive(&cancel->gameObject(), true);
        cancel->interactable = true;
    }
    SetObjectActive(animEnemyMatching, false);
    SetObjectActive(objSearching, true);
    if (PuxmMatchingUserData* card = me.Get()) card->SetUserData(MULTI_PLAYER_TYPE::PLAYER);
    if (PuxmMatchingUserData* card = enemy.Get()) card->SetSearching(true);
    SetObjectActive(objVs, false);
    _matchingTime = 0.0f;
    // Two counters running at once would both add every frame, and a 10 second search would read
    // as 20.
    StopMatchingTime();
    _matchingTimeDispose = StartTask(CoMatchingTime());
}

// The view without a cancel button or searching display, the enemy card still undecided. It leaves
// the time counter alone.
void PuxmMatchingArea::ShowMatchingWait() {
    const GlobalPlayInfo* play = PlayInfo();
    if (play != nullptr && play->isFriendBattle && _services && _services->placeCharacter) {
        _services->placeCharacter(ModelType::Main, Location::PuxmLobbySearch);
        _services->placeCharacter(ModelType::Match, Location::PuxmLobbySearch);
    }
    SetObjectActive(animEnemyMatching, false);
    if (engine::Button* cancel = btnCancel.Get()) SetObjectActive(&cancel->gameObject(), false);
    SetObjectActive(objSearching, false);
    if (PuxmMatchingUserData* card = me.Get()) card->SetUserData(MULTI_PLAYER_TYPE::PLAYER);
    if (PuxmMatchingUserData* card = enemy.Get()) card->SetSearching(true);
    SetObjectActive(objVs, false);
}

void PuxmMatchingArea::ShowMatching() {
    const GlobalPlayInfo* play = PlayInfo();
    // A friend battle skips this reset and goes straight to the sequence.
    if (play == nullptr || !play->isFriendBattle) ShowMatchingWait();
    StopSequence();
    _sequence = StartTask(CoMatched());
}

// ---- Searching time ----

engine::Task PuxmMatchingArea::CoMatchingTime() {
    const engine::Time& time = engine::Engine::Instance().time();
    for (;;) {
        co_await engine::NextFrame();
        _matchingTime += static_cast<float>(time.deltaTime());
    }
}

void PuxmMatchingArea::StopMatchingTime() {
    if (_matchingTimeDispose.valid()) StopTask(_matchingTimeDispose);
    _matchingTimeDispose = {};
}

// Reading the time also stops the counter. Later calls return the same value until `ShowSearching`
// sets it to zero.
float PuxmMatchingArea::MatchingTime() {
    StopMatchingTime();
    return _matchingTime;
}

bool PuxmMatchingArea::IsCounting() const { return engine::Engine::Instance().tasks().IsRunning(_matchingTimeDispose); }

bool PuxmMatchingArea::IsSequenceRunning() const { return engine::Engine::Instance().tasks().IsRunning(_sequence); }

void PuxmMatchingArea::StopSequence() {
    if (_sequence.valid()) StopTask(_sequence);
    _sequence = {};
}

// ---- The response ----

void PuxmMatchingArea::OnMatchingRes(const proto::UserMatchingRes* message) {
    if (message == nullptr) {
        OnMatchingRes(std::optional<GameServerRequests::Bytes>());
        return;
    }
    const std::vector<std::uint8_t> body = EncodeMessage(*message);
    OnMatchingRes(std::optional<GameServerRequests::Bytes>(GameServerRequests::Bytes(body)));
}

void PuxmMatchingArea::OnMatchingRes(std::optional<GameServerRequests::Bytes> body) {
    GlobalPlayInfo* play = PlayInfo();
    if (play == nullptr) return;
    const MultiPlayMode mode = play->isFriendBattle ? MultiPlayMode::MULTI_FB : MultiPlayMode::MULTI_RB;
    std::optional<proto::UserMatchingRes> message;
    std::optional<std::vector<proto::MatchingInfo>> cards;
    if (body) {
        message = ParseMessage<proto::UserMatchingRes>(*body);
        // The cards are read from the raw body, not from the parsed message, to keep their arrival
        // order. Both reads must succeed for the response to count.
        if (message) cards = MatchingCardsInArrivalOrder(*body, kUserMatchingResCardsField);
    }
    if (!message || !cards) {
        // No response: the search goes on as it was.
        if (_services->trackMatching) _services->trackMatching(MatchingTag::TRANSACTION_ERROR, mode, _matchingTime, 0);
        _services->analytics.Flush();
        return;
    }
    _isMatchingComplete = true;
    play->multiMatchingStatus = proto::MATCHING_STATUS_USER_READY;
    // Stopped before either outcome is tracked, so the reported time ends at the response.
    StopMatchingTime();
    if (!ApplyResponse(*cards, message->mapdata())) {
        FailMatch(mode);
        return;
    }
    if (play->isFriendBattle) {
        if (PuxmMatchingUserData* card = me.Get()) card->SetUserData(MULTI_PLAYER_TYPE::PLAYER);
    }
    if (_services->trackMatching) {
        // The opponent's points are valid only now, after `ApplyResponse` has filled `User[1]`.
        _services->trackMatching(MatchingTag::MATCH, mode, _matchingTime, play->User[1].mmrPoints.Value());
    }
    _services->analytics.Flush();
    if (play->isFriendBattle && friendBattleMatchingRes_Callback) friendBattleMatchingRes_Callback();
    if (PuxmMainScene* scene = mainScene.Get()) scene->OnMatched();
    // While a tutorial runs, the response is stored and the scene told, but the sequence is not
    // started here.
    if (!_services->tutorials.IsRunning()) ShowMatching();
}

// Reads the map before it touches `play`, so a false result leaves the play state as it was. A
// side with no card keeps its old user data, and the result is still true.
bool ApplyMatchingCards(GlobalPlayInfo& play, std::span<const proto::MatchingInfo> cards, const std::string& mapData,
                        std::int64_t myUserNo) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(mapData.data());
    std::shared_ptr<MapInfo> map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(bytes, mapData.size()));
    if (!map) return false;
    play.SetGameState(GameState::Matching);
    const MatchingSides sides = AssignMatchingCards(cards, myUserNo);
    if (sides.mine) {
        // A card may hold fewer characters than the last one did. With 3 characters the clearing
        // starts at index 3, the first that this card does not fill.
        play.User[0].ClearCharacterSlotsFrom(static_cast<std::size_t>(sides.mine->characterdata_size()));
        play.SetUserMatchingInfoData(0, *sides.mine);
    }
    if (sides.opponent) {
        play.User[1].ClearCharacterSlotsFrom(static_cast<std::size_t>(sides.opponent->characterdata_size()));
        play.SetUserMatchingInfoData(1, *sides.opponent);
    }
    play.PuxMapData = map;
    for (UserData& user : play.User) {
        // Both players get the same counts. With 40 viruses on the map and 15 to regenerate, the
        // total is 55 and the displayed count 40.
        user.totalVirusCount.SetValue(map->mapVirusCount + map->regenVirusCount);
        user.displayVirusCount.SetValue(map->mapVirusCount);
    }
    return true;
}

// Needs a live play state, which `OnMatchingRes` has checked before calling.
bool PuxmMatchingArea::ApplyResponse(std::span<const proto::MatchingInfo> cards, const std::string& mapData) {
    return ApplyMatchingCards(*PlayInfo(), cards, mapData, _services->player.UserNo());
}

// Undoes what `OnMatchingRes` set before the map was tried, then leaves the room. Outside a friend
// battle the scene ends its search; in a friend battle, closing the error box leads back to the
// lobby.
void PuxmMatchingArea::FailMatch(MultiPlayMode mode) {
    GlobalPlayInfo& play = *PlayInfo();
    // No earlier match's map is played for this one, and nothing is pending.
    play.PuxMapData.reset();
    // With -1, a later re-login sends no status for this failed match.
    play.multiMatchingStatus = -1;
    _isMatchingComplete = false;
    if (_services->trackMatching) _services->trackMatching(MatchingTag::TRANSACTION_ERROR, mode, _matchingTime, 0);
    _services->analytics.Flush();
    if (_services->leaveRoom) _services->leaveRoom();
    const bool friendBattle = play.isFriendBattle;
    if (PuxmMainScene* scene = mainScene.Get(); scene != nullptr && !friendBattle) {
        scene->EndSearch("no readable map");
    }
    if (!_services) return;
    Boxes::Closed onClosed;
    if (friendBattle) {
        // The battle cannot be played: back to the world lobby.
        onClosed = [scenes = &_services->scenes](POPUP_RESULT_ID) { scenes->GoToLobby(); };
    }
    _services->boxes.OpenErrorBox(Error(proto::INVALID_RESPONSE), std::move(onClosed));
}

// ---- The matched sequence ----

engine::Task PuxmMatchingArea::CoMatched() {
    const GlobalPlayInfo* play = PlayInfo();
    const bool friendBattle = play != nullptr && play->isFriendBattle;
    co_await engine::WaitForSeconds(kFoundLightDelay);
    SetObjectActive(animEnemyMatching, true);
    if (_services) _services->sounds.Effect(SOUND_MAIN_PUXM::Match_Base_Light);
    co_await engine::WaitForSeconds(kEnemyCardDelay);
    if (friendBattle && _services) _services->indicator.Hide();
    if (PuxmMatchingUserData* card = enemy.Get()) card->SetUserData(MULTI_PLAYER_TYPE::ENEMY);
    co_await engine::WaitForSeconds(kVsDelay);
    if (_services) {
        // The two keys belong to different enums, so both are turned into text to give the choice
        // one type.
        _services->sounds.Effect(friendBattle ? SoundKeyText(SOUND_GAME_PUXM::Match_Matching)
                                              : SoundKeyText(SOUND_MAIN_PUXM::Matching));
    }
    SetObjectActive(objVs, true);
    co_await engine::WaitForSeconds(kHandOffDelay);
    if (friendBattle) {
        if (GlobalPlayInfo* p = PlayInfo()) p->multiMatchingStatus = proto::MATCHING_STATUS_USER_READY;
        proto::MultiGameUserReadySigC ready;
        ready.set_gamemode(proto::GAME_MODE_MULTI);
        // A friend battle only tells the server that this player is ready, where the other mode
        // changes scene itself.
        if (Server() != nullptr) Server()->Send(ready);
    } else if (_services) {
        _services->scenes.GoToScene(SCENE_TYPE::PuxmGameScene);
    }
}

}  // namespace tavor
