#pragma once
// A loaded scene: a named, ordered list of root objects.
//
// Threading: main thread only.
//
// Scenes are made and dropped by the SceneManager; a `Scene*` is valid while
// the scene is loaded (compare `handle()` values to tell scenes apart across
// loads: handles are never reused).
#include <string>
#include <utility>
#include <vector>

namespace tavor::engine {

class GameObject;

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    int handle() const { return _handle; }
    bool isLoaded() const { return _loaded; }
    // The scene that holds objects marked to survive scene changes.
    bool IsPersistent() const { return _persistent; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    // Root objects in order (objects whose destruction took effect are gone).
    std::vector<GameObject*> GetRootGameObjects() const { return _roots; }

private:
    friend class Engine;
    friend class SceneManager;
    friend class Transform;
    Scene(std::string name, int handle, bool persistent) : _name(std::move(name)), _handle(handle), _persistent(persistent) {}

    std::string _name;
    int _handle;
    bool _persistent;
    bool _loaded = true;
    std::vector<GameObject*> _roots;
};

}  // namespace tavor::engine
