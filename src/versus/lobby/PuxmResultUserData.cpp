/*
 * Extends the matching card with the match result: SetUserData writes the rewards at once and
 * starts CoResult, which adds the outcome after the delay.
 */
#include "versus/lobby/PuxmResultUserData.h"

#include "app/play/GlobalPlayInfo.h"
#include "engine/Engine.h"
#include "foundation/values/TextFormat.h"

namespace tavor {

bool PuxmResultUserData::IsResultRunning() const { return engine::Engine::Instance().tasks().IsRunning(_coResult); }

void PuxmResultUserData::SetUserData(MULTI_PLAYER_TYPE type) {
    if (engine::Text* t = textGainPoint.Get()) SetObjectActive(&t->gameObject(), false);
    SetObjectActive(objReward, false);
    PuxmMatchingUserData::SetUserData(type);
    _animHash_Win = engine::Animator::StringToHash(kWinState);
    _animHash_Lose = engine::Animator::StringToHash(kLoseState);
    // Ends a step still waiting from an earlier fill, so an old result cannot overwrite the new
    // one. This comes before the session check and so also applies when there is no session.
    StopTask(_coResult);
    GlobalPlayInfo* play = services() ? services()->play : nullptr;
    if (play == nullptr) return;
    const proto::MatchingEndInfo& result = play->User[type == MULTI_PLAYER_TYPE::ENEMY ? 1 : 0].multiResultData;
    if (engine::Text* t = textRewardKey.Get()) t->text = FormatText(" +{0}", result.getkeycount());
    if (engine::Text* t = textRewardGold.Get()) {
        // Starts from zero so that a result without a coin reward shows +0 rather than the text of
        // an earlier fill.
        t->text = FormatText(" +{0}", 0);
        for (const auto& reward : result.rewarddata()) {
            if (reward.itemtype() == proto::ITEM_TYPE_COIN) t->text = FormatText(" +{0}", reward.quantity());
        }
    }
    _coResult = StartTask(CoResult(type, result));
}

// The result is taken by value: the task outlives the call, and its copy stays intact if the
// session's data changes during the wait.
engine::Task PuxmResultUserData::CoResult(MULTI_PLAYER_TYPE type, proto::MatchingEndInfo result) {
    co_await engine::WaitForSeconds(kResultDelay);
    const bool winner = result.resulttype() < proto::MULTI_RESULT_LOSE;
    using State = Pux3DModelController::CharacterState;
    if (_result.pose) _result.pose(type, winner ? State::JUMP : State::GROGGY);
    if (engine::Animator* animator = animUserResult.Get()) animator->Play(winner ? _animHash_Win : _animHash_Lose);
    if (engine::Text* t = textGainPoint.Get()) {
        // With the default formats, a win with 15 points reads " +15", while the losing format
        // adds no sign of its own.
        t->text = FormatText(winner ? _strGetPoint : _strLosePoint, result.mmrpoints());
    }
}

}  // namespace tavor
