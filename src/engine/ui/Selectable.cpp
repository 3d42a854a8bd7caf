#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace tavor::engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

namespace {

// False when an enabled group on `object` or above, up to one that ignores
// its parents, fails `allows`.
template <class Allows>
bool GroupsAllow(const GameObject& object, Allows allows) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!allows(*g)) return false;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}

}  // namespace

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    return GroupsAllow(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::GroupsAllowRaycasts(const GameObject& object) {
    return GroupsAllow(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace tavor::engine
