#pragma once
// The client host: sets the client up on the engine stand-in and runs its
// frame loop headless.
//
// Main thread only. `Run` returns when the frame budget is spent or `Stop()`
// is called (from a signal handler or another thread: the flag is atomic).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavor::platform {
class FilePreferenceStore;
}

namespace tavor {

struct ClientHostOptions {
    std::filesystem::path dataFolder = "tavor-data";
    std::filesystem::path resourceFolder;  // text resources ("TavorSettings" among them)
    // Frames to run; 0 runs until Stop().
    std::int64_t frames = 300;
    double frameSeconds = 1.0 / 60.0;
    // Pace frames on the wall clock (an interactive run); off, frames run back to back.
    bool realtime = false;
    bool logToStderr = true;
};

// Parses the command line; on a bad argument returns none and fills `error`.
std::optional<ClientHostOptions> ParseClientHostOptions(const std::vector<std::string>& args, std::string& error);
std::string ClientHostUsage();

class ClientHost {
public:
    explicit ClientHost(ClientHostOptions options);
    ~ClientHost();

    // Loads resources and settings, opens the preference store, sets up logging.
    // False (with `error()`) when the host cannot start.
    bool Start();
    // Runs the frame loop; returns the number of frames run.
    std::int64_t Run();
    // Commits the preferences and detaches the host's sinks.
    bool Shutdown();
    void Stop() { _stop = true; }

    const std::string& error() const { return _error; }
    const ClientHostOptions& options() const { return _options; }
    std::filesystem::path LogFilePath() const;

private:
    ClientHostOptions _options;
    std::shared_ptr<platform::FilePreferenceStore> _prefs;
    std::atomic<bool> _stop{false};
    bool _started = false;
    std::string _error;
};

}  // namespace tavor
