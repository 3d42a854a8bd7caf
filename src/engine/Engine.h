#pragma once
// The frame loop and the owner of everything in the engine: the clock, the
// task runner, input, scenes, resources and every object.
//
// Threading: main thread only, every entry point. Nothing here locks.
//
// One frame, `Frame(unscaledDelta)`:
//  1. time.BeginFrame(unscaledDelta); the application events queued since
//     the last frame are delivered (app/Application.h)
//  2. input.BeginFrame(); the frame's injected events go, in injection order,
//     each to the event system (pointer events, events/EventSystem.h), the
//     input router (if set) and the input listeners
//  3. Start of components not yet started
//  4. each fixed step due: BeginFixedStep; FixedUpdate of every active
//     enabled component in scene order; fixed-step callbacks; EndFixedStep
//  5. Start of components not yet started (those made by fixed steps)
//  6. Update, in scene order
//  7. tasks.Tick()
//  8. LateUpdate, in scene order; then every active and enabled camera
//     renders its image (render/Camera.h), in ascending depth
//  9. end of frame: pending destructions, then the scene loading step
//     (SceneManager.h), then the destructions that step asked for
// Start runs before a component's first FixedUpdate and Update; a component
// made during steps 5 to 9 starts in the next frame. A pass visits the
// components active and enabled when it began and skips those that stopped
// being so meanwhile.
//
// The passes and the cameras read one list of the live components in scene
// order (the cameras among them in a second list), kept between frames: any
// change that can alter it (a component enabled or disabled, an object
// activated, deactivated, created, destroyed, moved in the tree or to
// another scene) marks it stale, and the next pass walks the scenes again.
// A frame in which nothing changed walks no scene tree.
//
// Destruction: `Destroy` marks the object (`IsPendingDestroy`) and the
// destruction takes effect at the end of the frame: OnDisable (if enabled)
// for the object and its whole subtree, then OnDestroy (if awoken), then the
// lifetimes end, the tasks stop and the memory goes; `Ref`s read absent from
// then on. Destroying a GameObject destroys its children; destroying a
// component leaves its object. A Transform cannot be destroyed on its own.
//
// Copies: `Instantiate(original, parent)` copies the object and its subtree:
// names (the root's with "(Clone)" appended: "Coin" -> "Coin(Clone)"),
// active flags, transform state and each component by its copy constructor
// (Component.h). The copy goes under `parent` (or becomes a root of the
// active scene); then OnCopied and OnAttached run on every copied component,
// then Awake/OnEnable where active.
//
// Exceptions thrown by component hooks are caught and logged with
// `Debug::LogException`; the engine's state stays whole.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/Time.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/events/EventSystem.h"

namespace tavor::engine {

class Camera;

class Engine {
public:
    // The process-wide engine, made on first use.
    static Engine& Instance();
    // Destroys every object (with OnDisable/OnDestroy), task, scene and
    // resource and starts a fresh engine with a new clock. References to
    // the old engine's parts (time(), tasks(), ...) are invalid afterwards.
    static void ResetForTests();

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return _time; }
    TaskRunner& tasks() { return _tasks; }
    Input& input() { return _input; }
    SceneManager& scenes() { return _scenes; }
    Resources& resources() { return _resources; }
    Screen& screen() { return _screen; }
    Application& application() { return _application; }
    EventSystem& eventSystem() { return _eventSystem; }

    // Runs one frame (see the file comment). Refused (logged) when called
    // from inside a frame.
    void Frame(double unscaledDelta);
    // n frames of 1 / targetFrameRate seconds, or of `delta` seconds.
    void RunFrames(int n);
    void RunFrames(int n, double delta);
    // Runs frames until `predicate` holds (checked before each frame) and
    // returns true; false, with an error logged, when it still does not hold
    // after `maxFrames` frames. `delta` < 0: 1 / targetFrameRate.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& predicate, int maxFrames, double delta = -1);

    // Frames per second the host aims at; 60 unless set. Values below 1 are
    // ignored.
    int targetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps);
    bool inFrame() const { return _inFrame; }

    // Routes each of the frame's input events (before the input listeners);
    // the interface layer hit-tests pointers here.
    void SetInputRouter(std::function<void(const InputEvent&)> router) { _inputRouter = std::move(router); }
    // Called in every fixed step after the FixedUpdate pass, in order added.
    Subscription AddFixedStepCallback(std::function<void()> callback);

    // A new active object: under `parent`, or a root of the active scene (of
    // the scene being built, while a scene builder runs).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // nullptr (logged) when `original` or `parent` is destroyed.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // As above, filling `map` with every original object and component and
    // its copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent, CopyMap& map);

    // Nothing for nullptr or an object already destroyed or marked.
    void Destroy(Object* object);
    // Carries the destruction out now (tools and tests).
    void DestroyImmediate(Object* object);
    // Moves a root object (and its subtree) to the persistent scene. For a
    // component, its object. Non-root objects are refused with a warning.
    void DontDestroyOnLoad(Object* object);

    template <class T>
    T* FindObjectOfType() const {
        return _scenes.FindObjectOfType<T>();
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        return _scenes.FindObjectsOfType<T>();
    }

    // Live objects, template store included.
    size_t objectCount() const { return _objects.size(); }
    size_t pendingDestroyCount() const { return _pendingDestroy.size(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend class SceneManager;
    friend class Resources;
    friend class Camera;

    enum class Pass { FixedUpdate, Update, LateUpdate };

    // Object creation in a given scene (nullptr: template store); linked
    // under `parent` (or as a root) only when `link`.
    GameObject* NewObject(std::string name, Scene* scene, Transform* parent, bool link = true);
    Component* AttachComponent(GameObject& object, std::unique_ptr<Component> component);
    GameObject* CopyTree(const GameObject& original, Scene* scene, CopyMap& map,
                         std::vector<Component*>& copied);
    // Brings the lifecycle state of a subtree / component in line with the
    // active flags (Awake, OnEnable, OnDisable, task stops).
    void Refresh(GameObject& root);
    void Refresh(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void FinalizeComponent(Component& component);
    void FreeObject(GameObject& object);
    void ProcessPendingDestroy();
    // Scene tree links. Each keeps the subtree's scene and cached
    // active-in-hierarchy state in line and marks the live lists stale.
    void Unlink(GameObject& object);
    void Link(GameObject& object, Transform* parent, Scene* scene);
    // Recomputes the cached activeInHierarchy of `root` (from its parent)
    // and of its subtree.
    void UpdateActiveInHierarchy(GameObject& root);

    // The live lists (see the file comment).
    void MarkLiveStale() {
        _liveStale = true;
        _startsDue = true;
    }
    // Walks the scenes again when the lists are stale. Never while a pass
    // reads them: a pass's list stays as it was when the pass began.
    void RefreshLiveLists();
    // The live, enabled cameras whose destruction is not pending, in scene
    // order, into `out` (cleared first). Camera::CollectCameras orders them.
    void CollectLiveCameras(std::vector<Camera*>& out);
    void StartPending();
    void RunPass(Pass pass);
    // Runs one hook, logging what it throws.
    template <class F>
    static void Guard(F&& hook);
    void Shutdown();

    Time _time;
    TaskRunner _tasks{_time};
    Input _input;
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> _objects;
    SceneManager _scenes{*this};
    // Live components in scene order; an entry is nulled when its component
    // is destroyed, so a pass in progress never reaches freed memory.
    std::vector<Component*> _liveComponents;
    std::vector<Camera*> _liveCameras;
    bool _liveStale = true;
    // Some live component may still wait for its Start.
    bool _startsDue = true;
    // A pass (Start or update) is reading _liveComponents.
    bool _inPass = false;
    std::vector<GameObject*> _walkStack;
    std::vector<GameObject*> _activeStack;
    std::vector<Camera*> _frameCameras;
    // Refresh(GameObject&)'s lists, one per nesting depth, and its walk.
    std::deque<std::vector<Ref<Component>>> _refreshLists;
    std::size_t _refreshDepth = 0;
    std::vector<GameObject*> _refreshStack;
    Resources _resources{*this};
    Screen _screen;
    Application _application{*this};
    EventSystem _eventSystem;
    std::vector<Ref<Object>> _pendingDestroy;
    std::function<void(const InputEvent&)> _inputRouter;
    struct FixedCallback {
        uint64_t id;
        // Shared, so that a step holds it without copying the function.
        std::shared_ptr<const std::function<void()>> callback;
    };
    std::shared_ptr<std::vector<FixedCallback>> _fixedCallbacks = std::make_shared<std::vector<FixedCallback>>();
    // The ids a fixed step runs, kept for the next step.
    std::vector<uint64_t> _fixedIds;
    uint64_t _nextCallbackId = 1;
    int _targetFrameRate = 60;
    bool _inFrame = false;
    bool _shutDown = false;
};

// Shortcuts to the process-wide engine.
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Engine::Instance().Instantiate(original, parent);
}
// Copies the component's object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    CopyMap map;
    if (!Engine::Instance().Instantiate(component.gameObject(), parent, map)) return nullptr;
    auto it = map.find(&component);
    return it == map.end() ? nullptr : dynamic_cast<T*>(it->second);
}
inline void Destroy(Object* object) { Engine::Instance().Destroy(object); }
inline void DestroyImmediate(Object* object) { Engine::Instance().DestroyImmediate(object); }
inline void DontDestroyOnLoad(Object* object) { Engine::Instance().DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType() {
    return Engine::Instance().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    return Engine::Instance().FindObjectsOfType<T>();
}

}  // namespace tavor::engine
