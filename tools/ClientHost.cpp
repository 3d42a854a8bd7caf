#include "ClientHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <system_error>
#include <thread>

#include "ClientScenes.h"
#include "app/Error.h"
#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalServerNotification.h"
#include "app/master/StageMapReading.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/play/LoginCompletion.h"
#include "app/play/StageRecords.h"
#include "app/play/ReconnectSceneRestore.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/GlobalTemplates.h"
#include "app/scene/GlobalScene.h"
#include "app/stores/GlobalFriend.h"
#include "assets/bundle/AssetBundleDownloadOperation.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/resources/BundleAssetSource.h"
#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundPanel.h"
#include "assets/text/Localization.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "foundation/prefs/Configuration.h"
#include "platform/FilePreferenceStore.h"
#include "platform/KestraNativeStandIn.h"
#include "platform/NativeCode.h"
#include "platform/PlatformUtil.h"
#include "platform/PreferenceStore.h"
#include "platform/http/HttpClient.h"
#include "platform/http/CurlHttpClient.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/kestra/KestraSDK.h"
#include "sdk/halvern/HalvernAccountAdapter.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/login/LoginPopups.h"
#include "sdk/login/PostLoginCalls.h"
#include "sdk/login/UIAuthentication.h"
#include "sdk/login/WebLink.h"
#include "session/BrisaNet.h"
#include "session/management/ServiceManagement.h"
#include "session/recovery/NetworkRecovery.h"
#include "session/user/TutorialRewardRequests.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/system/SystemManager.h"

#include <fstream>
#include <iterator>

#include <google/protobuf/message.h>
#include <nlohmann/json.hpp>

namespace tavor {

namespace fs = std::filesystem;

namespace {

// ---- Command line -----------------------------------------------------------

// The value as the user gave it, cut short when it is long.
std::string Shown(const std::string& text) {
    constexpr std::size_t kMax = 40;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

// A whole number in [min, max]; otherwise says what is wrong with it.
bool ParseWhole(const std::string& option, const std::string& text, std::int64_t min, std::int64_t max,
                std::int64_t& out, std::string& error) {
    const std::string given = option + " " + Shown(text);
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    if (p != end || (ec != std::errc() && ec != std::errc::result_out_of_range) || text.empty()) {
        error = given + " is not a whole number";
        return false;
    }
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
bool ParseSeconds(const std::string& text, double& out, std::string& error) {
    const std::string given = "--seconds " + Shown(text);
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    if (p != end || (ec != std::errc() && ec != std::errc::result_out_of_range) || std::isnan(out)) {
        error = given + " is not a number";
        return false;
    }
    const bool negative = text.front() == '-';
    if (ec == std::errc::result_out_of_range) {
        // The value was left untouched: too large, or too close to 0.
        const bool tiny = text.find("e-") != std::string::npos || text.find("E-") != std::string::npos;
        out = negative ? -1.0 : tiny ? std::numeric_limits<double>::denorm_min() : HUGE_VAL;
    }
    if (!(out > 0)) {
        error = given + " is not above 0 (--frames 0 runs until interrupted)";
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
    return CLog::IsCLog(text) || text.starts_with(CLog::strLOG) || text.starts_with(CLog::strZRK) ||
           text.starts_with(CLog::strNET);
}

// Everything in the engine log, which is left empty. Only the main thread
// writes to it in this host, so nothing slips in between the two calls.
std::vector<engine::LogEntry> TakeEngineLog() {
    std::vector<engine::LogEntry> entries = engine::Debug::Entries();
    if (!entries.empty()) engine::Debug::Clear();
    return entries;
}

// How long an unpaced frame waits for the network while content downloads.
constexpr std::chrono::milliseconds kContentNetworkWait{10};

// The version the host reports to the management server.
constexpr const char* kHostAppVersion = "1.0.0";

// Effect controls of the host's sound panel: enough for a click, a popup
// sound and a board sound at once, plus one in rotation.
constexpr int kSoundPanelEffectControls = 4;

}  // namespace

// The host's stand-in for the service information, and whether the content
// download still runs.
struct HostContent final : IServiceInfoStatus {
    bool IsLoadedServiceInfo() const override { return true; }
    bool running = true;
};

// Boxes of a host without a popup stack: logged, and closed without a
// choice (no player), so a sequence waiting on OK stays where it is and one
// that pauses on any close pauses.
class HostSessionUi final : public SessionUi {
public:
    void ShowBlocker() override {}
    void HideBlocker() override {}
    void HideIndicator() override {
        if (Global* root = Global::GetInstance()) root->Indicator().Hide();
    }
    void ShowErrorBox(const Error& error, int, CloseHandler onClose) override {
        engine::Debug::LogWarning("box: error " + std::to_string(error.Code()) + ": " + error.Message());
        Close(std::move(onClose));
    }
    void ShowMessageBox(const SessionMessageBox& box, CloseHandler onClose) override {
        engine::Debug::LogWarning("box: " + box.messageLabel);
        Close(std::move(onClose));
    }
    // In the login scene a restart closes the boxes and pauses the sequence.
    void RestartGame() override {
        engine::Debug::LogWarning("box: the game restarts");
        if (auto* login = engine::Engine::Instance().FindObjectOfType<AuthenticationController>()) {
            login->SetLoadingState(AuthenticationController::LoadingState::Pause);
        }
    }

private:
    // After the call that opened the box, as a player's close would be.
    static void Close(CloseHandler onClose) {
        if (!onClose) return;
        if (BrisaNet* net = BrisaNet::GetInstance()) {
            net->Defer([onClose] { onClose(SessionBoxResult::NONE); });
        } else {
            onClose(SessionBoxResult::NONE);
        }
    }
};

// The root's request API: the game-server facade's while it exists (the
// root is made before it and ends after it); without it nothing is sent and
// a request is answered with nothing.
class HostGameServer final : public GameServerRequests {
public:
    void Send(const google::protobuf::Message& message) override {
        if (BrisaNet* net = BrisaNet::GetInstance()) net->User().Send(message);
    }
    using GameServerRequests::Request;
    void Request(const google::protobuf::Message& request, std::string_view responseType, ResponseCallback onResponse,
                 bool blocking) override {
        if (BrisaNet* net = BrisaNet::GetInstance()) {
            net->User().Request(request, responseType, std::move(onResponse), blocking);
        } else if (onResponse) {
            onResponse(std::nullopt);
        }
    }
    using GameServerRequests::Subscribe;
    SubscriptionId Subscribe(std::string_view messageType, PushHandler handler) override {
        return BrisaNet::Inst()->User().Subscribe(messageType, std::move(handler));
    }
    void Unsubscribe(SubscriptionId id) override {
        if (BrisaNet* net = BrisaNet::GetInstance()) net->User().Unsubscribe(id);
    }
    using GameServerRequests::HasSubscriber;
    bool HasSubscriber(std::string_view messageType) const override {
        BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->User().HasSubscriber(messageType);
    }
};

// The management-server client as the asset-bundle loader asks for it.
struct HostServiceInfo final : IServiceInfoStatus {
    explicit HostServiceInfo(const ServiceManagement& management) : management(management) {}
    bool IsLoadedServiceInfo() const override { return management.IsLoadedServiceInfo; }
    const ServiceManagement& management;
};

// The login road's pieces the host owns.
struct HostLogin {
    HostGameServer server;
    HostSessionUi ui;
    std::unique_ptr<ServiceManagement> management;
    std::unique_ptr<HostServiceInfo> serviceInfo;
    std::unique_ptr<NetworkRecovery> recovery;
    int masterParts = 0;
    // What a login completes once its master data is in.
    StageRecords stages;
    // The tutorial table the master data builds, and the content reward the
    // login asks about.
    std::unique_ptr<TutorialServerServices> tutorialServer;
    std::unique_ptr<TutorialTable> tutorials;
    std::unique_ptr<TutorialRewardRequests> rewards;
    // What follows every login.
    HalvernAccountAdapter halvernAccount;
    std::unique_ptr<AccountManager> account;
    std::unique_ptr<PurchaseManager> transactions;
    std::unique_ptr<PurchaseVerification> verification;
    std::unique_ptr<PostLoginCalls> postLogin;
};

namespace {

// The tables (fields) the merged master data holds.
int MasterTables(const google::protobuf::Message& data) {
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    data.GetReflection()->ListFields(data, &fields);
    return static_cast<int>(fields.size());
}

// What network recovery shows and sends, as far as a host without screens
// can: its prompts are logged and answered as a player who gives up (the
// restart), its restart is the system manager's, and a healed run tells the
// server where the player is.
void AddRecoveryAnswers(NetworkRecoveryServices& recovery) {
    recovery.sendUserLocation = [] {
        Global& global = Global::Inst();
        auto* info = dynamic_cast<GlobalMyInfo*>(global.MyInfo());
        gameproto::UserLocationSigC location;
        location.set_locationcode(info != nullptr ? info->Location().Value() : gameproto::LOCATION_NONE);
        global.Server().Send(location);
        engine::Debug::Log("recovery: logged in again");
    };
    const auto later = [](std::function<void()> work) {
        if (BrisaNet* net = BrisaNet::GetInstance()) {
            net->Defer(std::move(work));
        } else {
            work();
        }
    };
    recovery.popupRetryNetworkError = [later](std::function<void(bool ok)> answer) {
        engine::Debug::LogWarning("box: network retry (answered: restart)");
        later([answer] { answer(false); });
    };
    recovery.popupGotoLoginErrorCode = [later](int code, std::function<void()> onClose) {
        engine::Debug::LogWarning("box: error " + std::to_string(code));
        if (onClose) later(std::move(onClose));
    };
    recovery.restartGame = [] {
        engine::Debug::LogWarning("recovery: the game restarts");
        if (SystemManager* gate = SystemManager::Inst()) gate->RestartGame();
    };
}

AuthenticationServices LoginServices(HostLogin& login) {
    AuthenticationServices services;
    services.management = login.management.get();
    services.ui = &login.ui;
    services.appVersion = kHostAppVersion;
    services.tutorials = login.tutorials.get();
    services.rewards = login.rewards.get();
    return services;
}


// Initialises the loader, then downloads what is not cached in its current
// version.
engine::Task DownloadContent(std::shared_ptr<HostContent> content) {
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    loader->Initialize();
    while (loader->IsInitializing()) co_await engine::NextFrame();
    std::optional<std::vector<std::string>> missing;
    if (loader->Initialized()) {
        // From now on lookups and sounds load through the loader: built-in
        // bundles as before, downloadable ones once they are cached.
        SetAssets(std::make_shared<BundleAssetSource>(BundleAssetSource::Mode::Loader));
        engine::Debug::Log("content: assets load from the asset-bundle loader");
        missing = loader->BundlesToDownload();
    }
    if (!missing) {
        engine::Debug::LogError("content: the asset-bundle loader is not initialised; nothing is downloaded");
    } else if (missing->empty()) {
        engine::Debug::Log("content: all " + std::to_string(Configuration::DownloadableAssetBundles()->size()) +
                           " bundles are cached");
    } else {
        engine::Debug::Log("content: downloading " + std::to_string(missing->size()) + " bundles, " +
                           std::to_string(loader->GetTotalSizeOfAssetBundles(*missing)) + " bytes");
        AssetBundleDownloadOperation job(Configuration::CdnUrl(), std::to_string(Configuration::AssetBundleVersion()),
                                         *missing, false);
        while (job.keepWaiting()) co_await engine::NextFrame();
        if (job.Error().empty()) {
            engine::Debug::Log("content: " + std::to_string(missing->size()) + " bundles downloaded and verified");
        } else {
            // What the data-download screen does with a failed job.
            AssetBundleUtils::OpenRestartPopup(job.ErrorCode());
        }
    }
    content->running = false;
}

// ---- Texts -------------------------------------------------------------------

// The app's message-file numbers are those of the text service.
static_assert(ms_file_id::Base_Error == static_cast<int>(MS_FILE_TYPE::Base_Error));
static_assert(ms_file_id::Popup_Login == static_cast<int>(MS_FILE_TYPE::Popup_Login));
static_assert(ms_file_id::Popup_Setting == static_cast<int>(MS_FILE_TYPE::Popup_Setting));
static_assert(ms_file_id::Scene_Game_Multi == static_cast<int>(MS_FILE_TYPE::Scene_Game_Multi));
static_assert(Global::Popup_HeartShop == static_cast<int>(MS_FILE_TYPE::Popup_HeartShop));

// The texts of error values and of the root, from the text service.
class LocalizationTextLookup final : public ITextLookup {
public:
    std::string GetText(int msFileType, std::string_view label) override {
        return Localization::Inst().GetText(static_cast<MS_FILE_TYPE>(msFileType), label).Text();
    }
};

std::string FixedPoint(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

}  // namespace

std::string ClientHostUsage() {
    return "usage: tavor [--data DIR] [--resources DIR] [--frames N | --seconds S] [--fps N] [--realtime] [--quiet]\n"
           "             [--content URL --bundles LIST [--content-version N]]\n"
           "  --data DIR       folder of the preference store and the log file (default tavor-data)\n"
           "  --resources DIR  folder of the built-in text resources\n"
           "  --texts DIR      folder of the built message files (holding Quirewright/)\n"
           "  --frames N       frames to run; 0 runs until interrupted (default 300)\n"
           "  --seconds S      run S seconds of game time, at least one frame (instead of --frames)\n"
           "  --fps N          frames per second of game time, 1 to 1000 (default 60)\n"
           "  --realtime       pace frames on the wall clock\n"
           "  --quiet          no log output on stderr\n"
           "  --content URL    content-server address: keep the --bundles cached in the data folder\n"
           "  --bundles LIST   bundle names, separated by commas (with --content)\n"
           "  --content-version N  asset-bundle version on the content server (default 1)\n"
           "  --no-login       stay on the login scene without its sequence (no server is asked)\n"
           "  --settings FILE  the settings file to use (a development server's) instead of the\n"
           "                   resource folder's TavorSettings.json\n"
           "  --help           show this help\n";
}

std::optional<ClientHostOptions> ParseClientHostOptions(const std::vector<std::string>& args, std::string& error) {
    ClientHostOptions o;
    if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        o.help = true;
        return o;
    }
    std::optional<double> seconds;
    bool framesGiven = false;
    std::int64_t fps = 60;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option right after one that takes a value is a forgotten value,
        // not a folder named "--quiet".
        auto value = [&](std::string& out) {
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
            if (!value(v) || !ParseWhole(a, v, 0, ClientHostOptions::MaxFrames, o.frames, error)) return std::nullopt;
            framesGiven = true;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseSeconds(v, s, error)) return std::nullopt;
            seconds = s;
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
        } else if (a == "--content") {
            if (!value(o.contentUrl)) return std::nullopt;
        } else if (a == "--content-version") {
            std::int64_t version = 0;
            if (!value(v) || !ParseWhole(a, v, 0, std::numeric_limits<std::int32_t>::max(), version, error)) {
                return std::nullopt;
            }
            o.contentVersion = static_cast<int>(version);
        } else if (a == "--bundles") {
            if (!value(v)) return std::nullopt;
            o.bundles.clear();
            for (std::size_t start = 0; start <= v.size();) {
                const std::size_t comma = std::min(v.find(',', start), v.size());
                if (comma == start) {
                    error = "--bundles " + Shown(v) + " holds an empty name";
                    return std::nullopt;
                }
                o.bundles.push_back(v.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (a.starts_with("-")) {
            error = "unknown option: " + Shown(a);
            return std::nullopt;
        } else {
            error = "unexpected argument: " + Shown(a) + " (options start with --)";
            return std::nullopt;
        }
    }
    if (!o.contentUrl.empty() && o.bundles.empty()) {
        error = "--content needs --bundles";
        return std::nullopt;
    }
    if (o.contentUrl.empty() && !o.bundles.empty()) {
        error = "--bundles needs --content";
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

ClientHost::ClientHost(ClientHostOptions options) : _options(std::move(options)) {}

ClientHost::~ClientHost() {
    if (_started) Shutdown();
}

fs::path ClientHost::LogFilePath() const { return _options.dataFolder / "tavor.log"; }

void ClientHost::PrintLine(const std::string& line) const {
    if (_options.errorOutput) {
        _options.errorOutput(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void ClientHost::PumpEngineLog(bool print) {
    for (const engine::LogEntry& e : TakeEngineLog()) {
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
            if (print) PrintLine(IsLoggerEntry(out.text) ? out.text : std::string(CLog::strEXP) + out.text);
        }
    }
}

bool ClientHost::Fail(std::string error) {
    _error = std::move(error);
    if (CLog::m_optionLogFile.load()) {
        engine::Debug::LogError(_error);
        // The caller reports the error itself; the log gets it with the rest.
        PumpEngineLog(false);
        CLog::m_optionLogFile = false;
        CLog::m_optionLogEngine = false;
    }
    return false;
}

bool ClientHost::PrepareDataFolder() {
    const fs::path& dir = _options.dataFolder;
    if (dir.empty()) return Fail("no data folder is given");
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    if (st.type() != fs::file_type::not_found && fs::exists(st) && !fs::is_directory(st)) {
        return Fail("the data folder " + dir.string() + " is not a folder");
    }
    fs::create_directories(dir, ec);
    if (ec) return Fail("cannot create the data folder " + dir.string() + ": " + ec.message());
    // Both the log and the preferences live here: find out now, not at the
    // end of the run, when the folder cannot be written.
    const fs::path probe = dir / (".tavor-write-check-" + std::to_string(::getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Fail("cannot write in the data folder " + dir.string() + ": " +
                    std::error_code(errno, std::generic_category()).message());
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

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

bool ClientHost::LoadResources() {
    if (!_options.resourceFolder.empty() && !LoadFolder(_options.resourceFolder, "resource")) return false;
    if (_options.textFolder.empty()) {
        engine::Debug::LogWarning("no text folder is given, so every text shows its label");
        return true;
    }
    return LoadFolder(_options.textFolder, "text resource");
}

void ClientHost::LoadSettings() {
    // Read once here, where the file can be named; no source, so a missing or
    // damaged file is not read (and reported) again on every later lookup.
    Configuration::SetSettingsSource(nullptr);
    Configuration::SetSettings(std::nullopt);
    if (_options.resourceFolder.empty() && _options.settingsFile.empty()) {
        engine::Debug::LogWarning("no resource folder is given, so there are no settings; no management server is set");
        return;
    }
    const fs::path file = !_options.settingsFile.empty()
                              ? _options.settingsFile
                              : _options.resourceFolder / (std::string(Configuration::TavorSettingsFileName) + ".json");
    const std::string name = file.string();
    std::optional<std::string> text;
    if (_options.settingsFile.empty()) {
        text = engine::Engine::Instance().resources().LoadText(Configuration::TavorSettingsFileName);
    } else if (std::ifstream in(file, std::ios::binary); in && fs::is_regular_file(file)) {
        text.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!text) {
        std::error_code ec;
        const bool missing = fs::status(file, ec).type() == fs::file_type::not_found;
        engine::Debug::LogWarning("the settings file " + name + (missing ? " is missing" : " is not a file") +
                                  "; no management server is set");
        return;
    }
    TavorSettingsParseResult parsed = ParseTavorSettings(*text);
    if (!parsed.settings) {
        const bool blank = text->find_first_not_of(" \t\r\n") == std::string::npos;
        engine::Debug::LogWarning("the settings file " + name +
                                  (blank ? " is empty" : " is damaged: it does not hold a JSON object") +
                                  "; no management server is set");
        return;
    }
    for (const std::string& problem : parsed.problems) {
        engine::Debug::LogWarning("the settings file " + name + ": " + problem);
    }
    if (parsed.settings->managementServer.empty()) engine::Debug::LogWarning("no management server is set in " + name);
    Configuration::SetSettings(std::move(parsed.settings));
    // The development server's authority, which the settings record has no field for.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_object() && json.contains("trustedCaFile")) {
        if (json["trustedCaFile"].is_string()) {
            _trustedCaFile = json["trustedCaFile"].get<std::string>();
        } else {
            engine::Debug::LogWarning("the settings file " + name + ": trustedCaFile is not a text; ignored");
        }
    }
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
    platform::SetPreferences(_prefs);
    return true;
}

void ClientHost::StartClient() {
    auto& engine = engine::Engine::Instance();
    // No phone under this host: the platform SDK's native half is the
    // stand-in, and the phone paths run.
    platform::PlatformUtil::SetCurrent(platform::PhonePlatform::Android);
    if (!platform::NativeCode()) platform::SetNativeCode(std::make_shared<platform::KestraNativeStandIn>());
    engine.application().SetVersion(kHostAppVersion);
    RegisterClientScenes(engine.scenes(), [this](engine::GameObject& scene) {
        if (!_login) return;
        UIAuthentication* screen = CreateLoginScreen(&scene.transform());
        engine::Engine::Instance().CreateObject("HostLoginPlayer")->AddComponent<HostLoginPlayer>();
        engine::GameObject* object = engine::Engine::Instance().CreateObject("AuthenticationController");
        object->SetActive(false);
        auto* controller = object->AddComponent<AuthenticationController>();
        controller->SetServices(LoginServices(*_login));
        controller->uiAuthentication = screen;
        screen->authController = controller;
        object->SetActive(true);
    });
    RegisterGlobalTemplates(engine.resources());
    RegisterLoginPopupTemplates(engine.resources());
    // The login screen's notices are message boxes on the stack.
    RegisterBoxTemplate<PopupMsgBox>(engine.resources());
    // Texts first: the root looks some up while it is made.
    Localization::Inst();
    _textLookup = std::make_unique<LocalizationTextLookup>();
    Error::SetTextLookup(_textLookup.get());
    SoundPanel::RegisterTemplate(engine.resources(), kSoundPanelEffectControls);
    // Until a content server's loader is initialised, only built-in bundles
    // answer; a request for any other fails instead of waiting for ever.
    SetAssets(std::make_shared<BundleAssetSource>(BundleAssetSource::Mode::BuiltInOnly));
    GlobalServices services;
    if (_options.login) {
        _login = std::make_unique<HostLogin>();
        services.server = &_login->server;
        services.hasGameServerSession = [] {
            BrisaNet* net = BrisaNet::GetInstance();
            return net != nullptr && net->IsConnected();
        };
        services.highestStageMainIndex = [login = _login.get()]() -> std::optional<std::int32_t> {
            const std::int32_t highest = login->stages.GetHighestStageMainIndex();
            return highest > 0 ? std::optional<std::int32_t>(highest) : std::nullopt;
        };
    }
    // The game language lives in the platform SDK and drives the texts.
    services.languages.setPlatformLanguage = [](std::string_view code) {
        SocialHalvern::Inst().SetLanguage(std::string(code));
    };
    services.languages.getPlatformLanguage = [] { return SocialHalvern::Inst().GetLanguage(); };
    services.languages.setTextLanguage = [](std::int32_t language) {
        Localization::Inst().SetLanguage(static_cast<MS_LANG_TYPE>(language));
    };
    services.random = MakeSeededRandomSource(std::random_device{}());
    services.checkServiceAvailable = [] {
        if (SystemManager* gate = SystemManager::Inst()) gate->CheckServiceAvailable();
    };
    services.friends.resetInviteToken = [] {
        if (SystemManager* gate = SystemManager::Inst()) gate->ResetInviteToken();
    };
    Global::SetServices(std::move(services));
    Global& root = Global::Inst();
    // The master store reads every stage map it is given into its stage definitions.
    InstallStageMapReader(root.Master());
    StartSystemManager(root);
    _clientLines.push_back(engine.scenes().sceneLoaded().Subscribe([](const engine::SceneLoadedEvent& loaded) {
        if (loaded.scene == nullptr) return;
        const std::string& name = loaded.scene->name();
        if (GlobalScene::GetScene(name) != SCENE_TYPE::NONE) engine::Debug::Log("scene " + name);
    }));
    if (GlobalPlayInfo* play = root.PlayInfo()) {
        _clientLines.push_back(play->gameState.SubscribeChanges(
            [](const GameState& state) { engine::Debug::Log("state " + GameStateName(state)); }));
    }
    // The sound manager reads the sound table (AudioClipTable/AudioClipTable
    // among the resources) and makes its panel now, not at the first sound.
    if (SoundManager* sound = SoundManager::Inst(); sound && sound->soundPanel()) {
        engine::Debug::Log("sound: " + std::to_string(AudioClipTable::Table().size()) + " sounds in the table");
    }
    if (_options.login) StartLogin(root);
    root.Scene().GoToScene(SCENE_TYPE::LoginScene);
}

void ClientHost::StartLogin(Global& root) {
    auto& engine = engine::Engine::Instance();
    if (!_trustedCaFile.empty()) {
        platform::HttpClientSettings http;
        http.extraCaFile = _trustedCaFile;
        auto client = std::make_shared<platform::CurlHttpClient>(http);
        if (!client->SettingsError().empty()) {
            engine::Debug::LogWarning("the trusted authority " + _trustedCaFile + ": " + client->SettingsError());
        }
        platform::SetHttpClient(std::move(client));
    }
    kestra::KestraSDK::Setup();
    HostLogin& login = *_login;

    ServiceManagementServices management;
    management.http = &platform::Http();
    management.platform = [] { return std::string("Android"); };
    management.market = [] { return SocialHalvern::Inst().GetMarket(); };
    management.appVersion = [] { return std::string(kHostAppVersion); };
    management.setSupportedCountries = [](std::vector<std::string> countries) {
        Global::Inst().Languages().SetSupportedCountryList(std::move(countries));
    };
    management.setSupportInfo = [](EulaRegionType region, const std::string& eulaType, const SupportUrls& urls) {
        WebLink::EulaRegion = region;
        WebLink::EulaType = eulaType;
        WebLink::SetSupportUrls(urls);
    };
    management.loginText = [](const std::string& label) {
        return Localization::Inst().GetText(MS_FILE_TYPE::Popup_Login, label).Text();
    };
    login.management = std::make_unique<ServiceManagement>(engine.tasks(), std::move(management));
    // The login starts the asset-bundle loader once the service information
    // is in (a --content run keeps its own stand-in).
    login.serviceInfo = std::make_unique<HostServiceInfo>(*login.management);
    AssetBundleLoader::SetServiceInfoFinder(
        [info = login.serviceInfo.get()]() -> const IServiceInfoStatus* { return info; });
    StartLoginFollowUps(root);

    NetworkRecoveryServices recovery;
    ServiceManagement* client = login.management.get();
    recovery.loadServiceState = [client](NetworkRecoveryServices::Done done) {
        client->LoadServiceStateInfo([done](mgmtproto::ErrorCode code) { done(static_cast<int>(code)); });
    };
    recovery.isAvailableServiceState = [client] {
        const ServiceStates s = client->State;
        return s == ServiceStates::Normal || s == ServiceStates::UpdateOptional ||
               s == ServiceStates::WhiteListAccess || s == ServiceStates::ReviewServerAccess;
    };
    recovery.retryAuthenticate = [](NetworkRecoveryServices::Done done) {
        SocialHalvern::Inst().RetryAuthenticate([done](ErrorCode code) { done(static_cast<int>(code)); });
    };
    recovery.getWalletBalance = [](NetworkRecoveryServices::Done done) {
        SocialHalvern::Inst().GetWalletBalance(
            [done](ErrorCode code, const std::optional<std::vector<VCMWallet>>&) { done(static_cast<int>(code)); });
    };
    recovery.reconnect = [](NetworkRecoveryServices::Done done) {
        BrisaNet::Inst()->Reconnect([done](gameproto::ErrorCode code) { done(static_cast<int>(code)); });
    };
    recovery.requestServerClock = [](NetworkRecoveryServices::Done done) {
        Global::Inst().SynchronizeServerClock([done](std::optional<ServerTime> clock) {
            done(clock ? 0 : static_cast<int>(ErrorCode::NETWORK_ERROR));
        });
    };
    recovery.isLoginScene = [] {
        return Global::Inst().Scene().CurrentScene() == SCENE_TYPE::LoginScene;
    };
    recovery.isGameServerLoggedIn = [] { return BrisaNet::Inst()->IsSessionLoggedIn(); };
    recovery.setShowNetworkRetry = [](bool on) { BrisaNet::Inst()->IsShowNetworkRetry.SetValue(on); };
    recovery.setReloggedIn = [](bool on) { BrisaNet::Inst()->IsReloggedIn.SetValue(on); };
    AddRecoveryAnswers(recovery);
    login.recovery = std::make_unique<NetworkRecovery>(engine.tasks(), std::move(recovery));

    BrisaNetServices net;
    net.ui = &login.ui;
    net.account = []() -> std::optional<PlatformAccount> {
        SocialHalvern& halvern = SocialHalvern::Inst();
        if (!halvern.Initialized()) return std::nullopt;
        const UserInfo& info = halvern.GetUserInfo();
        PlatformAccount account;
        account.baasUserId = info.BaaSUserId;
        account.idToken = info.IdToken;
        account.market = halvern.GetMarket();
        account.country = halvern.GetCountry();
        account.language = halvern.GetLanguage();
        return account;
    };
    net.myInfo = dynamic_cast<GlobalMyInfo*>(root.MyInfo());
    net.notices = dynamic_cast<GlobalServerNotification*>(root.ServerNotification());
    NetworkRecovery* healer = login.recovery.get();
    net.onNetworkDisconnect = [healer](gameproto::ErrorCode code, bool force) {
        healer->OnCallbackNetworkDisconnect(static_cast<int>(code), force);
    };
    net.onForceNetworkDisconnect = [healer] { healer->OnCallbackForceNetworkDisconnect(); };
    net.synchronizeServerClock = [] { Global::Inst().SynchronizeServerClock(); };
    net.restoreSceneAfterReconnect = [](const gameproto::GameLoginRes& answer) {
        Global& global = Global::Inst();
        GlobalPlayInfo* play = global.PlayInfo();
        if (play == nullptr) return;
        BrisaNet* facade = BrisaNet::Inst();
        const ReconnectSceneRestore restore{*play,
                                            global.Server(),
                                            facade->GoToLobbyScene,
                                            facade->ContinueMultiGame,
                                            [] { Global::Inst().Scene().GoToScene(SCENE_TYPE::LobbyScene); },
                                            // The single-player stage has no pause menu yet.
                                            [] { return false; },
                                            [] { return PopupHooks::IsTutorialRunning(); }};
        restore.Restore(global.Scene().CurrentMainScene(), answer.gamemode());
    };
    int* parts = &login.masterParts;
    net.saveMasterData = [parts](const gameproto::MasterDataRes& part) {
        ++*parts;
        Global::Inst().Master().SaveMaster(part);
    };
    net.onMasterDataLoaded = [parts, &login](const gameproto::GameLoginRes& answer) {
        Global& global = Global::Inst();
        engine::Debug::Log("master data: " + std::to_string(*parts) + " parts, " +
                           std::to_string(MasterTables(global.Master().MasterData())) + " tables loaded");
        auto* myInfo = dynamic_cast<GlobalMyInfo*>(global.MyInfo());
        LoginCompletion{global.Master(), login.stages, login.tutorials.get(), myInfo}.Complete(answer);
        engine::Debug::Log("login: " + std::to_string(login.stages.Records().size()) + " stage records, " +
                           std::to_string(myInfo != nullptr ? myInfo->character().info.size() : 0) +
                           " character entries");
    };
    PostLoginCalls* post = login.postLogin.get();
    GameServerRequests* requests = &login.server;
    net.restartListening = [post, requests](GameServerRequests&) { post->RestartListening(*requests); };
    net.afterLogin = [post](const gameproto::GameLoginRes&, bool) { post->AfterLogin(); };
    net.onLoginResultError = [](int code) { engine::Debug::LogWarning("box: login refused: " + std::to_string(code)); };
    net.socketSettings.extraCaFile = _trustedCaFile;
    BrisaNet::Inst()->SetServices(std::move(net));
}

void ClientHost::StartLoginFollowUps(Global& root) {
    HostLogin& login = *_login;
    auto* myInfo = dynamic_cast<GlobalMyInfo*>(root.MyInfo());
    login.tutorialServer = std::make_unique<TutorialServerServices>(login.server, login.ui);
    login.tutorials = std::make_unique<TutorialTable>(*login.tutorialServer);
    AccountManager::Services account;
    account.account = &login.halvernAccount;
    account.setMainSnsType = [myInfo](std::string_view mainSns) {
        if (myInfo) myInfo->SetMainSnsType(mainSns);
    };
    login.account = std::make_unique<AccountManager>(login.server, std::move(account));
    PostLoginCalls::Parts parts;
    parts.account = login.account.get();
    parts.isLinked = [] { return SocialHalvern::Inst().IsLinkedHalvern(); };
    if (myInfo) {
        login.rewards = std::make_unique<TutorialRewardRequests>(login.server, *myInfo, login.ui,
                                                                 TutorialRewardRequests::Services{});
        login.transactions = std::make_unique<PurchaseManager>(login.server, *myInfo);
        PurchaseVerification::Services verification;
        verification.isReady = [] {
            BrisaNet* net = BrisaNet::GetInstance();
            return net != nullptr && net->IsSessionLoggedIn();
        };
        verification.boxes = &login.ui;
        login.verification = std::make_unique<PurchaseVerification>(login.server, *myInfo, std::move(verification));
        parts.transactions = login.transactions.get();
        parts.verification = login.verification.get();
    }
    login.postLogin = std::make_unique<PostLoginCalls>(std::move(parts));
}

void ClientHost::StartSystemManager(Global& root) {
    // Made inactive so that its services are in place when it wakes.
    engine::GameObject* object = engine::GameObject::Create("SystemManager");
    object->SetActive(false);
    SystemManager* gate = object->AddComponent<SystemManager>();
    SystemServices services;
    services.hasNotification = [](proto::NotiMsgCode code) {
        const Global* global = Global::GetInstance();
        const auto* notices = global ? dynamic_cast<const GlobalServerNotification*>(global->ServerNotification()) : nullptr;
        return notices != nullptr && notices->HasNotification(code);
    };
    services.pushFriendInvitationToken = [](const std::string& token) {
        Global* global = Global::GetInstance();
        if (auto* friends = global ? dynamic_cast<GlobalFriend*>(global->Friend()) : nullptr) {
            friends->PushFriendInvitationToken(token);
        }
    };
    gate->SetServices(std::move(services));
    object->SetActive(true);
    _systemManager = object;
    root.Contents().SetServices(SystemManager::ContentServices());
}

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
    LoadSettings();
    if (!OpenPreferences()) return false;
    _started = true;
    engine::Debug::Log("client host started, data in " + _options.dataFolder.string());
    StartClient();
    if (!_options.contentUrl.empty()) StartContent();
    PumpEngineLog(_options.logToStderr);
    return true;
}

void ClientHost::StartContent() {
    Configuration::SetCdnUrl(_options.contentUrl);
    Configuration::SetAssetBundleVersion(_options.contentVersion);
    Configuration::SetDownloadableAssetBundles(_options.bundles);
    _content = std::make_shared<HostContent>();
    std::weak_ptr<HostContent> content = _content;
    AssetBundleLoader::SetServiceInfoFinder([content]() -> const IServiceInfoStatus* { return content.lock().get(); });
    engine::Debug::Log("content: from " + _options.contentUrl + ", version " + std::to_string(_options.contentVersion));
    engine::Engine::Instance().tasks().Start(DownloadContent(_content));
}

void ClientHost::RunFrame(double seconds) {
    engine::Engine::Instance().Frame(seconds);
    // HTTP callbacks see the frame's clock and log into this frame's pump.
    platform::PollHttp();
    PumpEngineLog(_options.logToStderr);
}

std::int64_t ClientHost::Run() {
    if (!_started) return 0;
    auto& engine = engine::Engine::Instance();
    auto frameLength = std::chrono::duration<double>(_options.frameSeconds);
    auto next = std::chrono::steady_clock::now();
    std::int64_t ran = 0;
    // A quit request ends the run once its event has been delivered.
    while (!_stop && !engine.application().HasQuit() && (_options.frames == 0 || ran < _options.frames)) {
        if (_content && _content->running && !_options.realtime) platform::Http().WaitForActivity(kContentNetworkWait);
        RunFrame(_options.frameSeconds);
        ++ran;
        if (_options.realtime) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength);
            std::this_thread::sleep_until(next);
        }
    }
    engine::Debug::Log("frames run: " + std::to_string(ran) + ", game time " + FixedPoint(engine.time().time(), 3) +
                       " s");
    PumpEngineLog(_options.logToStderr);
    return ran;
}

bool ClientHost::Shutdown() {
    if (!_started) return true;
    _started = false;
    _clientLines.clear();
    if (engine::GameObject* gate = _systemManager.Get()) engine::Engine::Instance().DestroyImmediate(gate);
    _systemManager.Reset();
    // The root's stores listen on the game-server facade: they end first,
    // then the facade, then what the facade was given.
    Global::Destroy();
    if (BrisaNet* net = BrisaNet::GetInstance()) engine::Engine::Instance().DestroyImmediate(&net->gameObject());
    // The loader's finder points into the login's pieces.
    if (_login && !_content) AssetBundleLoader::SetServiceInfoFinder(nullptr);
    _login.reset();
    SetAssets(nullptr);
    if (_content) {
        AssetBundleLoader::SetServiceInfoFinder(nullptr);
        _content.reset();
    }
    Error::SetTextLookup(nullptr);
    _textLookup.reset();
    Localization::Destroy();
    const bool saved = _prefs->Save();
    platform::SetPreferences(nullptr);
    if (!saved) return Fail("preferences not saved: " + _prefs->LastSaveError());
    engine::Debug::Log("client host stopped");
    PumpEngineLog(_options.logToStderr);
    CLog::m_optionLogFile = false;
    CLog::m_optionLogEngine = false;
    return true;
}

}  // namespace tavor
