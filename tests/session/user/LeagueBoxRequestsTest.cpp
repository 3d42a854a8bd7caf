/*
 * Checks the league box: when it can be opened, what a cool-down reset costs and how the picks
 * after an opening are counted. The box state arrives as a server push and is asked for by a
 * one-way message; opening, picking, resetting and confirming are requests with replies. A normal
 * run is a pushed state, Open, a reply with candidates, Pick while picks are left, then
 * ClosePicks, which asks for a new state. Clock, discount and diamonds are looked up when a
 * question is asked, so tests change them without a new push.
 */
#include "session/user/LeagueBoxRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Shop.pb.h"
#include "session/shop/ShopFixture.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reply = FakeGameServer::Reply;

// Milliseconds since the epoch, the unit of the cool-down end in the pushed state.
constexpr std::int64_t kNow = 1'700'000'000'000;

// Builds a state without a reset offer; tests that need one add it themselves. An end of 0 means
// no cool-down.
proto::LeagueBoxRewardTimeRes1_2 State(std::int64_t end, std::int32_t held, std::int32_t needed, bool pending) {
    proto::LeagueBoxRewardTimeRes1_2 state;
    state.set_boxcooltimeendtime(end);
    state.set_currentleaguekey(held);
    state.set_leagekeymax(needed);
    state.set_openboxreward(pending);
    return state;
}

// A pick reply names its reward by idx, so idx has to be unique within one opening; itemId tells a
// miss from a real item.
proto::RewardData Reward(std::int32_t idx, std::int32_t itemId) {
    proto::RewardData reward;
    reward.set_idx(idx);
    reward.set_itemid(itemId);
    reward.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    reward.set_quantity(1);
    return reward;
}

class LeagueBoxRequestsTest : public ShopFixture {
protected:
    // The callbacks capture the fixture, so a test sees their effects in its members and can flip
    // discount between two price checks.
    LeagueBoxRequests::Services Services() {
        LeagueBoxRequests::Services s{.clock = clock};
        s.resetDiscountOpen = [this] { return discount; };
        s.refreshBox = [this] { ++refreshes; };
        // Keeps the number of picks left at the moment of opening, before a Pick can change it.
        s.onOpened = [this](const LeagueBoxOpening& opening) { opened.push_back(opening.PicksLeft()); };
        s.trackRewards = [this](const std::vector<proto::RewardData>& rewards) {
            for (const auto& r : rewards) tracked.push_back(r.idx());
        };
        return s;
    }
    // Asks for a fresh state go one way, so they are found in OneWay and not among the requests.
    // The count shows whether a step asked for the state again.
    std::size_t StateAsks() const {
        std::size_t n = 0;
        for (const auto& sent : server.OneWay()) n += sent.As<proto::LeagueBoxRewardTimeReq>() ? 1 : 0;
        return n;
    }
    // Without this flag no reset is offered, even when the pushed state holds an offer.
    void EnableResets() {
        proto::MasterDataRes part;
        part.mutable_systembasedata()->set_leagueboxcooltimeresetenable(true);
        master.SaveMaster(part);
    }
    // Opens with these candidates and granted rewards.
    void OpenWith(const std::vector<proto::RewardData>& candidates, const std::vector<proto::RewardData>& granted) {
        // No cool-down and 5 of 5 keys, so Open goes through and its request is the one answered
        // below.
        ASSERT_EQ(server.Push(State(0, 5, 5, false)), 1u);
        ASSERT_TRUE(box.Open());
        proto::OpenLeagueBoxRes1_2 res;
        for (const auto& c : candidates) *res.add_previewdata() = c;
        for (const auto& g : granted) *res.add_rewarddata() = g;
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    }

    // The server's clock, in milliseconds since the epoch; none: not set.
    void SetNow(std::optional<std::int64_t> ms) {
        // box works with this same clock, so the change counts from its next call on.
        clock.now = ms ? std::optional(ServerTimeFromEpochMilliseconds(*ms)) : std::nullopt;
    }

    // Has to stand before box, whose initializer calls Services() and hands the clock over;
    // purchases and boxes come first for the same reason.
    RecordingClock clock{ServerTimeFromEpochMilliseconds(kNow)};
    bool discount = false;
    int refreshes = 0;
    std::vector<std::int32_t> opened;
    std::vector<std::int32_t> tracked;
    RecordingSessionUi boxes;
    PurchaseManager purchases{server, myInfo};
    LeagueBoxRequests box{server, myInfo, master, purchases, boxes, Services()};
};

struct CooldownCase {
    const char* name;
    std::int64_t end;
    std::optional<std::int64_t> now;
    bool cooling;
    friend void PrintTo(const CooldownCase& row, std::ostream* os) { *os << row.name; }
};

class LeagueBoxCooldownTest : public LeagueBoxRequestsTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(LeagueBoxCooldownTest, CoolsOnlyFromAnEndOfOneOnAndBeforeIt) {
    SetNow(GetParam().now);
    // Each row holds 5 of 5 keys, so CanOpen depends on the cool-down alone.
    ASSERT_EQ(server.Push(State(GetParam().end, 5, 5, false)), 1u);
    EXPECT_EQ(box.IsCooldown(), GetParam().cooling);
    EXPECT_EQ(box.CanOpen(), !GetParam().cooling);
    // The optional is read just for cooling rows, so a row without a clock must expect no
    // cool-down. EndOfOne leaves 1 - 0 = 1 ms and Before leaves 1000 ms.
    EXPECT_EQ(box.CooldownLeftMilliseconds(), GetParam().cooling ? GetParam().end - *GetParam().now : 0);
}

// In NegativeEnd the time is before the end, but an end below 1 counts as none. At the end itself
// the box is already ready. Without a server clock nothing cools, even with an end 1000 ms after
// kNow.
INSTANTIATE_TEST_SUITE_P(
    Box, LeagueBoxCooldownTest,
    ::testing::Values(CooldownCase{"ZeroEnd", 0, 0, false}, CooldownCase{"NegativeEnd", -5, -10, false},
                      CooldownCase{"EndOfOne", 1, 0, true}, CooldownCase{"Before", kNow + 1000, kNow, true},
                      CooldownCase{"AtTheEnd", kNow, kNow, false}, CooldownCase{"After", kNow, kNow + 1, false},
                      CooldownCase{"NoServerClock", kNow + 1000, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct OpenableCase {
    const char* name;
    std::int32_t held, needed;
    bool pending, openable;
    friend void PrintTo(const OpenableCase& row, std::ostream* os) { *os << row.name; }
};

class LeagueBoxOpenableTest : public LeagueBoxRequestsTest, public ::testing::WithParamInterface<OpenableCase> {};

TEST_P(LeagueBoxOpenableTest, ByThePendingRewardOrEnoughKeys) {
    const OpenableCase& c = GetParam();
    ASSERT_EQ(server.Push(State(0, c.held, c.needed, c.pending)), 1u);
    EXPECT_EQ(box.CanOpen(), c.openable);
    EXPECT_EQ(myInfo.multiBoxKey.Value(), c.held);
    // Open has to agree with CanOpen, and a refusal sends no request. The key count above is
    // published in both cases.
    EXPECT_EQ(box.Open(), c.openable);
    EXPECT_EQ(server.Requests().size(), c.openable ? 1u : 0u);
    if (c.openable) {
        EXPECT_EQ(myInfo.Location().Value(), proto::MULTI_BOX_OPEN);
    }
}

// A pending reward opens the box with 0 keys. A need of 0 does not count as met, so 5 held against
// 0 is refused, whereas 3 of 3 and 4 of 3 are enough.
INSTANTIATE_TEST_SUITE_P(
    Box, LeagueBoxOpenableTest,
    ::testing::Values(OpenableCase{"Pending", 0, 0, true, true}, OpenableCase{"Nothing", 0, 0, false, false},
                      OpenableCase{"KeysNeededZero", 5, 0, false, false}, OpenableCase{"Enough", 3, 3, false, true},
                      OpenableCase{"More", 4, 3, false, true}, OpenableCase{"Short", 2, 3, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeagueBoxRequestsTest, AStateWithAnErrorKeepsTheStateAndAsksAgainOnceItsBoxIsClosed) {
    ASSERT_EQ(server.Push(State(0, 3, 3, false)), 1u);
    // The bad state has zero keys, so finding 3 afterwards shows that its key count was not taken
    // over.
    auto bad = State(0, 0, 0, false);
    bad.set_error(proto::INTERNAL_SERVER_ERROR);
    ASSERT_EQ(server.Push(bad), 1u);
    EXPECT_EQ(myInfo.leagueBoxData.currentLeagueKey, 3);
    EXPECT_FALSE(box.HasBoxState());
    EXPECT_FALSE(box.CanOpen()) << "the box data is missing until a good state";
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::INTERNAL_SERVER_ERROR);
    EXPECT_EQ(StateAsks(), 0u);
    EXPECT_EQ(refreshes, 1) << "the display stays until the next refresh";
    // The ask waits until the box is closed, so a server that keeps failing does not set off a run
    // of asks by itself.
    boxes.CloseFirst();
    EXPECT_EQ(StateAsks(), 1u);
}

TEST_F(LeagueBoxRequestsTest, ResetOfferSoldOutAndPrice) {
    EnableResets();
    auto state = State(kNow + 60'000, 0, 3, false);
    // Resets are enabled and the box is cooling, so the missing offer alone decides here: it
    // counts as sold out, with price 0.
    ASSERT_EQ(server.Push(state), 1u);
    EXPECT_TRUE(box.IsResetSoldOut()) << "no offer held";
    EXPECT_FALSE(box.IsResetOffered());
    EXPECT_EQ(box.ResetPrice(), 0);

    auto* offer = state.mutable_boxinitcooltimedata1_2();
    // Resets left are todayinitcout minus currentinitcount: 2 - 2 = 0 is sold out, and 2 - 1 = 1
    // further down leaves one.
    offer->set_todayinitcout(2);
    offer->set_currentinitcount(2);
    offer->set_originalcost(50);
    offer->set_salecost(30);
    ASSERT_EQ(server.Push(state), 1u);
    EXPECT_TRUE(box.IsResetSoldOut());
    EXPECT_EQ(box.ResetsLeft(), 0);

    offer->set_currentinitcount(1);
    ASSERT_EQ(server.Push(state), 1u);
    EXPECT_FALSE(box.IsResetSoldOut());
    EXPECT_TRUE(box.IsResetOffered());
    EXPECT_EQ(box.ResetsLeft(), 1);
    EXPECT_EQ(box.ResetPrice(), 50);
    // The discount is looked up at each call, so the price goes from 50 to 30 with the same state
    // held.
    discount = true;
    EXPECT_EQ(box.ResetPrice(), 30);

    // One reset is still left, but the end time has been reached.
    SetNow(kNow + 60'000);  // cooled down: nothing to reset
    EXPECT_FALSE(box.IsResetOffered());
}

TEST_F(LeagueBoxRequestsTest, ResetsAreOfferedOnlyWhenTheMasterDataEnablesThem) {
    auto state = State(kNow + 60'000, 0, 3, false);
    // Three resets are left and the box cools for another minute, so the master data flag is all
    // that is missing.
    state.mutable_boxinitcooltimedata1_2()->set_todayinitcout(3);
    ASSERT_EQ(server.Push(state), 1u);
    EXPECT_FALSE(box.IsResetOffered());
    // No second push is needed: the flag takes effect on the state already held.
    EnableResets();
    EXPECT_TRUE(box.IsResetOffered());
}

// soldOut has an effect just in rows with an offer, because the counts are part of the offer.
struct PriceCase {
    const char* name;
    bool cooling, enabled, offer, sale, soldOut;
    std::int32_t diamonds;
    LeagueBoxRequests::ResetPriceGroup group;
    friend void PrintTo(const PriceCase& row, std::ostream* os) { *os << row.name; }
};

class LeagueBoxPriceTest : public LeagueBoxRequestsTest, public ::testing::WithParamInterface<PriceCase> {};

// Prices: 50 original, 30 on sale.
TEST_P(LeagueBoxPriceTest, OneGroupByCooldownOfferSaleSoldOutAndDiamonds) {
    const PriceCase& c = GetParam();
    if (c.enabled) EnableResets();
    discount = c.sale;
    myInfo.UpdateDiamonadInfo(c.diamonds, 0);
    auto state = State(c.cooling ? kNow + 60'000 : 0, 0, 3, false);
    if (c.offer) {
        auto* offer = state.mutable_boxinitcooltimedata1_2();
        offer->set_todayinitcout(2);
        offer->set_currentinitcount(c.soldOut ? 2 : 1);
        offer->set_originalcost(50);
        offer->set_salecost(30);
    }
    ASSERT_EQ(server.Push(state), 1u);
    EXPECT_EQ(box.PriceGroup(), c.group);
}

using Group = LeagueBoxRequests::ResetPriceGroup;
// No cool-down gives None; while cooling, a missing flag or offer gives TimeOnly. After that the
// sale flag picks the price, 50 or 30, and with it the Normal or Sale groups. Holding exactly the
// price is enough (50 buys, 49 does not), and sold out outweighs the wallet, as the rows with 999
// diamonds show.
INSTANTIATE_TEST_SUITE_P(
    Box, LeagueBoxPriceTest,
    ::testing::Values(PriceCase{"NotCooling", false, true, true, false, false, 999, Group::None},
                      PriceCase{"ResetsDisabled", true, false, true, false, false, 999, Group::TimeOnly},
                      PriceCase{"NoOffer", true, true, false, false, false, 999, Group::TimeOnly},
                      PriceCase{"Buy", true, true, true, false, false, 50, Group::NormalBuy},
                      PriceCase{"Short", true, true, true, false, false, 49, Group::NormalUnable},
                      PriceCase{"SoldOutRich", true, true, true, false, true, 999, Group::NormalUnable},
                      PriceCase{"SaleBuy", true, true, true, true, false, 30, Group::SaleBuy},
                      PriceCase{"SaleShort", true, true, true, true, false, 29, Group::SaleUnable},
                      PriceCase{"SaleSoldOut", true, true, true, true, true, 999, Group::SaleUnable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeagueBoxRequestsTest, DiamondsRisingAbovePriceMakeItBuyableWithoutAnAnswer) {
    EnableResets();
    myInfo.UpdateDiamonadInfo(10, 0);
    auto state = State(kNow + 60'000, 0, 3, false);
    state.mutable_boxinitcooltimedata1_2()->set_todayinitcout(1);
    state.mutable_boxinitcooltimedata1_2()->set_originalcost(50);
    ASSERT_EQ(server.Push(state), 1u);
    EXPECT_EQ(box.PriceGroup(), Group::NormalUnable);
    // 10 was below the price of 50 and 80 is above it. The group is worked out from the current
    // diamonds, so a display has to ask again when they change.
    myInfo.UpdateDiamonadInfo(80, 0);
    EXPECT_EQ(box.PriceGroup(), Group::NormalBuy);
}

TEST_F(LeagueBoxRequestsTest, AResetHoldsOnlyOnceItsDiamondsAreConfirmed) {
    myInfo.UpdateDiamonadInfo(100, 40);
    auto state = State(kNow + 60'000, 0, 3, false);
    // One of three resets used, a key need of 3 and 100 diamonds: the replies below bring other
    // values for each, so a change applied too early would be visible.
    state.mutable_boxinitcooltimedata1_2()->set_todayinitcout(3);
    state.mutable_boxinitcooltimedata1_2()->set_currentinitcount(1);
    ASSERT_EQ(server.Push(state), 1u);

    std::vector<bool> results;
    auto onDone = [&](bool reset) { results.push_back(reset); };
    proto::LeagueBoxInitCoolTimeRes1_2 reset;
    reset.set_currentinitcount(2);
    reset.set_transactionid("tx-7");
    reset.set_currentleaguekey(0);
    reset.set_leagekeymax(4);

    // The server refuses: its box, nothing confirmed, nothing changed.
    box.ResetCooldown(onDone);
    EXPECT_TRUE(server.Requests().back().blocking);
    auto refused = reset;
    refused.set_error(proto::NOT_ENOUGH_COIN);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(refused)));
    // The server resets but the confirmation fails: its code, nothing changed.
    box.ResetCooldown(onDone);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(reset)));
    // A good reset reply is followed at once by a second request, which confirms the transaction
    // id taken from that reply. Until its answer arrives the reset does not count.
    const auto confirm = server.Requests().back().As<proto::CompleteTransactionReq>();
    ASSERT_TRUE(confirm);
    EXPECT_THAT(confirm->transactionids(), ElementsAre("tx-7"));
    proto::CompleteTransactionRes failed;
    failed.set_error(proto::TRANSACTION_NOT_FOUND);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(failed)));
    // Failures at two different steps leave the same picture: cool-down, key need, count and
    // diamonds are as before, although the second reset reply had already brought the new values.
    EXPECT_TRUE(box.IsCooldown());
    EXPECT_EQ(myInfo.leagueBoxData.leageKeyMax, 3);
    EXPECT_EQ(myInfo.leagueBoxData.cooltimeData()->currentinitcount(), 1);
    EXPECT_EQ(myInfo.diamonds.Value(), 100);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].code, proto::NOT_ENOUGH_COIN);
    EXPECT_EQ(boxes.boxes[1].code, proto::TRANSACTION_NOT_FOUND);

    // Confirmed: wallet, keys, cool-down and today's count.
    box.ResetCooldown(onDone);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(reset)));
    proto::CompleteTransactionRes confirmed;
    confirmed.set_totaldiamonds(50);
    confirmed.set_freediamonds(20);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(confirmed)));
    // Each of the three calls reports once, with false for a refusal as well as for a failed
    // confirmation.
    EXPECT_THAT(results, ElementsAre(false, false, true));
    EXPECT_FALSE(box.IsCooldown());
    // The cool-down end is cleared without waiting for a new push. The key need and today's count
    // come from the reset reply, the diamonds from the confirmation.
    EXPECT_EQ(myInfo.leagueBoxData.boxCoolTimeEndTime(), 0);
    EXPECT_EQ(myInfo.leagueBoxData.leageKeyMax, 4);
    EXPECT_EQ(myInfo.leagueBoxData.cooltimeData()->currentinitcount(), 2);
    EXPECT_EQ(myInfo.diamonds.Value(), 50);
    EXPECT_EQ(myInfo.FreeDiamonds(), 20);
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(LeagueBoxRequestsTest, AnOpeningWithoutCandidatesIsAnInvalidResponse) {
    // The reply has no error code, but an empty candidate list is turned down all the same: no
    // picks are kept and onOpened is not called. The state is asked for again once the box is
    // closed.
    OpenWith({}, {});
    EXPECT_FALSE(box.Picks());
    EXPECT_THAT(opened, IsEmpty());
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::INVALID_RESPONSE);
    boxes.CloseFirst();
    EXPECT_EQ(StateAsks(), 1u);
}

TEST_F(LeagueBoxRequestsTest, PicksAllowedComeFromTheLeaguesBoxTypeAndGrantedRewardsUseThemUp) {
    // No league row: 3 picks.
    EXPECT_EQ(box.PicksAllowed(), 3);
    proto::MasterDataRes part;
    // Two steps lead from the grade to the picks: grade 4 finds the row with leaguegrade 4, its
    // leagueboxtypeid 7 finds the row with type 7, and that one allows 2. Both rows sit under map
    // key 1, so a lookup by key instead of by these fields would miss them.
    auto& league = (*part.mutable_leaguebasedata())[1];
    league.set_leaguegrade(4);
    league.set_leagueboxtypeid(7);
    auto& type = (*part.mutable_leageboxdata())[1];
    type.set_type(7);
    type.set_rewardcount(2);
    master.SaveMaster(part);
    myInfo.leagueGrade.SetValue(4);
    EXPECT_EQ(box.PicksAllowed(), 2);

    // Granted rewards reach the picks allowed: nothing left to pick.
    OpenWith({Reward(1, 100), Reward(2, 101), Reward(3, 102)}, {Reward(1, 100), Reward(2, 101)});
    // 2 allowed minus 2 granted leaves 0, although the third candidate is still closed. Pick then
    // refuses without sending a request.
    EXPECT_THAT(opened, ElementsAre(0));
    EXPECT_FALSE(box.Pick());
    EXPECT_EQ(server.PendingRequests(), 0u);
}

TEST_F(LeagueBoxRequestsTest, PicksJoinByIdxAndTheNextBoxFlagEndsThePicking) {
    // No league row is saved here, so 3 picks are allowed and the granted one leaves 2. The second
    // candidate is a miss, told by its item id.
    OpenWith({Reward(1, 100), Reward(2, LeagueBoxOpening::MissItemId), Reward(3, 102), Reward(4, 103)}, {Reward(3, 102)});
    ASSERT_TRUE(box.Picks());
    EXPECT_EQ(box.Picks()->PicksLeft(), 2);
    EXPECT_TRUE(LeagueBoxOpening::IsMiss(box.Picks()->Candidates()[1]));
    EXPECT_FALSE(LeagueBoxOpening::IsMiss(box.Picks()->Candidates()[0]));

    // An idx that matches no candidate opens nothing but counts again.
    ASSERT_TRUE(box.Pick());
    proto::SelectOpenLeagueBoxRes1_2 pick;
    pick.set_itemidx(9);
    pick.set_isnextboxopen(true);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(pick)));
    // idx 9 is not among the candidates 1 to 4, so Granted stays at 1 and the picks left at 3 - 1
    // = 2. The true flag keeps the picking open.
    EXPECT_EQ(box.Picks()->Granted().size(), 1u);
    EXPECT_EQ(box.Picks()->PicksLeft(), 2);

    // The miss is won; no next box ends the picking with a pick unused.
    std::vector<std::int32_t> won;
    // -1 would stand for a pick that brought no reward, which keeps it apart from the idx values
    // used here.
    ASSERT_TRUE(box.Pick([&](const std::optional<proto::RewardData>& r) { won.push_back(r ? r->idx() : -1); }));
    pick.set_itemidx(2);
    pick.set_isnextboxopen(false);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(pick)));
    EXPECT_EQ(box.Picks()->Granted().size(), 2u);
    EXPECT_THAT(won, ElementsAre(2));
    // 3 - 2 would leave 1, but the false flag overrides the count. The miss is granted and handed
    // to the caller like a real reward.
    EXPECT_EQ(box.Picks()->PicksLeft(), 0);
    EXPECT_FALSE(box.Pick());

    // Taken before closing, so the check at the end sees just the ask that ClosePicks adds.
    const std::size_t asks = StateAsks();
    box.ClosePicks();
    // The reward granted on opening comes first, then the picked one; the miss is tracked too.
    EXPECT_THAT(tracked, ElementsAre(3, 2));
    EXPECT_FALSE(box.Picks());
    EXPECT_EQ(StateAsks(), asks + 1);
}

TEST_F(LeagueBoxRequestsTest, AFailedPickClosesThePickScreenOnOk) {
    OpenWith({Reward(1, 100), Reward(2, 101)}, {});
    ASSERT_TRUE(box.Pick());
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::INVALID_RESPONSE);
    // The picks outlast the failed reply and go when the error box is closed, so a screen showing
    // them still has its data while the error is up. The same close also asks for a new state.
    EXPECT_TRUE(box.Picks());
    boxes.CloseFirst();
    EXPECT_FALSE(box.Picks());
    EXPECT_EQ(StateAsks(), 1u);
}

}  // namespace
}  // namespace tavor::test
