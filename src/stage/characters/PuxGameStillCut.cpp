/*
 * Plays a character's skill cut-in and releases the game after a delay, as two independent tasks.
 * OnInit builds the hidden cut-in object from the character's template, and ShowStillCut reveals
 * it and starts both tasks. AniEndCheck hides the object when its animation ends, while
 * ActiveSkillCheck runs the release.
 */
#include "stage/characters/PuxGameStillCut.h"

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GameServerRequests.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tavor {

std::optional<SOUND_GAME_PUXS> PuxGameStillCut::StillCutSound(proto::CharacterCode code) {
    switch (static_cast<std::int32_t>(code)) {
        case 1: return SOUND_GAME_PUXS::Skill_StillCut_Quillo;
        case 2: return SOUND_GAME_PUXS::Skill_StillCut_Shelvik;
        case 3: return SOUND_GAME_PUXS::Skill_StillCut_Brisa;
        case 4: return SOUND_GAME_PUXS::Skill_StillCut_Panvo;
        case 5: return SOUND_GAME_PUXS::Skill_StillCut_Fennup;
        default: return std::nullopt;
    }
}

void PuxGameStillCut::OnDestroy() {
    StopTask(_coAniEndCheck);
    StopTask(_coActiveSkillCheck);
    _callBack = nullptr;
}

// Leaves a waiting release running, so changing the character does not cancel its END signal or
// callback.
void PuxGameStillCut::OnInit(proto::CharacterCode characterCode) {
    _characterCode = characterCode;
    // The end check of an earlier cut-in must not hide this one.
    StopTask(_coAniEndCheck);
    if (engine::GameObject* previous = _stillCutObject.Get()) engine::Engine::Instance().Destroy(previous);
    _stillCutObject.Reset();
    _aniStillCutCharacter.Reset();
    const auto index = static_cast<std::size_t>(characterCode);
    // With 5 templates, code 4 is the last usable one; code 5 returns here with both references
    // already cleared.
    if (characterCode < 0 || index >= stillCutTemplates.size()) return;
    const engine::GameObject* original = stillCutTemplates[index].Get();
    if (!original) return;
    engine::GameObject* made = engine::Engine::Instance().Instantiate(*original, &transform());
    if (!made) return;
    _stillCutObject = engine::Ref<engine::GameObject>(made);
    _aniStillCutCharacter = engine::Ref<engine::Animator>(made->GetComponentInChildren<engine::Animator>(true));
    made->SetActive(false);
}

void PuxGameStillCut::ShowStillCut(std::function<void()> callBack, float toActiveDelayTime) {
    gameObject().SetActive(true);
    if (engine::GameObject* cut = _stillCutObject.Get()) cut->SetActive(true);
    // Stored before the tasks start, because a delay of zero or less reaches the callback without
    // suspending.
    _callBack = std::move(callBack);
    StopTask(_coAniEndCheck);
    _coAniEndCheck = StartTask(AniEndCheck());
    StopTask(_coActiveSkillCheck);
    _coActiveSkillCheck = StartTask(ActiveSkillCheck(toActiveDelayTime));
}

engine::Task PuxGameStillCut::AniEndCheck() {
    if (const auto sound = StillCutSound(_characterCode); sound && _services) _services->sounds.Effect(*sound);
    if (!_aniStillCutCharacter.Get()) co_return;
    for (;;) {
        // Looked up again after each frame, since the cut-in can be destroyed while the task
        // waits.
        engine::Animator* animator = _aniStillCutCharacter.Get();
        // A normalizedTime of 0.5 is halfway through the clip; 1.0 is one full pass.
        if (!animator || animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f) break;
        co_await engine::NextFrame();
    }
    if (engine::GameObject* cut = _stillCutObject.Get()) cut->SetActive(false);
}

engine::Task PuxGameStillCut::ActiveSkillCheck(float delay) {
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    // The state returns to Play before END is sent and the callback runs, so the callback already
    // sees the released game.
    if (_services && _services->playInfo) _services->playInfo->SetGameState(GameState::Play);
    if (_services && _services->server) {
        proto::GameSkillSig sig;
        sig.set_state(proto::GameSkillSig::DR_QUILLO_SKILL_STATE_END);
        _services->server->Send(sig);
    }
    if (_callBack) {
        // Calls a copy, because the callback may start another cut-in, which replaces _callBack
        // while it is still executing.
        const std::function<void()> callBack = _callBack;
        callBack();
    }
}

}  // namespace tavor
