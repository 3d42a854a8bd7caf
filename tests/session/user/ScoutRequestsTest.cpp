#include "session/user/ScoutRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "foundation/logging/ErrorReport.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reply = test::FakeGameServer::Reply;

proto::ItemData Item(proto::ItemCode code, proto::ItemType type, std::int32_t quantity) {
    proto::ItemData item;
    item.set_itemid(code);
    item.set_itemtype(type);
    item.set_quantity(quantity);
    return item;
}

proto::SyncPropertyRes Sync(std::int32_t coins, std::int32_t tickets) {
    proto::SyncPropertyRes res;
    res.mutable_propertydata()->set_coins(coins);
    (*res.mutable_owneditemmap())[proto::ITEM_CODE_GACHA_TICKET_NORMAL] =
        Item(proto::ITEM_CODE_GACHA_TICKET_NORMAL, proto::ITEM_TYPE_GAME_ITEM, tickets);
    return res;
}

proto::ScoutDataRes Data(std::int32_t coinPrice) {
    proto::ScoutDataRes res;
    res.mutable_data()->set_paycountcoin(coinPrice);
    res.mutable_data()->set_ispossiblescout(true);
    return res;
}

class ScoutRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink = ErrorReport::SetSink([this](int code, std::string_view message, std::string_view) {
            reports.push_back(std::to_string(code) + " " + std::string(message));
        });
    }
    void TearDown() override { ErrorReport::SetSink(previousSink); }

    GlobalMyInfo::Services MyInfoServices() {
        GlobalMyInfo::Services s;
        s.unscaledTime = [] { return 10.0; };
        return s;
    }
    ScoutRequests::Services Services() {
        ScoutRequests::Services s;
        s.waitingIndicator = [this](bool on) { indicator.push_back(on); };
        s.onScoutData = [this](const proto::ScoutGroup& group) { shownPrices.push_back(group.paycountcoin()); };
        s.onTicketCount = [this](std::int32_t tickets) { shownTickets.push_back(tickets); };
        s.onDraw = [this](const ScoutDrawResult& result) { draws.push_back(result); };
        s.onDrawCost = [this](proto::ItemType type, std::int32_t spent) {
            costs.push_back(std::to_string(type) + ":" + std::to_string(spent));
        };
        return s;
    }
    // Loads the wallet with `coins` and `tickets` through the chain.
    void Load(std::int32_t coins, std::int32_t tickets) {
        scout.LoadScoutData(nullptr, nullptr);
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Data(100))));
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Sync(coins, tickets))));
    }
    std::size_t SentCount(const std::string& type) const {
        std::size_t n = 0;
        for (const auto& sent : server.Sent()) n += sent.type == type ? 1 : 0;
        return n;
    }

    ErrorReport::Sink previousSink;
    std::vector<std::string> reports;
    test::FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-scout-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, MyInfoServices()};
    ScoutState state = ScoutState::Idle;
    RecordingSessionUi boxes;
    std::vector<bool> indicator;
    std::vector<std::int32_t> shownPrices;
    std::vector<std::int32_t> shownTickets;
    std::vector<ScoutDrawResult> draws;
    std::vector<std::string> costs;
    ScoutRequests scout{server, myInfo, state, boxes, Services()};
};

TEST_F(ScoutRequestsTest, TheChainAppliesWalletItemsAndThenTheScoutData) {
    (void)myInfo.SetItemData(Sync(0, 2).owneditemmap());
    bool done = false;
    scout.LoadScoutData([&] { done = true; }, nullptr);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests()[0].As<proto::ScoutDataReq>());
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Data(300))));
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_TRUE(server.Requests()[1].As<proto::SyncPropertyReq>());
    EXPECT_FALSE(scout.ScoutData()) << "applied before the wallet came";
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Sync(500, 3))));

    EXPECT_TRUE(done);
    EXPECT_EQ(myInfo.coins.Value(), 500);
    EXPECT_EQ(myInfo.GetItemQuantity(proto::ITEM_CODE_GACHA_TICKET_NORMAL), 3);
    ASSERT_TRUE(scout.ScoutData());
    EXPECT_EQ(scout.ScoutData()->paycountcoin(), 300);
    EXPECT_THAT(shownPrices, ElementsAre(300));
    EXPECT_THAT(shownTickets, ElementsAre(3));
    EXPECT_THAT(indicator, ElementsAre(true, false, true, false));
    // The server's ticket count differs from the one held: used, and reported.
    EXPECT_THAT(reports, ElementsAre("3027 Invalid Ticket Count(2 -> 3)"));
    EXPECT_THAT(boxes.boxes, IsEmpty());
}

struct ChainFailure {
    const char* name;
    bool failData;  // else the wallet request fails
    std::optional<proto::ErrorCode> error;  // none: no reply
    int shown;
    friend void PrintTo(const ChainFailure& row, std::ostream* os) { *os << row.name; }
};

class ScoutChainFailureTest : public ScoutRequestsTest, public ::testing::WithParamInterface<ChainFailure> {};

TEST_P(ScoutChainFailureTest, ShowsTheCodeThenRunsTheErrorAction) {
    const ChainFailure& c = GetParam();
    bool done = false;
    int errors = 0;
    scout.LoadScoutData([&] { done = true; }, [&] { ++errors; });
    auto failing = [&] {
        if (!c.error) return Reply::None();
        proto::SyncPropertyRes res;
        res.set_error(*c.error);
        return Reply::Of(res);  // field 1 is the error in both replies
    };
    if (!c.failData) {
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Data(300))));
    }
    ASSERT_TRUE(server.AnswerNextWith(failing()));
    EXPECT_EQ(server.Requests().size(), c.failData ? 1u : 2u);
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_TRUE(boxes.OpenBoxes()[0]->error);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, c.shown);
    EXPECT_EQ(errors, 0) << "ran before the box was closed";
    boxes.CloseFirst();
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(done);
    EXPECT_FALSE(scout.ScoutData());
}

INSTANTIATE_TEST_SUITE_P(
    Chain, ScoutChainFailureTest,
    ::testing::Values(ChainFailure{"DataMissing", true, std::nullopt, proto::INVALID_RESPONSE},
                      ChainFailure{"DataError", true, proto::INTERNAL_SERVER_ERROR, proto::INTERNAL_SERVER_ERROR},
                      ChainFailure{"WalletMissing", false, std::nullopt, proto::INVALID_RESPONSE},
                      ChainFailure{"WalletError", false, proto::SERVICE_UNAVAILABLE, proto::SERVICE_UNAVAILABLE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoutRequestsTest, ATicketDrawPaysWithTheGameItemTypeAndOnlyFromIdle) {
    ASSERT_TRUE(scout.Draw(proto::ITEM_TYPE_GAME_ITEM));
    EXPECT_EQ(state, ScoutState::Scout_Wait);
    EXPECT_TRUE(scout.RequestSent());
    EXPECT_FALSE(scout.Draw(proto::ITEM_TYPE_COIN));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].body, (std::vector<std::uint8_t>{0x08, 0x04}));
    EXPECT_TRUE(server.Requests()[0].blocking);
}

struct DrawFailure {
    const char* name;
    std::optional<proto::ErrorCode> error;  // none: no reply
    std::optional<int> errorBox;            // the code shown in an error box
    bool upgradeBox;                        // the "All_Upgrade" message
    friend void PrintTo(const DrawFailure& row, std::ostream* os) { *os << row.name; }
};

class ScoutDrawFailureTest : public ScoutRequestsTest, public ::testing::WithParamInterface<DrawFailure> {};

TEST_P(ScoutDrawFailureTest, AppliesTheAnswerFirstThenGoesIdle) {
    const DrawFailure& c = GetParam();
    Load(1000, 4);
    ASSERT_TRUE(scout.Draw(proto::ITEM_TYPE_COIN));
    proto::ScoutRes1_2 res;
    if (c.error) res.set_error(*c.error);
    res.mutable_propertydata()->set_coins(900);
    res.set_remaingachaticket(2);
    res.mutable_scoutgroup()->set_paycountcoin(150);
    ASSERT_TRUE(server.AnswerNextWith(c.error ? Reply::Of(res) : Reply::None()));

    EXPECT_EQ(state, ScoutState::Idle);
    EXPECT_FALSE(scout.RequestSent());
    EXPECT_THAT(draws, IsEmpty());
    if (c.error) {
        EXPECT_EQ(myInfo.coins.Value(), 900);
        EXPECT_EQ(myInfo.GetItemQuantity(proto::ITEM_CODE_GACHA_TICKET_NORMAL), 2);
        EXPECT_EQ(scout.ScoutData()->paycountcoin(), 150);
        EXPECT_THAT(costs, ElementsAre("1:100"));
    } else {
        EXPECT_EQ(myInfo.coins.Value(), 1000);
        EXPECT_THAT(costs, IsEmpty());
    }
    const auto open = boxes.OpenBoxes();
    ASSERT_EQ(open.size(), (c.errorBox || c.upgradeBox) ? 1u : 0u);
    if (c.errorBox) {
        EXPECT_TRUE(open[0]->error);
        EXPECT_EQ(open[0]->code, *c.errorBox);
    }
    if (c.upgradeBox) {
        EXPECT_FALSE(open[0]->error);
        EXPECT_EQ(open[0]->message.messageLabel, "All_Upgrade");
        EXPECT_EQ(open[0]->message.messageFile, MS_FILE_TYPE::Scene_Scout);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Draw, ScoutDrawFailureTest,
    ::testing::Values(DrawFailure{"AllAtTopRank", proto::OWNED_ALL_CHARACTERS_ARE_MAX_LEVEL, std::nullopt, true},
                      DrawFailure{"NotEnoughCoins", proto::NOT_ENOUGH_COIN, std::nullopt, false},
                      // The code received is shown, not NETWORK_ERROR.
                      DrawFailure{"NotEnoughTickets", proto::NOT_ENOUGH_SCOUT_TICKET, proto::NOT_ENOUGH_SCOUT_TICKET,
                                  false},
                      DrawFailure{"ServerFault", proto::INTERNAL_SERVER_ERROR, proto::INTERNAL_SERVER_ERROR, false},
                      DrawFailure{"NoReply", std::nullopt, proto::NETWORK_ERROR, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoutRequestsTest, ADrawWithItemsShowsOnlyTheItemsAndAddsThemWithoutTheWallet) {
    Load(1000, 4);
    ASSERT_TRUE(scout.Draw(proto::ITEM_TYPE_GAME_ITEM));
    proto::ScoutRes1_2 res;
    res.mutable_propertydata()->set_coins(1000);
    res.set_remaingachaticket(3);
    *res.add_iteminfo() = Item(proto::ITEM_CODE_GACHA_RARE_TICKET, proto::ITEM_TYPE_GAME_ITEM, 1);
    *res.add_iteminfo() = Item(proto::ITEM_CODE_NONE, proto::ITEM_TYPE_COIN, 50);
    res.mutable_upgradecharacter()->set_charactercode(proto::CHARACTER_CODE_DR_07);
    res.mutable_upgradecharacter()->set_rank(2);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));

    EXPECT_EQ(state, ScoutState::Scout);
    EXPECT_TRUE(scout.ReplyReceived());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].items.size(), 2u);
    EXPECT_FALSE(draws[0].character);
    EXPECT_TRUE(draws[0].costumeTicket);
    EXPECT_EQ(myInfo.GetItemQuantity(proto::ITEM_CODE_GACHA_RARE_TICKET), 1);
    EXPECT_EQ(myInfo.coins.Value(), 1000) << "a coin item was added on top of the answer's wallet";
    EXPECT_FALSE(myInfo.HasCharacter(proto::CHARACTER_CODE_DR_07));
    EXPECT_THAT(costs, ElementsAre("4:1"));

    scout.ResultShown();
    EXPECT_EQ(state, ScoutState::Result);
    scout.CloseResult();
    EXPECT_EQ(state, ScoutState::Idle);
}

TEST_F(ScoutRequestsTest, ANewCharacterIsShownWithoutGaugeOrCostumeAndAnOwnedOneAsReceived) {
    Load(1000, 0);
    auto draw = [&](std::int32_t rank, std::int32_t gauge, proto::CharacterCostumeType costume) {
        ASSERT_TRUE(scout.Draw(proto::ITEM_TYPE_COIN));
        proto::ScoutRes1_2 res;
        auto* character = res.mutable_upgradecharacter();
        character->set_charactercode(proto::CHARACTER_CODE_DR_07);
        character->set_rank(rank);
        character->set_rankupgauge(gauge);
        character->set_charactercostumetype(costume);
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
        scout.ResultShown();
        scout.CloseResult();
    };
    draw(1, 5, proto::COSTUME_TYPE_RARE);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].isNew);
    ASSERT_TRUE(draws[0].character);
    EXPECT_EQ(draws[0].character->rank(), 1);
    EXPECT_EQ(draws[0].character->rankupgauge(), 0);
    EXPECT_EQ(draws[0].character->charactercostumetype(), proto::COSTUME_TYPE_NONE);
    EXPECT_TRUE(myInfo.HasCharacter(proto::CHARACTER_CODE_DR_07));
    EXPECT_FALSE(myInfo.HasCostume(proto::CHARACTER_CODE_DR_07));

    draw(1, 3, proto::COSTUME_TYPE_NONE);
    draw(2, 0, proto::COSTUME_TYPE_RARE);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FALSE(draws[1].isNew);
    EXPECT_FALSE(draws[1].rankedUp);
    EXPECT_EQ(draws[1].character->rankupgauge(), 3);
    EXPECT_TRUE(draws[2].rankedUp);
    const auto* info = myInfo.GetCharacterInfo(proto::CHARACTER_CODE_DR_07);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->data.rank(), 2);
    EXPECT_EQ(info->data.charactercostumetype(), proto::COSTUME_TYPE_RARE);
    EXPECT_THAT(info->costumList, ElementsAre(proto::COSTUME_TYPE_RARE));
}

TEST_F(ScoutRequestsTest, TheTicketCountFollowsTheAnswerOnlyWhenATicketEntryIsHeld) {
    ASSERT_TRUE(scout.Draw(proto::ITEM_TYPE_COIN));
    proto::ScoutRes1_2 res;
    res.set_remaingachaticket(5);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    EXPECT_EQ(myInfo.GetItem(proto::ITEM_CODE_GACHA_TICKET_NORMAL), nullptr);
    scout.ResultShown();
    scout.CloseResult();

    Load(0, 4);
    ASSERT_TRUE(scout.Draw(proto::ITEM_TYPE_GAME_ITEM));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::ScoutRes1_2())));  // 0: absent on the wire
    EXPECT_EQ(myInfo.GetItemQuantity(proto::ITEM_CODE_GACHA_TICKET_NORMAL), 0);
    EXPECT_NE(myInfo.GetItem(proto::ITEM_CODE_GACHA_TICKET_NORMAL), nullptr);
}

TEST_F(ScoutRequestsTest, AReloginAsksForTheResultAtMostOncePerDraw) {
    const std::string ask = proto::ScoutReqResult::descriptor()->full_name();
    // Idle: nothing to ask.
    scout.OnRelogin();
    EXPECT_EQ(SentCount(ask), 0u);

    ASSERT_TRUE(scout.Draw(proto::ITEM_TYPE_COIN));
    scout.OnRelogin();
    EXPECT_EQ(SentCount(ask), 1u);
    EXPECT_TRUE(scout.AskedAgain());
    EXPECT_EQ(state, ScoutState::Scout_Wait);
    // A second re-login before the answer resets instead of asking again.
    scout.OnRelogin();
    EXPECT_EQ(SentCount(ask), 1u);
    EXPECT_EQ(state, ScoutState::Idle);
    // The answers of that draw arrive late: dropped.
    proto::ScoutRes1_2 late;
    late.mutable_upgradecharacter()->set_charactercode(proto::CHARACTER_CODE_DR_07);
    late.mutable_upgradecharacter()->set_rank(1);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(late)));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(late)));
    EXPECT_THAT(draws, IsEmpty());
    EXPECT_EQ(state, ScoutState::Idle);

    // The draw's own answer and the one asked again: only the first counts.
    ASSERT_TRUE(scout.Draw(proto::ITEM_TYPE_COIN));
    scout.OnRelogin();
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(late)));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(late)));
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_EQ(SentCount(ask), 2u);
    // Answered: a re-login while the draw plays changes nothing.
    scout.OnRelogin();
    EXPECT_EQ(state, ScoutState::Scout);
    EXPECT_EQ(SentCount(ask), 2u);
}

}  // namespace
}  // namespace tavor
