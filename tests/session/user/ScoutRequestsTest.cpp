#include "session/user/ScoutRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "foundation/logging/ErrorReport.h"
#include "support/FakeGameServer.h"
#include "support/LoggedBusyIndicator.h"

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
        ScoutRequests::Services s{.indicator = indicator};
        s.onScoutData = [this](const proto::ScoutGroup& group) { shownPrices.push_back(group.paycountcoin()); };
        s.onTicketCount = [this](std::int32_t tickets) { shownTickets.push_back(tickets); };
        s.onDraw = [this](const ScoutDrawResult& result) { draws.push_back(result); };
        s.onDrawCost = [this](proto::ItemType type, std::int32_t spent) {
            costs.push_back(std::to_string(type) + ":" + std::to_string(spent));
        };
        s.downloadTexture = [this](const std::string& url, std::function<void(engine::Texture)> onTexture) {
            downloads.push_back({url, std::move(onTexture)});
        };
        s.showBanner = [this](const engine::Texture& picture, const std::string& label) {
            banner.push_back("show " + picture.name() + " " + label);
        };
        s.hideBanner = [this] { banner.push_back("hide"); };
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
    GlobalPlayInfo play{server};
    ScoutState& state = play.scoutState;
    RecordingSessionUi boxes;
    std::vector<std::string> indicatorLog;
    test::LoggedBusyIndicator indicator{indicatorLog};
    std::vector<std::int32_t> shownPrices;
    std::vector<std::int32_t> shownTickets;
    std::vector<ScoutDrawResult> draws;
    std::vector<std::string> costs;
    struct Download {
        std::string url;
        std::function<void(engine::Texture)> answer;
    };
    std::vector<Download> downloads;
    std::vector<std::string> banner;
    ScoutRequests scout{server, myInfo, play, boxes, Services()};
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
    EXPECT_THAT(indicatorLog, ElementsAre("indicator on", "indicator off", "indicator on", "indicator off"));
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
                      // Any other code shows NETWORK_ERROR, not the code received.
                      DrawFailure{"NotEnoughTickets", proto::NOT_ENOUGH_SCOUT_TICKET, proto::NETWORK_ERROR, false},
                      DrawFailure{"ServerFault", proto::INTERNAL_SERVER_ERROR, proto::NETWORK_ERROR, false},
                      DrawFailure{"NoReply", std::nullopt, proto::NETWORK_ERROR, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoutRequestsTest, ASuccessHandsItsPrizeToTheViewsWithoutWritingIt) {
    Load(1000, 4);
    ASSERT_TRUE(scout.Draw(proto::ITEM_TYPE_GAME_ITEM));
    proto::ScoutRes1_2 res;
    res.mutable_propertydata()->set_coins(1000);
    res.set_remaingachaticket(3);
    *res.add_iteminfo() = Item(proto::ITEM_CODE_GACHA_RARE_TICKET, proto::ITEM_TYPE_GAME_ITEM, 1);
    *res.add_iteminfo() = Item(proto::ITEM_CODE_NONE, proto::ITEM_TYPE_COIN, 50);
    *res.add_iteminfo() = Item(proto::ITEM_CODE_GACHA_RARE_TICKET, proto::ITEM_TYPE_GAME_ITEM, 1);
    res.mutable_upgradecharacter()->set_charactercode(proto::CHARACTER_CODE_DR_07);
    res.mutable_upgradecharacter()->set_rank(2);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));

    EXPECT_EQ(state, ScoutState::Scout);
    EXPECT_TRUE(scout.ReplyReceived());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].items.size(), 3u);
    EXPECT_FALSE(draws[0].character) << "items are shown instead of the character";
    EXPECT_EQ(draws[0].costumeTickets, 2);
    EXPECT_EQ(draws[0].answer.iteminfo_size(), 3);
    // The views add the items and write the character once shown.
    EXPECT_EQ(myInfo.GetItemQuantity(proto::ITEM_CODE_GACHA_RARE_TICKET), 0);
    EXPECT_EQ(myInfo.coins.Value(), 1000);
    EXPECT_FALSE(myInfo.HasCharacter(proto::CHARACTER_CODE_DR_07));
    EXPECT_THAT(costs, ElementsAre("4:1"));

    scout.ResultShown();
    EXPECT_EQ(state, ScoutState::Result);
    scout.CloseResult();
    EXPECT_EQ(state, ScoutState::Idle);

    // A character: new while the player data still lacks it.
    ASSERT_TRUE(scout.Draw(proto::ITEM_TYPE_COIN));
    proto::ScoutRes1_2 character;
    character.mutable_upgradecharacter()->set_charactercode(proto::CHARACTER_CODE_DR_07);
    character.mutable_upgradecharacter()->set_rank(1);
    character.mutable_upgradecharacter()->set_rankupgauge(5);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(character)));
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_TRUE(draws[1].isNew);
    ASSERT_TRUE(draws[1].character);
    EXPECT_EQ(draws[1].character->rankupgauge(), 5) << "as received";
    EXPECT_EQ(draws[1].costumeTickets, 0);
    EXPECT_FALSE(myInfo.HasCharacter(proto::CHARACTER_CODE_DR_07));
    scout.ResultShown();
    scout.CloseResult();

    myInfo.SetCharacterProgress(proto::CHARACTER_CODE_DR_07, 1, 0, proto::COSTUME_TYPE_NONE);
    ASSERT_TRUE(scout.Draw(proto::ITEM_TYPE_COIN));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(character)));
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FALSE(draws[2].isNew);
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

// ---- Rates ----

// The rates of the machine on screen; hand-written reply bytes: one entry,
// doctor 3 at 12.5 %.
TEST_F(ScoutRequestsTest, RatesOpenThePopupAndAFailureShowsOnlyOnTheScoutScreen) {
    const std::vector<std::uint8_t> rates = {0x12, 0x0B, 0x08, 0x03, 0x11, 0x00, 0x00, 0x00,
                                             0x00, 0x00, 0x00, 0x29, 0x40};
    proto::ScoutPercentRes refused;
    refused.set_error(proto::SERVICE_UNAVAILABLE);
    using From = ScoutRequests::RatesFrom;
    const struct {
        const char* name;
        From from;
        Reply reply;
        bool opened;
        std::optional<int> box;
    } cases[] = {
        {"rates", From::ScoutScreen, Reply::Raw(rates), true, std::nullopt},
        {"no reply on the screen", From::ScoutScreen, Reply::None(), false, proto::INVALID_RESPONSE},
        {"refused on the screen", From::ScoutScreen, Reply::Of(refused), false, proto::SERVICE_UNAVAILABLE},
        {"no reply on the confirmation", From::PriceConfirmation, Reply::None(), false, std::nullopt},
        {"refused on the confirmation", From::PriceConfirmation, Reply::Of(refused), false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        while (boxes.CloseFirst()) {
        }
        std::vector<std::string> opened;
        scout.RequestScoutPercent(proto::SCOUT_TYPE_DOCTOR, c.from,
                                  [&](const auto& list, proto::ScoutType machine) {
                                      ASSERT_EQ(list.size(), 1);
                                      opened.push_back(std::to_string(machine) + ":" +
                                                       std::to_string(list[0].charactercode()) + ":" +
                                                       std::to_string(list[0].percent()));
                                  });
        EXPECT_EQ(server.Requests().back().body, (std::vector<std::uint8_t>{0x08, 0x02}));
        EXPECT_TRUE(server.Requests().back().blocking);
        ASSERT_TRUE(server.AnswerNextWith(c.reply));
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(opened[0], "2:3:12.500000");
        }
        ASSERT_EQ(boxes.OpenBoxes().size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes.OpenBoxes()[0]->code, *c.box);
        }
    }
}

TEST(ScoutRateRowsTest, DoctorsThenAssistantsUnderTheirHeadingsInTheLanguagesNumbers) {
    google::protobuf::RepeatedPtrField<proto::ScoutPercentData> rates;
    const auto add = [&](std::int32_t code, double percent) {
        auto* rate = rates.Add();
        rate->set_charactercode(static_cast<proto::CharacterCode>(code));
        rate->set_percent(percent);
    };
    add(1003, 50);    // an assistant listed first still comes after the doctors
    add(2, 12.5);
    add(5, 0);        // at the top rank
    add(500, 3);      // neither group: not shown
    add(1057, 0.25);
    using Kind = ScoutRateRow::Kind;
    const auto C = [](std::int32_t code) { return static_cast<proto::CharacterCode>(code); };
    const std::vector<ScoutRateRow> english = {
        {Kind::Heading, "Scout_Dr", C(0), ""},       {Kind::Rate, "", C(2), "12.5%"},
        {Kind::Rate, "ScoutInfo_Rank_Max", C(5), ""}, {Kind::Heading, "Scout_Support", C(0), ""},
        {Kind::Rate, "", C(1003), "50%"},            {Kind::Rate, "", C(1057), "0.25%"},
    };
    EXPECT_EQ(ScoutRateRows(rates, "en-US"), english);
    const auto german = ScoutRateRows(rates, "de-DE");
    ASSERT_EQ(german.size(), english.size());
    EXPECT_EQ(german[1].rateText, "12,5%");
    EXPECT_EQ(german[5].rateText, "0,25%");

    // A machine without assistants has no assistants' heading.
    rates.DeleteSubrange(0, 1);
    rates.RemoveLast();
    const auto doctors = ScoutRateRows(rates, "en-US");
    ASSERT_EQ(doctors.size(), 3u);
    EXPECT_EQ(doctors[0].label, "Scout_Dr");
    EXPECT_TRUE(ScoutRateRows({}, "en-US").empty());
}

// ---- Costume ticket ----

TEST_F(ScoutRequestsTest, ACostumePickIsSentBlockingAndReportsOnlyASuccess) {
    std::vector<bool> outcomes;
    const auto pick = [&] {
        SendScoutCostumePick(server, proto::CHARACTER_CODE_DR_03, [&](bool ok) { outcomes.push_back(ok); });
    };
    proto::PickScoutCharacterCostumeRes refused;
    refused.set_error(proto::CHARACTER_NOT_FOUND);
    for (const Reply& reply : {Reply::None(), Reply::Of(refused), Reply::Of(proto::PickScoutCharacterCostumeRes())}) {
        pick();
        EXPECT_EQ(server.Requests().back().body, (std::vector<std::uint8_t>{0x08, 0x03}));
        EXPECT_TRUE(server.Requests().back().blocking);
        ASSERT_TRUE(server.AnswerNextWith(reply));
    }
    EXPECT_THAT(outcomes, ElementsAre(false, false, true));
    // The picker applies a pick; nothing is written here.
    EXPECT_FALSE(myInfo.HasCostume(proto::CHARACTER_CODE_DR_03));
    EXPECT_THAT(boxes.OpenBoxes(), IsEmpty());
}

// ---- Tutorial ----

TEST_F(ScoutRequestsTest, TheTutorialsChoiceBecomesTheMainDoctorEverywhere) {
    myInfo.SetCharacterProgress(proto::CHARACTER_CODE_DR_01, 3, 25, proto::COSTUME_TYPE_NONE);
    myInfo.SetCharacterProgress(proto::CHARACTER_CODE_DR_03, 2, 5, proto::COSTUME_TYPE_NONE);
    myInfo.SetSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_DR_01);
    // The session's first user is someone else's doctor (a versus session).
    play.User[0].characterInfo[0].characterCode.SetValue(proto::CHARACTER_CODE_DR_03);
    play.User[0].characterInfo[0].rank.SetValue(2);
    std::vector<proto::CharacterCode> chosen;
    int failures = 0;
    const auto choose = [&] {
        scout.ChooseTutorialDoctor(
            proto::CHARACTER_CODE_DR_02, [&](proto::CharacterCode code) { chosen.push_back(code); },
            [&] { ++failures; });
    };

    proto::ScoutTutorialRes refused;
    refused.set_error(proto::CHARACTER_NOT_FOUND);
    for (const Reply& reply : {Reply::None(), Reply::Of(refused)}) {
        choose();
        ASSERT_TRUE(server.AnswerNextWith(reply));
    }
    EXPECT_EQ(failures, 2);
    ASSERT_EQ(boxes.OpenBoxes().size(), 2u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::INVALID_RESPONSE);
    EXPECT_EQ(boxes.OpenBoxes()[1]->code, proto::CHARACTER_NOT_FOUND);
    for (const auto* box : boxes.OpenBoxes()) EXPECT_EQ(box->depth, kPopupDepthOverTheTutorial);
    EXPECT_EQ(myInfo.GetCharacterRank(proto::CHARACTER_CODE_DR_01), 3);
    EXPECT_EQ(play.User[0].characterInfo[0].characterCode.Value(), proto::CHARACTER_CODE_DR_03);

    choose();
    EXPECT_EQ(server.Requests().back().body, (std::vector<std::uint8_t>{0x08, 0x02}));
    EXPECT_TRUE(server.Requests().back().blocking);
    // The character granted is the reply's.
    proto::ScoutTutorialRes ok;
    ok.mutable_newcharacter()->set_charactercode(proto::CHARACTER_CODE_DR_06);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(ok)));
    EXPECT_THAT(chosen, ElementsAre(proto::CHARACTER_CODE_DR_06));
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(myInfo.GetCharacterRank(proto::CHARACTER_CODE_DR_01), 0);
    EXPECT_EQ(myInfo.GetCharacterInfo(proto::CHARACTER_CODE_DR_01)->data.rankupgauge(), 25);
    EXPECT_EQ(myInfo.GetCharacterRank(proto::CHARACTER_CODE_DR_03), 2);
    EXPECT_EQ(play.User[0].characterInfo[0].characterCode.Value(), proto::CHARACTER_CODE_DR_06);
    EXPECT_EQ(play.User[0].characterInfo[0].rank.Value(), 1);
    const auto* granted = myInfo.GetCharacterInfo(proto::CHARACTER_CODE_DR_06);
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->data.rank(), 1);
    EXPECT_EQ(granted->data.rankupgauge(), 0);
    for (const auto mode : {proto::GAME_MODE_SINGLE, proto::GAME_MODE_MULTI}) {
        EXPECT_EQ(myInfo.GetCharacter(mode, proto::SLOT_TYPE_1).charactercode(), proto::CHARACTER_CODE_DR_06) << mode;
    }
    EXPECT_EQ(myInfo.thumbnail.Value(), "6");
}

// ---- Banner ----

// Banner answers come as pushes, written here by hand: error, address, label.
TEST_F(ScoutRequestsTest, TheBannerShowsItsPictureWithItsLabelOrHides) {
    const std::string push = proto::ScoutBannerSigS::descriptor()->full_name();
    const std::vector<std::uint8_t> shown = {0x12, 0x05, 'h', 't', 't', 'p', 's',  // bannerUrl "https"
                                             0x1A, 0x02, 'B', '1'};                // message "B1"
    const std::vector<std::uint8_t> failed = {0x08, 0x05, 0x12, 0x05, 'h', 't', 't', 'p', 's'};
    const std::vector<std::uint8_t> noAddress = {0x1A, 0x02, 'B', '1'};

    scout.StartBanner(proto::SCOUT_TYPE_BASIS);
    scout.StartBanner(proto::SCOUT_TYPE_BASIS);  // one listener
    EXPECT_EQ(server.SubscriberCount(push), 1u);
    scout.SwitchBanner(proto::SCOUT_TYPE_DOCTOR);
    const auto oneWay = server.OneWay();
    ASSERT_EQ(oneWay.size(), 3u);
    EXPECT_EQ(oneWay[0].type, proto::ScoutBannerSigC::descriptor()->full_name());
    EXPECT_EQ(oneWay[0].body, (std::vector<std::uint8_t>{0x08, 0x01}));
    EXPECT_EQ(oneWay[2].body, (std::vector<std::uint8_t>{0x08, 0x02}));

    server.PushRaw(push, shown);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].url, "https");
    EXPECT_THAT(banner, IsEmpty()) << "shown once the picture is in";
    downloads[0].answer(engine::Texture::Create("banner-1", 4, 2));
    EXPECT_THAT(banner, ElementsAre("show banner-1 B1"));

    server.PushRaw(push, failed);
    server.PushRaw(push, noAddress);
    EXPECT_EQ(downloads.size(), 1u);
    EXPECT_THAT(banner, ElementsAre("show banner-1 B1", "hide", "hide"));

    // No picture came: hidden. A picture of an older answer: dropped.
    server.PushRaw(push, shown);
    server.PushRaw(push, shown);
    ASSERT_EQ(downloads.size(), 3u);
    downloads[1].answer(engine::Texture::Create("old", 1, 1));
    downloads[2].answer(engine::Texture{});
    EXPECT_THAT(banner, ElementsAre("show banner-1 B1", "hide", "hide", "hide"));

    // The screen is hidden: no listener, and a picture still on its way is
    // dropped.
    server.PushRaw(push, shown);
    scout.StopBanner();
    EXPECT_EQ(server.SubscriberCount(push), 0u);
    EXPECT_FALSE(scout.IsListeningForBanner());
    downloads.back().answer(engine::Texture::Create("late", 1, 1));
    EXPECT_EQ(banner.size(), 4u);
}

}  // namespace
}  // namespace tavor
