#pragma once
// The client host: sets the client up on the engine stand-in and runs its
// frame loop headless.
//
// Main thread only. `Run` returns when the frame budget is spent, `Stop()`
// is called (from a signal handler or another thread: the flag is atomic) or
// the application's quit event has been delivered. `Start` makes the data
// folder the application's persistent data folder, loads the resource and
// text folders and the settings, opens the preference store and builds the
// client, which goes to the login scene; `Shutdown` ends the client and
// saves the preferences.
//
// Preferences: at the end of each frame the host saves the preference file
// when a preference changed in it (through a temporary file renamed over
// the old one, so a host killed at any moment leaves the last frame's
// preferences or the one before). A frame in which the application was
// paused also tries again a save that failed before. So the file is written
// at most once a frame, and a failed save is logged once per change.
// The client itself is built by the assembly (src/client): the root, the
// managers, the login road against the settings' servers, the scenes. With
// a content-server address the assembly downloads the listed bundles; while
// that runs and frames are not paced, each frame first waits (at most 10 ms)
// for network activity, so game time, which the download's stall test
// counts, does not race ahead of the network.
//
// Output: the host's own messages go to the engine log like those of the
// engine and the libraries. Once per frame and after each start and stop step
// the host moves the engine log, in order, to the log file through the logger
// and, unless quiet, to stderr as the logger wrote it: one line each, one tag
// ("[WRN]"...). The engine log is left empty, so an open-ended run keeps no
// growing backlog. A damaged preference file is reported on stderr even when
// quiet. Errors that stop the host are returned, not printed. When stderr
// cannot be written (nobody reads the pipe any more) the host says so once
// in the log file and goes on without it: a lost output, not a lost run.
//
// So that a run can be followed from outside, the log gets a line
// "scene <SceneName>" for each game scene entered (its load done) and
// "state <GameState name>" for each change of the play session's state. The
// run's verdict is the host's own: its summary (`Summary`) says whether the
// lobby was reached, and with --lobby-seconds a run that stops short of the
// lobby fails.
//
// Player: the host's player (TapPlayer.h) follows the tap script of
// --taps, or with the login the resource folder's host/login.taps, which
// answers the login's screens as a new player would (no script when that
// file is missing: a warning). It logs each answer "screen <Popup>:
// <answer>" and "login: paused (tap to start)" whenever the login waits for
// that tap, and hears every line of the engine log as the host moves it
// out. A script that cannot be read or parsed stops the start; one that
// names a screen the client lacks fails at once (TapPlayer::Follow). A
// failed script ends the run; a run that ends before its script does
// fails too (`runFailure`). Beside it the tutorial player
// (TutorialPlayer.h) answers the steps of any tutorial that runs.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FriendBattleRole.h"
#include "TapScript.h"
#include "engine/GameObject.h"
#include "engine/tasks/Lifetime.h"
#include "engine/Object.h"

namespace tavor::platform {
class FilePreferenceStore;
}

namespace tavor {

class ClientAssembly;
class StagePlayer;
class TapPlayer;
class TutorialPlayer;
class VersusPlayer;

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
    // information would have it. They replace what the management server's
    // answer names, for the whole run (ClientContent.h). Empty: the
    // management server's answer decides (no content without the login).
    std::string contentUrl;
    int contentVersion = 1;
    std::vector<std::string> bundles;
    // --settings FILE: the settings to use instead of the resource folder's
    // "TavorSettings" (a development server's file); one that cannot serve
    // stops the start, where the resource folder's only warns. Its "trustedCaFile", when
    // set, is trusted besides the system's roots by the HTTP client and the
    // game-server socket.
    std::filesystem::path settingsFile;
    // --no-login: the login scene stays without its sequence (no server is asked).
    bool login = true;
    // --lobby-seconds S: the run ends S seconds of game time after the lobby
    // scene loads. The run then fails when it ends without having reached
    // the lobby (its frame budget spent, a stop, a failed tap script), and
    // it ends at once when the login pauses at tap to start before the
    // lobby, unless the tap script has a block on the login scene (which
    // may tap to start itself). Needs the login.
    std::optional<double> lobbySeconds;
    // --taps FILE: the tap script the host's player follows; unset, the
    // resource folder's host/login.taps when the login runs.
    std::filesystem::path tapsFile;
    // --stage ID: once in the lobby, the host's stage player enters the stage
    // ID (letters, digits and '-', at most 32; a list below) as the ready popup would,
    // plays its pills where the automatic placer puts them and the run ends
    // once the board has sent GameEndSig (StagePlayer.h); the run fails when
    // it ends before that. --lobby-seconds then does not end the run. Needs
    // the login.
    std::optional<std::string> stage;
    // --stage A,B,...: the stages after the first, in order. Once a stage's
    // end is back in the lobby (its run has not failed), the stage player
    // enters the next the same way; the run ends after the last.
    std::vector<std::string> nextStages;
    // --versus: once in the lobby, the host's versus player (VersusPlayer.h)
    // goes to the versus lobby, starts the search, plays the match with the
    // automatic placer and the run ends once the match has ended and the
    // server has asked for the end boards; the run fails when it ends before
    // that. Not with --stage. Needs the login.
    bool versus = false;
    // --versus-drop S: S seconds of game time after play began, the versus
    // player cuts the game-server connection as a lost network would (once);
    // the client's network recovery then logs in again. Needs --versus.
    std::optional<double> versusDropSeconds;
    // --friend-battle ROLE: a versus run as a friend battle (VersusPlayer.h):
    // "challenge:USERNO" challenges that player from the versus lobby,
    // "accept", "decline" or "ignore" waits in the lobby for a challenge and
    // answers it so (ignore: never). The run passes once the match has ended,
    // or once a declined or ignored challenge has been answered so.
    std::optional<FriendBattleRole> friendBattle;
    // Fixes the seed the stage board draws its pills from, so a play repeats
    // however long the network took to get there; unset, the whole seconds
    // of game time at the game's ready, as on the phone.
    std::optional<std::int32_t> boardSeed;
    // --developer-screen: start in the developer start screen, whose start
    // button opens the login scene (a debug build only; elsewhere refused).
    bool developerScreen = false;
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
    // resource or text folder, a --settings file that is missing, not a file,
    // unreadable, empty or damaged, a preference file that could not be kept
    // safe, or a tap script that cannot be read or parsed.
    bool Start();
    // Runs the frame loop; returns the number of frames run. Ends early when
    // the tap script fails.
    std::int64_t Run();
    // After Run: why the run failed (the lobby not reached with
    // --lobby-seconds, the tap script's failure, or where the script stood
    // when the run ended before it; a --content download that failed or
    // did not end; the network-retry box open at the end); empty when it
    // did not.
    const std::string& runFailure() const { return _runFailure; }
    // The game time at which the lobby scene first loaded; none before.
    std::optional<double> LobbyReachedAt() const { return _lobbyAt; }
    // The run's summary for its last line: frames run, the data folder,
    // whether the lobby was reached (with the login), with --stage the
    // stage's end and its pills, and the failure.
    std::string Summary(std::int64_t frames) const;
    // The host's player from Start to Shutdown, else nullptr.
    TapPlayer* Player() const { return _player.Get(); }
    // The stage player with --stage from Start to Shutdown, else nullptr
    // (with a list, the player of the stage under way).
    StagePlayer* Stage() const { return _stagePlayer.Get(); }
    // With --stage: the stage under way (the last once the run is over).
    const std::string& CurrentStage() const;
    // The versus player with --versus from Start to Shutdown, else nullptr.
    VersusPlayer* Versus() const { return _versusPlayer.Get(); }
    // The tutorial player (TutorialPlayer.h) from Start to Shutdown.
    TutorialPlayer* Tutorials() const { return _tutorialPlayer.Get(); }
    // One frame of `seconds` game time, as the loop runs it (for a caller
    // that waits for the network between frames).
    void RunFrame(double seconds);
    // Commits the preferences and detaches the host's sinks; false (with
    // `error()`) when the preferences could not be saved.
    bool Shutdown();
    void Stop() { _stop = true; }

    const std::string& error() const { return _error; }
    // The client the host built (null before `Start` and after `Shutdown`).
    const ClientAssembly* client() const { return _client.get(); }
    const ClientHostOptions& options() const { return _options; }
    std::filesystem::path LogFilePath() const;

private:
    bool PrepareDataFolder();
    bool LoadResources();
    bool LoadFolder(const std::filesystem::path& folder, const char* what);
    // False (with `error()`) when a file given by --settings cannot serve.
    bool LoadSettings();
    bool OpenPreferences();
    // The client, through the assembly; it ends in the login scene.
    void StartClient();
    // The script of --taps, or with the login the resource folder's; none
    // when neither is given. False (with `error()`) for a script that
    // cannot be read or parsed.
    bool LoadTapScript(std::optional<TapScript>& script);
    // The player (kept across scenes), following `script` when there is one.
    void StartPlayer(std::optional<TapScript> script);
    bool Fail(std::string error);
    // Moves the engine log's entries to the log file and, when `print`, to stderr.
    void PumpEngineLog(bool print);
    void PrintLine(const std::string& line) const;
    void WaitForNetwork();
    // The frame's preference save (see the file comment).
    void SavePreferences();
    // With --lobby-seconds: whether the run is over (its time in the lobby
    // is up, or the login paused before it).
    bool LobbyRunOver();
    // The run's own end: the versus match's, the stage's, or the lobby's.
    bool PlayRunOver();
    // With --stage: why the stage under way failed (its end not reached, or
    // not replayed in the lobby); empty while it has not or when it did not.
    std::string StageFailure() const;
    // After the run, whatever it was for: the --content download failed or
    // did not end, or a lost connection's box is open. Empty when neither.
    std::string ContentFailure() const;
    static std::string NetworkBoxFailure();
    // A stage player for stage `at` of the list, in place of the last one.
    void StartStagePlayer(std::size_t at);
    // After each frame: once a stage of the list is done and has not
    // failed, the next one's player starts.
    void NextStage();
    void WatchForTheLobby();

    ClientHostOptions _options;
    std::shared_ptr<platform::FilePreferenceStore> _prefs;
    engine::Subscription _pauseSave;
    bool _pausedThisFrame = false;
    std::atomic<bool> _stop{false};
    bool _started = false;
    std::string _error;
    std::string _trustedCaFile;
    // The packs the store stand-in sells (the settings' "storeProducts").
    std::string _storeProducts;
    std::unique_ptr<ClientAssembly> _client;
    engine::Ref<TapPlayer> _player;
    engine::Ref<StagePlayer> _stagePlayer;
    // With --stage: the index in the list of the stage under way, and the
    // summaries of the stages played before it.
    std::size_t _stageAt = 0;
    std::vector<std::string> _stagesPlayed;
    bool _stagesStopped = false;
    engine::Ref<VersusPlayer> _versusPlayer;
    engine::Ref<TutorialPlayer> _tutorialPlayer;
    std::string _runFailure;
    engine::Subscription _lobbyWatch;
    std::optional<double> _lobbyAt;
    bool _pausedBeforeLobby = false;
    // The tap script answers the login scene itself (tap to start included).
    bool _scriptTapsLogin = false;
    // stderr failed once: the lines go to the log file only.
    mutable bool _stderrLost = false;
};

}  // namespace tavor
