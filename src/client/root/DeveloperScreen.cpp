/*
 * In a debug build, registers a scene whose builder puts a `DebugMode` component and the controls
 * it uses on one screen object. The screen reaches the platform through a `DebugModeServices`
 * table, whose sign-in functions turn the SDK's `ErrorCode` answers into plain integers. In other
 * builds only an empty `RegisterDeveloperScreen` remains, so callers need no build check of their
 * own.
 */
#include "client/root/DeveloperScreen.h"

#ifdef TAVOR_DEBUG_BUILD
#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sdk/halvern/SocialHalvern.h"
#include "ui/debug/DebugMode.h"
#include "ui/screen/CutoutInfo.h"
#endif

namespace tavor {

#ifdef TAVOR_DEBUG_BUILD

namespace {

// The start-up sign-in's listener for the screen; it lives as long as the
// screen's services hold it.
class SignInListener final : public HalvernInitialize {
public:
    // The receiver is empty until `initLogin` stores one, hence the test.
    void OnHalvernInitialized(ErrorCode errorCode) override {
        if (receiver) receiver(static_cast<std::int32_t>(errorCode));
    }
    DebugModeServices::Receiver receiver;
};

DebugModeServices PlatformServices() {
    DebugModeServices services;
    // One listener serves every `initLogin` of this table: a second call replaces the receiver, so
    // an answer still due to the first goes to the second.
    auto listener = std::make_shared<SignInListener>();
    services.initLogin = [listener](DebugModeServices::Receiver receiver) {
        // Stored before `InitLogin`, so that an answer given during that call already finds its
        // receiver.
        listener->receiver = std::move(receiver);
        SocialHalvern::Inst().InitLogin(listener);
    };
    // Unlike `initLogin`, this call and the retry carry the receiver inside their own callback, so
    // overlapping requests don't replace each other's. It is called without a test and must not be
    // empty.
    services.authorizeByHalvernAccount = [](DebugModeServices::Receiver receiver) {
        SocialHalvern::Inst().AuthorizeByHalvernAccount(
            [receiver = std::move(receiver)](ErrorCode code) { receiver(static_cast<std::int32_t>(code)); });
    };
    services.retryAuthenticate = [](DebugModeServices::Receiver receiver) {
        SocialHalvern::Inst().RetryAuthenticate(
            [receiver = std::move(receiver)](ErrorCode code) { receiver(static_cast<std::int32_t>(code)); });
    };
    services.resetAccount = [] { SocialHalvern::Inst().ResetAccount({}); };
    services.hasDisplayCutoutInterface = [] { return CutoutInfo().HasDisplayCutoutInterface(); };
    services.enableFullScreen = [] { CutoutInfo().EnableFullScreen(); };
    return services;
}

template <class T>
T* Control(engine::GameObject& screen, const char* name) {
    return engine::GameObject::Create(name, &screen.transform())->AddComponent<T>();
}

void BuildScreen(engine::GameObject& screen) {
    auto* mode = screen.AddComponent<DebugMode>();
    mode->managementDropdown = Control<engine::Dropdown>(screen, "ManagementServer");
    mode->gameserverdropdown = Control<engine::Dropdown>(screen, "GameServer");
    mode->managementInputField = Control<engine::InputField>(screen, "ManagementServerInput");
    // The object of the field itself, so switching it off hides the input.
    mode->objManagementInput = &mode->managementInputField->gameObject();
    mode->gameserverInputField = Control<engine::InputField>(screen, "GameServerInput");
    mode->objGameServerInput = &mode->gameserverInputField->gameObject();
    mode->managementServerText = Control<engine::Text>(screen, "ManagementServerText");
    mode->gameServerText = Control<engine::Text>(screen, "GameServerText");
    mode->appVersionText = Control<engine::Text>(screen, "AppVersion");
    mode->countryText = Control<engine::Text>(screen, "Country");
    mode->languageText = Control<engine::Text>(screen, "Language");
    mode->udidText = Control<engine::Text>(screen, "Udid");
    mode->osVersionText = Control<engine::Text>(screen, "OsVersion");
    mode->startButton = Control<engine::Button>(screen, "Start");
    mode->resetButton = Control<engine::Button>(screen, "Reset");
    mode->btnDirectLogin = Control<engine::Button>(screen, "DirectLogin");
    mode->skipTutorial = Control<engine::Toggle>(screen, "SkipTutorial");
    mode->useLocalAsset = Control<engine::Toggle>(screen, "UseLocalAsset");
    mode->secureSocket = Control<engine::Toggle>(screen, "SecureSocket");
    // The session uses TLS unless the developer switches it off.
    mode->secureSocket->SetIsOnWithoutNotify(true);
    // Set after the controls and before the object is switched on, so the screen has both when it
    // wakes.
    mode->SetServices(PlatformServices());
}

}  // namespace

void RegisterDeveloperScreen(engine::SceneManager& scenes, SeamCheck& seams) {
    // The builder runs at scene load, after this function has returned, and makes a new screen
    // each time; `seams` is captured by reference.
    scenes.RegisterScene(DeveloperSceneName, [&seams](engine::Scene& scene) {
        engine::GameObject* screen = engine::Engine::Instance().CreateObject(DeveloperSceneName);
        // The controls are in place before the screen wakes.
        screen->SetActive(false);
        BuildScreen(*screen);
        screen->SetActive(true);
        // Checked last, when every control and service has been set, so that what is reported as
        // empty is not merely still to come.
        seams.CheckScene(scene);
    });
}

#else

void RegisterDeveloperScreen(engine::SceneManager&, SeamCheck&) {}

#endif

}  // namespace tavor
