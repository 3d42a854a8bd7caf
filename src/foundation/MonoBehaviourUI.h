#pragma once
// The base of the game's interface components.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

class MonoBehaviourUI : public engine::Component {
public:
    MonoBehaviourUI() = default;
    // A copy looks up its own rectangle.
    MonoBehaviourUI(const MonoBehaviourUI& other) : engine::Component(other) {}

    // The rectangle component of this object: looked up on first use and
    // cached; a destroyed rectangle counts as absent and is looked up again.
    // nullptr when the object has none.
    engine::RectTransform* RectTransform();

    // Sets `obj`'s own active flag when obj is present and the flag differs.
    static void SetObjectActive(engine::GameObject* obj, bool active);
    static void SetObjectActive(const engine::Ref<engine::GameObject>& obj, bool active) {
        SetObjectActive(obj.Get(), active);
    }

protected:
    engine::Ref<engine::RectTransform> rectTransform;
};

}  // namespace tavor
