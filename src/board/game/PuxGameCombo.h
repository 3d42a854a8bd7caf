#pragma once
// The combo counter of the play panel and its display: a running count of
// the game's combos, a gauge of `_comboBonusCount` segments, the count text,
// and a threshold every `_comboBonusCount` combos in single play, on which
// the board puts a rainbow one-pill into the preview.
//
// The count lives from game ready to the next reset and never times out.
// Thresholds move one step per AddCombo however far the count jumped.
//
// Before the stage where the first-rainbow-pill tutorial begins, combos are
// not counted; with no such tutorial entry (or no begin stage) they always
// are.
//
// Threading: main thread only. The threshold animation is a task of this
// component; starting one stops the previous one.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "engine/animation/Animation.h"
#include "engine/animation/TweenComponents.h"
#include "proto/rules/StageIds.h"
#include "rules/PuxSound.h"

namespace tavor {

class GlobalPlayInfo;

class PuxGameCombo : public engine::Component {
public:
    static constexpr std::int32_t kComboBonusCount = 7;
    static constexpr double kSegmentStepSeconds = 0.05;

    // ---- Scene data (set by the panel that holds the counter) ----
    std::vector<engine::Ref<engine::GameObject>> comboObj;
    engine::Ref<engine::GameObject> comboCountObj;
    engine::Ref<engine::Text> textCombo;
    std::vector<engine::Ref<engine::GameObject>> efParticle;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::TweenAlpha> twaCG;
    engine::Ref<engine::Animation> comboAnimation;
    engine::Ref<engine::Animation> comboCreationRainbow;
    std::vector<engine::Ref<engine::GameObject>> objComboTrail;

    // The play session (stage, state, mode) and the sound door; neither is
    // owned, both must outlive the counter. Without a play info nothing is
    // refused on stage or state; without a sound door nothing plays.
    void Bind(const GlobalPlayInfo* playInfo, PuxSound* sound);
    // The begin stage of the tutorial entry DemoRainbowPill; none when the
    // entry is absent or has no begin stage.
    void SetFirstRainbowPillTutorialBegin(std::optional<StageId> begin) { _firstRainbowPillBegin = begin; }

    void OnGameReady();
    // Adds combos; true when a threshold was reached.
    bool AddCombo(std::int32_t addCombo);
    void ResetCombo();
    void SetData(std::int32_t value);
    void PlayComboSound();
    engine::Task AniCreateRainbowPill();
    // Called by the board each step; the counter keeps no timers of its own.
    void OnFixedUpdate(float /*deltaTime*/) {}
    void SetGauge(std::int32_t /*value*/) {}

    std::int32_t GetComboCount() const { return _comboCount; }
    std::int32_t GetMaxComboCount() const { return _maxComboCount; }
    std::int32_t NextComboBonusCount() const { return _nextComboBonusCount; }
    bool IsThresholdAnimationRunning() const;
    // Segments lit now.
    std::int32_t LitSegments() const;

private:
    void StopThresholdAnimation();
    static void Restart(const engine::Ref<engine::GameObject>& object);

    const GlobalPlayInfo* _playInfo = nullptr;
    PuxSound* _sound = nullptr;
    std::optional<StageId> _firstRainbowPillBegin;

    std::int32_t _comboCount = 0;
    std::int32_t _nextComboBonusCount = kComboBonusCount;
    float _comboMaxTime = 0.0f;
    float _comboCurTime = 0.0f;
    std::int32_t _maxComboCount = 0;
    std::int32_t _comboBonusCount = kComboBonusCount;
    engine::TaskHandle _coAniCreateRainbowPill;
};

// The flashing danger frame of the play panel; decides nothing itself.
class PuxWarningFrame : public engine::Component {
public:
    engine::Ref<engine::TweenAlpha> tween;

    void Bind(const GlobalPlayInfo* playInfo) { _playInfo = playInfo; }
    // Not during the last-bonus and hidden-reward phases; a frame already
    // shown is not touched.
    void Show();
    void Hide();

private:
    const GlobalPlayInfo* _playInfo = nullptr;
};

}  // namespace tavor
