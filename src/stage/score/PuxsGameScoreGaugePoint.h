#pragma once
// One star of the score gauge: an unlit and a lit star at the x of its
// threshold along the gauge. `OriginPosition` is the template position, the
// base of every re-layout for another gauge length.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxsGameScoreGaugePoint : public MonoBehaviourUI {
public:
    PuxsGameScoreGaugePoint() = default;
    // A copy takes the template's stars and origin (a copy of a laid-out
    // point keeps the template position, not where the layout moved it).
    PuxsGameScoreGaugePoint(const PuxsGameScoreGaugePoint& other)
        : MonoBehaviourUI(other),
          OriginPosition(other.OriginPosition),
          blankObj(other.blankObj),
          starObj(other.starObj),
          _originTaken(other._originTaken) {}

    // The rectangle's anchored position, taken once (on Awake or first use).
    engine::Vector2 Origin();
    // Shows the unlit star and places the point at `goalScore` / `maxScore`
    // of its own width (x 0 and GoalScore 0 when maxScore is below 1).
    void OnInit(std::int32_t goalScore, std::int32_t maxScore);
    // Lights the star and plays its sound through `onAchieve` (when set).
    void Achieve();
    void Hide();
    bool IsAchieved() const;

    engine::Vector2 OriginPosition;
    engine::Ref<engine::GameObject> blankObj;
    engine::Ref<engine::GameObject> starObj;
    std::int32_t GoalScore = 0;
    // Set by the gauge: the star's sound.
    std::function<void()> onAchieve;

protected:
    void Awake() override { Origin(); }
    void OnCopied(const engine::CopyMap& map) override {
        blankObj = Remap(map, blankObj);
        starObj = Remap(map, starObj);
    }

private:
    bool _originTaken = false;
};

}  // namespace tavor
