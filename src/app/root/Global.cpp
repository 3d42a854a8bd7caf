// The root: construction and start of the stores, application events and
// local notifications, app-review rules, user-data deletion.
#include "app/root/Global.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "app/Error.h"
#include "app/stores/GlobalServerNotification.h"
#include "app/master/GlobalTable.h"
#include "app/PubSubSystem.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/GlobalObject.h"
#include "app/root/GlobalResources.h"
#include "app/root/OfflineGameServer.h"
#include "app/root/PlayerDataAccess.h"
#include "app/scene/GlobalScene.h"
#include "app/stores/GlobalBonusStage.h"
#include "app/stores/GlobalOfflineData.h"
#include "app/time/TimeHelper.h"
#include "app/time/UnScaledTime.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/logging/CLog.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/device/LocalNotifications.h"
#include "platform/WallClock.h"

namespace tavor {

namespace {

// A function-local static is made on first use, so SetServices may run before the statics of other
// source files are ready.
GlobalServices& ServiceStore() {
    static GlobalServices services;
    return services;
}

// True while the constructor of Global runs; Inst() reads it to refuse calls from inside Build.
bool& Constructing() {
    static bool constructing = false;
    return constructing;
}

constexpr int kReviewDelayDays = 7;

// Local wall-clock seconds since 1970 (the device's offset applied).
std::int64_t LocalWallSeconds() {
    const auto& clock = platform::WallClock();
    const auto utc = std::chrono::duration_cast<std::chrono::seconds>(clock.Now().time_since_epoch()).count();
    return utc + clock.LocalOffsetSeconds();
}

// "yyyy-MM-ddTHH:mm:ssZ" of a local wall-clock moment; the Z is literal.
std::string ReviewDateText(std::int64_t localSeconds) {
    return TimeHelper::UtcDateText(ServerTime(std::chrono::seconds(localSeconds)));
}

// The local wall-clock moment written by ReviewDateText, or nothing.
std::optional<std::int64_t> ParseReviewDate(const std::string& text) {
    // The stored text is read back with its Z as UTC and compared in the same
    // frame as it was written, so the clock text parser serves as is.
    const auto parsed = ParseClockText(text, std::chrono::seconds(0));
    if (!parsed) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(parsed->time_since_epoch()).count();
}

}  // namespace

bool Global::UseGameObejct = true;
engine::Ref<GlobalObject> Global::globalObject;

// Must run before the root is built: Build picks the server, the random source and the store
// factories from these services once.
void Global::SetServices(GlobalServices services) { ServiceStore() = std::move(services); }

const GlobalServices& Global::Services() { return ServiceStore(); }

Global& Global::Inst() {
    // Factories and OnAwake both run inside Build, before there is a finished root to hand out.
    // Code there uses the root it is passed; calling Inst() throws.
    if (Constructing()) {
        throw std::logic_error("Global::Inst() used while the root is being built; stores get it in OnAwake");
    }
    return Singleton<Global>::Inst();
}

void Global::Destroy() { Singleton<Global>::ResetForTests(); }

Global::Global() : _services(ServiceStore()), _languages(_services.languages) {
    // The destructor of the guard clears the flag even when Build throws, for example out of a
    // factory, so that a later Inst() is not refused for good.
    struct Guard {
        Guard() { Constructing() = true; }
        ~Guard() { Constructing() = false; }
    } guard;
    Build();
}

Global::~Global() {
    *_alive = false;
    // The subscriptions capture this root, so they end before the stores that their handlers reach
    // are dropped.
    _events.End();
    auto& tasks = engine::Engine::Instance().tasks();
    // The token is expired when the task runner is already gone, and also when no start task was
    // made because UseGameObejct was false. Otherwise a pending StartTask must be stopped, or it
    // would resume on a destroyed root.
    if (!_runnerAlive.expired()) tasks.Stop(_startTask);
    // The stores before the objects they made.
    _bonusStage.reset();
    _specialOffers.reset();
    _friend.reset();
    _notificationBadge.reset();
    _drestle.reset();
    _indicator.reset();
    _serverNotification.reset();
    _offlineData.reset();
    _clientTable.reset();
    _myInfo.reset();
    // Goes after _myInfo and _bonusStage, whose default factories hand them the master store.
    _master.reset();
    _playInfo.reset();
    _scene.reset();
    _resources.reset();
    if (GlobalObject* object = globalObject.Get()) engine::Engine::Instance().Destroy(&object->gameObject());
    // The reference is static and outlives this root, so it is cleared for the next one.
    globalObject.Reset();
}

// Writes "Master.OnAwake" for a store's step, or the bare name, such as "Available", when the step
// is empty.
void Global::Trace(std::string_view store, std::string_view step) const {
    if (!_services.lifecycleTrace) return;
    std::string text(store);
    if (!step.empty()) text += "." + std::string(step);
    _services.lifecycleTrace(text);
}

// Builds in dependency order: server, clock, global object, stores, awake hooks, then the start
// task. The server comes first because the clock, PlayInfo, the notification badge and some
// factories take it. Factories receive this half-built root, so a slot may use only what was made
// before it; anything later has to be reached through a hook that runs afterwards.
void Global::Build() {
    auto& engine = engine::Engine::Instance();
    _random = _services.random ? _services.random : MakeSeededRandomSource(0x5eed1e57u);
    if (_services.server != nullptr) {
        // Borrowed, not owned: a server given by the services must outlive the root. The offline
        // one below belongs to _ownServer.
        _server = _services.server;
    } else {
        _ownServer = std::make_unique<OfflineGameServer>();
        _server = _ownServer.get();
    }
    ServerClockSynchronizer::Services clock;
    clock.server = _server;
    clock.sessionReady = _services.hasGameServerSession;
    clock.random = _random;
    clock.networkRecovery = _services.networkRecovery;
    _clock = std::make_unique<ServerClockSynchronizer>(std::move(clock));

    // Steps 1 to 5: the web-page service is the settings layer's; the rest.
    engine.SetTargetFrameRate(60);
    // Has to come before the stores are made, or it would remove the listeners that they add while
    // being built or awakened.
    PubSubSystem::RemoveAllListeners();
    // Stays false until the end of OnStart, at least a frame after Build.
    Available = false;
    if (UseGameObejct) SetUpGlobalObject();

    // Step 6: construction.
    const GlobalStoreSlots& slots = _services.slots;
    auto make = [this](std::string_view name, const GlobalStoreSlots::Factory& factory) {
        std::unique_ptr<GlobalBase> store;
        // An empty slot leaves a null store; the awake and start helpers skip it, and so must
        // other users of that store.
        if (!factory) return store;
        // Traced before the factory runs, so if it throws, the last trace names the store at
        // fault.
        Trace(name, "construct");
        store = factory(*this);
        return store;
    };
    auto awake = [this](GlobalBase* store, std::string_view name) {
        if (store == nullptr) return;
        Trace(name, "OnAwake");
        store->OnAwake(this);
    };
    Trace("Resources", "construct");
    _resources = std::make_unique<GlobalResources>();
    Trace("Scene", "construct");
    _scene = std::make_unique<GlobalScene>();
    // Without game objects this store stays null, and its awake step is skipped.
    if (UseGameObejct) {
        Trace("PlayInfo", "construct");
        _playInfo = std::make_unique<GlobalPlayInfo>(*_server);
    }
    Trace("Master", "construct");
    std::error_code noFolder;
    // Without game objects the working folder is used. The overload with an error code gives an
    // empty path on failure instead of throwing.
    _master = std::make_unique<GlobalMaster>(UseGameObejct ? engine.application().persistentDataPath()
                                                           : std::filesystem::current_path(noFolder),
                                             _services.masterKeyText);
    // Needs _master, which MakeMyInfo passes on, so it cannot move above it.
    _myInfo = make("MyInfo", slots.MyInfo);
    _clientTable = make("ClientTable", slots.ClientTable);
    _offlineData = make("OfflineData", slots.OfflineData);
    Trace("Indicator", "construct");
    _indicator = std::make_unique<GlobalIndicator>();
    _friend = make("Friend", slots.Friend);
    _drestle = make("Drestle", slots.Drestle);
    _serverNotification = make("ServerNotification", slots.ServerNotification);
    Trace("NotificationBadge", "construct");
    _notificationBadge = std::make_unique<GlobalNotificationBadge>(*_server, _services.inquiryCheck);
    // This store, SpecialOffers and BonusStage awake as soon as each is made, so their OnAwake
    // cannot count on stores built further down. BonusStage, for instance, is still null while
    // SpecialOffers awakes.
    awake(_notificationBadge.get(), "NotificationBadge");
    _specialOffers = make("SpecialOffers", slots.SpecialOffers);
    awake(_specialOffers.get(), "SpecialOffers");
    _bonusStage = make("BonusStage", slots.BonusStage);
    awake(_bonusStage.get(), "BonusStage");

    // Step 7: the others' awake hooks.
    awake(_drestle.get(), "Drestle");
    awake(_friend.get(), "Friend");
    awake(_resources.get(), "Resources");
    awake(_scene.get(), "Scene");
    awake(_playInfo.get(), "PlayInfo");
    awake(_master.get(), "Master");
    awake(_myInfo.get(), "MyInfo");
    awake(_offlineData.get(), "OfflineData");
    awake(_clientTable.get(), "ClientTable");
    awake(_indicator.get(), "Indicator");

    // Step 8: the start task and the application events. Step 9, the
    // supported languages, is the language part's.
    if (UseGameObejct) {
        auto& runner = engine.tasks();
        _runnerAlive = runner.AliveToken();
        // Kept so that the destructor can stop the task if the root goes before the next frame.
        _startTask = runner.Start(StartTask());
        auto& app = engine.application();
        // The handlers hold a bare pointer to this root; _events keeps the subscriptions so that
        // the destructor can end them.
        _events.Add(app.PauseChanged().Subscribe([this](const bool& paused) { OnApplicationPause(paused); }));
        _events.Add(app.FocusChanged().Subscribe([this](const bool& focused) { OnApplicationFocus(focused); }));
        _events.Add(app.Quitting().Subscribe([this] { ApplicationQuit(); }));
    }
}

void Global::SetUpGlobalObject() {
    auto& engine = engine::Engine::Instance();
    engine::GameObject* object = engine.resources().Instantiate(GlobalObjectPath);
    // A missing template is logged and the root goes on without its object, so globalObject may be
    // empty even when UseGameObejct is true.
    if (object == nullptr) {
        CLog::ERR("the root's global object template \"", GlobalObjectPath, "\" is missing");
        return;
    }
    // Without this the object would go with its scene at the next scene change, while the root
    // lives on.
    engine.DontDestroyOnLoad(object);
    globalObject = object->GetComponent<GlobalObject>();
    if (!globalObject) CLog::ERR("the template \"", GlobalObjectPath, "\" carries no GlobalObject");
}

engine::Task Global::StartTask() {
    // Waits out the frame in which the root was built, so the constructor has returned and Inst()
    // works again by the time the stores start.
    co_await engine::NextFrame();
    OnStart();
}

// Starts the stores in a fixed order that differs from both the construction and the awake order.
// Build schedules it only when UseGameObejct is true.
void Global::OnStart() {
    auto start = [this](GlobalBase* store, std::string_view name) {
        if (store == nullptr) return;
        Trace(name, "OnStart");
        store->OnStart();
    };
    start(_resources.get(), "Resources");
    start(_scene.get(), "Scene");
    start(_playInfo.get(), "PlayInfo");
    start(_myInfo.get(), "MyInfo");
    start(_master.get(), "Master");
    start(_offlineData.get(), "OfflineData");
    start(_clientTable.get(), "ClientTable");
    start(_indicator.get(), "Indicator");
    start(_friend.get(), "Friend");
    start(_drestle.get(), "Drestle");
    start(_notificationBadge.get(), "NotificationBadge");
    start(_specialOffers.get(), "SpecialOffers");
    start(_bonusStage.get(), "BonusStage");
    OnCancelAllLocalNotifications();
    // Set last, so whoever sees it true finds every OnStart above already run.
    Available = true;
    Trace("Available", "");
}

// Null when the MyInfo slot is empty or holds a store that does not offer PlayerDataAccess;
// callers check for it.
PlayerDataAccess* Global::MyInfoData() const { return dynamic_cast<PlayerDataAccess*>(_myInfo.get()); }

// ---- Required hooks ----

namespace {

// The factory is the given default one.
bool IsFactory(const GlobalStoreSlots::Factory& factory, std::unique_ptr<GlobalBase> (*made)(Global&)) {
    // target() finds only a plain function pointer of exactly this type. A lambda that wraps
    // MakeFriend is not recognised and counts as another factory.
    const auto* target = factory.target<std::unique_ptr<GlobalBase> (*)(Global&)>();
    return target != nullptr && *target == made;
}

// The promotion binding as the root's default factory takes it: the server
// clock and the game language are the root's when unset.
struct DrestleBinding {
    const GlobalDrestle::Services& services;
    void DeclareRequired(RequiredHooks& hooks) const { services.DeclareBinding(hooks); }
};

}  // namespace

void GlobalStoreSlots::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("MyInfo", MyInfo)
        .Need("ClientTable", ClientTable)
        .Need("OfflineData", OfflineData)
        .Need("ServerNotification", ServerNotification)
        .Need("Drestle", Drestle)
        .Need("Friend", Friend)
        .Need("SpecialOffers", SpecialOffers)
        .Need("BonusStage", BonusStage);
}

void GlobalServices::DeclareRequired(RequiredHooks& hooks) const {
    DeclareOwn(hooks);
    // Another factory's store declares its own services.
    if (IsFactory(slots.Friend, GlobalStoreSlots::MakeFriend)) hooks.NeedAll("friends", friends);
    if (IsFactory(slots.Drestle, GlobalStoreSlots::MakeDrestle)) hooks.NeedAll("drestle", DrestleBinding{drestle});
}

void GlobalServices::DeclareOwn(RequiredHooks& hooks) const {
    hooks.Need("server", server)
        .Need("hasGameServerSession", hasGameServerSession)
        .Need("networkRecovery", networkRecovery)
        .Need("checkServiceAvailable", checkServiceAvailable)
        .Need("inquiryCheck", inquiryCheck)
        .Need("highestStageMainIndex", highestStageMainIndex)
        .NeedAll("languages", languages)
        .Need("masterKeyText", masterKeyText)
        .Need("resetCameras", resetCameras)
        .Need("popupBackKey", popupBackKey)
        .Need("openExitPopup", openExitPopup)
        .Need("loadSceneAssetBundle", loadSceneAssetBundle)
        .Need("setDisplayedValue", setDisplayedValue)
        .Need("addDisplayedValue", addDisplayedValue)
        .Need("systemCanGoBack", systemCanGoBack)
        .Need("systemGoBack", systemGoBack)
        .Need("logoutSocialLinks", logoutSocialLinks)
        .NeedAll("slots", slots);
}

// ---- The real slot stores ----

std::unique_ptr<GlobalBase> GlobalStoreSlots::MakeMyInfo(Global& root) {
    return std::make_unique<GlobalMyInfo>(root.Master(), root.MyInfoServices());
}

std::unique_ptr<GlobalBase> GlobalStoreSlots::MakeClientTable(Global&) {
    // Without game objects the table gets a default-constructed source instead of the engine's
    // resources.
    return std::make_unique<GlobalTable>(Global::UseGameObejct ? GlobalTable::ResourceSource(GlobalTable::EngineResource)
                                                               : GlobalTable::ResourceSource());
}

std::unique_ptr<GlobalBase> GlobalStoreSlots::MakeOfflineData(Global&) {
    return std::make_unique<GlobalOfflineData>(engine::Engine::Instance().application().persistentDataPath());
}

std::unique_ptr<GlobalBase> GlobalStoreSlots::MakeBonusStage(Global& root) {
    return std::make_unique<GlobalBonusStage>(root.Server(), root.Master(),
                                              GlobalBonusStage::Services{.highestStageMainIndex = Global::Services().highestStageMainIndex});
}

std::unique_ptr<GlobalBase> GlobalStoreSlots::MakeFriend(Global&) {
    return std::make_unique<GlobalFriend>(Global::Services().friends);
}

// The stores live inside the root, so their hooks may hold the root.
std::unique_ptr<GlobalBase> GlobalStoreSlots::MakeDrestle(Global& root) {
    // Works on a copy, because the defaults below capture this root. Left in the process-wide
    // services, they would outlive it and be found by the next root.
    GlobalDrestle::Services services = Global::Services().drestle;
    // A clock or language source already set by the services wins; the root's own fills in only an
    // unset one.
    if (!services.serverClock) services.serverClock = [&root] { return root.ServerClock(); };
    if (!services.gameLanguage) services.gameLanguage = [&root] { return root.Languages().GetGameLanguage(); };
    return std::make_unique<GlobalDrestle>(std::move(services));
}

// Build only constructs this store; it calls neither OnAwake nor OnStart on it.
std::unique_ptr<GlobalBase> GlobalStoreSlots::MakeServerNotification(Global& root) {
    GlobalServerNotification::Services services;
    services.currentScene = [&root] { return root.Scene().CurrentScene(); };
    services.checkServiceAvailable = [] {
        // Looked up at each call, so a hook replaced through SetServices takes effect without
        // rebuilding the store.
        if (const auto& check = Global::Services().checkServiceAvailable) check();
    };
    return std::make_unique<GlobalServerNotification>(root.Contents(), std::move(services));
}

// The stores live inside the root, so the hooks may hold it.
GlobalMyInfo::Services Global::MyInfoServices() {
    GlobalMyInfo::Services s;
    s.unscaledTime = UnscaledSecondsSinceStart;
    s.userAgent = [this]() -> GameServerRequests* {
        // Gives the server only while a session is ready. An unset session hook counts as no
        // session and gives null.
        return _services.hasGameServerSession && _services.hasGameServerSession() ? _server : nullptr;
    };
    s.setDisplayedValue = [this](ControllerType counter, std::int32_t value) {
        if (_services.setDisplayedValue) _services.setDisplayedValue(counter, value);
    };
    s.addDisplayedValue = [this](ControllerType counter, std::int32_t value, bool immediate) {
        if (_services.addDisplayedValue) _services.addDisplayedValue(counter, value, immediate);
    };
    s.locationView = [this] {
        LocationView view;
        if (_scene) view.mainScene = _scene->CurrentMainScene();
        return view;
    };
    s.serverClock = [this] { return _clock ? _clock->ServerClock() : std::nullopt; };
    // The root's small loading indicator.
    s.waitingIndicator = [this](bool on) {
        // The indicator is built after MyInfo and dropped before it, so this can be null at either
        // end of the root's life.
        if (!_indicator) return;
        if (on) {
            _indicator->Show(INDICATOR_TYPE::MINI, false);
        } else {
            _indicator->Hide();
        }
    };
    return s;
}

// ---- Memory ----

void Global::MemClean() {
    // Listeners are told first, so that they can let go of assets before the unused ones are
    // cleaned.
    _memCleaning.OnNext();
    MemCleanUnusedAssets();
}

void Global::MemCleanUnusedAssets() {
    // The engine stand-in keeps no unreferenced assets and collects nothing.
}

// ---- Application events ----

void Global::OnCancelAllLocalNotifications() { platform::LocalNotifications().CancelAllLocalNotifications(); }

void Global::OnApplicationPause(bool paused) {
    // Cancelling comes first: the other way round it would remove the notification just
    // registered. On resume only the cancel runs.
    OnCancelAllLocalNotifications();
    if (paused) OnRegisterLocalNotification();
    // The cast gives null for an empty Friend slot or a store without pause handling, and the
    // event then passes it by.
    if (auto* handler = dynamic_cast<ApplicationPauseHandler*>(_friend.get())) handler->OnApplicationPause(paused);
}

void Global::OnApplicationFocus(bool focused) {
    // Losing the focus registers nothing; that is left to pause and quit.
    if (focused) OnCancelAllLocalNotifications();
}

void Global::ApplicationQuit() {
    OnCancelAllLocalNotifications();
    OnRegisterLocalNotification();
}

void Global::OnRegisterLocalNotification() {
    PlayerDataAccess* player = MyInfoData();
    // Nothing is registered when the hearts are full within the threshold or sooner.
    if (player == nullptr || player->GetRemainingHeartFullTimeMilliseconds() <= HeartNotificationThresholdMs) return;
    // The permission answer may come after the root is destroyed. The callback therefore holds a
    // weak token and checks it before touching this root.
    std::weak_ptr<bool> alive = _alive;
    platform::LocalNotifications().EnablePushNotification([this, alive](bool enabled) {
        auto live = alive.lock();
        if (!enabled || !live || !*live) return;
        PlayerDataAccess* player = MyInfoData();
        if (player == nullptr) return;
        ITextLookup* texts = Error::TextLookup();
        // Without a text lookup the key itself is shown as the title, and likewise for the
        // message.
        const std::string title = texts != nullptr ? texts->GetText(Popup_HeartShop, HeartFullTitleKey) : HeartFullTitleKey;
        const std::string body =
            texts != nullptr ? texts->GetText(Popup_HeartShop, HeartFullMessageKey) : HeartFullMessageKey;
        // Read again: the answer may come later. Held to what the platform takes.
        const std::int64_t delay = std::clamp<std::int64_t>(player->GetRemainingHeartFullTimeMilliseconds(), 0,
                                                            std::numeric_limits<std::int32_t>::max());
        // The clamp above makes this cast exact: the longest delay is 2147483647 ms, just under 25
        // days, and a negative remainder becomes 0.
        platform::LocalNotifications().RegisterLocalNotification(title, body, "UTC", static_cast<std::int32_t>(delay));
    });
}

// ---- App review ----

bool Global::IsShowFirstAppReview() const {
    const PlayerDataAccess* player = MyInfoData();
    // An unset preference reads as true, so a fresh install counts as not yet asked. This only
    // reads the flag; clearing it is up to the caller.
    return player != nullptr && player->IsEnableAppReview() &&
           AdvancedPlayerPrefs::GetBool(PrefKeys::MARKET_REVIEW_FIRST, true) && player->IsVisiableReviewPopup();
}

bool Global::IsShowFirstAppReviewMultiStage() const {
    const PlayerDataAccess* player = MyInfoData();
    // Build makes _scene in every mode, so it needs no null check here.
    return player != nullptr && _scene->PreviouslyScene == SCENE_TYPE::PuxmGameScene &&
           AdvancedPlayerPrefs::GetBool(PrefKeys::MARKET_REVIEW_FIRST, true) &&
           player->IsConditionAppReviewMultiWinCount();
}

bool Global::IsShowReservedAppReview() const {
    const PlayerDataAccess* player = MyInfoData();
    if (player == nullptr || !player->IsEnableAppReview()) return false;
    if (AdvancedPlayerPrefs::GetBool(PrefKeys::MARKET_REVIEW_DONE, false)) return false;
    const std::string next = AdvancedPlayerPrefs::GetString(PrefKeys::MARKET_REVIEW_NEXT_DATE, "");
    // No date means that ReserveNextAppReivew has not run since the preferences were last empty.
    if (next.empty()) return false;
    const auto due = ParseReviewDate(next);
    // Text that does not parse counts as not due. The comparison is strict: reserved on the 1st at
    // 10:00:00, the review is due on the 8th from 10:00:01.
    return due && *due < LocalWallSeconds();
}

void Global::ReserveNextAppReivew() {
    // 7 days are 604800 seconds, added to local wall-clock time. IsShowReservedAppReview compares
    // in the same local frame, so a change of the device's time zone shifts the due moment.
    const std::int64_t due = LocalWallSeconds() + std::int64_t{kReviewDelayDays} * 86400;
    AdvancedPlayerPrefs::SetString(PrefKeys::MARKET_REVIEW_NEXT_DATE, ReviewDateText(due));
}

void Global::DeleteUserData() {
    // A failed save is logged and the logout still follows. With the preferences gone their
    // defaults apply again, so MARKET_REVIEW_FIRST reads as true.
    if (!AdvancedPlayerPrefs::DeleteAll()) CLog::WRN("user data deletion: the preferences could not be saved");
    if (_services.logoutSocialLinks) _services.logoutSocialLinks();
}

// ---- Server clock ----

void Global::SynchronizeServerClock(ServerClockSynchronizer::SyncCallback callback) {
    // Build always creates _clock, so it can be used unchecked once the root exists.
    _clock->Synchronize(std::move(callback));
}

void Global::RequestServerClock(ServerClockSynchronizer::RequestCallback callback) {
    _clock->Request(std::move(callback));
}

}  // namespace tavor
