/*
 * Runs the login screen: it shows the splash state, version and user id, starts the music and
 * opens the popups of the login flow. Taps go to `authController`, while the popup methods report
 * the player's decision through a callback passed by the caller. Most of those callbacks run for
 * one particular close result and stay silent for others, so a caller cannot count on being
 * called. Close handlers hold references to the screen or the controller and test them, since
 * either may be gone when a popup closes.
 */
#include "sdk/login/UIAuthentication.h"

#include "assets/sound/SoundManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/animation/Tweens.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/DeviceSystemInfo.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/login/LoginPopups.h"
#include "sdk/login/WebLink.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/login/PopupSelectCountry.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

namespace {

// Indexed by the numeric value of ESplashState, so the order must follow the enum; the range check
// in UpdateSplashState depends on the length of three.
constexpr const char* kSplashLabels[] = {"", "Loading", "TapToStart"};

void PlayClick() {
    if (SoundManager* sound = SoundManager::Inst()) {
        sound->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    }
}

// The first fade of an object adds the CanvasGroup it needs, and later fades find and reuse it.
void FadeTo(engine::GameObject& object, float alpha) {
    engine::CanvasGroup* group = object.GetComponent<engine::CanvasGroup>();
    if (!group) group = object.AddComponent<engine::CanvasGroup>();
    engine::Tweens::Fade(*group, alpha, UIAuthentication::FadeSeconds);
}

// Runs `then` when the popup closed with `wanted`.
PopupManager::CloseCallback On(POPUP_RESULT_ID wanted, std::function<void()> then) {
    // Another result ends the flow without notice, and an empty `then` is allowed.
    return [wanted, then = std::move(then)](PopupHandle& handle) {
        if (then && handle.ResultId() == wanted) then();
    };
}

// `label` is a key looked up in `file`, not finished text.
PopupMsgBox::Args OkBox(MS_FILE_TYPE file, std::string label) {
    PopupMsgBox::Args args;
    args.MessageFile = file;
    args.Message = std::move(label);
    args.Style = PopupMsgBox::Style::Ok;
    return args;
}

}  // namespace

void UIAuthentication::Awake() {
    engine::Ref<UIAuthentication> self(this);
    if (btnTapToStart) {
        btnTapToStart->onClick.Subscribe([self] {
            if (self) self->OnClickTapToStart();
        }).AddTo(lifetime());
    }
    if (btnCustomerSupport) {
        btnCustomerSupport->onClick.Subscribe([self] {
            if (self) self->OnClickCustomerSupport();
        }).AddTo(lifetime());
    }
}

void UIAuthentication::Start() { StartTask(OnStart()); }

// Runs as a task, so the wait does not hold up the screen. The sound manager is fetched after the
// delay rather than kept across it.
engine::Task UIAuthentication::OnStart() {
    co_await engine::WaitForSeconds(MusicDelaySeconds);
    if (SoundManager* sound = SoundManager::Inst()) {
        sound->PlaySound(SOUND_LOGIN::BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    }
}

void UIAuthentication::OnClickTapToStart() {
    PlayClick();
    // The controller is assigned from outside; until then a tap only plays the click.
    if (authController) authController->AuthenticateBaaSUser();
}

void UIAuthentication::OnClickCustomerSupport() {
    PlayClick();
    WebLink::OpenCustomerSupportPageForPlayer();
}

// One state drives the label, the dots and both buttons. Loading shows the dots and hides the
// buttons, TapToStart does the reverse, and None hides them all.
void UIAuthentication::UpdateSplashState(ESplashState state) {
    const int index = static_cast<int>(state);
    // The value becomes an array index below, so a number outside 0 to 2 is first turned into
    // None. A state of 5, for instance, gives the empty label with dots and buttons hidden.
    if (index < 0 || index > 2) state = ESplashState::None;
    if (txtSplashState) txtSplashState->SetText(MS_FILE_TYPE::Scene_Login, kSplashLabels[static_cast<int>(state)]);
    MonoBehaviourUI::SetObjectActive(dotObj.Get(), state == ESplashState::Loading);
    const bool buttons = state == ESplashState::TapToStart;
    if (btnTapToStart) MonoBehaviourUI::SetObjectActive(&btnTapToStart->gameObject(), buttons);
    if (btnCustomerSupport) MonoBehaviourUI::SetObjectActive(&btnCustomerSupport->gameObject(), buttons);
}

// Copies the values once, so it has to be called again for a changed user id to appear.
void UIAuthentication::ShowAppInfo() {
    if (txtAppVersion) txtAppVersion->text = "Ver:" + engine::Engine::Instance().application().version();
    if (txtBaasId) txtBaasId->text = SocialHalvern::Inst().GetUserInfo().BaaSUserId;
}

// The callback is kept in a member and read when the popup closes, so a later call replaces the
// one from before. Closing with CANCEL passes false and with OK passes true; for other results it
// is not called.
void UIAuthentication::PopupSelectGamePlay(std::function<void(bool linked)> callback) {
    linkGuestOrHalvernAction = std::move(callback);
    PopupManager* stack = PopupManager::Inst();
    stack->ForceClose<PopupRestoreUserData>();
    engine::Ref<UIAuthentication> self(this);
    stack->Open<PopupRestoreUserData>({}, [self](PopupHandle& handle) {
        if (!self) return;
        const auto result = handle.ResultId();
        if (result == POPUP_RESULT_ID::CANCEL) {
            if (self->linkGuestOrHalvernAction) self->linkGuestOrHalvernAction(false);
        } else if (result == POPUP_RESULT_ID::OK) {
            // The link event is tracked before the callback, which may lead on to further login
            // steps.
            UlmeterWrapper::Inst().TrackSequentialEvent(SequenceValueType::VEXA_LINK);
            if (self->linkGuestOrHalvernAction) self->linkGuestOrHalvernAction(true);
        }
    }, false, POPUP_DEPTH::DEFAULT);
}

// For a linked account the account's country is used and cannot be changed. Otherwise the device's
// country is a suggestion the player may change, and it is empty if the device reports none.
void UIAuthentication::ConfirmUserAgreement(std::function<void()> callback) {
    UlmeterWrapper::Inst().TrackSequentialEvent(SequenceValueType::AGREEMENT_COUNTRY_SELECT);
    PopupManager* stack = PopupManager::Inst();
    stack->ForceClose<PopupUserAgreement>();
    PopupUserAgreement::Args args;
    SocialHalvern& halvern = SocialHalvern::Inst();
    if (halvern.IsLinkedHalvern()) {
        args.CountryCode = halvern.GetHalvernAccountCountry();
        args.EnableSelectCountry = false;
    } else {
        args.CountryCode = DeviceSystemInfo::CountryCode().value_or("");
        args.EnableSelectCountry = true;
    }
    args.AuthControllerObj = authController;
    // The callback runs only on OK. When the support information fails, the popup closes with
    // CANCEL and sets the controller to Pause itself, so nothing needs to be done here.
    stack->Open<PopupUserAgreement>(std::move(args), On(POPUP_RESULT_ID::OK, std::move(callback)), true,
                                    POPUP_DEPTH::DEFAULT);
}

void UIAuthentication::PopupUserAgreementUpdated(std::function<void()> onComplete) {
    // Removed before the notice appears, so if the game ends midway no agreement type remains
    // stored from the former agreement. Agreeing writes it again.
    AdvancedPlayerPrefs::DeleteKey(AuthenticationController::UserAgreementKey);
    engine::Ref<UIAuthentication> self(this);
    PopupManager::Inst()->Open<PopupMsgBox>(OkBox(MS_FILE_TYPE::Popup_Setting, "New2"),
                                            [self, onComplete = std::move(onComplete)](PopupHandle&) {
                                                // Any way of closing the notice leads on to the
                                                // agreement, not just its OK button.
                                                if (self) self->ConfirmUserAgreement(onComplete);
                                            });
}

// `isSwitched` only selects the message: true gives "MSG_UseDataOnHalvern", false gives
// "MSG_UseDataOnHalvernButNoData". The callback is the same for both.
void UIAuthentication::PopupSuccessLinkHalvernAccount(bool isSwitched, std::function<void()> callback) {
    PopupManager::Inst()->Open<PopupMsgBox>(
        OkBox(MS_FILE_TYPE::Popup_Login, isSwitched ? "MSG_UseDataOnHalvern" : "MSG_UseDataOnHalvernButNoData"),
        On(POPUP_RESULT_ID::OK, std::move(callback)));
}

void UIAuthentication::PopupSelectLanguage(std::function<void(const std::string& code)> callback) {
    PopupSelectCountry::Args args;
    args.ListType = PopupSelectCountry::ListType::Language;
    // The device language is the target code, or an empty one if the device reports none. The list
    // has no exit button, so the player is led to pick an entry.
    args.TargetCode = DeviceSystemInfo::LanguageCode().value_or("");
    args.IsShowExitButton = false;
    PopupSelectCountry::OpenForChoice(
        *PopupManager::Inst(), std::move(args),
        [callback = std::move(callback)](std::optional<POPUP_RESULT_ID> result, const std::string& code) {
            // A missing result, a result other than OK and an empty code are all dropped, so the
            // callback receives only a non-empty code.
            if (result != POPUP_RESULT_ID::OK || !callback || code.empty()) return;
            callback(code);
        },
        false, POPUP_DEPTH::DEFAULT);
}

void UIAuthentication::PopupLoginError(ErrorCode code, std::function<void()> callback) {
    PopupMsgBox::Args args;
    args.Error = Error(code);
    PopupManager::Inst()->Open<PopupMsgErrorBox>(std::move(args), On(POPUP_RESULT_ID::OK, std::move(callback)));
}

// Opened without an argument, so the popup shows its default code. Any close sets the controller
// to Pause.
void UIAuthentication::PopupDeactivatedHalvernAccount() {
    engine::Ref<AuthenticationController> controller = authController;
    // The `tavor::` prefix is needed because this method has the same name as the popup class and
    // hides it inside the member function.
    PopupManager::Inst()->Open<tavor::PopupDeactivatedHalvernAccount>({}, [controller](PopupHandle&) {
        if (controller) controller->SetLoadingState(AuthenticationController::LoadingState::Pause);
    });
}

// Title and message come from the caller as text, with None as the file in place of a localization
// table. The quit happens only when the box closes with OK.
void UIAuthentication::PopupExitGame(const std::string& title, const std::string& message, const std::string& okText) {
    PopupMsgBox::Args args;
    args.TitleFile = MS_FILE_TYPE::None;
    args.Title = title;
    args.MessageFile = MS_FILE_TYPE::None;
    args.Message = message;
    args.OkButtonText = okText;
    args.Style = PopupMsgBox::Style::Ok;
    PopupManager::Inst()->Open<PopupMsgBox>(std::move(args), On(POPUP_RESULT_ID::OK, [] { PopupHooks::ApplicationQuit(); }));
}

void UIAuthentication::ShowLogo() {
    if (!objLogo) return;
    FadeTo(*objLogo, 1.0f);
    objLogo->SetActive(true);
}

void UIAuthentication::ShowDimmed(bool isShow) {
    if (!objDimmed) return;
    objDimmed->SetActive(isShow);
    FadeTo(*objDimmed, isShow ? 1.0f : 0.0f);
}

// Builds the screen in code and leaves `authController` unset; the caller has to assign it before
// a tap can start the login.
UIAuthentication* CreateLoginScreen(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("UIAuthentication", parent);
    // Kept inactive until the fields are filled, because Awake subscribes only to buttons that are
    // already set.
    go->SetActive(false);
    auto* screen = go->AddComponent<UIAuthentication>();
    auto child = [go](const char* name) { return engine::GameObject::Create(name, &go->transform()); };
    screen->txtAppVersion = child("AppVersion")->AddComponent<engine::Text>();
    screen->txtBaasId = child("BaasId")->AddComponent<engine::Text>();
    // This object carries two components. The plain text is added first and the style component
    // after it, and the screen keeps the latter because UpdateSplashState sets the label through
    // it.
    engine::GameObject* splash = child("SplashState");
    splash->AddComponent<engine::Text>();
    screen->txtSplashState = splash->AddComponent<QuirewrightStyleInfo>();
    screen->dotObj = child("Dots");
    screen->btnTapToStart = child("TapToStart")->AddComponent<engine::Button>();
    screen->btnCustomerSupport = child("CustomerSupport")->AddComponent<engine::Button>();
    screen->objLogo = child("Logo");
    screen->objDimmed = child("Dimmed");
    // These parts start hidden. UpdateSplashState later switches the dots and buttons, and
    // ShowLogo and ShowDimmed switch the other two.
    for (engine::GameObject* hidden : {screen->dotObj.Get(), &screen->btnTapToStart->gameObject(),
                                       &screen->btnCustomerSupport->gameObject(), screen->objLogo.Get(),
                                       screen->objDimmed.Get()}) {
        hidden->SetActive(false);
    }
    go->SetActive(true);
    return screen;
}

}  // namespace tavor
