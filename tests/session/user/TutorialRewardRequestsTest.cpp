#include "session/user/TutorialRewardRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/master/GlobalMaster.h"
#include "session/SessionUi.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reply = test::FakeGameServer::Reply;

class TutorialRewardRequestsTest : public ::testing::Test {
protected:
    GlobalMyInfo::Services MyInfoServices() {
        GlobalMyInfo::Services s;
        s.unscaledTime = [] { return 10.0; };
        s.setDisplayedValue = [this](ControllerType counter, std::int32_t value) {
            if (counter == ControllerType::Coin) shownCoins.push_back(value);
        };
        return s;
    }

    test::FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-tutorial-reward-test", [] { return std::optional<std::string>(); }};
    std::vector<std::int32_t> shownCoins;
    GlobalMyInfo myInfo{master, MyInfoServices()};
    RecordingSessionUi boxes;
    RecordingNotificationBadges badges;
    std::map<std::int32_t, proto::World>& worlds = myInfo.singleGameInfo.worldInfo;
    TutorialRewardRequests requests{server, myInfo, boxes, {.badges = badges}};
};

TEST_F(TutorialRewardRequestsTest, TutorialCompletionsGoOutAsOnePackedRequest) {
    TutorialServerServices services(server, boxes);
    services.CompleteTutorial({10061, 10062}, true);
    services.CompleteTutorial({20010}, false);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0].body, (std::vector<std::uint8_t>{0x0A, 0x04, 0xCD, 0x4E, 0xCE, 0x4E}));
    EXPECT_TRUE(server.Requests()[0].blocking);
    EXPECT_FALSE(server.Requests()[1].blocking);
    EXPECT_EQ(server.Requests()[0].responseType, proto::CompleteTutorialRes::descriptor()->full_name());
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::CompleteTutorialRes())));

    bool closed = false;
    services.ShowNotice("Notice", "Tutorial_ExceptionUserNotice", [&] { closed = true; });
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->message.messageFile, MS_FILE_TYPE::Tutorial_Explain);
    EXPECT_EQ(boxes.OpenBoxes()[0]->depth, kPopupDepthOverTheTutorial);
    boxes.CloseFirst(false);
    EXPECT_TRUE(closed);
}

TEST_F(TutorialRewardRequestsTest, WorldCoinsTakeTheServersCoinTotal) {
    std::int32_t record = 0b11;
    ASSERT_TRUE(requests.CollectWorldCoin(record, 3, 10));
    EXPECT_EQ(record, 7);
    const auto sent = server.Requests().back().As<proto::CollectWorldMapRewardReq>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->worldcoin(), 7);
    EXPECT_EQ(sent->coinvalue(), 10);
    EXPECT_TRUE(server.Requests().back().blocking);

    proto::CollectWorldMapRewardRes res;
    res.mutable_propertydata()->set_coins(310);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    EXPECT_EQ(myInfo.coins.Value(), 310);
    EXPECT_THAT(shownCoins, ElementsAre(310));

    // An error, or no wallet, changes and shows nothing.
    requests.CollectWorldCoin(record, 4, 10);
    res.set_error(proto::UNKNOWN);
    res.mutable_propertydata()->set_coins(999);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    requests.CollectWorldCoin(record, 5, 10);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::CollectWorldMapRewardRes())));
    EXPECT_EQ(myInfo.coins.Value(), 310);
    EXPECT_FALSE(requests.CollectWorldCoin(record, 0, 10));
    EXPECT_EQ(server.Requests().size(), 3u);

    // A whole chapter: one request without the blocker, the gain added, the
    // record cleared.
    const std::pair<std::int32_t, std::int32_t> coins[] = {{6, 5}, {7, 5}};
    requests.CollectChapterCoins(record, coins, 40);
    EXPECT_EQ(record, 0);
    EXPECT_EQ(myInfo.coins.Value(), 350);
    ASSERT_EQ(server.Requests().size(), 4u);
    EXPECT_FALSE(server.Requests().back().blocking);
    EXPECT_EQ(server.Requests().back().As<proto::CollectWorldMapRewardReq>()->worldcoin(), 0b1111111);

    // A chapter with no coin left still sends its one request, with no
    // coins, and its gain still counts.
    record = 0b1;
    requests.CollectChapterCoins(record, {}, 15);
    ASSERT_EQ(server.Requests().size(), 5u);
    const auto emptyChapter = server.Requests().back().As<proto::CollectWorldMapRewardReq>();
    ASSERT_TRUE(emptyChapter);
    EXPECT_EQ(emptyChapter->coinvalue(), 0);
    EXPECT_EQ(emptyChapter->worldcoin(), 0b1);
    EXPECT_FALSE(server.Requests().back().blocking);
    EXPECT_EQ(record, 0);
    EXPECT_EQ(myInfo.coins.Value(), 365);
}

TEST_F(TutorialRewardRequestsTest, TheVersusTutorialStartsOnlyWithAMap) {
    std::vector<std::string> started;
    const auto start = [&](const std::string& map) { started.push_back(map); };

    requests.StartMultiTutorial("tutorial_map", start);
    const auto sent = server.Requests().back();
    EXPECT_TRUE(sent.blocking);
    EXPECT_EQ(sent.body[0], 0x12);  // the map id is field 2
    proto::StartMultiTutorialRes res;
    res.set_mapdata("MAP");
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    EXPECT_THAT(started, ElementsAre("MAP"));
    EXPECT_THAT(boxes.OpenBoxes(), IsEmpty());

    // A reply with an error (even with a map), an empty map, or none: the
    // error box above the tutorial, then the failure, and no start.
    int failures = 0;
    const auto failed = [&] {
        ++failures;
        EXPECT_EQ(boxes.OpenBoxes().size(), static_cast<std::size_t>(failures)) << "the box is up first";
    };
    res.set_error(proto::UNKNOWN);
    requests.StartMultiTutorial("tutorial_map", start, failed);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    requests.StartMultiTutorial("tutorial_map", start, failed);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(proto::StartMultiTutorialRes())));
    requests.StartMultiTutorial("tutorial_map", start, failed);
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    EXPECT_THAT(started, ElementsAre("MAP"));
    EXPECT_EQ(failures, 3);
    ASSERT_EQ(boxes.OpenBoxes().size(), 3u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::UNKNOWN);
    EXPECT_EQ(boxes.OpenBoxes()[1]->code, proto::INVALID_RESPONSE);
    EXPECT_EQ(boxes.OpenBoxes()[2]->code, proto::INVALID_RESPONSE);
    for (const auto& box : boxes.boxes) EXPECT_EQ(box.depth, kPopupDepthOverTheTutorial);
}

TEST_F(TutorialRewardRequestsTest, HiddenStageBoxRewardsAndMarksTheWorldOrShowsTheErrorBox) {
    // The login's world records: world 3 with its box not yet opened.
    worlds[3].set_worldindex(3);
    worlds[3].set_hiddenstageclear(true);

    std::vector<int> opened;
    const auto open = [&](std::int32_t world) {
        requests.OpenHiddenStageReward(world, [&](const proto::HiddenStageRewardRes& res) {
            opened.push_back(res.rewardlist_size());
        });
    };
    // A failure marks nothing.
    proto::HiddenStageRewardRes failed;
    failed.set_error(proto::UNKNOWN);
    for (const Reply& reply : {Reply::None(), Reply::Of(failed)}) {
        open(3);
        ASSERT_TRUE(server.AnswerNextWith(reply));
    }
    EXPECT_FALSE(worlds.at(3).hiddenstagereward());
    ASSERT_EQ(boxes.OpenBoxes().size(), 2u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::INVALID_RESPONSE);
    EXPECT_EQ(boxes.OpenBoxes()[1]->code, proto::UNKNOWN);
    EXPECT_THAT(opened, IsEmpty());
    EXPECT_EQ(badges.Count(proto::NOTIFICATION_TYPE_NAVIGATION), 0);

    open(3);
    EXPECT_EQ(server.Requests().back().body, (std::vector<std::uint8_t>{0x08, 0x03}));  // worldIndex 3
    EXPECT_TRUE(server.Requests().back().blocking);
    proto::HiddenStageRewardRes res;
    auto* coins = res.add_rewardlist();
    coins->set_itemtype(proto::ITEM_TYPE_COIN);
    coins->set_quantity(25);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    EXPECT_THAT(opened, ElementsAre(1));
    EXPECT_EQ(myInfo.coins.Value(), 25);
    EXPECT_TRUE(worlds.at(3).hiddenstagereward());
    EXPECT_TRUE(worlds.at(3).hiddenstageclear()) << "the rest of the record stays";
    EXPECT_EQ(badges.Count(proto::NOTIFICATION_TYPE_NAVIGATION), 1);

    // A world the player has no record of gets none made for it.
    open(5);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    EXPECT_THAT(opened, ElementsAre(1, 1));
    EXPECT_EQ(worlds.count(5), 0u);
}

TEST_F(TutorialRewardRequestsTest, ContentRewardStatusAndClaim) {
    std::vector<proto::ErrorCode> outcomes;
    const auto record = [&](proto::ErrorCode code) { outcomes.push_back(code); };

    requests.CheckContentRewardReceived(4, record);
    proto::ContentRewardReceivedStatusRes status;
    status.set_rewardidx(4);
    status.set_rewardedcount(0);
    status.set_maxrewardlimit(1);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(status)));
    EXPECT_THAT(requests.ReceivedContentRewards(), IsEmpty());

    // Not received: the claim goes out; its reply marks it received.
    ASSERT_TRUE(requests.ReceiveContentReward(4));
    proto::ReceiveContentRewardRes claimed;
    claimed.set_rewardidx(4);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(claimed)));
    EXPECT_THAT(requests.ReceivedContentRewards(), ElementsAre(4));
    EXPECT_EQ(badges.Count(proto::NOTIFICATION_TYPE_MAILBOX), 1);
    EXPECT_FALSE(requests.ReceiveContentReward(4));  // nothing sent again

    // The next login asks again: the index leaves the list and comes back at
    // the limit.
    requests.CheckContentRewardReceived(4, record);
    EXPECT_THAT(requests.ReceivedContentRewards(), IsEmpty());
    status.set_rewardedcount(1);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(status)));
    EXPECT_THAT(requests.ReceivedContentRewards(), ElementsAre(4));

    requests.CheckContentRewardReceived(4, record);
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    status.set_error(proto::UNKNOWN);
    requests.CheckContentRewardReceived(4, record);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(status)));
    EXPECT_THAT(outcomes, ElementsAre(proto::NONE, proto::NONE, proto::INVALID_RESPONSE, proto::UNKNOWN));
    EXPECT_THAT(requests.ReceivedContentRewards(), IsEmpty());

    // A claim refused shows the error box; one without a reply changes nothing.
    ASSERT_TRUE(requests.ReceiveContentReward(4));
    claimed.set_error(proto::UNKNOWN);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(claimed)));
    ASSERT_TRUE(requests.ReceiveContentReward(4));
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::UNKNOWN);
    EXPECT_THAT(requests.ReceivedContentRewards(), IsEmpty());
    EXPECT_EQ(badges.Count(proto::NOTIFICATION_TYPE_MAILBOX), 1);
}

TEST_F(TutorialRewardRequestsTest, AReplyAfterTheRequestsEndIsDropped) {
    std::int32_t record = 0;
    {
        TutorialRewardRequests shortLived(server, myInfo, boxes, {.badges = NoNotificationBadges()});
        shortLived.StartMultiTutorial("m", [](const std::string&) { FAIL() << "started after the end"; });
        shortLived.CollectWorldCoin(record, 1, 5);
    }
    proto::CollectWorldMapRewardRes res;
    res.mutable_propertydata()->set_coins(77);
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    EXPECT_THAT(boxes.OpenBoxes(), IsEmpty());
    EXPECT_EQ(myInfo.coins.Value(), 0);
}

}  // namespace
}  // namespace tavor
