/*
 * Counts combos and redraws the gauge, count text and effects after each change. AddCombo is the
 * centre: it may refuse on map or game state, then updates the count, draws through SetData, plays
 * a sound and tests the threshold. Reaching the threshold starts a task that darkens the gauge
 * segment by segment and ends by drawing 0, while the count itself runs on. Bind has to come first
 * where state checks and sounds are wanted, since both pointers start as null. The warning frame
 * at the end refuses to show in the same two bonus states.
 */
#include "board/game/PuxGameCombo.h"

#include <string>

#include "app/play/GlobalPlayInfo.h"
#include "engine/Engine.h"

namespace tavor {

void PuxGameCombo::Bind(const GlobalPlayInfo* playInfo, PuxSound* sound) {
    _playInfo = playInfo;
    _sound = sound;
}

void PuxGameCombo::Restart(const engine::Ref<engine::GameObject>& object) {
    if (!object) return;
    // Off and then on, so that whatever starts on enabling starts afresh; the object ends active
    // even if it was hidden before.
    object->SetActive(false);
    object->SetActive(true);
}

void PuxGameCombo::OnGameReady() {
    _comboMaxTime = _comboCurTime = 0.0f;
    _maxComboCount = _comboCount = 0;
    _comboBonusCount = _nextComboBonusCount = kComboBonusCount;
    SetData(0);
    if (comboCreationRainbow) comboCreationRainbow->gameObject().SetActive(false);
}

bool PuxGameCombo::AddCombo(std::int32_t addCombo) {
    if (_playInfo) {
        const MapInfo* map = _playInfo->PuxMapData.get();
        if (map && map->mapType == proto::GAME_MAP_TYPE_STAGE && _firstRainbowPillBegin &&
            map->mainIndex < _firstRainbowPillBegin->mainIndex)
            return false;
        const GameState state = _playInfo->gameState.Value();
        if (state == GameState::LastBonus || state == GameState::HiddenStageReward) return false;
    }
    _comboCount += addCombo;
    SetData(_comboCount);
    _maxComboCount = std::max(_maxComboCount, _comboCount);
    PlayComboSound();

    if (_playInfo && _playInfo->gameMode.Value() == proto::GAME_MODE_MULTI) return false;

    if (_comboCount != 0 && _comboBonusCount != 0 && _comboCount >= _nextComboBonusCount) {
        // One step only: from 6, adding 9 gives 15 and moves the threshold from 7 to 14, so the
        // next AddCombo(1), at 16, reports a threshold again.
        _nextComboBonusCount += _comboBonusCount;
        StopThresholdAnimation();
        // An inactive counter skips the animation but still reports the threshold.
        if (gameObject().activeInHierarchy()) _coAniCreateRainbowPill = StartTask(AniCreateRainbowPill());
        return true;
    }
    // A fade still running would end in SetData(0) and wipe the count just drawn.
    StopThresholdAnimation();
    return false;
}

void PuxGameCombo::ResetCombo() {
    // The largest count is left alone, so it spans the resets since OnGameReady.
    _comboCount = 0;
    _nextComboBonusCount = _comboBonusCount;
    SetData(0);
    _comboMaxTime = _comboCurTime = 0.0f;
}

void PuxGameCombo::SetData(std::int32_t value) {
    if (comboAnimation) Restart(engine::Ref<engine::GameObject>(&comboAnimation->gameObject()));
    if (twaCG) {
        twaCG->ResetToBeginning();
        twaCG->PlayForward();
    }
    if (!comboObj.empty()) {
        std::int32_t shown = 0;
        // The gauge shows the place within the current round of 7: a count of 10 lights 3
        // segments, while 14 lights all 7 rather than none. The test for 0 also guards the modulo.
        if (value >= 1 && _comboBonusCount != 0) {
            shown = value % _comboBonusCount;
            if (shown == 0) shown = _comboBonusCount;
        }
        for (std::size_t i = 0; i < comboObj.size(); ++i) {
            const auto& segment = comboObj[i];
            const bool on = static_cast<std::int32_t>(i) < shown;
            if (segment && segment->activeSelf() != on) segment->SetActive(on);
        }
    }
    if (value > 0) {
        for (const auto& p : efParticle)
            if (p) p->SetActive(true);
        for (const auto& t : objComboTrail)
            if (t) t->SetActive(false);
        if (textCombo) textCombo->text = std::to_string(value);
        // The count display hides at 0 and has to come back with the next combo.
        if (comboCountObj && !comboCountObj->activeSelf()) comboCountObj->SetActive(true);
    } else if (comboCountObj && comboCountObj->activeSelf()) {
        comboCountObj->SetActive(false);
    }
}

void PuxGameCombo::PlayComboSound() {
    if (!_sound) return;
    // Count 3 gives Combo_1 + 2, so the enumerators from Combo_1 on must stay consecutive; a count
    // outside 1 to 9 plays Combo_10.
    const SOUND_GAME_PUX key = _comboCount >= 1 && _comboCount <= 9
                                   ? static_cast<SOUND_GAME_PUX>(static_cast<std::int32_t>(SOUND_GAME_PUX::Combo_1) +
                                                                 _comboCount - 1)
                                   : SOUND_GAME_PUX::Combo_10;
    _sound->PlaySound(key, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
}

engine::Task PuxGameCombo::AniCreateRainbowPill() {
    if (comboCreationRainbow) Restart(engine::Ref<engine::GameObject>(&comboCreationRainbow->gameObject()));
    for (const auto& segment : comboObj) {
        if (segment) segment->SetActive(false);
        // The wait runs for empty slots too, so 7 entries take about 0.35 seconds.
        co_await engine::WaitForSeconds(kSegmentStepSeconds);
    }
    SetData(0);
}

bool PuxGameCombo::IsThresholdAnimationRunning() const {
    return engine::Engine::Instance().tasks().IsRunning(_coAniCreateRainbowPill);
}

std::int32_t PuxGameCombo::LitSegments() const {
    std::int32_t lit = 0;
    for (const auto& segment : comboObj)
        if (segment && segment->activeSelf()) ++lit;
    return lit;
}

void PuxGameCombo::StopThresholdAnimation() {
    if (_coAniCreateRainbowPill.valid()) StopTask(_coAniCreateRainbowPill);
    _coAniCreateRainbowPill = {};
}

void PuxWarningFrame::Show() {
    if (_playInfo) {
        const GameState state = _playInfo->gameState.Value();
        // This only refuses to show; a frame already visible when such a state begins stays until
        // Hide.
        if (state == GameState::LastBonus || state == GameState::HiddenStageReward) return;
    }
    if (gameObject().activeSelf()) return;
    gameObject().SetActive(true);
    if (tween) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void PuxWarningFrame::Hide() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

}  // namespace tavor
