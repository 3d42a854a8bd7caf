#pragma once
// A fade-and-drift pop-up (score and combo pop-ups derive from it): the main
// curve drives the alpha, the X and Y curves the offset from the start
// position, scaled by the object's scale.
//
// Threading: main thread only; the flow is a task of the component.
#include <functional>

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/values/FromToCurve.h"
#include "ui/widgets/SmallWidgets.h"

namespace tavor {

class FlowUIComponent : public AlphaUIComponent {
public:
    // Runs the flow from the current place; `onEnd` runs once after it.
    engine::TaskHandle Go(std::function<void()> onEnd = {});

    FromToCurve mainAlphaCurve = FromToCurve::Default();
    FromToCurve positionXCurve = FromToCurve::Default();
    FromToCurve positionYCurve = FromToCurve::Default();

private:
    engine::Task Flow(engine::Vector2 start, engine::Vector2 scale, std::function<void()> onEnd);
};

}  // namespace tavor
