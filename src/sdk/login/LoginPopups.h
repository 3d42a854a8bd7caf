#pragma once
// The start-up and account popups the login screen opens:
// - `PopupRestoreUserData`, the new-player screen: its new-user button (the
//   base's cancel) closes it with CANCEL; its continue button opens the
//   platform-account link popup and closes it with OK when that popup closed
//   with OK; customer support opens the support page; the back key opens the
//   quit question.
// - `PopupUserAgreement`, the agreement: shows the country (changeable in a
//   country list when `EnableSelectCountry`); agreeing (the base's OK) reads
//   the legal-page versions and, once read, stores the agreement type, the
//   terms and privacy-policy versions and closes with OK. A failed read, or
//   a failed support-information load after a country change, shows an
//   error box; its closing closes the agreement with CANCEL and sets the
//   controller's state `Pause`, so a tap to start asks again.
// - `PopupDeactivatedHalvernAccount`: the deactivated-account notice with
//   the code of its argument's error (3000 without one); its link opens the
//   customer-support page; OK closes it with OK.
// - `PopupUserBanned`: the banned-account notice: the message and the code
//   of its argument's error (`PopupUserBannedArgs`; no message and 3000
//   without one); customer support opens the support page; OK closes it
//   with OK.
// `RegisterLoginPopupTemplates` registers the built-in templates of the
// four and of the country list.
//
// Threading: main thread only; button handlers run inside the clicks,
// answers of the management server in the frame pump.
#include <optional>
#include <string>

#include "app/Error.h"
#include "engine/ui/Button.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/ui/Text.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class AuthenticationController;

class PopupRestoreUserData : public PopupBase {
public:
    PopupRestoreUserData() = default;
    PopupRestoreUserData(const PopupRestoreUserData& other);

    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> customerSupportButton;

    bool OnBackButtonClicked() override;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnClickContinue();
};

class PopupUserAgreement : public PopupBase {
public:
    struct Args {
        std::string CountryCode;
        bool EnableSelectCountry = false;
        engine::Ref<AuthenticationController> AuthControllerObj;
    };

    PopupUserAgreement() = default;
    PopupUserAgreement(const PopupUserAgreement& other);

    engine::Ref<engine::Text> countryText;
    engine::Ref<engine::Button> selectCountryButton;

    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;

    const std::string& CountryCode() const { return _country; }
    bool IsReadingVersions() const { return _reading; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnClickSelectCountry();
    void SetCountry(const std::string& code);
    void Fail(ErrorCode code);

    std::string _country;
    bool _enableSelectCountry = false;
    bool _reading = false;
    engine::Ref<AuthenticationController> _controller;
};

class PopupDeactivatedHalvernAccount : public PopupBase {
public:
    static constexpr int DefaultCode = 3000;

    PopupDeactivatedHalvernAccount() = default;
    PopupDeactivatedHalvernAccount(const PopupDeactivatedHalvernAccount& other);

    engine::Ref<engine::Text> codeText;
    engine::Ref<engine::Button> linkButton;

    void OnShow(const PopupParam& param) override;
    int ShownCode() const { return _code; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    int _code = DefaultCode;
};

class PopupUserBanned : public PopupBase {
public:
    static constexpr int DefaultCode = 3000;

    PopupUserBanned() = default;
    PopupUserBanned(const PopupUserBanned& other);

    engine::Ref<engine::Text> txtMessgae;
    engine::Ref<engine::Text> txtErrorCode;
    engine::Ref<engine::Button> customerSupportButton;

    void OnShow(const PopupParam& param) override;
    int ShownCode() const { return _code; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    int _code = DefaultCode;
};

void RegisterLoginPopupTemplates(engine::Resources& resources);

}  // namespace tavor
