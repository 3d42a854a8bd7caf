#pragma once
// The star gauge of the score widget: a fill towards the play score, with
// the stage's star thresholds (`rule.goalScore`, ascending) as points along
// it. A full gauge is 1.05 times the last threshold.
//
// A stage without thresholds has no gauge: `maxScore` stays 0, every point
// stays hidden and neither the animation nor the fixed setting runs.
//
// The animation lights at most one star a frame, in threshold order, and at
// most the first three; a star lit once (`achieveCount`) is not lit again by
// a later animation. `OnFinished` is raised when an animation reaches its
// goal, and its listeners are dropped after each raise.
//
// Threading: main thread only; the animation is a task of the component and
// raises `OnFinished` inside the engine's task pass.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/RequiredHooks.h"
#include "roles/Sounds.h"
#include "stage/score/PuxsGameScoreGaugePoint.h"

namespace tavor {

// Listeners of a completed gauge animation, told the gauge tip's position.
class GaugeCompleteEvent {
public:
    void AddListener(std::function<void(engine::Vector3)> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t ListenerCount() const { return _listeners.size(); }
    // Listeners added during the raise are kept for the next one.
    void Invoke(engine::Vector3 position) {
        const auto listeners = _listeners;
        for (const auto& l : listeners) l(position);
    }

private:
    std::vector<std::function<void(engine::Vector3)>> _listeners;
};

struct PuxsGameScoreGaugeServices {
    // The stars' sound.
    Sounds& sounds;
    // The stage map (`PuxMapData`) and the play score (`User[0].score`).
    // Required.
    GlobalPlayInfo* playInfo = nullptr;

    void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("playInfo", playInfo); }
};

class PuxsGameScoreGauge : public engine::Component, public HookOwner {
public:
    static constexpr float DefaultGaugeLength = 350.0f;
    static constexpr float MaxScoreRate = 1.05f;
    // Fraction of a full gauge filled per second.
    static constexpr float FillRate = 0.7f;
    static constexpr std::int32_t MaxAnimatedStars = 3;

    PuxsGameScoreGauge() = default;
    // A copy takes the template's widgets and listeners; no animation, no
    // services.
    PuxsGameScoreGauge(const PuxsGameScoreGauge& other);

    void SetServices(PuxsGameScoreGaugeServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxsGameScoreGauge"; }
    void DeclareRequired(RequiredHooks& hooks) const override { S().DeclareRequired(hooks); }

    // 1000/2000/3000 → 3149: the product is taken in single precision.
    static std::int32_t MaxScoreOf(const std::vector<std::int32_t>& goalScore);

    void OnInit(float gaugeLength);
    void SetScoreGauge();
    void SetScoreGaugeFixed();
    void SetGaugeLength(float length);
    // The stage has thresholds to show.
    bool HasScale() const { return maxScore > 0; }
    float Fill() const { return _fill; }
    bool IsAnimating() const { return scoreAniEnumerator.valid(); }

    GaugeCompleteEvent OnFinished;
    engine::Ref<engine::Image> imgGauge;
    std::vector<engine::Ref<PuxsGameScoreGaugePoint>> scoreGaugePoint;
    std::int32_t achieveCount = 0;
    engine::TaskHandle scoreAniEnumerator;
    std::int32_t maxScore = 0;
    engine::Ref<engine::RectTransform> _rect;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    const MapInfo* Map() const;
    float PlayScoreValue() const;
    bool CanShow() const;
    void SetFill(float fill);
    void StopAnimation();
    // Point i, when i is below the points set up for the stage.
    PuxsGameScoreGaugePoint* Point(std::int32_t i) const;
    bool StarDue(float value) const;
    engine::Task ScoreAni(float goal);

    // The installed services; until then silent ones with nothing set.
    const PuxsGameScoreGaugeServices& S() const;

    std::optional<PuxsGameScoreGaugeServices> _services;
    float _fill = 0.0f;
    // Points set up by the last OnInit: both fewer points and fewer
    // thresholds bound it.
    std::int32_t _pointCount = 0;
};

}  // namespace tavor
