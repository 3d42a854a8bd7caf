/*
 * Runs the cloud's show and hide cycle as a task over the block. SetBlockStatus starts it, OnBreak
 * stops it, and in between CloudCycle checks the owner and its block again after its timed waits,
 * since either may change meanwhile. SetShown is the step that tells the owner, whose effects
 * depend on the cloud.
 */
#include "board/pieces/status/PuxGameBlockStatusCloud.h"

#include "board/pieces/PuxGameBlockObj.h"
#include "engine/Engine.h"

namespace tavor {

void PuxGameBlockStatusCloud::Clear() { PuxGameBlockStatusObj::Clear(); }

void PuxGameBlockStatusCloud::Init(PuxGameBlockObj& owner, engine::Transform* parent) {
    PuxGameBlockStatusObj::Init(owner, parent);
    _isShowCloud = true;
}

void PuxGameBlockStatusCloud::SetBlockStatus() {
    PuxGameBlockStatusObj::SetBlockStatus();
    // The old task has to end first, or two cycles would drive the same cloud.
    StopCycle();
    _cycle = StartTask(CloudCycle());
}

bool PuxGameBlockStatusCloud::OnBreak(const PuxUpdateBreak::Data& data) {
    PuxGameBlockStatusObj::OnBreak(data);
    ReturnToPool();
    StopCycle();
    return true;
}

bool PuxGameBlockStatusCloud::IsCycling() const { return engine::Engine::Instance().tasks().IsRunning(_cycle); }

void PuxGameBlockStatusCloud::StopCycle() {
    StopTask(_cycle);
    _cycle = {};
}

bool PuxGameBlockStatusCloud::OwnerActive() const {
    const PuxGameBlockObj* owner = blockObj.Get();
    return owner && owner->gameObject().activeInHierarchy();
}

bool PuxGameBlockStatusCloud::OwnerHasBlock() const {
    const PuxGameBlockObj* owner = blockObj.Get();
    return owner && owner->Block() && owner->Block()->Type() != proto::BLOCK_TYPE_NONE;
}

void PuxGameBlockStatusCloud::SetShown(bool shown) {
    // The flag is set before the refresh, so that the owner's effects are worked out from the new
    // state.
    _isShowCloud = shown;
    if (PuxGameBlockObj* owner = blockObj.Get()) owner->RefreshEffect();
}

engine::Task PuxGameBlockStatusCloud::WaitForPlay() {
    while (PlayState() != GameState::Play) co_await engine::NextFrame();
}

// With a cloudHideTime of 3 and a cloudShowTime of 2, the cloud stands for 3 seconds and is gone
// for 2, not counting the waits for play.
engine::Task PuxGameBlockStatusCloud::CloudCycle() {
    for (;;) {
        if (!IsUsing() || !OwnerActive()) co_return;
        PlayAnimState(_animHash_ShowCloud, "AN_Block_Cloud_Start", 0.0f);
        SetShown(true);
        PlaySound(SOUND_GAME_PUX::Gimmick_Cloud_Show, SOUND_DATA_TYPE::EffectSingle);
        co_await WaitForPlay();
        // The block may have gone during the wait for play; the time is then 0, and the check
        // after the wait ends the cycle.
        const float hideTime = OwnerHasBlock() ? blockObj->Block()->blockData.cloudHideTime : 0.0f;
        co_await engine::WaitForSeconds(hideTime);
        if (!IsUsing() || !OwnerActive() || !OwnerHasBlock()) co_return;
        PlayAnimState(_animHash_HideCloud, "AN_Block_Cloud_End", 0.0f);
        PlaySound(SOUND_GAME_PUX::Gimmick_Cloud_Hide, SOUND_DATA_TYPE::Effect);
        co_await WaitForPlay();
        SetShown(false);
        const float showTime = OwnerHasBlock() ? blockObj->Block()->blockData.cloudShowTime : 0.0f;
        co_await engine::WaitForSeconds(showTime);
        if (!IsUsing() || !OwnerActive() || !OwnerHasBlock()) co_return;
    }
}

}  // namespace tavor
