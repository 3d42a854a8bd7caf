// Sections: location; identity and login; badges; wallet; items; rewards;
// characters; saved purchases; hearts and app review; a versus result.
#include "app/player/GlobalMyInfo.h"

#include <algorithm>
#include <charconv>

#include "app/AsciiCase.h"
#include "app/master/GlobalMaster.h"
#include "app/PubSubSystem.h"
#include "app/player/SaturatingInt.h"
#include "app/time/UnScaledTime.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/logging/CLog.h"
#include "foundation/logging/ErrorReport.h"
#include "foundation/prefs/PrefKeys.h"
#include "foundation/values/Truncate.h"
#include "proto/rules/GameRuleConstants.h"
#include "proto/messages/MasterRowLookup.h"

namespace tavor {

namespace {

constexpr std::int32_t kMaxRank = kTopCharacterRank;

// Codes 1 to 35 count as doctors and 37 to 1057 as assistants; 36 and the empty code 0 fall in
// neither range, so callers must handle an empty slot themselves.
bool IsDoctor(std::int32_t code) { return code >= 1 && code <= 35; }
bool IsAssistantSlotCode(std::int32_t code) { return code >= 37 && code <= 1057; }

// Modes index arrays with one entry per mode, so a value outside 0 to 2 must be turned away before
// it is used.
bool ValidMode(proto::GameMode mode) { return mode >= 0 && mode < 3; }

}  // namespace

// ---- Location ----

proto::UserLocationCode LocationAfterClose(const LocationView& view) {
    // The open screens are tested in a fixed order and the first match wins: with both the
    // stage-ready and the scout screen open over the lobby, the result is SINGLE_READY. With none
    // open, the scene itself decides.
    const SCENE_TYPE scene = view.mainScene;
    if (scene == SCENE_TYPE::LobbyScene || scene == SCENE_TYPE::PuxsGameScene) {
        if (view.stageReadyOpen) return proto::SINGLE_READY;
        if (view.scoutOpen) return proto::SCOUT;
        if (view.buddyOpen) return proto::BUDDY;
        if (view.eventOpen) return proto::EVENT;
        return scene == SCENE_TYPE::LobbyScene ? proto::WORLD : proto::SINGLE;
    }
    // The stage-ready and event flags are not looked at in this scene.
    if (scene == SCENE_TYPE::PuxmMainScene) {
        if (view.scoutOpen) return proto::SCOUT;
        if (view.buddyOpen) return proto::BUDDY;
        return proto::MULTI;
    }
    if (scene == SCENE_TYPE::PuxmGameScene) return proto::MULTI_GAME_PLAY;
    return proto::WORLD;
}

void GlobalMyInfo::UlmeterCharacterData::Init(proto::CharacterCode code, std::int32_t r) {
    characterCode = code;
    rank = r;
    singleEquip = false;
    multiEquip = false;
    equipRareCostume = false;
}

// isConnected, isLoggedIn and unscaledTime are left out because the code that uses them has a
// fallback when they are unset.
void GlobalMyInfo::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("userAgent", userAgent)
        .Need("setDisplayedValue", setDisplayedValue)
        .Need("addDisplayedValue", addDisplayedValue)
        .Need("locationView", locationView)
        .Need("serverClock", serverClock)
        .Need("isClearTutorial", isClearTutorial)
        .Need("heartIntervalEvent", heartIntervalEvent)
        .Need("waitingIndicator", waitingIndicator);
}

GlobalMyInfo::GlobalMyInfo(const GlobalMaster& master, Services services)
    : singleGameInfo(master), _master(master), _services(std::move(services)) {
    InitCharacter();
    // The hooks are copied from the member, since the constructor's parameter has already been
    // moved from.
    _requests = std::make_unique<CharacterBadgeRequests>(
        *this, CharacterBadgeRequests::Services{.userAgent = _services.userAgent,
                                                .isConnected = _services.isConnected,
                                                .isLoggedIn = _services.isLoggedIn,
                                                .waitingIndicator = _services.waitingIndicator});
}

// The agent's subscription captures this object, so it has to end before the object does.
GlobalMyInfo::~GlobalMyInfo() { EndListen(); }

void GlobalMyInfo::OnAwake(Global* global) {
    GlobalBase::OnAwake(global);
    // A repeated awake would otherwise leave two subscriptions and send each location twice.
    _disposeLocation.Dispose();
    // The property notifies only on a change, so each distinct value goes out once.
    _disposeLocation = _location.SubscribeChanges([this](const proto::UserLocationCode& code) {
        // The agent is looked up at each change rather than kept. A location that changes while
        // there is none is not sent later.
        GameServerRequests* agent = _services.userAgent ? _services.userAgent() : nullptr;
        if (agent == nullptr) return;
        proto::UserLocationSigC sig;
        sig.set_locationcode(code);
        agent->Send(sig);
    });
    InitCharacter();
}

void GlobalMyInfo::PrevLocation() {
    // Without the hook an empty view is used, so the result follows from LocationView's defaults.
    _location.SetValue(LocationAfterClose(_services.locationView ? _services.locationView() : LocationView{}));
}

void GlobalMyInfo::SetMainSnsType(std::string_view text) {
    // Anything but "zinnet" in any letter case, an empty text included, counts as Facebook.
    mainSns = AsciiUpper(text) == "ZINNET" ? SnsType::ZINNET : SnsType::FACEBOOK;
}

void GlobalMyInfo::StartListen() {
    // Ends the earlier subscription first, so a second call does not leave two listeners.
    EndListen();
    GameServerRequests* agent = _services.userAgent ? _services.userAgent() : nullptr;
    if (agent == nullptr) return;
    // Remembered so that EndListen unsubscribes from the agent that holds the listener, even if
    // the hook returns another one by then. The agent must therefore still exist when EndListen
    // runs.
    _listeningAgent = agent;
    _nickListener = agent->Subscribe<proto::NickChangedByAdminSig>(
        [this](const proto::NickChangedByAdminSig& sig) { OnNickChangedByAdminRes(sig); });
}

void GlobalMyInfo::EndListen() {
    // A listener id of 0 means none, so calling this twice, or before StartListen, does nothing.
    if (_listeningAgent != nullptr && _nickListener != 0) _listeningAgent->Unsubscribe(_nickListener);
    _listeningAgent = nullptr;
    _nickListener = 0;
}

void GlobalMyInfo::OnNickChangedByAdminRes(const proto::NickChangedByAdminSig& sig) {
    nicknameChangedReason.SetValue(sig.reason());
}

// ---- Identity and login ----

std::int64_t GlobalMyInfo::UserNo() const {
    // The number of this session's login wins; before a login the stored one from an earlier run
    // serves. 0 means no player is known.
    if (_userNo != 0) return _userNo;
    const std::string text = AdvancedPlayerPrefs::GetSecureString(PrefKeys::UserNo);
    std::int64_t value = 0;
    // Parsing stops at the first character that is not a digit: "123a" reads 123 but ends before
    // the end of the text, and an empty text gives an error, so both return 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A stored text that is not wholly a decimal number counts as no number.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

void GlobalMyInfo::SetUserNo(std::int64_t userNo) {
    _userNo = userNo;
    AdvancedPlayerPrefs::SetSecureString(PrefKeys::UserNo, std::to_string(userNo));
}

// Spreads the login reply over the player data. The relogin flag matters only to the wallet.
// Fields set through SetValue notify their watchers at once, so a watcher that runs here can still
// read old values of whatever is set further down.
void GlobalMyInfo::SetLoginData(const proto::GameLoginRes& res, bool isRelogin, bool playSessionTookBoxKey) {
    LoadSavedPurchaseList();
    SetUserNo(res.userno());
    nickname.SetValue(res.nickname());
    thumbnail.SetValue(res.thumbnail());
    const auto& multi = res.progressstate().multiprogressstate();
    mmrPoints.SetValue(multi.mmrpoints());
    leagueGrade.SetValue(multi.leaguegrade());
    SetMainSnsType(res.mainsns());
    enableAppReview.SetValue(res.enableappreview());
    SetItemData(res.gameitemdatamap());
    // A null pointer stands for missing wallet data; SetPropertyInfo then reports the error and
    // keeps the old wallet, while the rest of the login still applies.
    SetPropertyInfo(res.has_propertydata() ? &res.propertydata() : nullptr, isRelogin);
    // When the play session has taken the box key, the present count stays and the reply's is
    // passed over.
    if (!playSessionTookBoxKey) multiBoxKey.SetValue(multi.leagueboxkeys());
    maxLeagueGrade.SetValue(multi.maxleaguegrade());
    maxMmrPoints.SetValue(multi.maxmmrpoints());
    maxWinSuccessive.SetValue(multi.maxwinsuccessive());
    ResetMultiReviewWinCount();
    const auto& single = res.progressstate().singleprogressstate();
    // Cleared first, because insert does not overwrite a world that is already there and would
    // keep worlds the reply no longer lists.
    singleGameInfo.worldInfo.clear();
    singleGameInfo.worldInfo.insert(single.worldmap().begin(), single.worldmap().end());
    singleGameInfo.worldCoin = res.worldcoin();
    // Writes both the shown slots and the server's slots, so changes still unconfirmed are hidden
    // until CharacterBadgeRequests::Resync shows them again.
    SetOwnedCharacters(res.ownedcharacters());
    SetBadgeInfo(res.badgedatalist());
}

// Merges rather than replaces: characters, modes and slots the data does not list keep what they
// had. Besides the login, a confirmed slot change comes through here when its reply carries the
// characters.
void GlobalMyInfo::SetOwnedCharacters(const proto::OwnedCharactersData& owned) {
    for (const auto& data : owned.characterlist()) {
        const auto code = data.charactercode();
        // Starts with no costumes, so a listed character without a costume entry loses the
        // costumes it had here.
        CharacterData::Info info{data, {}};
        const auto costumes = owned.charactercostumemap().find(code);
        if (costumes != owned.charactercostumemap().end()) {
            info.costumList.assign(costumes->second.costumlist().begin(), costumes->second.costumlist().end());
        }
        _character.info[code] = std::move(info);
    }
    // Only these two modes are read; the slots of the third keep their values.
    for (const auto mode : {proto::GAME_MODE_SINGLE, proto::GAME_MODE_MULTI}) {
        const auto slots = owned.equippedcharactermap().find(mode);
        if (slots == owned.equippedcharactermap().end()) continue;
        for (const auto& [slot, code] : slots->second.slotmap()) {
            // Slot numbers come from the server: only the three slots exist.
            if (slot < 0 || slot >= proto::SLOT_TYPE_MAX) {
                CLog::WRN("[GlobalMyInfo] equip slot ", slot, " of mode ", static_cast<int>(mode), " ignored");
                continue;
            }
            const auto character = static_cast<proto::CharacterCode>(code);
            _character.equip[mode].code[static_cast<std::size_t>(slot)].SetValue(character);
            // The server's copy is what a refused change is rolled back to, so it must follow each
            // slot the server reports.
            _serverSlots[mode][static_cast<std::size_t>(slot)] = character;
        }
    }
}

bool GlobalMyInfo::ValidSlot(proto::GameMode mode, proto::CharacterSlotType slot) const {
    return ValidMode(mode) && slot >= 0 && slot < proto::SLOT_TYPE_MAX;
}

proto::CharacterCode GlobalMyInfo::ServerSlot(proto::GameMode mode, proto::CharacterSlotType slot) const {
    // An invalid mode or slot reads as empty instead of indexing outside the arrays.
    if (!ValidSlot(mode, slot)) return proto::CHARACTER_CODE_NONE;
    return _serverSlots[static_cast<std::size_t>(mode)][static_cast<std::size_t>(slot)];
}

void GlobalMyInfo::SetServerSlot(proto::GameMode mode, proto::CharacterSlotType slot, proto::CharacterCode code) {
    if (ValidSlot(mode, slot)) _serverSlots[static_cast<std::size_t>(mode)][static_cast<std::size_t>(slot)] = code;
}

// Changes only the slot the player sees. The server's copy stays until SetServerSlot or
// SetOwnedCharacters, which is what makes a rollback possible.
bool GlobalMyInfo::SetSlot(proto::GameMode mode, proto::CharacterSlotType slot, proto::CharacterCode code) {
    if (!ValidSlot(mode, slot)) return false;
    _character.equip[static_cast<std::size_t>(mode)].code[static_cast<std::size_t>(slot)].SetValue(code);
    return true;
}

bool GlobalMyInfo::SetCurrentCostume(proto::CharacterCode code, proto::CharacterCostumeType costume) {
    // A character without an entry is refused, not created, unlike in SetCharacterProgress.
    const auto it = _character.info.find(code);
    if (it == _character.info.end()) return false;
    it->second.data.set_charactercostumetype(costume);
    return true;
}

void GlobalMyInfo::SetCharacterProgress(proto::CharacterCode code, std::int32_t rank, std::int32_t rankUpGauge,
                                        proto::CharacterCostumeType costume) {
    // Creates the entry when the character has none yet. Rank and gauge are new totals, not
    // amounts to add.
    auto& info = _character.info[code];
    info.data.set_charactercode(code);
    info.data.set_rank(rank);
    info.data.set_rankupgauge(rankUpGauge);
    // COSTUME_TYPE_NONE leaves both the owned costumes and the current one alone. Any other
    // costume becomes current, and joins the list only if it is not there, so repeating a call
    // adds no duplicate.
    if (costume != proto::COSTUME_TYPE_NONE) {
        if (std::find(info.costumList.begin(), info.costumList.end(), costume) == info.costumList.end()) {
            info.costumList.push_back(costume);
        }
        info.data.set_charactercostumetype(costume);
    }
}

// ---- Badges ----

// ---- Wallet ----

double GlobalMyInfo::Now() const {
    return _services.unscaledTime ? _services.unscaledTime() : UnscaledSecondsSinceStart();
}

std::int64_t GlobalMyInfo::NowSeconds() const { return TruncateToInt64(Now()); }

// A copy of the wallet for the rule functions to work on. Nothing changes for the player until
// SetWallet writes it back, so a refused operation can simply drop the copy.
WalletState GlobalMyInfo::Wallet() const {
    WalletState w;
    w.coins = coins.Value();
    w.diamonds = diamonds.Value();
    w.freeDiamonds = _freeDiamonds;
    w.paidDiamonds = _paidDiamonds;
    w.doctorMedal = doctorMedals.Value();
    w.previousFreeDiamonds = _prevFreeDiamonds;
    w.previousPaidDiamonds = _prevPaidDiamonds;
    w.hearts = hearts.Value();
    w.nextHeartAt = remainingHeartTime.Value();
    w.unlimitedHeartsEndAt = remainingHeartUnlimitedTime.Value();
    return w;
}

void GlobalMyInfo::SetWallet(const WalletState& w) {
    // The split first, so watchers of the totals read the matching split.
    _freeDiamonds = w.freeDiamonds;
    _paidDiamonds = w.paidDiamonds;
    _prevFreeDiamonds = w.previousFreeDiamonds;
    _prevPaidDiamonds = w.previousPaidDiamonds;
    // Watchers run inside SetValue, so one that watches coins can still read the old diamonds,
    // medals, hearts and heart times here.
    coins.SetValue(w.coins);
    diamonds.SetValue(w.diamonds);
    doctorMedals.SetValue(w.doctorMedal);
    hearts.SetValue(w.hearts);
    remainingHeartTime.SetValue(w.nextHeartAt);
    remainingHeartUnlimitedTime.SetValue(w.unlimitedHeartsEndAt);
}

void GlobalMyInfo::ShowBalances() {
    // Sets the bar to the full totals, where ApplyRewardItem adds an amount to it.
    if (!_services.setDisplayedValue) return;
    _services.setDisplayedValue(ControllerType::Diamond, diamonds.Value());
    _services.setDisplayedValue(ControllerType::Coin, coins.Value());
}

void GlobalMyInfo::SetPropertyInfo(const proto::UserPropertyData* data, bool isRelogin) {
    WalletState wallet = Wallet();
    // Works on the copy, so a failure returns with the wallet and the bar untouched.
    if (!ApplyWallet(wallet, data, isRelogin ? WalletApply::Relogin : WalletApply::Login, Now())) {
        ErrorReport::Send(proto::INVALID_RESPONSE, "No user property data");
        return;
    }
    SetWallet(wallet);
    // A relogin happens in mid-session and leaves the shown numbers alone, although the wallet
    // itself has changed.
    if (!isRelogin) ShowBalances();
}

void GlobalMyInfo::UpdatePropertyInfo(const proto::UserPropertyData& data) {
    WalletState wallet = Wallet();
    ApplyWallet(wallet, &data, WalletApply::Update, Now());
    SetWallet(wallet);
    ShowBalances();
    // Pulsed last, so its watchers find both the wallet and the bar up to date.
    Pulse(updateProperty);
}

void GlobalMyInfo::OnSyncPropertySig(const proto::SyncPropertySig& sig) {
    // Checked because the accessor returns a default message when the field is missing, which
    // would be applied as if it were real data.
    if (!sig.has_propertydata()) {
        ErrorReport::Send(proto::INVALID_RESPONSE, "No user property data");
        return;
    }
    UpdatePropertyInfo(sig.propertydata());
}

// Takes the new total, not a gain, and sets the bar to the same number.
void GlobalMyInfo::SetCoinTotal(std::int32_t total) {
    coins.SetValue(total);
    if (_services.setDisplayedValue) _services.setDisplayedValue(ControllerType::Coin, total);
}

void GlobalMyInfo::UpdateDiamonadInfo(std::int32_t totalDiamonds, std::int32_t freeDiamonds) {
    // Built only to have PaidDiamonds work out the paid part from the total and the free part.
    proto::UserPropertyData split;
    split.set_diamonds(totalDiamonds);
    split.set_freediamonds(freeDiamonds);
    // The old split has to be saved before it is overwritten. Going from 10 free and 5 paid to a
    // total of 20 with 12 free keeps 10 and 5 as the previous split.
    _prevFreeDiamonds = _freeDiamonds;
    _prevPaidDiamonds = _paidDiamonds;
    _freeDiamonds = freeDiamonds;
    _paidDiamonds = tavor::PaidDiamonds(split);
    // Set after the split, so watchers of the total read the parts that belong to it.
    diamonds.SetValue(totalDiamonds);
    if (_services.setDisplayedValue) _services.setDisplayedValue(ControllerType::Diamond, totalDiamonds);
}

void GlobalMyInfo::Pulse(engine::ReactiveProperty<bool>& pulse) {
    // Watchers are called for both values and should act on true only. Ending on false is what
    // makes the next pulse a change again.
    pulse.SetValue(true);
    pulse.SetValue(false);
}

// ---- Items ----

const proto::ItemData* GlobalMyInfo::GetItem(proto::ItemCode code) const {
    const auto it = _itemData.find(code);
    return it == _itemData.end() ? nullptr : &it->second;
}

std::int32_t GlobalMyInfo::GetItemQuantity(proto::ItemCode code) const {
    const auto* item = GetItem(code);
    return item == nullptr ? 0 : item->quantity();
}

// Sets the quantity, never adds: with 3 held, an item with quantity 5 leaves 5. An entry already
// held keeps its other fields.
void GlobalMyInfo::AddItem(proto::ItemCode code, const proto::ItemData& item) {
    const auto it = _itemData.find(code);
    if (it == _itemData.end()) {
        _itemData.emplace(code, item);
    } else {
        it->second.set_quantity(item.quantity());
    }
}

void GlobalMyInfo::SetItemData(const google::protobuf::Map<std::int32_t, proto::ItemData>& items) {
    // An empty map counts as a faulty reply, not as a player without items, so the old items stay.
    if (items.empty()) {
        ErrorReport::Send(proto::INVALID_BASE_DATA, "No item data list");
        return;
    }
    _itemData.clear();
    for (const auto& [code, item] : items) _itemData.emplace(code, item);
}

void GlobalMyInfo::ReplaceItemQuantityOnlyGameItem(const proto::ItemData& item) {
    // Other kinds are dropped without a pulse. The quantity passed in is the new total.
    if (item.itemtype() != proto::ITEM_TYPE_GAME_ITEM) return;
    AddItem(item.itemid(), item);
    Pulse(updateGameItem);
}

void GlobalMyInfo::ReplaceItemQuantityOnlyGameItem(const proto::RewardData& reward) {
    // Rebuilt as an item so that both overloads share one type check and one pulse.
    proto::ItemData item;
    item.set_itemid(static_cast<proto::ItemCode>(reward.itemid()));
    item.set_itemtype(reward.itemtype());
    item.set_quantity(reward.quantity());
    ReplaceItemQuantityOnlyGameItem(item);
}

bool GlobalMyInfo::GetIsFullItemInventory(proto::ItemType type, proto::ItemCode code,
                                          std::int32_t additinalQuantity) const {
    // Full means that the grant does not fit on top of what is held now; both the hearts and the
    // held quantity are passed, whichever the type needs.
    return !GrantFits(type, code, additinalQuantity, hearts.Value(), GetItemQuantity(code));
}

// ---- Rewards ----

RankRowLookup GlobalMyInfo::RankRowsOf(proto::CharacterCode code) const {
    // The lookup captures this object, so it must not be kept longer than the object lives.
    return [this, code](std::int32_t rank) { return _master.GetRankUpData(code, rank); };
}

bool GlobalMyInfo::GrantToWallet(proto::ItemType type, std::int32_t id, std::int32_t quantity, bool ignoreProperty) {
    // Only the wallet is filled in, so this serves the kinds that live there: coins, diamonds,
    // hearts and medals.
    Holdings holdings{Wallet(), {}, {}};
    // A refused grant returns before anything is written back.
    if (!ApplyGrant(holdings, type, id, quantity, ignoreProperty, NowSeconds(), {})) return false;
    SetWallet(holdings.wallet);
    return true;
}

void GlobalMyInfo::ApplyRewardItem(const proto::ItemData* item, bool ignoreProperty, bool isRefreshGNB_CoinAndDiamond) {
    if (item == nullptr) return;
    const auto type = item->itemtype();
    const std::int32_t id = item->itemid();
    const std::int32_t quantity = item->quantity();
    // Each kind goes to the store that holds it: the wallet, the item map or the character
    // entries. Quantities are gains here, unlike in AddItem and SetCoinTotal.
    switch (type) {
        case proto::ITEM_TYPE_COIN:
        case proto::ITEM_TYPE_DIAMOND:
        case proto::ITEM_TYPE_HEART:
        case proto::ITEM_TYPE_DOCTOR_MEDAL: {
            // A refused grant must not move the bar either, or it would show more than the wallet
            // holds.
            if (!GrantToWallet(type, id, quantity, ignoreProperty)) return;
            // Hearts and medals have no counter here; their watchers hear of the change through
            // SetWallet.
            const bool onBar = type == proto::ITEM_TYPE_COIN || type == proto::ITEM_TYPE_DIAMOND;
            if (onBar && _services.addDisplayedValue) {
                const auto counter = type == proto::ITEM_TYPE_COIN ? ControllerType::Coin : ControllerType::Diamond;
                _services.addDisplayedValue(counter, quantity, isRefreshGNB_CoinAndDiamond);
            }
            return;
        }
        case proto::ITEM_TYPE_GAME_ITEM: {
            Holdings holdings;
            // Seeded with the quantity held now, so that the grant adds to it. Only this item is
            // needed, so the rest of the holdings stay empty.
            holdings.items[id] = GetItemQuantity(static_cast<proto::ItemCode>(id));
            ApplyGrant(holdings, type, id, quantity, ignoreProperty, NowSeconds(), {});
            proto::ItemData held = *item;
            // AddItem replaces the quantity, so it must get the total after the grant, not the
            // reward's own quantity.
            held.set_quantity(holdings.items[id]);
            AddItem(static_cast<proto::ItemCode>(id), held);
            Pulse(updateGameItem);
            return;
        }
        case proto::ITEM_TYPE_CHARACTER:
            // The quantity of a character reward is counted as rank-up points, not as copies of
            // the character.
            AddRewardCharacter(static_cast<proto::CharacterCode>(id), quantity);
            return;
        default:
            return;  // pieces and unknown kinds are not held
    }
}

void GlobalMyInfo::ApplyRewardItem(const proto::RewardData& reward, bool isRefreshGNB_CoinAndDiamond) {
    proto::ItemData item;
    item.set_itemid(static_cast<proto::ItemCode>(reward.itemid()));
    item.set_itemtype(reward.itemtype());
    item.set_quantity(reward.quantity());
    // Server rewards of this type go in with ignoreProperty false; the overload for event rewards
    // lets its caller choose.
    ApplyRewardItem(&item, false, isRefreshGNB_CoinAndDiamond);
}

void GlobalMyInfo::ApplyRewardItem(const PuxEventRewardItem& reward, bool ignoreProperty,
                                   bool isRefreshGNB_CoinAndDiamond) {
    proto::ItemData item;
    item.set_itemid(reward.ItemId);
    item.set_itemtype(reward.ItemType);
    item.set_quantity(reward.Amount);
    ApplyRewardItem(&item, ignoreProperty, isRefreshGNB_CoinAndDiamond);
}

void GlobalMyInfo::AddRewardCharacter(proto::CharacterCode code, std::int32_t quantity) {
    // The entry has to exist already, from SetMasterDataCharacter or from the login's characters.
    // Creating one here would add a character the master data may not know.
    const auto it = _character.info.find(code);
    if (it == _character.info.end()) {
        CLog::WRN("[GlobalMyInfo] reward of character ", static_cast<int>(code), " without an entry ignored");
        return;
    }
    if (quantity <= 0) return;
    proto::CharacterData& data = it->second.data;
    // Rank and gauge are worked out together on a copy and both written back, since points that
    // reach the next rank change both.
    CharacterProgress progress{data.rank(), data.rankupgauge()};
    AddRankUpPoints(progress, quantity, RankRowsOf(code));
    data.set_rank(progress.rank);
    data.set_rankupgauge(progress.points);
}

// ---- Characters ----

void GlobalMyInfo::InitCharacter() {
    _character.info.clear();
    proto::CharacterData none;
    none.set_charactercode(proto::CHARACTER_CODE_NONE);
    // The empty code gets an entry of its own, so looking up the character of an empty slot finds
    // plain data instead of nothing.
    _character.info.emplace(proto::CHARACTER_CODE_NONE, CharacterData::Info{none, {}});
    for (auto& equip : _character.equip) {
        for (auto& slot : equip.code) slot.SetValue(proto::CHARACTER_CODE_NONE);
    }
    // The server's slots are emptied with the shown ones; otherwise a rollback could bring back a
    // character from before the reset.
    for (auto& mode : _serverSlots) mode.fill(proto::CHARACTER_CODE_NONE);
}

void GlobalMyInfo::SetMasterDataCharacter() {
    for (const std::int32_t key : _master.Tables().KeyOrder<MasterTable::characterBaseData>()) {
        const auto code = static_cast<proto::CharacterCode>(key);
        // An entry already there may hold an owned character's rank and costumes, so it is kept,
        // whichever of login and master data came first.
        if (_character.info.contains(code)) continue;
        proto::CharacterData data;
        data.set_charactercode(code);
        // The rank stays unset, so HasCharacter and the owned count do not take the new entry for
        // an owned character.
        _character.info.emplace(code, CharacterData::Info{data, {}});
    }
}

bool GlobalMyInfo::HasCharacter(proto::CharacterCode code) const {
    const auto* info = GetCharacterInfo(code);
    // Having an entry is not owning: master data gives entries to characters the player lacks, and
    // only a rank above 0 tells them apart.
    return info != nullptr && info->data.charactercode() == code && info->data.rank() > 0;
}

bool GlobalMyInfo::IsEquippedCharacter(proto::GameMode mode, proto::CharacterCode code) const {
    // SLOT_TYPE_MAX is the "in no slot" answer of GetCharacterEquipSlot.
    return GetCharacterEquipSlot(mode, code) != proto::SLOT_TYPE_MAX;
}

proto::CharacterSlotType GlobalMyInfo::GetCharacterEquipSlot(proto::GameMode mode, proto::CharacterCode code) const {
    const auto* equip = GetAllCharacter(mode);
    if (equip == nullptr) return proto::SLOT_TYPE_MAX;
    for (std::size_t slot = 0; slot < equip->code.size(); ++slot) {
        // The first match wins. Asked for the empty code, this finds the first empty slot, so
        // IsEquippedCharacter is true for that code while a slot is empty.
        if (equip->code[slot].Value() == code) return static_cast<proto::CharacterSlotType>(slot);
    }
    return proto::SLOT_TYPE_MAX;
}

proto::CharacterData GlobalMyInfo::GetCharacter(proto::GameMode mode, proto::CharacterSlotType slot) const {
    const auto* equip = GetAllCharacter(mode);
    // An invalid mode or slot gives default data. The result is a copy, so changing it does not
    // change the held character.
    if (equip == nullptr || slot < 0 || slot >= proto::SLOT_TYPE_MAX) return {};
    const auto* info = GetCharacterInfo(equip->code[static_cast<std::size_t>(slot)].Value());
    return info == nullptr ? proto::CharacterData() : info->data;
}

const GlobalMyInfo::CharacterData::Equip* GlobalMyInfo::GetAllCharacter(proto::GameMode mode) const {
    return ValidMode(mode) ? &_character.equip[static_cast<std::size_t>(mode)] : nullptr;
}

const GlobalMyInfo::CharacterData::Info* GlobalMyInfo::GetCharacterInfo(proto::CharacterCode code) const {
    const auto it = _character.info.find(code);
    // The pointer leads into the held entries and ends when InitCharacter clears them.
    return it == _character.info.end() ? nullptr : &it->second;
}

std::int32_t GlobalMyInfo::GetCharacterRank(proto::CharacterCode code) const {
    const auto* info = GetCharacterInfo(code);
    return info == nullptr ? 0 : info->data.rank();
}

bool GlobalMyInfo::HasCostume(proto::CharacterCode code) const {
    const auto* info = GetCharacterInfo(code);
    // Looks for the rare costume alone; owning other costumes does not count, nor does it matter
    // which one is worn.
    return info != nullptr && std::find(info->costumList.begin(), info->costumList.end(),
                                        static_cast<std::int32_t>(proto::COSTUME_TYPE_RARE)) != info->costumList.end();
}

proto::CharacterType GlobalMyInfo::GetCharacterType(proto::CharacterCode code) {
    // Whatever is not a main character, codes of unknown kind included, is reported as a sub
    // character.
    return CharacterKindOf(code) == proto::MAIN_CHARACTER ? proto::MAIN_CHARACTER : proto::SUB_CHARACTER;
}

std::int32_t GlobalMyInfo::GetCharacterGrade(std::int32_t rank) {
    if (rank >= 5) return 2;
    if (rank >= 3) return 1;
    return 0;
}

std::int32_t GlobalMyInfo::GetMaxRankCharacterCount() const {
    // Counts ranks equal to the top rank, so a rank above it would not be counted.
    return static_cast<std::int32_t>(std::count_if(_character.info.begin(), _character.info.end(),
                                                   [](const auto& e) { return e.second.data.rank() == kMaxRank; }));
}

std::int32_t GlobalMyInfo::GetOwnedCharacterCount() const {
    return static_cast<std::int32_t>(std::count_if(_character.info.begin(), _character.info.end(),
                                                   [](const auto& e) { return e.second.data.rank() > 0; }));
}

std::array<proto::CharacterCode, 3> GlobalMyInfo::CurEquippedCharacter_FromMulti(proto::GameMode mode,
                                                                                 bool isMain) const {
    std::array<proto::CharacterCode, 3> codes{};
    const auto* equip = GetAllCharacter(mode);
    if (equip == nullptr) return codes;
    std::size_t filled = 0;
    for (std::size_t slot = 0; slot < equip->code.size(); ++slot) {
        const auto code = equip->code[slot].Value();
        const bool empty = code == proto::CHARACTER_CODE_NONE;
        const bool take = isMain ? (IsDoctor(code) || (empty && slot == 0))
                                 : (IsAssistantSlotCode(code) || (empty && slot != 0));
        // Matches are packed to the front, so an index in the result is not a slot number. With
        // slots 12, empty, 40 the main call gives 12 followed by empty codes; the other call skips
        // 12, takes the empty slot 1 and then 40, giving empty, 40, empty. Each slot adds at most
        // one code.
        if (take) codes[filled++] = code;
    }
    return codes;
}

void GlobalMyInfo::SaveCurrentCharacters(std::map<proto::CharacterCode, UlmeterCharacterData>& snapshot) const {
    snapshot.clear();
    for (const auto& [code, info] : _character.info) {
        // Entries that exist only because of the master data, and the one for the empty code, are
        // left out.
        if (!HasCharacter(code)) continue;
        UlmeterCharacterData entry;
        entry.Init(code, info.data.rank());
        entry.singleEquip = IsEquippedCharacter(proto::GAME_MODE_SINGLE, code);
        entry.multiEquip = IsEquippedCharacter(proto::GAME_MODE_MULTI, code);
        entry.equipRareCostume = info.data.charactercostumetype() == proto::COSTUME_TYPE_RARE;
        snapshot.emplace(code, entry);
    }
}

// ---- Saved purchases ----

std::string GlobalMyInfo::ConvertPurchaseKey(std::string_view sku, std::int32_t saleRound) {
    // For example, sku "gem" in round 2 gives "gem-2". Saving and checking must both build the key
    // here, or they would not match.
    return std::string(sku) + "-" + std::to_string(saleRound);
}

void GlobalMyInfo::LoadSavedPurchaseList() {
    _savedPurchases.clear();
    const std::string list = AdvancedPlayerPrefs::GetString(PrefKeys::SAVED_LOCAL_PURCHASE_LIST);
    std::string_view rest = list;
    while (!rest.empty()) {
        const auto bar = rest.find('|');
        // Without a further bar, find returns npos and substr takes the whole rest. Empty parts
        // and repeats are dropped: "a-1||b-2|a-1" loads as a-1 and b-2.
        const std::string_view part = rest.substr(0, bar);
        if (!part.empty() && std::find(_savedPurchases.begin(), _savedPurchases.end(), part) == _savedPurchases.end()) {
            _savedPurchases.emplace_back(part);
        }
        // Must come before the removal, because npos + 1 wraps to 0 and the loop would never end.
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
}

void GlobalMyInfo::SavePurchaseItem(std::string_view sku, std::int32_t saleRound) {
    std::string key = ConvertPurchaseKey(sku, saleRound);
    // A purchase already saved is not written again.
    if (std::find(_savedPurchases.begin(), _savedPurchases.end(), key) != _savedPurchases.end()) return;
    _savedPurchases.push_back(std::move(key));
    WriteSavedPurchaseList();
}

void GlobalMyInfo::WriteSavedPurchaseList() const {
    std::string list;
    for (const auto& key : _savedPurchases) {
        // The bar is what LoadSavedPurchaseList splits at, so a key must not contain one.
        if (!list.empty()) list += '|';
        list += key;
    }
    AdvancedPlayerPrefs::SetString(PrefKeys::SAVED_LOCAL_PURCHASE_LIST, list);
}

bool GlobalMyInfo::CheckSavedPurchaseItem(std::string_view sku, std::int32_t saleRound) const {
    // Looks at the list in memory, which is empty until a login loads it or a purchase is saved.
    const std::string key = ConvertPurchaseKey(sku, saleRound);
    return std::find(_savedPurchases.begin(), _savedPurchases.end(), key) != _savedPurchases.end();
}

// ---- Badges ----

void GlobalMyInfo::SetBadgeInfo(const google::protobuf::RepeatedPtrField<proto::UserBadgeData>& list) {
    // Starts from no badges, so one missing from the list is gone afterwards. As none is worn
    // after Init, an equipped badge in the list pulses updateBadge even when it was worn before.
    badge.Init();
    for (const auto& entry : list) badge.AddBadge(entry);
}

// ---- Hearts and app review ----

std::int64_t GlobalMyInfo::GetRemainingHeartFullTimeMilliseconds() const {
    const auto& master = _master.MasterData();
    // Without a player or the heart rules there is nothing to compute, and 0 is returned, the same
    // as a remaining time of zero.
    if (UserNo() == 0 || !master.has_heartbasedata()) return 0;
    HeartsFullInput in;
    in.hasPlayerData = true;
    // An unset hook counts as a tutorial not cleared, and in the next line as a clock not
    // synchronised.
    in.multiOpenTutorialCleared = _services.isClearTutorial && _services.isClearTutorial(MultiOpenTutorialEventId);
    in.serverClockSynchronised = _services.serverClock && _services.serverClock().has_value();
    in.heartIntervalEventOpen = HasEventHeartTimeInterval();
    // Negative once the moment of the next heart has passed; HeartsFullTimeMs gets it as it is.
    in.secondsToNextHeart = remainingHeartTime.Value() - NowSeconds();
    in.hearts = hearts.Value();
    return HeartsFullTimeMs(in, master.heartbasedata());
}

std::int32_t GlobalMyInfo::HeartTimeInterval() const {
    // A running event's interval comes before the master data's. The hook is called once and its
    // result kept, so the test and the value cannot differ.
    if (const auto event = _services.heartIntervalEvent ? _services.heartIntervalEvent() : std::nullopt) return *event;
    return _master.MasterData().heartbasedata().timeinterval();
}

bool GlobalMyInfo::HasEventHeartTimeInterval() const {
    return _services.heartIntervalEvent && _services.heartIntervalEvent().has_value();
}

// ---- Daily reset ----

bool GlobalMyInfo::MakeTargetResetTime(ServerTime time) {
    const auto& master = _master.MasterData();
    if (!master.has_systembasedata()) return false;
    // A target once set is kept, even after it has passed, so that CheckRemainingResetTime can
    // notice the passing.
    if (_targetResetTime) return true;
    const auto secondOfDay = std::chrono::seconds(DailyResetSecondOfDay(master.systembasedata().countresetbasetime()));
    ServerTime target = std::chrono::floor<std::chrono::days>(time) + secondOfDay;
    // Today's reset may already be over. With a reset at 05:00, a time of 06:00 gives tomorrow
    // 05:00 and 03:00 gives today 05:00; at exactly 05:00 the target is that very moment.
    if (target < time) target += std::chrono::days(1);
    _targetResetTime = target;
    return true;
}

std::optional<ServerTime> GlobalMyInfo::GetTargetResetTime(std::optional<ServerTime> time) {
    if (!time || !MakeTargetResetTime(*time)) return std::nullopt;
    // The target can lie in the past until CheckRemainingResetTime moves it on, and
    // GetRemainingCountResetTime is then negative.
    return _targetResetTime;
}

std::optional<Ticks> GlobalMyInfo::GetRemainingCountResetTime(std::optional<ServerTime> time) {
    const auto target = GetTargetResetTime(time);
    if (!target) return std::nullopt;
    return *target - *time;
}

bool GlobalMyInfo::CheckRemainingResetTime(std::optional<ServerTime> time) {
    if (!time || !MakeTargetResetTime(*time)) return false;
    // True only after the target, not at it. The first call sets a target that is not before the
    // given time, so it returns false.
    if (!(*_targetResetTime < *time)) return false;
    // Cleared first, because MakeTargetResetTime keeps a target that is set. The new one is
    // counted from the present time, so several missed days report a single reset.
    _targetResetTime.reset();
    MakeTargetResetTime(*time);
    return true;
}

void GlobalMyInfo::RegisterCountResetTimer() {
    // Disposing the old timer keeps a second call from running two of them.
    UnregisterCountResetTimer();
    eventResetTimerDisposable = engine::Interval(
        engine::Engine::Instance().tasks(), 1.0,
        [this](std::int64_t) {
            // While the server clock is unknown the check returns false, so no reset is announced;
            // the next tick with a clock catches up.
            if (CheckRemainingResetTime(_services.serverClock ? _services.serverClock() : std::nullopt)) {
                PubSubSystem::Publish(EventDailyLimitResetMessage{});
            }
        },
        true);
}

void GlobalMyInfo::UnregisterCountResetTimer() { eventResetTimerDisposable.Dispose(); }

void GlobalMyInfo::SetMultiReviewWinCount(std::int32_t winCount, bool isWin) {
    multiReviewWinCount = winCount;
    bLastMultiWin = isWin;
}

// ---- A versus result ----

void GlobalMyInfo::AddDiamonds(std::int32_t amount) { GrantToWallet(proto::ITEM_TYPE_DIAMOND, 0, amount, false); }

// Adds to the count directly, without the grant rules that GrantToWallet goes through, and leaves
// the heart times as they are.
void GlobalMyInfo::AddHearts(std::int32_t amount) { hearts.SetValue(SaturatingAdd(hearts.Value(), amount)); }

void GlobalMyInfo::AddDoctorMedals(std::int32_t amount) {
    GrantToWallet(proto::ITEM_TYPE_DOCTOR_MEDAL, 0, amount, false);
}

}  // namespace tavor
