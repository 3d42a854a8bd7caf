/*
 * Finds and caches a component's rectangle, and switches objects on or off, skipping absent or
 * destroyed objects and calls that change nothing.
 */
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

engine::RectTransform* MonoBehaviourUI::RectTransform() {
    if (!rectTransform) rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    return rectTransform.Get();
}

void MonoBehaviourUI::SetObjectActive(engine::GameObject* obj, bool active) {
    if (!obj || !obj->IsAlive()) return;
    if (obj->activeSelf() != active) obj->SetActive(active);
}

}  // namespace tavor
