/*
 * Turns the command line into options and drives the client frame by frame. Start prepares the
 * data folder, log, resources, settings, preferences and tap script, then builds the client and
 * attaches the player components. Run steps frames until a quit, a failure, the frame limit or the
 * end of the asked-for play, and collects what went wrong in _runFailure. Shutdown takes the
 * players and the client down and saves the preferences. Run and Shutdown do nothing until Start
 * has succeeded, which _started records. Messages gather in the engine log, and PumpEngineLog
 * moves them to the log file and stderr once a frame.
 */
#include "ClientHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "BadgeGainPlayer.h"
#include "StagePlayer.h"
#include "VersusPlayer.h"
#include "TapPlayer.h"
#include "TutorialPlayer.h"
#include "TapScript.h"
#include "ToolFiles.h"
#include "app/scene/GlobalScene.h"
#include "client/ClientAssembly.h"
#include "client/root/DeveloperScreen.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "foundation/prefs/Configuration.h"
#include "platform/preferences/FilePreferenceStore.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "platform/preferences/PreferenceStore.h"
#include "platform/http/HttpClient.h"
#include "realtime/queue/Communicator.h"
#include "sdk/ylem/YlemPINVOKE.h"
#include "stage/board/PuxsGameBoard.h"
#include "session/BrisaNet.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

namespace fs = std::filesystem;

namespace {

// The end states a versus match ends in (the versus player's outcome).
bool IsVersusEnd(const std::string& outcome) {
    // NetworkError_Lose counts as an end, so Run does not fail such a match. An outcome outside
    // these four does fail the run, unless AnsweredAsAsked() is true.
    return outcome == "Finish" || outcome == "TimesUp" || outcome == "OutEnemy" || outcome == "NetworkError_Lose";
}

// ---- Command line -----------------------------------------------------------

// The items of a comma-separated value, empty ones kept.
std::vector<std::string> CommaItems(const std::string& value) {
    std::vector<std::string> items;
    // The condition is start <= size, so a trailing comma yields a last empty item: "a,b," gives
    // "a", "b" and "". An empty value gives one empty item, so the result has a front() in any
    // case.
    for (std::size_t start = 0; start <= value.size();) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        items.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

// The value as the user gave it, cut short when it is long.
std::string Abridged(const std::string& text) {
    constexpr std::size_t kMax = 40;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

// A whole number in [min, max]; otherwise says what is wrong with it.
bool ParseWhole(const std::string& option, const std::string& text, std::int64_t min, std::int64_t max,
                std::int64_t& out, std::string& error) {
    const std::string given = option + " " + Abridged(text);
    const char* end = text.data() + text.size();
    // For a number too big for the type, from_chars still moves p past the digits and leaves out
    // untouched. Such text therefore passes the check on p and gets a range message below, while
    // "12x" stops at the x and is no whole number.
    auto [p, ec] = std::from_chars(text.data(), end, out);
    if (p != end || (ec != std::errc() && ec != std::errc::result_out_of_range) || text.empty()) {
        error = given + " is not a whole number";
        return false;
    }
    // The sign stands in for the value that could not be stored: -99999999999999999999 is reported
    // as below the minimum, 99999999999999999999 as above the limit.
    const bool negative = text.front() == '-';
    if (ec == std::errc::result_out_of_range ? negative : out < min) {
        error = given + " is below the minimum of " + std::to_string(min);
        return false;
    }
    if (ec == std::errc::result_out_of_range || out > max) {
        error = given + " is above the limit of " + std::to_string(max);
        return false;
    }
    return true;
}

// A number of seconds above 0 and at most the limit.
bool ParseSeconds(const std::string& option, const std::string& text, double& out, std::string& error) {
    const std::string given = option + " " + Abridged(text);
    const char* end = text.data() + text.size();
    // from_chars also accepts "nan" and "inf". The first is turned away here; infinity goes on to
    // the limit check, and "-inf" fails the check above 0.
    auto [p, ec] = std::from_chars(text.data(), end, out);
    if (p != end || (ec != std::errc() && ec != std::errc::result_out_of_range) || std::isnan(out)) {
        error = given + " is not a number";
        return false;
    }
    const bool negative = text.front() == '-';
    if (ec == std::errc::result_out_of_range) {
        // The value was left untouched: too large, or too close to 0.
        const bool tiny = text.find("e-") != std::string::npos || text.find("E-") != std::string::npos;
        // So 1e-400 becomes the smallest positive double and is accepted, 1e400 becomes infinity
        // and is above the limit, and -1e400 becomes -1 and is not above 0.
        out = negative ? -1.0 : tiny ? std::numeric_limits<double>::denorm_min() : HUGE_VAL;
    }
    if (!(out > 0)) {
        error = given + " is not above 0" + (option == "--seconds" ? " (--frames 0 runs until interrupted)" : "");
        return false;
    }
    if (out > ClientHostOptions::MaxSeconds) {
        error = given + " is above the limit of " +
                std::to_string(static_cast<std::int64_t>(ClientHostOptions::MaxSeconds));
        return false;
    }
    return true;
}

// ---- Engine log -------------------------------------------------------------

// Entries the logger wrote: already in the log file, and tagged.
bool IsLoggerEntry(std::string_view text) {
    // PumpEngineLog relies on this to tell entries that still need the logger from those that came
    // out of it. An entry whose tag is not recognised goes through the logger a second time.
    return CLog::IsCLog(text) || text.starts_with(CLog::strLOG) || text.starts_with(CLog::strZRK) ||
           text.starts_with(CLog::strNET);
}

// Everything in the engine log, which is left empty. Only the main thread
// writes to it in this host, so nothing slips in between the two calls.
std::vector<engine::LogEntry> TakeEngineLog() {
    // Taken into a list of its own before the clear, so a caller can log while it walks the
    // result, as PumpEngineLog does.
    std::vector<engine::LogEntry> entries = engine::Debug::Entries();
    if (!entries.empty()) engine::Debug::Clear();
    return entries;
}

// How long an unpaced frame waits for the network while an answer is due.
constexpr std::chrono::milliseconds kNetworkWait{10};

// The tap script of a run with the login, in the resource folder.
constexpr const char* kLoginTapScript = "host/login.taps";

// The lost-connection box when one is open (its name and message), else
// empty: a run that ends behind it did not get where it was going, whatever
// it saw before.
std::string OpenNetworkBox() {
    PopupManager* stack = PopupManager::GetInstance();
    if (!stack) return {};
    // Walks the whole stack, not just its top, so a box covered by another popup is found too. The
    // first match in stack order is reported.
    for (const std::shared_ptr<PopupHandle>& handle : stack->Handles()) {
        const auto* box = dynamic_cast<const PopupMsgNetworkErrorBox*>(handle->Popup.Get());
        if (!box) continue;
        const std::string message = box->messageText ? box->messageText->text : std::string();
        return box->PopupName() + (message.empty() ? "" : " \"" + message + "\"");
    }
    return {};
}

// Gives a fixed number of decimals for log and summary lines: 12.3456 with 3 decimals becomes
// "12.346". Text longer than the buffer would be cut, not overrun it.
std::string FixedPoint(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

}  // namespace

// The defaults named here are plain text. The 60 fps comes from ParseClientHostOptions and the
// others from ClientHostOptions, so a default changed there has to be changed here too.
std::string ClientHostUsage() {
    return "usage: tavor [--data DIR] [--resources DIR] [--frames N | --seconds S] [--fps N] [--realtime] [--quiet]\n"
           "             [--content URL --bundles LIST [--content-version N]] [--lobby-seconds S]\n"
           "  --data DIR       folder of the preference store and the log file (default tavor-data)\n"
           "  --resources DIR  folder of the built-in text resources\n"
           "  --texts DIR      folder of the built message files (holding Quirewright/)\n"
           "  --frames N       frames to run; 0 runs until interrupted (default 300)\n"
           "  --seconds S      run S seconds of game time, at least one frame (instead of --frames)\n"
           "  --fps N          frames per second of game time, 1 to 1000 (default 60)\n"
           "  --realtime       pace frames on the wall clock\n"
           "  --quiet          no log output on stderr\n"
           "  --content URL    content-server address: keep the --bundles cached in the data folder;\n"
           "                   it, --bundles and --content-version replace the content address, list\n"
           "                   and version the management server names, for the whole run\n"
           "  --bundles LIST   bundle names, separated by commas (with --content)\n"
           "  --content-version N  asset-bundle version on the content server (default 1)\n"
           "  --no-login       stay on the login scene without its sequence (no server is asked)\n"
           "  --lobby-seconds S  end the run S seconds of game time after the lobby loads; the run\n"
           "                   fails when it ends without reaching the lobby, and ends at once\n"
           "                   when the login pauses at tap to start before it\n"
           "  --stage ID       once in the lobby, enter stage ID (e.g. 1-1-0), play its pills where\n"
           "                   the automatic placer puts them, and end the run once GameEndSig is\n"
           "                   sent; the run fails when it ends before that. A list (1-1-0,1-2-0)\n"
           "                   plays each stage in turn, the next once the last is back in the lobby\n"
           "  --versus         once in the lobby, go to the versus lobby, search a match, play it\n"
           "                   where the automatic placer puts the pills, and end the run once the\n"
           "                   match has ended (not with --stage)\n"
           "  --friend-battle ROLE  a versus match as a friend battle: challenge:USERNO challenges\n"
           "                   that player from the versus lobby; accept, decline or ignore waits in\n"
           "                   the lobby for a challenge and answers it so (ignore: never)\n"
           "  --versus-drop S  with --versus: S seconds of game time after play began, cut the\n"
           "                   game-server connection once, as a lost network would\n"
           "  --developer-screen  start in the developer start screen (debug builds)\n"
           "  --settings FILE  the settings file to use (a development server's) instead of the\n"
           "                   resource folder's TavorSettings.json; one that is missing, unreadable\n"
           "                   or damaged stops the host\n"
           "  --taps FILE      the tap script the player follows (default, with the login: the\n"
           "                   resource folder's host/login.taps)\n"
           "  --help           show this help\n";
}

// Reads the arguments once from left to right and checks combinations only afterwards, so the
// order of the options does not matter. The first problem fills error and returns nullopt. An
// option given twice keeps its last value.
std::optional<ClientHostOptions> ParseClientHostOptions(const std::vector<std::string>& args, std::string& error) {
    ClientHostOptions o;
    // Looked for before anything else, so --help works beside a mistyped option too. Apart from
    // help, the options returned are then all defaults.
    if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        o.help = true;
        return o;
    }
    // Held back until the loop is over, because the frame count depends on --fps, which may come
    // later on the line.
    std::optional<double> seconds;
    bool framesGiven = false;
    std::int64_t fps = 60;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option right after one that takes a value is a forgotten value,
        // not a folder named "--quiet".
        auto value = [&](std::string& out) {
            // On success i moves past the value, so the loop does not take it for an option. Only
            // a double dash is refused: "-5" goes on to the number parsers and gets their range
            // message.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--data") {
            if (!value(v)) return std::nullopt;
            o.dataFolder = v;
        } else if (a == "--resources") {
            if (!value(v)) return std::nullopt;
            o.resourceFolder = v;
        } else if (a == "--texts") {
            if (!value(v)) return std::nullopt;
            o.textFolder = v;
        } else if (a == "--frames") {
            // The minimum is 0 because Run takes 0 as no frame limit.
            if (!value(v) || !ParseWhole(a, v, 0, ClientHostOptions::MaxFrames, o.frames, error)) return std::nullopt;
            // o.frames has a default, so its value alone cannot show that --frames was given; the
            // check against --seconds needs this flag.
            framesGiven = true;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseSeconds(a, v, s, error)) return std::nullopt;
            seconds = s;
        } else if (a == "--lobby-seconds") {
            double s = 0;
            if (!value(v) || !ParseSeconds(a, v, s, error)) return std::nullopt;
            o.lobbySeconds = s;
        } else if (a == "--fps") {
            if (!value(v) || !ParseWhole(a, v, 1, ClientHostOptions::MaxFps, fps, error)) return std::nullopt;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--quiet") {
            o.logToStderr = false;
        } else if (a == "--settings") {
            if (!value(v)) return std::nullopt;
            o.settingsFile = v;
        } else if (a == "--no-login") {
            o.login = false;
        } else if (a == "--taps") {
            if (!value(v)) return std::nullopt;
            o.tapsFile = v;
        } else if (a == "--stage") {
            if (!value(v)) return std::nullopt;
            // CommaItems returns at least one item and the loop refuses empty ones, so front()
            // below is valid and "1-1-0,,1-2-0" is an error.
            const std::vector<std::string> stages = CommaItems(v);
            for (const std::string& id : stages) {
                const bool safe = !id.empty() && id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) {
                    // isalnum is undefined for negative values, which a plain char can hold for
                    // bytes above 127; hence the cast.
                    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
                });
                if (!safe) {
                    error = "--stage " + Abridged(v) +
                            (v.find(',') == std::string::npos
                                 ? ": not a stage id (letters, digits and '-', at most 32)"
                                 : ": not a list of stage ids (letters, digits and '-', at most 32 each, "
                                   "split by commas)");
                    return std::nullopt;
                }
            }
            // With "1-1-0,1-2-0", stage is 1-1-0 and nextStages holds 1-2-0. CurrentStage puts the
            // two back together by index.
            o.stage = stages.front();
            o.nextStages.assign(stages.begin() + 1, stages.end());
        } else if (a == "--versus") {
            o.versus = true;
        } else if (a == "--friend-battle") {
            if (!value(v)) return std::nullopt;
            o.friendBattle = ParseFriendBattleRole(v);
            if (!o.friendBattle) {
                error = "--friend-battle " + Abridged(v) + ": not challenge:USERNO, accept, decline or ignore";
                return std::nullopt;
            }
            // A friend battle is a versus run, so --versus need not be given with it, and the
            // versus checks after the loop apply to it as well.
            o.versus = true;
        } else if (a == "--versus-drop") {
            double s = 0;
            if (!value(v) || !ParseSeconds(a, v, s, error)) return std::nullopt;
            o.versusDropSeconds = s;
        } else if (a == "--developer-screen") {
            if (!HasDeveloperScreen()) {
                error = "--developer-screen: this build has no developer screen (a debug build has)";
                return std::nullopt;
            }
            o.developerScreen = true;
        } else if (a == "--content") {
            if (!value(o.contentUrl)) return std::nullopt;
        } else if (a == "--content-version") {
            std::int64_t version = 0;
            // The upper bound is the largest 32-bit value, so the cast to int below keeps the
            // number whole.
            if (!value(v) || !ParseWhole(a, v, 0, std::numeric_limits<std::int32_t>::max(), version, error)) {
                return std::nullopt;
            }
            o.contentVersion = static_cast<int>(version);
        } else if (a == "--bundles") {
            if (!value(v)) return std::nullopt;
            o.bundles = CommaItems(v);
            if (std::find(o.bundles.begin(), o.bundles.end(), std::string()) != o.bundles.end()) {
                error = "--bundles " + Abridged(v) + " holds an empty name";
                return std::nullopt;
            }
        } else if (a.starts_with("-")) {
            error = "unknown option: " + Abridged(a);
            return std::nullopt;
        } else {
            error = "unexpected argument: " + Abridged(a) + " (options start with --)";
            return std::nullopt;
        }
    }
    // Address and bundle list are accepted only together. A --content-version without them passes,
    // but StartClient reads it only when there is an address.
    if (!o.contentUrl.empty() && o.bundles.empty()) {
        error = "--content needs --bundles";
        return std::nullopt;
    }
    if (o.contentUrl.empty() && !o.bundles.empty()) {
        error = "--bundles needs --content";
        return std::nullopt;
    }
    // PlayRunOver asks the versus player first, so with both options set the stage would have no
    // say in when the run ends.
    if (o.versus && o.stage) {
        error = "--versus and --stage: one play per run";
        return std::nullopt;
    }
    if (o.versusDropSeconds && !o.versus) {
        error = "--versus-drop needs --versus";
        return std::nullopt;
    }
    // This check and the next two exist because a run without the login stays on the login scene,
    // while a versus match, a stage and --lobby-seconds all wait for the lobby.
    if (o.versus && !o.login) {
        error = "--versus needs the login (not --no-login)";
        return std::nullopt;
    }
    if (o.stage && !o.login) {
        error = "--stage needs the login (not --no-login)";
        return std::nullopt;
    }
    if (o.lobbySeconds && !o.login) {
        error = "--lobby-seconds needs the login (not --no-login)";
        return std::nullopt;
    }
    if (seconds && framesGiven) {
        error = "--frames and --seconds cannot be used together";
        return std::nullopt;
    }
    o.frameSeconds = 1.0 / static_cast<double>(fps);
    // Never 0 frames, which would mean "until interrupted".
    if (seconds) o.frames = std::max<std::int64_t>(1, std::llround(*seconds * static_cast<double>(fps)));
    return o;
}

ClientHost::ClientHost(ClientHostOptions options) : _options(std::move(options)) {
    // The social-graph SDK's native stand-in, as built beside the host.
    Ylem::YlemPINVOKE::SetLibraryPath(TAVOR_YLEM_NATIVE_LIBRARY);
}

// The result of Shutdown is dropped here; a caller that has to know whether the preferences were
// saved calls it before the host goes away.
ClientHost::~ClientHost() {
    if (_started) Shutdown();
}

fs::path ClientHost::LogFilePath() const { return _options.dataFolder / "tavor.log"; }

// A callback in the options takes the lines in place of stderr. Without one, the first failed
// write gives stderr up for good and later lines are dropped here.
void ClientHost::PrintLine(const std::string& line) const {
    if (_options.errorOutput) {
        _options.errorOutput(line);
        return;
    }
    if (_stderrLost) return;
    if (std::fprintf(stderr, "%s\n", line.c_str()) >= 0) return;
    // Nobody reads stderr any more (a closed pipe, say): the log file goes on.
    const int why = errno;
    // With the flag set, the warning below is not tried on the dead stream when a pump brings it
    // back here, so it cannot cause another warning.
    _stderrLost = true;
    CLog::WRN("stderr cannot be written (" + std::error_code(why, std::generic_category()).message() +
              "); the log goes on in " + LogFilePath().string() + " only");
}

// Empties the engine log. Each entry without a logger tag is sent through the logger, which puts
// it in the file and leaves a tagged copy in the engine log; the inner loop takes that copy out
// again for printing. With print false the file still gets everything and only PrintLine is
// skipped.
void ClientHost::PumpEngineLog(bool print) {
    for (const engine::LogEntry& e : TakeEngineLog()) {
        // The tap player hears the text as first logged. The tagged copies taken in the inner loop
        // are not passed on, so it does not hear a message twice. There is no player until
        // StartPlayer has run.
        if (TapPlayer* player = _player.Get()) player->Hear(e.text);
        // Written through the logger by someone else: in the file already.
        if (IsLoggerEntry(e.text)) {
            if (print) PrintLine(e.text);
            continue;
        }
        switch (e.kind) {
            case engine::LogKind::Log: CLog::DSC(e.text); break;
            case engine::LogKind::Warning: CLog::WRN(e.text); break;
            case engine::LogKind::Error:
            case engine::LogKind::Exception: CLog::ERR(e.text); break;
        }
        // The logger's tagged copy, and its report should the file fail.
        for (const engine::LogEntry& out : TakeEngineLog()) {
            // An untagged entry at this point did not come out as a logger line, so it is printed
            // with the strEXP tag. It is not given back to the logger, which could fail on it
            // again.
            if (print) PrintLine(IsLoggerEntry(out.text) ? out.text : std::string(CLog::strEXP) + out.text);
        }
    }
}

// Keeps the error for the caller and returns false, so that a step can end in "return Fail(...)".
// A failure in PrepareDataFolder comes before Start turns the log file on, and Start's later ones
// are written to the file as well.
bool ClientHost::Fail(std::string error) {
    _error = std::move(error);
    if (CLog::m_optionLogFile.load()) {
        engine::Debug::LogError(_error);
        // The caller reports the error itself; the log gets it with the rest.
        PumpEngineLog(false);
        // Off only after the pump, which is what carries the error into the file.
        CLog::m_optionLogFile = false;
        CLog::m_optionLogEngine = false;
    }
    return false;
}

// Runs before the logger is given its file, so an unusable folder is reported once, with its
// cause, instead of through failing log writes.
bool ClientHost::PrepareDataFolder() {
    const fs::path& dir = _options.dataFolder;
    if (dir.empty()) return Fail("no data folder is given");
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    // A status that could not be read has type none, which fs::exists counts as not existing. Such
    // a path falls through to create_directories, whose error then tells why.
    if (st.type() != fs::file_type::not_found && fs::exists(st) && !fs::is_directory(st)) {
        return Fail("the data folder " + dir.string() + " is not a folder");
    }
    // Creates parent folders too and succeeds when the folder is already there. It also resets ec,
    // so a not-found left by the status call above does not count as a failure.
    fs::create_directories(dir, ec);
    if (ec) return Fail("cannot create the data folder " + dir.string() + ": " + ec.message());
    // A pipe or a device there would hold every log line up (a folder only
    // fails each write, which the logger reports).
    const fs::file_type log = fs::status(LogFilePath(), ec).type();
    // A log that does not exist yet has type not_found and passes. fs::status follows links, so a
    // link to a pipe is caught as well.
    if (log == fs::file_type::fifo || log == fs::file_type::character || log == fs::file_type::block ||
        log == fs::file_type::socket) {
        return Fail("the log file " + LogFilePath().string() + " is not a file");
    }
    // Both the log and the preferences live here: find out now, not at the
    // end of the run, when the folder cannot be written.
    const fs::path probe = dir / (".tavor-write-check-" + std::to_string(::getpid()));
    // O_EXCL makes the open fail rather than reuse a file already there, and the process id in the
    // name keeps two hosts on one folder from meeting on the same probe.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Fail("cannot write in the data folder " + dir.string() + ": " +
                    std::error_code(errno, std::generic_category()).message());
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// Looks at the type before loading, so a folder that does not exist, a path that is no folder and
// a folder that cannot be read get different messages. The word in what also builds the log line:
// "resource" gives "resources loaded: 12".
bool ClientHost::LoadFolder(const fs::path& folder, const char* what) {
    std::error_code ec;
    const fs::file_type type = fs::status(folder, ec).type();
    const std::string named = std::string("the ") + what + " folder " + folder.string();
    if (type == fs::file_type::not_found) return Fail(named + " does not exist");
    if (type != fs::file_type::directory) return Fail(named + " is not a folder");
    auto count = engine::Engine::Instance().resources().LoadTextFolder(folder);
    if (!count) return Fail("cannot read " + named);
    engine::Debug::Log(std::string(what) + "s loaded: " + std::to_string(*count));
    return true;
}

// Either folder may be left out, which is no error. One that is given but cannot be loaded ends
// Start.
bool ClientHost::LoadResources() {
    if (!_options.resourceFolder.empty() && !LoadFolder(_options.resourceFolder, "resource")) return false;
    if (_options.textFolder.empty()) {
        engine::Debug::LogWarning("no text folder is given, so every text shows its label");
        return true;
    }
    return LoadFolder(_options.textFolder, "text resource");
}

bool ClientHost::LoadSettings() {
    // Read once here, where the file can be named; no source, so a missing or
    // damaged file is not read (and reported) again on every later lookup.
    Configuration::SetSettingsSource(nullptr);
    // Cleared before anything can go wrong, so a run whose file is unusable has no settings at all
    // rather than those of an earlier start.
    Configuration::SetSettings(std::nullopt);
    if (_options.resourceFolder.empty() && _options.settingsFile.empty()) {
        engine::Debug::LogWarning("no resource folder is given, so there are no settings; no management server is set");
        return true;
    }
    // --settings wins over the resource folder's file, and given also decides below how strict the
    // loading is.
    const bool given = !_options.settingsFile.empty();
    const fs::path file = given ? _options.settingsFile
                                : _options.resourceFolder / (std::string(Configuration::TavorSettingsFileName) + ".json");
    const std::string name = file.string();
    // A file named on the command line must serve; the resource folder's may
    // be missing or damaged (a run without a management server).
    const auto unusable = [&](const std::string& why) {
        // Fail returns false, which ends Start. The other way out returns true and leaves the
        // settings empty.
        if (given) return Fail("the settings file " + name + why);
        engine::Debug::LogWarning("the settings file " + name + why + "; no management server is set");
        return true;
    };
    std::optional<std::string> text;
    std::string readError;
    if (!given) {
        // This takes the text from the resources loaded by LoadResources, so that has to run
        // first. The path in file then serves only the messages and the look at the file's type.
        text = engine::Engine::Instance().resources().LoadText(Configuration::TavorSettingsFileName);
    } else if (auto bytes = tools::ReadInputFile(file.string())) {
        text.emplace(bytes->begin(), bytes->end());
    } else {
        readError = bytes.Error().text;
    }
    if (!text) {
        std::error_code ec;
        // The type is looked up only after reading has failed, to choose the wording; it does not
        // decide whether the file is read.
        const fs::file_type type = fs::status(file, ec).type();
        if (type == fs::file_type::not_found) return unusable(" is missing");
        if (type != fs::file_type::regular) return unusable(" is not a file");
        return unusable(" " + (readError.empty() ? std::string("cannot be read") : readError));
    }
    TavorSettingsParseResult parsed = ParseTavorSettings(*text);
    if (!parsed.settings) {
        // A file of nothing but blanks, tabs and line ends is called empty; any other text that
        // gives no settings is called damaged.
        const bool blank = text->find_first_not_of(" \t\r\n") == std::string::npos;
        return unusable(blank ? " is empty" : " is damaged: it does not hold a JSON object");
    }
    // Problems that still leave settings to use are only warned about, even in a file named on the
    // command line.
    for (const std::string& problem : parsed.problems) {
        engine::Debug::LogWarning("the settings file " + name + ": " + problem);
    }
    if (parsed.settings->managementServer.empty()) engine::Debug::LogWarning("no management server is set in " + name);
    // The settings are moved away here, so managementServer has to be looked at before. What
    // follows goes back to the text.
    Configuration::SetSettings(std::move(parsed.settings));
    // The development server's authority, which the settings record has no field for.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    // The parse above runs with exceptions off. Text it cannot read gives a discarded value, for
    // which is_object() is false, so both lookups are skipped.
    if (json.is_object() && json.contains("trustedCaFile")) {
        if (json["trustedCaFile"].is_string()) {
            _trustedCaFile = json["trustedCaFile"].get<std::string>();
        } else {
            engine::Debug::LogWarning("the settings file " + name + ": trustedCaFile is not a text; ignored");
        }
    }
    if (json.is_object() && json.contains("storeProducts")) {
        if (json["storeProducts"].is_array()) {
            // Kept as JSON text; UseStoreProducts parses it again when the client is started.
            _storeProducts = json["storeProducts"].dump();
        } else {
            engine::Debug::LogWarning("the settings file " + name + ": storeProducts is not a list; ignored");
        }
    }
    return true;
}

bool ClientHost::OpenPreferences() {
    _prefs = std::make_shared<platform::FilePreferenceStore>(_options.dataFolder);
    const auto& load = _prefs->Load();
    // Rather than run and lose the preferences at the end.
    if (!_prefs->SaveBlocker().empty()) return Fail("cannot use the preference file: " + load.message);
    // The store's own warning reaches stderr with the log unless quiet; this
    // one is shown in any case.
    if (!load.keptAs.empty() && !_options.logToStderr) {
        PrintLine("tavor: preferences: " + load.message + "; starting empty");
    }
    // Set as the current preferences only once the store has passed the check above, and taken out
    // again by Shutdown.
    platform::SetPreferences(_prefs);
    // The handler only sets a flag. SavePreferences acts on it after the engine's frame, so
    // changes made later in that frame are saved too. It captures this, which is why Shutdown
    // disposes the subscription.
    _pauseSave = engine::Engine::Instance().application().PauseChanged().Subscribe([this](const bool& paused) {
        if (paused) _pausedThisFrame = true;
    });
    return true;
}

// The order of the steps matters: the folder is checked before the log opens in it, the log is on
// before the loaders warn, the resources come before the settings, and the tap script is read
// before the client is built, so a bad script stops the host early. The first failure ends Start
// with _error set. On a host already started it does nothing and returns true.
bool ClientHost::Start() {
    if (_started) return true;
    _error.clear();
    // The host prints the engine log itself, one tag per line.
    engine::Debug::SetEcho(false);
    if (!PrepareDataFolder()) return false;
    engine::Engine::Instance().application().SetPersistentDataPath(_options.dataFolder);
    CLog::SetFile(LogFilePath().string());
    CLog::m_optionLogEngine = true;
    CLog::m_optionLogFile = true;
    if (!LoadResources()) return false;
    if (!LoadSettings()) return false;
    if (!OpenPreferences()) return false;
    std::optional<TapScript> script;
    if (!LoadTapScript(script)) return false;
    // Tells whether the script has a block for the login scene. If it has, the tap to start is
    // left to the script, and LobbyRunOver does not end the run when the login pauses there.
    _scriptTapsLogin = script && std::any_of(script->blocks.begin(), script->blocks.end(), [](const TapBlock& b) {
        return b.kind == TapBlock::Kind::Scene && GlobalScene::GetScene(b.name) == SCENE_TYPE::LoginScene;
    });
    // Subscribed before the client is built, so that no lobby load can come too early to be seen.
    WatchForTheLobby();
    // From here on Shutdown has work to do, also when the destructor calls it.
    _started = true;
    engine::Debug::Log("client host started, data in " + _options.dataFolder.string());
    StartClient();
    StartPlayer(std::move(script));
    PumpEngineLog(_options.logToStderr);
    return true;
}

void ClientHost::WatchForTheLobby() {
    // Reset so that a second Start measures its own lobby and does not keep the first one's time.
    _lobbyAt.reset();
    _pausedBeforeLobby = false;
    auto& engine = engine::Engine::Instance();
    _lobbyWatch = engine.scenes().sceneLoaded().Subscribe([this](const engine::SceneLoadedEvent& loaded) {
        // Only the first load of the lobby is recorded. Coming back to it after a stage does not
        // move _lobbyAt.
        if (_lobbyAt || !loaded.scene || GlobalScene::GetScene(loaded.scene->name()) != SCENE_TYPE::LobbyScene) return;
        _lobbyAt = engine::Engine::Instance().time().time();
    });
}

// Asked by Run after each frame. A versus or stage run is ended by its player alone;
// --lobby-seconds ends a run only when neither was asked for.
bool ClientHost::PlayRunOver() {
    if (_options.versus) return _versusPlayer && _versusPlayer->Done();
    if (_options.stage) {
        // NextStage has already run in this frame. With --stage 1-1-0,1-2-0 nextStages holds one
        // id, so finishing the first stage (_stageAt 0) does not end the run and finishing the
        // second (_stageAt 1) does. A stopped list ends it at once.
        return _stagePlayer && _stagePlayer->Done() && (_stagesStopped || _stageAt >= _options.nextStages.size());
    }
    return LobbyRunOver();
}

void ClientHost::NextStage() {
    if (_stagesStopped || !_stagePlayer || !_stagePlayer->Done() || _stageAt >= _options.nextStages.size()) return;
    // The list stops at a stage that failed: the run ends on it.
    _stagesStopped = !StageFailure().empty();
    if (_stagesStopped) return;
    // Noted now because StartStagePlayer destroys the player that holds the outcome. Summary
    // prints these lines before that of the last stage.
    _stagesPlayed.push_back("stage " + CurrentStage() + ": " + _stagePlayer->Outcome() + " after " +
                            std::to_string(_stagePlayer->Pills()) + " pills");
    StartStagePlayer(_stageAt + 1);
}

const std::string& ClientHost::CurrentStage() const {
    // Static, so the reference returned stays valid when no stage was asked for.
    static const std::string none;
    if (!_options.stage) return none;
    // _stageAt counts from 0 over the whole list: 0 is stage, 1 is nextStages[0], 2 is
    // nextStages[1].
    return _stageAt == 0 ? *_options.stage : _options.nextStages[_stageAt - 1];
}

// Goes through what a stage must have done, in order: GameEndSig sent, a result in, the lobby
// back, the end replayed there. The first one lacking gives the reason, and empty means the stage
// passed. Without a stage there is no player and the answer is a failure, so a caller has to test
// _options.stage itself.
std::string ClientHost::StageFailure() const {
    const StagePlayer* player = _stagePlayer.Get();
    std::string why;
    if (!player || player->EndType().empty()) {
        // A player that gave up before the play (no node, no ready popup) says why.
        why = player && player->Done() && !player->Outcome().empty() ? player->Outcome() : "no GameEndSig sent";
    } else if (player->Outcome().empty()) {
        why = "no result came";
    } else if (!player->Done()) {
        why = "the lobby did not come back";
    }
    if (!why.empty()) return "stage " + CurrentStage() + " did not end (" + why + ")";
    // player is not null from here on, since a null one was given a reason above.
    if (player->Missing().empty()) return {};
    std::string steps;
    for (const std::string& step : player->Missing()) steps += (steps.empty() ? "" : ", ") + step;
    return "stage " + CurrentStage() + ": the lobby did not replay the end (missing " + steps + ")";
}

// Uses the tap player's object, so _player has to be set first. The last stage's player is
// destroyed at once, so the object does not carry two of them.
void ClientHost::StartStagePlayer(std::size_t at) {
    engine::GameObject& object = _player->gameObject();
    if (StagePlayer* last = _stagePlayer.Get()) engine::Engine::Instance().DestroyImmediate(last);
    // Set before SetStage below, because CurrentStage reads it.
    _stageAt = at;
    _stagePlayer = object.AddComponent<StagePlayer>();
    _stagePlayer->SetStage(CurrentStage());
}

bool ClientHost::LobbyRunOver() {
    if (!_options.lobbySeconds) return false;
    // Measured in game time from the lobby's load: loaded at 12 s with --lobby-seconds 5, the run
    // ends on the first frame at or past 17 s.
    if (_lobbyAt) return engine::Engine::Instance().time().time() - *_lobbyAt >= *_options.lobbySeconds;
    // Through the player, which logs the pause before the run ends on it.
    _pausedBeforeLobby = !_scriptTapsLogin && _player && _player->WatchTapToStart();
    // Kept in a member because Run picks its message by it: paused at tap to start, or ended
    // before the lobby for another reason.
    return _pausedBeforeLobby;
}

// Joins its parts with "; ", for example "ran 300 frames; data in tavor-data; lobby not reached".
// Shutdown resets the players, so a summary made after it lacks the result of the last stage or
// versus match.
std::string ClientHost::Summary(std::int64_t frames) const {
    std::string out = "ran " + std::to_string(frames) + " frames; data in " + _options.dataFolder.string();
    if (_options.login) {
        out += _lobbyAt ? "; lobby reached at " + FixedPoint(*_lobbyAt, 3) + " s of game time" : "; lobby not reached";
    }
    for (const std::string& played : _stagesPlayed) out += "; " + played;
    // Covers the stage whose player is still there; earlier ones come from _stagesPlayed, so no
    // stage is listed twice.
    if (_options.stage && _stagePlayer && _stagePlayer->Done()) {
        out += "; stage " + CurrentStage() + ": " + _stagePlayer->Outcome() + " after " +
               std::to_string(_stagePlayer->Pills()) + " pills";
    }
    if (_options.versus && _versusPlayer && _versusPlayer->Done()) {
        out += "; versus: " + _versusPlayer->Outcome() + " after " + std::to_string(_versusPlayer->Pills()) + " pills";
    }
    if (!_runFailure.empty()) out += "; failed: " + _runFailure;
    return out;
}

namespace {

// The store stand-in sells the development server's packs (a list of objects
// with "sku", "title", "price", "priceCode", "usdPrice", "displayPrice",
// "amount", "extraAmount"); entries without a sku are skipped.
void UseStoreProducts(const std::string& products) {
    // Native code that is already set is kept and the product list is then ignored. The text is
    // empty when the settings held no list.
    if (products.empty() || platform::NativeCode()) return;
    const nlohmann::json list = nlohmann::json::parse(products, nullptr, false);
    if (!list.is_array()) return;
    auto native = std::make_shared<platform::KestraNativeStandIn>(true);
    for (const auto& p : list) {
        if (!p.is_object() || !p.contains("sku") || !p["sku"].is_string()) continue;
        const auto text = [&p](const char* key, std::string fallback) {
            // A field that is absent or of the wrong type takes its fallback instead of dropping
            // the entry: {"sku":"a","price":120} becomes a bundle titled "a" at 120 with price
            // code JPY and amounts of 0.
            return p.contains(key) && p[key].is_string() ? p[key].get<std::string>() : fallback;
        };
        const auto number = [&p](const char* key) {
            return p.contains(key) && p[key].is_number() ? p[key].get<double>() : 0.0;
        };
        platform::KestraNativeStandIn::Bundle bundle;
        bundle.sku = p["sku"].get<std::string>();
        bundle.title = text("title", bundle.sku);
        bundle.price = number("price");
        bundle.priceCode = text("priceCode", "JPY");
        bundle.usdPrice = number("usdPrice");
        bundle.displayPrice = text("displayPrice", "");
        // The cast drops decimals, so 9.9 becomes 9.
        bundle.amount = static_cast<int>(number("amount"));
        bundle.extraAmount = static_cast<int>(number("extraAmount"));
        native->store.bundles.push_back(std::move(bundle));
    }
    platform::SetNativeCode(native);
}

}  // namespace

void ClientHost::StartClient() {
    UseStoreProducts(_storeProducts);
    ClientAssemblyOptions client;
    client.login = _options.login;
    client.developerScreen = _options.developerScreen;
    client.trustedCaFile = _trustedCaFile;
    if (_options.boardSeed) {
        // The callback copies the seed and so does not depend on the host's options. A board found
        // in the game scene gets a source that returns that same number at every call, so a later
        // stage starts from it too.
        client.afterSceneBuilt = [seed = *_options.boardSeed](SCENE_TYPE type, engine::GameObject& root) {
            if (type != SCENE_TYPE::PuxsGameScene) return;
            if (auto* board = root.GetComponentInChildren<PuxsGameBoard>(true)) {
                board->SetSeedSource([seed] { return seed; });
            }
        };
    }
    if (!_options.contentUrl.empty()) {
        client.content = ContentOptions{_options.contentUrl, _options.contentVersion, _options.bundles};
    }
    // The files shipped inside the application package (the download screen's tip pictures).
    if (!_options.resourceFolder.empty()) {
        engine::Engine::Instance().application().SetStreamingAssetsPath(_options.resourceFolder / "StreamingAssets");
    }
    // The options are moved away here, so each of them has to be set above.
    _client = std::make_unique<ClientAssembly>(std::move(client));
    _client->Build();
}

// Returns true with script left empty when there is none to follow, and false only when a script
// is there or was asked for and cannot be used.
bool ClientHost::LoadTapScript(std::optional<TapScript>& script) {
    fs::path file = _options.tapsFile;
    // The default script belongs to runs with the login. Under --no-login only a --taps file is
    // followed.
    if (file.empty() && _options.login && !_options.resourceFolder.empty()) {
        file = _options.resourceFolder / kLoginTapScript;
        std::error_code ec;
        // symlink_status does not follow links, so a link to nowhere counts as present and goes on
        // to ReadTapScript. A --taps file skips this check altogether, so its absence is not
        // passed over with a warning.
        if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) {
            engine::Debug::LogWarning("no tap script: " + file.string() + " is missing, so no screen is answered");
            return true;
        }
    }
    if (file.empty()) return true;
    auto read = ReadTapScript(file);
    if (!read) return Fail("tap script: " + read.Error().Describe());
    script = std::move(*read);
    return true;
}

void ClientHost::StartPlayer(std::optional<TapScript> script) {
    auto& engine = engine::Engine::Instance();
    // It follows the script across scenes.
    engine::GameObject* object = engine.CreateObject("TapPlayer");
    engine.DontDestroyOnLoad(object);
    // The other players are added to this same object, so destroying it in Shutdown removes them
    // together.
    _player = object->AddComponent<TapPlayer>();
    _tutorialPlayer = object->AddComponent<TutorialPlayer>();
    object->AddComponent<BadgeGainPlayer>();
    if (_options.stage) StartStagePlayer(0);
    if (_options.versus) {
        _versusPlayer = object->AddComponent<VersusPlayer>();
        if (_options.versusDropSeconds) _versusPlayer->CutAfter(*_options.versusDropSeconds);
        if (_options.friendBattle) _versusPlayer->PlayFriendBattle(*_options.friendBattle);
    }
    // Without a script the tap player stays in place, since PumpEngineLog, LobbyRunOver and
    // StartStagePlayer use it.
    if (!script) return;
    // Logged first, because the next line moves the script away.
    engine::Debug::Log("taps: following " + script->file);
    _player->Follow(std::move(*script));
}

void ClientHost::RunFrame(double seconds) {
    engine::Engine::Instance().Frame(seconds);
    // Comes before Run asks PlayRunOver, so a finished stage with another behind it has been
    // replaced by then.
    NextStage();
    // HTTP callbacks see the frame's clock and log into this frame's pump.
    platform::PollHttp();
    // After the HTTP callbacks, so preferences they change are handled in this frame, and before
    // the pump, so messages from saving are printed with it.
    SavePreferences();
    PumpEngineLog(_options.logToStderr);
}

void ClientHost::SavePreferences() {
    if (!_prefs) return;
    // exchange reads and clears the flag together, so a pause counts for one frame. After a pause
    // with changes waiting Save() is called directly; any other frame goes through SaveChanges().
    if (std::exchange(_pausedThisFrame, false) && _prefs->HasUnsavedChanges()) {
        _prefs->Save();
    } else {
        _prefs->SaveChanges();
    }
}

void ClientHost::WaitForNetwork() {
    // HTTP is waited for first. Only when that wait reports no activity and the game socket
    // expects an answer is the socket waited for as well, so the two waits can follow each other,
    // each given the 10 ms limit.
    if (platform::WaitForHttpActivity(kNetworkWait)) return;
    if (BrisaNet* net = BrisaNet::GetInstance()) {
        auto& socket = net->GetConnector().core().communicator();
        if (socket.AwaitsServer()) socket.WaitForSocketEvents(kNetworkWait);
    }
}

// Returns the number of frames run, which is 0 on a host that is not started. Whether the run did
// what was asked is told by _runFailure, not by this number.
std::int64_t ClientHost::Run() {
    if (!_started) return 0;
    auto& engine = engine::Engine::Instance();
    auto frameLength = std::chrono::duration<double>(_options.frameSeconds);
    auto next = std::chrono::steady_clock::now();
    std::int64_t ran = 0;
    _runFailure.clear();
    const auto failed = [this] { return _player && _player->Failed(); };
    // A quit request ends the run once its event has been delivered.
    while (!_stop && !engine.application().HasQuit() && !failed() &&
           (_options.frames == 0 || ran < _options.frames)) {
        // A run on the wall clock leaves the network time by sleeping between frames. One that is
        // not paced would race through its game time before an answer could arrive, so it waits
        // here.
        if (!_options.realtime) WaitForNetwork();
        RunFrame(_options.frameSeconds);
        ++ran;
        // Asked after the frame is counted and before the sleep, so the last frame is included and
        // not waited for.
        if (PlayRunOver()) break;
        if (_options.realtime) {
            // Steps on from the last target, not from the present time, so lateness does not add
            // up. At 60 fps, if the first frame takes 30 ms its target of 16.7 ms is past and
            // there is no sleep; a second one done at 31 ms sleeps until 33.3 ms.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength);
            std::this_thread::sleep_until(next);
        }
    }
    engine::Debug::Log("frames run: " + std::to_string(ran) + ", game time " + FixedPoint(engine.time().time(), 3) +
                       " s");
    if (failed()) {
        _runFailure = "the tap script failed: " + _player->Failure();
    } else if (_player && !_player->Finished()) {
        // Reached as well when the frame limit or the end of a play cuts the script short; such a
        // run counts as failed even if the play itself went well.
        _runFailure = "the run ended at " + _player->Position() + ", before the tap script did";
        engine::Debug::LogError("taps: " + _runFailure);
    }
    if (_options.versus &&
        !(_versusPlayer && _versusPlayer->Done() &&
          (IsVersusEnd(_versusPlayer->Outcome()) || _versusPlayer->AnsweredAsAsked()))) {
        const std::string why = !_versusPlayer || !_versusPlayer->Done() ? "it did not end" : _versusPlayer->Outcome();
        // The play's failure is put in front of the script's, as in "the versus match failed (it
        // did not end); the run ended at ...".
        _runFailure = "the versus match failed (" + why + ")" + (_runFailure.empty() ? "" : "; " + _runFailure);
        engine::Debug::LogError(_runFailure);
    } else if (const std::string stage = StageFailure(); _options.stage && !stage.empty()) {
        _runFailure = stage + (_runFailure.empty() ? "" : "; " + _runFailure);
        engine::Debug::LogError(_runFailure);
    } else if (_options.lobbySeconds && !_lobbyAt) {
        // Last in the chain, so a versus or stage run that failed does not report the lobby as
        // well.
        const std::string why = _pausedBeforeLobby ? "the login paused at tap to start" : "the run ended first";
        _runFailure = "the lobby was not reached (" + why + ")" + (_runFailure.empty() ? "" : "; " + _runFailure);
        engine::Debug::LogError(_runFailure);
    }
    // Whatever the run was for: content asked for and not cached, or a
    // lost connection's box left open, fails it.
    for (const std::string& also : {ContentFailure(), NetworkBoxFailure()}) {
        // Outside the chain above and added behind its text, so these two can fail a run that
        // otherwise passed.
        if (also.empty()) continue;
        _runFailure += (_runFailure.empty() ? "" : "; ") + also;
        engine::Debug::LogError(also);
    }
    // Entries logged since the last frame's pump would otherwise stay unwritten until Shutdown.
    PumpEngineLog(_options.logToStderr);
    return ran;
}

// Empty when no content was asked for or its download ended without an error. A download still
// running counts as a failure, since its bundles are not all in yet. It asks _client, so it has to
// be called before Shutdown.
std::string ClientHost::ContentFailure() const {
    if (_options.contentUrl.empty() || !_client) return {};
    if (_client->ContentDownloadRunning()) return "the content download from " + _options.contentUrl + " did not end";
    const std::string error = _client->ContentDownloadError();
    return error.empty() ? "" : "the content download from " + _options.contentUrl + " failed: " + error;
}

std::string ClientHost::NetworkBoxFailure() {
    // Looks at the popups open at this moment, so a box that was opened and closed again during
    // the run does not count.
    const std::string box = OpenNetworkBox();
    return box.empty() ? "" : "the run ended with the network-retry box open (" + box + ")";
}

// _started is cleared first, so the teardown runs once per start: a call here followed by the
// destructor does nothing more, and a failed save is not tried again.
bool ClientHost::Shutdown() {
    if (!_started) return true;
    _started = false;
    // The players go first, while the client they act on still exists.
    if (TapPlayer* player = _player.Get()) engine::Engine::Instance().DestroyImmediate(&player->gameObject());
    _player.Reset();
    _stagePlayer.Reset();
    _versusPlayer.Reset();
    if (_client) _client->Shutdown();
    _client.reset();
    // Both handlers capture this, so they are released before the host can go away.
    _pauseSave.Dispose();
    _lobbyWatch.Dispose();
    // Saved after the client has shut down, so what it changes on its way out is included, and
    // before the store is taken out of use below.
    const bool saved = _prefs->Save();
    platform::SetPreferences(nullptr);
    // The host still holds the store, so its last error can be read here. Fail switches the log
    // file off, as the lines below do after a good save.
    if (!saved) return Fail("preferences not saved: " + _prefs->LastSaveError());
    engine::Debug::Log("client host stopped");
    PumpEngineLog(_options.logToStderr);
    // Only after the pump, so the stop message still reaches the file.
    CLog::m_optionLogFile = false;
    CLog::m_optionLogEngine = false;
    return true;
}

}  // namespace tavor
