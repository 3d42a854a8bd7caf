#include "sdk/login/AuthenticationController.h"

#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/GlobalScene.h"
#include "engine/Debug.h"
#include "foundation/AdvancedPlayerPrefs.h"
#include "foundation/DeviceSystemInfo.h"
#include "session/BrisaNet.h"

namespace tavor {

namespace {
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
}  // namespace

// The facade holds its listener weakly; this one forwards while the
// controller lives.
class AuthenticationController::Listener final : public HalvernInitialize {
public:
    explicit Listener(AuthenticationController* owner) : owner(owner) {}
    void OnHalvernInitialized(ErrorCode errorCode) override {
        if (owner) owner->OnHalvernInitialized(errorCode);
    }
    AuthenticationController* owner;
};

void AuthenticationController::SetServices(AuthenticationServices services) { _services = std::move(services); }

void AuthenticationController::Awake() {
    SetLoadingState(LoadingState::Prepare);
    _listener = std::make_shared<Listener>(this);
    AuthenticateBaaSUser();
}

void AuthenticationController::Start() {
    Track("SPLASH");
    if (Global* root = Global::GetInstance()) root->Indicator().Hide();
}

void AuthenticationController::OnDestroy() {
    *_alive = false;
    if (_listener) _listener->owner = nullptr;
    _listener.reset();
}

void AuthenticationController::Track(const char* event) {
    if (_services.trackEvent) _services.trackEvent(event);
}

void AuthenticationController::SetLoadingState(LoadingState state) {
    if (state != LoadingState::InProgress && state != LoadingState::Pause) state = LoadingState::Prepare;
    _loadingState = state;
    if (!uiAuthentication) return;
    using Splash = UIAuthentication::ESplashState;
    uiAuthentication->UpdateSplashState(state == LoadingState::InProgress ? Splash::Loading
                                        : state == LoadingState::Pause    ? Splash::TapToStart
                                                                          : Splash::None);
}

UIAuthentication* AuthenticationController::Screen() {
    if (uiAuthentication) return uiAuthentication.Get();
    engine::Debug::LogError("login: the login scene has no login screen");
    SetLoadingState(LoadingState::Pause);
    return nullptr;
}

void AuthenticationController::ConfirmAgreementThenLoad() {
    UIAuthentication* screen = Screen();
    if (!screen) return;
    std::weak_ptr<bool> alive = _alive;
    screen->ConfirmUserAgreement([this, alive] {
        if (!alive.expired()) CheckLoadFlag();
    });
}

void AuthenticationController::ErrorThenPause(ErrorCode code) {
    std::weak_ptr<bool> alive = _alive;
    _services.ui->ShowErrorBox(Error(code), 20, [this, alive](SessionBoxResult) {
        if (!alive.expired()) SetLoadingState(LoadingState::Pause);
    });
}

void AuthenticationController::AuthenticateBaaSUser() {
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
    if (halvern.Initialized()) {
        OnHalvernInitialized(ErrorCode::NONE);
    } else {
        halvern.InitLogin(_listener);
    }
}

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

void AuthenticationController::RetryAuthorizeByHalvernAccount() {
    SetLoadingState(LoadingState::InProgress);
    std::weak_ptr<bool> alive = _alive;
    SocialHalvern::Inst().AuthorizeByHalvernAccount([this, alive](ErrorCode code) {
        if (!alive.expired()) OnHalvernInitialized(code);
    });
}

engine::Task AuthenticationController::CoShowPopupHalvernInitializedFailed(ErrorCode code) {
    co_await engine::NextFrame();
    engine::Debug::LogError("Failed to initialize Kestra SDK: " + std::to_string(static_cast<int>(code)));
    std::weak_ptr<bool> alive = _alive;
    auto guarded = [this, alive](void (AuthenticationController::*next)()) {
        return [this, alive, next](SessionBoxResult result) {
            if (!alive.expired() && result == SessionBoxResult::OK) (this->*next)();
        };
    };
    switch (code) {
        case ErrorCode::USER_CANCELED:
        case ErrorCode::VRK_INVALID_DEVICE_CLOCK: ErrorThenPause(code); break;
        case ErrorCode::VRK_NOT_AUTHENTICATED:
        case ErrorCode::VRK_INVALID_VEXA_USER:
            _services.ui->ShowErrorBox(Error(code), 20,
                                       guarded(&AuthenticationController::RetryAuthorizeByHalvernAccount));
            break;
        case ErrorCode::VRK_EULA_UPDATE:
            _services.ui->ShowErrorBox(Error(code), 20, [this, alive](SessionBoxResult) {
                if (!alive.expired()) RetryAuthorizeByHalvernAccount();
            });
            break;
        default: _services.ui->ShowErrorBox(Error(code), 20, guarded(&AuthenticationController::RetryAuthenticate));
    }
}

engine::Task AuthenticationController::CheckServiceState() {
    if (_loadingState == LoadingState::Pause) co_return;
    SocialHalvern& halvern = SocialHalvern::Inst();
    if (!AdvancedPlayerPrefs::HasKey(FirstLoginKey)) {
        // A new installation plays in the device's language when the game has it.
        const std::string device = DeviceSystemInfo::LanguageCode().value_or("");
        const bool supported = GameLanguages::IsSupportedLanguage(device);
        if (!supported) isRequiredSelectLanguage = true;
        if (Global* root = Global::GetInstance()) {
            root->Languages().SetGameLanguage(supported ? GameLanguages::ConvertSupportedLanguageCode(device)
                                                        : std::string(GameLanguages::kDefaultCode));
        }
    }
    ServiceManagement& management = *_services.management;
    management.Initialize();
    management.LoadServiceInfo(true);
    while (!management.IsLoadedServiceInfo) co_await engine::NextFrame();
    management.LoadSupportInfo(halvern.GetCountry(), halvern.GetLanguage(), {});
    while (!management.IsLoadedSupportInfo) co_await engine::NextFrame();
    if (management.ServiceError != ErrorCode::NONE || management.SupportError != ErrorCode::NONE) {
        const ErrorCode code =
            management.ServiceError != ErrorCode::NONE ? management.ServiceError : management.SupportError;
        engine::Debug::LogError("Failed to load service or support info from management server: " +
                                std::to_string(static_cast<int>(code)));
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
    if (state != ServiceStates::UpdateMandatory) {
        onClose(state == ServiceStates::UpdateOptional ? kResultCancel : kResultOk);
    }
}

engine::Task AuthenticationController::CheckFirstBoot() {
    if (_loadingState == LoadingState::Pause) co_return;
    if (AdvancedPlayerPrefs::GetBool(FirstLoginKey, true) && !SocialHalvern::Inst().IsLinkedHalvern()) {
        SelectLanguage();
    } else if (AdvancedPlayerPrefs::HasKey(UserAgreementKey)) {
        CheckLoadFlag();
    } else {
        ConfirmAgreementThenLoad();
    }
}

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
        SocialHalvern::Inst().GetWalletBalance(
            [onRead](ErrorCode code, const std::optional<std::vector<VCMWallet>>&) { onRead(code); });
    }
}

void AuthenticationController::RequestSessionGameServerLogin() {
    if (_loadingState == LoadingState::Pause) return;
    SetLoadingState(LoadingState::InProgress);
    std::weak_ptr<bool> alive = _alive;
    OnGameLogin onLogin = [this, alive](const std::optional<gameproto::SessionAuthenticateRes>& auth,
                                        const std::optional<gameproto::GameLoginRes>& login) {
        AdvancedPlayerPrefs::SetBool(LoadFlagKey, false);
        if (alive.expired()) return;
        if (!auth || !login) {
            ErrorThenPause(ErrorCode::SESSION_AUTHENTICATION_ERROR);
            return;
        }
        if (login->error() != ErrorCode::NONE) {
            // The refusal's box is the game login's own.
            SetLoadingState(LoadingState::Pause);
            return;
        }
        if (AdvancedPlayerPrefs::GetBool(FirstLoginKey, true)) bReservedFirstLoginLogo = true;
        AdvancedPlayerPrefs::SetBool(FirstLoginKey, false);
        OnSuccessSessionGameServerLogin();
    };
    if (_services.gameLogin) {
        _services.gameLogin(std::move(onLogin));
        return;
    }
    const UserInfo& info = SocialHalvern::Inst().GetUserInfo();
    BrisaNet::Inst()->SessionLoginWithGameLogin(info.BaaSUserId, info.IdToken, std::move(onLogin));
}

void AuthenticationController::OnSuccessSessionGameServerLogin() {
    std::weak_ptr<bool> alive = _alive;
    auto onClock = [this, alive](bool) {
        if (alive.expired() || _loadingState == LoadingState::Pause) return;
        auto onDone = [this, alive] {
            if (!alive.expired()) StartTask(OnCompleteDownloadingAssetBundles());
        };
        if (_services.checkDownloads) {
            _services.checkDownloads(std::move(onDone));
        } else {
            onDone();
        }
    };
    if (_services.synchronizeServerClock) {
        _services.synchronizeServerClock(std::move(onClock));
    } else if (Global* root = Global::GetInstance()) {
        root->SynchronizeServerClock([onClock](std::optional<ServerTime> clock) { onClock(clock.has_value()); });
    } else {
        onClock(false);
    }
}

engine::Task AuthenticationController::OnCompleteDownloadingAssetBundles() {
    SetLoadingState(LoadingState::InProgress);
    co_await engine::NextFrame();
    DoneAndGotoLobby();
}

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
    if (bReservedFirstLoginLogo) {
        StartTask(CoGoToLobbyScene());
    } else {
        GoToLobbyScene();
    }
    if (BrisaNet* net = BrisaNet::Inst()) net->IsLoggedIn = true;
}

engine::Task AuthenticationController::CoGoToLobbyScene() {
    engine::Debug::Log("login: first login, the logo shows");
    if (uiAuthentication) uiAuthentication->ShowLogo();
    co_await engine::WaitForSeconds(3.0);
    GoToLobbyScene();
}

void AuthenticationController::GoToLobbyScene() {
    if (_services.goToLobby) {
        _services.goToLobby();
    } else if (Global* root = Global::GetInstance()) {
        root->Scene().GoToScene(SCENE_TYPE::LobbyScene);
    }
}

}  // namespace tavor
