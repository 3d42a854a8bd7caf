#pragma once
// A floating score text: "+" and the score (or any text) at a world
// position, faded and moved once by the flow curves, then its object is
// destroyed.
//
// Threading: main thread only; the flow is a task of the component.
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Text.h"
#include "ui/widgets/render/FlowUIComponent.h"

namespace tavor {

class ScoreFlowComponent : public FlowUIComponent {
public:
    engine::TaskHandle Go(engine::Vector3 position, float scale, std::int32_t score);
    engine::TaskHandle Go(engine::Vector3 position, float scale, const std::string& text);

    engine::Ref<engine::Text> scoreText;

protected:
    void OnCopied(const engine::CopyMap& map) override {
        FlowUIComponent::OnCopied(map);
        scoreText = Remap(map, scoreText);
    }
};

// Shows the object at `position` with scale (scale, scale, 1) and runs the
// flow of `flow`, destroying the object at its end.
engine::TaskHandle GoAndDestroy(FlowUIComponent& flow, engine::Vector3 position, float scale);

}  // namespace tavor
