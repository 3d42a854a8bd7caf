#include "sdk/login/LoginPopups.h"

#include "app/root/GameLanguages.h"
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

void OnClick(const engine::Ref<engine::Button>& button, engine::Lifetime& lifetime, std::function<void()> handler) {
    if (!button) return;
    button->onClick.Subscribe([handler = std::move(handler)] { handler(); }).AddTo(lifetime);
}

}  // namespace

// ---- PopupRestoreUserData --------------------------------------------------

PopupRestoreUserData::PopupRestoreUserData(const PopupRestoreUserData& other)
    : PopupBase(other), continueButton(other.continueButton), customerSupportButton(other.customerSupportButton) {}

void PopupRestoreUserData::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    continueButton = Remap(map, continueButton.Get());
    customerSupportButton = Remap(map, customerSupportButton.Get());
}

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
    engine::Ref<PopupRestoreUserData> self(this);
    stack->Open<PopupLinkHalvern>(PopupLinkHalvern::Args{PopupLinkHalvern::EMessageType::HalvernLink},
                                  [self](PopupHandle& handle) {
                                      if (self && handle.ResultId() == POPUP_RESULT_ID::OK) {
                                          self->Close(POPUP_RESULT_ID::OK);
                                      }
                                  });
}

bool PopupRestoreUserData::OnBackButtonClicked() {
    PopupManager::OpenExitPopup();
    return true;
}

// ---- PopupUserAgreement ----------------------------------------------------

PopupUserAgreement::PopupUserAgreement(const PopupUserAgreement& other)
    : PopupBase(other), countryText(other.countryText), selectCountryButton(other.selectCountryButton) {}

void PopupUserAgreement::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    countryText = Remap(map, countryText.Get());
    selectCountryButton = Remap(map, selectCountryButton.Get());
}

void PopupUserAgreement::OnAwake() {
    engine::Ref<PopupUserAgreement> self(this);
    OnClick(selectCountryButton, lifetime(), [self] {
        if (self) self->OnClickSelectCountry();
    });
}

void PopupUserAgreement::OnShow(const PopupParam& param) {
    const Args* given = ParamAs<Args>(param);
    const Args args = given ? *given : Args{};
    _enableSelectCountry = args.EnableSelectCountry;
    _controller = args.AuthControllerObj;
    _reading = false;
    if (selectCountryButton) selectCountryButton->interactable = _enableSelectCountry;
    _country = args.CountryCode;
    if (countryText) countryText->text = GameLanguages::GetCountryDisplayName(_country);
}

void PopupUserAgreement::OnClickSelectCountry() {
    if (!_enableSelectCountry || _reading) return;
    PlayButtonSound();
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    engine::Ref<PopupUserAgreement> self(this);
    PopupSelectCountry::Args args{PopupSelectCountry::ListType::Country, _country, true};
    stack->Open<PopupSelectCountry>(std::move(args), [self](PopupHandle& handle) {
        if (!self || handle.ResultId() != POPUP_RESULT_ID::OK) return;
        auto* list = dynamic_cast<PopupSelectCountry*>(handle.Popup.Get());
        if (!list) return;
        if (auto entry = list->GetSelectedData()) self->SetCountry(entry->code);
    });
}

// The support addresses depend on the country: they are loaded again.
void PopupUserAgreement::SetCountry(const std::string& code) {
    if (code == _country) return;
    _country = code;
    if (countryText) countryText->text = GameLanguages::GetCountryDisplayName(_country);
    SocialHalvern& halvern = SocialHalvern::Inst();
    halvern.SetCountry(code);
    ServiceManagement* management = _controller ? _controller->Management() : nullptr;
    if (!management) return;
    _reading = true;
    ShowBlocker();
    engine::Ref<PopupUserAgreement> self(this);
    management->LoadSupportInfo(code, halvern.GetLanguage(), [self, management] {
        if (!self) return;
        self->_reading = false;
        self->HideBlocker();
        if (management->SupportError != mgmtproto::NONE) self->Fail(static_cast<ErrorCode>(management->SupportError));
    });
}

void PopupUserAgreement::OnOkButtonClicked() {
    if (_reading) return;
    PlayButtonSound();
    ServiceManagement* management = _controller ? _controller->Management() : nullptr;
    if (!management) {
        Fail(ErrorCode::UNKNOWN);
        return;
    }
    _reading = true;
    ShowBlocker();
    engine::Ref<PopupUserAgreement> self(this);
    management->GetUserAgreementServiceVersion(
        [self](mgmtproto::ErrorCode code, std::optional<ServiceManagement::ServiceVersionInfo> versions) {
            if (!self) return;
            self->_reading = false;
            self->HideBlocker();
            if (code != mgmtproto::NONE || !versions) {
                self->Fail(code != mgmtproto::NONE ? static_cast<ErrorCode>(code) : ErrorCode::INVALID_RESPONSE);
                return;
            }
            AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, WebLink::EulaType);
            AdvancedPlayerPrefs::SetString(AuthenticationController::TermsVersionKey, versions->eula);
            AdvancedPlayerPrefs::SetString(AuthenticationController::PrivacyVersionKey, versions->privacyPolicy);
            self->Close(POPUP_RESULT_ID::OK);
        });
}

void PopupUserAgreement::Fail(ErrorCode code) {
    SessionUi* ui = _controller ? _controller->Ui() : nullptr;
    engine::Ref<PopupUserAgreement> self(this);
    engine::Ref<AuthenticationController> controller = _controller;
    auto onClose = [self, controller](SessionBoxResult) {
        if (self) self->Close(POPUP_RESULT_ID::CANCEL);
        if (controller) controller->SetLoadingState(AuthenticationController::LoadingState::Pause);
    };
    if (ui) {
        ui->ShowErrorBox(Error(code), kPopupDepthDefault, std::move(onClose));
    } else {
        onClose(SessionBoxResult::NONE);
    }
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
    _code = args && args->Error ? args->Error->Code() : DefaultCode;
    if (codeText) codeText->text = std::to_string(_code);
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

void PopupUserBanned::OnShow(const PopupParam& param) {
    const PopupUserBannedArgs* args = ParamAs<PopupUserBannedArgs>(param);
    const bool hasError = args != nullptr && args->Error.has_value();
    _code = hasError ? args->Error->Code() : DefaultCode;
    if (txtMessgae) txtMessgae->text = hasError ? args->Error->Message() : std::string();
    if (txtErrorCode) txtErrorCode->text = std::to_string(_code);
}

// ---- Templates -------------------------------------------------------------

namespace {

engine::Button* AddButton(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Button>();
}
engine::Text* AddText(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Text>();
}

template <class T, class SetUp>
void Register(engine::Resources& resources, SetUp setUp) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<T>(),
                               [setUp](engine::Transform* parent) {
                                   engine::GameObject* go = engine::GameObject::Create(PopupNameOf<T>(), parent);
                                   go->SetActive(false);
                                   setUp(*go, *go->AddComponent<T>());
                                   go->SetActive(true);
                                   return go;
                               });
}

}  // namespace

void RegisterLoginPopupTemplates(engine::Resources& resources) {
    Register<PopupRestoreUserData>(resources, [](engine::GameObject& go, PopupRestoreUserData& popup) {
        popup.cancelButton = AddButton(go, "NewUser");
        popup.continueButton = AddButton(go, "Continue");
        popup.customerSupportButton = AddButton(go, "CustomerSupport");
    });
    Register<PopupUserAgreement>(resources, [](engine::GameObject& go, PopupUserAgreement& popup) {
        popup.okButton = AddButton(go, "Agree");
        popup.selectCountryButton = AddButton(go, "SelectCountry");
        popup.countryText = AddText(go, "Country");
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
    Register<PopupSelectCountry>(resources, [](engine::GameObject& go, PopupSelectCountry& popup) {
        popup.okButton = AddButton(go, "Ok");
        popup.exitButton = AddButton(go, "Exit");
        popup.content = engine::GameObject::Create("Content", &go.transform());
    });
}

}  // namespace tavor
