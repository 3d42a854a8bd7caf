#pragma once
// Runs a callback when the object's direct children change (added, removed
// or reordered). The engine has no such hook, so the child list is compared
// at the end of every frame while the component is active.
//
// Threading: main thread only; the callback runs in LateUpdate.
#include <functional>
#include <vector>

#include "engine/Transform.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class RecvChildrenChangedEvent : public MonoBehaviourUI {
public:
    // Keeps the callback and runs it at once when `startEvent`.
    void AddAction(bool startEvent, std::function<void()> onAction);

    std::function<void()> action;

protected:
    void OnEnable() override { _children = transform().children(); }
    void LateUpdate() override;

private:
    std::vector<engine::Transform*> _children;
};

}  // namespace tavor
