/*
 * Go captures the starting position and scale, then Flow fades and moves the object once a frame
 * until the main curve's duration has passed, and finally calls onEnd.
 */
#include "ui/widgets/render/FlowUIComponent.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/Transform.h"

namespace tavor {

engine::TaskHandle FlowUIComponent::Go(std::function<void()> onEnd) {
    engine::RectTransform* rt = RectTransform();
    const engine::Vector2 start = rt ? rt->anchoredPosition : engine::Vector2{};
    const engine::Vector3 s = transform().localScale;
    return StartTask(Flow(start, {s.x, s.y}, std::move(onEnd)));
}

// Parameters are taken by value because the coroutine keeps using them across frames, after Go has
// returned.
engine::Task FlowUIComponent::Flow(engine::Vector2 start, engine::Vector2 scale, std::function<void()> onEnd) {
    const engine::Time& clock = engine::Engine::Instance().time();
    float elapsed = 0.0f;
    for (;;) {
        elapsed += static_cast<float>(clock.deltaTime());
        const float duration = mainAlphaCurve.duration;
        // Progress is stretched over each position curve: 0.5 s into a 2 s main curve gives 0.25,
        // which samples a 4 s X curve at 1 s.
        const float p = duration > 0 ? std::min(elapsed / duration, 1.0f) : 1.0f;
        SetAlpha(mainAlphaCurve.Evaluate(elapsed));
        if (engine::RectTransform* rt = RectTransform()) {
            rt->anchoredPosition = {start.x + positionXCurve.Evaluate(p * positionXCurve.duration) * scale.x,
                                    start.y + positionYCurve.Evaluate(p * positionYCurve.duration) * scale.y};
        }
        // Testing after the drawing lets the end position be applied first; a zero duration
        // finishes in the first pass.
        if (elapsed >= duration) break;
        co_await engine::NextFrame();
    }
    if (onEnd) onEnd();
}

}  // namespace tavor
