/*
 * Wires the controls of a start screen to the platform services and the stored preferences. Awake
 * locks the login buttons and asks for login initialisation; the answers travel through Receiver
 * to OnHalvernInitialized, which unlocks the buttons or asks again. Start fills in the device
 * texts and connects the remaining controls. The subscriptions share one Lifetime and the pending
 * answers one alive flag, and OnDestroy ends both. Controls and services are tested before use, so
 * an unset one is passed over.
 */
#include "ui/debug/DebugMode.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/DeviceSystemInfo.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor {

namespace {

// Same order as ManagementServerType, so a list index equals the enum value: index 3 is Alpha.
const char* const kManagementServerNames[] = {"Dev",   "Test_B", "Test_A", "Alpha", "Beta",
                                              "Alpha1", "Alpha2", "Real",   "Custom"};
const char* const kGameServerNames[] = {"Use_Management", "Custom"};

// Awake compares the stored text with exactly "True", so this spelling must stay in step with that
// test.
const char* BoolText(bool on) { return on ? "True" : "False"; }

void ShowValue(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->interactable = on;
}

void Hide(engine::Component* component) {
    if (component != nullptr) component->gameObject().SetActive(false);
}

}  // namespace

void DebugModeServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("initLogin", initLogin)
        .Need("authorizeByHalvernAccount", authorizeByHalvernAccount)
        .Need("retryAuthenticate", retryAuthenticate);
#ifdef TAVOR_DEBUG_BUILD
    hooks.Need("resetAccount", resetAccount);
#endif
    hooks.Need("hasDisplayCutoutInterface", hasDisplayCutoutInterface).Need("enableFullScreen", enableFullScreen);
}

DebugModeServices::Receiver DebugMode::Receiver() {
    // The service may hold the callback longer than the component lives. The weak pointer fails
    // once the component is freed, and the flag covers the time between OnDestroy and that; only
    // after both tests is the captured this used.
    std::weak_ptr<bool> alive = _alive;
    return [this, alive](std::int32_t errorCode) {
        if (auto a = alive.lock(); a && *a) OnHalvernInitialized(errorCode);
    };
}

void DebugMode::Awake() {
    // Locked before initLogin is called, because an answer given during that call may already
    // unlock the buttons; locking afterwards would undo it.
    SetInteractable(startButton, false);
    SetInteractable(btnDirectLogin, false);
    if (_services.initLogin) _services.initLogin(Receiver());
    if (managementDropdown) {
        managementDropdown->ClearOptions();
        managementDropdown->AddOptions({std::begin(kManagementServerNames), std::end(kManagementServerNames)});
    }
    if (gameserverdropdown) {
        gameserverdropdown->ClearOptions();
        gameserverdropdown->AddOptions({std::begin(kGameServerNames), std::end(kGameServerNames)});
    }
    Hide(skipTutorial.Get());
    Hide(useLocalAsset.Get());
    if (secureSocket) {
        auto& prefs = platform::Preferences();
        if (const auto stored = prefs.GetString(SecureSocketKey)) {
            // Any stored text other than "True" switches the toggle off. Listeners are not
            // notified, so restoring the value triggers no change handling.
            secureSocket->SetIsOnWithoutNotify(*stored == "True");
        } else {
            // With nothing stored yet, the toggle's preset state becomes the stored value.
            prefs.SetString(SecureSocketKey, BoolText(secureSocket->isOn()));
        }
        _subscriptions.Add(secureSocket->onValueChanged.Subscribe(
            [](const bool& on) { platform::Preferences().SetString(SecureSocketKey, BoolText(on)); }));
    }
    CheckFullScreenMode_AOS();
}

void DebugMode::Start() {
    ShowValue(appVersionText, engine::Engine::Instance().application().version());
    ShowValue(countryText, DeviceSystemInfo::CountryCode().value_or(""));
    ShowValue(languageText, DeviceSystemInfo::LanguageCode().value_or(""));
    ShowValue(udidText, DeviceSystemInfo::UniqueDeviceId());
    ShowValue(osVersionText, DeviceSystemInfo::OSVersion());
    if (resetButton) _subscriptions.Add(resetButton->onClick.Subscribe([this](const engine::Unit&) { ResetAccount(); }));
    // The lists, the text inputs and direct login configure nothing.
    if (managementDropdown) {
        _subscriptions.Add(managementDropdown->onValueChanged.Subscribe([this](const int& i) { OnSelectManagementServer(i); }));
    }
    if (gameserverdropdown) {
        _subscriptions.Add(gameserverdropdown->onValueChanged.Subscribe([this](const int& i) { OnSelectServer(i); }));
    }
    if (managementInputField) {
        _subscriptions.Add(managementInputField->onEndEdit.Subscribe(
            [this](const std::string& text) { OnInputManagementServerIp(text); }));
    }
    if (gameserverInputField) {
        _subscriptions.Add(
            gameserverInputField->onEndEdit.Subscribe([this](const std::string& text) { OnInputGameServerIp(text); }));
    }
    if (btnDirectLogin) _subscriptions.Add(btnDirectLogin->onClick.Subscribe([this](const engine::Unit&) { OnClickSkipLogin(); }));
    if (startButton) _subscriptions.Add(startButton->onClick.Subscribe([this](const engine::Unit&) { OnClickGameStart(); }));
    // Both buttons keep their subscriptions and are merely out of sight.
    Hide(resetButton.Get());
    Hide(btnDirectLogin.Get());
}

void DebugMode::OnDestroy() {
    *_alive = false;
    _subscriptions.End();
}

// Each follow-up gets a new Receiver, so its answer comes back here: a 9000 followed by a 0 first
// asks for authorisation and then unlocks the buttons. Codes other than these two lead to a retry.
void DebugMode::OnHalvernInitialized(std::int32_t errorCode) {
    if (errorCode == 0) {
        SetInteractable(startButton, true);
        SetInteractable(btnDirectLogin, true);
    } else if (errorCode == VrkNotAuthenticated) {
        if (_services.authorizeByHalvernAccount) _services.authorizeByHalvernAccount(Receiver());
    } else if (_services.retryAuthenticate) {
        _services.retryAuthenticate(Receiver());
    }
}

void DebugMode::OnClickGameStart() { engine::Engine::Instance().scenes().LoadScene(LoginSceneName); }

void DebugMode::DeleteGamePreferences() {
    AdvancedPlayerPrefs::DeleteKey(PrefKeys::AUTH_FIRST_BOOT);
    AdvancedPlayerPrefs::DeleteKey(PrefKeys::UserAgreement);
}

void DebugMode::CheckFullScreenMode_AOS() {
    // The order matters: each hook is tested for presence before it is called, since calling an
    // empty std::function throws.
    if (_services.hasDisplayCutoutInterface && _services.hasDisplayCutoutInterface() && _services.enableFullScreen) {
        _services.enableFullScreen();
    }
}

void DebugMode::ResetAccount() {
#ifdef TAVOR_DEBUG_BUILD
    auto& prefs = platform::Preferences();
    prefs.SetInt(FirstLoginKey, 1);
    // Saved before the account reset is requested, so the first-login mark is handed to storage
    // whatever that call does.
    prefs.Save();
    if (_services.resetAccount) _services.resetAccount();
#endif
}

}  // namespace tavor
