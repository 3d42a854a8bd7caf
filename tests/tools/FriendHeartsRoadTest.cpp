// Hearts between friends in the running client, over the development
// server: a friend row's heart opens the confirmation, whose send gives the
// heart, closes it and cools the row down; a refused send shows the error
// box over the confirmation, which stays; the heart shop's ask-hearts button
// lists the messenger friends once the messenger is linked, asks one of them
// and turns that row off, and the back key closes the list; without the
// link it opens the link step first, whose messenger link leads on to the
// list.
#include <gtest/gtest.h>

#include <vector>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "platform/native/YlemNativeStandIn.h"
#include "shop/screens/PopupConfirmSendHeart.h"
#include "shop/screens/PopupHeartShopLoginSns.h"
#include "shop/screens/PopupShop.h"
#include "social/popups/friends/PopupFriend.h"
#include "social/links/SocialZinnet.h"
#include "social/popups/friends/PopupFriendHeartRequest.h"
#include "support/DevGameServer.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

class FriendHeartsRoadTest : public MessengerRoadFixture {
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
    // The player with the messenger as the main social account, in the
    // lobby; `linked`: the messenger logged in on the device as well.
    void ReachTheLobbyWithTheMessenger(bool linked) {
        test::DevGameServerScript script = Script();
        script.editLogin = [](test::devgame::GameLoginRes& res) {
            ClearedFirstStage(res);
            res.set_mainsns("zinnet");
        };
        server->Game()->SetScript(script);
        YlemStandIn_SetAccount("zinnet-me", "zinnet-token");
        StartHost();
        ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
        if (!linked) return;
        std::vector<ErrorCode> logins;
        social::SocialZinnet::Inst().Login([&](ErrorCode code) { logins.push_back(code); });
        ASSERT_TRUE(RunUntil([&] { return !logins.empty(); }, 400)) << All();
        ASSERT_EQ(logins[0], ErrorCode::NONE);
    }
    // The navigation bar's heart action opens the heart shop (the host's bar
    // keeps its buttons off, its game-server watch never turning on); then
    // its ask-hearts button is tapped.
    void TapGiveMeHearts() {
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
    }
    // Taps OK on the message box on top.
    void ConfirmBox() {
        ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 400)) << All();
        Guard();
        ASSERT_TRUE(Top<PopupMsgBox>()->okButton->Click());
        ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() == nullptr; }, 100)) << All();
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
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyWithTheMessenger(true));
    ASSERT_NO_FATAL_FAILURE(TapGiveMeHearts());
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
    EXPECT_FALSE(Logged("popup shown PopupHeartShopLoginSns")) << "the messenger is linked";
    BackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriendHeartRequest>() == nullptr; }, 100)) << All();
}

// No messenger logged in on the device: the link step offers the messenger's
// button only; its link (confirmed, then its thanks box) closes the step and
// the heart request list opens with the messenger friends.
TEST_F(FriendHeartsRoadTest, WithoutTheMessengerLinkedAskingForHeartsOpensTheLinkStepFirst) {
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyWithTheMessenger(false));
    ASSERT_FALSE(social::SocialZinnet::Inst().IsLoggedIn());
    ASSERT_NO_FATAL_FAILURE(TapGiveMeHearts());
    ASSERT_TRUE(RunUntil([] { return Top<PopupHeartShopLoginSns>() != nullptr; }, 200)) << All();
    PopupHeartShopLoginSns* step = Top<PopupHeartShopLoginSns>();
    EXPECT_TRUE(step->btnZinnet->gameObject().activeSelf());
    EXPECT_FALSE(step->btnFacebook->gameObject().activeSelf());
    EXPECT_EQ(step->txtMessage->text, "Link your messenger account to ask your friends for hearts.");
    EXPECT_TRUE(step->btnZinnet->objLoggedOut->activeSelf());
    EXPECT_EQ(engine::FindObjectOfType<PopupFriendHeartRequest>(), nullptr) << "no list before the link";

    Guard();
    ASSERT_TRUE(step->btnZinnet->button->Click());
    ASSERT_NO_FATAL_FAILURE(ConfirmBox());  // the link's question
    ASSERT_NO_FATAL_FAILURE(ConfirmBox());  // its thanks
    ASSERT_TRUE(RunUntil([] {
        PopupFriendHeartRequest* list = Top<PopupFriendHeartRequest>();
        return list != nullptr && list->scrollInfos().size() == 1;
    }, 400)) << All();
    EXPECT_TRUE(social::SocialZinnet::Inst().IsLoggedIn());
    EXPECT_EQ(engine::FindObjectOfType<PopupHeartShopLoginSns>(), nullptr);
    EXPECT_EQ(Top<PopupFriendHeartRequest>()->scrollInfos()[0].nickname, "Sora");
    EXPECT_FALSE(server->Game()->Stats().friendSyncs.empty()) << "the link reports the messenger friends";
}

// The link step left with its close: nothing linked, no list.
TEST_F(FriendHeartsRoadTest, TheLinkStepClosedWithoutALinkOpensNoList) {
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyWithTheMessenger(false));
    ASSERT_NO_FATAL_FAILURE(TapGiveMeHearts());
    ASSERT_TRUE(RunUntil([] { return Top<PopupHeartShopLoginSns>() != nullptr; }, 200)) << All();
    Guard();
    ASSERT_TRUE(Top<PopupHeartShopLoginSns>()->exitButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupShop>() != nullptr; }, 100)) << All();
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(engine::FindObjectOfType<PopupFriendHeartRequest>(), nullptr);
    EXPECT_FALSE(social::SocialZinnet::Inst().IsLoggedIn());
}

}  // namespace
}  // namespace tavor
