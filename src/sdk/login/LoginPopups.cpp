/*
 * Builds and runs the popups shown around login: restore or new player, user agreement,
 * deactivated account and banned account. A registered template creates the widgets, OnAwake
 * subscribes the buttons, and OnShow, where a popup has one, fills the texts from the argument;
 * the opener learns the outcome from the close result. The agreement is the popup with lasting
 * state: its `_reading` flag covers both the support-information load and the version read, and
 * agreeing or changing the country is ignored while it is set. The agreement region is not kept in
 * the popup but read from WebLink each time it is needed.
 */
#include "sdk/login/LoginPopups.h"

#include "app/root/GameLanguages.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "assets/text/Localization.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/values/TextFormat.h"
#include "platform/device/DeviceInfo.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/services/CrashReporter.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "engine/GameObject.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "sdk/halvern/PopupLinkHalvern.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/login/WebLink.h"
#include "session/SessionUi.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/login/LoginRefusal.h"
#include "ui/popup/login/PopupSelectCountry.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

namespace {

// Ties the subscription to `lifetime`, so it ends with the popup that passes its own. A null
// button is skipped, which lets a template leave a widget out. Handlers that touch their popup
// capture an engine::Ref and test it before use.
void OnClick(const engine::Ref<engine::Button>& button, engine::Lifetime& lifetime, std::function<void()> handler) {
    if (!button) return;
    button->onClick.Subscribe([handler = std::move(handler)] { handler(); }).AddTo(lifetime);
}

// "ErrorCode_CodeFormat" of Base_Error with the code in four digits.
std::string CodeText(int code) {
    // Formats twice: code 45 first becomes "0045", and that text is then put into the localized
    // pattern. The padding thus stays the same in every language, and only the surrounding words
    // are translated.
    const std::string format = Localization::Inst().GetText(MS_FILE_TYPE::Base_Error, "ErrorCode_CodeFormat").Text();
    return FormatText(format, FormatText("{0:D4}", code));
}

// Does nothing while there is no Global. The callers show it together with the popup's blocker
// just before a request and take both down in the answer.
void ShowMiniIndicator() {
    if (Global* root = Global::GetInstance()) root->Indicator().Show(INDICATOR_TYPE::MINI, false);
}

void HideMiniIndicator() {
    if (Global* root = Global::GetInstance()) root->Indicator().Hide();
}

// The error box at the default depth; `onClose` after any close.
void ShowError(const Error& error, std::function<void()> onClose) {
    // Without a popup manager no box can appear, so `onClose` runs at once. Callers hang their
    // next step on it, as Fail does with closing the agreement, and would otherwise wait for a box
    // that never opens.
    PopupManager* stack = PopupManager::Inst();
    if (!stack) {
        if (onClose) onClose();
        return;
    }
    PopupMsgBox::Args box;
    box.Error = error;
    stack->Open<PopupMsgErrorBox>(std::move(box), [onClose = std::move(onClose)](PopupHandle&) {
        if (onClose) onClose();
    });
}

// The link popup's agreement has no start-up controller: the client's
// management client reads the versions then.
ServiceManagement* ServiceManagementFallback() {
    // The hook is an empty std::function until the client sets it, and calling an empty one
    // throws, so it is tested first. A null result is handled by the caller.
    return PopupUserAgreement::managementClient ? PopupUserAgreement::managementClient() : nullptr;
}

}  // namespace

// ---- PopupRestoreUserData --------------------------------------------------

PopupRestoreUserData::PopupRestoreUserData(const PopupRestoreUserData& other)
    : PopupBase(other), continueButton(other.continueButton), customerSupportButton(other.customerSupportButton) {}

// The copy constructor leaves the fields pointing at the source popup's widgets; here each is
// replaced by its counterpart from the copy map. A new widget field needs a line both in the
// constructor and here, or the copy would not refer to its own widget.
void PopupRestoreUserData::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    continueButton = Remap(map, continueButton.Get());
    customerSupportButton = Remap(map, customerSupportButton.Get());
}

// Only the continue handler needs the popup, so only it holds a reference. The support handler
// captures nothing.
void PopupRestoreUserData::OnAwake() {
    engine::Ref<PopupRestoreUserData> self(this);
    OnClick(continueButton, lifetime(), [self] {
        if (self) self->OnClickContinue();
    });
    OnClick(customerSupportButton, lifetime(), [] {
        PlayButtonSound();
        WebLink::OpenCustomerSupportPageForPlayer();
    });
}

void PopupRestoreUserData::OnClickContinue() {
    PlayButtonSound();
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    // The link popup can outlast this one, so its close callback holds a reference that it tests.
    engine::Ref<PopupRestoreUserData> self(this);
    stack->Open<PopupLinkHalvern>(PopupLinkHalvern::Args{PopupLinkHalvern::EMessageType::HalvernLink, nullptr},
                                  [self](PopupHandle& handle) {
                                      // With a result other than OK this screen stays open, and
                                      // the player can try again or choose the new-user button.
                                      if (self && handle.ResultId() == POPUP_RESULT_ID::OK) {
                                          self->Close(POPUP_RESULT_ID::OK);
                                      }
                                  });
}

// Opens the quit question without closing this popup, so the opener gets no result from the back
// key.
bool PopupRestoreUserData::OnBackButtonClicked() {
    PopupManager::OpenExitPopup();
    return true;
}

// ---- PopupUserAgreement ----------------------------------------------------

PopupUserAgreement::PopupUserAgreement(const PopupUserAgreement& other)
    : PopupBase(other),
      countryText(other.countryText),
      selectCountryButton(other.selectCountryButton),
      noticeText(other.noticeText),
      dontAgreeButton(other.dontAgreeButton),
      termsButton(other.termsButton),
      privacyButton(other.privacyButton) {}

// The copy constructor carries over just the widget references. The country, the warning key, the
// flags and the controller start at their defaults in a copy and are filled by its own OnShow or
// the steps that follow it.
void PopupUserAgreement::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    countryText = Remap(map, countryText.Get());
    selectCountryButton = Remap(map, selectCountryButton.Get());
    noticeText = Remap(map, noticeText.Get());
    dontAgreeButton = Remap(map, dontAgreeButton.Get());
    termsButton = Remap(map, termsButton.Get());
    privacyButton = Remap(map, privacyButton.Get());
}

void PopupUserAgreement::OnAwake() {
    engine::Ref<PopupUserAgreement> self(this);
    OnClick(selectCountryButton, lifetime(), [self] {
        // The country may change only when the opener allowed it and no request is running,
        // because the answer to a running request belongs to the country it was sent with.
        if (self && self->_enableSelectCountry && !self->_reading) self->OnClickSelectCountry(true);
    });
    OnClick(dontAgreeButton, lifetime(), [self] {
        if (self) self->OnClickDontAgree();
    });
    OnClick(termsButton, lifetime(), [] {
        PlayButtonSound();
        WebLink::OpenTermsOfServicePage();
    });
    OnClick(privacyButton, lifetime(), [] {
        PlayButtonSound();
        WebLink::OpenPrivatePolicyPage();
    });
}

// Returns localization keys, not text: the notice first, the refusal warning second. America and
// European share one pair and every other region gets the other, so Australian yields
// "MSG_NoticeAgreeUserAgreement_1" with "MSG_AgreeUserAgreementWarning".
std::pair<std::string, std::string> PopupUserAgreement::AgreementTexts(EulaRegionType region) {
    if (region == EulaRegionType::America || region == EulaRegionType::European) {
        return {"MSG_NoticeAgreeUserAgreement_2", "MSG_AgreeUserAgreementWarning_US"};
    }
    return {"MSG_NoticeAgreeUserAgreement_1", "MSG_AgreeUserAgreementWarning"};
}

// This grouping is not the one AgreementTexts uses. America has the "_2" notice but is false here,
// while Australian has the "_1" notice and is true here. A new region has to be considered in both
// methods.
bool PopupUserAgreement::IsGdprRegion(EulaRegionType region) {
    return region == EulaRegionType::European || region == EulaRegionType::Australian;
}

// The fields are set before SetCountry because that call may start the support load, which needs
// `_controller`, or open the country list.
void PopupUserAgreement::OnShow(const PopupParam& param) {
    const Args* given = ParamAs<Args>(param);
    // Without an argument the defaults apply: empty country code, no country selection and no
    // controller.
    const Args args = given ? *given : Args{};
    _enableSelectCountry = args.EnableSelectCountry;
    _controller = args.AuthControllerObj;
    _reading = false;
    if (selectCountryButton) selectCountryButton->interactable = _enableSelectCountry;
    // Shows the notice of the region known so far, so the screen has a text while the country's
    // support information is loading. The answer sets it again.
    SetAgreementMessage(WebLink::EulaRegion);
    SetCountry(args.CountryCode);
    // Logs here only when a country is set and no load is under way, for example when there is no
    // controller. With a load running, its answer does the logging once the region is settled.
    if (!_reading && !_country.empty()) LogAgreement();
}

// Writes the region as its enum number and the notice as its localization key, so the entry does
// not depend on the player's language.
void PopupUserAgreement::LogAgreement() const {
    engine::Debug::Log("agreement: country " + _country + ", region " +
                       std::to_string(static_cast<int>(WebLink::EulaRegion)) + ", notice " +
                       AgreementTexts(WebLink::EulaRegion).first);
}

// Reached from the button with an exit button on the list, and from SetCountry without one. The
// current country goes along as the list's target code; it is empty if none has been accepted yet.
void PopupUserAgreement::OnClickSelectCountry(bool showExitButton) {
    PlayButtonSound();
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    engine::Ref<PopupUserAgreement> self(this);
    PopupSelectCountry::Args args{PopupSelectCountry::ListType::Country, _country, showExitButton};
    PopupSelectCountry::OpenForChoice(*stack, std::move(args),
                                      [self](std::optional<POPUP_RESULT_ID> result, const std::string& code) {
                                          // Once the agreement is on its way the choice is late.
                                          if (!self || self->_reading) return;
                                          // An empty optional also compares unequal to OK, so a
                                          // list that ends without a result is ignored just like a
                                          // cancelled one, and the country stays as it was.
                                          if (result != POPUP_RESULT_ID::OK || code.empty()) return;
                                          self->SelectedCountry(code);
                                      });
}

// Takes the country the popup was opened with. An unsupported code is not stored: `_country` keeps
// its value until the player picks one, which then arrives through SelectedCountry. With no Global
// the check cannot be made and the code is accepted.
void PopupUserAgreement::SetCountry(const std::string& code) {
    Global* root = Global::GetInstance();
    if (root != nullptr && !root->Languages().IsSupportedCountry(code)) {
        // There is no accepted country to fall back on here, hence the list without an exit
        // button.
        OnClickSelectCountry(false);
        return;
    }
    _country = code;
    if (countryText) countryText->text = GameLanguages::GetCountryDisplayName(_country);
    LoadSupportInfo();
}

// Takes the player's choice from the list. The network is checked before anything changes, so when
// offline the old country, its label and its notice stay together instead of showing a new country
// with the former region's text.
void PopupUserAgreement::SelectedCountry(const std::string& code) {
    if (!platform::DeviceInfo().IsNetworkReachable()) {
        ShowError(Error(ErrorCode::NETWORK_ERROR), {});
        return;
    }
    _country = code;
    if (countryText) countryText->text = GameLanguages::GetCountryDisplayName(_country);
    LoadSupportInfo();
}

// The support addresses and the agreement region depend on the country.
void PopupUserAgreement::LoadSupportInfo() {
    // Only the controller's client is used here. Without one nothing is loaded and the region
    // already in WebLink stays in force; the fallback client comes into play when the player
    // agrees.
    ServiceManagement* management = _controller ? _controller->Management() : nullptr;
    if (!management) return;
    // Set before the request is sent, so that the reset in the answer is the last write to the
    // flag. OnShow also reads it right after SetCountry returns.
    _reading = true;
    ShowMiniIndicator();
    ShowBlocker();
    engine::Ref<PopupUserAgreement> self(this);
    // The callback gets no result of its own and reads the outcome from `management`, held as a
    // plain pointer, so the client has to exist until the answer arrives.
    management->LoadSupportInfo(_country, SocialHalvern::Inst().GetLanguage(), [self, management] {
        if (!self) return;
        self->_reading = false;
        self->HideBlocker();
        HideMiniIndicator();
        // The flag, the blocker and the indicator are already cleared at this point, so the error
        // box does not open behind a blocked screen.
        if (management->SupportError != mgmtproto::NONE) {
            self->Fail(static_cast<ErrorCode>(management->SupportError));
            return;
        }
        // The region is read again because the load for a new country can have changed it. The log
        // entry follows so that it records the region and notice now shown.
        self->SetAgreementMessage(WebLink::EulaRegion);
        self->LogAgreement();
    });
}

// Changes the notice and the warning together, so the don't-agree box matches the notice on
// screen. The warning is kept as a key and translated when its box opens.
void PopupUserAgreement::SetAgreementMessage(EulaRegionType region) {
    const auto [notice, warning] = AgreementTexts(region);
    if (noticeText) noticeText->text = Localization::Inst().GetText(MS_FILE_TYPE::Popup_Login, notice).Text();
    _dontAgreeMessage = warning;
}

// Opens the box without a close callback: refusing has no effect beyond the warning, and the
// agreement stays open underneath for another decision.
void PopupUserAgreement::OnClickDontAgree() {
    PlayButtonSound();
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupMsgBox::Args box;
    box.TitleFile = MS_FILE_TYPE::Popup_Login;
    box.Title = "Title_Agreements";
    box.MessageFile = MS_FILE_TYPE::Popup_Login;
    box.Message = _dontAgreeMessage;
    box.Style = PopupMsgBox::Style::Ok;
    stack->Open<PopupMsgBox>(std::move(box));
}

// Decides from the stored flags alone, so the GDPR flag must be written before the call. Either
// flag is enough to keep the trackers off: a European region sets GDPR, and the result is the same
// whether or not OptOut is set.
void PopupUserAgreement::StartOrStopTrackers() {
    if (Configuration::OptOut() || Configuration::GDPR()) {
        // A crash reporter started earlier in the run is opted out; one that was never started is
        // simply left that way.
        if (CrashReporter::Inst().IsInitialized()) CrashReporter::Inst().SetOptOut(true);
        engine::Debug::Log(std::string("agreement: trackers stay off (") +
                           (Configuration::GDPR() ? "GDPR" : "opt-out") + ")");
        return;
    }
    // The player can agree more than once in a run, so attribution is initialised only if it is
    // not yet up.
    if (!AttributionWrapper::Inst().IsInitialized()) AttributionWrapper::Inst().Init();
    // With a controller, starting the crash reports is left to it. A popup opened without one sets
    // up the reporter directly from the configuration and the application version.
    if (_controller) {
        _controller->StartCrashReports();
    } else {
        CrashReporter::Inst().Init(Configuration::CrashReportApiKey(),
                                   engine::Engine::Instance().application().version(),
                                   Configuration::CrashReportEnvironmentStage, {});
    }
    engine::Debug::Log(std::string("agreement: trackers started: attribution ") +
                       (AttributionWrapper::Inst().IsInitialized() ? "on" : "off") + ", crash reports " +
                       (CrashReporter::Inst().IsInitialized() ? "on" : "off"));
}

// The flag, the trackers and the country are applied before the versions are requested, and a
// failed read does not undo them. Pressing agree again runs all the steps once more.
void PopupUserAgreement::OnOkButtonClicked() {
    if (_reading) return;
    PlayButtonSound();
    // Must come before StartOrStopTrackers, which reads this flag; in the other order the trackers
    // would follow the previous region's value.
    Configuration::SetGDPR(IsGdprRegion(WebLink::EulaRegion));
    StartOrStopTrackers();
    SocialHalvern::Inst().SetCountry(_country);
    ServiceManagement* management = _controller ? _controller->Management() : nullptr;
    if (!management) management = ServiceManagementFallback();
    if (!management) {
        // `_reading` is not set yet, so after this box the screen can still be used.
        ShowError(Error(ErrorCode::UNKNOWN), {});
        return;
    }
    _reading = true;
    ShowMiniIndicator();
    ShowBlocker();
    engine::Ref<PopupUserAgreement> self(this);
    management->GetUserAgreementServiceVersion(
        [self](mgmtproto::ErrorCode code, std::optional<ServiceManagement::ServiceVersionInfo> versions) {
            if (!self) return;
            self->_reading = false;
            self->HideBlocker();
            HideMiniIndicator();
            // Two failures end here. A server error code is passed on as it is; an answer with
            // NONE but no versions, which has no code of its own, is shown as INVALID_RESPONSE.
            if (code != mgmtproto::NONE || !versions) {
                ShowError(Error(code != mgmtproto::NONE ? static_cast<ErrorCode>(code) : ErrorCode::INVALID_RESPONSE),
                          {});
                return;
            }
            // The three values are stored only after a complete answer, and before Close, so code
            // that runs on the OK result already finds them.
            AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, WebLink::EulaType);
            AdvancedPlayerPrefs::SetString(AuthenticationController::TermsVersionKey, versions->eula);
            AdvancedPlayerPrefs::SetString(AuthenticationController::PrivacyVersionKey, versions->privacyPolicy);
            engine::Debug::Log("agreement: agreed to " + WebLink::EulaType + ", terms version " + versions->eula +
                               ", privacy version " + versions->privacyPolicy);
            self->Close(POPUP_RESULT_ID::OK);
        });
}

bool PopupUserAgreement::OnBackButtonClicked() {
    PopupManager::OpenExitPopup();
    return true;
}

// The controller is copied out of the field so that the box's callback can still set Pause when
// the popup is gone by then. The popup closes first and the state changes after it.
void PopupUserAgreement::Fail(ErrorCode code) {
    engine::Ref<PopupUserAgreement> self(this);
    engine::Ref<AuthenticationController> controller = _controller;
    ShowError(Error(code), [self, controller] {
        if (self) self->Close(POPUP_RESULT_ID::CANCEL);
        if (controller) controller->SetLoadingState(AuthenticationController::LoadingState::Pause);
    });
}

// ---- PopupDeactivatedHalvernAccount -------------------------------------------

PopupDeactivatedHalvernAccount::PopupDeactivatedHalvernAccount(const PopupDeactivatedHalvernAccount& other)
    : PopupBase(other), codeText(other.codeText), linkButton(other.linkButton) {}

void PopupDeactivatedHalvernAccount::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    codeText = Remap(map, codeText.Get());
    linkButton = Remap(map, linkButton.Get());
}

void PopupDeactivatedHalvernAccount::OnAwake() {
    OnClick(linkButton, lifetime(), [] {
        PlayButtonSound();
        WebLink::OpenCustomerSupportPageForPlayer();
    });
}

void PopupDeactivatedHalvernAccount::OnShow(const PopupParam& param) {
    const PopupMsgBox::Args* args = ParamAs<PopupMsgBox::Args>(param);
    // The condition covers both a missing argument and an argument without an error.
    // UIAuthentication opens this popup with an empty argument, so the default 3000 is formatted
    // and shown there.
    _code = args && args->Error ? args->Error->Code() : DefaultCode;
    if (codeText) codeText->text = CodeText(_code);
}

// ---- PopupUserBanned ---------------------------------------------------------

PopupUserBanned::PopupUserBanned(const PopupUserBanned& other)
    : PopupBase(other),
      txtMessgae(other.txtMessgae),
      txtErrorCode(other.txtErrorCode),
      customerSupportButton(other.customerSupportButton) {}

void PopupUserBanned::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtMessgae = Remap(map, txtMessgae.Get());
    txtErrorCode = Remap(map, txtErrorCode.Get());
    customerSupportButton = Remap(map, customerSupportButton.Get());
}

void PopupUserBanned::OnAwake() {
    OnClick(customerSupportButton, lifetime(), [] {
        PlayButtonSound();
        WebLink::OpenCustomerSupportPageForPlayer();
    });
}

// The message is the error's own text, not a localization key. Without an error it is set to an
// empty string, so text left in the widget does not remain beside the default code.
void PopupUserBanned::OnShow(const PopupParam& param) {
    const PopupUserBannedArgs* args = ParamAs<PopupUserBannedArgs>(param);
    const bool hasError = args != nullptr && args->Error.has_value();
    _code = hasError ? args->Error->Code() : DefaultCode;
    if (txtMessgae) txtMessgae->text = hasError ? args->Error->Message() : std::string();
    if (txtErrorCode) txtErrorCode->text = CodeText(_code);
}

// ---- Templates -------------------------------------------------------------

namespace {

// Creates a child object of that name under `parent` and returns the component, which is what the
// popup's widget fields refer to.
engine::Button* AddButton(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Button>();
}
engine::Text* AddText(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Text>();
}

// Registers a factory under the built-in folder plus the popup's type name. `setUp` is copied into
// the factory and runs for each instance built, so it must not depend on locals of the registering
// function.
template <class T, class SetUp>
void Register(engine::Resources& resources, SetUp setUp) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<T>(),
                               [setUp](engine::Transform* parent) {
                                   engine::GameObject* go = engine::GameObject::Create(PopupNameOf<T>(), parent);
                                   // The object stays inactive until `setUp` has filled the widget
                                   // fields. OnAwake subscribes to the buttons it finds and skips
                                   // null ones, so a field set after it would leave a button
                                   // without its handler.
                                   go->SetActive(false);
                                   setUp(*go, *go->AddComponent<T>());
                                   go->SetActive(true);
                                   return go;
                               });
}

}  // namespace

// The set-ups only create widgets and assign them to fields; behaviour comes from the popup
// classes. A popup with a new widget needs it created here as well.
void RegisterLoginPopupTemplates(engine::Resources& resources) {
    Register<PopupRestoreUserData>(resources, [](engine::GameObject& go, PopupRestoreUserData& popup) {
        // `cancelButton` belongs to the base, so the new-user choice reaches the opener as CANCEL,
        // which UIAuthentication::PopupSelectGamePlay turns into `linked` = false.
        popup.cancelButton = AddButton(go, "NewUser");
        popup.continueButton = AddButton(go, "Continue");
        popup.customerSupportButton = AddButton(go, "CustomerSupport");
    });
    Register<PopupUserAgreement>(resources, [](engine::GameObject& go, PopupUserAgreement& popup) {
        // The base's OK button serves as the agree button and leads to the overridden
        // OnOkButtonClicked, which closes the popup only after the versions have been read.
        popup.okButton = AddButton(go, "Agree");
        popup.dontAgreeButton = AddButton(go, "DontAgree");
        popup.selectCountryButton = AddButton(go, "SelectCountry");
        popup.termsButton = AddButton(go, "TermsOfService");
        popup.privacyButton = AddButton(go, "PrivacyPolicy");
        popup.countryText = AddText(go, "Country");
        popup.noticeText = AddText(go, "Notice");
    });
    Register<PopupDeactivatedHalvernAccount>(resources, [](engine::GameObject& go, PopupDeactivatedHalvernAccount& popup) {
        popup.okButton = AddButton(go, "Ok");
        popup.linkButton = AddButton(go, "CustomerSupport");
        popup.codeText = AddText(go, "Code");
    });
    Register<PopupUserBanned>(resources, [](engine::GameObject& go, PopupUserBanned& popup) {
        popup.okButton = AddButton(go, "ok");
        popup.customerSupportButton = AddButton(go, "CustomerSupport");
        popup.txtMessgae = AddText(go, "Message");
        popup.txtErrorCode = AddText(go, "Code");
    });
    // Registered here because the restore screen's continue button opens it. The two reward
    // entries are plain objects without a component, unlike the texts and buttons.
    Register<PopupLinkHalvern>(resources, [](engine::GameObject& go, PopupLinkHalvern& popup) {
        popup.btnLinkHalvern = AddButton(go, "Link");
        popup.btnLater = AddButton(go, "Later");
        popup.btnFaq = AddButton(go, "Faq");
        popup.rewardTextObj = engine::GameObject::Create("RewardText", &go.transform());
        popup.rewardItemObj = engine::GameObject::Create("RewardItem", &go.transform());
        popup.messageText = AddText(go, "Message");
    });
    // Used for the agreement's country list and for the language choice at login. `content` is an
    // empty object with no entries of its own.
    Register<PopupSelectCountry>(resources, [](engine::GameObject& go, PopupSelectCountry& popup) {
        popup.exitButton = AddButton(go, "Exit");
        popup.txtTitle = AddText(go, "Title");
        popup.content = engine::GameObject::Create("Content", &go.transform());
    });
}

}  // namespace tavor
