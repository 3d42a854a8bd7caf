/*
 * Drives the login scene from platform sign-in to the lobby as a chain of callbacks and tasks in
 * which one step starts the next. Awake begins it; then come the service state, first-boot checks,
 * user agreement, wallet read, game login, server clock and data download. The steps share
 * _loadingState: several of them return at once when it is Pause, and most failures show a box and
 * then set Pause. Callbacks that use the controller carry a weak_ptr to _alive and test it first.
 * Hooks in _services replace the default calls where they are set.
 */
#include "sdk/login/AuthenticationController.h"

#include <array>
#include <charconv>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/PlayerDataAccess.h"
#include "app/scene/GlobalScene.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/text/pack/LocalizationFileDownloader.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/DeviceSystemInfo.h"
#include "sdk/services/AchievementManager.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/services/CrashReporter.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/LogReportHelper.h"
#include "sdk/login/LoginPopups.h"
#include "session/BrisaNet.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {
// Close results of the service notice, as OnServiceState compares them. Its path without a notice
// passes the same two values to the same handler, so both ways share one set of rules.
constexpr int kResultOk = 3;
constexpr int kResultCancel = 4;

const char* StateName(ServiceStates state) {
    switch (state) {
        case ServiceStates::UpdateOptional: return "optional client update";
        case ServiceStates::WhiteListAccess: return "maintenance (white-listed access)";
        case ServiceStates::UpdateMandatory: return "mandatory client update";
        case ServiceStates::MaintenanceBreak: return "maintenance";
        default: return "service unavailable";
    }
}

// The effect and character managers belong to subsystems above this one;
// the ones made here are remembered, so that the next login scene finds
// them (a destroyed one reads as absent).
engine::Ref<engine::GameObject>& MadeManager(std::size_t slot) {
    // Static, so the references outlive a single controller and the next login scene reuses the
    // objects. A slot whose object was destroyed tests as empty, which makes CreateManagers build
    // a new one.
    static std::array<engine::Ref<engine::GameObject>, 2> made;
    return made[slot];
}
constexpr std::size_t kEffectSlot = 0;
constexpr std::size_t kCharacterSlot = 1;

// A global object from the template, named after its type; none without one.
engine::GameObject* MakeManager(const std::string& templateName, const char* typeName) {
    // An empty template name means that the host does not want this manager, so it is passed over
    // silently. A name that is set but unknown to the resources is logged as an error. Both give
    // null.
    if (templateName.empty()) return nullptr;
    engine::Resources& resources = engine::Engine::Instance().resources();
    if (!resources.HasTemplate(templateName)) {
        engine::Debug::LogError(std::string("login: no template \"") + templateName + "\" for the " + typeName);
        return nullptr;
    }
    engine::GameObject* made = resources.Instantiate(templateName);
    if (!made) return nullptr;
    made->SetName(typeName);
    // Keeps the object through scene changes; without it the manager would be destroyed with the
    // login scene when the lobby loads.
    engine::DontDestroyOnLoad(made);
    return made;
}

// An integer text as a number; 0 for an empty or non-numeric one.
long long LeadingInteger(const std::string& text) {
    // The whole text has to be a number, despite the function's name: "12" gives 12, while "12a",
    // "2.1", " 2" and a value too large for long long all give 0.
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}
}  // namespace

// Any difference in the terms text counts as a change. The privacy version counts only when the
// server's value is a whole number of at least 2: server "1" against stored "" is no change, "2"
// against "1" is one, and "2" against "2" is none. A privacy version that is not numeric reads as
// 0 and so never asks again by itself.
bool AuthenticationController::IsAgreementVersionChanged(const std::string& serverEula,
                                                         const std::string& serverPrivacy,
                                                         const std::string& storedEula,
                                                         const std::string& storedPrivacy) {
    const bool terms = serverEula != storedEula;
    const bool privacy = LeadingInteger(serverPrivacy) >= 2 && serverPrivacy != storedPrivacy;
    return terms || privacy;
}

// The facade holds its listener weakly; this one forwards while the
// controller lives.
class AuthenticationController::Listener final : public HalvernInitialize {
public:
    // The pointer is not owning. OnDestroy sets it to null, so a late initialisation answer finds
    // no owner and does nothing, even if someone still holds the listener at that moment.
    explicit Listener(AuthenticationController* owner) : owner(owner) {}
    void OnHalvernInitialized(ErrorCode errorCode) override {
        if (owner) owner->OnHalvernInitialized(errorCode);
    }
    AuthenticationController* owner;
};

// Lists the hooks the host has to supply, so that a missing one is reported by name. The optional
// ones, such as trackEvent, readWallet, gameLogin and goToLobby, are left out because the code
// below has a default for each.
void AuthenticationServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("management", management)
        .Need("ui", ui)
        .Need("networkReachable", networkReachable)
        .Need("serviceNotice", serviceNotice)
        .Need("hasDisplayCutoutInterface", hasDisplayCutoutInterface)
        .Need("enableFullScreen", enableFullScreen)
        .NeedIf("appVersion", !appVersion.empty())
        .Need("tutorials", tutorials)
        .Need("rewards", rewards)
        .Need("downloadDataFiles", downloadDataFiles);
    // Only a character manager made here is cleared on a later run.
    if (!puxCharacterManager.empty()) {
        hooks.Need("clearCharacterManager", clearCharacterManager);
        hooks.Need("crashReportCharacters", crashReportCharacters);
    }
}

void AuthenticationController::SetServices(AuthenticationServices services) { _services = std::move(services); }

// The order matters. The state is set to Prepare first because AuthenticateBaaSUser refuses to
// start while it is InProgress. The listener has to exist before AuthenticateBaaSUser hands it to
// the facade, and the managers are made before the sign-in, whose failures may need the popup
// stack.
void AuthenticationController::Awake() {
    SetLoadingState(LoadingState::Prepare);
    CheckFullScreenMode_AOS();
    _listener = std::make_shared<Listener>(this);
    CreateManagers();
    StartReportServices();
    UlmeterWrapper::Inst().Init();
    AuthenticateBaaSUser();
    AchievementManager::Inst().Init();
}

void AuthenticationController::CheckFullScreenMode_AOS() {
    if (_services.hasDisplayCutoutInterface && _services.hasDisplayCutoutInterface() && _services.enableFullScreen) {
        _services.enableFullScreen();
    }
}

// The popup and system managers are looked up by type in the scene, while the effect and character
// managers are known only through their slots. An existing character manager is cleared for the
// new login instead of being made again; a newly made one needs no clearing.
void AuthenticationController::CreateManagers() {
    if (!engine::FindObjectOfType<PopupManager>()) MakeManager(_services.popupManager, "PopupManager");
    if (!engine::FindObjectOfType<SystemManager>()) MakeManager(_services.systemManager, "SystemManager");
    if (!MadeManager(kEffectSlot)) {
        MadeManager(kEffectSlot) =
            engine::Ref<engine::GameObject>(MakeManager(_services.puxEffectManager, "PuxEffectManager"));
    }
    if (engine::GameObject* characters = MadeManager(kCharacterSlot).Get()) {
        if (_services.clearCharacterManager) _services.clearCharacterManager(*characters);
    } else {
        MadeManager(kCharacterSlot) =
            engine::Ref<engine::GameObject>(MakeManager(_services.puxCharacterManager, "PuxCharacterManager"));
    }
}

void AuthenticationController::StartReportServices() {
    // Reporting starts only when the agreement key is stored and neither GDPR nor OptOut is set.
    // On a first start the key is absent, so nothing is started here.
    if (!AdvancedPlayerPrefs::HasKey(UserAgreementKey) || Configuration::GDPR() || Configuration::OptOut()) return;
    // Attribution is started once per process, since a later login scene finds it initialised
    // already.
    if (!AttributionWrapper::Inst().IsInitialized()) AttributionWrapper::Inst().Init();
    StartCrashReports();
}

void AuthenticationController::StartCrashReports() {
    CrashReporter::Inst().Init(Configuration::CrashReportApiKey(), _services.appVersion,
                               Configuration::CrashReportEnvironmentStage, _services.crashReportCharacters);
}

void AuthenticationController::Start() {
    Track("SPLASH");
    Global* root = Global::GetInstance();
    if (root == nullptr) return;
    // Each login sequence starts from an empty single-player progress; the
    // login's master data rebuilds it.
    if (auto* myInfo = dynamic_cast<GlobalMyInfo*>(root->MyInfo())) myInfo->singleGameInfo.Reset();
    root->Indicator().Hide();
}

// Detaches the listener before letting go of it: a call already under way may hold its own
// reference, and then only the null owner keeps it from reaching this controller.
void AuthenticationController::OnDestroy() {
    *_alive = false;
    if (_listener) _listener->owner = nullptr;
    _listener.reset();
}

// With a trackEvent hook every name goes to the hook. Without one, only names that SequenceValueOf
// knows are sent on, and any other name is dropped without a message.
void AuthenticationController::Track(const char* event) {
    if (_services.trackEvent) {
        _services.trackEvent(event);
    } else if (auto type = SequenceValueOf(event)) {
        UlmeterWrapper::Inst().TrackSequentialEvent(*type);
    }
}

// Keeps just three states: a value other than InProgress or Pause is stored as Prepare. The state
// is stored before the screen is looked at, so the sequence keeps its state even in a scene
// without a login screen. The screen then shows Loading, TapToStart or None to match.
void AuthenticationController::SetLoadingState(LoadingState state) {
    if (state != LoadingState::InProgress && state != LoadingState::Pause) state = LoadingState::Prepare;
    _loadingState = state;
    if (!uiAuthentication) return;
    using Splash = UIAuthentication::ESplashState;
    uiAuthentication->UpdateSplashState(state == LoadingState::InProgress ? Splash::Loading
                                        : state == LoadingState::Pause    ? Splash::TapToStart
                                                                          : Splash::None);
}

// Gives the screen to steps that cannot go on without one. When it is absent the sequence is
// paused here, so a caller that gets null has only to return.
UIAuthentication* AuthenticationController::Screen() {
    if (uiAuthentication) return uiAuthentication.Get();
    engine::Debug::LogError("login: the login scene has no login screen");
    SetLoadingState(LoadingState::Pause);
    return nullptr;
}

void AuthenticationController::ConfirmAgreementThenLoad() {
    UIAuthentication* screen = Screen();
    if (!screen) return;
    // The copy expires when the controller's _alive is gone, and the callback tests it before
    // using this. Every callback below that captures alive follows the same rule; a new one has to
    // as well, because the answer may come after the scene has ended.
    std::weak_ptr<bool> alive = _alive;
    screen->ConfirmUserAgreement([this, alive] {
        if (!alive.expired()) CheckLoadFlag();
    });
}

// Pause is set when the box closes, whatever the result, not when it opens. Until then the state
// stays as it was, so a caller must return after this call and not rely on being paused already.
void AuthenticationController::ErrorThenPause(ErrorCode code) {
    std::weak_ptr<bool> alive = _alive;
    _services.ui->ShowErrorBox(Error(code), 20, [this, alive](SessionBoxResult) {
        if (!alive.expired()) SetLoadingState(LoadingState::Pause);
    });
}

void AuthenticationController::AuthenticateBaaSUser() {
    // Prevents two sign-ins at once: a second request while one is running is logged and dropped.
    // After a pause the same call starts the sequence again.
    if (_loadingState == LoadingState::InProgress) {
        engine::Debug::LogWarning("Duplicated BaaS authentication");
        return;
    }
    if (_services.networkReachable && !_services.networkReachable()) {
        ErrorThenPause(ErrorCode::NETWORK_ERROR);
        return;
    }
    SetLoadingState(LoadingState::InProgress);
    SocialHalvern& halvern = SocialHalvern::Inst();
    // An SDK that was initialised earlier, for example by a previous login scene, sends no new
    // answer here. The handler is therefore called directly, and both ways continue in
    // OnHalvernInitialized.
    if (halvern.Initialized()) {
        OnHalvernInitialized(ErrorCode::NONE);
    } else {
        halvern.InitLogin(_listener);
    }
}

// Receives the first initialisation as well as the answers of both retry methods. A retry that
// fails comes back through the failure popup, so the player can try repeatedly until the code is
// NONE.
void AuthenticationController::OnHalvernInitialized(ErrorCode errorCode) {
    if (errorCode == ErrorCode::NONE) {
        if (uiAuthentication) uiAuthentication->ShowAppInfo();
        StartTask(CheckServiceState());
    } else {
        StartTask(CoShowPopupHalvernInitializedFailed(errorCode));
    }
}

void AuthenticationController::RetryAuthenticate() {
    SetLoadingState(LoadingState::InProgress);
    std::weak_ptr<bool> alive = _alive;
    SocialHalvern::Inst().RetryAuthenticate([this, alive](ErrorCode code) {
        if (!alive.expired()) OnHalvernInitialized(code);
    });
}

// Differs from RetryAuthenticate in the request it sends: this one authorises through the platform
// account, while the other repeats the device authentication. The answer goes to the same handler.
void AuthenticationController::RetryAuthorizeByHalvernAccount() {
    SetLoadingState(LoadingState::InProgress);
    std::weak_ptr<bool> alive = _alive;
    SocialHalvern::Inst().AuthorizeByHalvernAccount([this, alive](ErrorCode code) {
        if (!alive.expired()) OnHalvernInitialized(code);
    });
}

engine::Task AuthenticationController::CoShowPopupHalvernInitializedFailed(ErrorCode code) {
    // Waits a frame so that the box is opened from the task and not from inside the SDK's
    // callback.
    co_await engine::NextFrame();
    engine::Debug::LogError("Failed to initialize Kestra SDK: " + std::to_string(static_cast<int>(code)));
    LogReportHelper::SendReportWithMessage(code, "Failed to initialize Kestra SDK", false);
    std::weak_ptr<bool> alive = _alive;
    // Turns a member function into a box handler that calls it only on OK while the controller
    // lives. It lets the cases below differ just in the retry they name.
    auto guarded = [this, alive](void (AuthenticationController::*next)()) {
        return [this, alive, next](SessionBoxResult result) {
            if (!alive.expired() && result == SessionBoxResult::OK) (this->*next)();
        };
    };
    // The code picks the way on: a cancelled sign-in or a wrong device clock only pauses, a
    // missing authentication or a deactivated account leads to platform authorisation on OK, and a
    // terms update leads there however its box closes. All other codes offer the plain
    // authentication retry.
    switch (code) {
        case ErrorCode::USER_CANCELED:
        case ErrorCode::VRK_INVALID_DEVICE_CLOCK: ErrorThenPause(code); break;
        case ErrorCode::VRK_NOT_AUTHENTICATED:
            _services.ui->ShowErrorBox(Error(code), 20,
                                       guarded(&AuthenticationController::RetryAuthorizeByHalvernAccount));
            break;
        case ErrorCode::VRK_INVALID_VEXA_USER: ShowDeactivatedAccount(code); break;
        case ErrorCode::VRK_EULA_UPDATE: {
            // The error's own text, in a message box.
            const Error error(code);
            _services.ui->ShowMessageBox(SessionMessageBox::Literal("", error.Message(), 20),
                                         [this, alive](SessionBoxResult) {
                                             if (!alive.expired()) RetryAuthorizeByHalvernAccount();
                                         });
            break;
        }
        default: _services.ui->ShowErrorBox(Error(code), 20, guarded(&AuthenticationController::RetryAuthenticate));
    }
}

// Shows the popup for a deactivated account, or the ordinary error box when there is no popup
// stack. OK leads to platform authorisation in both.
void AuthenticationController::ShowDeactivatedAccount(ErrorCode code) {
    PopupManager* stack = PopupManager::GetInstance();
    if (stack == nullptr) {
        // No stack to show it on: the error box the boxes service has.
        std::weak_ptr<bool> alive = _alive;
        _services.ui->ShowErrorBox(Error(code), 20, [this, alive](SessionBoxResult result) {
            if (!alive.expired() && result == SessionBoxResult::OK) RetryAuthorizeByHalvernAccount();
        });
        return;
    }
    engine::Debug::LogWarning("box: deactivated account " + std::to_string(static_cast<int>(code)));
    PopupMsgBox::Args args;
    args.Error = Error(code);
    std::weak_ptr<bool> alive = _alive;
    stack->Open<PopupDeactivatedHalvernAccount>(
        std::move(args),
        [this, alive](PopupHandle& handle) {
            if (!alive.expired() && handle.ResultId() == POPUP_RESULT_ID::OK) RetryAuthorizeByHalvernAccount();
        },
        true, POPUP_DEPTH::DEFAULT);
}

// Loads the service and support information one after the other, polling a flag once per frame for
// each. The country and language are settled first because the support request is sent with them.
// The results are judged only after both loads have ended.
engine::Task AuthenticationController::CheckServiceState() {
    if (_loadingState == LoadingState::Pause) co_return;
    SocialHalvern& halvern = SocialHalvern::Inst();
    // The device's country only fills a gap; a country the facade already knows is kept.
    if (halvern.GetCountry().empty()) {
        if (auto device = DeviceSystemInfo::CountryCode(); device && !device->empty()) halvern.SetCountry(*device);
    }
    // The key is first written after a successful game login, so the device language is applied
    // again on each start until then. Afterwards the player's language is left alone.
    if (!AdvancedPlayerPrefs::HasKey(FirstLoginKey)) SetInitialLanguage();
    // Without a popup-stack template the host logs its boxes: no stack to wait for.
    while (!engine::FindObjectOfType<SystemManager>() ||
           (!_services.popupManager.empty() && !engine::FindObjectOfType<PopupManager>())) {
        co_await engine::NextFrame();
    }
    ServiceManagement& management = *_services.management;
    management.Initialize();
    management.LoadServiceInfo(true);
    while (!management.IsLoadedServiceInfo) co_await engine::NextFrame();
    management.LoadSupportInfo(halvern.GetCountry(), halvern.GetLanguage(), {});
    while (!management.IsLoadedSupportInfo) co_await engine::NextFrame();
    if (management.ServiceError != ErrorCode::NONE || management.SupportError != ErrorCode::NONE) {
        // When both loads failed, the service error is the one reported and shown.
        const ErrorCode code =
            management.ServiceError != ErrorCode::NONE ? management.ServiceError : management.SupportError;
        engine::Debug::LogError("Failed to load service or support info from management server: " +
                                std::to_string(static_cast<int>(code)));
        LogReportHelper::SendReportWithMessage(code, "Failed to load service or support info from management server",
                                               false);
        ErrorThenPause(code);
        co_return;
    }
    OnServiceState();
}

void AuthenticationController::OnServiceState() {
    const ServiceStates state = _services.management->State;
    if (state == ServiceStates::Normal) {
        StartTask(CheckFirstBoot());
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    // The state is captured by value, so the box is judged by the state it was opened for. An
    // optional update goes on with Cancel, meaning the player declined to update, while
    // white-listed access goes on with OK. For other outages OK only pauses, so the player can try
    // again.
    auto onClose = [this, alive, state](int result) {
        if (alive.expired()) return;
        switch (state) {
            case ServiceStates::UpdateOptional:
                if (result == kResultCancel) StartTask(CheckFirstBoot());
                break;
            case ServiceStates::WhiteListAccess:
                if (result == kResultOk) StartTask(CheckFirstBoot());
                break;
            case ServiceStates::UpdateMandatory: break;  // the sequence goes no further
            default:
                if (result == kResultOk) SetLoadingState(LoadingState::Pause);
        }
    };
    if (_services.serviceNotice) {
        _services.serviceNotice(state, std::move(onClose));
        return;
    }
    engine::Debug::LogWarning(std::string("service state ") + std::to_string(static_cast<int>(state)) + ": " +
                              StateName(state));
    // Without a notice to show, the choice is made here: an optional update counts as declined and
    // goes on, white-listed access goes on, and other outages pause. A mandatory update gets no
    // result, so the sequence stops in this state.
    if (state != ServiceStates::UpdateMandatory) {
        onClose(state == ServiceStates::UpdateOptional ? kResultCancel : kResultOk);
    }
}

void AuthenticationController::SetInitialLanguage() {
    const std::string device = DeviceSystemInfo::LanguageCode().value_or("");
    std::string language = UnsupportedLanguageFallback;
    if (GameLanguages::IsSupportedLanguage(device)) {
        language = GameLanguages::ConvertSupportedLanguageCode(device);
    } else {
        // SelectLanguage reads this flag later and shows the language choice only when it is set.
        // Until the player chooses, the fallback language applies.
        isRequiredSelectLanguage = true;
    }
    if (Global* root = Global::GetInstance()) root->Languages().SetGameLanguage(language);
}

// Prepares the text and asset lists, settles the account's country and the agreement version, and
// then picks the next screen. The agreement key is the link between these steps: a check may
// remove it, and the choice at the end reads what is left.
engine::Task AuthenticationController::CheckFirstBoot() {
    if (_loadingState == LoadingState::Pause) co_return;
    LocalizationFileDownloader::Inst()->PrepareDownloadFileInfo();
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    loader->Initialize();
    // A service that lists no bundles leaves the loader uninitialised when
    // its start ends; waiting for `Initialized` would never end then.
    while (loader->IsInitializing()) co_await engine::NextFrame();

    SocialHalvern& halvern = SocialHalvern::Inst();
    // A linked account may belong to another country than the one in use. An unsupported account
    // country ends the login with an error; a supported one only removes the stored agreement, so
    // that it is asked for again below.
    if (halvern.IsLinkedHalvern() && halvern.GetCountry() != halvern.GetHalvernAccountCountry()) {
        Global* root = Global::GetInstance();
        if (!root || !root->Languages().IsSupportedCountry(halvern.GetHalvernAccountCountry())) {
            ErrorThenPause(ErrorCode::NOT_SUPPORTED_COUNTRY);
            co_return;
        }
        AdvancedPlayerPrefs::DeleteKey(UserAgreementKey);
    }
    // With neither version stored there is nothing to compare, so a first start does not ask the
    // server. Otherwise the check writes its code into the shared optional, and this task waits
    // until it holds a value.
    if (AdvancedPlayerPrefs::HasKey(TermsVersionKey) || AdvancedPlayerPrefs::HasKey(PrivacyVersionKey)) {
        auto checked = std::make_shared<std::optional<ErrorCode>>();
        StartTask(CoCheckUserAgreementServiceVersion(checked));
        while (!checked->has_value()) co_await engine::NextFrame();
        if (**checked != ErrorCode::NONE) {
            ErrorThenPause(**checked);
            co_return;
        }
    }

    // A first login without a linked account goes through language and game-play selection. Others
    // skip both: with a stored agreement they go straight to loading, without one they are asked
    // for it first. A first login that is already linked is among these.
    if (AdvancedPlayerPrefs::GetBool(FirstLoginKey, true) && !SocialHalvern::Inst().IsLinkedHalvern()) {
        SelectLanguage();
    } else if (AdvancedPlayerPrefs::HasKey(UserAgreementKey)) {
        CheckLoadFlag();
    } else {
        ConfirmAgreementThenLoad();
    }
}

engine::Task AuthenticationController::CoCheckUserAgreementServiceVersion(
    std::shared_ptr<std::optional<ErrorCode>> result) {
    struct Answer {
        bool done = false;
        ErrorCode code = ErrorCode::NONE;
        ServiceManagement::ServiceVersionInfo info;
    };
    // Shared with the request's callback, so that the callback has a valid place to write to even
    // if this task has ended before the answer arrives.
    auto answer = std::make_shared<Answer>();
    _services.management->GetUserAgreementServiceVersion(
        [answer](mgmtproto::ErrorCode code, std::optional<ServiceManagement::ServiceVersionInfo> info) {
            answer->done = true;
            answer->code = code;
            if (info) answer->info = std::move(*info);
        });
    while (!answer->done) co_await engine::NextFrame();
    if (answer->code != ErrorCode::NONE) {
        *result = answer->code;
        co_return;
    }
    if (!IsAgreementVersionChanged(answer->info.eula, answer->info.privacyPolicy,
                                   AdvancedPlayerPrefs::GetString(TermsVersionKey),
                                   AdvancedPlayerPrefs::GetString(PrivacyVersionKey))) {
        *result = ErrorCode::NONE;
        co_return;
    }
    // Held weakly so that the notice does not keep the result alive: when the waiting side is
    // gone, closing the notice writes nothing. An OK counts as NONE, and CheckFirstBoot then goes
    // on to its choice of screen.
    std::weak_ptr<std::optional<ErrorCode>> waiting = result;
    auto onOk = [waiting] {
        if (auto r = waiting.lock()) *r = ErrorCode::NONE;
    };
    engine::Debug::Log("login: the user agreement was updated; it is asked again");
    // The notice deletes the stored agreement, then asks for it again.
    if (UIAuthentication* screen = Screen()) screen->PopupUserAgreementUpdated(std::move(onOk));
}

// Language choice is shown only when SetInitialLanguage found the device language unsupported. The
// chosen language is set before the game-play menu opens, so that the menu comes after the change.
void AuthenticationController::SelectLanguage() {
    if (!isRequiredSelectLanguage) {
        ShowGamePlayMenu();
        return;
    }
    Track("LANGUAGE_SELECT_OPTIONAL");
    UIAuthentication* screen = Screen();
    if (!screen) return;
    std::weak_ptr<bool> alive = _alive;
    screen->PopupSelectLanguage([this, alive](const std::string& code) {
        if (alive.expired()) return;
        if (Global* root = Global::GetInstance()) root->Languages().SetGameLanguage(code);
        ShowGamePlayMenu();
    });
}

// Either choice goes on the same way; a platform account linked on the
// screen of a first start is told what the switch found first.
void AuthenticationController::ShowGamePlayMenu() {
    UIAuthentication* screen = Screen();
    if (!screen) return;
    std::weak_ptr<bool> alive = _alive;
    screen->PopupSelectGamePlay([this, alive](bool) {
        if (alive.expired()) return;
        SocialHalvern& halvern = SocialHalvern::Inst();
        // The link is read when the menu closes, not when it opens, because the account may have
        // been linked on that screen. Only then is the link message shown, and the agreement
        // follows once it is closed.
        if (AdvancedPlayerPrefs::GetBool(FirstLoginKey, true) && halvern.IsLinkedHalvern()) {
            UIAuthentication* screen = Screen();
            if (!screen) return;
            screen->PopupSuccessLinkHalvernAccount(halvern.IsSwitchedByHalvernAccount(), [this, alive] {
                if (!alive.expired()) ConfirmAgreementThenLoad();
            });
        } else {
            ConfirmAgreementThenLoad();
        }
    });
}

void AuthenticationController::CheckLoadFlag() {
    Track("TITLE");
    // The flag is stored on the device and marks a load under way. It is set before the wallet is
    // read and cleared when the login answers, so a load cut off in between leaves it set. The
    // next pass then clears it and waits at tap to start instead of loading by itself.
    if (AdvancedPlayerPrefs::GetBool(LoadFlagKey, false)) {
        SetLoadingState(LoadingState::Pause);
        AdvancedPlayerPrefs::SetBool(LoadFlagKey, false);
        return;
    }
    AdvancedPlayerPrefs::SetBool(LoadFlagKey, true);
    std::weak_ptr<bool> alive = _alive;
    auto onRead = [this, alive](ErrorCode code) {
        if (alive.expired()) return;
        if (code == ErrorCode::NONE) {
            RequestSessionGameServerLogin();
        } else {
            ErrorThenPause(code);
        }
    };
    if (_services.readWallet) {
        _services.readWallet(std::move(onRead));
    } else {
        // The default read is used for its error code alone: the wallets are ignored, and a NONE
        // code starts the game login just as the hook's answer does.
        SocialHalvern::Inst().GetWalletBalance(
            [onRead](ErrorCode code, const std::optional<std::vector<VCMWallet>>&) { onRead(code); });
    }
}

void AuthenticationController::RequestSessionGameServerLogin() {
    // The wallet answer arrives later, and the sequence may have been paused by then; in that case
    // no login is sent.
    if (_loadingState == LoadingState::Pause) return;
    SetLoadingState(LoadingState::InProgress);
    std::weak_ptr<bool> alive = _alive;
    OnGameLogin onLogin = [this, alive](const std::optional<gameproto::SessionAuthenticateRes>& auth,
                                        const std::optional<gameproto::GameLoginRes>& login) {
        // Cleared before the alive test on purpose of order: the flag is a stored value, not part
        // of the controller, and has to be reset even when the scene is gone by the time the login
        // answers.
        AdvancedPlayerPrefs::SetBool(LoadFlagKey, false);
        if (alive.expired()) return;
        if (!auth || !login) {
            // The connection is consulted only when the default login was used; with a gameLogin
            // hook its state says nothing about this attempt.
            const BrisaNet* net = _services.gameLogin ? nullptr : BrisaNet::GetInstance();
            if (net != nullptr && net->LoginEndedByLostConnection()) {
                // The lost connection has its box (network recovery's), whose
                // closing restarts the game; here the login only pauses.
                engine::Debug::LogWarning("login: the connection was lost");
                SetLoadingState(LoadingState::Pause);
                return;
            }
            // No connection, a refused authentication (its answer alone) or
            // no login answer: the same box, and tap to start tries again.
            ErrorThenPause(ErrorCode::SESSION_AUTHENTICATION_ERROR);
            return;
        }
        if (login->error() != ErrorCode::NONE) {
            // The refusal's box is the game login's own.
            SetLoadingState(LoadingState::Pause);
            return;
        }
        // The old value has to be read before the next line overwrites it. The reservation lives
        // in the controller and makes DoneAndGotoLobby show the logo after this one login.
        if (AdvancedPlayerPrefs::GetBool(FirstLoginKey, true)) bReservedFirstLoginLogo = true;
        AdvancedPlayerPrefs::SetBool(FirstLoginKey, false);
        // Not waited for; a failed load is tried once more.
        SocialHalvern::Inst().LoadMarketProductList([] { SocialHalvern::Inst().LoadMarketProductList(); });
        OnSuccessSessionGameServerLogin();
    };
    if (_services.gameLogin) {
        _services.gameLogin(std::move(onLogin));
        return;
    }
    const UserInfo& info = SocialHalvern::Inst().GetUserInfo();
    BrisaNet::Inst()->SessionLoginWithGameLogin(info.BaaSUserId, info.IdToken, std::move(onLogin));
}

// Passes the logged-in user on to the reporting services, then signs in to achievements, then
// synchronises the clock, each after the other has answered. Without a GlobalMyInfo the user
// number sent is 0.
void AuthenticationController::OnSuccessSessionGameServerLogin() {
    Global* root = Global::GetInstance();
    const auto* myInfo = root ? dynamic_cast<const GlobalMyInfo*>(root->MyInfo()) : nullptr;
    const std::int64_t userNo = myInfo ? myInfo->UserNo() : 0;
    UlmeterWrapper::Inst().SetUserId(std::to_string(userNo));
    if (!Configuration::OptOut() && !Configuration::GDPR()) CrashReporter::Inst().SetUserNo(userNo);
    SocialHalvern& halvern = SocialHalvern::Inst();
    // The game's nickname wins: when the linked account carries a different one, it is overwritten
    // with the name from the game.
    if (myInfo && halvern.IsLinkedHalvern() && myInfo->nickname.Value() != halvern.GetNickname()) {
        halvern.SetNickname(myInfo->nickname.Value());
    }
    std::weak_ptr<bool> alive = _alive;
    // Ignores whether the clock was synchronised, just as the sign-in result is ignored below. A
    // missing clock is caught later, when DoneAndGotoLobby looks at ServerClock.
    auto onClock = [this, alive](bool) {
        if (!alive.expired()) CheckDLC();
    };
    AchievementManager::Inst().AutoSignIn([this, alive, onClock](bool) {
        if (alive.expired()) return;
        if (_services.synchronizeServerClock) {
            _services.synchronizeServerClock(onClock);
        } else if (Global* clockRoot = Global::GetInstance()) {
            clockRoot->SynchronizeServerClock(
                [onClock](std::optional<ServerTime> clock) { onClock(clock.has_value()); });
        } else {
            onClock(false);
        }
    });
}

// Asks the server about the reward of the download tutorial before the download step. The answer
// serves as a gate: NONE goes on to CoCheckDLC, any other code shows its box and pauses.
void AuthenticationController::CheckDLC() {
    if (_loadingState == LoadingState::Pause) return;
    const TutorialInfo* download =
        _services.tutorials ? _services.tutorials->GetTutorialInfo(DownloadTutorialId) : nullptr;
    if (!download || !_services.rewards) {
        // Nothing to ask about: the master data has no download tutorial.
        engine::Debug::LogWarning("login: no tutorial " + std::to_string(DownloadTutorialId) +
                                  "; the content reward is not asked");
        StartTask(CoCheckDLC());
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    _services.rewards->CheckContentRewardReceived(download->baseData.rewardidx(), [this, alive](proto::ErrorCode error) {
        if (!alive.expired()) OnContentRewardReceivedStatusRes(error);
    });
}

void AuthenticationController::OnContentRewardReceivedStatusRes(ErrorCode error) {
    if (error != ErrorCode::NONE) {
        ErrorThenPause(error);
        return;
    }
    StartTask(CoCheckDLC());
}

// True once the download tutorial is cleared, or once the player's highest stage has reached the
// one where the start tutorial begins. With a begin index of 3, a reached index of 3 or more is
// due and 2 is not. Missing tables, tutorial, condition or stage all mean not due.
bool AuthenticationController::IsDownloadDue() const {
    const TutorialTable* tutorials = _services.tutorials;
    if (!tutorials) return false;
    if (tutorials->IsClearTutorial(DownloadTutorialId)) return true;
    const TutorialInfo* start = tutorials->GetTutorialInfo(DownloadStartTutorialId);
    if (!start || !start->beginStageCondition) return false;
    const auto& highest = Global::Services().highestStageMainIndex;
    const std::optional<std::int32_t> reached = highest ? highest() : std::nullopt;
    return reached && *reached >= start->beginStageCondition->mainIndex;
}

engine::Task AuthenticationController::CoCheckDLC() {
    if (_loadingState == LoadingState::Pause) co_return;
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    LocalizationFileDownloader* texts = LocalizationFileDownloader::Inst();
    // As at the first-boot check: a loader with nothing listed ends its start uninitialised.
    while (loader->IsInitializing() || !texts->IsPrepareComplete()) co_await engine::NextFrame();
    // The next step runs on the application's task host, not on this object.
    std::weak_ptr<bool> alive = _alive;
    // The single way on from this task, used when no download is due, when the download hook has
    // finished, and when there is no such hook. It tests alive because the hook may call it much
    // later.
    auto next = [this, alive] {
        if (!alive.expired()) engine::Engine::Instance().tasks().Start(OnCompleteDownloadingAssetBundles());
    };
    if (!IsDownloadDue()) {
        next();
        co_return;
    }
    const std::vector<std::string> bundles =
        Configuration::DownloadableAssetBundles().value_or(std::vector<std::string>{});
    engine::Debug::Log("login: the data download is due (" + std::to_string(bundles.size()) + " bundles listed)");
    if (_services.downloadDataFiles) {
        _services.downloadDataFiles(bundles, next);
        co_return;
    }
    engine::Debug::Log("login: no download screen, so it goes on");
    next();
}

engine::Task AuthenticationController::OnCompleteDownloadingAssetBundles() {
    // Runs on the application's task host: it must not outlive the controller.
    std::weak_ptr<bool> alive = _alive;
    SetLoadingState(LoadingState::InProgress);
    co_await engine::NextFrame();
    // Tested again after the wait, since the controller may have been destroyed during that frame.
    if (!alive.expired()) DoneAndGotoLobby();
}

// Last gate before the lobby: without a server clock the player gets an error box and the sequence
// pauses. Otherwise the lobby opens at once, or through the logo task when this was a first login
// or the download flag is set.
void AuthenticationController::DoneAndGotoLobby() {
    Global* root = Global::GetInstance();
    if (!root || !root->ServerClock()) {
        SessionMessageBox box;
        box.messageFile = MS_FILE_TYPE::Base_Error;
        box.messageLabel = "ErrorCode_9999";
        std::weak_ptr<bool> alive = _alive;
        _services.ui->ShowMessageBox(box, [this, alive](SessionBoxResult) {
            if (!alive.expired()) SetLoadingState(LoadingState::Pause);
        });
        return;
    }
    UlmeterWrapper::Inst().SendUserInfo();
    const auto* myInfo = dynamic_cast<const GlobalMyInfo*>(root->MyInfo());
    if (bReservedFirstLoginLogo || (myInfo && myInfo->splashLogoAssetDownloadFlag)) {
        StartTask(CoGoToLobbyScene());
    } else {
        GoToLobbyScene();
    }
    if (BrisaNet* net = BrisaNet::Inst()) net->IsLoggedIn = true;
}

// With the download flag set the lobby opens after about 4 seconds (1 for the overlay, 3 for the
// logo); a first login without it takes 3. The flag is cleared first, so the extra second is not
// repeated at the next login.
engine::Task AuthenticationController::CoGoToLobbyScene() {
    Global* root = Global::GetInstance();
    auto* myInfo = root ? dynamic_cast<GlobalMyInfo*>(root->MyInfo()) : nullptr;
    if (myInfo && myInfo->splashLogoAssetDownloadFlag) {
        myInfo->splashLogoAssetDownloadFlag = false;
        engine::Debug::Log("login: after the data download, the dim overlay shows");
        co_await engine::WaitForSeconds(1.0);
    }
    engine::Debug::Log("login: first login, the logo shows");
    if (uiAuthentication) uiAuthentication->ShowLogo();
    co_await engine::WaitForSeconds(3.0);
    GoToLobbyScene();
}

// The hook, when set, takes over the scene change completely. Without a hook and without a Global
// object nothing happens.
void AuthenticationController::GoToLobbyScene() {
    if (_services.goToLobby) {
        _services.goToLobby();
    } else if (Global* root = Global::GetInstance()) {
        root->Scene().GoToScene(SCENE_TYPE::LobbyScene);
    }
}

}  // namespace tavor
