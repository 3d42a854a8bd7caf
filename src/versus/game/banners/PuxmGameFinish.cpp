/*
 * Switches the end banners and runs the timed path from a banner to the result screen as two
 * chained tasks. OnStart has to come first, since it stores the field that the sequence needs and
 * the later steps read. The three Show calls for banners each switch on one part and off the other
 * two, then hand over to StartEndSequence. EndSequence reads the game state once, waits out the
 * banner and starts OutCome as a task of its own, which reads the result, poses the characters and
 * calls showResult last.
 */
#include "versus/game/banners/PuxmGameFinish.h"

#include "app/play/GlobalPlayInfo.h"
#include "assets/text/Localization.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "versus/game/banners/PuxmGameOutcome.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {

namespace {

template <class C>
void ShowFinishPart(const engine::Ref<C>& ref, bool active) {
    if (C* c = ref.Get()) c->gameObject().SetActive(active);
}

// Overload resolution prefers this non-template version for GameObject references, which are
// switched directly instead of through a component's object.
void ShowFinishPart(const engine::Ref<engine::GameObject>& ref, bool active) {
    if (engine::GameObject* o = ref.Get()) o->SetActive(active);
}

// Any other result type, like a missing play session in OutCome, takes the lose sound and the
// "lose" log line.
bool IsMyWin(proto::ResultType type) {
    return type == proto::MULTI_RESULT_KO_WIN || type == proto::MULTI_RESULT_WIN;
}

}  // namespace

void PuxmGameFinish::DeclareRequired(RequiredHooks& hooks) const {
    if (_doors) {
        hooks.Need("showResult", _doors->showResult);
    } else {
        hooks.NeedIf("doors", false);
    }
    hooks.Need("gameOutcome", gameOutcome.Get());
}

// Both handles are checked because the outcome is a separate task: EndSequence finishes right
// after starting it, while the outcome still has its own waits ahead.
bool PuxmGameFinish::IsRunningSequence() const {
    const engine::TaskRunner& tasks = engine::Engine::Instance().tasks();
    return tasks.IsRunning(_coSequence) || tasks.IsRunning(_coOutCome);
}

void PuxmGameFinish::OnStart(PuxmGameField& gameField) {
    _gameField = engine::Ref<PuxmGameField>(&gameField);
    Init();
}

// Stops both tasks before hiding the parts, so a sequence left from an earlier match cannot show
// the outcome or call showResult in the next one.
void PuxmGameFinish::Init() {
    StopTask(_coSequence);
    StopTask(_coOutCome);
    gameObject().SetActive(false);
    ShowFinishPart(finishAnimator, false);
    ShowFinishPart(timesUpAnimator, false);
    ShowFinishPart(goOutGame, false);
    ShowFinishPart(gameOutcome, false);
}

void PuxmGameFinish::ShowWidget() { gameObject().SetActive(true); }

void PuxmGameFinish::ShowFinish() {
    ShowWidget();
    ShowFinishPart(timesUpAnimator, false);
    ShowFinishPart(finishAnimator, true);
    ShowFinishPart(goOutGame, false);
    if (PuxmGameField* field = _gameField.Get()) {
        if (PuxmGameBoardMiniMap* mini = field->enemyGameBoard.Get()) ShowFinishPart(mini->animPinch, false);
        StartEndSequence();
    }
    if (_doors) _doors->sounds.Effect(SOUND_GAME_PUXM::Play_Finish);
}

void PuxmGameFinish::ShowTimesUp() {
    ShowWidget();
    ShowFinishPart(finishAnimator, false);
    ShowFinishPart(timesUpAnimator, true);
    ShowFinishPart(goOutGame, false);
    StartEndSequence();
}

void PuxmGameFinish::ShowOutGame(const std::string& message) {
    ShowWidget();
    if (_doors) _doors->sounds.Effect(SOUND_MAIN_PUXM::Matching_TimeOut);
    ShowFinishPart(goOutGame, true);
    if (engine::Text* text = textOutGame.Get()) text->text = Localization::ConvertToRichText(message, text->fontSize);
    ShowFinishPart(finishAnimator, false);
    ShowFinishPart(timesUpAnimator, false);
    // The state decides whether the message leads anywhere: without a field, without a play
    // session or in None, the message stays up and no result screen follows.
    const PuxmGameField* field = _gameField.Get();
    const GlobalPlayInfo* info = field ? field->PlayInfo() : nullptr;
    if (info && info->gameState.Value() != GameState::None) StartEndSequence();
}

void PuxmGameFinish::StartEndSequence() {
    if (!_gameField.Get()) {
        CLog::WRN("versus finish: no field; the end sequence does not run");
        return;
    }
    // The widget is activated before the task starts because the sequence ends when the widget is
    // hidden; this matters to callers that come here without showing a banner first.
    ShowWidget();
    StopTask(_coSequence);
    _coSequence = StartTask(EndSequence());
}

engine::Task PuxmGameFinish::EndSequence() {
    PuxmGameField* field = _gameField.Get();
    if (!field) co_return;
    if (PuxmGameBoardMiniMap* mini = field->enemyGameBoard.Get()) mini->SetCondition(false);
    const GlobalPlayInfo* info = field->PlayInfo();
    const GameState state = info ? info->gameState.Value() : GameState::None;
    // Decided before the first wait, so a later state change does not alter the timing. Counted
    // from here, a normal end poses the characters after 1 + 1 + 0.5 = 2.5 s and opens the result
    // screen at 5 s; the out-game case takes 4.5 s and 7 s.
    const bool outGame = state == GameState::OutEnemy || state == GameState::NetworkError_Lose;
    engine::Debug::Log("versus end: sequence after " + GameStateName(state));
    co_await engine::WaitForSeconds(outGame ? kOutGameSeconds : kBannerSeconds);
    ShowFinishPart(goOutGame, false);
    co_await engine::WaitForSeconds(kBeforeOutcomeSeconds);
    ShowOutCome();
}

void PuxmGameFinish::ShowOutCome() {
    StopTask(_coOutCome);
    _coOutCome = StartTask(OutCome());
}

engine::Task PuxmGameFinish::OutCome() {
    co_await engine::WaitForSeconds(kOutcomeLeadSeconds);
    // Looked up after the wait, as the field may have gone meanwhile; the poses are then skipped,
    // but the sound and the result screen still follow.
    PuxmGameField* field = _gameField.Get();
    const GlobalPlayInfo* info = field ? field->PlayInfo() : nullptr;
    if (PuxmGameOutcome* outcome = gameOutcome.Get(); outcome && field) outcome->SetOutCome(*field);
    const bool win = info && IsMyWin(info->User[0].multiResultData.resulttype());
    engine::Debug::Log(std::string("versus end: outcome ") + (win ? "win" : "lose"));
    if (_doors) _doors->sounds.Effect(win ? SOUND_GAME_PUXM::GameResult_Win : SOUND_GAME_PUXM::GameResult_Lose);
    co_await engine::WaitForSeconds(kOutcomeSeconds);
    ShowFinishPart(gameOutcome, false);
    engine::Debug::Log("versus end: the result screen");
    if (_doors && _doors->showResult) _doors->showResult();
}

}  // namespace tavor
