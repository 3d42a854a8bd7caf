/*
 * Sets the score label and starts the one-shot flow, which the combo label shares through
 * GoAndDestroy.
 */
#include "stage/widgets/ScoreFlowComponent.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tavor {

engine::TaskHandle GoAndDestroy(FlowUIComponent& flow, engine::Vector3 position, float scale) {
    engine::Transform& t = flow.transform();
    t.localScale = {scale, scale, 1.0f};
    t.SetPosition(position);
    // Must precede Go: the flow is a task, and an inactive object cannot run one.
    flow.gameObject().SetActive(true);
    // Looked up again at the end, since the object may be gone by then.
    engine::Ref<engine::GameObject> self(&flow.gameObject());
    return flow.FlowUIComponent::Go([self] {
        if (engine::GameObject* obj = self.Get()) engine::Destroy(obj);
    });
}

engine::TaskHandle ScoreFlowComponent::Go(engine::Vector3 position, float scale, std::int32_t score) {
    return Go(position, scale, "+" + std::to_string(score));
}

engine::TaskHandle ScoreFlowComponent::Go(engine::Vector3 position, float scale, const std::string& text) {
    if (engine::Text* label = scoreText.Get()) label->text = text;
    return GoAndDestroy(*this, position, scale);
}

}  // namespace tavor
