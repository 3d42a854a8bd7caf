// Sections: instance and shutdown; frame loop; live lists; object creation
// and copies; lifecycle (Refresh); destruction; scene-tree links.
#include "engine/Engine.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/Debug.h"
#include "engine/app/MainThreadQueue.h"
#include "engine/TypeName.h"
#include "engine/render/Camera.h"

namespace tavor::engine {

namespace {

// Runs one hook; what it throws is logged and goes no further.
template <class F>
void Guarded(F&& hook) {
    try {
        hook();
    } catch (const std::exception& e) {
        Debug::LogException(e.what());
    } catch (...) {
        Debug::LogException("unknown exception in a component hook");
    }
}

Engine*& Slot() {
    // Never deleted at exit: component hooks may still log during static
    // destruction otherwise.
    static Engine* engine = nullptr;
    return engine;
}

// Every object of the subtree, depth first, as handles.
std::vector<Ref<GameObject>> SubtreeRefs(GameObject& root) {
    std::vector<Ref<GameObject>> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.emplace_back(o);
        const auto& kids = o->transform().children();
        // Pushed in reverse so that the first child is popped first: a root A with children B and
        // C gives A, B, C.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return out;
}

}  // namespace

// ---- instance and shutdown -------------------------------------------------

Engine& Engine::Instance() {
    Engine*& e = Slot();
    if (!e) e = new Engine();
    return *e;
}

void Engine::ResetForTests() {
    Engine*& e = Slot();
    if (e) {
        // Hooks run during the shutdown still reach the old engine.
        e->Shutdown();
        // The destructor calls `Shutdown` again, which returns at once because `_shutDown` is
        // already set.
        delete e;
    }
    e = new Engine();
}

// The walk stacks hold the pending siblings of a scene walk; room for a busy
// scene keeps a frame from growing them.
Engine::Engine() {
    _walkStack.reserve(1024);
    _activeStack.reserve(1024);
}

Engine::~Engine() { Shutdown(); }

void Engine::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    // Queued destructions can be dropped, as the steps below take down whatever objects exist,
    // queued or not.
    _pendingDestroy.clear();
    _scenes.Shutdown();
    // Template-store objects and anything left.
    for (int pass = 0; pass < 8 && !_objects.empty(); ++pass) {
        // The roots are gathered as handles before any is destroyed: `DestroyNow` erases from
        // `_objects`, which must not happen while it is being walked, and a hook of one root may
        // destroy another. Hooks may also create objects, hence the repeated passes.
        std::vector<Ref<GameObject>> roots;
        for (auto& [ptr, obj] : _objects) {
            if (!obj->transform().parent()) roots.emplace_back(obj.get());
        }
        for (auto& r : roots) {
            if (GameObject* o = r.Get()) DestroyNow(*o);
        }
    }
    // Tasks of components ended with their components; this stops the ones that remain.
    _tasks.StopEverything();
}

void Engine::SetTargetFrameRate(int fps) {
    // Values below 1 are ignored, because `RunFrames` and `RunUntil` divide by this rate.
    if (fps >= 1) _targetFrameRate = fps;
}

Subscription Engine::AddFixedStepCallback(std::function<void()> callback) {
    const uint64_t id = _nextCallbackId++;
    // The function sits behind a shared pointer so that `Frame` can hold it during the call, even
    // if it removes itself from the list.
    _fixedCallbacks->push_back({id, std::make_shared<const std::function<void()>>(std::move(callback))});
    // The weak pointer lets a subscription end after the engine is gone: the lock then fails and
    // nothing is removed.
    return Subscription([weak = std::weak_ptr<std::vector<FixedCallback>>(_fixedCallbacks), id] {
        if (auto list = weak.lock()) {
            std::erase_if(*list, [id](const FixedCallback& c) { return c.id == id; });
        }
    });
}

// ---- frame loop ------------------------------------------------------------

void Engine::Frame(double unscaledDelta) {
    if (_inFrame) {
        Debug::LogError("Engine::Frame called from inside a frame; ignored");
        return;
    }
    // Clears the flag on every way out, an exception included; otherwise all later frames would be
    // refused.
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(_inFrame);

    _time.BeginFrame(unscaledDelta);
    _application.DeliverPending();
    MainThreadQueue::Instance().RunPending();
    _input.BeginFrame();
    for (const InputEvent& event : _input.TakeFrameEvents()) {
        // One event goes to the event system, then the router, then the input's own subscribers.
        // Each is guarded separately, so a throw in one does not keep the event from the next.
        if (event.kind == InputEventKind::Pointer) Guarded([&] { _eventSystem.Process(event.pointer); });
        if (_inputRouter) Guarded([&] { _inputRouter(event); });
        Guarded([&] { _input.Deliver(event); });
    }

    // Passes skip components that have not started, so this runs before the fixed steps and again
    // before Update, for those created meanwhile. A component made in an Update hook gets no
    // LateUpdate in that frame: it starts at the next `StartPending`.
    StartPending();
    const int steps = _time.FixedStepsDue();
    for (int i = 0; i < steps; ++i) {
        _time.BeginFixedStep();
        RunPass(Pass::FixedUpdate);
        // Callbacks removed meanwhile are skipped; ones added run next step.
        // A nested frame (from a callback) takes a list of its own.
        std::vector<uint64_t> ids = std::move(_fixedIds);
        ids.clear();
        for (const auto& c : *_fixedCallbacks) ids.push_back(c.id);
        for (uint64_t id : ids) {
            // Looked up by id each time, since an earlier callback may have added or removed
            // entries and invalidated iterators.
            auto it = std::find_if(_fixedCallbacks->begin(), _fixedCallbacks->end(),
                                   [id](const FixedCallback& c) { return c.id == id; });
            if (it == _fixedCallbacks->end()) continue;
            auto callback = it->callback;  // the list may change inside
            Guarded([&] { (*callback)(); });
        }
        _fixedIds = std::move(ids);
        _time.EndFixedStep();
    }
    StartPending();
    RunPass(Pass::Update);
    // Tasks advance between Update and LateUpdate, so LateUpdate hooks see what both of them
    // changed.
    _tasks.Tick();
    RunPass(Pass::LateUpdate);
    Camera::CollectCameras(_frameCameras);
    for (Camera* camera : _frameCameras) {
        Ref<Camera> ref(camera);
        Guarded([&] {
            if (ref) ref->Render();
        });
    }

    // Carries out the destructions asked for during the frame before the scenes advance; the
    // second call handles those that advancing the scenes has queued.
    ProcessPendingDestroy();
    _scenes.Advance();
    ProcessPendingDestroy();
}

// At a target rate of 50 each frame gets 1.0 / 50 = 0.02 seconds.
void Engine::RunFrames(int n) { RunFrames(n, 1.0 / _targetFrameRate); }

void Engine::RunFrames(int n, double delta) {
    for (int i = 0; i < n; ++i) Frame(delta);
}

// The predicate is tested before the first frame and after each one: with `maxFrames` 3 it is
// asked up to four times around three frames. A negative `delta` means one frame at the target
// rate.
bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames, double delta) {
    if (delta < 0) delta = 1.0 / _targetFrameRate;
    for (int i = 0;; ++i) {
        if (predicate()) return true;
        if (i >= maxFrames) break;
        Frame(delta);
    }
    Debug::LogError("RunUntil: condition not met within " + std::to_string(maxFrames) + " frames");
    return false;
}

// ---- live lists ------------------------------------------------------------

namespace {

// Marks a pass as reading the live list for as long as it runs.
class PassScope {
public:
    // Remembers the earlier value, so that the end of a nested pass does not clear the flag of the
    // outer one.
    explicit PassScope(bool& flag) : _flag(flag), _outer(flag) { _flag = true; }
    ~PassScope() { _flag = _outer; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    bool& _flag;
    bool _outer;
};

}  // namespace

void Engine::RefreshLiveLists() {
    // During a pass the list must keep its order and size, as the pass walks it by index. The
    // stale mark stays set, and the rebuild happens at the first refresh after the pass.
    if (!_liveStale || _inPass) return;
    _liveStale = false;
    _liveComponents.clear();
    _liveCameras.clear();
    _scenes.ForEachActiveObject(_walkStack, [this](GameObject* o) {
        for (const auto& c : o->_components) {
            if (!c->_live) continue;
            // Lets `FinalizeComponent` find this component's slot without a search.
            c->_liveIndex = static_cast<std::uint32_t>(_liveComponents.size());
            _liveComponents.push_back(c.get());
            if (c->_isCamera) _liveCameras.push_back(static_cast<Camera*>(c.get()));
        }
    });
}

void Engine::CollectLiveCameras(std::vector<Camera*>& out) {
    out.clear();
    auto take = [&out](Camera* c) {
        if (c->IsAlive() && c->_live && !SceneManager::Doomed(*c)) out.push_back(c);
    };
    if (!_inPass) {
        // Destroying a camera marks the lists stale, so this refresh drops its pointer before the
        // loop below reads it.
        RefreshLiveLists();
        for (Camera* c : _liveCameras) take(c);
        return;
    }
    // Asked from a hook of a pass: the lists stay as the pass found them, so
    // the scenes are walked for this answer alone.
    _scenes.ForEachActiveObject(_walkStack, [&take](GameObject* o) {
        for (const auto& c : o->_components) {
            if (c->_isCamera) take(static_cast<Camera*>(c.get()));
        }
    });
}

void Engine::StartPending() {
    if (!_startsDue) return;
    RefreshLiveLists();
    // Cleared before the hooks run, so that a request raised by a Start hook is kept for the next
    // call.
    _startsDue = false;
    const PassScope pass(_inPass);
    // Indexed: components made by a Start hook join the list only at the
    // next refresh (and set _startsDue again).
    for (std::size_t i = 0; i < _liveComponents.size(); ++i) {
        Component* c = _liveComponents[i];
        // A null slot is a component destroyed during this pass; one that is not live was disabled
        // by an earlier hook and can start later.
        if (!c || !c->_live || c->_started) continue;
        // Set before the call, so a Start that throws is logged once and not repeated.
        c->_started = true;
        Guarded([c] { c->Start(); });
    }
}

void Engine::RunPass(Pass pass) {
    RefreshLiveLists();
    const PassScope scope(_inPass);
    for (std::size_t i = 0; i < _liveComponents.size(); ++i) {
        Component* c = _liveComponents[i];
        // Tested again for each component, because the hooks before it may have destroyed or
        // disabled it.
        if (!c || !c->_live || !c->_started) continue;
        switch (pass) {
            case Pass::FixedUpdate: Guarded([c] { c->FixedUpdate(); }); break;
            case Pass::Update: Guarded([c] { c->Update(); }); break;
            case Pass::LateUpdate: Guarded([c] { c->LateUpdate(); }); break;
        }
    }
}

// ---- object creation and copies --------------------------------------------

GameObject* Engine::NewObject(std::string name, Scene* scene, Transform* parent, bool link) {
    // Its cached activeInHierarchy is set when it is linked (copies are
    // linked once their subtree is built).
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), scene));
    GameObject* go = owned.get();
    std::unique_ptr<Component> t(new Transform());
    t->_gameObject = go;
    // The transform is the first component of every object. `CopyTree` relies on that when it
    // copies the others from index 1.
    go->_transform = static_cast<Transform*>(t.get());
    go->_components.push_back(std::move(t));
    // `_objects` owns the object from here on; erasing the entry in `FreeObject` deletes it.
    _objects.emplace(go, std::move(owned));
    if (link) Link(*go, parent, scene);
    return go;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    if (parent && !parent->IsAlive()) {
        Debug::LogError("CreateObject: the parent of '" + name + "' is destroyed");
        return nullptr;
    }
    // A child takes its parent's scene, which is null under a template, so the child becomes part
    // of the template.
    Scene* scene = parent ? parent->gameObject().scene() : &_scenes.TargetScene();
    return NewObject(std::move(name), scene, parent);
}

Component* Engine::AttachComponent(GameObject& object, std::unique_ptr<Component> component) {
    if (!object.IsAlive()) return nullptr;
    Component* c = component.get();
    c->_gameObject = &object;
    c->_isCamera = dynamic_cast<Camera*>(c) != nullptr;
    object._components.push_back(std::move(component));
    // OnAttached may destroy the component or its object. The handle then reads null, Refresh is
    // skipped and the caller gets null.
    Ref<Component> self(c);
    Guarded([c] { c->OnAttached(); });
    // Delivers Awake and OnEnable now if the object is active. Template objects have no scene and
    // skip this.
    if (self && object.scene()) Refresh(*c);
    return self.Get();
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    CopyMap map;
    return Instantiate(original, parent, map);
}

// On return `map` leads from each copied original to its copy, transforms included. Components
// that could not be copied have no entry.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, CopyMap& map) {
    if (!original.IsAlive()) {
        Debug::LogError("Instantiate: the original is destroyed");
        return nullptr;
    }
    if (parent && !parent->IsAlive()) {
        Debug::LogError("Instantiate: the parent for a copy of '" + original.name() + "' is destroyed");
        return nullptr;
    }
    Scene* scene = parent ? parent->gameObject().scene() : &_scenes.TargetScene();
    std::vector<Component*> copied;
    // The copy is linked only after the whole tree is built, so copying an object under itself
    // does not copy the copy.
    GameObject* root = CopyTree(original, scene, map, copied);
    // Only the root's name changes: "Door" becomes "Door(Clone)", while its children keep their
    // names.
    root->_name += "(Clone)";
    Link(*root, parent, scene);
    Ref<GameObject> rootRef(root);

    // Kept as handles, since a hook may destroy components that are still to be visited. OnCopied
    // runs for the whole copy before any OnAttached, and Awake comes after both, so the later
    // hooks find references already pointing into the copy.
    std::vector<Ref<Component>> refs(copied.begin(), copied.end());
    for (const auto& r : refs) {
        if (Component* c = r.Get()) Guarded([&] { c->OnCopied(map); });
    }
    for (const auto& r : refs) {
        if (Component* c = r.Get()) Guarded([c] { c->OnAttached(); });
    }
    if (rootRef && scene) Refresh(*root);
    return rootRef.Get();
}

GameObject* Engine::CopyTree(const GameObject& original, Scene* scene, CopyMap& map,
                             std::vector<Component*>& copied) {
    GameObject* copy = NewObject(original._name, scene, nullptr, false);
    copy->_activeSelf = original._activeSelf;
    copy->_layer = original._layer;
    copy->_tag = original._tag;
    copy->_transform->localPosition = original._transform->localPosition;
    copy->_transform->localScale = original._transform->localScale;
    copy->_transform->localEulerAngles = original._transform->localEulerAngles;
    map[&original] = copy;
    map[original._transform] = copy->_transform;
    // Starts at 1, because index 0 is the transform, whose values were copied above.
    for (size_t i = 1; i < original._components.size(); ++i) {
        const Component& c = *original._components[i];
        if (!c.IsAlive()) continue;
        // The cloner is null for a class that cannot be copied; its component is logged and left
        // out while the rest of the object is still copied.
        std::unique_ptr<Component> k = c._cloner ? c._cloner(c) : nullptr;
        if (!k) {
            Debug::LogError("Instantiate: a " + TypeNameOf(typeid(c)) + " on '" + original._name +
                            "' cannot be copied and is left out");
            continue;
        }
        k->_gameObject = copy;
        k->_isCamera = c._isCamera;
        map[&c] = k.get();
        copied.push_back(k.get());
        copy->_components.push_back(std::move(k));
    }
    for (Transform* child : original._transform->_children) {
        GameObject& kid = child->gameObject();
        if (!kid.IsAlive()) continue;
        GameObject* kidCopy = CopyTree(kid, scene, map, copied);
        // The activity flags set here are provisional: linking the root computes them again for
        // the whole subtree.
        Link(*kidCopy, copy->_transform, scene);
    }
    return copy;
}

// ---- lifecycle -------------------------------------------------------------

void Engine::Refresh(GameObject& root) {
    // The subtree's components, each object before its children, taken
    // before any hook runs; into a list kept for this nesting depth (a hook
    // may refresh again), so that reparenting and toggling pooled objects
    // allocate nothing once the lists are grown.
    if (_refreshLists.size() <= _refreshDepth) _refreshLists.emplace_back();
    std::vector<Ref<Component>>& comps = _refreshLists[_refreshDepth];
    comps.clear();
    // One stack serves all nesting depths. It is empty again before the first hook runs, so a
    // nested Refresh may reuse it.
    _refreshStack.clear();
    _refreshStack.push_back(&root);
    while (!_refreshStack.empty()) {
        GameObject* o = _refreshStack.back();
        _refreshStack.pop_back();
        for (const auto& c : o->_components) comps.emplace_back(c.get());
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) _refreshStack.push_back(&(*it)->gameObject());
    }
    struct Depth {
        Engine& engine;
        std::vector<Ref<Component>>& list;
        // Raising the depth makes a Refresh called from a hook fill the next list instead of the
        // one being walked below.
        explicit Depth(Engine& e, std::vector<Ref<Component>>& l) : engine(e), list(l) { ++engine._refreshDepth; }
        ~Depth() {
            list.clear();
            --engine._refreshDepth;
        }
    } depth(*this, comps);
    for (const auto& r : comps) {
        if (Component* c = r.Get()) Refresh(*c);
    }
}

// Brings a component's hooks in line with its object's state. Deactivating the object gives
// OnDisable and stops the tasks; disabling just the component gives OnDisable and leaves the tasks
// running, since the object is still active.
void Engine::Refresh(Component& c) {
    if (c._destroying) return;
    Ref<Component> self(&c);
    GameObject& go = *c._gameObject;
    bool active = go.activeInHierarchy();
    if (active && !c._awoken) {
        c._awoken = true;
        Guarded([&c] { c.Awake(); });
        // Awake may have destroyed the component, so `c` must not be touched before the handle is
        // checked.
        if (!self || c._destroying) return;
        // Read again, because Awake may have switched its own object off; OnEnable is then not
        // delivered.
        active = go.activeInHierarchy();
    }
    const bool want = active && c._enabled && c._awoken;
    if (want && !c._live) {
        // Changed before the hook, so that a Refresh from inside OnEnable does not deliver it a
        // second time.
        c._live = true;
        MarkLiveStale();
        Guarded([&c] { c.OnEnable(); });
    } else if (!want && c._live) {
        c._live = false;
        MarkLiveStale();
        Guarded([&c] { c.OnDisable(); });
    }
    // Tasks need an active object.
    if (self && !c._gameObject->activeInHierarchy()) _tasks.StopAll(&c);
}

// ---- destruction -----------------------------------------------------------

void Engine::Destroy(Object* object) {
    // A second Destroy of the same object is ignored, so it is queued once. Until the queue is
    // processed the object stays alive and keeps getting its hooks.
    if (!object || !object->IsAlive() || object->IsPendingDestroy()) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("Destroy: a Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    object->state().pendingDestroy = true;
    _pendingDestroy.emplace_back(object);
}

// Also takes an object already queued by `Destroy`; its queued handle then reads null and is
// skipped.
void Engine::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("DestroyImmediate: a Transform cannot be destroyed on its own; destroy its GameObject");
            return;
        }
        DestroyNow(*c);
    }
}

void Engine::ProcessPendingDestroy() {
    // Hooks may destroy more; those are carried out in the next pass. The
    // bound stops a hook that keeps destroying what it creates.
    for (int pass = 0; pass < 64 && !_pendingDestroy.empty(); ++pass) {
        // Takes the whole queue out first, so that a Destroy call from a hook appends to a fresh
        // list and not to the one being walked.
        auto batch = std::exchange(_pendingDestroy, {});
        for (const auto& r : batch) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyNow(*c);
            }
        }
    }
}

// Destroys a subtree in phases: mark everything, deliver OnDisable to the live components, then
// OnDestroy with the end of each component, and finally free the objects. No object is freed until
// every component in the subtree has had its hooks, so these can still reach one another's
// objects.
void Engine::DestroyNow(GameObject& object) {
    if (!object.IsAlive() || object._destroying) return;
    const auto subtree = SubtreeRefs(object);
    std::vector<Ref<Component>> comps;
    for (const auto& o : subtree) {
        // Marked before any hook runs: a hook that destroys part of this subtree returns at once,
        // and Refresh delivers no further Awake or OnEnable to it.
        o->_destroying = true;
        o->state().pendingDestroy = true;
        for (const auto& c : o->_components) {
            c->_destroying = true;
            comps.emplace_back(c.get());
        }
    }
    MarkLiveStale();
    for (const auto& r : comps) {
        Component* c = r.Get();
        if (!c || !c->_live) continue;
        c->_live = false;
        Guarded([c] { c->OnDisable(); });
    }
    for (const auto& r : comps) {
        Component* c = r.Get();
        if (!c) continue;
        // A component that was never active had no Awake, so it gets no OnDestroy either.
        if (c->_awoken && !c->_onDestroyDone) {
            c->_onDestroyDone = true;
            Guarded([c] { c->OnDestroy(); });
        }
        // Asked again through the handle, as OnDestroy may have ended the component.
        if (Component* still = r.Get()) FinalizeComponent(*still);
    }
    // Children first, so each object's remaining children are newcomers.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        if (GameObject* o = it->Get()) FreeObject(*o);
    }
}

void Engine::DestroyNow(Component& c) {
    if (!c.IsAlive() || c._destroying) return;
    Ref<Component> self(&c);
    c._destroying = true;
    if (c._live) {
        c._live = false;
        MarkLiveStale();
        Guarded([&c] { c.OnDisable(); });
        // The hook may have destroyed the whole object, and this component with it; nothing is
        // left to do then.
        if (!self) return;
    }
    if (c._awoken && !c._onDestroyDone) {
        c._onDestroyDone = true;
        Guarded([&c] { c.OnDestroy(); });
        if (!self) return;
    }
    FinalizeComponent(c);
    auto& list = c._gameObject->_components;
    // Searched by address now, because the hooks may have added or removed components and shifted
    // the positions. Erasing the entry deletes `c`.
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::FinalizeComponent(Component& c) {
    if (!c.IsAlive()) return;
    // The index may date from an earlier list and now belong to another component, so the pointer
    // is compared too. Emptying the slot makes a pass that is still running skip it.
    if (c._liveIndex < _liveComponents.size() && _liveComponents[c._liveIndex] == &c) {
        _liveComponents[c._liveIndex] = nullptr;
    }
    MarkLiveStale();
    c._destroying = true;
    c._lifetime.End();
    _tasks.StopAll(&c);
    c.state().pendingDestroy = false;
    // From here on handles to the component read null, though its memory stays until its owner
    // removes it.
    c.state().alive = false;
}

void Engine::FreeObject(GameObject& o) {
    if (!o.IsAlive()) return;
    // Children that joined while the hooks ran.
    for (int guard = 0; !o._transform->_children.empty() && guard < 100000; ++guard) {
        // Taken from the back, and each round must shorten the list, either by unlinking the child
        // or by destroying it. The guard ends the loop if hooks keep adding children.
        GameObject& kid = o._transform->_children.back()->gameObject();
        if (kid._destroying) {
            Unlink(kid);  // its own destruction frees it
        } else {
            DestroyNow(kid);
        }
    }
    // Ending lifetimes may run callbacks that add components.
    for (size_t i = 0; i < o._components.size(); ++i) FinalizeComponent(*o._components[i]);
    Unlink(o);
    o.state().pendingDestroy = false;
    o.state().alive = false;
    // Deletes the object and its components, so it must come last: `o` is invalid afterwards.
    _objects.erase(&o);
}

void Engine::DontDestroyOnLoad(Object* object) {
    if (!object || !object->IsAlive()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        auto* c = dynamic_cast<Component*>(object);
        if (!c) return;
        // For a component, the object that carries it is moved, along with its children.
        go = &c->gameObject();
    }
    if (!go->scene()) {
        Debug::LogWarning("DontDestroyOnLoad: '" + go->name() + "' is a template, not a scene object");
        return;
    }
    if (go->transform().parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; '" + go->name() + "' has a parent");
        return;
    }
    Scene& persistent = _scenes.persistentScene();
    // Returns early, so an object that is already persistent keeps its place among the roots.
    if (go->scene() == &persistent) return;
    // No Refresh follows: the object stays as active as it was, so the move itself calls for no
    // hooks.
    Unlink(*go);
    Link(*go, nullptr, &persistent);
}

// ---- scene-tree links ------------------------------------------------------

void Engine::Unlink(GameObject& object) {
    Transform& t = *object._transform;
    // An object is listed either among its parent's children or, without a parent, among its
    // scene's roots, so one of the two is searched. `_scene` itself is left as it was; `Link`
    // replaces it.
    if (t._parent) {
        auto& v = t._parent->_children;
        v.erase(std::remove(v.begin(), v.end(), &t), v.end());
        t._parent = nullptr;
    } else if (object._scene) {
        auto& v = object._scene->_roots;
        v.erase(std::remove(v.begin(), v.end(), &object), v.end());
    }
    MarkLiveStale();
    UpdateActiveInHierarchy(object);
}

// The object must not be linked elsewhere, or it would stand in two lists. It joins at the end.
// With neither parent nor scene it becomes a template root, listed nowhere but in `_objects`.
void Engine::Link(GameObject& object, Transform* parent, Scene* scene) {
    if (parent) {
        parent->_children.push_back(object._transform);
        object._transform->_parent = parent;
    } else if (scene) {
        scene->_roots.push_back(&object);
    }
    object._scene = scene;
    MarkLiveStale();
    UpdateActiveInHierarchy(object);
}

void Engine::UpdateActiveInHierarchy(GameObject& root) {
    // The subtree's objects share the root's scene (Link sets it); each
    // object is active when it is itself and its parent is.
    const Transform* parent = root._transform->_parent;
    // Without a scene the result is false, which keeps templates inactive. An object that is
    // itself active under an inactive parent is also inactive, and so is everything below it.
    root._activeInHierarchy = root._activeSelf && root._scene != nullptr &&
                              (!parent || parent->gameObject()._activeInHierarchy);
    _activeStack.clear();
    _activeStack.push_back(&root);
    while (!_activeStack.empty()) {
        GameObject* o = _activeStack.back();
        _activeStack.pop_back();
        // A parent's flag is final before its children read it, because an object is pushed after
        // its own flag is set.
        for (Transform* k : o->_transform->_children) {
            GameObject& kid = k->gameObject();
            kid._scene = o->_scene;
            kid._activeInHierarchy = kid._activeSelf && o->_activeInHierarchy;
            _activeStack.push_back(&kid);
        }
    }
}

}  // namespace tavor::engine
