#include "client/ClientAssembly.h"

#include <random>
#include <utility>

#include "app/Error.h"
#include "app/master/StageMapReading.h"
#include "app/play/GameState.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/GlobalTemplates.h"
#include "app/scene/GlobalScene.h"
#include "app/stores/GlobalFriend.h"
#include "app/stores/GlobalServerNotification.h"
#include "app/stores/RichEventAdmissionInfoManager.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/resources/BundleAssetSource.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundPanel.h"
#include "assets/text/Localization.h"
#include "board/pieces/PuxPieceTemplates.h"
#include "client/login/ClientLogin.h"
#include "client/PendingHooks.h"
#include "client/RootParts.h"
#include "client/ClientRoles.h"
#include "client/ClientScenes.h"
#include "client/events/EventWorldScene.h"
#include "client/lobby/LobbySceneBuilder.h"
#include "client/stage/StageSceneBuilder.h"
#include "client/versus/VersusSceneBuilder.h"
#include "client/versus/VersusBoxParts.h"
#include "shop/bonus/BonusStageServices.h"
#include "client/versus/VersusLobbySceneBuilder.h"
#include "client/settings/AccountScreens.h"
#include "client/root/BackKey.h"
#include "client/characters/ScoutWiring.h"
#include "client/tutorial/Tutorials.h"
#include "client/tutorial/TutorialStory.h"
#include "client/characters/Characters.h"
#include "client/root/ClientDoors.h"
#include "client/root/PopupDoors.h"
#include "client/lobby/BadgePopupTemplates.h"
#include "client/characters/ScoutViewTemplates.h"
#include "client/settings/SettingPopupTemplates.h"
#include "client/shop/ShopPopupTemplates.h"
#include "client/characters/BuddyPopupTemplates.h"
#include "client/characters/CharacterPopupTemplates.h"
#include "client/events/EventStagePopupTemplates.h"
#include "client/events/EventWorldPopupTemplates.h"
#include "client/events/CountingEventPopupTemplates.h"
#include "client/social/FriendPopupTemplates.h"
#include "client/stage/InGamePopupTemplates.h"
#include "client/lobby/LoginBonusPopupTemplates.h"
#include "client/social/MailboxPopupTemplates.h"
#include "client/lobby/MissionPopupTemplates.h"
#include "client/stage/ResultPopupTemplates.h"
#include "client/lobby/RewardPopupTemplates.h"
#include "client/characters/ScoutPopupTemplates.h"
#include "client/stage/StageReadyPopupTemplates.h"
#include "client/tutorial/TutorialPopupTemplates.h"
#include "client/versus/VersusLobbyPopupTemplates.h"
#include "client/stage/StageReadyViewTemplates.h"
#include "client/events/EventWorldParts.h"
#include "client/lobby/WorldListParts.h"
#include "client/root/ClientLooks.h"
#include "client/root/DeveloperScreen.h"
#include "client/root/Effects.h"
#include "client/events/EventWorldWiring.h"
#include "client/root/PopupStack.h"
#include "client/root/RootDoors.h"
#include "client/login/SessionBoxes.h"
#include "client/root/SystemSeams.h"
#include "client/tutorial/TutorialControllers.h"
#include "client/tutorial/ScreenTutorials.h"
#include "client/root/TimeWiring.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/login/LoginPopups.h"
#include "sdk/login/UIAuthentication.h"
#include "session/BrisaNet.h"
#include "ui/popup/PopupHooks.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {

// The app's message-file numbers are those of the text service.
static_assert(ms_file_id::Base_Error == static_cast<int>(MS_FILE_TYPE::Base_Error));
static_assert(ms_file_id::Popup_Login == static_cast<int>(MS_FILE_TYPE::Popup_Login));
static_assert(ms_file_id::Popup_Setting == static_cast<int>(MS_FILE_TYPE::Popup_Setting));
static_assert(ms_file_id::Scene_Game_Multi == static_cast<int>(MS_FILE_TYPE::Scene_Game_Multi));
static_assert(Global::Popup_HeartShop == static_cast<int>(MS_FILE_TYPE::Popup_HeartShop));

// The texts of error values and of the root, from the text service.
class LocalizationTextLookup final : public ITextLookup {
public:
    std::string GetText(int msFileType, std::string_view label) override {
        return Localization::Inst().GetText(static_cast<MS_FILE_TYPE>(msFileType), label).Text();
    }
};

// Effect controls of the sound panel: enough for a click, a popup sound and
// a board sound at once, plus one in rotation.
constexpr int kSoundPanelEffectControls = 4;

}  // namespace

ClientAssembly::ClientAssembly(ClientAssemblyOptions options) : _options(std::move(options)), _seams(_options.seamPolicy) {
    if (!_options.login) ExpectNoLoginRoad(_seams);
}

ClientAssembly::~ClientAssembly() {
    if (_built) Shutdown();
}

void ClientAssembly::Build() {
    if (_built) return;
    _built = true;
    auto& engine = engine::Engine::Instance();
    // No phone under this client: the platform SDK's native half is the
    // stand-in, and the phone paths run, as on an Android phone.
    UseAndroidPlatform();
    if (!platform::NativeCode()) platform::SetNativeCode(std::make_shared<platform::KestraNativeStandIn>(true));
    engine.application().SetVersion(_options.appVersion);
    RegisterClientTutorialControllers();
    RegisterScreenTutorialControllers();
    _tutorialDoors = std::make_unique<ScreenTutorialDoors>([this] { return _login.get(); });
    ClientSceneBuilders scenes;
    scenes.builders[SCENE_TYPE::LoginScene] = [this](engine::GameObject& root) { BuildLoginScene(root); };
    scenes.builders[SCENE_TYPE::LobbyScene] = [this](engine::GameObject& root) { BuildLobbyScene(root, _login.get()); };
    scenes.builders[SCENE_TYPE::PuxsGameScene] = [this](engine::GameObject& root) {
        BuildStageScene(root, _login.get());
    };
    scenes.builders[SCENE_TYPE::PuxmMainScene] = [this](engine::GameObject& root) {
        BuildVersusLobbyScene(root, _login.get());
    };
    scenes.rootFromBuilder.insert(SCENE_TYPE::PuxsGameScene);
    scenes.builders[SCENE_TYPE::PuxmGameScene] = [this](engine::GameObject& root) {
        BuildVersusScene(root, _login.get());
    };
    scenes.rootFromBuilder.insert(SCENE_TYPE::PuxmGameScene);
    scenes.builders[SCENE_TYPE::Cutscene] = BuildCutsceneScene;
    scenes.rootFromBuilder.insert(SCENE_TYPE::PuxmMainScene);
    scenes.rootFromBuilder.insert(SCENE_TYPE::LobbyScene);
    scenes.afterBuild = _options.afterSceneBuilt;
    RegisterClientScenes(engine.scenes(), std::move(scenes), _seams);
    // The 3D event world, loaded through the scene loader.
    RegisterEventWorldScene(engine.scenes(), _seams, AstrineEventWorldKind([this] { return _login.get(); }));
    RegisterDeveloperScreen(engine.scenes(), _seams);
    RegisterTemplates();
    // Texts first: the root looks some up while it is made.
    Localization::Inst();
    _textLookup = std::make_unique<LocalizationTextLookup>();
    Error::SetTextLookup(_textLookup.get());
    // Built-in bundles until the loader is initialised (by the login road
    // with the management server's answer, or by a content server named on
    // the command line), then built-in and cached ones through the loader.
    SetAssets(std::make_shared<BundleAssetSource>(BundleAssetSource::Mode::FollowLoader));
    if (!_options.content) {
        _builtInPopupsOnly = PopupHooks::bundleLoaderReady.Install([] { return true; });
    }
    BuildRoot();
    RegisterEffectTemplates(engine.resources());
    // The stage popups reach the login road's tutorials and purchase ledger.
    RegisterStageReadyPopupTemplates(engine.resources());
    RegisterInGamePopupTemplates(engine.resources());
    RegisterResultPopupTemplates(engine.resources());
    RegisterRewardPopupTemplates(engine.resources());
    RegisterMailboxPopupTemplates(engine.resources());
    RegisterMissionPopupTemplates(engine.resources());
    RegisterEventWorldPopupTemplates(engine.resources());
    RegisterTutorialPopupTemplates(engine.resources());
    RegisterCountingEventTemplates(engine.resources());
    RegisterVersusLobbyPopupTemplates(engine.resources());
    RegisterVersusBoxPopupTemplates(engine.resources());
    RegisterBadgePopupTemplates(engine.resources());
    RegisterShopPopupTemplates(engine.resources());
    RegisterScoutViewTemplates(engine.resources());
    RegisterCharacterPopupTemplates(engine.resources());
    RegisterBuddyPopupTemplate(engine.resources());
    RegisterFriendPopupTemplates(engine.resources(), _login.get());
    RegisterScoutPopupTemplates(engine.resources());
    RegisterSettingPopupTemplates(engine.resources());
    RegisterTutorialStoryTemplates(engine.resources());
    FillTutorialViewServices();
    // Before the stack: it reads the downloadable-popup table once.
    RegisterLoginBonusPopupTemplates(engine.resources());
    RegisterEventStagePopupTemplates(engine.resources());
    _popupStack = MakePopupStack();
    Global& root = Global::Inst();
    AddLogLines(root);
    if (_login) StartClientLogin(*_login, root, _options.appVersion, _options.trustedCaFile);
    _admission = StartAdmissionManager(root);
    _clientDoors = std::make_unique<ClientDoors>(root, _login.get());
    _scoutDoors = std::make_unique<ScoutPopupDoors>(root, _login.get());
    _popupDoors = std::make_unique<PopupDoors>(root);
    _accountDoors = std::make_unique<AccountScreenDoors>(_login.get());
    _settingDoors = std::make_unique<SettingScreenDoors>(_login.get());
    CheckSeams(root);
    if (_options.developerScreen && HasDeveloperScreen()) {
        engine.scenes().LoadScene(DeveloperSceneName);
    } else {
        root.Scene().GoToScene(SCENE_TYPE::LoginScene);
    }
    if (_options.content) _content = ClientContent::Start(*_options.content);
}

// The long-lived pieces, once all are made; each scene is checked when it is
// built.
void ClientAssembly::CheckSeams(Global& root) {
    _seams.Check(root);
    for (GlobalBase* store : {root.MyInfo(), root.ClientTable(), root.OfflineData(), root.ServerNotification(),
                              root.Drestle(), root.Friend(), root.SpecialOffers(), root.BonusStage()}) {
        if (const auto* owner = dynamic_cast<const HookOwner*>(store)) _seams.Check(*owner);
    }
    _seams.Check(root.Contents());
    _seams.Check(root.ServerClockSync());
    if (_popupDoors) _popupDoors->CheckSeams(_seams);
    if (_accountDoors) _accountDoors->CheckSeams(_seams);
    if (_settingDoors) _settingDoors->CheckSeams(_seams);
    if (_admission) _seams.Check(*_admission);
    _seams.Check("PopupConfirmEventPurchase", ConfirmPurchaseServices());
    if (_login && _login->shop) _seams.CheckInstalled("ShopBonusStageBanner", BonusStageServices::Get());
    _seams.Check("PopupMission", MissionRootServices());
    _seams.CheckInstalled("BadgeServices", BadgeServices::Get());
    _seams.CheckInstalled("PopupCharInfo", CharInfoServices::Get());
    _seams.CheckInstalled("BuddyPopup", BuddyServices::Installed());
    _seams.CheckInstalled("ScoutPopup", ScoutServices::Installed());
    _seams.Check("PopupEventEventStage", *EventStageRootServices());
    _seams.CheckInstalled("ScoutViews", ScoutViewServices::Installed());
    _seams.Check("PopupEventSpecialOffers", OfferPopupRootServices());
    _seams.Check("AdventureTutorialController", ClientStageTutorialDoors());
    _seams.Check("TutorialManager", ClientTutorialManagerServices());
    CheckTutorialViewSeams(_seams);
    // The event world's panel and world kind, also checked with their scene.
    _seams.Check("AstrineEventProgressInfo", ProgressPanelServices());
    _seams.Check("AstrineEventWorld", EventWorldKindServices(_login.get()));
    if (engine::GameObject* gate = _systemManager.Get()) _seams.CheckObject(*gate);
    if (_login) {
        if (BrisaNet* net = BrisaNet::GetInstance()) _seams.Check(*net);
        for (const HookOwner* owner : _login->HookOwners()) _seams.Check(*owner);
    }
}

void ClientAssembly::RegisterTemplates() {
    auto& resources = engine::Engine::Instance().resources();
    RegisterLooksTemplates(resources);
    RegisterGlobalTemplates(resources);
    RegisterLoginPopupTemplates(resources);
    RegisterAccountScreenTemplates(resources);
    // The popup stack and its message, error and network-error boxes, and
    // the system manager's service boxes.
    RegisterPopupStackTemplates(resources);
    RegisterSystemBoxTemplates(resources);
    SoundPanel::RegisterTemplate(resources, kSoundPanelEffectControls);
    RegisterCharacterTemplates(resources);
    SetCharacterEffects(MakeCharacterEffects());
    // The board's piece views (built-in bundles "block.<kind>").
    PuxPieceTemplates::RegisterBuiltIn();
    // The stage-ready views (built-in bundle "popup").
    RegisterStageReadyViewTemplates(resources);
    // The world list's row (built-in bundle "navigation").
    RegisterWorldListSlotView(resources);
    // The event world's ticket confirmation and its top icon.
    RegisterEventWorldTemplates(resources);
    // The overlays above the event world (the UI manager reads them once).
    RegisterEventWorldOverlays(resources);
}

void ClientAssembly::BuildRoot() {
    GlobalServices services;
    if (_options.login) {
        _login = std::make_unique<ClientLogin>();
        BindTutorialsLogin(_login.get());
        services.server = &_login->server;
        services.hasGameServerSession = [] {
            BrisaNet* net = BrisaNet::GetInstance();
            return net != nullptr && net->IsConnected();
        };
        // None before any clear: the progress has no highest stage.
        services.highestStageMainIndex = []() -> std::optional<std::int32_t> {
            Global* root = Global::GetInstance();
            const GlobalMyInfo* myInfo = root != nullptr ? root_parts::MyInfo(*root) : nullptr;
            if (myInfo == nullptr || !myInfo->singleGameInfo.highestStage) return std::nullopt;
            return myInfo->singleGameInfo.GetHighestStageMainIndex();
        };
        AddTimeRootServices(services, *_login);
    }
    // The game language lives in the platform SDK and drives the texts.
    services.languages.setPlatformLanguage = [](std::string_view code) {
        SocialHalvern::Inst().SetLanguage(std::string(code));
    };
    services.languages.getPlatformLanguage = [] { return SocialHalvern::Inst().GetLanguage(); };
    services.languages.setTextLanguage = [](std::int32_t language) {
        Localization::Inst().SetLanguage(static_cast<MS_LANG_TYPE>(language));
    };
    services.random = MakeSeededRandomSource(_options.randomSeed ? *_options.randomSeed : std::random_device{}());
    services.checkServiceAvailable = [] { (void)Roles().connection.PassServiceGate(); };
    services.friends.resetInviteToken = [] {
        if (SystemManager* gate = SystemManager::Inst()) gate->ResetInviteToken();
    };
    AddBackKeyServices(services);
    AddLooksServices(services);
    AddRootDoors(services, _login.get());
    AddStoreSlots(services.slots);
    Global::SetServices(std::move(services));
    Global& root = Global::Inst();
    BindIndicatorRole(&root.Indicator());
    // The master store reads every stage map it is given into its stage definitions.
    InstallStageMapReader(root.Master());
    _doors = std::make_unique<RootDoors>();
    _doors->Start(root);
    StartCharacterPool(root);
    StartSystemManager(root);
    StartClientLooks();
}

void ClientAssembly::StartSystemManager(Global& root) {
    // Made inactive so that its services are in place when it wakes.
    engine::GameObject* object = engine::GameObject::Create("SystemManager");
    object->SetActive(false);
    SystemManager* gate = object->AddComponent<SystemManager>();
    SystemServices services;
    // The gate ends before the root (Shutdown), so it may keep the root's stores.
    const auto* notices = dynamic_cast<const GlobalServerNotification*>(root.ServerNotification());
    services.hasNotification = [notices](proto::NotiMsgCode code) {
        return notices != nullptr && notices->HasNotification(code);
    };
    auto* friends = dynamic_cast<GlobalFriend*>(root.Friend());
    services.pushFriendInvitationToken = [friends](const std::string& token) {
        if (friends) friends->PushFriendInvitationToken(token);
    };
    AddRestartSteps(services, _login.get());
    AddSystemSeams(services, _login.get());
    AddWebviewSeams(services);
    AddEffectResetStep(services);
    AddTutorialResetStep(services);
    gate->SetServices(std::move(services));
    object->SetActive(true);
    _systemManager = object;
    root.Contents().SetServices(SystemManager::ContentServices());
}

void ClientAssembly::BuildLoginScene(engine::GameObject& sceneRoot) {
    if (!_login) return;
    UIAuthentication* screen = CreateLoginScreen(&sceneRoot.transform());
    engine::GameObject* object = engine::Engine::Instance().CreateObject("AuthenticationController");
    object->SetActive(false);
    auto* controller = object->AddComponent<AuthenticationController>();
    controller->SetServices(_login->LoginServices(_options.appVersion));
    controller->uiAuthentication = screen;
    screen->authController = controller;
    object->SetActive(true);
}

// So that a run can be followed from outside: "scene <Name>" for each game
// scene entered, "state <GameState>" for each change of the play session's
// state, and the size of the sound table.
void ClientAssembly::AddLogLines(Global& root) {
    auto& engine = engine::Engine::Instance();
    _logLines.push_back(engine.scenes().sceneLoaded().Subscribe([](const engine::SceneLoadedEvent& loaded) {
        if (loaded.scene == nullptr) return;
        const std::string& name = loaded.scene->name();
        if (GlobalScene::GetScene(name) != SCENE_TYPE::NONE) engine::Debug::Log("scene " + name);
    }));
    if (GlobalPlayInfo* play = root.PlayInfo()) {
        _logLines.push_back(play->gameState.SubscribeChanges(
            [](const GameState& state) { engine::Debug::Log("state " + GameStateName(state)); }));
    }
    // The sound manager reads the sound table (AudioClipTable/AudioClipTable
    // among the resources) and makes its panel now, not at the first sound.
    if (SoundManager* sound = SoundManager::Inst(); sound && sound->soundPanel()) {
        engine::Debug::Log("sound: " + std::to_string(AudioClipTable::Table().size()) + " sounds in the table");
    }
}

void ClientAssembly::Shutdown() {
    if (!_built) return;
    _built = false;
    _logLines.clear();
    _builtInPopupsOnly.Dispose();
    // Every loaded scene ends first, the last loaded first, each root from
    // the back as the scene manager drops a scene: the stage's pieces watch
    // the root's play session, the versus lobby's league box sends on the
    // root's facade and the login road's purchase manager, and the lobby's,
    // the event world's and the versus match's services reach the root.
    engine::Engine::Instance().scenes().EmptyLoadedScenes();
    // The doors point into the login road and the root's player data.
    _clientDoors.reset();
    _admission.reset();
    _popupDoors.reset();
    _settingDoors.reset();
    _accountDoors.reset();
    if (engine::GameObject* gate = _systemManager.Get()) engine::Engine::Instance().DestroyImmediate(gate);
    _systemManager.Reset();
    EndPopupStack(_popupStack.Get());
    _popupStack.Reset();
    StopClientLooks();
    _doors.reset();
    // The scout's services hold requests over the root's facade.
    _scoutDoors.reset();
    // The root's stores listen on the game-server facade: they end first,
    // then the facade, then what the facade was given.
    BindIndicatorRole(nullptr);
    Global::Destroy();
    if (BrisaNet* net = BrisaNet::GetInstance()) engine::Engine::Instance().DestroyImmediate(&net->gameObject());
    // The loader's finder points into the login's pieces or the content.
    AssetBundleLoader::SetServiceInfoFinder(nullptr);
    BindTutorialsLogin(nullptr);
    _tutorialDoors.reset();
    _login.reset();
    _content.reset();
    SetAssets(nullptr);
    Error::SetTextLookup(nullptr);
    _textLookup.reset();
    Localization::Destroy();
}

}  // namespace tavor
