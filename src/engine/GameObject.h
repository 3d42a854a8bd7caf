#pragma once
// A named object of the scene tree: an active flag, a Transform and
// components.
//
// Threading: main thread only.
//
// Objects are created by the engine (`GameObject::Create`,
// `Engine::CreateObject`, `Instantiate`) and owned by it; hold them through
// `Ref<GameObject>` wherever they may be destroyed behind your back.
// An object lives either in a scene or in the template store
// (`Resources::CreatePrototype`); store objects are never active in the
// hierarchy, so their components get no lifecycle calls.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace tavor::engine {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    // A new active object at the end of `parent`'s children, or a root of
    // the active scene when `parent` is nullptr.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool activeSelf() const { return _activeSelf; }
    // Active itself, every ancestor active, and in a scene (kept up to date
    // by every change of an active flag, a parent or a scene).
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Object layer (engine/render/Layers.h), 0..31; 0 when created and kept
    // by copies. Other values are refused with an error.
    int layer() const { return _layer; }
    void SetLayer(int layer);

    // Tag that colliders are told apart by ("Player"); "Untagged" when
    // created and kept by copies.
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    Transform& transform() const;
    // nullptr for objects of the template store.
    Scene* scene() const { return _scene; }

    // Adds a component of class T (constructed from `args`), runs its
    // OnAttached and, when the object is active in the hierarchy, its Awake
    // and OnEnable before returning. Transforms cannot be added.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        static_assert(!std::is_base_of_v<Transform, T>, "every object already has its Transform");
        std::unique_ptr<Component> c(new T(std::forward<Args>(args)...));
        c->_cloner = &CopyAs<T>;
        return static_cast<T*>(Attach(std::move(c)));
    }

    // First component of class T or a class derived from it; nullptr if none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (!c->IsAlive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (!c->IsAlive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object, then its descendants depth first; only objects active in
    // the hierarchy unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& o) { return (found = o.GetComponent<T>()) != nullptr; });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        AppendComponentsInChildren(out, includeInactive);
        return out;
    }
    // GetComponentsInChildren into `out` (appended), so a caller can keep
    // one list and reuse its storage.
    template <class T>
    void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            for (const auto& c : o._components) {
                if (!c->IsAlive()) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
            return false;
        });
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->ParentObject()) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Every live component, the Transform first.
    std::vector<Component*> components() const;

private:
    friend class Engine;
    friend class SceneManager;
    friend class Transform;
    GameObject(std::string name, Scene* scene);

    template <class T>
    static std::unique_ptr<Component> CopyAs(const Component& original) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::unique_ptr<Component>(new T(static_cast<const T&>(original)));
        } else {
            return nullptr;
        }
    }

    Component* Attach(std::unique_ptr<Component> component);
    std::vector<GameObject*> Subtree(bool includeInactive) const;
    // This object, then its descendants depth first in child order (only
    // children active themselves unless `includeInactive`), until `visit`
    // answers true; true when it did. Nothing is allocated.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const {
        if (visit(*this)) return true;
        const size_t n = ChildCount();
        for (size_t i = 0; i < n; ++i) {
            const GameObject& k = Child(i);
            if ((includeInactive || k._activeSelf) && k.VisitSubtree(includeInactive, visit)) return true;
        }
        return false;
    }
    size_t ChildCount() const;
    const GameObject& Child(size_t i) const;
    const GameObject* ParentObject() const;

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    int _layer = 0;
    std::string _tag = "Untagged";
    bool _destroying = false;  // its destruction is being carried out
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the Transform
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace tavor::engine
