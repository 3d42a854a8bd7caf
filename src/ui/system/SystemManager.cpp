/*
 * Connects platform events, service state and links to popups, the browser and the game's restart.
 * Calls to the outside go through the hooks in _services, mostly by way of Call, which tolerates
 * an unset hook. Awake subscribes to pause changes and fills the restart slot, and OnDestroy
 * undoes both. Links reach OpenBrowser from OnOpenUrl or, on resume, from HandleDeepLink. Most
 * service boxes lead to RestartGame, which closes the popups and either pauses the login
 * controller or starts CoRestartGame.
 */
#include "ui/system/SystemManager.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "app/player/GlobalMyInfo.h"
#include "app/PubSubSystem.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/GlobalScene.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/resources/SpriteResource.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "foundation/prefs/Configuration.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/system/DeepLink.h"

namespace tavor {

namespace {

// Popups are opened and force-closed by these names, so they must match the class names whose
// templates RegisterServicePopupTemplates registers.
constexpr const char* kMaintenancePopup = "PopupMaintenance";
constexpr const char* kClientUpdatePopup = "PopupClientVersionUpdate";

// Calls a hook if it is set. An unset one does nothing or answers a value-initialized result: an
// empty string, false, or a MaintenanceInfo with empty texts.
template <class F, class... A>
auto Call(const F& f, A&&... args) {
    using R = decltype(f(std::forward<A>(args)...));
    if constexpr (std::is_void_v<R>) {
        if (f) f(std::forward<A>(args)...);
    } else {
        return f ? f(std::forward<A>(args)...) : R{};
    }
}

// Every open popup of that name closes with FORCE.

void HideInputBlocker(PopupManager& stack) {
    if (stack.IsBlocking()) stack.HideBlocker();
}

// The quit box and the retry box show the same text and differ only in style: OK alone, or OK with
// cancel.
PopupMsgBox::Args NetworkErrorArgs(PopupMsgBox::Style style) {
    PopupMsgBox::Args args;
    args.TitleFile = MS_FILE_TYPE::Base_Error;
    args.Title = "ConnectionClosed_Title";
    args.MessageFile = MS_FILE_TYPE::Base_Error;
    args.Message = "ConnectionClosed_Explain";
    args.Style = style;
    return args;
}

}  // namespace

void SystemServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("getInviteToken", getInviteToken)
        .Need("resetInviteToken", resetInviteToken)
        .Need("getDeepLink", getDeepLink)
        .Need("resetDeepLink", resetDeepLink)
        .Need("openUrl", openUrl)
        .Need("analyticsStart", analyticsStart)
        .Need("analyticsStop", analyticsStop)
        .Need("trackFunnelEvent", trackFunnelEvent)
        .Need("backEndUserId", backEndUserId)
        .Need("sdkLanguage", sdkLanguage)
        .Need("userCountry", userCountry)
        .Need("serviceState", serviceState)
        .Need("maintenance", maintenance)
        .Need("installUrl", installUrl)
        .Need("pushFriendInvitationToken", pushFriendInvitationToken)
        .Need("hasNotification", hasNotification)
        .Need("pauseLoginController", pauseLoginController)
        .Need("resetEffectManager", resetEffectManager)
        .Need("resetTutorialManager", resetTutorialManager)
        .Need("clearReceivedRewardList", clearReceivedRewardList)
        .Need("resetMasterDataMark", resetMasterDataMark)
        .Need("resetNetworkRecovery", resetNetworkRecovery)
        .Need("webviewInit", webviewInit)
        .Need("webviewLoad", webviewLoad)
        .Need("webviewClose", webviewClose)
        .Need("webviewGoBack", webviewGoBack)
        .Need("webviewCanGoBack", webviewCanGoBack);
}

// ---- Life cycle ----

void SystemManager::Awake() {
    // Becomes the stored instance (found in the scene) and survives scene changes.
    (void)MonoSingleton<SystemManager>::Inst();
    engine::DontDestroyOnLoad(this);
    auto& app = engine::Engine::Instance().application();
    // The handlers capture this object, so the subscription is held in _events and the restart
    // hook in _restartHook; OnDestroy releases them before the object goes.
    _events.Add(app.PauseChanged().Subscribe([this](const bool& paused) { OnApplicationPause(paused); }));
    _restartHook = PopupHooks::restartGame.Install([this] { RestartGame(); });
    // Picks up a token that the activity already holds at start, without waiting for the first
    // pause change.
    GetInviteToken();
}

void SystemManager::Start() {
    Call(_services.webviewInit);
    // Closing right after init puts the web view in the state that _webviewShown = false
    // describes.
    Call(_services.webviewClose);
    _webviewShown = false;
}

void SystemManager::OnDestroy() {
    // The subscriptions end before the base class teardown, so no pause event or restart request
    // reaches an object that is half gone.
    _events.End();
    _restartHook = {};
    MonoSingleton<SystemManager>::OnDestroy();
}

void SystemManager::OnApplicationPause(bool paused) {
    if (paused) {
        Call(_services.analyticsStop);
    } else {
        Call(_services.analyticsStart);
        // A link that brought the app back is opened on resume only; the invite token below is
        // read on pause as well as on resume.
        HandleDeepLink();
    }
    GetInviteToken();
}

// ---- Android activity ----

void SystemManager::GetInviteToken() {
    // Reading does not clear the token. Until ResetInviteToken is called, each call here pushes
    // again whatever the hook still returns.
    const std::string token = Call(_services.getInviteToken);
    if (!token.empty()) Call(_services.pushFriendInvitationToken, token);
}

void SystemManager::ResetInviteToken() { Call(_services.resetInviteToken); }

void SystemManager::HandleDeepLink() {
    const std::string link = Call(_services.getDeepLink);
    if (link.empty()) return;
    OpenBrowser(link);
    // The link is reset whether OpenBrowser opened or refused it, so a refused link is not tried
    // again on every resume. An "invite" link that arrives this way is dropped too, since
    // OpenBrowser takes only the "browser" host.
    Call(_services.resetDeepLink);
}

// ---- URLs ----

void SystemManager::OnOpenUrl(std::string_view url) {
    // Scheme and host are matched without regard to ASCII case. Text that does not parse, another
    // scheme, an empty host or an unknown host is ignored without a log line.
    const std::optional<ParsedUrl> parsed = ParseAbsoluteUrl(url);
    if (!parsed || !EqualsIgnoreAsciiCase(parsed->scheme, UrlScheme) || parsed->host.empty()) return;
    if (EqualsIgnoreAsciiCase(parsed->host, InviteFriendHost)) {
        if (auto token = InviteTokenOfQuery(parsed->query)) Call(_services.pushFriendInvitationToken, *token);
        return;
    }
    // The whole link is passed on and parsed again, because OpenBrowser also gets links straight
    // from HandleDeepLink and so checks scheme and host itself.
    if (EqualsIgnoreAsciiCase(parsed->host, OpenBrowserHost)) OpenBrowser(url);
}

void SystemManager::OpenBrowser(std::string_view url) {
    const std::optional<ParsedUrl> parsed = ParseAbsoluteUrl(url);
    if (!parsed || !EqualsIgnoreAsciiCase(parsed->scheme, UrlScheme) ||
        !EqualsIgnoreAsciiCase(parsed->host, OpenBrowserHost)) {
        return;
    }
    // The value comes back unescaped, so the checks below see the same text that is later opened.
    // A second "url", or any other repeated name, gives none and ends the call.
    const std::optional<std::string> target = UniqueQueryValue(parsed->query, "url");
    if (!target) return;
    const std::optional<ParsedUrl> page = ParseAbsoluteUrl(*target);
    if (!page || !EqualsIgnoreAsciiCase(page->scheme, "https") || page->host.empty()) {
        CLog::WRN("browser link refused: not an https address: ", WithoutQuery(*target));
        return;
    }
    std::string address = *target;
    const auto& settings = Configuration::Settings();
    // A host has to equal a list entry as a whole, apart from case, so a subdomain needs an entry
    // of its own. Without settings no host is allowed.
    const bool allowed =
        settings && std::any_of(settings->browserLinkAccountHosts.begin(), settings->browserLinkAccountHosts.end(),
                                [&](const std::string& host) { return EqualsIgnoreAsciiCase(host, page->host); });
    // The host was checked on the target before any account value goes in. For a host not on the
    // list the address still opens, with its placeholders left as literal text.
    if (allowed) {
        ReplaceAll(address, "(baasid)", Call(_services.backEndUserId));
        ReplaceAll(address, "(language)", Call(_services.sdkLanguage));
        ReplaceAll(address, "(country)", Call(_services.userCountry));
    }
    Call(_services.openUrl, address);
}

// ---- Web view ----

void SystemManager::OpenWebview(const std::string& url) {
    SystemManager* self = Inst();
    if (self == nullptr) return;
    // The flag is kept here rather than asked of the web view; GoBack and CanGoBack rely on it, so
    // showing and closing should go through these two methods.
    self->_webviewShown = true;
    Call(self->_services.webviewLoad, url);
}

void SystemManager::CloseWebview() {
    SystemManager* self = Inst();
    if (self == nullptr) return;
    self->_webviewShown = false;
    Call(self->_services.webviewClose);
}

// True for a shown page even without history, because GoBack can then still close the view.
bool SystemManager::CanGoBack() const { return _webviewShown || Call(_services.webviewCanGoBack); }

void SystemManager::GoBack() {
    // While no page is shown this does nothing, even if the hook reports history.
    if (!_webviewShown) return;
    if (Call(_services.webviewCanGoBack)) {
        Call(_services.webviewGoBack);
    } else {
        CloseWebview();
    }
}

// ---- Service state and gate ----

bool SystemManager::IsAvailableServiceState(ErrorCode code) const {
    if (code != ErrorCode::NONE) return false;
    const ServiceStates state = _services.serviceState ? _services.serviceState() : ServiceStates::Unavailable;
    return state == ServiceStates::Normal || state == ServiceStates::UpdateOptional ||
           state == ServiceStates::WhiteListAccess || state == ServiceStates::ReviewServerAccess;
}

// Opens the box that fits the error or state. An error goes straight to the box that returns to
// login, and the state is not read at all.
void SystemManager::CheckServiceState(ErrorCode code) {
    if (code != ErrorCode::NONE) {
        PopupGotoLoginErrorCode(code);
        return;
    }
    const ServiceStates state = _services.serviceState ? _services.serviceState() : ServiceStates::Unavailable;
    switch (state) {
        case ServiceStates::Unavailable:
            PopupServiceUnavailable([this] { RestartGame(); });
            break;
        case ServiceStates::MaintenanceBreak:
            PopupMaintenanceBreak(Call(_services.maintenance), [this] { RestartGame(); });
            break;
        case ServiceStates::UpdateMandatory:
            // No cancel callback is passed, since a mandatory update shows only OK, and that OK
            // opens the install page instead of closing the box.
            PopupClientVersionUpdate(Call(_services.installUrl), true);
            break;
        default:
            break;
    }
    // Runs for the states that show no box and also for Unavailable; with a mandatory update or
    // maintenance the token stays with the activity until a later call reads it.
    if (state != ServiceStates::UpdateMandatory && state != ServiceStates::MaintenanceBreak) GetInviteToken();
}

// Callers go on only when this returns true. With both notices pending, maintenance wins. While a
// notice is pending the answer is false whether or not a box could be opened.
bool SystemManager::CheckServiceAvailable() {
    PopupMsgBox::Args args;
    args.MessageFile = MS_FILE_TYPE::Popup_Login;
    args.Style = PopupMsgBox::Style::Ok;
    if (Call(_services.hasNotification, proto::NOTI_MAINTENANCE_BREAK)) {
        args.TitleFile = MS_FILE_TYPE::Popup_Login;
        args.Title = "Maintenance";
        args.Message = "MSG_Maintenance";
    } else if (Call(_services.hasNotification, proto::NOTI_UPDATE_REQUIRED)) {
        args.Message = "MSG_ForceUpdate";
    } else {
        return true;
    }
    // One box at a time: notices keep arriving while it is open.
    if (_gateBoxOpen) return false;
    // The stack that is there: a host without screens gets the log line,
    // not a stack made for a box that cannot load.
    if (PopupManager* stack = PopupManager::GetInstance()) {
        _gateBoxOpen = true;
        // The box may outlive this object, so its callback holds a Ref and tests it before
        // touching the gate flag.
        engine::Ref<SystemManager> self(this);
        // However the box closes, the game restarts; a box the stack closed
        // itself (a restart or scene change under way) restarts nothing more.
        stack->Open<PopupMsgBox>(
            std::move(args),
            [self](PopupHandle& handle) {
                if (!self) return;
                // Cleared for a forced close as well; otherwise the gate would refuse later calls
                // without ever showing a box again.
                self->_gateBoxOpen = false;
                if (handle.ResultId() != POPUP_RESULT_ID::FORCE) self->RestartGame();
            },
            true, POPUP_DEPTH::OVER_THE_TUTORIAL);
    } else {
        CLog::ERR("service gate: no popup stack for the box ", *args.Message);
    }
    return false;
}

// ---- Boxes ----

void SystemManager::PopupServiceUnavailable(std::function<void()> onOk) {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    PopupMsgBox::Args args;
    args.Error = Error(ErrorCode::SERVICE_UNAVAILABLE);
    // Unlike the gate's box, only a close with OK runs the callback; any other result leaves the
    // game as it is.
    stack->Open<PopupMsgErrorBox>(
        std::move(args),
        [onOk = std::move(onOk)](PopupHandle& handle) {
            if (handle.ResultId() == POPUP_RESULT_ID::OK && onOk) onOk();
        },
        true, POPUP_DEPTH::OVER_THE_TUTORIAL);
}

void SystemManager::PopupMaintenanceBreak(const MaintenanceInfo& info, std::function<void()> onOk) {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    Call(_services.trackFunnelEvent, "MAINTENANCE");
    // A maintenance box already open is replaced, so the player sees the newest notice and boxes
    // do not pile up. The old box's callback acts only on OK, so a forced close does not trigger
    // its restart.
    stack->ForceClose(kMaintenancePopup);
    stack->Open(
        kMaintenancePopup, PopupMaintenanceArgs{info.message, info.from, info.to},
        [onOk = std::move(onOk)](PopupHandle& handle) {
            if (handle.ResultId() == POPUP_RESULT_ID::OK && onOk) onOk();
        },
        true, POPUP_DEPTH::OVER_THE_TUTORIAL);
}

void SystemManager::PopupClientVersionUpdate(const std::string& installUrl, bool mandatory,
                                             std::function<void()> onCancel) {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    Call(_services.trackFunnelEvent, "UPDATE");
    // Replaces an update box that is still open. Its callback reacts to CANCEL alone, so the
    // forced close does not count as the player's refusal.
    stack->ForceClose(kClientUpdatePopup);
    stack->Open(
        kClientUpdatePopup, PopupClientVersionUpdateArgs{mandatory, installUrl},
        [onCancel = std::move(onCancel)](PopupHandle& handle) {
            if (handle.ResultId() == POPUP_RESULT_ID::CANCEL && onCancel) onCancel();
        },
        true, POPUP_DEPTH::OVER_THE_TUTORIAL);
}

void SystemManager::PopupGotoLoginErrorCode(ErrorCode code, std::function<void()> onOk) {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    // An input blocker still up from the failed work is taken away first, so that the player can
    // answer the box.
    HideInputBlocker(*stack);
    PopupMsgBox::Args args;
    args.Error = Error(code);
    engine::Ref<SystemManager> self(this);
    stack->Open<PopupMsgErrorBox>(
        std::move(args),
        [self, onOk = std::move(onOk)](PopupHandle&) {
            if (onOk) onOk();
            if (self) self->RestartGame();
        },
        true, POPUP_DEPTH::OVER_THE_TUTORIAL);
}

void SystemManager::PopupApplicationQuit() {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    // The retry box is of the same class, so this closes it too, and one connection box remains.
    stack->ForceClose<PopupMsgNetworkErrorBox>();
    stack->Open<PopupMsgNetworkErrorBox>(
        NetworkErrorArgs(PopupMsgBox::Style::Ok),
        [](PopupHandle& handle) {
            if (handle.ResultId() == POPUP_RESULT_ID::OK) PopupHooks::ApplicationQuit();
        },
        true, POPUP_DEPTH::OVER_THE_TUTORIAL);
}

void SystemManager::PopupRetryNetworkError(std::function<void(bool retry)> callback) {
    PopupManager* stack = PopupManager::Inst();
    if (stack == nullptr) return;
    HideInputBlocker(*stack);
    stack->ForceClose<PopupMsgNetworkErrorBox>();
    stack->Open<PopupMsgNetworkErrorBox>(
        NetworkErrorArgs(PopupMsgBox::Style::OkCancel),
        [callback = std::move(callback)](PopupHandle& handle) {
            // Only OK and CANCEL are answered. A box closed by force, for instance by a later
            // connection box, never calls back, so the caller must not count on an answer.
            if (!callback) return;
            if (handle.ResultId() == POPUP_RESULT_ID::OK) callback(true);
            if (handle.ResultId() == POPUP_RESULT_ID::CANCEL) callback(false);
        },
        true, POPUP_DEPTH::OVER_THE_TUTORIAL);
}

// ---- Restart ----

void SystemManager::RestartGame() {
    if (PopupManager* stack = PopupManager::GetInstance()) stack->CloseAllPopups();
    Global* root = Global::GetInstance();
    const SCENE_TYPE scene = root != nullptr ? root->Scene().CurrentScene() : SCENE_TYPE::NONE;
    if (scene == SCENE_TYPE::LoginScene) {
        Call(_services.pauseLoginController);
        return;
    }
    ++_restartsStarted;
    StartTask(CoRestartGame());
}

// Builds hooks that hold no pointer to this object. Popup stack and manager are looked up when a
// hook is called, so the hooks may outlive the manager and then do nothing.
ContentManagement::Services SystemManager::ContentServices() {
    ContentManagement::Services services;
    services.openRestartPrompt = [](std::string_view label, std::function<void()> onAccept) {
        PopupManager* stack = PopupManager::Inst();
        if (stack == nullptr) return;
        PopupMsgBox::Args args;
        args.TitleFile = MS_FILE_TYPE::Base_Common;
        args.Title = "Notice";
        args.MessageFile = MS_FILE_TYPE::Scene_Lobby;
        args.Message = std::string(label);
        args.Style = PopupMsgBox::Style::OkCancel;
        stack->Open<PopupMsgBox>(
            std::move(args),
            [onAccept = std::move(onAccept)](PopupHandle& handle) {
                if (handle.ResultId() == POPUP_RESULT_ID::OK && onAccept) onAccept();
            },
            true, POPUP_DEPTH::DEFAULT);
    };
    services.restartGame = [] {
        if (SystemManager* self = Inst()) self->RestartGame();
    };
    return services;
}

// Shows the indicator, lets one frame pass, drops listeners, resets the stores and managers, and
// last loads the login scene. The order matters: the session ends before the login scene loads, so
// its login starts afresh.
engine::Task SystemManager::CoRestartGame() {
    Global* root = Global::GetInstance();
    if (root != nullptr) root->Indicator().Show(INDICATOR_TYPE::FULL, false);
    auto endOfFrame = engine::NextFrame();
    co_await endOfFrame;
    // Listeners go before the resets, so that subscribers of the old scene do not hear messages
    // the resets may publish.
    PubSubSystem::RemoveAllListeners();
    // Looked up again because the root may have been destroyed during the awaited frame. Without
    // it the remaining resets still run, but no scene is loaded.
    root = Global::GetInstance();
    if (root != nullptr) {
        if (auto* myInfo = dynamic_cast<GlobalMyInfo*>(root->MyInfo())) myInfo->InitCharacter();
    }
    if (auto* sprites = engine::FindObjectOfType<SpriteResource>()) sprites->ResetSpriteAssetResource();
    Call(_services.resetEffectManager);
    Call(_services.resetTutorialManager);
    Call(_services.clearReceivedRewardList);
    Call(_services.resetMasterDataMark);
    Call(_services.endGameSession);
    if (AssetBundleLoader* loader = AssetBundleLoader::GetInstance()) {
        try {
            loader->UnloadAllAssetBundles();
        } catch (const NotInitializedAssetBundleManifestException&) {
            // Nothing is loaded before the manifest is.
        }
    }
    Call(_services.resetNetworkRecovery);
    if (root == nullptr) co_return;
    auto load = root->Scene().GoToScene(SCENE_TYPE::LoginScene);
    if (!load) co_return;
    // The lambda holds its own copy of the load handle, so the condition stays valid for as long
    // as the wait polls it.
    auto loaded = engine::WaitUntil([load] { return load->isDone(); });
    co_await loaded;
    // The root is looked up once more after the load, since a pointer taken before a suspension
    // may be stale.
    if (Global* now = Global::GetInstance()) now->Indicator().Hide();
}

}  // namespace tavor
