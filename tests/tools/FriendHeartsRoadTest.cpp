// Hearts between friends in the running client, over the development
// server: a friend row's heart opens the confirmation, whose send gives the
// heart, closes it and cools the row down; a refused send shows the error
// box over the confirmation, which stays; the heart shop's ask-hearts button
// lists the messenger friends, asks one of them and turns that row off, and
// the back key closes the list.
#include <gtest/gtest.h>

#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "shop/screens/PopupConfirmSendHeart.h"
#include "shop/screens/PopupShop.h"
#include "social/popups/friends/PopupFriend.h"
#include "social/popups/friends/PopupFriendHeartRequest.h"
#include "support/DevGameServer.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

class FriendHeartsRoadTest : public DevServerRoadFixture {
protected:
    static test::DevGameServerScript Script(test::devgame::ErrorCode friendsError = test::devgame::NONE) {
        test::DevGameServerScript script;
        script.editLogin = ClearedFirstStage;
        script.friendsError = friendsError;
        return script;
    }
    void Guard() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    }
    void BackKey() {
        Guard();
        engine::Engine::Instance().input().InjectBackKey();
    }
    PopupFriend* OpenFriends() {
        server->Game()->SetScript(Script());
        StartHost();
        ReachTheLobbyAsThePlayer();
        auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
        if (menu == nullptr || !menu->btnFriend) return nullptr;
        Guard();
        menu->btnFriend->Click();
        RunUntil([] {
            PopupFriend* popup = Top<PopupFriend>();
            return popup != nullptr && popup->bReceivedSingleRanking();
        }, 400);
        return Top<PopupFriend>();
    }
    static FriendRankingSlotView* BoardRow(PopupFriend& popup, int index) {
        engine::GameObject* view = popup.friendRankingList->scrollList->ViewOf(index);
        return view ? view->GetComponent<FriendRankingSlotView>() : nullptr;
    }
};

TEST_F(FriendHeartsRoadTest, AHeartGoesFromTheConfirmationAndTheRowCoolsDown) {
    PopupFriend* popup = OpenFriends();
    ASSERT_NE(popup, nullptr) << All();
    FriendRankingSlotView* first = BoardRow(*popup, 0);
    ASSERT_NE(first, nullptr) << All();
    Guard();
    ASSERT_TRUE(first->btnHeart->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmSendHeart>() != nullptr; }, 100)) << All();
    PopupConfirmSendHeart* confirm = Top<PopupConfirmSendHeart>();
    const std::int64_t target = confirm->targetUserNo;
    EXPECT_NE(confirm->txtMessage->text.find("Friend1"), std::string::npos) << confirm->txtMessage->text;
    ASSERT_TRUE(confirm->btnSendHeart->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriend>() != nullptr; }, 200)) << All();
    EXPECT_EQ(server->Game()->Stats().heartsSent, (std::vector<std::int64_t>{target}));
    EXPECT_FALSE(Logged("PopupMsgErrorBox")) << All();
    // Cooled down: the row's heart opens nothing more.
    ASSERT_TRUE(RunUntil([&] { return BoardRow(*popup, 0) && !BoardRow(*popup, 0)->imgHeartOn->activeInHierarchy(); },
                         100))
        << All();
    Guard();
    BoardRow(*popup, 0)->btnHeart->Click();
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(Top<PopupFriend>(), popup);
}

TEST_F(FriendHeartsRoadTest, ARefusedHeartShowsTheErrorBoxOverTheConfirmationWhichStays) {
    PopupFriend* popup = OpenFriends();
    ASSERT_NE(popup, nullptr) << All();
    Guard();
    ASSERT_TRUE(BoardRow(*popup, 0)->btnHeart->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmSendHeart>() != nullptr; }, 100)) << All();
    server->Game()->SetScript(Script(test::devgame::SNS_ALREADY_SENT_HEART));
    ASSERT_TRUE(Top<PopupConfirmSendHeart>()->btnSendHeart->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 200)) << All();
    EXPECT_TRUE(server->Game()->Stats().heartsSent.empty());
    BackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmSendHeart>() != nullptr; }, 100)) << All();
    BackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriend>() != nullptr; }, 100)) << All();
}

TEST_F(FriendHeartsRoadTest, TheHeartShopAsksAMessengerFriendForAHeart) {
    test::DevGameServerScript script = Script();
    // The messenger as the main social account.
    script.editLogin = [](test::devgame::GameLoginRes& res) {
        ClearedFirstStage(res);
        res.set_mainsns("zinnet");
    };
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    // The navigation bar's heart action opens the heart shop (the host's
    // bar keeps its buttons off, its game-server watch never turning on).
    auto* bar = engine::FindObjectOfType<PropertyInfoBar>();
    ASSERT_NE(bar, nullptr) << All();
    Guard();
    bar->OnClickShop(ShopType::Heart);
    ASSERT_TRUE(RunUntil([] {
        PopupShop* shop = Top<PopupShop>();
        return shop != nullptr && shop->popupHeart && shop->popupHeart->btnGiveMeHeart &&
               shop->popupHeart->btnGiveMeHeart->gameObject().activeInHierarchy();
    }, 400)) << All();
    Guard();
    ASSERT_TRUE(Top<PopupShop>()->popupHeart->btnGiveMeHeart->Click());
    ASSERT_TRUE(RunUntil([] {
        PopupFriendHeartRequest* list = Top<PopupFriendHeartRequest>();
        return list != nullptr && list->scrollInfos().size() == 1;
    }, 400)) << All();
    PopupFriendHeartRequest* list = Top<PopupFriendHeartRequest>();
    EXPECT_EQ(list->scrollInfos()[0].nickname, "Sora");
    engine::GameObject* row = list->scroller->ViewOf(0);
    ASSERT_NE(row, nullptr);
    auto* view = row->GetComponent<FriendHeartRequestSlotView>();
    ASSERT_TRUE(view->btnSendRequest->interactable);
    ASSERT_TRUE(view->btnSendRequest->Click());
    ASSERT_TRUE(RunUntil([&] { return list->scrollInfos()[0].isCooldownGiveMeHeart; }, 200)) << All();
    EXPECT_TRUE(Logged("friends: heart asked of 9003 0000")) << All();
    EXPECT_FALSE(list->scroller->ViewOf(0)->GetComponent<FriendHeartRequestSlotView>()->btnSendRequest->interactable);
    BackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriendHeartRequest>() == nullptr; }, 100)) << All();
}

}  // namespace
}  // namespace tavor
