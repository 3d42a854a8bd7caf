#pragma once
// The login scene's controller: takes the client from a cold start to the
// lobby in one fixed sequence. Sign-in of the platform account, the
// management server's service state, the first-boot checks, the wallet
// read, the game-server login with its master data, the server clock, the
// download check, then the lobby. Every failure ends in a box and, as a
// rule, in `Pause`; a tap to start (`AuthenticateBaaSUser`) runs it again.
// There is no retry counter: each retry is the player's.
//
// Services not built yet (analytics, attribution, crash reports, the
// asset-bundle download and the content reward check) are seams that do
// nothing, or go straight on, by default.
//
// Threading and re-entrancy: main thread only. Callbacks of the facades run
// in the frame pump; the controller's tasks end with its object.
#include <functional>
#include <memory>
#include <string>

#include "app/Error.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "session/BrisaUser.h"
#include "session/SessionUi.h"
#include "session/management/ServiceManagement.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/UIAuthentication.h"

namespace tavor {

struct AuthenticationServices {
    // Required: the management-server client and the boxes.
    ServiceManagement* management = nullptr;
    SessionUi* ui = nullptr;
    // Unset: the network is taken as reachable.
    std::function<bool()> networkReachable;
    // A service-state notice (update, maintenance, unavailable); `onClose`
    // gets the close result (POPUP_RESULT_ID: 3 OK, 4 CANCEL). Unset: the
    // notice is logged and closed at once, OK for maintenance and unavailable,
    // CANCEL (refused) for an optional update; a mandatory update never closes.
    std::function<void(ServiceStates state, std::function<void(int result)> onClose)> serviceNotice;
    // The wallet of the platform store; unset: SocialHalvern's.
    std::function<void(std::function<void(ErrorCode)> onRead)> readWallet;
    // The game-server login; unset: BrisaNet's with the facade's account.
    std::function<void(OnGameLogin onLogin)> gameLogin;
    // The server clock; unset: the root's.
    std::function<void(std::function<void(bool synchronised)> onDone)> synchronizeServerClock;
    // The content reward check and the data download; unset: straight on.
    std::function<void(std::function<void()> onDone)> checkDownloads;
    // Analytics events by name; unset: nothing.
    std::function<void(const std::string& event)> trackEvent;
    // The lobby; unset: the root's scene flow to LobbyScene.
    std::function<void()> goToLobby;
};

class AuthenticationController final : public engine::Component {
public:
    enum class LoadingState { Prepare = 0, InProgress = 1, Pause = 2 };

    static constexpr const char* FirstLoginKey = "tavor.first-login";
    static constexpr const char* LoadFlagKey = "tavor.load-flag";
    static constexpr const char* UserAgreementKey = "tavor.user-agreement";
    static constexpr const char* TermsVersionKey = "tavor.terms-of-service-version";
    static constexpr const char* PrivacyVersionKey = "tavor.private-policy-version";

    // Before the object wakes.
    void SetServices(AuthenticationServices services);
    ServiceManagement* Management() const { return _services.management; }
    SessionUi* Ui() const { return _services.ui; }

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

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    class Listener;
    engine::Task CoShowPopupHalvernInitializedFailed(ErrorCode code);
    engine::Task CheckServiceState();
    engine::Task CheckFirstBoot();
    void OnServiceState();
    void SelectLanguage();
    void ShowGamePlayMenu();
    void CheckLoadFlag();
    void RequestSessionGameServerLogin();
    void OnSuccessSessionGameServerLogin();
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
