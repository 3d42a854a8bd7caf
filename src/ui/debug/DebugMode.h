#pragma once
// The developer start screen: prepares the platform account, shows the
// device's facts, keeps the secure-socket switch in the preference
// "PREFKEY_SECURE_SOCKET" ("True"/"False"), and starts the login scene
// directly once the platform SDK reports success. Its account reset (the
// preference "FIRST_LOGIN" and the platform account) exists only in a
// TAVOR_DEBUG_BUILD build; elsewhere the reset button does nothing. No server
// address is configured here: the lists and text inputs are shown only.
//
// The controls are set before the component wakes (as an editor would); the
// platform SDK comes as `DebugModeServices`, every member required (the
// account reset only in a debug build, where the reset button uses it).
//
// Threading and re-entrancy: main thread only. The SDK's answers come back to
// `OnHalvernInitialized`, possibly before the call that asked returns; an
// answer after the screen is destroyed is dropped.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/Component.h"
#include "engine/ui/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/tasks/Lifetime.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

enum class ManagementServerType : std::int32_t {
    Dev = 0, Test_B = 1, Test_A = 2, Alpha = 3, Beta = 4, Alpha1 = 5, Alpha2 = 6, Real = 7, Custom = 8, MAX = 9
};
enum class GameServerType : std::int32_t { Use_Management = 0, Custom = 1, MAX = 2 };

struct DebugModeServices {
    using Receiver = std::function<void(std::int32_t errorCode)>;
    // The platform SDK's login initialisation and its two follow-ups; each
    // reports to the receiver.
    std::function<void(Receiver)> initLogin;
    std::function<void(Receiver)> authorizeByHalvernAccount;
    std::function<void(Receiver)> retryAuthenticate;
    // The platform account's reset (no answer).
    std::function<void()> resetAccount;
    // The device offers the display cut-out interface; full screen.
    std::function<bool()> hasDisplayCutoutInterface;
    std::function<void()> enableFullScreen;

    void DeclareRequired(RequiredHooks& hooks) const;
};

class DebugMode : public engine::Component, public HookOwner {
public:
    static constexpr std::int32_t VrkNotAuthenticated = 9000;
    static constexpr const char* SecureSocketKey = "PREFKEY_SECURE_SOCKET";
    static constexpr const char* FirstLoginKey = "FIRST_LOGIN";
    static constexpr const char* LoginSceneName = "LoginScene";

    void SetServices(DebugModeServices services) { _services = std::move(services); }

    std::string HookOwnerName() const override { return "DebugMode"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    engine::Ref<engine::Dropdown> managementDropdown;
    engine::Ref<engine::Dropdown> gameserverdropdown;
    engine::Ref<engine::InputField> managementInputField;
    engine::Ref<engine::InputField> gameserverInputField;
    engine::Ref<engine::GameObject> objManagementInput;
    engine::Ref<engine::GameObject> objGameServerInput;
    engine::Ref<engine::Text> managementServerText;
    engine::Ref<engine::Text> gameServerText;
    engine::Ref<engine::Text> appVersionText;
    engine::Ref<engine::Text> countryText;
    engine::Ref<engine::Text> languageText;
    engine::Ref<engine::Text> udidText;
    engine::Ref<engine::Text> osVersionText;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::Button> resetButton;
    engine::Ref<engine::Button> btnDirectLogin;
    engine::Ref<engine::Toggle> skipTutorial;
    engine::Ref<engine::Toggle> useLocalAsset;
    engine::Ref<engine::Toggle> secureSocket;

    void OnHalvernInitialized(std::int32_t errorCode);
    void OnClickGameStart();
    static void DeleteGamePreferences();
    void OnClickSkipLogin() {}
    void OnSelectManagementServer(int) {}
    void OnSelectServer(int) {}
    void OnInputGameServerIp(const std::string&) {}
    void OnInputManagementServerIp(const std::string&) {}
    void CheckFullScreenMode_AOS();
    // The reset button's action.
    void ResetAccount();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    DebugModeServices::Receiver Receiver();

    DebugModeServices _services;
    engine::Lifetime _subscriptions;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
