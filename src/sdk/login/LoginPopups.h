#pragma once
// The start-up and account popups the login screen opens:
// - `PopupRestoreUserData`, the new-player screen: its new-user button (the
//   base's cancel) closes it with CANCEL; its continue button opens the
//   platform-account link popup and closes it with OK when that popup closed
//   with OK; customer support opens the support page; the back key opens the
//   quit question.
// - `PopupUserAgreement`, the agreement: shows the country (changeable in a
//   country list when `EnableSelectCountry`; an unsupported one opens the
//   list at once, without its exit button), loads the country's support
//   information and shows the notice of its agreement region; the legal
//   pages open in the web view; don't-agree shows the region's warning.
//   Agreeing (the base's OK) writes the GDPR flag for the region, starts the
//   trackers (or opts the crash reports out), stores the country on the
//   platform user and reads the legal-page versions; once read it stores
//   the agreement type, the terms and privacy-policy versions and closes
//   with OK. A failed read shows an error box and leaves the screen open; a
//   failed support-information load shows an error box whose closing closes
//   the agreement with CANCEL and sets the controller's state `Pause`, so a
//   tap to start asks again. Back asks whether to quit.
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
#include <functional>
#include <optional>
#include <utility>
#include <string>

#include "app/Error.h"
#include "engine/ui/Button.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/ui/Text.h"
#include "session/management/ServiceManagement.h"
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
    engine::Ref<engine::Text> noticeText;
    engine::Ref<engine::Button> dontAgreeButton;
    engine::Ref<engine::Button> termsButton;
    engine::Ref<engine::Button> privacyButton;

    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;
    bool OnBackButtonClicked() override;

    const std::string& CountryCode() const { return _country; }
    const std::string& GetSelectedCountryCode() const { return _country; }
    bool IsReadingVersions() const { return _reading; }
    // The refusal warning's key for the region now in force.
    const std::string& DontAgreeMessage() const { return _dontAgreeMessage; }

    // The notice and refusal-warning keys of a region (Popup_Login).
    static std::pair<std::string, std::string> AgreementTexts(EulaRegionType region);
    static bool IsGdprRegion(EulaRegionType region);
    // The management client of a screen opened without the start-up
    // controller (the platform-account link); set by the client.
    static inline std::function<ServiceManagement*()> managementClient;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnClickSelectCountry(bool showExitButton);
    void SetCountry(const std::string& code);
    void SelectedCountry(const std::string& code);
    void LoadSupportInfo();
    void SetAgreementMessage(EulaRegionType region);
    // The country, its region and the notice shown, to the log.
    void LogAgreement() const;
    void OnClickDontAgree();
    void StartOrStopTrackers();
    // The support information failed: an error box, then the start-up's
    // Pause and the screen closed with CANCEL.
    void Fail(ErrorCode code);

    std::string _country;
    std::string _dontAgreeMessage;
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
