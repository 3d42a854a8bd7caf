/*
 * Builds the objects behind login and joins them through callbacks. StartClientLogin goes from the
 * HTTP client to the management client, the follow-up pieces, network recovery and last the
 * game-server services, since later steps take plain pointers to what earlier ones made. Many
 * lambdas hold such pointers, so the ClientLogin must outlive the services that use them; others
 * look up singletons when called. Control comes back through the same hooks: a dropped connection
 * goes to recovery, while master data parts are counted, saved and then completed together with
 * the login answer.
 */
#include "client/social/FriendPopupTemplates.h"
#include "client/login/ClientLogin.h"
#include "client/RootParts.h"
#include "client/settings/AccountScreens.h"
#include "client/social/SocialLinks.h"

#include "stage/rewards/PuxRewardManager.h"

#include <optional>
#include <utility>
#include <vector>

#include <google/protobuf/message.h>

#include "app/Error.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/play/LoginCompletion.h"
#include "app/play/ReconnectSceneRestore.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/GlobalScene.h"
#include "app/stores/GlobalServerNotification.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/text/Localization.h"
#include "client/ClientRoles.h"
#include "client/characters/Characters.h"
#include "client/tutorial/Tutorials.h"
#include "client/root/Effects.h"
#include "client/events/EventWiring.h"
#include "client/login/LoginReplies.h"
#include "client/root/PopupStack.h"
#include "client/social/SocialWiring.h"
#include "client/login/SessionBoxes.h"
#include "client/login/SessionSeams.h"
#include "client/shop/ShopWiring.h"
#include "client/root/TimeWiring.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/HttpClient.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/kestra/KestraSDK.h"
#include "sdk/login/LoginPopups.h"
#include "sdk/login/PostLoginCalls.h"
#include "sdk/login/WebLink.h"
#include "session/BrisaNet.h"
#include "session/account/AccountManager.h"
#include "session/management/ServiceManagement.h"
#include "session/events/PuxEventManager.h"
#include "session/recovery/NetworkRecovery.h"
#include "session/shop/GlobalSpecialOffers.h"
#include "session/shop/PurchaseManager.h"
#include "session/shop/PurchaseVerification.h"
#include "session/social/FriendRequests.h"
#include "session/social/RankingRequests.h"
#include "social/friends/FriendsManager.h"
#include "social/ranking/RankingManager.h"
#include "session/user/TutorialRewardRequests.h"
#include "ui/popup/PopupHooks.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {

// The management-server client as the asset-bundle loader asks for it.
struct ManagementServiceInfo final : IServiceInfoStatus {
    // Only a reference is kept, so the management client must outlive this object.
    explicit ManagementServiceInfo(const ServiceManagement& management) : management(management) {}
    bool IsLoadedServiceInfo() const override { return management.IsLoadedServiceInfo; }
    const ServiceManagement& management;
};

// The tables (fields) the merged master data holds.
int MasterTables(const google::protobuf::Message& data) {
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    // ListFields reports only fields that are set, and for repeated fields only those with
    // entries. A message type with 50 tables of which 3 have rows therefore gives 3, not 50.
    data.GetReflection()->ListFields(data, &fields);
    return static_cast<int>(fields.size());
}

// What network recovery shows and sends: its prompts are the system
// manager's boxes, its restart is the system manager's, and a healed run
// tells the server where the player is.
void AddRecoveryAnswers(NetworkRecoveryServices& recovery) {
    recovery.sendUserLocation = [] {
        Global& global = Global::Inst();
        GlobalMyInfo* info = root_parts::MyInfo(global);
        gameproto::UserLocationSigC location;
        // Without player info the message is still sent, with LOCATION_NONE as the place.
        location.set_locationcode(info != nullptr ? info->Location().Value() : gameproto::LOCATION_NONE);
        global.Server().Send(location);
        engine::Debug::Log("recovery: logged in again");
    };
    AddRecoveryPrompts(recovery);
    recovery.restartGame = [] {
        engine::Debug::LogWarning("recovery: the game restarts");
        // With no system manager present, the warning above is all that happens.
        if (SystemManager* gate = SystemManager::Inst()) gate->RestartGame();
    };
}

NetworkRecoveryServices RecoveryServices(ServiceManagement* client, SessionUi* ui) {
    // The hooks below cast each service's own error enum to int, so recovery handles one kind of
    // code whichever service answered. `client` is captured as a plain pointer and must stay alive
    // as long as recovery does.
    NetworkRecoveryServices recovery{.indicator = Roles().indicator};
    recovery.loadServiceState = [client](NetworkRecoveryServices::Done done) {
        client->LoadServiceStateInfo([done](mgmtproto::ErrorCode code) { done(static_cast<int>(code)); });
    };
    recovery.isAvailableServiceState = [client] {
        // State is read when recovery asks, not when the hook is set. Four values count as
        // available; any other makes the answer false.
        const ServiceStates s = client->State;
        return s == ServiceStates::Normal || s == ServiceStates::UpdateOptional ||
               s == ServiceStates::WhiteListAccess || s == ServiceStates::ReviewServerAccess;
    };
    recovery.retryAuthenticate = [](NetworkRecoveryServices::Done done) {
        SocialHalvern::Inst().RetryAuthenticate([done](ErrorCode code) { done(static_cast<int>(code)); });
    };
    recovery.getWalletBalance = [](NetworkRecoveryServices::Done done) {
        // The wallets in the answer are dropped here and only the code goes on; the account hook
        // in NetServices reads the balances from SocialHalvern itself.
        SocialHalvern::Inst().GetWalletBalance(
            [done](ErrorCode code, const std::optional<std::vector<VCMWallet>>&) { done(static_cast<int>(code)); });
    };
    recovery.reconnect = [](NetworkRecoveryServices::Done done) {
        BrisaNet::Inst()->Reconnect([done](gameproto::ErrorCode code) { done(static_cast<int>(code)); });
    };
    // One attempt each: the phase counts and times its tries itself.
    recovery.requestServerClock = [](NetworkRecoveryServices::Done done) {
        Global::Inst().RequestServerClock([done](gameproto::ErrorCode code) { done(static_cast<int>(code)); });
    };
    recovery.isLoginScene = [] { return Global::Inst().Scene().CurrentScene() == SCENE_TYPE::LoginScene; };
    recovery.isGameServerLoggedIn = [] { return BrisaNet::Inst()->IsSessionLoggedIn(); };
    recovery.setShowNetworkRetry = [](bool on) { BrisaNet::Inst()->IsShowNetworkRetry.SetValue(on); };
    recovery.setReloggedIn = [](bool on) { BrisaNet::Inst()->IsReloggedIn.SetValue(on); };
    AddRecoveryAnswers(recovery);
    AddRecoverySeams(recovery, ui);
    return recovery;
}

ServiceManagementServices ManagementServices(const std::string& appVersion) {
    // Clock and texts are taken from Roles() once, at this point, so the roles must be filled
    // before the login starts. The market and language hooks below look up their singletons at
    // each call instead.
    ServiceManagementServices management{.clock = Roles().clock, .texts = Roles().texts};
    management.http = &platform::Http();
    management.platform = [] { return std::string("Android"); };
    management.market = [] { return SocialHalvern::Inst().GetMarket(); };
    // The version is captured by value because the parameter is a reference that may end before
    // the hook is called.
    management.appVersion = [appVersion] { return appVersion; };
    management.setSupportedCountries = [](std::vector<std::string> countries) {
        Global::Inst().Languages().SetSupportedCountryList(std::move(countries));
    };
    management.setSupportInfo = [](EulaRegionType region, const std::string& eulaType, const SupportUrls& urls) {
        WebLink::EulaRegion = region;
        WebLink::EulaType = eulaType;
        WebLink::SetSupportUrls(urls);
    };
    AddManagementSeams(management);
    return management;
}

// The tutorial table, the content-reward requests and what follows every
// login.
void StartLoginFollowUps(ClientLogin& login, Global& root) {
    // Taken once and captured by the hooks below. If it is null, rewards, rewardManager,
    // transactions and verification are not created here, so code that reads those pointers has to
    // accept null.
    GlobalMyInfo* myInfo = root_parts::MyInfo(root);
    login.tutorialServer = std::make_unique<TutorialServerServices>(login.server, *login.ui);
    // The table is given a reference to tutorialServer, which must therefore be made first.
    // ClientLogin declares the two in the same order, so on destruction the table goes before the
    // services it refers to.
    login.tutorials = std::make_unique<TutorialTable>(*login.tutorialServer);
    StartTutorialManager(login);
    AccountManager::Services account{.signIn = Roles().account, .account = &login.halvernAccount};
    account.setMainSnsType = [myInfo](std::string_view mainSns) {
        if (myInfo) myInfo->SetMainSnsType(mainSns);
    };
    AddAccountSeams(account);
    login.account = std::make_unique<AccountManager>(login.server, std::move(account));
    PostLoginCalls::Parts parts;
    parts.account = login.account.get();
    parts.isLinked = [] { return SocialHalvern::Inst().IsLinkedHalvern(); };
    // Looked up at each call, and null in two cases: the root does not exist, or its special
    // offers are not a GlobalSpecialOffers.
    parts.offers = []() -> GlobalSpecialOffers* {
        Global* global = Global::GetInstance();
        return global != nullptr ? dynamic_cast<GlobalSpecialOffers*>(global->SpecialOffers()) : nullptr;
    };
    if (myInfo) {
        login.rewards = std::make_unique<TutorialRewardRequests>(login.server, *myInfo, *login.ui, TutorialRewardSeams());
        // Works on the `rewards` object made just above, so the two must be created in this order
        // and `rewards` must not be replaced alone.
        login.rewardManager = std::make_unique<PuxRewardManager>(*login.rewards, login.tutorials.get());
        login.transactions = std::make_unique<PurchaseManager>(login.server, *myInfo);
        PurchaseVerification::Services verification;
        verification.isReady = [] {
            // GetInstance may give null, which counts as not ready; verification needs both the
            // facade and a logged-in session.
            BrisaNet* net = BrisaNet::GetInstance();
            return net != nullptr && net->IsSessionLoggedIn();
        };
        verification.setPurchasePhase = [](std::int32_t phase) {
            // The phase comes as a plain integer and is cast directly, so the numbers passed in
            // must be those of EPurchasePhase.
            SocialHalvern::Inst().UpdatePurchasePhase(static_cast<EPurchasePhase>(phase));
        };
        verification.clearPendingPurchase = [] { SocialHalvern::Inst().ResetPendingPurchase(); };
        verification.boxes = login.ui.get();
        verification.trackCredited = [](const VCPurchase& purchase) {
            using Reason = UlmeterWrapper::PropertyChangeReason;
            // The reason follows isPackageProduct: true gives G_BUY_PACKAGE, false G_BUY_AT_SHOP.
            // The flush right after asks for the event to go out now and not wait for a later
            // batch.
            UlmeterWrapper::Inst().TrackDiamondsEvent(
                purchase.isPackageProduct ? Reason::G_BUY_PACKAGE : Reason::G_BUY_AT_SHOP, purchase.productId);
            UlmeterWrapper::Inst().FlushEvents();
        };
        // The services are moved from here, so every verification hook has to be set above this
        // line.
        login.verification = std::make_unique<PurchaseVerification>(login.server, *myInfo, std::move(verification));
        parts.transactions = login.transactions.get();
        parts.verification = login.verification.get();
    }
    parts.onCredited = CountRetryCreditedPurchase;
    // Asks `login` at call time because the event registry is started further down; reading the
    // pointer here would be too early.
    parts.events = [&login] { return login.events.get(); };
    login.postLogin = std::make_unique<PostLoginCalls>(std::move(parts));
    // Receives the whole login, so it comes after the verification it builds on.
    login.shop = std::make_unique<ClientShop>(login);
    StartEventRegistry(login);
    StartRanking(login);
}

BrisaNetServices NetServices(ClientLogin& login, Global& root, const std::string& trustedCaFile) {
    // Reads recovery and postLogin out of `login` once and hands their plain pointers to the
    // hooks. Both must exist before this runs, and replacing either later would leave the hooks
    // pointing at the old object.
    BrisaNetServices net;
    net.ui = login.ui.get();
    net.account = []() -> std::optional<PlatformAccount> {
        SocialHalvern& halvern = SocialHalvern::Inst();
        // Until the account SDK is initialized there is no account to report. Afterwards each call
        // builds a new copy, so the token and balances are those of the moment of asking.
        if (!halvern.Initialized()) return std::nullopt;
        const UserInfo& info = halvern.GetUserInfo();
        PlatformAccount account;
        account.baasUserId = info.BaaSUserId;
        account.idToken = info.IdToken;
        account.halvernAccountId = info.HalvernAccountId;
        account.market = halvern.GetMarket();
        account.country = halvern.GetCountry();
        account.language = halvern.GetLanguage();
        // As the last wallet read left them.
        account.totalVCBalance = halvern.TotalVCBalance();
        account.freeVCBalance = halvern.FreeVCBalance();
        return account;
    };
    net.myInfo = root_parts::MyInfo(root);
    // The cast gives null when the root's notification store is of another type.
    net.notices = dynamic_cast<GlobalServerNotification*>(root.ServerNotification());
    NetworkRecovery* healer = login.recovery.get();
    net.onNetworkDisconnect = [healer](gameproto::ErrorCode code, bool force) {
        healer->OnCallbackNetworkDisconnect(static_cast<int>(code), force);
    };
    net.onForceNetworkDisconnect = [healer] { healer->OnCallbackForceNetworkDisconnect(); };
    net.synchronizeServerClock = [] { Global::Inst().SynchronizeServerClock(); };
    net.restoreSceneAfterReconnect = [](const gameproto::GameLoginRes& answer) {
        Global& global = Global::Inst();
        GlobalPlayInfo* play = global.PlayInfo();
        // Without play info there is no game state to restore, so the scene stays as it is.
        if (play == nullptr) return;
        BrisaNet* facade = BrisaNet::Inst();
        // Made for this one call. The arguments are matched by position, and the last two are both
        // lambdas returning bool, so swapping them would still compile.
        const ReconnectSceneRestore restore{*play,
                                            global.Server(),
                                            facade->GoToLobbyScene,
                                            facade->ContinueMultiGame,
                                            [] { Global::Inst().Scene().GoToScene(SCENE_TYPE::LobbyScene); },
                                            // The single-player stage has no pause menu yet.
                                            [] { return false; },
                                            [] { return PopupHooks::IsTutorialRunning(); }};
        restore.Restore(global.Scene().CurrentMainScene(), answer.gamemode());
    };
    // The counter lives in `login`, not in a lambda, so the saving hook and the loaded hook share
    // one number.
    int* parts = &login.masterParts;
    net.saveMasterData = [parts](const gameproto::MasterDataRes& part) {
        ++*parts;
        Global::Inst().Master().SaveMaster(part);
    };
    net.onMasterDataLoaded = [parts, &login](const gameproto::GameLoginRes& answer) {
        Global& global = Global::Inst();
        engine::Debug::Log("master data: " + std::to_string(*parts) + " parts, " +
                           std::to_string(MasterTables(global.Master().MasterData())) + " tables loaded");
        GlobalMyInfo* myInfo = root_parts::MyInfo(global);
        // Runs before the counts below are read, so the log shows the player's records as the
        // completed login left them. Without player info both counts are logged as 0.
        LoginCompletion{global.Master(), login.tutorials.get(), myInfo}.Complete(answer);
        const std::size_t stages = myInfo != nullptr ? myInfo->singleGameInfo.StageCount() : 0;
        engine::Debug::Log("login: " + std::to_string(stages) + " stage records, " +
                           std::to_string(myInfo != nullptr ? myInfo->character().info.size() : 0) +
                           " character entries");
    };
    PostLoginCalls* post = login.postLogin.get();
    GameServerRequests* requests = &login.server;
    // The request object passed to the hook is ignored in favour of `login.server`, the one the
    // other pieces were built with.
    net.restartListening = [post, requests](GameServerRequests&) { post->RestartListening(*requests); };
    net.afterLogin = [post](const gameproto::GameLoginRes&, bool) { post->AfterLogin(); };
    net.onLogout = [post] { post->Logout(); };
    AddLoginReplies(net);
    // Set even when the path is empty, whereas StartClientLogin replaces the HTTP client only for
    // a non-empty path.
    net.socketSettings.extraCaFile = trustedCaFile;
    AddTimeLoginHooks(net);
    AddRankingLoginHooks(net, login);
    AddFriendBattleRequestHooks(net);
    AddSocialLoginLog(net);
    AddNetSeams(net);
    return net;
}

}  // namespace

// The boxes exist from construction on, because nearly every later step takes a pointer or
// reference to them; the other owned pointers start out null.
ClientLogin::ClientLogin() : ui(MakeSessionBoxes()) {}
// Defined here because the header only forward-declares most of the owned types, and unique_ptr
// needs the complete type to delete its object.
ClientLogin::~ClientLogin() = default;

AuthenticationServices ClientLogin::LoginServices(const std::string& appVersion) {
    AuthenticationServices services;
    // Call this after StartClientLogin: before it, management, tutorials and rewards are null.
    // Even afterwards rewards can be null, when the root had no player info.
    services.management = management.get();
    services.ui = ui.get();
    services.popupManager = kPopupStackTemplate;
    AddEffectLoginServices(services);
    services.appVersion = appVersion;
    services.tutorials = tutorials.get();
    services.rewards = rewards.get();
    services.synchronizeServerClock = LoginClockStep();
    AddLoginSeams(services);
    AddDownloadLoginSeam(services);
    AddCharacterLoginServices(services);
    return services;
}

std::vector<const HookOwner*> ClientLogin::HookOwners() const {
    std::vector<const HookOwner*> owners;
    // The list type is spelled out because the pointers have different classes and no common type
    // would be deduced. Null entries are left out: when player info was missing, rewards and
    // verification are null, so at most seven of the nine come back. The pointers stay owned by
    // the login.
    for (const HookOwner* owner : std::initializer_list<const HookOwner*>{
             management.get(), recovery.get(), rewards.get(), account.get(), verification.get(), postLogin.get(),
             events.get(), ranking.get(), friends.get()}) {
        if (owner != nullptr) owners.push_back(owner);
    }
    return owners;
}

void StartClientLogin(ClientLogin& login, Global& root, const std::string& appVersion,
                      const std::string& trustedCaFile) {
    auto& engine = engine::Engine::Instance();
    if (!trustedCaFile.empty()) {
        platform::HttpClientSettings http;
        http.extraCaFile = trustedCaFile;
        auto client = std::make_shared<platform::CurlHttpClient>(http);
        if (!client->SettingsError().empty()) {
            engine::Debug::LogWarning("the trusted authority " + trustedCaFile + ": " + client->SettingsError());
        }
        // Must come before ManagementServices, which stores the address of the current HTTP
        // client; a client set later would not reach the management client.
        platform::SetHttpClient(std::move(client));
    }
    kestra::KestraSDK::Setup();
    login.management = std::make_unique<ServiceManagement>(engine.tasks(), ManagementServices(appVersion));
    // The login starts the asset-bundle loader once the service information
    // is in (a content run keeps its own stand-in).
    login.serviceInfo = std::make_unique<ManagementServiceInfo>(*login.management);
    // The finder keeps a plain pointer into `login`, so serviceInfo must live as long as the
    // loader may ask for it.
    AssetBundleLoader::SetServiceInfoFinder(
        [info = login.serviceInfo.get()]() -> const IServiceInfoStatus* { return info; });
    StartLoginFollowUps(login, root);
    // Must precede NetServices, which captures the recovery pointer for the disconnect hooks; in
    // the other order they would hold null.
    login.recovery =
        std::make_unique<NetworkRecovery>(engine.tasks(), RecoveryServices(login.management.get(), login.ui.get()));
    // Comes last, since these services draw on the boxes, the follow-up pieces and recovery
    // together.
    BrisaNet::Inst()->SetServices(NetServices(login, root, trustedCaFile));
}

}  // namespace tavor
