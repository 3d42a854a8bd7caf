#pragma once
// The running application: platform, version, its folders, the pause, focus
// and quit events of the operating system, and the frame rate it aims at.
//
// Threading: the facts (platform, version, folders) are set by the host or a
// test before use and read on the main thread. `NotifyPause`,
// `NotifyFocus`, `Quit` and `IsQuitRequested` may be called from any thread:
// they only queue. The queued events are delivered on the main thread at the
// start of the next frame (Engine.h), in the order queued; listeners run
// there; what a listener queues waits for the next frame. A listener's
// exception is logged and the other events are still delivered.
//
// Pause and focus events are delivered only when they change the state
// (pausing an already paused application delivers nothing). The quit event
// is delivered once; after it `HasQuit()` is true and the host ends its loop.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/tasks/Observable.h"

namespace tavor::engine {

class Engine;

enum class RuntimePlatform { Linux, Android, IOS, Windows, MacOS };

class Application {
public:
    explicit Application(Engine& engine) : _engine(engine) {}
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    RuntimePlatform platform() const { return _platform; }
    void SetPlatform(RuntimePlatform platform) { _platform = platform; }
    // Running inside the authoring tool rather than as a built player.
    bool isEditor() const { return _isEditor; }
    void SetIsEditor(bool editor) { _isEditor = editor; }
    // Empty unless the host sets it.
    const std::string& version() const { return _version; }
    void SetVersion(std::string version) { _version = std::move(version); }
    // Where the application may write files that persist between runs, and
    // the folder of the files shipped with it; empty unless set.
    const std::filesystem::path& persistentDataPath() const { return _persistentDataPath; }
    void SetPersistentDataPath(std::filesystem::path path) { _persistentDataPath = std::move(path); }
    const std::filesystem::path& streamingAssetsPath() const { return _streamingAssetsPath; }
    void SetStreamingAssetsPath(std::filesystem::path path) { _streamingAssetsPath = std::move(path); }

    // The engine's (Engine::targetFrameRate); one value, two doors.
    int targetFrameRate() const;
    void SetTargetFrameRate(int fps);

    // Any thread: queue an event for the main thread.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    // Asks the application to end; the first request queues the quit event.
    void Quit();
    bool IsQuitRequested() const { return _quitRequested.load(); }

    // Main thread: the state as delivered so far.
    bool isPaused() const { return _paused; }
    bool isFocused() const { return _focused; }
    bool HasQuit() const { return _quitDelivered; }

    Subject<bool>& PauseChanged() { return _pauseChanged; }
    Subject<bool>& FocusChanged() { return _focusChanged; }
    Subject<Unit>& Quitting() { return _quitting; }

    // Loop side: delivers what was queued (see the file comment).
    void DeliverPending();

private:
    enum class Kind { Pause, Focus, Quit };
    struct Pending {
        Kind kind;
        bool value;
    };
    void Push(Pending event);
    void Deliver(const Pending& event);

    Engine& _engine;
    RuntimePlatform _platform = RuntimePlatform::Linux;
    bool _isEditor = false;
    std::string _version;
    std::filesystem::path _persistentDataPath;
    std::filesystem::path _streamingAssetsPath;

    std::mutex _lock;
    std::vector<Pending> _queue;  // guarded by _lock
    std::atomic<bool> _quitRequested{false};

    bool _paused = false;
    bool _focused = true;
    bool _quitDelivered = false;
    Subject<bool> _pauseChanged;
    Subject<bool> _focusChanged;
    Subject<Unit> _quitting;
};

}  // namespace tavor::engine
