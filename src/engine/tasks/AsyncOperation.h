#pragma once
// Progress of a scene load or unload that completes over frames.
//
// Threading: main thread only.
#include <string>

namespace tavor::engine {

class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

    // True once the operation has finished, successfully or not.
    bool isDone() const { return _done; }
    // 0 when queued, 0.5 while under way, 1 when done; a failed operation
    // stays at 0.
    float progress() const { return _progress; }
    // True when it could not be carried out (unknown scene, refused unload);
    // `isDone` is true as well and the error was logged.
    bool failed() const { return _failed; }
    const std::string& sceneName() const { return _sceneName; }

private:
    friend class SceneManager;
    std::string _sceneName;
    bool _done = false;
    bool _failed = false;
    float _progress = 0;
};

}  // namespace tavor::engine
