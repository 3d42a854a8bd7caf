/*
 * Drives the options page and the data-sharing page through the hooks and account data of the hub
 * services. The options page keeps no copy of its settings: SetData reads the push state, link
 * buttons and language again on show, on focus, on resume and after a language choice. The push
 * state arrives through a callback, so the switch follows later than the rest. The sharing page
 * stores a choice first, passes it to the trackers where that applies, and then redraws from the
 * stored value. Hooks that are not set are skipped.
 */
#include "settings/hub/PopupSettingOption.h"

#include <optional>
#include <utility>

#include "engine/Engine.h"
#include "settings/hub/SettingHubServices.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/login/PopupSelectCountry.h"

namespace tavor {

namespace {

using setting_hub::kClick;
// Played by SetSharing for both directions, stopping and resuming.
constexpr const char* kStopSound = "Click_Stage_Multi_Tap";

using setting_hub::S;

}  // namespace

// ---- Options ----

void PopupSettingOption::DeclareRequired(RequiredHooks& hooks) const {
    const SettingHubServices& s = S();
    hooks.Need("askPushEnabled", s.askPushEnabled)
        .Need("openPushSettings", s.openPushSettings)
        .Need("languageDisplayName", s.languageDisplayName)
        .Need("setGameLanguage", s.setGameLanguage)
        .Need("sendLanguage", s.sendLanguage);
}

void PopupSettingOption::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    switchGamePush = Remap(map, switchGamePush);
    btnGamePush = Remap(map, btnGamePush);
    btnLanguage = Remap(map, btnLanguage);
    txtLanguage = Remap(map, txtLanguage);
    btnZinnet = Remap(map, btnZinnet);
    btnFacebook = Remap(map, btnFacebook);
}

void PopupSettingOption::OnDestroy() {
    *_alive = false;
    PopupBase::OnDestroy();
}

void PopupSettingOption::OnAwake() {
    RefreshLinks();
    // The switch only displays the device's state, so a change of its value stores nothing;
    // changes are made through the push settings opened by `btnGamePush`.
    if (SwitchButton* push = switchGamePush.Get()) push->onChangedValue = [](bool) {};
    // Clearing first keeps handlers registered earlier from staying beside the new ones.
    _clicks.Clear();
    _clicks.On(btnLanguage, [this] { OnClickLanguage(); });
    _clicks.On(btnGamePush, [this] { OnClickGamePush(); });
    engine::Application& app = engine::Engine::Instance().application();
    // The player may come back from the device's settings with push changed. A hidden page skips
    // the read, since OnShow does it anyway.
    _app.focus = app.FocusChanged().Subscribe([this](const bool& focused) {
        if (focused && gameObject().activeInHierarchy()) SetData();
    });
    _app.pause = app.PauseChanged().Subscribe([this](const bool& paused) {
        if (!paused && gameObject().activeInHierarchy()) SetData();
    });
}

void PopupSettingOption::OnShow(const PopupParam&) { SetData(); }

bool PopupSettingOption::OnBackButtonClicked() {
    // While the indicator is shown the press ends here, and the base class does not get to handle
    // it.
    if (S().indicator.IsShown()) return true;
    return PopupBase::OnBackButtonClicked();
}

void PopupSettingOption::RefreshLinks() {
    if (social::ZinnetButton* zinnet = btnZinnet.Get()) zinnet->RefreshStatus();
    if (social::FacebookButton* facebook = btnFacebook.Get()) facebook->RefreshStatus();
}

void PopupSettingOption::SetData() {
    const SettingHubServices& s = S();
    if (s.askPushEnabled) {
        // The answer comes in a later frame, so the popup is touched only while its flag is still
        // there and true; OnDestroy sets it to false.
        s.askPushEnabled([alive = std::weak_ptr<bool>(_alive), this](bool enabled) {
            const auto live = alive.lock();
            if (live && *live) SetGamePush(enabled);
        });
    }
    RefreshLinks();
    // For a legal-request user both link buttons are hidden; the Ref tests come first because
    // taking `gameObject()` needs a live button.
    const bool legal = s.account.IsLegalRequestUser();
    if (btnZinnet) SetObjectActive(&btnZinnet->gameObject(), !legal);
    if (btnFacebook) SetObjectActive(&btnFacebook->gameObject(), !legal);
    if (engine::Text* label = txtLanguage.Get()) {
        const std::string code = s.account.Language();
        // Without the display-name hook the label shows the bare language code.
        label->text = s.languageDisplayName ? s.languageDisplayName(code) : code;
    }
}

void PopupSettingOption::SetGamePush(bool isOn) {
    if (SwitchButton* push = switchGamePush.Get()) isOn ? push->SetOn() : push->SetOff();
}

// Changes no state here; the focus and pause handlers read the result when the player returns.
void PopupSettingOption::OnClickGamePush() {
    if (S().openPushSettings) S().openPushSettings();
}

void PopupSettingOption::OnClickLanguage() {
    const SettingHubServices& s = S();
    s.Sound(kClick);
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupSelectCountry::Args args;
    args.ListType = PopupSelectCountry::ListType::Language;
    args.TargetCode = s.account.Language();
    args.IsShowExitButton = true;
    PopupSelectCountry::OpenForChoice(
        *stack, std::move(args),
        [self = engine::Ref<PopupSettingOption>(this)](std::optional<POPUP_RESULT_ID> result, const std::string& code) {
            // A close without a result is an empty optional, which is unequal to OK, so it ends
            // here like a cancel or an empty code.
            if (result != POPUP_RESULT_ID::OK || code.empty()) return;
            // Applied before the page is tested, because setting the game's language does not need
            // the page; the two calls below do.
            if (S().setGameLanguage) S().setGameLanguage(code);
            PopupSettingOption* popup = self.Get();
            if (!popup) return;
            popup->ChangeLanguageCode(code);
            popup->SetData();
        });
}

// Only sends the code; the game's own language was already set by the list's callback.
void PopupSettingOption::ChangeLanguageCode(const std::string& languageCode) {
    if (S().sendLanguage) S().sendLanguage(languageCode);
}

// ---- Data sharing ----

void PopupSettingSharingData::DeclareRequired(RequiredHooks& hooks) const {
    const SettingHubServices& s = S();
    hooks.Need("optOut", s.optOut)
        .Need("setOptOut", s.setOptOut)
        .Need("gdpr", s.gdpr)
        .Need("setAttributionEnabled", s.setAttributionEnabled)
        .Need("setCrashReportOptOut", s.setCrashReportOptOut)
        .Need("baasUserId", s.baasUserId);
}

void PopupSettingSharingData::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtSharing = Remap(map, txtSharing);
    btnSharingOn = Remap(map, btnSharingOn);
    btnSharingOff = Remap(map, btnSharingOff);
}

void PopupSettingSharingData::OnAwake() {
    _clicks.Clear();
    _clicks.On(btnSharingOn, [this] { OnClickSharingUsageDataOn(); });
    _clicks.On(btnSharingOff, [this] { OnClickSharingUsageDataOff(); });
}

void PopupSettingSharingData::OnShow(const PopupParam&) { RefreshStatus(); }

void PopupSettingSharingData::RefreshStatus() {
    const SettingHubServices& s = S();
    // A missing hook reads as not opted out, so the page then shows sharing as active.
    const bool optOut = s.optOut && s.optOut();
    if (engine::Text* label = txtSharing.Get()) {
        label->text = s.texts.Text(MS_FILE_TYPE::Popup_Setting, optOut ? "Setting_SharingData_replay" : "Setting_SharingData_stop");
    }
    // Exactly one button is visible: the On button while data is shared, the Off button after
    // opting out.
    if (btnSharingOn) SetObjectActive(&btnSharingOn->gameObject(), !optOut);
    if (btnSharingOff) SetObjectActive(&btnSharingOff->gameObject(), optOut);
}

// The argument is the opt-out, not the sharing. For true, outside GDPR, attribution gets enabled =
// false while the crash reporter gets opt-out = true; for false both are reversed.
void PopupSettingSharingData::SetSharing(bool optOut) {
    const SettingHubServices& s = S();
    if (s.setOptOut) s.setOptOut(optOut);
    s.Sound(kStopSound);
    // A missing `gdpr` hook counts as outside the regime, so the trackers are switched.
    if (!(s.gdpr && s.gdpr())) {
        const std::string id = s.baasUserId ? s.baasUserId() : std::string();
        if (s.setAttributionEnabled) s.setAttributionEnabled(!optOut, id);
        if (s.setCrashReportOptOut) s.setCrashReportOptOut(optOut);
    }
    // Must follow `setOptOut`, since the label and buttons are drawn from the stored value.
    RefreshStatus();
}

// The button is named for the state it is shown in, so a click on it stops the sharing, and the
// Off button resumes it.
void PopupSettingSharingData::OnClickSharingUsageDataOn() { SetSharing(true); }
void PopupSettingSharingData::OnClickSharingUsageDataOff() { SetSharing(false); }

}  // namespace tavor
