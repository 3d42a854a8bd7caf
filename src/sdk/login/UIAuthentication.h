#pragma once
// The view of the login scene: the splash text with its loading dots, the
// tap-to-start and customer-support buttons, the application version and
// back-end user id, the logo and the dim overlay, and the popups that the
// login sequence opens through it. It keeps no state of the sequence but
// the callback of the last new-player screen.
//
// Popups go on the popup stack at depth DEFAULT; their close rules:
// new-player screen CANCEL -> false, OK -> true, any other (FORCE among
// them) nothing; agreement OK -> callback; language list OK with an entry
// selected -> the entry's code, else nothing; link-success and login-error
// boxes OK -> callback; agreement-updated box and deactivated-account
// popup: any result.
//
// Threading: main thread only. Button subscriptions end with the object;
// close callbacks run in the stack's frame work, never before the opening
// call returns.
#include <functional>
#include <string>

#include "app/Error.h"
#include "assets/text/display/QuirewrightStyleInfo.h"
#include "engine/ui/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Text.h"

namespace tavor {

class AuthenticationController;

class UIAuthentication final : public engine::Component {
public:
    enum class ESplashState : int { None = 0, Loading = 1, TapToStart = 2 };

    static constexpr double MusicDelaySeconds = 0.1;
    static constexpr double FadeSeconds = 0.5;

    engine::Ref<engine::Text> txtAppVersion;
    engine::Ref<engine::Text> txtBaasId;
    engine::Ref<QuirewrightStyleInfo> txtSplashState;
    engine::Ref<engine::GameObject> dotObj;
    engine::Ref<engine::Button> btnTapToStart;
    engine::Ref<engine::Button> btnCustomerSupport;
    engine::Ref<engine::GameObject> objLogo;
    engine::Ref<engine::GameObject> objDimmed;
    engine::Ref<AuthenticationController> authController;
    std::function<void(bool)> linkGuestOrHalvernAction;

    void OnClickTapToStart();
    void OnClickCustomerSupport();
    void UpdateSplashState(ESplashState state);
    void ShowAppInfo();

    void PopupSelectGamePlay(std::function<void(bool linked)> callback);
    void ConfirmUserAgreement(std::function<void()> callback);
    void PopupUserAgreementUpdated(std::function<void()> onComplete);
    void PopupSuccessLinkHalvernAccount(bool isSwitched, std::function<void()> callback);
    void PopupSelectLanguage(std::function<void(const std::string& code)> callback);
    void PopupLoginError(ErrorCode code, std::function<void()> callback);
    void PopupDeactivatedHalvernAccount();
    void PopupExitGame(const std::string& title, const std::string& message, const std::string& okText);
    void ShowLogo();
    void ShowDimmed(bool isShow);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task OnStart();
};

// The login screen's objects under `parent`, wired to a new UIAuthentication
// on an object named "UIAuthentication": version and id texts, the splash
// text with its dots, the two buttons, the logo and the dim overlay (both
// hidden). The object is made active, so the screen has woken on return.
UIAuthentication* CreateLoginScreen(engine::Transform* parent);

}  // namespace tavor
