#pragma once
// A board frame of the versus game that shakes when lines or a skill hit
// that side: the own board's grid and the opponent's mini-map grid.
//
// A shake restarts the shake tween; 0.5 s (scaled game time) after the last
// shake the frame is back at the tween's start and the tween stops.
//
// Threading: main thread only. The return is a task of this component.
#include "engine/Object.h"
#include "engine/animation/TweenComponents.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/RectTransform.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxmGameBaseGrid : public MonoBehaviourUI {
public:
    static constexpr double kShakeSeconds = 0.5;

    PuxmGameBaseGrid() = default;
    PuxmGameBaseGrid(const PuxmGameBaseGrid&) = delete;

    engine::Ref<engine::TweenPosition> shakeTween;

    void ShakeBoard();
    bool IsShaking() const;

private:
    engine::Task CoShakeEnd();

    engine::TaskHandle _coTimeCheck;
};

class PuxmGamePlayerGrid : public PuxmGameBaseGrid {
public:
    engine::Ref<engine::RectTransform> rtPlayerGrid;
};

}  // namespace tavor
