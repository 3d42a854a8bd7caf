/*
 * Brings received wallets and granted items into the player's holdings. ApplyWallet overwrites
 * balances with the server's figures while ApplyGrant adds to them, and walletIncluded keeps an
 * amount from counting twice when one response carries both. Heart due times are absolute seconds,
 * so the nowSeconds given to ApplyGrant must come from the same clock as ApplyWallet's
 * unscaledSeconds. The remaining functions check whether a grant fits, work out costs and build
 * request items without changing their arguments.
 */
#include "proto/rules/WalletRules.h"

#include <algorithm>
#include <cmath>

#include "foundation/values/Truncate.h"

namespace tavor {
namespace {

// The sum is formed in 64 bits, where two 32-bit values cannot overflow, and then clamped:
// INT32_MAX plus 5 stays INT32_MAX.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
}

// For the screens that show what changed.
void KeepPreviousDiamonds(WalletState& state) {
    state.previousFreeDiamonds = state.freeDiamonds;
    state.previousPaidDiamonds = state.paidDiamonds;
}

}  // namespace

std::int32_t PaidDiamonds(const proto::UserPropertyData& wallet) {
    return SaturatingAdd(wallet.diamonds(), -wallet.freediamonds());
}

bool ApplyWallet(WalletState& state, const proto::UserPropertyData* wallet, WalletApply mode, double unscaledSeconds) {
    if (wallet == nullptr) {
        return false;
    }
    if (mode != WalletApply::Relogin) {
        // Must run before the balances below are overwritten, or the previous counts would equal
        // the new ones.
        if (mode == WalletApply::Update) KeepPreviousDiamonds(state);
        state.coins = wallet->coins();
        state.doctorMedal = wallet->doctormedal();
        state.diamonds = wallet->diamonds();
        state.freeDiamonds = wallet->freediamonds();
        state.paidDiamonds = PaidDiamonds(*wallet);
    }
    // Senders are expected to include the hearts; a wallet without them leaves
    // the heart state as it was.
    if (wallet->has_heartsdata()) {
        const auto& hearts = wallet->heartsdata();
        // The wallet gives times left, which are turned into due times: at clock 100.9 with 60
        // seconds remaining, the next heart is due at 160.
        const std::int64_t now = TruncateToInt64(unscaledSeconds);
        state.hearts = hearts.hearts();
        state.nextHeartAt = now + hearts.remainingtime();
        state.unlimitedHeartsEndAt = now + hearts.unlimitedtime();
    }
    return true;
}

bool UnlimitedHeartsRunning(const WalletState& state, std::int64_t nowSeconds) {
    // The end second itself no longer counts as running.
    return nowSeconds < state.unlimitedHeartsEndAt;
}

// A first grant of 5 points starts from −1 and gives rank 1 with 4 points. If that rank's gauge is
// 3, the character rises to rank 2 with 1 point, and the loop then tests rank 2's gauge.
void AddRankUpPoints(CharacterProgress& character, std::int32_t points, const RankRowLookup& rankRow) {
    if (character.rank == 0) {
        character.rank = 1;
        character.points = -1;
    }
    character.points = SaturatingAdd(character.points, points);
    // Each pass raises the rank, so the loop ends by rank 5 at the latest.
    while (character.rank < kTopCharacterRank) {
        const proto::CharacterRankBaseData* row = rankRow ? rankRow(std::min(character.rank, kTopCharacterRank)) : nullptr;
        // Points equal to the gauge are enough to rise. Without the stop at gauge 0, a row with no
        // gauge would let the rank climb for free.
        if (row == nullptr || row->gauge() == 0 || character.points < row->gauge()) {
            break;
        }
        character.rank += 1;
        character.points = std::max(0, character.points - row->gauge());
    }
}

// The 99 limit is not applied here; a caller that wants it has to ask GrantFits first.
bool ApplyGrant(Holdings& holdings, proto::ItemType type, std::int32_t itemId, std::int32_t quantity,
                bool walletIncluded, std::int64_t nowSeconds, const RankRowLookup& rankRow) {
    WalletState& wallet = holdings.wallet;
    switch (type) {
        case proto::ITEM_TYPE_COIN:
            if (walletIncluded) return false;
            wallet.coins = SaturatingAdd(wallet.coins, quantity);
            return true;
        case proto::ITEM_TYPE_DIAMOND:
            // Granted diamonds are free diamonds; the paid part stays.
            if (walletIncluded) return false;
            // The copy has to precede the additions, so that the difference to the previous counts
            // shows the grant.
            KeepPreviousDiamonds(wallet);
            wallet.diamonds = SaturatingAdd(wallet.diamonds, quantity);
            wallet.freeDiamonds = SaturatingAdd(wallet.freeDiamonds, quantity);
            return true;
        case proto::ITEM_TYPE_DOCTOR_MEDAL:
            if (walletIncluded) return false;
            wallet.doctorMedal = SaturatingAdd(wallet.doctorMedal, quantity);
            return true;
        case proto::ITEM_TYPE_HEART:
            if (walletIncluded || itemId != proto::HEART_TYPE_COUNT || UnlimitedHeartsRunning(wallet, nowSeconds)) {
                return false;
            }
            wallet.hearts = SaturatingAdd(wallet.hearts, quantity);
            return true;
        case proto::ITEM_TYPE_GAME_ITEM: {
            // A code not held yet gets an entry with count 0 here, so the first grant needs no
            // special case.
            auto& count = holdings.items[itemId];
            count = SaturatingAdd(count, quantity);
            return true;
        }
        case proto::ITEM_TYPE_CHARACTER: {
            // Checked before the map is touched, since the lookup below would otherwise leave a
            // rank 0 entry for a character that was never granted.
            if (quantity <= 0) return false;
            auto& character = holdings.characters[itemId];
            AddRankUpPoints(character, quantity, rankRow);
            return true;
        }
        default:
            // Pieces are not counted; unknown kinds are left alone.
            return false;
    }
}

// The grant must fit whole: 97 held plus 2 fits, 97 plus 3 does not. Sums are taken in 64 bits so
// a huge quantity cannot wrap around to a small number.
bool GrantFits(proto::ItemType type, std::int32_t itemId, std::int32_t quantity, std::int32_t hearts,
               std::int32_t heldCountOfCode) {
    switch (type) {
        case proto::ITEM_TYPE_COIN:
        case proto::ITEM_TYPE_DIAMOND:
        case proto::ITEM_TYPE_DOCTOR_MEDAL:
            return true;
        case proto::ITEM_TYPE_HEART:
            // Only a count heart adds to the hearts; time hearts and undefined
            // heart codes are never added, so they always fit.
            return itemId != proto::HEART_TYPE_COUNT || std::int64_t{hearts} + quantity <= kInventoryLimit;
        default:
            return std::int64_t{heldCountOfCode} + quantity <= kInventoryLimit;
    }
}

// Call this before ApplyWallet stores the same wallet, or both sides are equal and every cost is
// 0. Coins going from 500 to 380 cost 120; a balance that grew gives a negative cost.
WalletCost CostOf(const WalletState& before, const proto::UserPropertyData& after) {
    return WalletCost{SaturatingAdd(before.coins, -after.coins()), SaturatingAdd(before.diamonds, -after.diamonds()),
                      SaturatingAdd(before.freeDiamonds, -after.freediamonds()),
                      SaturatingAdd(before.doctorMedal, -after.doctormedal())};
}

proto::ItemCode ItemCodeFromTable(std::int32_t itemId) {
    return proto::ItemCode_IsValid(itemId) ? static_cast<proto::ItemCode>(itemId) : proto::ITEM_CODE_NONE;
}

std::string AnalyticsItemCategory(std::int32_t code) {
    const bool ready = (code >= proto::ITEM_CODE_SHELL && code <= proto::ITEM_CODE_SKILL_MAX) ||
                       code == proto::ITEM_CODE_RANDOM_BOX;
    return ready ? "READY_ITEM" : "INGAME_ITEM";
}

// Ownership is tested first, so the currency of an owned item has no effect.
proto::ItemType UseItemPayment(bool owned, proto::PropertyType currency) {
    if (owned) return proto::ITEM_TYPE_GAME_ITEM;
    return currency == proto::DIAMOND ? proto::ITEM_TYPE_DIAMOND : proto::ITEM_TYPE_COIN;
}

// Skipped slots leave no gap, so a position in the list is not a slot number.
std::vector<proto::UseItemData> BuildUseItemList(const std::vector<ReadyItemSlot>& slots) {
    std::vector<proto::UseItemData> list;
    for (const auto& slot : slots) {
        if (!slot.selected || slot.code == proto::ITEM_CODE_NONE) {
            continue;
        }
        proto::UseItemData& item = list.emplace_back();
        item.set_itemcode(slot.code);
        item.set_itemtype(UseItemPayment(slot.owned, slot.currency));
    }
    return list;
}

proto::ItemData BuyItemInfo(proto::ItemCode code) {
    proto::ItemData item;
    item.set_itemid(code);
    item.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    item.set_quantity(1);
    return item;
}

}  // namespace tavor
