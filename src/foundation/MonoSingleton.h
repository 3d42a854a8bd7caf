#pragma once
// One shared component per class, found in the loaded scenes or created on
// first use, and kept across scene changes:
//
//   class PopupManager : public MonoSingleton<PopupManager> { ... };
//   PopupManager::Inst()->Open(...);
//
// Threading: main thread only; no lock is taken.
//
// The object created for the component is named after the class's full name
// with '.' between namespaces (`tavor.PopupManager`), or after `T::TypeName()`
// when the class provides that static function.
//
// The shared reference reads as empty once its component is destroyed. The
// destruction hook (OnDestroy) empties it whichever component of class T is
// destroyed; a class overriding OnDestroy calls this one to keep that.
// Nothing stops a second component of class T from existing beside the
// shared one.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/TypeName.h"

namespace tavor {

namespace detail {

// Shared by MonoSingleton (kKeep true) and MonoUISingleton (kKeep false).
template <class T, class Base, bool kKeep>
class SceneSingleton : public Base {
public:
    // The shared component: the stored one while it lives; otherwise the
    // first active component of class T in the loaded scenes, or a new
    // object carrying one. On that path (only) the object is marked to
    // survive scene changes when kKeep. nullptr only if a new component
    // destroyed itself at once.
    static T* Inst() {
        if (s_instance) return s_instance.Get();
        s_instance = engine::Ref<T>(engine::FindObjectOfType<T>());
        if (!s_instance) {
            engine::GameObject* go = engine::GameObject::Create(engine::TypeName<T>());
            T* created = go->template AddComponent<T>();
            // Awake may already have stored it through Inst().
            if (!s_instance) s_instance = engine::Ref<T>(created);
        }
        if constexpr (kKeep) {
            if (s_instance) engine::DontDestroyOnLoad(s_instance.Get());
        }
        return s_instance.Get();
    }
    // True while the stored component lives.
    static bool IsExist() { return static_cast<bool>(s_instance); }
    // The stored component, or nullptr; never searches or creates.
    static T* GetInstance() { return s_instance.Get(); }
    // Asks the engine to destroy the stored component (not its object) and
    // empties the reference at once. Nothing when there is none.
    static void Destroy() {
        if (!s_instance) return;
        engine::Destroy(s_instance.Get());
        s_instance.Reset();
    }

protected:
    // The destruction hook.
    void OnDestroy() override { s_instance.Reset(); }

    inline static engine::Ref<T> s_instance;
};

}  // namespace detail

template <class T>
class MonoSingleton : public detail::SceneSingleton<T, engine::Component, true> {};

}  // namespace tavor
