#pragma once
// Small helpers many screens share: item codes from ids, vector and angle
// conversions, removing an object's children, setting a label's text or
// showing a component's object, and resetting or playing animations by
// position.
//
// Threading: main thread only (the object and animation helpers); the
// conversions are pure.
#include <string>

#include "Common.pb.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

namespace engine {
class Text;
}  // namespace engine

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct ItemInfo {
    // `itemId` when it is a defined item code, else ITEM_CODE_NONE (10000).
    static proto::ItemCode ConvertToItemCode(int itemId);
};

struct MathUtils {
    // Component by component 1 / x; no guard against 0.
    static engine::Vector3 InverseVector(engine::Vector3 input);
};

struct MathExtensions {
    // Degrees 0..360 into -180..180: angle - 360 above 180.
    static float ToSignedAngle(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }
    // angle + 360 below 0.
    static float ToUnsignedAngle(float angle) { return angle < 0.0f ? angle + 360.0f : angle; }
};

struct UIHelper {
    // Detaches and destroys every child; the children go at the end of the
    // frame, but the transform has none from the call on.
    static void DestroyAllChildren(engine::Transform& transform);
    // The label's text; nothing for an absent or destroyed label.
    static void SetText(const engine::Ref<engine::Text>& label, std::string text);
    // Shows or hides the component's object (MonoBehaviourUI::SetObjectActive);
    // nothing for a null pointer or an absent or destroyed handle.
    template <class T>
    static void ShowComponent(const engine::Ref<T>& component, bool shown) {
        if (T* c = component.Get()) MonoBehaviourUI::SetObjectActive(&c->gameObject(), shown);
    }
    template <class T>
    static void ShowComponent(T* component, bool shown) {
        if (component) MonoBehaviourUI::SetObjectActive(&component->gameObject(), shown);
    }
};

struct AnimationExtensions {
    // Rewinds, plays, samples and stops: the animation rests on its first frame.
    static void ResetToBeginning(engine::Animation& anim);
    // Plays state number `index` (0-based, in the animation's order) by its
    // name, logging "{index} == {name} " at error level first; nothing for
    // an index outside the states.
    static void Play(engine::Animation& anim, int index);
};

}  // namespace tavor
