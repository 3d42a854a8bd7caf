/*
 * Implements the object's side of the scene tree, leaving creation, attachment and lifecycle work
 * to the process-wide engine. Parent and child queries go through the object's Transform, so the
 * tree links live there and not here.
 */
#include "engine/GameObject.h"

#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::engine {

GameObject::GameObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Instance().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf) return;
    _activeSelf = active;
    Engine& engine = Engine::Instance();
    // The cached flags must be recomputed first, because Refresh picks the hooks to run from them.
    // Template store objects have no scene, so they skip it.
    engine.UpdateActiveInHierarchy(*this);
    if (_scene) engine.Refresh(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("SetLayer: layer " + std::to_string(layer) + " on '" + _name + "' is outside 0..31");
        return;
    }
    _layer = layer;
}

Transform& GameObject::transform() const { return *_transform; }

const GameObject* GameObject::ParentObject() const {
    Transform* p = _transform->parent();
    return p ? &p->gameObject() : nullptr;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    return Engine::Instance().AttachComponent(*this, std::move(component));
}

size_t GameObject::ChildCount() const { return _transform->children().size(); }

const GameObject& GameObject::Child(size_t i) const { return _transform->children()[i]->gameObject(); }

std::vector<GameObject*> GameObject::Subtree(bool includeInactive) const {
    std::vector<GameObject*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    std::vector<GameObject*> stack{const_cast<GameObject*>(this)};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        const auto& kids = o->_transform->children();
        // Children are pushed last to first so that the first is popped next: children A and B,
        // with C under A, come out as A, C, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            GameObject& k = (*it)->gameObject();
            // The start was checked above, so a child's own flag suffices; skipping a child drops
            // its whole subtree.
            if (includeInactive || k._activeSelf) stack.push_back(&k);
        }
    }
    return out;
}

// The list borrows its pointers; `_components` keeps ownership.
std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    for (const auto& c : _components) {
        if (c->IsAlive()) out.push_back(c.get());
    }
    return out;
}

}  // namespace tavor::engine
