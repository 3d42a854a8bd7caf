#pragma once
// The login scene's controller: takes the client from a cold start to the
// lobby in one fixed sequence. Sign-in of the platform account, the
// management server's service state, the first-boot checks, the wallet
// read, the game-server login with its master data, the server clock, the
// download check, then the lobby. Every failure ends in a box and, as a
// rule, in `Pause`; a tap to start (`AuthenticateBaaSUser`) runs it again.
// There is no retry counter: each retry is the player's.
//
// The analytics, attribution, crash-report and achievements services are
// the recording wrappers of src/sdk/services. The data-download screen is a
// seam that goes straight on by default; without a tutorial table or the
// content-reward requests the reward check is skipped (logged).
//
// Threading and re-entrancy: main thread only. Callbacks of the facades run
// in the frame pump; the controller's tasks end with its object.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Error.h"
#include "app/master/TutorialTable.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "platform/analytics/CrashReporter.h"
#include "session/BrisaUser.h"
#include "session/SessionUi.h"
#include "session/management/ServiceManagement.h"
#include "session/user/TutorialRewardRequests.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/UIAuthentication.h"

namespace tavor {

struct AuthenticationServices {
    // Required: the management-server client and the boxes.
    ServiceManagement* management = nullptr;
    SessionUi* ui = nullptr;
    // The device reports network reachability; required.
    std::function<bool()> networkReachable;
    // A service-state notice (update, maintenance, unavailable); `onClose`
    // gets the close result (POPUP_RESULT_ID: 3 OK, 4 CANCEL). Required
    // (unset, the notice would only be logged and closed at once, OK for
    // maintenance and unavailable, CANCEL for an optional update, and a
    // mandatory update never closed).
    std::function<void(ServiceStates state, std::function<void(int result)> onClose)> serviceNotice;
    // The device's display cut-out interface and the full-screen switch;
    // required.
    std::function<bool()> hasDisplayCutoutInterface;
    std::function<void()> enableFullScreen;
    // The wallet of the platform store; unset: SocialHalvern's.
    // optional: the default reads the platform store's wallet, as the client does
    std::function<void(std::function<void(ErrorCode)> onRead)> readWallet;
    // The game-server login; unset: BrisaNet's with the facade's account.
    // optional: the default is the game-server facade's own login
    std::function<void(OnGameLogin onLogin)> gameLogin;
    // The server clock; unset: the root's.
    std::function<void(std::function<void(bool synchronised)> onDone)> synchronizeServerClock;
    // Analytics events by name; unset: the analytics wrapper's.
    // optional: the default sends the sequence events through the analytics wrapper
    std::function<void(const std::string& event)> trackEvent;
    // Templates of the long-lived managers, as the scene sets them: each is
    // made from its template, and named after its type, when none lives.
    // Empty: not made here (a host without a popup stack logs its boxes, so
    // the sequence does not wait for one either).
    std::string popupManager;
    std::string systemManager;
    std::string puxEffectManager;
    std::string puxCharacterManager;
    // A character manager that lives already is cleared; required with the
    // character manager's template.
    std::function<void(engine::GameObject& manager)> clearCharacterManager;
    // The character metadata of the crash reports (the character manager's
    // equipped characters); required with the character manager's template.
    std::function<platform::CrashReportTab()> crashReportCharacters;
    // The application version the crash reports carry; required.
    std::string appVersion;
    // The tutorial table (its 20400 and 20090 entries) and the content-reward
    // requests; both required (either null: no reward status is asked and no
    // download is due by tutorial).
    const TutorialTable* tutorials = nullptr;
    TutorialRewardRequests* rewards = nullptr;
    // The data-download screen over the bundles; `onDone` when it closes.
    // Required (unset, the bundles not cached would only be logged).
    std::function<void(const std::vector<std::string>& bundles, std::function<void()> onDone)> downloadDataFiles;
    // The lobby; unset: the root's scene flow to LobbyScene.
    // optional: the root's scene flow is how the running client enters the lobby.
    std::function<void()> goToLobby;

    void DeclareRequired(RequiredHooks& hooks) const;
};

class AuthenticationController final : public engine::Component, public HookOwner {
public:
    enum class LoadingState { Prepare = 0, InProgress = 1, Pause = 2 };

    static constexpr const char* FirstLoginKey = "tavor.first-login";
    static constexpr const char* LoadFlagKey = "tavor.load-flag";
    static constexpr const char* UserAgreementKey = "tavor.user-agreement";
    static constexpr const char* TermsVersionKey = "tavor.terms-of-service-version";
    static constexpr const char* PrivacyVersionKey = "tavor.private-policy-version";
    static constexpr std::int32_t DownloadTutorialId = 20400;
    static constexpr std::int32_t DownloadStartTutorialId = 20090;
    static constexpr const char* UnsupportedLanguageFallback = "en-US";

    // The agreement-version check: the terms changed when the server's
    // differs from the stored (missing: empty); the privacy policy only when
    // the server's reads as an integer of 2 or more and differs as text.
    static bool IsAgreementVersionChanged(const std::string& serverEula, const std::string& serverPrivacy,
                                          const std::string& storedEula, const std::string& storedPrivacy);

    // Before the object wakes.
    void SetServices(AuthenticationServices services);
    ServiceManagement* Management() const { return _services.management; }
    SessionUi* Ui() const { return _services.ui; }

    std::string HookOwnerName() const override { return "AuthenticationController"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // The login screen: the splash, the new-player, language and agreement
    // screens, the logo. Set before the object wakes; without one the
    // sequence pauses where it would ask the player.
    engine::Ref<UIAuthentication> uiAuthentication;

    LoadingState loadingState() const { return _loadingState; }
    bool isRequiredSelectLanguage = false;
    bool bReservedFirstLoginLogo = false;

    void SetLoadingState(LoadingState state);
    void AuthenticateBaaSUser();
    void OnHalvernInitialized(ErrorCode errorCode);
    void RetryAuthenticate();
    void RetryAuthorizeByHalvernAccount();
    // Full screen when the device offers the display cut-out interface.
    void CheckFullScreenMode_AOS();
    // The crash reports with this run's version and character metadata
    // (the agreement starts them on agree).
    void StartCrashReports();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    class Listener;
    engine::Task CoShowPopupHalvernInitializedFailed(ErrorCode code);
    // The deactivated-account screen for the error; OK signs in again.
    void ShowDeactivatedAccount(ErrorCode code);
    engine::Task CheckServiceState();
    engine::Task CheckFirstBoot();
    void SetInitialLanguage();
    // The version check's end: NONE, or the code of the failed read.
    engine::Task CoCheckUserAgreementServiceVersion(std::shared_ptr<std::optional<ErrorCode>> result);
    void CreateManagers();
    void StartReportServices();
    void OnServiceState();
    void SelectLanguage();
    void ShowGamePlayMenu();
    void CheckLoadFlag();
    void RequestSessionGameServerLogin();
    void OnSuccessSessionGameServerLogin();
    void CheckDLC();
    void OnContentRewardReceivedStatusRes(ErrorCode error);
    engine::Task CoCheckDLC();
    bool IsDownloadDue() const;
    engine::Task OnCompleteDownloadingAssetBundles();
    void DoneAndGotoLobby();
    engine::Task CoGoToLobbyScene();
    void GoToLobbyScene();
    // An error box whose closing sets `Pause`.
    void ErrorThenPause(ErrorCode code);
    // The screen, or none with an error logged and the state `Pause`.
    UIAuthentication* Screen();
    // The agreement screen; OK goes on to `CheckLoadFlag`.
    void ConfirmAgreementThenLoad();
    void Track(const char* event);

    AuthenticationServices _services;
    LoadingState _loadingState = LoadingState::Prepare;
    std::shared_ptr<Listener> _listener;
    // Answers that arrive after the controller went reach nobody.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
