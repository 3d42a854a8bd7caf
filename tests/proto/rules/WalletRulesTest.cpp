/*
 * Checks how the client's balances follow the server's wallet and single grants, and how item
 * requests and costs are built. ApplyWallet copies a whole wallet into the state, with a mode that
 * decides which parts are taken, while ApplyGrant adds one reward to the holdings. When a response
 * carries both, the wallet already holds the balances, so the grant must leave them alone or they
 * would count twice. Character copies go on to AddRankUpPoints, which finds the points needed
 * through a lookup passed in by the caller.
 */
#include "proto/rules/WalletRules.h"

#include <gtest/gtest.h>

namespace tavor {
namespace {

// Diamonds is the total including the free ones; paid diamonds have no argument because the rules
// derive them as total minus free. The hearts message stays unset, so a test that needs hearts
// must add it.
proto::UserPropertyData Wallet(int coins, int diamonds, int freeDiamonds, int medals) {
    proto::UserPropertyData w;
    w.set_coins(coins);
    w.set_diamonds(diamonds);
    w.set_freediamonds(freeDiamonds);
    w.set_doctormedal(medals);
    return w;
}

TEST(WalletRulesTest, ApplyModes) {
    proto::UserPropertyData wallet = Wallet(500, 100, 20, 7);
    wallet.mutable_heartsdata()->set_hearts(4);
    wallet.mutable_heartsdata()->set_remainingtime(300);
    wallet.mutable_heartsdata()->set_unlimitedtime(0);

    WalletState state;
    // These starting counts are not zero, so that a login which wrongly kept them as previous
    // counts would show.
    state.freeDiamonds = 1;
    state.paidDiamonds = 2;
    ASSERT_TRUE(ApplyWallet(state, &wallet, WalletApply::Login, 12.9));
    // 100 in total minus 20 free leaves 80 paid.
    EXPECT_EQ(state.paidDiamonds, 80);
    EXPECT_EQ(state.previousPaidDiamonds, 0);  // not kept at login
    EXPECT_EQ(state.nextHeartAt, 12 + 300);     // clock truncated first
    EXPECT_EQ(state.unlimitedHeartsEndAt, 12);  // 0: already come
    EXPECT_FALSE(UnlimitedHeartsRunning(state, 12));

    proto::UserPropertyData next = Wallet(400, 90, 20, 7);
    next.mutable_heartsdata()->set_hearts(3);
    // An update saves the old free and paid counts before it overwrites them: 80 becomes the
    // previous paid count, and 90 - 20 = 70 the current one.
    ASSERT_TRUE(ApplyWallet(state, &next, WalletApply::Update, 20));
    EXPECT_EQ(state.previousPaidDiamonds, 80);
    EXPECT_EQ(state.previousFreeDiamonds, 20);
    EXPECT_EQ(state.paidDiamonds, 70);
    EXPECT_EQ(state.coins, 400);

    proto::UserPropertyData relogin = Wallet(1, 1, 1, 1);
    relogin.mutable_heartsdata()->set_hearts(9);
    // Relogin takes the hearts from the server but not the balances, so the 1 coin in this message
    // must not replace the 400.
    ASSERT_TRUE(ApplyWallet(state, &relogin, WalletApply::Relogin, 30));
    EXPECT_EQ(state.coins, 400);  // balances keep the client's values
    EXPECT_EQ(state.hearts, 9);
}

TEST(WalletRulesTest, MissingWalletOrHeartsChangeNothingTheyLack) {
    WalletState state;
    state.hearts = 5;
    state.nextHeartAt = 77;
    // A null wallet is refused and leaves the state as it was.
    EXPECT_FALSE(ApplyWallet(state, nullptr, WalletApply::Update, 1));
    EXPECT_EQ(state.hearts, 5);

    const proto::UserPropertyData noHearts = Wallet(10, 0, 0, 0);
    // An unset message field still reads as a default message with 0 hearts. The rule has to test
    // for presence, or this update would wipe the 5 hearts and the timer.
    ASSERT_FALSE(noHearts.has_heartsdata());
    ASSERT_TRUE(ApplyWallet(state, &noHearts, WalletApply::Update, 100));
    EXPECT_EQ(state.coins, 10);
    EXPECT_EQ(state.hearts, 5);
    EXPECT_EQ(state.nextHeartAt, 77);
}

// Stands in for the rank table: ranks 1 to 5 exist, each needing 3 points except rank 3, whose
// gauge is 0. The rows are static so that the returned pointers outlive the call, and any other
// rank gives null.
const proto::CharacterRankBaseData* Gauge3(std::int32_t rank) {
    static proto::CharacterRankBaseData rows[6];
    for (int r = 0; r < 6; ++r) rows[r].set_gauge(r == 3 ? 0 : 3);
    return rank >= 1 && rank <= 5 ? &rows[rank] : nullptr;
}

TEST(WalletRulesTest, GrantsByKind) {
    Holdings h;
    h.wallet.diamonds = 100;
    h.wallet.freeDiamonds = 20;
    h.wallet.paidDiamonds = 80;
    // Granted diamonds are free ones: the total and the free count both rise by 10, and the paid
    // count stays at 80.
    EXPECT_TRUE(ApplyGrant(h, proto::ITEM_TYPE_DIAMOND, 0, 10, false, 0, Gauge3));
    EXPECT_EQ(h.wallet.diamonds, 110);
    EXPECT_EQ(h.wallet.freeDiamonds, 30);
    EXPECT_EQ(h.wallet.paidDiamonds, 80);
    // The counts before the grant become the previous counts.
    EXPECT_EQ(h.wallet.previousFreeDiamonds, 20);
    EXPECT_EQ(h.wallet.previousPaidDiamonds, 80);
    EXPECT_TRUE(ApplyGrant(h, proto::ITEM_TYPE_DIAMOND, 0, 5, false, 0, Gauge3));
    EXPECT_EQ(h.wallet.previousFreeDiamonds, 30);
    // Left to the wallet of the same response: nothing moves, not even the previous counts.
    EXPECT_FALSE(ApplyGrant(h, proto::ITEM_TYPE_DIAMOND, 0, 5, true, 0, Gauge3));
    EXPECT_EQ(h.wallet.previousFreeDiamonds, 30);
    EXPECT_EQ(h.wallet.freeDiamonds, 35);

    h.wallet.unlimitedHeartsEndAt = 50;
    // Unlimited hearts run until 50, exclusive. At 49 a counted heart is not added, while at 50
    // the period is over and the 2 hearts arrive.
    EXPECT_FALSE(ApplyGrant(h, proto::ITEM_TYPE_HEART, proto::HEART_TYPE_COUNT, 2, false, 49, Gauge3));
    EXPECT_EQ(h.wallet.hearts, 0);
    EXPECT_TRUE(ApplyGrant(h, proto::ITEM_TYPE_HEART, proto::HEART_TYPE_COUNT, 2, false, 50, Gauge3));
    EXPECT_EQ(h.wallet.hearts, 2);
    // 5400 is an amount of time, not a number of hearts, so it must not raise the count.
    EXPECT_FALSE(ApplyGrant(h, proto::ITEM_TYPE_HEART, proto::HEART_TYPE_TIME, 5400, false, 60, Gauge3));
    EXPECT_EQ(h.wallet.hearts, 2);
    EXPECT_FALSE(ApplyGrant(h, proto::ITEM_TYPE_HEART, 2, 3, false, 60, Gauge3));  // no heart type
    EXPECT_EQ(h.wallet.hearts, 2);

    // With a wallet in the same response only items and characters are added.
    EXPECT_FALSE(ApplyGrant(h, proto::ITEM_TYPE_COIN, 0, 5, true, 0, Gauge3));
    // Items are added even beside a wallet, and repeated grants of one code add up: 2 + 1 = 3.
    EXPECT_TRUE(ApplyGrant(h, proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_SHELL, 2, true, 0, Gauge3));
    EXPECT_TRUE(ApplyGrant(h, proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_SHELL, 1, true, 0, Gauge3));
    EXPECT_EQ(h.items[proto::ITEM_CODE_SHELL], 3);
    EXPECT_FALSE(ApplyGrant(h, proto::ITEM_TYPE_GAME_ITEM_PIECE, 20001, 4, false, 0, Gauge3));
    EXPECT_EQ(h.wallet.coins, 0);
}

TEST(WalletRulesTest, CharacterCopiesAndRankRise) {
    // With no rank rows at all, points can only pile up, which keeps the copy rule apart from the
    // rank rise.
    const auto none = [](std::int32_t) -> const proto::CharacterRankBaseData* { return nullptr; };
    Holdings h;
    ApplyGrant(h, proto::ITEM_TYPE_CHARACTER, 7, 3, false, 0, none);
    EXPECT_EQ(h.characters[7].rank, 1);
    EXPECT_EQ(h.characters[7].points, 2);  // first copy grants, the others are points

    struct Case {
        CharacterProgress start;
        std::int32_t points;
        CharacterProgress expected;
    };
    // Each rise uses up the gauge of the current rank. From rank 1 with 7 points, 3 lead to rank 2
    // and 3 more to rank 3, where 1 is left. From rank 0 the first of 4 points gives rank 1 and
    // the other 3 give rank 2. Rank 5 keeps all 9 points although its gauge is 3.
    const Case cases[] = {
        {{1, 0}, 2, {1, 2}},
        {{1, 2}, 1, {2, 0}},
        {{1, 0}, 7, {3, 1}},  // rank 3's gauge of 0 stops the rise
        {{0, 0}, 4, {2, 0}},
        {{5, 0}, 9, {5, 9}},
    };
    for (const auto& c : cases) {
        // The rise changes its argument, so it works on a copy and the failure text can still name
        // the starting rank.
        CharacterProgress p = c.start;
        AddRankUpPoints(p, c.points, Gauge3);
        EXPECT_EQ(p.rank, c.expected.rank) << c.start.rank << "+" << c.points;
        EXPECT_EQ(p.points, c.expected.points) << c.start.rank << "+" << c.points;
    }
}

TEST(WalletRulesTest, GrantFitsInventoryLimit) {
    struct Case {
        proto::ItemType type;
        std::int32_t id, quantity, hearts, held;
        bool fits;
    };
    // Hearts, items and characters may reach 99 but not pass it: 90 + 9 fits and 90 + 10 doesn't.
    // Hearts are measured against the hearts column and the others against the held one. Coins and
    // medals are not limited here.
    const Case cases[] = {
        {proto::ITEM_TYPE_HEART, proto::HEART_TYPE_COUNT, 9, 90, 0, true},
        {proto::ITEM_TYPE_HEART, proto::HEART_TYPE_COUNT, 10, 90, 0, false},
        {proto::ITEM_TYPE_HEART, proto::HEART_TYPE_TIME, 5400, 99, 0, true},
        // Only HEART_TYPE_COUNT is a count of hearts; an undefined heart code is never added.
        {proto::ITEM_TYPE_HEART, 2, 50, 90, 0, true},
        {proto::ITEM_TYPE_HEART, -1, 50, 90, 0, true},
        {proto::ITEM_TYPE_COIN, 0, 100000, 0, 0, true},
        {proto::ITEM_TYPE_DOCTOR_MEDAL, 0, 1000, 0, 0, true},
        {proto::ITEM_TYPE_GAME_ITEM, 11001, 1, 0, 98, true},
        {proto::ITEM_TYPE_GAME_ITEM, 11001, 2, 0, 98, false},
        {proto::ITEM_TYPE_CHARACTER, 7, 1, 0, 99, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GrantFits(c.type, c.id, c.quantity, c.hearts, c.held), c.fits) << c.type << "/" << c.quantity;
    }
}

TEST(WalletRulesTest, RequestListsAndCodes) {
    const std::vector<ReadyItemSlot> slots = {
        {proto::ITEM_CODE_SHELL, true, true, proto::COIN},
        {proto::ITEM_CODE_NONE, true, false, proto::COIN},
        {proto::ITEM_CODE_TIMEPLUS, true, false, proto::DIAMOND},
        {proto::ITEM_CODE_MOVECOUNT, false, false, proto::COIN},
        {proto::ITEM_CODE_SKILL_MAX, true, false, proto::DOCTOR_MEDAL},
    };
    // The slot with no item and the slot whose first flag is false are left out, and the others
    // keep their order. A set second flag makes the entry a game item whatever its currency.
    // Otherwise the currency decides: diamonds stay diamonds, and the medal slot is sent as coins.
    const auto list = BuildUseItemList(slots);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].itemtype(), proto::ITEM_TYPE_GAME_ITEM);
    EXPECT_EQ(list[1].itemcode(), proto::ITEM_CODE_TIMEPLUS);
    EXPECT_EQ(list[1].itemtype(), proto::ITEM_TYPE_DIAMOND);
    EXPECT_EQ(list[2].itemtype(), proto::ITEM_TYPE_COIN);

    const auto buy = BuyItemInfo(proto::ITEM_CODE_BOOMERANG);
    EXPECT_EQ(buy.itemid(), proto::ITEM_CODE_BOOMERANG);
    EXPECT_EQ(buy.itemtype(), proto::ITEM_TYPE_GAME_ITEM);
    EXPECT_EQ(buy.quantity(), 1);

    EXPECT_EQ(ItemCodeFromTable(11021), proto::ITEM_CODE_BOOMERANG);
    // A table id without a matching code gives NONE, so a caller has to allow for it.
    EXPECT_EQ(ItemCodeFromTable(7), proto::ITEM_CODE_NONE);
    // The category doesn't follow from one limit: 11007 lies between two ready items and is still
    // an in-game item.
    EXPECT_EQ(AnalyticsItemCategory(11006), "READY_ITEM");
    EXPECT_EQ(AnalyticsItemCategory(11013), "READY_ITEM");
    EXPECT_EQ(AnalyticsItemCategory(11007), "INGAME_ITEM");

    WalletState before;
    before.coins = 500;
    before.diamonds = 40;
    // The cost is the earlier state minus the wallet that came back, 500 - 350 = 150 coins. It has
    // to be taken before ApplyWallet overwrites that state.
    const auto cost = CostOf(before, Wallet(350, 40, 0, 0));
    EXPECT_EQ(cost.coins, 150);
    EXPECT_EQ(cost.diamonds, 0);
}

}  // namespace
}  // namespace tavor
