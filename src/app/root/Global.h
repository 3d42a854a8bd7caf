#pragma once
// The application's root: made on the first `Inst()`, it builds every store
// in a fixed order, tells each of the root (`OnAwake`) and, one frame later,
// starts them (`OnStart`) and becomes `Available`. It answers the
// application's pause, focus and quit events (local notifications), holds
// the server clock, the app-review rules, memory cleaning for scene switches,
// deletion of the user's stored data and a list shuffle.
//
// Construction order: Resources, Scene, PlayInfo, Master, MyInfo,
// ClientTable, OfflineData, Indicator, Friend, Drestle, ServerNotification,
// NotificationBadge, SpecialOffers, BonusStage; each of the last three is
// awakened right after its own construction. Then awake: Drestle, Friend,
// Resources, Scene, PlayInfo, Master, MyInfo, OfflineData, ClientTable,
// Indicator. Start (one frame later): Resources, Scene, PlayInfo, MyInfo,
// Master, OfflineData, ClientTable, Indicator, Friend, Drestle,
// NotificationBadge, SpecialOffers, BonusStage; then all local notifications
// are cancelled and the root is available. The server-notification store is
// neither awakened nor started.
//
// Stores of other parts of the client come through `GlobalServices::slots`:
// an empty slot has no store, and its hooks are skipped. The player data
// (`GlobalMyInfo`, on the root's master data and services) and the client
// tables (`GlobalTable`) fill their slots unless told otherwise.
//
// The root's neighbours (the game server, the interface, assets and social
// layers) come through `GlobalServices`, set before the first `Inst()`.
//
// Threading and re-entrancy: main thread only. While the root is being built
// it is not reachable through `Inst()` (a programming error, thrown):
// stores get it as the argument of `OnAwake`. Start hooks and everything
// later may use `Inst()`. Event handlers run in the engine's delivery of the
// application events at the start of a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/stores/ContentManagement.h"
#include "app/root/GameServerRequests.h"
#include "app/root/GlobalBase.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "app/root/GameLanguages.h"
#include "app/root/RandomSource.h"
#include "app/stores/GlobalDrestle.h"
#include "app/stores/GlobalFriend.h"
#include "app/time/ServerClockSynchronizer.h"
#include "engine/tasks/Lifetime.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/RequiredHooks.h"
#include "foundation/Singleton.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

class GlobalIndicator;
class GlobalObject;
class GlobalPlayInfo;
class GlobalResources;
class GlobalScene;

// The stores that other parts of the client provide. Each factory makes its
// store when the root is built, in the root's construction order, given the
// root under construction (its stores built so far are there; `Inst()` is
// not); unset, the slot stays empty. Every slot is required: the game has
// each of these stores.
struct GlobalStoreSlots {
    using Factory = std::function<std::unique_ptr<GlobalBase>(Global& root)>;
    // The real stores of the slots that have one.
    static std::unique_ptr<GlobalBase> MakeMyInfo(Global& root);
    static std::unique_ptr<GlobalBase> MakeClientTable(Global& root);
    static std::unique_ptr<GlobalBase> MakeOfflineData(Global& root);
    static std::unique_ptr<GlobalBase> MakeBonusStage(Global& root);
    static std::unique_ptr<GlobalBase> MakeServerNotification(Global& root);
    static std::unique_ptr<GlobalBase> MakeDrestle(Global& root);
    static std::unique_ptr<GlobalBase> MakeFriend(Global& root);

    // The player data (GlobalMyInfo); the root reads it through
    // PlayerDataAccess when the store implements it.
    Factory MyInfo = MakeMyInfo;
    // The built-in client tables (GlobalTable); loaded from the engine's
    // resources with the scene-object switch on, else empty.
    Factory ClientTable = MakeClientTable;
    // Offline data and storage (GlobalOfflineData), below the engine's
    // persistent data folder.
    Factory OfflineData = MakeOfflineData;
    // Server notices (GlobalServerNotification), on the root's content
    // versions, scene flow and the services' service check; never awakened
    // or started.
    Factory ServerNotification = MakeServerNotification;
    // Promotion banners (GlobalDrestle), on the services' SDK binding, the
    // root's server clock and game language unless the binding sets them.
    Factory Drestle = MakeDrestle;
    // Friends (GlobalFriend), on the services' social layer; hears pause and
    // resume when it implements ApplicationPauseHandler.
    Factory Friend = MakeFriend;
    // Special offers (GlobalSpecialOffers); no default.
    Factory SpecialOffers;
    // Bonus stages (GlobalBonusStage), on the root's request API and master
    // data and the services' highest stage.
    Factory BonusStage = MakeBonusStage;

    void DeclareRequired(RequiredHooks& hooks) const;
};

struct GlobalServices {
    // ---- Game server ----
    // The request API; required (null: one that has no server, every
    // request answered with nothing). Must outlive the root.
    GameServerRequests* server = nullptr;
    // The game-server session exists (its user agent is there); required.
    std::function<bool()> hasGameServerSession;
    // Takes over when the server clock cannot be synchronised; required.
    std::function<void()> networkRecovery;
    // The service gate (maintenance and forced-update boxes) that a server
    // notice runs outside the game scenes; required.
    std::function<void()> checkServiceAvailable;
    // The platform account's support-inquiry check (notification badges);
    // required.
    GlobalNotificationBadge::InquiryCheck inquiryCheck;

    // ---- Player progress and languages ----
    // The main index of the player's highest single-player stage, none while
    // there is no progress yet (the bonus stage then refuses its request);
    // required.
    std::function<std::optional<std::int32_t>()> highestStageMainIndex;
    // The platform account SDK's and the text service's language hooks;
    // required.
    GameLanguages::Hooks languages;

    // ---- Device ----
    // Shuffles and retry jitter; unset: a generator of the root's own.
    RandomSource random;
    // The master-data cache file's key text (GlobalMaster::DeviceKeyText);
    // required: unset, no cache file is read or written.
    GlobalMaster::KeyTextSource masterKeyText;

    // ---- Layers above the root; each required ----
    // Clears the current UI camera (scene switches).
    std::function<void()> resetCameras;
    // The popup stack takes the back key (true) or not.
    std::function<bool()> popupBackKey;
    // The login scene's back key: the exit popup.
    std::function<void()> openExitPopup;
    // Loads an asset bundle from the bundle cache (the versus scenes' bundle).
    std::function<void(const std::string& bundle)> loadSceneAssetBundle;
    // The navigation bar's counters: show a value at once; add a value at
    // once (immediate) or keep it for the bar's gain animation (the player
    // data's balances, versus rewards).
    std::function<void(ControllerType, std::int32_t value)> setDisplayedValue;
    std::function<void(ControllerType, std::int32_t value, bool immediate)> addDisplayedValue;
    // The system manager can go back / goes back (before the popup stack).
    std::function<bool()> systemCanGoBack;
    std::function<void()> systemGoBack;
    // Logs out of the messenger and the Facebook links (user data deletion).
    std::function<void()> logoutSocialLinks;

    // ---- Social and promotion layers (the default friend and promotion
    // stores'); required while those slots keep their default factory ----
    GlobalFriend::Services friends;
    GlobalDrestle::Services drestle;

    // ---- Other stores ----
    GlobalStoreSlots slots;

    // ---- Diagnostics ----
    // Told "<Store>.construct", "<Store>.OnAwake" and "<Store>.OnStart" right
    // before each store is built or hooked, and "Available" at the end.
    // optional: a trace for tests; the running client traces nothing
    std::function<void(std::string_view step)> lifecycleTrace;

    // Its own hooks and, for the default friend and promotion stores, the
    // services passed on to them.
    void DeclareRequired(RequiredHooks& hooks) const;
    // Its own hooks only.
    void DeclareOwn(RequiredHooks& hooks) const;
};

class Global final : public Singleton<Global>, public HookOwner {
public:
    static constexpr const char* GlobalObjectPath = "Prefabs/Common/GlobalObject";
    static constexpr std::int64_t HeartNotificationThresholdMs = 5000;
    static constexpr const char* HeartFullTitleKey = "HeartFull_LocalPush_Title";
    static constexpr const char* HeartFullMessageKey = "HeartFull_LocalPush_Msg";
    static constexpr int Popup_HeartShop = 17;  // message file of the heart texts

    // The scene-object switch; true unless a test turns it off before the
    // root is made.
    static bool UseGameObejct;
    // The persistent scene object made at construction.
    static engine::Ref<GlobalObject> globalObject;

    // Before the first Inst().
    static void SetServices(GlobalServices services);
    static const GlobalServices& Services();

    // What the root's services lack. The stores that hold services of their
    // own (player data, friends, promotion banners, server notices, bonus
    // stages, the content versions and the server clock) answer for
    // themselves.
    std::string HookOwnerName() const override { return "Global"; }
    // The built stores answer for the services passed on to them.
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareOwn(hooks); }

    // The root; made on first use. Throws std::logic_error while the root is
    // being built.
    static Global& Inst();
    // Ends the root and its stores (the host, at its end; tests).
    static void Destroy();

    ~Global();

    bool Available = false;

    // ---- Stores ----
    GlobalResources& Resources() const { return *_resources; }
    GlobalScene& Scene() const { return *_scene; }
    // Null with the scene-object switch off.
    GlobalPlayInfo* PlayInfo() const { return _playInfo.get(); }
    GlobalMaster& Master() const { return *_master; }
    GlobalIndicator& Indicator() const { return *_indicator; }
    GlobalNotificationBadge& NotificationBadge() const { return *_notificationBadge; }
    // Slot stores; null while empty.
    GlobalBase* MyInfo() const { return _myInfo.get(); }
    GlobalBase* ClientTable() const { return _clientTable.get(); }
    GlobalBase* OfflineData() const { return _offlineData.get(); }
    GlobalBase* ServerNotification() const { return _serverNotification.get(); }
    GlobalBase* Drestle() const { return _drestle.get(); }
    GlobalBase* Friend() const { return _friend.get(); }
    GlobalBase* SpecialOffers() const { return _specialOffers.get(); }
    GlobalBase* BonusStage() const { return _bonusStage.get(); }
    // The player data's door, or null.
    PlayerDataAccess* MyInfoData() const;
    // What the player data gets from the root: the engine's unscaled clock,
    // the request API while the game-server session exists, the navigation
    // bar's hooks, the scene flow's main scene for the location, whether the
    // server clock is set, and the small loading indicator while a request
    // waits. The popups, tutorial progress, timed events and single-player
    // progress are not the root's: left unset.
    GlobalMyInfo::Services MyInfoServices();
    // The content versions the server notices announce.
    ContentManagement& Contents() { return _contents; }
    // The request API the stores use.
    GameServerRequests& Server() const { return *_server; }
    // Languages and countries.
    GameLanguages& Languages() { return _languages; }

    // Starts the stores (the start task calls it once).
    void OnStart();

    // Scene switches: tells the memory cleaners (the remote-image cache
    // among them), then the engine's unused-asset release.
    void MemClean();
    void MemCleanUnusedAssets();
    // Told at each MemClean.
    engine::Signal& MemCleaning() { return _memCleaning; }

    // ---- Application events ----
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);
    void ApplicationQuit();
    // Schedules the hearts-full notification when the rule allows it.
    void OnRegisterLocalNotification();
    void OnCancelAllLocalNotifications();

    // ---- App review ----
    bool IsShowFirstAppReview() const;
    bool IsShowFirstAppReviewMultiStage() const;
    bool IsShowReservedAppReview() const;
    void ReserveNextAppReivew();

    // Deletes the game's preference keys, then logs out of the social links.
    void DeleteUserData();

    // Shuffles in place (Fisher-Yates); a missing or empty list is left alone.
    template <class T>
    void ShuffleList(std::vector<T>* list) {
        if (list == nullptr || list->size() < 2) return;
        const auto count = static_cast<std::int32_t>(list->size());
        for (std::int32_t i = 0; i < count - 1; ++i) {
            const std::int32_t j = DrawInRange(_random, i, count);
            if (j != i) std::swap((*list)[static_cast<std::size_t>(i)], (*list)[static_cast<std::size_t>(j)]);
        }
    }

    // The root's random source (seeded as its services say).
    const RandomSource& Random() const { return _random; }

    // ---- Server clock ----
    // The server's UTC time now; empty until the first synchronisation and
    // after ClearServerClock.
    std::optional<ServerTime> ServerClock() const { return _clock->ServerClock(); }
    void SynchronizeServerClock(ServerClockSynchronizer::SyncCallback callback = {});
    void RequestServerClock(ServerClockSynchronizer::RequestCallback callback = {});
    void ClearServerClock() { _clock->Clear(); }
    engine::Subject<ServerTime>& OnServerClockSynchronized() { return _clock->OnServerClockSynchronized(); }
    ServerClockSynchronizer& ServerClockSync() const { return *_clock; }

private:
    friend class Singleton<Global>;
    Global();

    void Trace(std::string_view store, std::string_view step) const;
    void Build();
    void SetUpGlobalObject();
    engine::Task StartTask();

    const GlobalServices& _services;
    RandomSource _random;
    std::unique_ptr<GameServerRequests> _ownServer;  // when no server is given
    GameServerRequests* _server = nullptr;
    std::unique_ptr<ServerClockSynchronizer> _clock;
    GameLanguages _languages;
    ContentManagement _contents;

    std::unique_ptr<GlobalResources> _resources;
    std::unique_ptr<GlobalScene> _scene;
    std::unique_ptr<GlobalPlayInfo> _playInfo;
    std::unique_ptr<GlobalMaster> _master;
    std::unique_ptr<GlobalBase> _myInfo;
    std::unique_ptr<GlobalBase> _clientTable;
    std::unique_ptr<GlobalBase> _offlineData;
    std::unique_ptr<GlobalBase> _serverNotification;
    std::unique_ptr<GlobalIndicator> _indicator;
    std::unique_ptr<GlobalBase> _drestle;
    std::unique_ptr<GlobalNotificationBadge> _notificationBadge;
    std::unique_ptr<GlobalBase> _friend;
    std::unique_ptr<GlobalBase> _specialOffers;
    std::unique_ptr<GlobalBase> _bonusStage;

    engine::Signal _memCleaning;
    engine::Lifetime _events;  // the application-event subscriptions
    engine::TaskHandle _startTask;
    std::weak_ptr<const bool> _runnerAlive;
    // Read by late platform answers to tell whether the root still exists.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
