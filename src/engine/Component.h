#pragma once
// The base of every component: a piece of behaviour or state carried by a
// `GameObject`.
//
// Threading: main thread only.
//
// Lifecycle, driven by the engine (Engine.h has the frame order):
// - `OnAttached`: once, right after the component joins its object (through
//   `AddComponent` or as part of a copy), whether or not the object is active.
// - `Awake`: once, the first time the object is active in the hierarchy (at
//   once from `AddComponent` when it already is). Runs even when disabled.
// - `OnEnable` / `OnDisable`: each time the component becomes / stops being
//   active and enabled (object active in the hierarchy and `enabled()`).
// - `Start`: once, before the first FixedUpdate or Update the component gets.
// - `FixedUpdate`, `Update`, `LateUpdate`: while active and enabled.
// - `OnDestroy`: when its destruction takes effect, if `Awake` ran. After it
//   the component's `lifetime()` ends and its tasks are stopped.
// Hooks may create, change and destroy objects, this one included.
//
// Deactivating the object (not just disabling the component) stops the
// component's tasks, as starting a task needs an active object.
//
// Copies (`Instantiate`) use the class's copy constructor, recorded when the
// component was added. A class whose state must not be copied as is defines
// its copy constructor (or deletes it: copying an object that carries such a
// component leaves that component out and logs an error). The base's copy
// keeps only `enabled`. After a whole hierarchy is copied, `OnCopied` lets a
// component re-point references into the original hierarchy at the copy.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/tasks/Lifetime.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor::engine {

class GameObject;
class Transform;

// Originals of a copied hierarchy (objects and components) to their copies.
using CopyMap = std::unordered_map<const Object*, Object*>;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Awake done, object active in the hierarchy and enabled.
    bool isActiveAndEnabled() const { return _live; }

    // Tasks owned by this component; they end when it is destroyed or its
    // object is deactivated. Refused (error logged, invalid handle) while the
    // object is not active in the hierarchy.
    TaskHandle StartTask(Task task);
    bool StopTask(TaskHandle handle);
    void StopAllTasks();

    // Ends when the component is destroyed.
    Lifetime& lifetime() { return _lifetime; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // `map.at(original)` as T, or `original` itself when it is not part of
    // the copied hierarchy.
    template <class T>
    static T* Remap(const CopyMap& map, T* original) {
        if (!original) return nullptr;
        auto it = map.find(original);
        return it == map.end() ? original : dynamic_cast<T*>(it->second);
    }
    // The same for a reference.
    template <class T>
    static Ref<T> Remap(const CopyMap& map, const Ref<T>& original) {
        return Ref<T>(Remap(map, original.Raw()));
    }
    // Every reference of `refs` re-pointed the same way.
    template <class T>
    static void RemapAll(const CopyMap& map, std::vector<Ref<T>>& refs) {
        for (Ref<T>& r : refs) r = Remap(map, r);
    }

protected:
    Component() = default;
    Component(const Component& other) : Object(other), _enabled(other._enabled), _cloner(other._cloner) {}

    virtual void OnAttached() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCopied(const CopyMap& map) { (void)map; }

private:
    friend class Engine;
    friend class GameObject;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // OnEnable delivered without a matching OnDisable
    bool _started = false;
    bool _destroying = false;    // no more Awake/OnEnable
    bool _onDestroyDone = false;
    bool _isCamera = false;      // told once, when it joins its object
    // Its place in the engine's list of live components, when listed.
    std::uint32_t _liveIndex = UINT32_MAX;
    Cloner _cloner = nullptr;
    Lifetime _lifetime;
};

}  // namespace tavor::engine

// Component's member templates are defined there.
#include "engine/GameObject.h"
