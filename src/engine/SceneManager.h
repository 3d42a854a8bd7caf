#pragma once
// Scenes by name: registered builders, loads that complete over frames,
// additive scenes, and the persistent scene of objects that survive scene
// changes.
//
// Threading: main thread only. Callbacks (builders, sceneLoaded,
// sceneUnloaded) run inside the engine's end-of-frame step and may load or
// unload more scenes (queued) and create or destroy objects.
//
// Timing (deterministic): loads and unloads run one at a time in call order.
// A load asked for before or during frame N performs its first step at the
// end of frame N and completes at the end of frame N+1 (`kLoadFrames` = 2):
// - Single: the first step destroys the objects of every loaded scene (not
//   those of the persistent scene) and leaves one empty scene active; the
//   second builds the new scene, makes it active and drops the empty scene
//   (with anything created in it meanwhile).
// - Additive: the second step builds the scene beside the loaded ones; the
//   active scene does not change.
// An unload completes at the end of the frame it was asked in. Components
// of a new scene get Awake/OnEnable while the builder runs and Start in the
// next frame.
//
// Scene order (update order, searches): loaded scenes in load order, then
// the persistent scene.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/tasks/Observable.h"
#include "engine/Scene.h"

namespace tavor::engine {

class Engine;

enum class LoadSceneMode { Single, Additive };

struct SceneLoadedEvent {
    Scene* scene = nullptr;
    LoadSceneMode mode = LoadSceneMode::Single;
};

class SceneManager {
public:
    static constexpr int kLoadFrames = 2;
    // The scene a fresh engine starts with.
    static constexpr const char* kStartSceneName = "Untitled";
    // The empty scene a Single load passes through.
    static constexpr const char* kEmptySceneName = "(empty)";
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Replaces an earlier builder of the same name. While `build` runs, new
    // objects without a parent go into the scene being built.
    void RegisterScene(std::string name, std::function<void(Scene&)> build);
    bool HasScene(const std::string& name) const { return _builders.count(name) != 0; }

    // Unknown names give an operation that is done and failed at once.
    std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the first loaded scene of that name. Refused (failed
    // operation) for unknown names, the persistent scene, and the last
    // loaded scene.
    std::shared_ptr<AsyncOperation> UnloadScene(const std::string& name);
    bool isLoading() const { return !_queue.empty(); }

    Scene& GetActiveScene() const { return *_active; }
    // False for the persistent scene or a scene not loaded.
    bool SetActiveScene(Scene& scene);
    // First loaded scene (not the persistent one) of that name.
    Scene* GetSceneByName(const std::string& name) const;
    // Destroys the objects of every loaded scene at once, the last loaded
    // scene first and each scene's roots from the back, as an unload does;
    // the scenes stay loaded, empty. The persistent scene is left alone.
    void EmptyLoadedScenes();
    // Loaded scenes in load order; the persistent scene is not among them.
    std::vector<Scene*> loadedScenes() const;
    Scene& persistentScene() const { return *_persistent; }

    // First component of class T (or derived) on an object active in the
    // hierarchy, in scene order. Components whose destruction is pending are
    // skipped: they are as good as gone.
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* o : ActiveObjects()) {
            for (T* t : o->GetComponents<T>()) {
                if (!Doomed(*t)) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (GameObject* o : ActiveObjects()) {
            for (T* t : o->GetComponents<T>()) {
                if (!Doomed(*t)) out.push_back(t);
            }
        }
        return out;
    }

    Subject<SceneLoadedEvent>& sceneLoaded() { return _sceneLoaded; }
    // Carries the name of the scene that went.
    Subject<std::string>& sceneUnloaded() { return _sceneUnloaded; }

private:
    friend class Engine;

    struct Op {
        enum class Kind { Load, Unload } kind = Kind::Load;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        int step = 0;
        std::shared_ptr<AsyncOperation> operation;
    };

    // Marked for destruction, itself or through an ancestor.
    static bool Doomed(const Component& component);
    // Objects active in the hierarchy of every scene, in scene order.
    std::vector<GameObject*> ActiveObjects() const;
    // Calls `visit` with each of those objects, in the same order, without
    // a list of its own: `stack` is the caller's scratch space (kept between
    // calls, so that a frame's walks allocate nothing once it is grown).
    // `visit` must not change the scene trees.
    template <class F>
    void ForEachActiveObject(std::vector<GameObject*>& stack, F&& visit) const;
    // Scenes in scene order, the persistent one last.
    std::vector<Scene*> ScenesInOrder() const;
    // Where a new root object goes.
    Scene& TargetScene() const { return _building ? *_building : *_active; }
    // End-of-frame step of the front operation.
    void Advance();
    bool StepLoad(Op& op);
    bool StepUnload(Op& op);
    Scene& AddScene(std::string name);
    // Destroys the scene's objects at once.
    void EmptyScene(Scene& scene);
    // Destroys the scene's objects at once and drops it.
    void DropScene(Scene& scene, bool notify);
    static void Finish(Op& op, bool failed);
    // Destroys every scene (engine shutdown).
    void Shutdown();

    Engine& _engine;
    std::map<std::string, std::function<void(Scene&)>> _builders;
    std::vector<std::unique_ptr<Scene>> _scenes;  // loaded, load order
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    Scene* _building = nullptr;
    int _nextHandle = 1;
    std::deque<Op> _queue;
    Subject<SceneLoadedEvent> _sceneLoaded;
    Subject<std::string> _sceneUnloaded;
};

template <class F>
void SceneManager::ForEachActiveObject(std::vector<GameObject*>& stack, F&& visit) const {
    // Depth first, each object before its children, children in order (as
    // GameObject::Subtree walks), a root only when active in the hierarchy.
    auto walkScene = [&](const Scene& scene) {
        for (GameObject* root : scene._roots) {
            if (!root->activeInHierarchy()) continue;
            stack.clear();
            stack.push_back(root);
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                visit(o);
                const auto& kids = o->transform().children();
                for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                    GameObject& k = (*it)->gameObject();
                    if (k.activeSelf()) stack.push_back(&k);
                }
            }
        }
    };
    for (const auto& s : _scenes) walkScene(*s);
    walkScene(*_persistent);
}

}  // namespace tavor::engine
