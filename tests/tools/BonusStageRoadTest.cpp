// The bonus stage played by the host's stage player over the development
// server: coins on the mission panel, rounds that each bring 5 more pills
// while the board is rebuilt, a clear once the pills run out, the result
// and the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalBonusStage.h"
#include "assets/text/NumberExtensions.h"
#include "client/stage/StageSceneBuilder.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "stage/board/PuxsGameBoard.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/missions/PuxsGameMission_BonusStage.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

constexpr std::int32_t kSeed = 2;
constexpr std::int32_t kBonusStageLesson = 40000;

class BonusStageRoadTest : public DevServerRoadFixture {
protected:
    // The play's bonus panel while the stage scene is up.
    static PuxsGameMission_BonusStage* Panel() {
        StageSceneParts* parts = StageSceneParts::Current();
        PuxsPanelPlay* hud = parts ? parts->Panel() : nullptr;
        PuxsPanelMission* mission = hud ? hud->gameMission : nullptr;
        engine::GameObject* object = mission ? mission->MissionObject() : nullptr;
        return object ? object->GetComponent<PuxsGameMission_BonusStage>() : nullptr;
    }

};

TEST_F(BonusStageRoadTest, TheHostPlaysRoundsForCoinsUntilThePillsRunOutThenGoesBackToTheLobby) {
    // The bonus stage opens to a player who has cleared a stage: the new
    // player of tavor-devserver --new-player-cleared-first-stage.
    test::DevGameServerScript script;
    script.editNewPlayer = test::DevGameServer::ClearFirstStage;
    server->Game()->SetScript(script);
    StartHost([](ClientHostOptions& o) { o.stage = "7-10001-0"; });
    ASSERT_TRUE(ReachTheLobby());

    // Watched frame by frame while the scene is up.
    std::int32_t round = 0;
    std::int32_t roundChanges = 0;
    std::int32_t pillsBefore = 0;
    std::vector<std::int32_t> pillGrowths;
    std::int32_t coins = 0;
    std::int32_t counted = 0;
    std::int32_t ratio = 0;
    std::int32_t ruleLimit = 0;
    std::string coinTextAtEnd;
    bool coinsShown = false;
    bool seeded = false;
    std::string background;
    auto watch = [&] {
        // A fixed seed for the board's layouts, set before its game ready.
        if (StageSceneParts* parts = StageSceneParts::Current(); parts && !seeded) {
            parts->Board()->SetSeedSource([] { return kSeed; });
            seeded = true;
        }
        PuxsGameMission_BonusStage* panel = Panel();
        if (!panel) return;
        const GlobalPlayInfo* play = Global::Inst().PlayInfo();
        const std::int32_t pills = play->User[0].moveCountLimit.Value();
        if (round != 0 && panel->Round() == round + 1) {
            ++roundChanges;
            pillGrowths.push_back(pills - pillsBefore);
        }
        round = panel->Round();
        pillsBefore = pills;
        coins = panel->GainTotalCoin();
        ratio = panel->CoinRatio();
        if (PuxGameMissionBlock* block = panel->missionBlock.Get()) counted = block->missionCount();
        coinTextAtEnd = panel->_textCoin.Get()->text;
        coinsShown = coinsShown || (coins > 0 && coinTextAtEnd == NumberExtensions::ToLocalizedString(coins));
        if (const PuxsPanelPlay* hud = StageSceneParts::Current()->Panel()) {
            if (const engine::Image* bg = hud->imgBackground.Get(); bg && bg->sprite)
                background = bg->sprite.name();
        }
        if (PuxsGameBoard* board = StageSceneParts::Current()->Board()) {
            if (const auto& map = board->gameLogic.MapData()) ruleLimit = map->rule.pillMoveLimitCount;
        }
    };
    ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 60000, 0, watch)) << All();

    EXPECT_TRUE(seeded);
    EXPECT_EQ(background, "Background_bonusStage") << "the bonus stage's own background, from the built-in textures";
    EXPECT_FALSE(Logged("bonus-stage background not loaded")) << All();
    EXPECT_TRUE(Logged("stage: start on PopupStageReady")) << All();
    // Coins: each counted piece earned the play's ratio, and the panel
    // showed the total.
    EXPECT_GT(counted, 0);
    EXPECT_EQ(ratio, 10) << "a free play's ratio";
    EXPECT_EQ(coins, counted * ratio);
    EXPECT_TRUE(coinsShown) << "last coin text " << coinTextAtEnd << " of " << coins;
    // Rounds: each gave 5 pills, on the player and in the stage's limit.
    EXPECT_GE(roundChanges, 1) << All();
    for (const std::int32_t growth : pillGrowths) EXPECT_EQ(growth, 5);
    EXPECT_EQ(ruleLimit, 20 + 5 * roundChanges);
    // The pills ran out: a clear, its result, the lobby.
    EXPECT_TRUE(Logged("stage: GameEndSig sent (Clear)")) << All();
    EXPECT_TRUE(Logged("stage: result Clear")) << All();
    EXPECT_EQ(host->Stage()->Outcome().rfind("cleared", 0), 0u) << host->Stage()->Outcome();
    EXPECT_TRUE(Logged("stage: back in the lobby")) << All();
    EXPECT_LE(pillsBefore, 0) << "the pills ran out";
    EXPECT_GE(server->Game()->Stats().gameResults, 1);

    // The day's plays as the server counts them: the free one used.
    auto* store = dynamic_cast<GlobalBonusStage*>(Global::Inst().BonusStage());
    ASSERT_NE(store, nullptr);
    // The store asks only for a player with a highest stage: this one has
    // cleared the first stage.
    auto* myInfo = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(myInfo, nullptr);
    ASSERT_TRUE(myInfo->singleGameInfo.highestStage);
    std::optional<proto::ErrorCode> answer;
    store->RequestBonusStageDailyProgress([&](proto::ErrorCode code) { answer = code; });
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }, 400)) << All();
    EXPECT_EQ(*answer, proto::NONE);
    const GlobalBonusStage::BonusStageInfo& info = store->StageInfo();
    EXPECT_TRUE(info.bRecivedInfo);
    EXPECT_EQ(info.curFreeCount, 1);
    EXPECT_EQ(info.freeMax, 2);
    EXPECT_EQ(info.curPaidCount, 0);
    EXPECT_EQ(info.paidMax, 3);
    EXPECT_EQ(info.Price, 5);
    EXPECT_EQ(info.PaymentType, proto::ITEM_TYPE_DIAMOND);
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.bonusFreePlays, 1);
    EXPECT_EQ(stats.bonusPaidPlays, 0);
    // The lobby's entry checks on the first visit and on the return, the
    // host's ask before the ready popup, and this one.
    EXPECT_EQ(stats.bonusProgressRequests, 4);
}

// The day's first lobby offers the free bonus play on the bonus stage's
// ready popup, its map found under the bonus stage's id; with the day's
// free plays used, nothing is offered.
TEST_F(BonusStageRoadTest, TheFirstLobbyOfTheDayOffersTheFreeBonusPlayOnItsReadyPopup) {
    for (const int played : {0, 2}) {
        SCOPED_TRACE(played);
        test::DevGameServerScript script;
        // The bonus stage's lesson done: the offer's gate.
        script.editLogin = [](test::devgame::GameLoginRes& res) {
            ClearedFirstStage(res);
            auto& done = *res.mutable_tutorialeventidlist();
            if (std::find(done.begin(), done.end(), kBonusStageLesson) == done.end()) done.Add(kBonusStageLesson);
        };
        script.bonusStageFreePlayed = played;
        server->Game()->SetScript(script);
        // A data folder of its own each time: the offer is once a day.
        StartHost([&](ClientHostOptions& o) { o.dataFolder = folder / ("data-" + std::to_string(played)); });
        ASSERT_TRUE(ReachTheLobby());
        ASSERT_TRUE(RunUntil([&] { return Logged("lobby: entry checks done"); }, 2000)) << All();
        PopupStageReady* ready = Top<PopupStageReady>();
        if (played == 0) {
            ASSERT_NE(ready, nullptr) << All();
            ASSERT_TRUE(ready->GetMapInfo().has_value());
            EXPECT_EQ(ready->GetMapInfo()->GetMapID(), GlobalBonusStage::kMapId);
        } else {
            EXPECT_EQ(ready, nullptr) << All();
        }
        // A while longer: nothing goes wrong behind the offer.
        RunUntil([] { return false; }, 200);
        EXPECT_FALSE(Logged("box: error")) << All();
        EXPECT_FALSE(Logged("popup shown PopupMsgErrorBox")) << All();
        host.reset();
        lines.clear();
    }
}

}  // namespace
}  // namespace tavor
