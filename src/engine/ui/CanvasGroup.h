#pragma once
// Fades and blocks a whole interface subtree.
//
// Threading: main thread only.
#include "engine/Component.h"

namespace tavor::engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // When set, groups further up do not affect this subtree.
    bool ignoreParentGroups = false;

    // False when an enabled group on `object` or above (up to a group that
    // ignores its parents) is not interactable.
    static bool GroupsAllowInteraction(const GameObject& object);
    // The same for `blocksRaycasts`: false when pointers pass through.
    static bool GroupsAllowRaycasts(const GameObject& object);
};

}  // namespace tavor::engine
