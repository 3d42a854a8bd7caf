// The friends on the lobby's world map in the running client, over the
// development server and the social-graph SDK's native stand-in. The server
// places the game friends Mika and Ren on 1-2-0 and the messenger friend Sora
// on 1-3-0, and sends Sora whatever the ask wanted. A player logged in to no
// social network asks for the game friends only and sees Sora left out; once
// the player links the messenger from the friends popup, the map asks again
// with the messenger's friends wanted and shows Sora on 1-3-0 as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "platform/native/YlemNativeStandIn.h"
#include "social/links/SnsLinkButton.h"
#include "social/links/SocialZinnet.h"
#include "social/popups/friends/FriendPanels.h"
#include "social/popups/friends/PopupFriend.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyFriends.h"
#include "world/map/nodes/LobbyStageBase.h"

namespace tavor {
namespace {

class WorldMapFriendsRoadTest : public MessengerRoadFixture {
protected:
    void SetUp() override {
        MessengerRoadFixture::SetUp();
        YlemStandIn_SetAccount("zinnet-me", "zinnet-token");
        YlemStandIn_SetFriends(3, 0);
    }

    static LobbyChapter* Chapter() {
        auto* world = engine::FindObjectOfType<LobbyWorld>();
        return world && world->worldMap ? world->worldMap->CurrentChapter() : nullptr;
    }
    // The pictures of the friends that the icon on `stage` shows in turn,
    // sorted (the icon draws them in a random order); empty without an icon.
    static std::vector<std::string> FriendsOn(const char* stage) {
        LobbyChapter* chapter = Chapter();
        LobbyStageBase* node = chapter ? chapter->GetStageBase(stage) : nullptr;
        LobbyFriends* icon = node ? node->FriendIcon() : nullptr;
        std::vector<std::string> out;
        if (icon == nullptr || !icon->IsUsing()) return out;
        for (const FriendStageInfo& f : icon->friendsStageList) out.push_back(f.thumbnail);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> Asks() { return server->Game()->Stats().friendsStageAsks; }

    void Guard() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    }
    void StartPlayer() {
        test::DevGameServerScript script;
        // The messenger as the main social network, so that the friends
        // popup offers its link.
        script.editLogin = [](test::devgame::GameLoginRes& res) {
            ClearedFirstStage(res);
            res.set_mainsns("zinnet");
        };
        server->Game()->SetScript(script);
        StartHost();
        ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
        ASSERT_TRUE(RunUntil([] { return !FriendsOn("1-2-0").empty(); }, 400)) << All();
    }
    // The player presses OK on the message box on top.
    void PressOk() {
        PopupMsgBox* box = nullptr;
        ASSERT_TRUE(RunUntil([&] { return (box = Top<PopupMsgBox>()) != nullptr; }, 400)) << All();
        Guard();
        ASSERT_TRUE(box->okButton->Click());
    }
};

TEST_F(WorldMapFriendsRoadTest, LoggedOutOfTheSocialNetworksTheMapAsksForGameFriendsAndShowsOnlyThem) {
    ASSERT_NO_FATAL_FAILURE(StartPlayer());
    EXPECT_FALSE(social::SocialZinnet::Inst().IsLoggedIn());
    EXPECT_EQ(Asks(), std::vector<std::string>{"1 zinnet:no facebook:no"});
    EXPECT_EQ(FriendsOn("1-2-0"), (std::vector<std::string>{"1", "2"}));
    // Sora came in the answer but stands on no node.
    RunUntil([] { return false; }, 20);
    EXPECT_TRUE(FriendsOn("1-3-0").empty());
}

TEST_F(WorldMapFriendsRoadTest, AMessengerLinkFromTheFriendsPopupHasTheMapAskForMessengerFriendsAndShowThem) {
    ASSERT_NO_FATAL_FAILURE(StartPlayer());
    ASSERT_EQ(Asks(), std::vector<std::string>{"1 zinnet:no facebook:no"});
    EXPECT_TRUE(FriendsOn("1-3-0").empty());

    // The friends popup's messenger button: its confirmation, the
    // messenger's login, the friends reported, and the success box.
    auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
    ASSERT_TRUE(menu != nullptr && menu->btnFriend) << All();
    Guard();
    ASSERT_TRUE(menu->btnFriend->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriend>() != nullptr; }, 400)) << All();
    PopupFriend* popup = Top<PopupFriend>();
    ASSERT_TRUE(popup->friendControlSns && popup->friendControlSns->objZinnet) << All();
    social::ZinnetButton* link = popup->friendControlSns->objZinnet.Get();
    ASSERT_TRUE(link->gameObject().activeInHierarchy()) << All();
    Guard();
    ASSERT_TRUE(link->button->Click());
    ASSERT_NO_FATAL_FAILURE(PressOk());
    ASSERT_TRUE(RunUntil([&] { return !server->Game()->Stats().friendSyncs.empty(); }, 600)) << All();
    EXPECT_EQ(server->Game()->Stats().friendSyncs, std::vector<std::string>{"zinnet 3"});
    EXPECT_TRUE(social::SocialZinnet::Inst().IsLoggedIn());
    ASSERT_NO_FATAL_FAILURE(PressOk());

    // The map asks again, now for the messenger's friends, and places Sora.
    ASSERT_TRUE(RunUntil([&] { return Asks().size() == 2; }, 400)) << All();
    EXPECT_EQ(Asks()[1], "1 zinnet:yes facebook:no");
    ASSERT_TRUE(RunUntil([] { return !FriendsOn("1-3-0").empty(); }, 400)) << All();
    EXPECT_EQ(FriendsOn("1-3-0"), std::vector<std::string>{"6"});
    EXPECT_EQ(FriendsOn("1-2-0"), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace tavor
