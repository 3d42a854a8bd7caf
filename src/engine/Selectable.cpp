/*
 * Decides whether a control accepts input: its own flag and active state come first, then the
 * enabled groups from its object upwards.
 */
#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"

namespace tavor::engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // The climb stops only after this object's other groups are checked, so one can still
            // refuse.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}

}  // namespace tavor::engine
