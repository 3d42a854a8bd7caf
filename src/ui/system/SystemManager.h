#pragma once
// The application's long-lived system service: the boxes of the service
// state (unavailable, maintenance, client update, lost connection, an error
// that returns to login), the service gate before paid actions and play, the
// restart of the game through the login scene, the friend-invite token and
// deep link the Android activity holds, the application's URL scheme
// ("tovrask": hosts "invite" and "browser"), pages in the system browser and
// the in-app web view.
//
// It lives in the interface layer because it opens its boxes on the popup
// stack; what it needs of the layers above (platform SDK, session, login
// scene, effects, tutorials, rewards, friend store) comes through
// `SystemServices`, every member required (an unset one would do nothing:
// queries answer empty or false). While it lives it fills the popup stack's
// restart slot with its restart (`RestartGame`).
//
// Browser links come from outside the app, so `OpenBrowser` opens only an
// https address, and fills the account placeholders "(baasid)",
// "(language)" and "(country)" only for hosts on the settings' allow-list
// (`TavorSettings::browserLinkAccountHosts`); any other link is refused and
// logged without its query.
//
// Threading and re-entrancy: main thread only. Box callbacks run inside the
// popup stack's tasks; the restart task runs on this object's task runner
// and ends in its second frame. A restart asked for while one runs starts
// another.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "User.pb.h"
#include "app/stores/ContentManagement.h"
#include "app/Error.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "foundation/MonoSingleton.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

// The management server's service state.
enum class ServiceStates : std::int32_t {
    Unavailable = 0,
    Normal = 200,
    UpdateOptional = 201,
    WhiteListAccess = 202,
    UpdateMandatory = 300,
    MaintenanceBreak = 301,
    UnregisteredClientVersion = 400,
    ReviewServerAccess = 499,
};

// The management server's maintenance notice.
struct MaintenanceInfo {
    std::string message;
    std::string from;
    std::string to;
};

// The arguments of the maintenance and client-update popups.
struct PopupMaintenanceArgs {
    std::string Message;
    std::string From;
    std::string To;
};
struct PopupClientVersionUpdateArgs {
    bool IsUpdateMandatory = false;
    std::string InstallUrl;
};

// What the system manager asks of the platform and of the layers above.
struct SystemServices {
    // ---- Android activity ----
    std::function<std::string()> getInviteToken;
    std::function<void()> resetInviteToken;
    std::function<std::string()> getDeepLink;
    std::function<void()> resetDeepLink;
    // ---- Platform ----
    std::function<void(const std::string& url)> openUrl;  // the system browser
    std::function<void()> analyticsStart;
    std::function<void()> analyticsStop;
    std::function<void(std::string_view step)> trackFunnelEvent;  // "MAINTENANCE", "UPDATE"
    // ---- Platform account (browser placeholders) ----
    std::function<std::string()> backEndUserId;
    std::function<std::string()> sdkLanguage;
    std::function<std::string()> userCountry;
    // ---- Management server ----
    std::function<ServiceStates()> serviceState;
    std::function<MaintenanceInfo()> maintenance;
    std::function<std::string()> installUrl;
    // ---- Stores ----
    // The friend store takes an invite token.
    std::function<void(const std::string& token)> pushFriendInvitationToken;
    // The pending server notices hold the code.
    std::function<bool(proto::NotiMsgCode)> hasNotification;
    // ---- Login scene ----
    // The authentication controller of the login scene, when the scene has
    // one, goes to its Pause loading state.
    std::function<void()> pauseLoginController;
    // ---- Restart steps of the layers above, in the task's order ----
    std::function<void()> resetEffectManager;
    std::function<void()> resetTutorialManager;
    std::function<void()> clearReceivedRewardList;
    std::function<void()> resetMasterDataMark;  // the game-server user's
    // The game user logs out and the session closes, so that the login after
    // the restart is a whole one (a session still logged in would answer it
    // with the answers of the login before).
    std::function<void()> endGameSession;
    std::function<void()> resetNetworkRecovery;
    // ---- In-app web view ----
    std::function<void()> webviewInit;
    std::function<void(const std::string& url)> webviewLoad;
    std::function<void()> webviewClose;
    std::function<void()> webviewGoBack;  // back one page of its history
    std::function<bool()> webviewCanGoBack;

    void DeclareRequired(RequiredHooks& hooks) const;
};

class SystemManager final : public MonoSingleton<SystemManager>, public HookOwner {
public:
    static constexpr const char* UrlScheme = "tovrask";
    static constexpr const char* InviteFriendHost = "invite";
    static constexpr const char* OpenBrowserHost = "browser";

    // The instance, or null while none exists (never creates one).
    static SystemManager* Inst() { return GetInstance(); }

    void SetServices(SystemServices services) { _services = std::move(services); }
    const SystemServices& Services() const { return _services; }

    std::string HookOwnerName() const override { return "SystemManager"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // ---- Android activity ----
    void GetInviteToken();
    void ResetInviteToken();
    void HandleDeepLink();

    // ---- URLs ----
    void OnOpenUrl(std::string_view url);
    void OpenBrowser(std::string_view url);

    // ---- Web view ----
    static void OpenWebview(const std::string& url);
    static void CloseWebview();
    bool CanGoBack() const;
    void GoBack();
    bool IsWebviewShown() const { return _webviewShown; }

    // ---- Service state and gate ----
    bool IsAvailableServiceState(ErrorCode code) const;
    void CheckServiceState(ErrorCode code);
    // False while a maintenance or update notice is pending, with its box
    // (the maintenance one first) unless the gate's box is still open; the
    // box's close restarts the game.
    bool CheckServiceAvailable();

    // ---- Boxes (all dimmed, over the tutorial) ----
    void PopupServiceUnavailable(std::function<void()> onOk = {});
    void PopupMaintenanceBreak(const MaintenanceInfo& info, std::function<void()> onOk = {});
    void PopupClientVersionUpdate(const std::string& installUrl, bool mandatory, std::function<void()> onCancel = {});
    void PopupGotoLoginErrorCode(ErrorCode code, std::function<void()> onOk = {});
    void PopupApplicationQuit();
    void PopupRetryNetworkError(std::function<void(bool retry)> callback);

    // ---- Restart ----
    void RestartGame();
    // What content management opens and restarts with: the restart prompt
    // ("Notice" of Base_Common, the label of Scene_Lobby, OK and cancel,
    // dimmed, at the default depth; only OK accepts) and this restart.
    static ContentManagement::Services ContentServices();
    // Restart tasks started so far (each ends in its second frame).
    int RestartsStarted() const { return _restartsStarted; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnApplicationPause(bool paused);
    engine::Task CoRestartGame();

    SystemServices _services;
    engine::Lifetime _events;
    engine::Subscription _restartHook;
    bool _webviewShown = false;
    bool _gateBoxOpen = false;
    int _restartsStarted = 0;
};

}  // namespace tavor
