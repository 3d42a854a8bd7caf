/*
 * Owns the scenes and runs loads and unloads from a queue. LoadScene and UnloadScene check the
 * name and queue an operation; each Advance call performs one step of the front operation, through
 * StepLoad or StepUnload. Both change the scene list through AddScene and DropScene, which also
 * tell the engine that its live data is stale. The persistent scene is kept outside that list, so
 * name lookup, activation and unloading cannot reach it.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::engine {

SceneManager::SceneManager(Engine& engine) : _engine(engine) {
    // Scene's constructor is private, so std::make_unique could not call it. The persistent scene
    // takes handle 1 and the start scene handle 2.
    _persistent.reset(new Scene(kPersistentSceneName, _nextHandle++, true));
    _active = &AddScene(kStartSceneName);
}

// Frees the scene records only. Their roots are raw pointers; destroying the objects is the work
// of Shutdown.
SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, std::function<void(Scene&)> build) {
    _builders[std::move(name)] = std::move(build);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>(name);
    if (!HasScene(name)) {
        Debug::LogError("LoadScene: no scene named '" + name + "' is registered");
        op->_done = op->_failed = true;
        return op;
    }
    _queue.push_back(Op{Op::Kind::Load, name, mode, 0, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>(name);
    // Only scenes loaded now are found: unloading a scene whose load is still queued fails at
    // once.
    if (!GetSceneByName(name)) {
        Debug::LogError("UnloadScene: no loaded scene named '" + name + "'");
        op->_done = op->_failed = true;
        return op;
    }
    _queue.push_back(Op{Op::Kind::Unload, name, LoadSceneMode::Additive, 0, op});
    return op;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    for (const auto& s : _scenes) {
        if (s.get() == &scene) {
            _active = &scene;
            return true;
        }
    }
    return false;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : _scenes) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _scenes) out.push_back(s.get());
    return out;
}

std::vector<Scene*> SceneManager::ScenesInOrder() const {
    std::vector<Scene*> out = loadedScenes();
    out.push_back(_persistent.get());
    return out;
}

std::vector<GameObject*> SceneManager::ActiveObjects() const {
    std::vector<GameObject*> out;
    for (Scene* s : ScenesInOrder()) {
        for (GameObject* root : s->_roots) {
            auto sub = root->Subtree(false);
            out.insert(out.end(), sub.begin(), sub.end());
        }
    }
    return out;
}

// Checks the component, then its object and each ancestor, since a mark on a parent is not copied
// down to its children.
bool SceneManager::Doomed(const Component& component) {
    if (component.IsPendingDestroy()) return true;
    for (const Transform* t = &component.transform(); t; t = t->parent()) {
        if (t->gameObject().IsPendingDestroy()) return true;
    }
    return false;
}

Scene& SceneManager::AddScene(std::string name) {
    _engine.MarkLiveStale();
    _scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), _nextHandle++, false)));
    // The scene lives on the heap, so this reference stays valid when the vector grows.
    return *_scenes.back();
}

void SceneManager::EmptyScene(Scene& scene) {
    // Hooks may add roots while others go; the bound stops a hook that keeps
    // re-creating itself.
    for (int guard = 0; !scene._roots.empty() && guard < 100000; ++guard) {
        // Reads the back of the list anew on each pass, so roots added by hooks are destroyed too.
        _engine.DestroyNow(*scene._roots.back());
    }
    scene._roots.clear();
}

void SceneManager::EmptyLoadedScenes() {
    // By index: a destroyed object's hook may load or drop scenes.
    for (std::size_t i = _scenes.size(); i > 0; --i) {
        // With three scenes, if emptying the last one left a single scene, i = 2 would be skipped
        // and i = 1 would still empty the first.
        if (i <= _scenes.size()) EmptyScene(*_scenes[i - 1]);
    }
}

void SceneManager::DropScene(Scene& scene, bool notify) {
    EmptyScene(scene);
    scene._loaded = false;
    const std::string name = scene.name();
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == _scenes.end()) return;
    // Keeps the scene alive until the function returns, so its address can still be compared below
    // and listeners run before it is freed.
    std::unique_ptr<Scene> gone = std::move(*it);
    _scenes.erase(it);
    _engine.MarkLiveStale();
    if (_active == gone.get()) _active = _scenes.empty() ? nullptr : _scenes.front().get();
    if (_building == gone.get()) _building = nullptr;
    if (notify) _sceneUnloaded.OnNext(name);
}

void SceneManager::Finish(Op& op, bool failed) {
    op.operation->_done = true;
    op.operation->_failed = failed;
    op.operation->_progress = failed ? 0.0f : 1.0f;
}

void SceneManager::Advance() {
    if (_queue.empty()) return;
    // The front operation may queue more; take it out first.
    Op op = std::move(_queue.front());
    _queue.pop_front();
    const bool done = op.kind == Op::Kind::Load ? StepLoad(op) : StepUnload(op);
    // An unfinished load goes back to the front, ahead of anything its step queued: with A and B
    // waiting, a C queued during A's first step gives A, B, C.
    if (!done) _queue.push_front(std::move(op));
}

bool SceneManager::StepLoad(Op& op) {
    auto builder = _builders.find(op.name);
    if (builder == _builders.end()) {
        Debug::LogError("LoadScene: no scene named '" + op.name + "' is registered");
        Finish(op, true);
        return true;
    }
    if (op.step == 0) {
        op.step = 1;
        op.operation->_progress = 0.5f;
        if (op.mode == LoadSceneMode::Single) {
            // The empty scene comes first so that one scene is always loaded and active while the
            // old ones go.
            Scene& empty = AddScene(kEmptySceneName);
            _active = &empty;
            // DropScene erases from _scenes, so the scenes to drop are listed beforehand.
            std::vector<Scene*> old;
            for (const auto& s : _scenes) {
                if (s.get() != &empty) old.push_back(s.get());
            }
            for (Scene* s : old) DropScene(*s, true);
            // Set again because a hook or listener may have activated another scene during the
            // drops.
            _active = &empty;
        }
        return false;
    }
    Scene* empty = op.mode == LoadSceneMode::Single ? GetSceneByName(kEmptySceneName) : nullptr;
    Scene& scene = AddScene(op.name);
    if (op.mode == LoadSceneMode::Single) _active = &scene;
    // TargetScene prefers _building, so parentless objects land in the new scene even in Additive
    // mode, where _active stays unchanged. The previous value is restored afterwards.
    Scene* outer = _building;
    _building = &scene;
    auto build = builder->second;  // the builder may register scenes
    try {
        build(scene);
    } catch (const std::exception& e) {
        Debug::LogException(e.what());
    } catch (...) {
        Debug::LogException("unknown exception in the builder of scene '" + op.name + "'");
    }
    // Reached after a throwing builder too: the scene stays with what was built so far, and the
    // load completes as done.
    _building = outer;
    if (empty && empty != &scene) DropScene(*empty, false);
    // Finished before the event, so a sceneLoaded listener already sees the operation as done.
    Finish(op, false);
    _sceneLoaded.OnNext(SceneLoadedEvent{&scene, op.mode});
    return true;
}

bool SceneManager::StepUnload(Op& op) {
    // Looked up again because earlier operations may have removed the scene: a Single load queued
    // ahead of this unload drops it first.
    Scene* scene = GetSceneByName(op.name);
    if (!scene) {
        Debug::LogError("UnloadScene: no loaded scene named '" + op.name + "'");
        Finish(op, true);
        return true;
    }
    // Dropping the last scene would leave _active null, which GetActiveScene and TargetScene
    // dereference.
    if (_scenes.size() == 1) {
        Debug::LogError("UnloadScene: '" + op.name + "' is the only loaded scene");
        Finish(op, true);
        return true;
    }
    DropScene(*scene, true);
    Finish(op, false);
    return true;
}

void SceneManager::Shutdown() {
    _queue.clear();
    while (!_scenes.empty()) DropScene(*_scenes.back(), false);
    // Persistent objects go last, after those of the loaded scenes, which were dropped from the
    // newest to the oldest without sceneUnloaded events.
    EmptyScene(*_persistent);
    _active = &AddScene(kStartSceneName);
}

}  // namespace tavor::engine
