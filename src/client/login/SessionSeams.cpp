/*
 * Fills the service structs of recovery, management, account, login and the game-server facade
 * with small lambdas, so that those parts reach the root, the popups and the SDK wrappers only
 * through their hooks. Control comes back here whenever one of them calls a hook, and the lambda
 * then finds its target and forwards the call. Hooks that must return a value fall back to a
 * constant or to false when the target is absent. Two flows carry an answer back: the
 * authentication retry box and the service notice, both of which turn a popup's result into the
 * caller's callback.
 */
#include "client/login/SessionSeams.h"

#include <chrono>
#include <string>
#include <utility>

#include "client/ClientRoles.h"
#include "app/Error.h"
#include "app/play/GameState.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/DeviceSystemInfo.h"
#include "platform/device/DeviceInfo.h"
#include "sdk/LogReportHelper.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/services/CrashReporter.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/PopupTypes.h"
#include "ui/screen/CutoutInfo.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {

// Without the game-server connection's settings: 2 retries, 5 s.
constexpr int kRetriesWithoutConnector = 2;
constexpr double kTimeoutWithoutConnector = 5.0;

// The login's callback takes a plain int, so the popup results are converted once here.
constexpr int kResultOk = static_cast<int>(POPUP_RESULT_ID::OK);
constexpr int kResultCancel = static_cast<int>(POPUP_RESULT_ID::CANCEL);

// The login controller's boxes come first; the fallback serves when there is no controller or its
// Ui() is null. Every result except NONE reaches onClose as true, so a box that ends with NONE
// reports false.
void ShowAuthenticationRetry(SessionUi* fallbackUi, std::function<void(bool closed)> onClose) {
    auto* controller = engine::Engine::Instance().FindObjectOfType<AuthenticationController>();
    SessionUi* ui = controller != nullptr && controller->Ui() != nullptr ? controller->Ui() : fallbackUi;
    if (ui == nullptr) return;
    ui->ShowErrorBox(Error(ErrorCode::NETWORK_ERROR), kPopupDepthDefault,
                     [onClose = std::move(onClose)](SessionBoxResult result) {
                         if (onClose) onClose(result != SessionBoxResult::NONE);
                     });
}

}  // namespace

void AddRecoverySeams(NetworkRecoveryServices& recovery, SessionUi* fallbackUi) {
    recovery.isMatchingInVersusLobby = [] {
        const Global* root = Global::GetInstance();
        const GlobalPlayInfo* play = root != nullptr ? root->PlayInfo() : nullptr;
        // Both conditions are needed: a Matching state in another scene does not count, and a
        // missing root or play info reads as not matching.
        return play != nullptr && play->gameState.Value() == GameState::Matching &&
               root->Scene().CurrentScene() == SCENE_TYPE::PuxmMainScene;
    };
    // A purchase and an account link own the indicator while they run; a
    // purchase hands it back at its game-server check.
    recovery.canHideIndicator = [] {
        const SocialHalvern& halvern = SocialHalvern::Inst();
        const EPurchasePhase phase = halvern.PurchasePhase();
        // Worked cases: phase None with a link running gives false, VerifyGameServer with no link
        // running gives true, and any other purchase phase gives false whatever the link does.
        return (phase == EPurchasePhase::None || phase == EPurchasePhase::VerifyGameServer) &&
               !halvern.IsRunningLinkHalvern();
    };
    recovery.requestRetryCount = [] {
        BrisaNet* net = BrisaNet::GetInstance();
        // The connector's configuration is read at each request instead of being copied at setup,
        // so a later change of it counts from the next call on. requestTimeout below works the
        // same way.
        return net != nullptr ? static_cast<int>(net->GetConnector().config().defaultRetryCount)
                              : kRetriesWithoutConnector;
    };
    recovery.requestTimeout = [] {
        BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr ? static_cast<double>(net->GetConnector().config().defaultReqestTimeout)
                              : kTimeoutWithoutConnector;
    };
    recovery.hideBlocker = [] {
        if (PopupManager* stack = PopupManager::GetInstance(); stack != nullptr && stack->IsBlocking()) {
            stack->HideBlocker();
        }
    };
    recovery.report = [](int code, const char* text) {
        // A null text becomes an empty one, since building a string from a null pointer is
        // undefined.
        LogReportHelper::SendReportWithMessage(static_cast<ErrorCode>(code), text != nullptr ? text : "");
    };
    recovery.popupApplicationQuit = [] {
        if (SystemManager* system = SystemManager::Inst()) system->PopupApplicationQuit();
    };
    recovery.checkServiceState = [] {
        if (SystemManager* system = SystemManager::Inst()) system->CheckServiceState(ErrorCode::NONE);
    };
    recovery.popupAuthenticationRetry = [fallbackUi](std::function<void(bool closed)> onClose) {
        ShowAuthenticationRetry(fallbackUi, std::move(onClose));
    };
}

void AddManagementSeams(ServiceManagementServices& management) {
    // The id the game login sends too.
    management.deviceId = [] { return DeviceSystemInfo::UniqueDeviceId(); };
    management.setContentsVersion = [](std::string_view version) {
        if (Global* root = Global::GetInstance()) root->Contents().SetContentsVersion(version);
    };
}

void AddAccountSeams(AccountManager::Services& account) {
    account.disableAttribution = [](const std::string& baaSUserId) {
        AttributionWrapper::Inst().SetEnabled(false, baaSUserId);
    };
    account.optOutCrashReports = [] { CrashReporter::Inst().SetOptOut(true); };
    account.sendLinkEvent = [](int linkEvent) { AttributionWrapper::Inst().SendVexaLinkEvent(linkEvent); };
}

TutorialRewardRequests::Services TutorialRewardSeams() {
    // The badges are taken from Roles() at this call, unlike the hooks in this file that look
    // their target up when they run.
    return TutorialRewardRequests::Services{.badges = Roles().badges};
}

void ShowServiceNotice(ServiceStates state, std::function<void(int result)> onClose) {
    SystemManager* system = SystemManager::Inst();
    if (system == nullptr) {
        engine::Debug::LogError("service state " + std::to_string(static_cast<int>(state)) + ": no system manager");
        return;
    }
    const SystemServices& services = system->Services();
    // answer(n) makes a callback without arguments that later reports n: answer(kResultCancel)
    // ends in onClose(kResultCancel). The inner lambda holds its own copy of onClose, because the
    // popup may close long after this function has returned.
    const auto answer = [onClose = std::move(onClose)](int result) {
        return [onClose, result] {
            if (onClose) onClose(result);
        };
    };
    switch (state) {
        case ServiceStates::UpdateOptional:
            // The installUrl source may be unset, in which case the popup gets an empty address.
            // The false flag goes with an update the player can decline, and declining is what
            // answers CANCEL.
            system->PopupClientVersionUpdate(services.installUrl ? services.installUrl() : std::string(), false,
                                             answer(kResultCancel));
            break;
        case ServiceStates::UpdateMandatory:
            // No callback is passed, so the login sequence receives no result it could continue
            // with.
            system->PopupClientVersionUpdate(services.installUrl ? services.installUrl() : std::string(), true);
            break;
        case ServiceStates::WhiteListAccess:
        case ServiceStates::MaintenanceBreak:
            // An unset maintenance source gives a default MaintenanceInfo, so the notice still
            // opens.
            system->PopupMaintenanceBreak(services.maintenance ? services.maintenance() : MaintenanceInfo{},
                                          answer(kResultOk));
            break;
        default: system->PopupServiceUnavailable(answer(kResultOk));
    }
}

void AddLoginSeams(AuthenticationServices& login) {
    login.networkReachable = [] { return platform::DeviceInfo().IsNetworkReachable(); };
    login.serviceNotice = ShowServiceNotice;
    login.hasDisplayCutoutInterface = [] { return CutoutInfo().HasDisplayCutoutInterface(); };
    login.enableFullScreen = [] { CutoutInfo().EnableFullScreen(); };
}

void AddNetSeams(BrisaNetServices& net) {
    net.returnToLobby = [] {
        Global* root = Global::GetInstance();
        // When the lobby already is the main scene nothing is requested, so repeated calls do not
        // ask for it again.
        if (root != nullptr && root->Scene().CurrentMainScene() != SCENE_TYPE::LobbyScene) {
            root->Scene().GoToScene(SCENE_TYPE::LobbyScene);
        }
    };
}

}  // namespace tavor
