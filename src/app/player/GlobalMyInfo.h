#pragma once
// The signed-in player's own state: user number and location, the wallet
// (coins, total, paid and free diamonds, doctor medals, hearts and their due
// times), owned game items, owned characters with ranks and costumes, the
// characters equipped per game mode, versus and profile figures, and the
// one-time offers bought on this device. The game server is the authority:
// the store is filled from the login reply and every reply that carries the
// wallet, and applies rewards locally so screens show the result at once.
//
// The wallet, grant, inventory and rank-up rules are those of
// proto/WalletRules.h; this store keeps their results in observable
// properties that screens watch. Pulses (`updateProperty`, `updateGameItem`)
// are set to true and at once back to false, so watchers see one true.
//
// Heart due times are whole seconds of the unscaled application clock, kept
// as 64-bit values: the server sends seconds left, and a large value added
// to the clock must not overflow.
//
// The store is the root's door to the player data (`PlayerDataAccess`): the
// root's hearts-full notification and app-review rules read it, and the play
// session reads the equipped characters and writes the versus result into
// it, all on the fields below.
//
// Threading and re-entrancy: main thread only. Subscribers of the observable
// properties run inside the call that changes them. The location signal is
// sent from inside the change of `Location`; the nickname push arrives from
// the request API's pump. The request API handed out by `Services::userAgent`
// must outlive the listening that `StartListen` sets up (`EndListen`, also
// run by the destructor, removes it).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "User.pb.h"
#include "app/player/CharacterBadgeRequests.h"
#include "app/root/GameServerRequests.h"
#include "app/root/GlobalBase.h"
#include "app/player/BadgeData.h"
#include "app/player/LeagueBoxData.h"
#include "app/play/SingleGameInfo.h"
#include "app/root/PlayerDataAccess.h"
#include "app/scene/SceneType.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/BadgeRules.h"
#include "proto/rules/PuxEvent.h"
#include "proto/rules/ServerClockText.h"
#include "proto/rules/WalletRules.h"

namespace tavor {

class GlobalMaster;

// The social login of the client framework (not the protocol's enum).
enum class SnsType : std::int32_t { ZINNET = 0, FACEBOOK = 1 };

// The navigation bar's counters.
enum class ControllerType : std::int32_t { Coin = 0, Diamond = 1 };

// What the location after a closed screen depends on: the current main
// scene and which of the popups that carry a location are open.
struct LocationView {
    SCENE_TYPE mainScene = SCENE_TYPE::NONE;
    bool stageReadyOpen = false;
    bool scoutOpen = false;
    bool buddyOpen = false;
    bool eventOpen = false;  // the event-stage or the virus-removal event popup
};

// The location after a screen closed, first match wins: in the lobby or the
// single-player game the open stage-ready, scout, buddy or event popup, else
// World or Single; in the versus lobby the scout or buddy popup, else Multi;
// in the versus game MultiGamePlay; anywhere else World.
proto::UserLocationCode LocationAfterClose(const LocationView& view);

class GlobalMyInfo final : public GlobalBase, public PlayerDataAccess, public HookOwner {
public:
    static constexpr std::int32_t ITEM_MAX_COUNT = kInventoryLimit;
    // The tutorial step that opens versus play; until it is clear no
    // hearts-full notification is scheduled.
    static constexpr std::int32_t MultiOpenTutorialEventId = 20091;

    struct Services {
        // Unscaled application seconds since start; the engine's when empty.
        std::function<double()> unscaledTime;
        // Required from here to `heartIntervalEvent`, and the indicator.
        // The game-server request API while a user agent exists, else null.
        std::function<GameServerRequests*()> userAgent;
        // The navigation bar: show a value at once; add a value at once
        // (immediate) or keep it for the bar's gain animation.
        std::function<void(ControllerType, std::int32_t value)> setDisplayedValue;
        std::function<void(ControllerType, std::int32_t value, bool immediate)> addDisplayedValue;
        // The current scene and popups, for `PrevLocation`.
        std::function<LocationView()> locationView;
        // The root's server clock (UTC now); none before it is set.
        std::function<std::optional<ServerTime>()> serverClock;
        // The tutorial progress: whether a tutorial step is clear (the
        // hearts-full notification waits for the versus tutorial).
        std::function<bool(std::int32_t eventId)> isClearTutorial;
        // The timed events: the heart interval (seconds) of the heart-interval
        // event open now at the server clock; none without such an event.
        std::function<std::optional<std::int32_t>()> heartIntervalEvent;
        // The realtime connection is up and the user agent logged in, for
        // the character and badge requests; unset: while a user agent exists.
        std::function<bool()> isConnected;
        std::function<bool()> isLoggedIn;
        // The small waiting indicator on (true) and off.
        std::function<void(bool)> waitingIndicator;

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    struct CharacterData {
        struct Info {
            proto::CharacterData data;
            std::vector<std::int32_t> costumList;  // owned CharacterCostumeType values
        };
        // Slots by CharacterSlotType: the doctor, then two assistants.
        using Equip = CharacterEquip;

        std::map<proto::CharacterCode, Info> info;
        std::array<Equip, 3> equip;  // by GameMode: None, Single, Multi
    };

    // One owned character as the analytics service sees it.
    struct UlmeterCharacterData {
        proto::CharacterCode characterCode = proto::CHARACTER_CODE_NONE;
        std::int32_t rank = 0;
        bool singleEquip = false;
        bool multiEquip = false;
        bool equipRareCostume = false;

        void Init(proto::CharacterCode code, std::int32_t r);
        friend bool operator==(const UlmeterCharacterData&, const UlmeterCharacterData&) = default;
    };

    // The master data must outlive the store.
    GlobalMyInfo(const GlobalMaster& master, Services services);
    ~GlobalMyInfo() override;
    GlobalMyInfo(const GlobalMyInfo&) = delete;
    GlobalMyInfo& operator=(const GlobalMyInfo&) = delete;

    // Keeps the root, reports each new location to the server while a user
    // agent exists, and empties the characters.
    void OnAwake(Global* global) override;

    std::string HookOwnerName() const override { return "GlobalMyInfo"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // ---- Identity and location ----
    // The field, or while it is 0 the preference "tavor.un" (0 when empty or
    // not a decimal number). Setting writes both.
    std::int64_t UserNo() const;
    void SetUserNo(std::int64_t userNo);
    engine::ReactiveProperty<proto::UserLocationCode>& Location() { return _location; }
    // Sets the location from `LocationAfterClose` of the current view.
    void PrevLocation();
    // ZINNET when the text is "ZINNET" in any case, else FACEBOOK.
    void SetMainSnsType(std::string_view text);
    // The administrator's nickname-change push, on the current user agent.
    void StartListen();
    void EndListen();
    void OnNickChangedByAdminRes(const proto::NickChangedByAdminSig& sig);

    // ---- Login ----
    // Fills the store from a login reply in the login's order: saved
    // purchases, user number, nickname, thumbnail, rating and league grade,
    // main social login, app-review switch, items, wallet (`isRelogin` keeps
    // coins, diamonds and medals), league-box keys (unless the play session
    // already took a key), best grade, rating and streak, the review count,
    // owned characters with their costumes, the equip slots of single and
    // versus play, and the badges; the single-player worlds become the
    // reply's and the world-map coins its record (the stage tables follow
    // the master data, `singleGameInfo.SetStageMap`).
    void SetLoginData(const proto::GameLoginRes& res, bool isRelogin, bool playSessionTookBoxKey);

    // ---- Wallet ----
    // A missing record is reported ("No user property data") and changes
    // nothing. Unless relogin, diamonds, free and paid diamonds, coins and
    // medals are set and diamonds and coins shown on the bar; hearts and
    // their due times always (from seconds left to absolute due times).
    void SetPropertyInfo(const proto::UserPropertyData* data, bool isRelogin);
    // Keeps the split as the previous one, applies as a first login, pulses.
    void UpdatePropertyInfo(const proto::UserPropertyData& data);
    // The server's wallet push: `UpdatePropertyInfo` with its record; without
    // one the fault is reported ("No user property data") and the wallet stays.
    void OnSyncPropertySig(const proto::SyncPropertySig& sig);
    // Keeps the split, then total and free diamonds (paid = total - free);
    // the total goes to the bar.
    void UpdateDiamonadInfo(std::int32_t totalDiamonds, std::int32_t freeDiamonds);
    // The coin total as the server or a local gain gives it, shown on the bar.
    void SetCoinTotal(std::int32_t total);
    std::int32_t PaidDiamonds() const { return _paidDiamonds; }
    std::int32_t FreeDiamonds() const { return _freeDiamonds; }
    std::int32_t PrevPaidDiamonds() const { return _prevPaidDiamonds; }
    std::int32_t PrevFreeDiamonds() const { return _prevFreeDiamonds; }

    // ---- Items ----
    const proto::ItemData* GetItem(proto::ItemCode code) const override;
    std::int32_t GetItemQuantity(proto::ItemCode code) const;
    // Inserts the item, or replaces the held one's quantity.
    void AddItem(proto::ItemCode code, const proto::ItemData& item) override;
    // Replaces every item; an empty map is reported ("No item data list")
    // and the held items stay.
    void SetItemData(const google::protobuf::Map<std::int32_t, proto::ItemData>& items);
    // Game items only: sets the held quantity (or inserts) and pulses.
    void ReplaceItemQuantityOnlyGameItem(const proto::ItemData& item);
    void ReplaceItemQuantityOnlyGameItem(const proto::RewardData& reward);
    // Whether receiving the quantity passes the limit of 99: count hearts
    // (code 0) by the hearts held, coins, diamonds and medals never, other
    // kinds by the held quantity of the code.
    bool GetIsFullItemInventory(proto::ItemType type, proto::ItemCode code, std::int32_t additinalQuantity) const;

    // ---- Rewards ----
    // Applies one reward: coins, diamonds (as free diamonds), count hearts
    // (not while unlimited hearts run) and medals unless `ignoreProperty`
    // (the reply's wallet brings them); game items and characters always.
    // The bar shows added coins and diamonds at once with
    // `isRefreshGNB_CoinAndDiamond`, else keeps them for its animation. Null
    // and unknown kinds change nothing.
    void ApplyRewardItem(const proto::ItemData* item, bool ignoreProperty, bool isRefreshGNB_CoinAndDiamond);
    void ApplyRewardItem(const proto::RewardData& reward, bool isRefreshGNB_CoinAndDiamond);
    void ApplyRewardItem(const PuxEventRewardItem& reward, bool ignoreProperty, bool isRefreshGNB_CoinAndDiamond);
    // Adds copies of a character of the master table: a first copy makes it
    // rank 1, copies fill the rank-up gauge, ranks rise up to 5. A quantity
    // of 0 or less, or a code without an entry, changes nothing.
    void AddRewardCharacter(proto::CharacterCode code, std::int32_t quantity);

    // ---- Characters ----
    // Only the entry for None, and every slot of every mode empty.
    void InitCharacter();
    // An entry (rank 0) for every character of the master table not held yet.
    void SetMasterDataCharacter();
    bool HasCharacter(proto::CharacterCode code) const;
    bool IsEquippedCharacter(proto::GameMode mode, proto::CharacterCode code) const;
    // The first slot holding the code, else SLOT_TYPE_MAX.
    proto::CharacterSlotType GetCharacterEquipSlot(proto::GameMode mode, proto::CharacterCode code) const;
    // The character in a slot; an empty record for a slot or mode out of range.
    proto::CharacterData GetCharacter(proto::GameMode mode, proto::CharacterSlotType slot) const;
    // The mode's slots; null for a mode out of range.
    const CharacterData::Equip* GetAllCharacter(proto::GameMode mode) const override;
    const CharacterData::Info* GetCharacterInfo(proto::CharacterCode code) const;
    // 0 for a code without an entry.
    std::int32_t GetCharacterRank(proto::CharacterCode code) const override;
    bool HasCostume(proto::CharacterCode code) const;
    static proto::CharacterType GetCharacterType(proto::CharacterCode code);
    // 0 for ranks 1 and 2 (and below), 1 for 3 and 4, 2 from 5.
    static std::int32_t GetCharacterGrade(std::int32_t rank);
    std::int32_t GetMaxRankCharacterCount() const;
    std::int32_t GetOwnedCharacterCount() const;
    // The mode's slots filled from the front: doctors (and an empty first
    // slot) with `isMain`, else assistants (and empty second and third slots).
    std::array<proto::CharacterCode, 3> CurEquippedCharacter_FromMulti(proto::GameMode mode, bool isMain) const;
    // Replaces the snapshot with every owned character.
    void SaveCurrentCharacters(std::map<proto::CharacterCode, UlmeterCharacterData>& snapshot) const;
    const CharacterData& character() const { return _character; }

    // Applies a server's record of the player's characters (the login's, or
    // a confirmed slot change's): each listed character with its costumes (an
    // empty list without an entry), then the slots of single and versus play
    // that the record names. The slot-change bookkeeping takes the slots as
    // the server's.
    void SetOwnedCharacters(const proto::OwnedCharactersData& owned);
    // What the server last said each slot holds, by mode and slot; the
    // character-slot changes roll back to it.
    proto::CharacterCode ServerSlot(proto::GameMode mode, proto::CharacterSlotType slot) const;
    void SetServerSlot(proto::GameMode mode, proto::CharacterSlotType slot, proto::CharacterCode code);
    // Sets a slot as shown to the player; false for a mode or slot out of
    // range.
    bool SetSlot(proto::GameMode mode, proto::CharacterSlotType slot, proto::CharacterCode code);
    // The character's current costume; false without an entry.
    bool SetCurrentCostume(proto::CharacterCode code, proto::CharacterCostumeType costume);
    // A draw's outcome for a character (its entry made when missing): rank
    // and gauge; a costume other than NONE joins the owned costumes (once)
    // and becomes the current one.
    void SetCharacterProgress(proto::CharacterCode code, std::int32_t rank, std::int32_t rankUpGauge,
                              proto::CharacterCostumeType costume);

    // The slot, costume and badge changes the player makes.
    CharacterBadgeRequests& Requests() { return *_requests; }

    // ---- Badges ----
    // Rebuilds the badges from a login reply's list, in order.
    void SetBadgeInfo(const google::protobuf::RepeatedPtrField<proto::UserBadgeData>& list);
    // Held badges in order of first arrival, without BADGE_TYPE_NONE.
    std::vector<proto::UserBadgeData> GetBadgeDataList() const { return badge.List(); }
    // The worn badge becomes the type (0: none; see BadgeData::SetBadgeType).
    void SetWornBadge(std::int32_t badgeType) { badge.SetBadgeType(static_cast<proto::BadgeType>(badgeType)); }
    // Clears the badge's isNew mark.
    void SetBadgeDirty(std::int32_t badgeType) { badge.SetDirty(static_cast<proto::BadgeType>(badgeType)); }

    // ---- Saved purchases (preference "tavor.purchase.list") ----
    static std::string ConvertPurchaseKey(std::string_view sku, std::int32_t saleRound);
    void LoadSavedPurchaseList();
    void SavePurchaseItem(std::string_view sku, std::int32_t saleRound);
    bool CheckSavedPurchaseItem(std::string_view sku, std::int32_t saleRound) const;
    const std::vector<std::string>& SavedPurchases() const { return _savedPurchases; }

    // ---- Hearts ----
    // Milliseconds until the hearts are full, in 64 bits: 0 without a user
    // number, heart table or server clock, before the versus-opening
    // tutorial step is clear, at or above the maximum, or while a
    // heart-interval event is open. Otherwise the hearts still missing after
    // the next one, at the table's interval, plus the wait for the next one
    // (none when it is already due).
    std::int64_t GetRemainingHeartFullTimeMilliseconds() const override;
    // Seconds per heart now: the open heart-interval event's, else the heart
    // table's (0 without one).
    std::int32_t HeartTimeInterval() const;
    bool HasEventHeartTimeInterval() const;

    // ---- Daily reset ----
    // The daily counts reset at `SystemBaseData.countResetBaseTime` seconds
    // after midnight UTC (taken modulo a day). The next reset is cached in
    // `targetResetTime`: the first query after the cache is empty fixes it
    // from the time it is given (that day's reset time, or the next day's
    // when it is earlier than the time; a reset equal to the time is still
    // ahead) and later queries answer the cache until a check passes it.
    // Every form answers nothing (the check false) for an empty time or
    // without the system table.
    std::optional<ServerTime> GetTargetResetTime(std::optional<ServerTime> time);
    std::optional<Ticks> GetRemainingCountResetTime(std::optional<ServerTime> time);
    // True when the cached reset is earlier than the time; the cache then
    // moves to the next reset after the time, so days missed during a long
    // pause count once.
    bool CheckRemainingResetTime(std::optional<ServerTime> time);
    // A one-second timer on the engine's unscaled clock that checks the
    // server clock and publishes one `EventDailyLimitResetMessage` per reset
    // passed; replaces a running one. It stops with Unregister or the store.
    void RegisterCountResetTimer();
    void UnregisterCountResetTimer();
    bool IsCountResetTimerRunning() const { return !eventResetTimerDisposable.IsDisposed(); }
    const std::optional<ServerTime>& targetResetTime() const { return _targetResetTime; }

    // ---- App review ----
    void SetMultiReviewWinCount(std::int32_t winCount, bool isWin);
    void ResetMultiReviewWinCount() { multiReviewWinCount = 0; }
    bool IsConditionAppReviewMultiWinCount() const override { return multiReviewWinCount > 2 && bLastMultiWin; }
    bool IsEnableAppReview() const override { return enableAppReview.Value(); }
    // The single-player progress's rule.
    bool IsVisiableReviewPopup() const override { return singleGameInfo.IsVisiableReviewPopup(); }

    // ---- A versus result (the play session) ----
    void SetMmrPoints(std::int32_t points) override { mmrPoints.SetValue(points); }
    // Counted as free diamonds, like every rewarded diamond, so that the
    // paid part stays the total minus the free one; the split before is kept
    // as the previous one.
    void AddDiamonds(std::int32_t amount) override;
    // Whatever the heart kind and unlimited period: the result grants them.
    void AddHearts(std::int32_t amount) override;
    void AddDoctorMedals(std::int32_t amount) override;
    void AddGainBadge(const proto::UserBadgeData& badge) override { gainBadgeList.push_back(badge); }
    void SetLeagueGrade(std::int32_t grade) override { leagueGrade.SetValue(grade); }

    // ---- Observable state ----
    engine::ReactiveProperty<std::int32_t> diamonds;
    engine::ReactiveProperty<std::int32_t> coins;
    engine::ReactiveProperty<std::int32_t> doctorMedals;
    engine::ReactiveProperty<std::int32_t> hearts;
    engine::ReactiveProperty<std::int64_t> remainingHeartTime;
    engine::ReactiveProperty<std::int64_t> remainingHeartUnlimitedTime;
    engine::ReactiveProperty<std::int32_t> multiBoxKey;
    engine::ReactiveProperty<bool> updateProperty;
    engine::ReactiveProperty<bool> updateGameItem;
    engine::ReactiveProperty<std::string> nickname;
    engine::ReactiveProperty<std::string> thumbnail;
    engine::ReactiveProperty<std::int32_t> mmrPoints;
    engine::ReactiveProperty<std::int32_t> leagueGrade;
    SnsType mainSns = SnsType::ZINNET;
    engine::ReactiveProperty<std::string> country;
    engine::ReactiveProperty<bool> enableAppReview;
    engine::ReactiveProperty<bool> waitForAppReview;
    engine::ReactiveProperty<std::int32_t> receivedHeartsCount;
    engine::ReactiveProperty<std::int32_t> maxHeartsCount;
    engine::ReactiveProperty<std::int32_t> maxMmrPoints;
    engine::ReactiveProperty<std::int32_t> maxLeagueGrade;
    engine::ReactiveProperty<std::int32_t> maxWinSuccessive;
    std::int32_t multiReviewWinCount = 0;
    bool bLastMultiWin = false;
    engine::ReactiveProperty<std::string> nicknameChangedReason;
    bool splashLogoAssetDownloadFlag = false;
    // Badges gained by the last results, waiting for the badge-gain screens.
    std::vector<proto::UserBadgeData> gainBadgeList;
    BadgeData badge;
    LeagueBoxData leagueBoxData;
    // The player's single-player progress; reads the master data above.
    SingleGameInfo singleGameInfo;

private:
    WalletState Wallet() const;
    void SetWallet(const WalletState& wallet);
    // One grant of coins, diamonds, hearts or medals to the wallet by the
    // wallet rules; false when the rules add nothing.
    bool GrantToWallet(proto::ItemType type, std::int32_t id, std::int32_t quantity, bool ignoreProperty);
    void ShowBalances();
    double Now() const;
    std::int64_t NowSeconds() const;
    RankRowLookup RankRowsOf(proto::CharacterCode code) const;
    bool MakeTargetResetTime(ServerTime time);
    static void Pulse(engine::ReactiveProperty<bool>& pulse);
    bool ValidSlot(proto::GameMode mode, proto::CharacterSlotType slot) const;
    void WriteSavedPurchaseList() const;

    const GlobalMaster& _master;
    Services _services;
    std::int64_t _userNo = 0;
    engine::ReactiveProperty<proto::UserLocationCode> _location{proto::LOCATION_NONE};
    std::map<std::int32_t, proto::ItemData> _itemData;
    std::int32_t _freeDiamonds = 0;
    std::int32_t _paidDiamonds = 0;
    std::int32_t _prevFreeDiamonds = 0;
    std::int32_t _prevPaidDiamonds = 0;
    engine::Subscription _disposeLocation;
    std::vector<std::string> _savedPurchases;  // in the order they were added
    CharacterData _character;
    // By GameMode and slot, like `_character.equip`.
    std::array<std::array<proto::CharacterCode, 3>, 3> _serverSlots{};
    std::unique_ptr<CharacterBadgeRequests> _requests;
    GameServerRequests* _listeningAgent = nullptr;
    GameServerRequests::SubscriptionId _nickListener = 0;
    std::optional<ServerTime> _targetResetTime;
    engine::Subscription eventResetTimerDisposable;
};

}  // namespace tavor
