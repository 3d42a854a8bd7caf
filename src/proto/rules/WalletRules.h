#pragma once
// The wallet and grant rules: how a received wallet (`UserPropertyData`)
// becomes the player's balances and heart due times, what a grant of each
// item kind adds, whether a grant fits the inventory, and the item lists of
// the stage-ready and item-purchase requests.
//
// `WalletState` and `Holdings` are plain values that the player-data store
// keeps; the functions change only what they are given.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// Balances as the client holds them. Due times are whole seconds on the
// engine's unscaled clock.
struct WalletState {
    std::int32_t coins = 0;
    std::int32_t diamonds = 0;  // paid + free
    std::int32_t freeDiamonds = 0;
    std::int32_t paidDiamonds = 0;
    std::int32_t doctorMedal = 0;
    std::int32_t previousFreeDiamonds = 0;
    std::int32_t previousPaidDiamonds = 0;
    std::int32_t hearts = 0;
    std::int64_t nextHeartAt = 0;
    std::int64_t unlimitedHeartsEndAt = 0;
};

enum class WalletApply {
    Login,     // the first login: balances and hearts, no previous counts
    Relogin,   // a login repeated after a reconnection outside the login scene: hearts only
    Update,    // any other wallet: previous counts kept, then balances and hearts
};

// diamonds − freeDiamonds.
std::int32_t PaidDiamonds(const proto::UserPropertyData& wallet);

// Applies a wallet. unscaledSeconds is the engine's unscaled clock; it is
// truncated to whole seconds before the heart times are added. A wallet
// without heartsData changes no heart state. Returns false, changing nothing,
// for a null wallet (the caller reports "No user property data").
bool ApplyWallet(WalletState& state, const proto::UserPropertyData* wallet, WalletApply mode, double unscaledSeconds);

// Whether unlimited hearts run at the given clock second.
bool UnlimitedHeartsRunning(const WalletState& state, std::int64_t nowSeconds);

// A character as the player holds it; rank 0 is not owned yet.
struct CharacterProgress {
    std::int32_t rank = 0;
    std::int32_t points = 0;
};

// The row of min(rank, 5) of the character's rank-up curve, or null.
using RankRowLookup = std::function<const proto::CharacterRankBaseData*(std::int32_t rank)>;

inline constexpr std::int32_t kTopCharacterRank = 5;

// Adds rank-up points: rank 0 becomes rank 1 with −1 points first; then, while
// the rank's row exists with a gauge other than 0, the points reach it and the
// rank is below 5, the rank rises and the points drop by the gauge (not below 0).
void AddRankUpPoints(CharacterProgress& character, std::int32_t points, const RankRowLookup& rankRow);

// What the player holds besides the wallet's balances.
struct Holdings {
    WalletState wallet;
    std::map<std::int32_t, std::int32_t> items;  // game-item code -> count
    std::map<std::int32_t, CharacterProgress> characters;
};

// Applies one grant (ItemData or RewardData fields). With walletIncluded the
// response carries a wallet too, so coins, diamonds, hearts and medals are left
// to it and only game items and characters are added. Count hearts are added
// only while no unlimited hearts run; time hearts and heart codes other than
// HEART_TYPE_COUNT never (time hearts come through the wallet). A diamond
// grant first copies the paid and free counts to the previous counts.
// Returns whether anything changed.
bool ApplyGrant(Holdings& holdings, proto::ItemType type, std::int32_t itemId, std::int32_t quantity,
                bool walletIncluded, std::int64_t nowSeconds, const RankRowLookup& rankRow);

// 99: the client's inventory limit per item (and for count hearts).
inline constexpr std::int32_t kInventoryLimit = 99;

// Whether a grant fits: count hearts while hearts + quantity ≤ 99; coins,
// diamonds, medals and other heart codes (time hearts) always; any other kind while the held count
// of its code + quantity ≤ 99.
bool GrantFits(proto::ItemType type, std::int32_t itemId, std::int32_t quantity, std::int32_t hearts,
               std::int32_t heldCountOfCode);

// What an operation cost, currency by currency: held before minus the wallet's.
struct WalletCost {
    std::int32_t coins = 0;
    std::int32_t diamonds = 0;
    std::int32_t freeDiamonds = 0;
    std::int32_t doctorMedal = 0;
};
WalletCost CostOf(const WalletState& before, const proto::UserPropertyData& after);

// A table item id as an ItemCode: a number the enum does not define is ITEM_CODE_NONE.
proto::ItemCode ItemCodeFromTable(std::int32_t itemId);

// Analytics item category: "READY_ITEM" for 11001..11006 and 11013, else "INGAME_ITEM".
std::string AnalyticsItemCategory(std::int32_t code);

// One slot of the stage-ready popup.
struct ReadyItemSlot {
    proto::ItemCode code = proto::ITEM_CODE_NONE;
    bool selected = false;
    bool owned = false;
    proto::PropertyType currency = proto::PROPERTY_TYPE_NONE;
};

// How a ready item is paid: an owned one as a game item, else DIAMOND as
// diamonds and any other currency as coins.
proto::ItemType UseItemPayment(bool owned, proto::PropertyType currency);

// The useItemData list of StageReadyReq, in slot order, without empty or
// unselected slots.
std::vector<proto::UseItemData> BuildUseItemList(const std::vector<ReadyItemSlot>& slots);

// buyItemInfo of BuyItemReq: the code, ITEM_TYPE_GAME_ITEM, quantity 1.
proto::ItemData BuyItemInfo(proto::ItemCode code);

}  // namespace tavor
