#pragma once
// The client's composition root: builds the application root (`Global`) with
// its services, the long-lived managers (system manager, popup stack, sound),
// the login road and every scene from its builder, sets each component's
// services and checks that none of the hooks a component cannot work without
// is missing (`SeamCheck`). Hosts (the client host, the end-to-end tests)
// build the client only through it.
//
// Process-wide state: the engine, the root and the managers are single
// instances, so one assembly is built at a time. `Build` needs the engine's
// resources loaded (texts, tables, settings) and the preference store set;
// it ends by going to the login scene. `Shutdown` ends what `Build` made, in
// the order the pieces depend on each other (the root's stores listen on the
// game-server facade: they end first).
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scene/SceneType.h"
#include "client/ClientContent.h"
#include "client/SeamCheck.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"

namespace tavor {

class ClientDoors;
class PopupDoors;
class AccountScreenDoors;
class SettingScreenDoors;
class ScoutPopupDoors;
class ScreenTutorialDoors;
class Global;
class ITextLookup;
class RootDoors;
class RichEventAdmissionInfoManager;
struct ClientLogin;

struct ClientAssemblyOptions {
    // Runs the login sequence against the settings' servers; off, the login
    // scene stays without its sequence (no server is asked).
    bool login = true;
    // A development server's certificate authority, trusted besides the
    // system's roots by the HTTP client and the game-server socket.
    std::string trustedCaFile;
    // The version the client reports to the management server.
    std::string appVersion = "1.0.0";
    // Content from a content server named by the host instead of the
    // management server's answer.
    std::optional<ContentOptions> content;
    // Seeds the root's random source; unset: from the device.
    std::optional<std::uint32_t> randomSeed;
    // Runs after each game scene's builder (the host's player).
    std::function<void(SCENE_TYPE type, engine::GameObject& sceneRoot)> afterSceneBuilt;
    SeamCheck::Policy seamPolicy = SeamCheck::DefaultPolicy;
    // Starts in the developer start screen instead of the login scene; only
    // a build that has the screen (a debug build) does.
    bool developerScreen = false;
};

class ClientAssembly {
public:
    static constexpr const char* DefaultAppVersion = "1.0.0";

    explicit ClientAssembly(ClientAssemblyOptions options);
    ~ClientAssembly();
    ClientAssembly(const ClientAssembly&) = delete;
    ClientAssembly& operator=(const ClientAssembly&) = delete;

    void Build();
    void Shutdown();

    // Whether the content download of `content` still runs.
    bool ContentDownloadRunning() const { return _content && _content->Running(); }
    // Why the content download left bundles uncached, once it has ended;
    // empty while it runs, when it cached them all, or without one.
    std::string ContentDownloadError() const { return _content && !_content->Running() ? _content->Error() : ""; }
    // The missing hooks found so far ("<Component>.<hook>").
    const SeamCheck& Seams() const { return _seams; }

private:
    void RegisterTemplates();
    void BuildRoot();
    void StartSystemManager(Global& root);
    void BuildLoginScene(engine::GameObject& sceneRoot);
    void AddLogLines(Global& root);
    void CheckSeams(Global& root);

    ClientAssemblyOptions _options;
    SeamCheck _seams;
    bool _built = false;
    std::unique_ptr<ITextLookup> _textLookup;
    std::unique_ptr<ClientLogin> _login;
    std::unique_ptr<RootDoors> _doors;
    std::shared_ptr<ClientContent> _content;
    std::unique_ptr<ClientDoors> _clientDoors;
    std::unique_ptr<PopupDoors> _popupDoors;
    std::unique_ptr<AccountScreenDoors> _accountDoors;
    std::unique_ptr<SettingScreenDoors> _settingDoors;
    std::unique_ptr<ScoutPopupDoors> _scoutDoors;
    std::unique_ptr<ScreenTutorialDoors> _tutorialDoors;
    // The event world's admission records, the current ones while built.
    std::unique_ptr<RichEventAdmissionInfoManager> _admission;
    engine::Ref<engine::GameObject> _systemManager;
    engine::Ref<engine::GameObject> _popupStack;
    std::vector<engine::Subscription> _logLines;
    // Without a content server no bundle loader comes: popups by name are
    // asked of the built-in bundles at once instead of waiting for one.
    engine::Subscription _builtInPopupsOnly;
};

}  // namespace tavor
