// World 1's hidden stage over the development server, played by the host's
// --stage: the first clear's result carries the World1 badge and the clear
// rewards, the result panel hands over to the hidden-stage reward, which
// moves the badge into the player's badges, applies the rewards, shows the
// full indicator and leaves the room for the lobby. A refused leave hides
// the indicator and offers the result again, whose lobby button then leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/ClientAssembly.h"
#include "client/stage/StageSceneBuilder.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/rewards/PuxsGameHiddenRewardController.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

class HiddenStageRoadTest : public DevServerRoadFixture {
protected:
    static GlobalMyInfo* MyInfo() { return dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    static bool HasBadge(proto::BadgeType type) {
        for (const auto& badge : MyInfo()->badge.List())
            if (badge.badgetype() == type) return true;
        return false;
    }
    // Plays 2-20-0 to the lobby; the hand-out's controller is checked once
    // the stage scene is up.
    void PlayToTheLobby() {
        StartHost([](ClientHostOptions& o) { o.stage = "2-20-0"; });
        ASSERT_TRUE(ReachTheLobby());
        mushroomsBefore = MyInfo()->GetItemQuantity(proto::ITEM_CODE_MUSHROOM);
        ASSERT_TRUE(RunUntil([] { return StageSceneParts::Current() != nullptr; }, 4000)) << All();
        PuxsPanelPlay* panel = StageSceneParts::Current()->Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(dynamic_cast<PuxsGameHiddenRewardController*>(panel->hiddenStageReward), nullptr);
        GlobalPlayInfo* play = Global::Inst().PlayInfo();
        states = play->gameState.SubscribeChanges([this](const GameState& state) {
            if (state == GameState::Result) indicatorAtResult.push_back(Global::Inst().Indicator().IsShow());
        });
        ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 40000)) << All();
    }
    void ExpectInOrder(const std::vector<std::string>& expected) {
        std::size_t at = LineOf("scene PuxsGameScene");
        for (const std::string& line : expected) {
            while (at < lines.size() && lines[at].find(line) == std::string::npos) ++at;
            EXPECT_LT(at, lines.size()) << "in order: " << line << "\n" << All();
        }
    }

    std::int32_t mushroomsBefore = 0;
    engine::Subscription states;
    std::vector<bool> indicatorAtResult;
};

TEST_F(HiddenStageRoadTest, TheFirstClearHandsOutTheWorldBadgeAndTheRewardsThenLeavesForTheLobby) {
    PlayToTheLobby();
    EXPECT_TRUE(Logged("stage: GameEndSig sent (Clear)")) << All();
    ExpectInOrder({"stage: result Clear, ", "state HiddenStageReward", "popup shown PopupBadgeGainReward",
                   "badges: OK on badge 1", "popup shown PopupHiddenStageClearReward",
                   "stage: closed PopupHiddenStageClearReward", "scene LobbyScene", "stage: back in the lobby"});
    EXPECT_EQ(Count("state LastBonus"), 0) << All();
    EXPECT_EQ(Count("state Result"), 0) << "the hand-out leaves without the clear popup\n" << All();
    EXPECT_TRUE(HasBadge(proto::BADGE_TYPE_WORLD_1));
    for (const auto& pending : MyInfo()->gainBadgeList) EXPECT_NE(pending.badgetype(), proto::BADGE_TYPE_WORLD_1);
    EXPECT_EQ(MyInfo()->GetItemQuantity(proto::ITEM_CODE_MUSHROOM), mushroomsBefore + 2);
    // The badge's analytics event, with the treasure-box reason, went out with the flush.
    const platform::UlmeterStandIn* analytics = AnalyticsStandIn();
    ASSERT_NE(analytics, nullptr);
    const auto items = analytics->Events("ITEM");
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](const std::string& body) {
                                return body.find(R"("L_TAG":"ADD_COLLECTION")") != std::string::npos &&
                                       body.find(R"("L_ITEM":100001,"L_ITEM_NM":"World1")") != std::string::npos &&
                                       body.find(R"("L_RSN":"G_TREASUREBOX")") != std::string::npos;
                            }),
              1);
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.roomsLeft, 1);
    EXPECT_EQ(stats.leavesRefused, 0);
    EXPECT_NE(server->Summary().find(", 1 rooms left"), std::string::npos) << server->Summary();
    EXPECT_FALSE(Global::Inst().Indicator().IsShow());
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

TEST_F(HiddenStageRoadTest, ARefusedLeaveHidesTheIndicatorAndTheResultsLobbyButtonLeavesAgain) {
    test::DevGameServerScript script;
    script.refuseLeaves = 1;
    server->Game()->SetScript(script);
    PlayToTheLobby();
    ExpectInOrder({"state HiddenStageReward", "state Result", "stage: exit on PopupGameResultClear", "scene LobbyScene",
                   "stage: back in the lobby"});
    ASSERT_FALSE(indicatorAtResult.empty()) << All();
    EXPECT_FALSE(indicatorAtResult.front()) << "the indicator is down when the result is offered again";
    EXPECT_TRUE(HasBadge(proto::BADGE_TYPE_WORLD_1));
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.leavesRefused, 1);
    EXPECT_EQ(stats.roomsLeft, 1);
    EXPECT_NE(server->Summary().find(", 1 rooms left, 1 leaves refused"), std::string::npos) << server->Summary();
}

}  // namespace
}  // namespace tavor
