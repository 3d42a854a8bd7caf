/*
 * Runs the end of a versus match, from showing the outcome to changing the scene. Showing the
 * screen applies the stored match result to the session and decides whether the league changed;
 * that flag later selects which buttons appear and when the back key works. Button taps and the
 * back key meet in one leave path, which asks for the room to be left and changes the scene only
 * in the answer. A failed leave keeps the screen up so that the player can try again. The delayed
 * buttons and the reward count-down run as tasks whose handles are kept, so that a new run
 * replaces the old one.
 */
#include "versus/lobby/PuxmGameResultMain.h"

#include <algorithm>

#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Debug.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {

namespace {

const char* ExitName(PuxmGameResultMain::Exit exit) {
    switch (exit) {
        case PuxmGameResultMain::Exit::Rematch: return "a rematch";
        case PuxmGameResultMain::Exit::WorldMap: return "the world lobby";
        default: return "the versus lobby";
    }
}

}  // namespace

// Values without a case of their own, `MULTI_RESULT_NONE` among them, read "none"; `Show` passes
// that one when there is no session.
const char* ResultTypeName(proto::ResultType type) {
    switch (type) {
        case proto::MULTI_RESULT_KO_WIN: return "KO win";
        case proto::MULTI_RESULT_WIN: return "win";
        case proto::MULTI_RESULT_LOSE: return "lose";
        case proto::MULTI_RESULT_DRAWN: return "drawn";
        default: return "none";
    }
}

// Each subscription is kept in its own slot of `_taps`, which has room for exactly these five. A
// button that is not set leaves its slot empty.
void PuxmGameResultMain::Start() {
    auto bind = [this](std::size_t slot, const engine::Ref<engine::Button>& button, std::function<void()> onTap) {
        if (engine::Button* b = button.Get()) _taps[slot] = b->onClick.Subscribe(std::move(onTap));
    };
    bind(0, promotionBtn, [this] { ShowPromotion(); });
    bind(1, promotionConfirmBtn, [this] { Leave(Exit::Lobby); });
    bind(2, btnLobby, [this] { Leave(Exit::Lobby); });
    bind(3, btnRematch, [this] { Leave(Exit::Rematch); });
    bind(4, btnWorldMap, [this] { Leave(Exit::WorldMap); });
}

// The tap handlers capture `this`, so they must not outlive the screen.
void PuxmGameResultMain::OnDestroy() {
    for (auto& tap : _taps) tap.Dispose();
}

// The field is kept because `ResultData` later disables its panel play.
void PuxmGameResultMain::OnStart(PuxmGameField& gameField) {
    _gameField = engine::Ref<PuxmGameField>(&gameField);
    gameObject().SetActive(false);
}

void PuxmGameResultMain::Show() {
    using Controller = PuxCharacterManager::ControllerType;
    if (_services && _services->placeCharacter) {
        _services->placeCharacter(Controller::Main, PuxCharacterManager::Location::PuxmGameResult);
        _services->placeCharacter(Controller::Match, PuxCharacterManager::Location::PuxmGameResult);
    }
    // Zero marks the hashes as not yet computed, so a later `Show` reuses them.
    if (_animHash_LeagueUp == 0) {
        _animHash_LeagueUp = engine::Animator::StringToHash(kLeagueUpState);
        _animHash_LeagueDown = engine::Animator::StringToHash(kLeagueDownState);
    }
    // The promotion display and the button area start hidden: `ShowPromotion` turns on the first,
    // `CoShowButtons` the second.
    if (engine::Animator* animator = animPromotion.Get()) SetObjectActive(&animator->gameObject(), false);
    SetObjectActive(objBtn, false);
    gameObject().SetActive(true);
    ResultData();
    const proto::MatchingEndInfo* mine = PlayInfo() ? &PlayInfo()->User[0].multiResultData : nullptr;
    const std::int32_t before = mine ? mine->beforleaguegrade() : 0;
    const std::int32_t after = mine ? mine->afterleaguegrade() : 0;
    // Grade 0 counts as no grade, so 0 -> 3 is no league change. Despite its name the flag also
    // covers a demotion: both 3 -> 4 and 4 -> 3 set it.
    _isPromotion = before != after && before != 0 && after != 0;
    engine::Debug::Log(std::string("versus result: shown (") + ResultTypeName(mine ? mine->resulttype() : proto::MULTI_RESULT_NONE) +
                       (_isPromotion ? ", league " + std::to_string(before) + " -> " + std::to_string(after) : "") + ")");
    // A button task still waiting from an earlier `Show` is stopped, so that two never run
    // together.
    StopTask(_buttons);
    _buttons = StartTask(CoShowButtons());
    if (_onShown) _onShown();
}

// The menu and the promotion part exclude each other. Both are set before their shared area
// `objBtn` turns on, so the wrong one does not flash up.
engine::Task PuxmGameResultMain::CoShowButtons() {
    co_await engine::WaitForSeconds(kButtonDelay);
    SetObjectActive(objMenu, !_isPromotion);
    SetObjectActive(objPromotion, _isPromotion);
    SetObjectActive(objBtn, true);
}

// Without a session this only disables the panel play and resets the views; the cards, music and
// rating stay untouched. Past that check `_services` is certain to be set, since `PlayInfo` reads
// through it.
void PuxmGameResultMain::ResultData() {
    StopTask(_countDown);
    if (PuxmGameField* field = _gameField.Get()) field->DisablePanelPlay();
    SetObjectActive(objGameResult, true);
    SetObjectActive(objMaxWin, false);
    GlobalPlayInfo* play = PlayInfo();
    if (play == nullptr) return;
    // A copy, so the reads after `ApplyResultData_Multi` do not depend on what that call does to
    // the session.
    const proto::MatchingEndInfo mine = play->User[0].multiResultData;
    const bool won = mine.resulttype() == proto::MULTI_RESULT_WIN || mine.resulttype() == proto::MULTI_RESULT_KO_WIN;
    // Only the two kinds of win get the win music; a draw plays the losing one.
    _services->sounds.Play(won ? SOUND_GAME_PUXM::GameResult_Win_BGM : SOUND_GAME_PUXM::GameResult_Lose_BGM,
                           SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    // The cards are filled before the result is applied below, so they are set from the session as
    // it stood until then.
    if (PuxmResultUserData* card = resultUserData[0].Get()) card->SetUserData(MULTI_PLAYER_TYPE::PLAYER);
    if (PuxmResultUserData* card = resultUserData[1].Get()) card->SetUserData(MULTI_PLAYER_TYPE::ENEMY);
    const std::int32_t before = play->User[0].mmrPoints.Value();
    play->ApplyResultData_Multi();
    engine::Debug::Log("versus result: mmr " + std::to_string(before) + " -> " +
                       std::to_string(play->User[0].mmrPoints.Value()) + " (" + std::to_string(mine.mmrpoints()) + ")");
    // A knock-out win does not count towards the daily win reward.
    if (mine.resulttype() != proto::MULTI_RESULT_WIN || !objMaxWin) return;
    SetObjectActive(objMaxWin, mine.winrewardmax());
    if (!mine.winrewardmax()) return;
    StopTask(_countDown);
    _countDown = StartTask(CoRemainingTime(mine.winrewardresetremainingtime()));
}

// Starting from 2 the text shows 2, 1 and 0, a second apart, and then stays at 0. A negative start
// writes nothing.
engine::Task PuxmGameResultMain::CoRemainingTime(std::int64_t seconds) {
    co_await engine::NextFrame();
    while (seconds >= 0) {
        if (engine::Text* t = textRemainingTime.Get()) t->text = _services->nextRewardText(seconds);
        co_await engine::WaitForSeconds(1.0);
        --seconds;
    }
}

// Reached from the promotion button for both directions; a grade that did not rise takes the
// "down" branch throughout.
void PuxmGameResultMain::ShowPromotion() {
    GlobalPlayInfo* play = PlayInfo();
    if (play == nullptr) return;
    const proto::MatchingEndInfo& mine = play->User[0].multiResultData;
    SetObjectActive(objGameResult, false);
    engine::Animator* animator = animPromotion.Get();
    // `Show` switched this object off, so it is turned on before `Play` is called on its animator
    // below.
    if (animator) SetObjectActive(&animator->gameObject(), true);
    auto effect = [this](SOUND_GAME_PUXM key) { _services->sounds.Effect(key); };
    effect(SOUND_GAME_PUXM::Result_League);
    // Only the first grade-up reward is shown; an empty list gives 0.
    const std::int32_t reward = mine.gradeuprewarddata_size() > 0 ? mine.gradeuprewarddata(0).quantity() : 0;
    if (PuxmLeagueInfoItem* item = League_AfterInfo.Get()) item->SetLeagueInfoItem_Promotion(mine.afterleaguegrade(), reward);
    const bool up = mine.beforleaguegrade() < mine.afterleaguegrade();
    if (engine::Text* t = textTitle.Get()) {
        t->text = _services->texts.RichText(MS_FILE_TYPE::Scene_Game_Multi, up ? "LeagueUp" : "LeagueDown", t->fontSize);
    }
    if (animator) animator->Play(up ? _animHash_LeagueUp : _animHash_LeagueDown);
    using State = Pux3DModelController::CharacterState;
    if (up) effect(SOUND_GAME_PUXM::Result_League);
    effect(up ? SOUND_GAME_PUXM::League_Up : SOUND_GAME_PUXM::League_Down);
    // Each direction has its own view for the old grade. It gets reward 0, as the amount belongs
    // to the new grade's view.
    if (PuxmLeagueInfoItem* item = (up ? leagueUp_BeforeInfo : leagueDown_BeforeInfo).Get()) {
        item->SetLeagueInfoItem_Promotion(mine.beforleaguegrade(), 0);
    }
    if (_services->forceMainState) _services->forceMainState(up ? State::JUMP : State::GROGGY);
    // The emptiness test must come first, since `front()` on an empty list is undefined.
    const std::vector<CharacterInfo> mineCharacters = play->GetCharacterInfo_FromMulti(0);
    if (!mineCharacters.empty() && static_cast<int>(mineCharacters.front().characterCode.Value()) == 35 &&
        _services->scaleMainModel) {
        _services->scaleMainModel(0.9f);
    }
    engine::Debug::Log(std::string("versus result: league ") + (up ? "up " : "down ") +
                       std::to_string(mine.beforleaguegrade()) + " -> " + std::to_string(mine.afterleaguegrade()));
    if (_onPromotion) _onPromotion();
}

// With a league change the key waits until the confirm button stands at exactly full scale, so at
// 0.98 it is still ignored. Otherwise it works once `CoShowButtons` has turned the button area on.
bool PuxmGameResultMain::BackKeyActs() const {
    if (_isPromotion) {
        const engine::Button* confirm = promotionConfirmBtn.Get();
        return confirm && confirm->transform().localScale.x == 1.0f;
    }
    return objBtn && objBtn->activeInHierarchy();
}

void PuxmGameResultMain::Update() {
    if (_services && _services->backKeyDown && _services->backKeyDown() && BackKeyActs()) Leave(Exit::Lobby);
}

void PuxmGameResultMain::Leave(Exit exit) {
    // One leave at a time: a second tap while the answer is awaited is dropped.
    if (_leaving || !_services || !_services->leaveRoom) return;
    // Set before the call: if the answer came from inside `leaveRoom`, setting it afterwards would
    // undo the reset in `OnLeft` and block later leaves.
    _leaving = true;
    engine::Debug::Log(std::string("versus result: leaving for ") + ExitName(exit));
    // Only the lobby exit shows the spinner, and `OnLeft` hides it under the same condition; the
    // two must stay paired.
    if (exit == Exit::Lobby) {
        _services->indicator.Show(INDICATOR_TYPE::MINI);
        _services->sounds.Effect(SOUND_COMMON::Click_1);
    }
    // The answer may come after the screen is gone, so it holds a reference that is checked rather
    // than a bare `this`.
    _services->leaveRoom([alive = engine::Ref<PuxmGameResultMain>(this), exit](bool left) {
        if (PuxmGameResultMain* self = alive.Get()) self->OnLeft(exit, left);
    });
}

// The flag and the spinner are reset before the outcome is looked at, so a failed leave can be
// tried again and its notice is not shown under a spinner.
void PuxmGameResultMain::OnLeft(Exit exit, bool left) {
    _leaving = false;
    if (exit == Exit::Lobby) {
        _services->indicator.Hide();
        if (_services->placeCharacter) {
            _services->placeCharacter(PuxCharacterManager::ControllerType::Match, PuxCharacterManager::Location::None);
        }
    }
    // Returning here leaves the session state and the scene as they are. The title and message are
    // literal texts, hence the file type `None`.
    if (!left) {
        engine::Debug::Log("versus result: leaving the room failed; the result stays");
        PopupMsgBox::Args notice;
        notice.TitleFile = MS_FILE_TYPE::None;
        notice.Title = kLeaveErrorTitle;
        notice.MessageFile = MS_FILE_TYPE::None;
        notice.Message = kLeaveErrorText;
        notice.Style = PopupMsgBox::Style::Ok;
        _services->boxes.OpenMessageBox(notice);
        return;
    }
    GlobalPlayInfo* play = PlayInfo();
    // Every way out ends the match's session state: a stale end signal would
    // end the next match at its start, and a friend battle is over either way.
    if (play) {
        play->multiGameEnd.Clear();
        play->isFriendBattle = false;
    }
    engine::Debug::Log(std::string("versus result: to ") + ExitName(exit));
    // Lobby and rematch load the same scene; only the game state, `WaitingRoom` or `Rematch`,
    // tells them apart. Without a session the scene still changes.
    switch (exit) {
        case Exit::Lobby:
            _services->scenes.GoToScene(SCENE_TYPE::PuxmMainScene);
            if (play) play->SetGameState(GameState::WaitingRoom);
            break;
        case Exit::Rematch:
            _services->scenes.GoToScene(SCENE_TYPE::PuxmMainScene);
            if (play) play->SetGameState(GameState::Rematch);
            break;
        case Exit::WorldMap:
            _services->scenes.GoToLobby();
            if (play) play->SetGameState(GameState::None);
            break;
    }
}

}  // namespace tavor
