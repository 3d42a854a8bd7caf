// The leaderboards in the running client, over the development server: after
// the login both friends leaderboards are asked for and logged; the
// single-player friends board of 250 friends takes its pages 0, 1 and 2 as
// the list reaches its end and then asks no more; and the server's push that
// hides the versus leaderboards swaps the versus lobby's ranking button for
// the locked one at once, and back; the versus lobby's ranking button opens
// the versus ranking popup on the regional board, its global tab asks the
// global board, and the back key closes it; the league badge opens the
// league table, one row per league of the master data, in view after 0.2 s.
#include <gtest/gtest.h>

#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "app/stores/GlobalFriend.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "social/popups/ranking/PopupLeagueInfo.h"
#include "social/popups/ranking/PopupMultiRanking.h"
#include "versus/league/PuxmMainLeagueInfo.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

class RankingRoadTest : public DevServerRoadFixture {
protected:
    static GlobalFriend& Friends() { return *dynamic_cast<GlobalFriend*>(Global::Inst().Friend()); }
    std::vector<std::int32_t> PagesAsked() { return server->Game()->Stats().singleLeaderboardPages; }
    static bool Shown(const engine::Ref<engine::Button>& button) {
        return button.Get() != nullptr && button->gameObject().activeInHierarchy();
    }
};

TEST_F(RankingRoadTest, AfterTheLoginBothFriendsBoardsAreLoggedAndTheSingleBoardPagesToItsEnd) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return Logged("friends: versus leaderboard"); }, 400)) << All();
    EXPECT_TRUE(Logged("friends: single leaderboard 100 rows, rank 2")) << All();
    EXPECT_TRUE(Logged("friends: versus leaderboard 5 rows, rank 2")) << All();
    EXPECT_EQ(PagesAsked(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(server->Game()->Stats().multiFriendsLeaderboards, 1);
    EXPECT_EQ(Friends().NotableFriendList.size(), 2u);

    // The list reaches its end: the next page each time, until all are held.
    std::vector<ErrorCode> answers;
    for (int page = 0; page < 5 && !Friends().SingleLeaderboardRecivedAll; ++page) {
        const std::size_t before = answers.size();
        Friends().RequestNextSingleFriendsLeaderboard([&](const Error& e) { answers.push_back(e.Type()); });
        ASSERT_TRUE(RunUntil([&] { return answers.size() > before; }, 400)) << All();
    }
    EXPECT_EQ(PagesAsked(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(Friends().GetSingleFriendLeaderboardCount(), 250);
    EXPECT_EQ(Friends().SingleRankingList.back().nickname(), "Friend250");
    // Held: no further page goes out, and the answer comes at once.
    Friends().RequestNextSingleFriendsLeaderboard([&](const Error& e) { answers.push_back(e.Type()); });
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(PagesAsked().size(), 3u);
    EXPECT_EQ(answers, (std::vector<ErrorCode>{proto::NONE, proto::NONE, proto::NONE}));
}

TEST_F(RankingRoadTest, AHidingPushLocksTheVersusLobbysRankingButtonAtOnce) {
    server->Game()->SetScript([] {
        test::DevGameServerScript script;
        script.editLogin = ClearedFirstStage;
        return script;
    }());
    StartHost();
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
    ASSERT_NE(menu, nullptr);
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    ASSERT_TRUE(menu->btnMulti && menu->btnMulti->Click());
    // The panel, once started, shows the ranking button alone.
    ASSERT_TRUE(RunUntil([] {
        auto* area = engine::FindObjectOfType<PuxmLobbyMainArea>();
        return area != nullptr && Shown(area->btnRanking) && !Shown(area->btnRankingLock);
    }, 400)) << All();
    auto* area = engine::FindObjectOfType<PuxmLobbyMainArea>();

    ASSERT_EQ(server->Game()->PushLeagueRankDisplayMode(true), 1);
    ASSERT_TRUE(RunUntil([&] { return Shown(area->btnRankingLock); }, 40)) << All();
    EXPECT_FALSE(Shown(area->btnRanking));

    ASSERT_EQ(server->Game()->PushLeagueRankDisplayMode(false), 1);
    ASSERT_TRUE(RunUntil([&] { return Shown(area->btnRanking); }, 40)) << All();
    EXPECT_FALSE(Shown(area->btnRankingLock));
}

TEST_F(RankingRoadTest, TheVersusLobbysRankingButtonOpensTheBoardsAndTheBackKeyClosesThem) {
    server->Game()->SetScript([] {
        test::DevGameServerScript script;
        script.editLogin = ClearedFirstStage;
        return script;
    }());
    StartHost();
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
    ASSERT_NE(menu, nullptr);
    const int guardFrames = static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2;
    RunUntil([] { return false; }, guardFrames);
    ASSERT_TRUE(menu->btnMulti && menu->btnMulti->Click());
    ASSERT_TRUE(RunUntil([] {
        auto* area = engine::FindObjectOfType<PuxmLobbyMainArea>();
        return area != nullptr && Shown(area->btnRanking);
    }, 400)) << All();
    auto* area = engine::FindObjectOfType<PuxmLobbyMainArea>();
    RunUntil([] { return false; }, guardFrames);
    ASSERT_TRUE(area->btnRanking->Click());

    // The regional board of three fills the podium alone.
    ASSERT_TRUE(RunUntil([] {
        PopupMultiRanking* popup = Top<PopupMultiRanking>();
        return popup != nullptr && popup->regionList().size() == 3;
    }, 400)) << All();
    PopupMultiRanking* popup = Top<PopupMultiRanking>();
    EXPECT_EQ(popup->rankingMenu(), PopupMultiRanking::ERankingMenu::Region);
    EXPECT_FALSE(popup->podium[0].name->text.empty());
    EXPECT_EQ(popup->scrollList->NumberOfCells(), 0);

    // The global board of five: two rows, ranks 4 and 5.
    popup->menuGlobal->SetIsOn(true);
    ASSERT_TRUE(RunUntil([&] { return popup->globalList().size() == 5; }, 400)) << All();
    EXPECT_EQ(popup->scrollList->NumberOfCells(), 2);

    RunUntil([] { return false; }, guardFrames);
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupMultiRanking>() == nullptr; }, 100)) << All();
}

TEST_F(RankingRoadTest, TheLeagueBadgeOpensTheLeagueTableAndTheBackKeyClosesIt) {
    server->Game()->SetScript([] {
        test::DevGameServerScript script;
        script.editLogin = ClearedFirstStage;
        return script;
    }());
    StartHost();
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
    ASSERT_NE(menu, nullptr);
    const int guardFrames = static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2;
    RunUntil([] { return false; }, guardFrames);
    ASSERT_TRUE(menu->btnMulti && menu->btnMulti->Click());
    ASSERT_TRUE(RunUntil([] {
        auto* badge = engine::FindObjectOfType<PuxmMainLeagueInfo>();
        return badge != nullptr && Shown(badge->btnLeagueSelect);
    }, 400)) << All();
    RunUntil([] { return false; }, guardFrames);
    ASSERT_TRUE(engine::FindObjectOfType<PuxmMainLeagueInfo>()->btnLeagueSelect->Click());
    ASSERT_TRUE(RunUntil([] {
        PopupLeagueInfo* popup = Top<PopupLeagueInfo>();
        return popup != nullptr && popup->leagueScrollRect->gameObject().activeSelf();
    }, 400)) << All();
    PopupLeagueInfo* popup = Top<PopupLeagueInfo>();
    const int leagues = Global::Inst().Master().MasterData().leaguebasedata_size();
    ASSERT_GT(leagues, 0);
    EXPECT_EQ(popup->Rows().size(), static_cast<std::size_t>(leagues));
    EXPECT_FALSE(Logged("PopupMsgErrorBox")) << All();

    RunUntil([] { return false; }, guardFrames);
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupLeagueInfo>() == nullptr; }, 100)) << All();
}

}  // namespace
}  // namespace tavor
