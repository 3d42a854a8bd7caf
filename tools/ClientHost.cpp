#include "ClientHost.h"

#include <chrono>
#include <charconv>
#include <system_error>
#include <thread>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/CLog.h"
#include "foundation/Configuration.h"
#include "platform/FilePreferenceStore.h"
#include "platform/PreferenceStore.h"

namespace tavor {

namespace {

bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

bool ParseCount(const std::string& text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out >= 0;
}

}  // namespace

std::string ClientHostUsage() {
    return "usage: tavor [--data DIR] [--resources DIR] [--frames N] [--seconds S] [--fps N] [--realtime] [--quiet]\n"
           "  --data DIR       folder of the preference store and the log file (default tavor-data)\n"
           "  --resources DIR  folder of the built-in text resources\n"
           "  --frames N       frames to run; 0 runs until interrupted (default 300)\n"
           "  --seconds S      run S seconds of game time (sets --frames)\n"
           "  --fps N          frames per second of game time (default 60)\n"
           "  --realtime       pace frames on the wall clock\n"
           "  --quiet          no log output on stderr\n";
}

std::optional<ClientHostOptions> ParseClientHostOptions(const std::vector<std::string>& args, std::string& error) {
    ClientHostOptions o;
    std::optional<double> seconds;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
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
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseCount(v, o.frames)) {
                error = "--frames takes a whole number of 0 or more";
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, s) || !(s > 0) || s > 1e7) {
                error = "--seconds takes a positive number";
                return std::nullopt;
            }
            seconds = s;
        } else if (a == "--fps") {
            std::int64_t fps = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseCount(v, fps) || fps < 1 || fps > 1000) {
                error = "--fps takes a whole number from 1 to 1000";
                return std::nullopt;
            }
            o.frameSeconds = 1.0 / static_cast<double>(fps);
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--quiet") {
            o.logToStderr = false;
        } else {
            error = "unknown argument: " + a;
            return std::nullopt;
        }
    }
    if (seconds) o.frames = static_cast<std::int64_t>(*seconds / o.frameSeconds + 0.5);
    return o;
}

ClientHost::ClientHost(ClientHostOptions options) : _options(std::move(options)) {}

ClientHost::~ClientHost() {
    if (_started) Shutdown();
}

std::filesystem::path ClientHost::LogFilePath() const { return _options.dataFolder / "tavor.log"; }

bool ClientHost::Start() {
    std::error_code ec;
    std::filesystem::create_directories(_options.dataFolder, ec);
    if (ec) {
        _error = "cannot create the data folder " + _options.dataFolder.string() + ": " + ec.message();
        return false;
    }

    engine::Debug::SetEcho(_options.logToStderr);
    CLog::m_optionLogEngine = true;
    CLog::m_optionLogFile = true;
    CLog::SetFile(LogFilePath().string());

    auto& engine = engine::Engine::Instance();
    if (!_options.resourceFolder.empty()) {
        auto count = engine.resources().LoadTextFolder(_options.resourceFolder);
        if (!count) {
            _error = "cannot read the resource folder " + _options.resourceFolder.string();
            return false;
        }
        CLog::DSC("resources loaded: ", static_cast<long long>(*count));
    }
    Configuration::SetSettingsSource([] {
        return engine::Engine::Instance().resources().LoadText(Configuration::TavorSettingsFileName);
    });
    if (Configuration::ManagementServerAddress().empty()) CLog::WRN("no management server is set in the settings");

    _prefs = std::make_shared<platform::FilePreferenceStore>(_options.dataFolder);
    const auto& load = _prefs->Load();
    if (!load.message.empty()) CLog::WRN("preferences: ", load.message);
    platform::SetPreferences(_prefs);

    _started = true;
    CLog::DSC("client host started, data in ", _options.dataFolder.string());
    return true;
}

std::int64_t ClientHost::Run() {
    auto& engine = engine::Engine::Instance();
    auto frameLength = std::chrono::duration<double>(_options.frameSeconds);
    auto next = std::chrono::steady_clock::now();
    std::int64_t ran = 0;
    while (!_stop && (_options.frames == 0 || ran < _options.frames)) {
        engine.Frame(_options.frameSeconds);
        ++ran;
        if (_options.realtime) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength);
            std::this_thread::sleep_until(next);
        }
    }
    CLog::DSC("frames run: ", static_cast<long long>(ran), ", game time ", engine.time().time(), " s");
    return ran;
}

bool ClientHost::Shutdown() {
    if (!_started) return true;
    _started = false;
    bool saved = _prefs->Save();
    if (!saved) CLog::ERR("preferences not saved: ", _prefs->LastSaveError());
    CLog::DSC("client host stopped");
    CLog::m_optionLogFile = false;
    CLog::m_optionLogEngine = false;
    platform::SetPreferences(nullptr);
    return saved;
}

}  // namespace tavor
