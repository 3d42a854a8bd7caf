// A friend battle in the running client, over the development server: the
// versus lobby's friend-battle button opens the challenge popup on the
// server's connected friends (one free, one busy), a challenge to the free
// one goes out and the server's outcome takes the player into the named
// "friendbattle" room and the versus game scene; a refused outcome shows the
// error box and its close gives the choosing look back; a withdrawal by the
// cancel button and the back key's exit both tell the server.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "social/popups/battle/PopupFriendBattle.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

class FriendBattleRoadTest : public DevServerRoadFixture {
protected:
    void Guard() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    }
    static bool Shown(const engine::Ref<engine::Button>& button) {
        return button && button->gameObject().activeInHierarchy();
    }
    static GlobalPlayInfo& Play() { return *Global::Inst().PlayInfo(); }

    // The versus lobby, then the challenge popup with the server's list.
    PopupFriendBattle* OpenChallenges(std::optional<std::int32_t> outcome = 0) {
        test::DevGameServerScript script;
        script.editLogin = ClearedFirstStage;
        script.friendBattleOutcome = outcome;
        server->Game()->SetScript(script);
        StartHost();
        ReachTheLobbyAsThePlayer();
        auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
        if (menu == nullptr || !menu->btnMulti) return nullptr;
        Guard();
        menu->btnMulti->Click();
        RunUntil([] {
            auto* area = engine::FindObjectOfType<PuxmLobbyMainArea>();
            return area != nullptr && Shown(area->btnFriendBattle) && Shown(area->btnRanking);
        }, 400);
        auto* area = engine::FindObjectOfType<PuxmLobbyMainArea>();
        if (area == nullptr) return nullptr;
        Guard();
        area->btnFriendBattle->Click();
        RunUntil([] {
            PopupFriendBattle* popup = Top<PopupFriendBattle>();
            return popup != nullptr && popup->ConnectedFriends().size() == 2;
        }, 400);
        return Top<PopupFriendBattle>();
    }

    FriendBattleSlotView* Row(PopupFriendBattle& popup, int index) {
        engine::GameObject* view = popup.friendBattleList->scroller->ViewOf(index);
        return view ? view->GetComponent<FriendBattleSlotView>() : nullptr;
    }
};

TEST_F(FriendBattleRoadTest, AChallengeToTheFreeFriendEntersTheNamedRoomAndTheVersusScene) {
    PopupFriendBattle* popup = OpenChallenges();
    ASSERT_NE(popup, nullptr) << All();
    EXPECT_GE(server->Game()->Stats().connectedFriendLists, 1);
    FriendBattleSlotView* ren = Row(*popup, 0);
    FriendBattleSlotView* mika = Row(*popup, 1);
    ASSERT_TRUE(ren && mika) << All();
    EXPECT_EQ(ren->Data().nickname(), "Ren");
    EXPECT_TRUE(ren->btnMatch->interactable);
    EXPECT_FALSE(mika->btnMatch->interactable) << "busy";

    const int roomsBefore = server->Game()->Stats().namedRooms;
    ASSERT_TRUE(ren->btnMatch->Click());
    ASSERT_TRUE(RunUntil([&] { return Logged("scene PuxmGameScene"); }, 600)) << All();
    EXPECT_EQ(server->Game()->Stats().friendBattleChallenges, (std::vector<std::int64_t>{9002}));
    EXPECT_EQ(server->Game()->Stats().namedRooms, roomsBefore + 1);
    EXPECT_TRUE(Play().isFriendBattle);
}

TEST_F(FriendBattleRoadTest, ARefusedOutcomeShowsTheErrorBoxAndItsCloseGivesTheChoiceBack) {
    PopupFriendBattle* popup = OpenChallenges(test::devgame::NOT_FRIEND_BATTLE_MATCHING_USER);
    ASSERT_NE(popup, nullptr) << All();
    const int listsBefore = server->Game()->Stats().connectedFriendLists;
    ASSERT_TRUE(Row(*popup, 0)->btnMatch->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(Play().fbState.Value(), FRIEND_BATTLE_STATE::MatchingWait);
    Guard();
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriendBattle>() != nullptr; }, 100)) << All();
    ASSERT_TRUE(RunUntil([&] { return Play().fbState.Value() == FRIEND_BATTLE_STATE::None; }, 100)) << All();
    EXPECT_TRUE(Shown(popup->btnReload));
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().connectedFriendLists > listsBefore; }, 400)) << All();
    EXPECT_FALSE(Logged("scene PuxmGameScene"));
}

TEST_F(FriendBattleRoadTest, TheCancelButtonAndTheBackKeyWithdrawTheChallenge) {
    // An outcome that never comes: the challenge waits until withdrawn.
    PopupFriendBattle* popup = OpenChallenges(std::nullopt);
    ASSERT_NE(popup, nullptr) << All();
    ASSERT_TRUE(Row(*popup, 0)->btnMatch->Click());
    ASSERT_TRUE(RunUntil([&] { return Shown(popup->btnCancel) && Top<PopupFriendBattle>() != nullptr; }, 100)) << All();
    ASSERT_TRUE(popup->btnCancel->Click());
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().friendBattleCancels == 1; }, 200)) << All();
    EXPECT_EQ(Play().fbState.Value(), FRIEND_BATTLE_STATE::None);

    ASSERT_TRUE(RunUntil([&] { return Row(*popup, 0) != nullptr && Shown(Row(*popup, 0)->btnMatch); }, 400)) << All();
    ASSERT_TRUE(Row(*popup, 0)->btnMatch->Click());
    ASSERT_TRUE(RunUntil([&] { return Top<PopupFriendBattle>() != nullptr; }, 100)) << All();
    Guard();
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriendBattle>() == nullptr && OpenPopups() == 0; }, 200)) << All();
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().friendBattleCancels == 2; }, 200)) << All();
    EXPECT_EQ(server->Game()->Stats().friendBattleChallenges.size(), 2u);
    EXPECT_FALSE(Logged("scene PuxmGameScene"));
}

}  // namespace
}  // namespace tavor
