#pragma once
// The launcher view below the board: the cool-time gauge that fills while a
// pill waits in the launcher, the idle and launch particles, and the forced
// launch the tutorials ask for. The field it serves is set at game ready.
//
// Gauge: each fixed step in Play the value grows by
// Δt / (cool time − speed-ups + skill increase); a step that would come out
// negative uses 0.1 instead, and a zero denominator adds nothing (no
// division by zero). While a tutorial runs the value stays 0.
//
// Threading: main thread only (the fixed step).
#include "engine/ui/Image.h"
#include "engine/Object.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxGameField;

class PuxGameLauncher : public MonoBehaviourUI {
public:
    static constexpr float kNegativeStep = 0.1f;

    PuxGameLauncher() = default;
    PuxGameLauncher(const PuxGameLauncher& other) : MonoBehaviourUI(other) {}

    void OnGameReady(PuxGameField& gameField);
    // Restarts the launch particle and hides the idle one.
    void ShowLaucherParticle();
    void ShowIdleParticle();
    // Whether the missions hold the gauge back; the single-player launcher
    // overrides it.
    virtual bool CheckMission() const { return false; }
    // The gauge step (the fixed step calls it).
    void GaugeStep(float deltaTime);
    // The value one step adds for a cool time less the speed-ups.
    static float GaugeIncrement(float deltaTime, float denominator);

    PuxGameField* GameField() const { return gameField.Get(); }

    engine::Ref<engine::Image> imgCoolTime;
    engine::Ref<engine::GameObject> pillIdleEffect;
    engine::Ref<engine::GameObject> pillLaunchEffect;
    engine::Ref<PuxGameField> gameField;

protected:
    void FixedUpdate() override;
};

}  // namespace tavor
