// The versus result in the running client, over the development server: one
// host matched with the server's sparring opponent plays a short match to
// its time-over (the server's verdict: the player wins), sees the result
// with its points applied, and goes back to the versus lobby through the
// result's button; a refused room leave shows the error box and the result
// stays until a second leave succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <string>

#include "LoginRoadFixture.h"
#include "VersusPlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "sdk/services/AchievementManager.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

GlobalMyInfo* MyInfo() {
    Global* root = Global::GetInstance();
    return root ? dynamic_cast<GlobalMyInfo*>(root->MyInfo()) : nullptr;
}

class VersusResultRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.versusSeconds = 8;
        serverOptions.versusDummyAfter = 1;
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
        test::DevGameServerScript script = server->Game()->Script();
        script.versusSkillPerVirus = 0;
        script.versusDummyLoses = true;
        script.versusWinRewardMax = true;
        script.versusWinRewardResetSeconds = 3600;
        script.editNewPlayer = [this](test::devgame::GameLoginRes& player) {
            auto& multi = *player.mutable_progressstate()->mutable_multiprogressstate();
            multi.set_mmrpoints(startMmr);
            multi.set_leaguegrade(1);
            multi.set_maxleaguegrade(1);
        };
        server->Game()->SetScript(script);
    }
    void Edit(const std::function<void(test::DevGameServerScript&)>& edit) {
        test::DevGameServerScript script = server->Game()->Script();
        edit(script);
        server->Game()->SetScript(script);
    }
    void Play() {
        StartHost([](ClientHostOptions& o) { o.versus = true; });
        me = host->Versus();
        ASSERT_NE(me, nullptr);
        ASSERT_TRUE(RunOnTheClock(
            [&] {
                const Global* root = Global::GetInstance();
                if (!coinsInGame && root && root->Scene().CurrentScene() == SCENE_TYPE::PuxmGameScene) {
                    coinsInGame = MyInfo()->coins.Value();
                }
                return me->Done();
            },
            60))
            << All();
    }

    // League 1 ends at 1199: a win of 10 points promotes to league 2.
    std::int32_t startMmr = 1195;
    VersusPlayer* me = nullptr;
    std::optional<std::int32_t> coinsInGame;
};

TEST_F(VersusResultRoadTest, APromotingWinIsAppliedShownAndTheLobbyButtonLeadsBack) {
    ASSERT_NO_FATAL_FAILURE(Play());
    const auto stats = server->Game()->Stats();
    ASSERT_TRUE(stats.lastVersusEnd.has_value());
    const auto& end = *stats.lastVersusEnd;
    ASSERT_EQ(end.endresult_size(), 2);
    const auto& mine = end.endresult(0).userno() == MyInfo()->UserNo() ? end.endresult(0) : end.endresult(1);
    EXPECT_EQ(mine.resulttype(), test::devgame::MULTI_RESULT_WIN);
    EXPECT_EQ(mine.beforleaguegrade(), 1);
    EXPECT_EQ(mine.afterleaguegrade(), 2);
    ASSERT_EQ(mine.gradeuprewarddata_size(), 1);
    EXPECT_EQ(mine.gradeuprewarddata(0).quantity(), 20) << "league 2's promotion reward";
    ASSERT_EQ(mine.rewarddata_size(), 1);
    EXPECT_EQ(mine.rewarddata(0).quantity(), 100) << "league 1's win reward";

    const std::int32_t after = std::max(0, startMmr + mine.mmrpoints());
    EXPECT_EQ(after, 1205);
    EXPECT_EQ(FirstOutOfOrder({"versus: ended", "versus end: the result screen", "versus result: mmr 1195 -> 1205",
                               "versus result: shown (win, league 1 -> 2)", "versus result: league up 1 -> 2",
                               "versus: tapped the promotion button", "versus result: leaving for the versus lobby",
                               "versus: tapped the result's lobby button",
                               "versus result: to the versus lobby", "scene PuxmMainScene",
                               "versus: back in the versus lobby"}),
              "")
        << All();
    GlobalMyInfo* info = MyInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mmrPoints.Value(), after);
    EXPECT_EQ(info->leagueGrade.Value(), 2);
    const GlobalPlayInfo* play = Global::GetInstance()->PlayInfo();
    EXPECT_FALSE(play->isFriendBattle);
    EXPECT_EQ(stats.roomsLeft, 1);
    EXPECT_EQ(stats.leavesRefused, 0);
    // The store hears the league grade and the win count after the game.
    const platform::RecordingGameServices* store = AchievementManager::Inst().Recording();
    ASSERT_NE(store, nullptr);
    std::vector<std::pair<std::string, double>> reported;
    for (const auto& r : store->Reports()) reported.emplace_back(r.id, r.percent);
    std::vector<std::pair<std::string, double>> expected;
    for (const auto& a : AchievementManager::Inst().MultiWins())
        expected.emplace_back(a.id, std::min(100.0, mine.winmatchcount() * 100.0 / a.condition));
    for (const auto& a : AchievementManager::Inst().Leagues()) expected.emplace_back(a.id, a.condition <= 2 ? 100 : 0);
    ASSERT_EQ(reported.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reported[i].first, expected[i].first);
        EXPECT_NEAR(reported[i].second, expected[i].second, 1e-9) << reported[i].first;
    }

    // The coins won fly from the box into the wallet once the lobby is back.
    ASSERT_TRUE(coinsInGame.has_value());
    EXPECT_TRUE(RunUntil([&] { return play->multiGetCoin == 0 && info->coins.Value() == *coinsInGame + 100; }, 400))
        << "coins " << info->coins.Value() << ", still to fly " << play->multiGetCoin << "\n" << All();
}

TEST_F(VersusResultRoadTest, ARefusedLeaveShowsTheErrorBoxAndTheResultStays) {
    startMmr = 1000;
    Edit([](test::DevGameServerScript& s) { s.refuseLeaves = 1; });
    ASSERT_NO_FATAL_FAILURE(Play());
    EXPECT_EQ(FirstOutOfOrder({"versus result: mmr 1000 -> 1010", "versus result: shown (win)",
                               "versus: tapped the result's lobby button", "versus result: leaving the room failed",
                               "versus: message box Unknown Error", "versus: tapped the result's lobby button",
                               "versus result: to the versus lobby", "scene PuxmMainScene",
                               "versus: back in the versus lobby"}),
              "")
        << All();
    // The refusal switched no scene: the versus lobby came twice, before the
    // match and after the second leave.
    EXPECT_EQ(Count("scene PuxmMainScene"), 2) << All();
    EXPECT_EQ(Count("versus result: to the versus lobby"), 1) << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(stats.leavesRefused, 1);
    EXPECT_EQ(stats.roomsLeft, 1);
    EXPECT_EQ(MyInfo()->mmrPoints.Value(), 1010);
}

}  // namespace
}  // namespace tavor
