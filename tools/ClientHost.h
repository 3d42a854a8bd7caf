#pragma once
// The client host: sets the client up on the engine stand-in and runs its
// frame loop headless.
//
// Main thread only. `Run` returns when the frame budget is spent, `Stop()`
// is called (from a signal handler or another thread: the flag is atomic) or
// the application's quit event has been delivered. `Start` makes the data
// folder the application's persistent data folder, registers the game's
// scenes and the root's templates, creates the text service (`Localization`,
// over the built message files of the text folder) and installs it as the
// error values' text lookup, creates the application root (`Global`, with its
// real stores: the player data, and the client tables read from the resource
// folder's "Table/..." texts) and goes to the login scene; `Shutdown` ends
// the root and the text service.
// The host also runs the system manager (`SystemManager`): the root's server
// notices run its service gate outside the game scenes, the content
// versions restart the game through it, and invite links reach the root's
// friend store. The session's boxes are only logged.
// After each engine frame the host polls the process-wide HTTP client, whose
// callbacks run there; a run that sends nothing makes no client.
//
// Login: the login scene's controller runs the sequence to the lobby
// against the management server and the game server of the settings: the
// account facade answers from the platform stand-in, the master data goes to
// the root's master store ("master data: N tables loaded"), a lost
// connection goes to network recovery. The login scene has its screen
// (UIAuthentication) and the login's popups on the popup stack, which a
// host player (HostLoginPlayer, ClientScenes.h) answers as a new player
// would, logging "screen <Popup>: <answer>". Boxes are logged and closed
// without a choice, so a failure ends in "login: paused (tap to start)". The
// master data builds the tutorial table, whose download tutorial names the
// content reward the login asks about; every login retries the unconfirmed
// store purchases and diamond transactions, resends an unconfirmed
// platform-account record and renews the special offers' listening. The
// host sets no template for the popup stack or the effect and character
// managers.
//
// Content: with a content-server address the host initialises the
// asset-bundle loader and downloads the listed bundles that are not cached
// in their current version, logging what it does ("content: ..."). It has
// no management server yet, so its options stand for the service
// information, and no interface, so a failure's restart box is only logged.
// While the download runs and frames are not paced, each frame first waits
// (at most 10 ms) for network activity, so game time, which the download's
// stall test counts, does not race ahead of the network.
//
// Output: the host's own messages go to the engine log like those of the
// engine and the libraries. Once per frame and after each start and stop step
// the host moves the engine log, in order, to the log file through the logger
// and, unless quiet, to stderr as the logger wrote it: one line each, one tag
// ("[WRN]"...). The engine log is left empty, so an open-ended run keeps no
// growing backlog. A damaged preference file is reported on stderr even when
// quiet. Errors that stop the host are returned, not printed.
//
// So that a run can be followed from outside, the log gets a line
// "scene <SceneName>" for each game scene entered (its load done) and
// "state <GameState name>" for each change of the play session's state.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/tasks/Lifetime.h"
#include "engine/Object.h"

namespace tavor::platform {
class FilePreferenceStore;
}

namespace tavor {

struct HostContent;
struct HostLogin;
class Global;
class ITextLookup;

struct ClientHostOptions {
    static constexpr std::int64_t MaxFrames = 10'000'000'000;
    static constexpr double MaxSeconds = 10'000'000;
    static constexpr int MaxFps = 1000;

    std::filesystem::path dataFolder = "tavor-data";
    std::filesystem::path resourceFolder;  // text resources ("TavorSettings" among them)
    // The built message files ("Quirewright/..."); unset, every text shows its label.
    std::filesystem::path textFolder;
    // Frames to run; 0 runs until Stop().
    std::int64_t frames = 300;
    double frameSeconds = 1.0 / 60.0;
    // Pace frames on the wall clock (an interactive run); off, frames run back to back.
    bool realtime = false;
    bool logToStderr = true;
    // --content URL: the content-server address; the host then keeps the
    // `bundles` (--bundles a,b,...) of asset-bundle version `contentVersion`
    // (--content-version N) cached in the data folder, as the service
    // information would have it. Empty: no content is fetched.
    std::string contentUrl;
    int contentVersion = 1;
    std::vector<std::string> bundles;
    // --settings FILE: the settings to use instead of the resource folder's
    // "TavorSettings" (a development server's file). Its "trustedCaFile", when
    // set, is trusted besides the system's roots by the HTTP client and the
    // game-server socket.
    std::filesystem::path settingsFile;
    // --no-login: the login scene stays without its sequence (no server is asked).
    bool login = true;
    // --help: show the usage and run nothing.
    bool help = false;
    // Receives each line meant for stderr, without its line end; unset, the
    // lines are printed to stderr.
    std::function<void(const std::string&)> errorOutput;
};

// Parses the command line; on a bad argument returns none and fills `error`
// with what is wrong (the option, the value given and the allowed range).
std::optional<ClientHostOptions> ParseClientHostOptions(const std::vector<std::string>& args, std::string& error);
std::string ClientHostUsage();

class ClientHost {
public:
    explicit ClientHost(ClientHostOptions options);
    ~ClientHost();

    // Checks the data folder, sets up logging, loads resources and settings,
    // opens the preference store. False (with `error()`) when the host cannot
    // start: a data folder that is not a folder or cannot be written, a missing
    // resource or text folder, or a preference file that could not be kept safe.
    bool Start();
    // Runs the frame loop; returns the number of frames run.
    std::int64_t Run();
    // One frame of `seconds` game time, as the loop runs it (for a caller
    // that waits for the network between frames).
    void RunFrame(double seconds);
    // Commits the preferences and detaches the host's sinks; false (with
    // `error()`) when the preferences could not be saved.
    bool Shutdown();
    void Stop() { _stop = true; }

    const std::string& error() const { return _error; }
    const ClientHostOptions& options() const { return _options; }
    std::filesystem::path LogFilePath() const;

private:
    bool PrepareDataFolder();
    bool LoadResources();
    bool LoadFolder(const std::filesystem::path& folder, const char* what);
    void LoadSettings();
    bool OpenPreferences();
    // Scenes, templates, the root and its log lines; then the login scene.
    void StartClient();
    // The system manager: the service gate that the root's server notices
    // run, over the root's notices; the root's content versions restart
    // through it.
    void StartSystemManager(Global& root);
    bool Fail(std::string error);
    // Moves the engine log's entries to the log file and, when `print`, to stderr.
    void PumpEngineLog(bool print);
    void PrintLine(const std::string& line) const;
    void StartContent();
    // The login road: the account facade over the native stand-in, the
    // game-server facade, the management-server client and network recovery,
    // and the login scene's controller.
    void StartLogin(Global& root);
    // The tutorial table, the content-reward requests and what follows every
    // login (purchases confirmed again, the offers' listening, the account
    // record).
    void StartLoginFollowUps(Global& root);

    ClientHostOptions _options;
    std::shared_ptr<platform::FilePreferenceStore> _prefs;
    std::unique_ptr<ITextLookup> _textLookup;
    std::vector<engine::Subscription> _clientLines;  // the root's log-line subscriptions
    engine::Ref<engine::GameObject> _systemManager;
    std::atomic<bool> _stop{false};
    bool _started = false;
    std::string _error;
    std::shared_ptr<HostContent> _content;
    std::string _trustedCaFile;
    std::unique_ptr<HostLogin> _login;
};

}  // namespace tavor
