// The friends popup in the running client, over the development server: the
// lobby's friend button opens it on the single-player friends board (the
// first page, with the notable friends and the player's own card), the
// versus tab asks the versus friends board, a refused board shows the error
// box and leaves the tab to be asked again, a friend's picture opens the
// profile, and the back key closes the popup and gives the location back;
// the social bar's received requests accept one of the server's two, and the
// friends popup fetches its board again once that list closes. Without a
// linked platform account the suggestion list offers its link button, whose
// tap links the account and lists the server's candidates.
#include <gtest/gtest.h>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sdk/halvern/PopupLinkHalvern.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/LoginPopups.h"
#include "social/popups/friends/PopupFriend.h"
#include "social/popups/profile/PopupUserProfile.h"
#include "social/popups/ranking/PopupFriendRankingList.h"
#include "shop/screens/PopupConfirmSendHeart.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "social/popups/friends/PopupFriendRequests.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

class FriendsRoadTest : public DevServerRoadFixture {
protected:
    static test::DevGameServerScript Script(test::devgame::ErrorCode rankError = test::devgame::NONE) {
        test::DevGameServerScript script;
        script.editLogin = ClearedFirstStage;
        script.rankError = rankError;
        return script;
    }
    void Guard() {
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    }
    void BackKey() {
        Guard();
        engine::Engine::Instance().input().InjectBackKey();
    }
    // The lobby, then the friends popup with its single-player board.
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
    static GlobalMyInfo& Me() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
};

TEST_F(FriendsRoadTest, TheFriendButtonOpensTheBoardsAndTheBackKeyClosesThePopup) {
    server->Game()->SetScript(Script());
    StartHost();
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    ASSERT_TRUE(RunUntil([&] { return Logged("friends: versus leaderboard"); }, 400)) << All();
    auto* menu = engine::FindObjectOfType<LobbyBottomMenu>();
    ASSERT_NE(menu, nullptr);
    const auto lobbyLocation = Me().Location().Value();
    Guard();
    ASSERT_TRUE(menu->btnFriend && menu->btnFriend->Click());

    // The single-player board's first page, the notable friends, the card.
    ASSERT_TRUE(RunUntil([] {
        PopupFriend* popup = Top<PopupFriend>();
        return popup != nullptr && popup->bReceivedSingleRanking();
    }, 400)) << All();
    PopupFriend* popup = Top<PopupFriend>();
    EXPECT_EQ(Me().Location().Value(), proto::FRIEND);
    FriendRankingList& list = *popup->friendRankingList;
    EXPECT_EQ(list.scrollList->NumberOfCells(), 100);
    EXPECT_EQ(list.txtFriendCount->text, "100");
    EXPECT_EQ(popup->friendNotableList->scrollInfos().size(), 2u);
    ASSERT_TRUE(RunUntil([&] { return !popup->friendPlayerInfo->txtTotalStar->text.empty(); }, 400)) << All();
    EXPECT_EQ(popup->friendPlayerInfo->txtNickname->text, Me().nickname.Value());
    EXPECT_FALSE(Logged("PopupMsgErrorBox")) << All();

    // A refused versus board: the error box, the tab not held.
    const int versusAsked = server->Game()->Stats().multiFriendsLeaderboards;
    server->Game()->SetScript(Script(test::devgame::INVALID_REQUEST_PARAMETER));
    list.toggleMulti->SetIsOn(true);
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 400)) << All();
    EXPECT_FALSE(popup->bReceivedMultiRanking());
    EXPECT_EQ(server->Game()->Stats().multiFriendsLeaderboards, versusAsked + 1);
    BackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() == nullptr; }, 100)) << All();
    ASSERT_EQ(Top<PopupFriend>(), popup);

    // Asked again on the next switch to it, now answered.
    server->Game()->SetScript(Script());
    list.toggleSingle->SetIsOn(true);
    list.toggleMulti->SetIsOn(true);
    ASSERT_TRUE(RunUntil([&] { return popup->bReceivedMultiRanking(); }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().multiFriendsLeaderboards, versusAsked + 2);
    EXPECT_EQ(list.rankingMode(), ERankingMode::Multi);
    EXPECT_EQ(list.scrollList->NumberOfCells(), 5);

    // A friend's picture opens that friend's profile; the back key closes it.
    Guard();
    engine::GameObject* first = list.scrollList->ViewOf(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->GetComponent<FriendRankingSlotView>()->icon->btnIcon->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupUserProfile>() != nullptr; }, 100)) << All();
    BackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupUserProfile>() == nullptr; }, 100)) << All();
    ASSERT_EQ(Top<PopupFriend>(), popup);

    BackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriend>() == nullptr; }, 100)) << All();
    EXPECT_EQ(Me().Location().Value(), lobbyLocation);
}

TEST_F(FriendsRoadTest, TheShowFullButtonOpensTheWholeLeaderboardWhichFetchesEachBoardOnce) {
    PopupFriend* hub = OpenFriends();
    ASSERT_NE(hub, nullptr) << All();
    // The server's record as it stands now.
    const auto stats = [&] { return server->Game()->Stats(); };
    const std::size_t singleAsked = stats().singleLeaderboardPages.size();
    const int versusAsked = stats().multiFriendsLeaderboards;
    Guard();
    ASSERT_TRUE(hub->friendRankingList->btnShowExtention->Click());
    ASSERT_TRUE(RunUntil([] {
        PopupFriendRankingList* popup = Top<PopupFriendRankingList>();
        return popup != nullptr && popup->bReceivedSingleRanking();
    }, 400)) << All();
    PopupFriendRankingList* popup = Top<PopupFriendRankingList>();
    FriendRankingList& list = *popup->friendRankingList;
    EXPECT_EQ(stats().singleLeaderboardPages.size(), singleAsked + 1) << "asked at once";
    EXPECT_EQ(list.scrollList->NumberOfCells(), 100);

    list.toggleMulti->SetIsOn(true);
    ASSERT_TRUE(RunUntil([&] { return popup->bReceivedMultiRanking(); }, 400)) << All();
    EXPECT_EQ(stats().multiFriendsLeaderboards, versusAsked + 1);
    EXPECT_EQ(list.rankingMode(), ERankingMode::Multi);
    EXPECT_EQ(list.scrollList->NumberOfCells(), 5);
    // Both boards held: switching shows them from the cache.
    list.toggleSingle->SetIsOn(true);
    list.toggleMulti->SetIsOn(true);
    list.toggleSingle->SetIsOn(true);
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(stats().singleLeaderboardPages.size(), singleAsked + 1);
    EXPECT_EQ(stats().multiFriendsLeaderboards, versusAsked + 1);
    EXPECT_EQ(list.rankingMode(), ERankingMode::Single);
    EXPECT_EQ(list.scrollList->NumberOfCells(), 100);

    // A heart from this list: the store's changed signal redraws it spent.
    engine::GameObject* first = list.scrollList->ViewOf(0);
    ASSERT_NE(first, nullptr);
    Guard();
    ASSERT_TRUE(first->GetComponent<FriendRankingSlotView>()->btnHeart->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmSendHeart>() != nullptr; }, 100)) << All();
    ASSERT_TRUE(Top<PopupConfirmSendHeart>()->btnSendHeart->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriendRankingList>() != nullptr; }, 200)) << All();
    EXPECT_EQ(stats().heartsSent.size(), 1u);
    ASSERT_TRUE(RunUntil([&] {
        engine::GameObject* view = list.scrollList->ViewOf(0);
        return view && !view->GetComponent<FriendRankingSlotView>()->imgHeartOn->activeInHierarchy();
    }, 100)) << All();

    // Its own show-full button closes it back to the friends popup.
    Guard();
    ASSERT_TRUE(list.btnShowExtention->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriendRankingList>() == nullptr; }, 100)) << All();
    EXPECT_EQ(Top<PopupFriend>(), hub);
}

TEST_F(FriendsRoadTest, TheReceivedRequestsAcceptOneAndTheFriendsPopupFetchesAgain) {
    PopupFriend* popup = OpenFriends();
    ASSERT_NE(popup, nullptr) << All();
    const std::size_t pagesBefore = server->Game()->Stats().singleLeaderboardPages.size();
    Guard();
    ASSERT_TRUE(popup->friendControlSns->btnReceviedRequest->Click());
    ASSERT_TRUE(RunUntil([] {
        PopupFriendReceivedList* list = Top<PopupFriendReceivedList>();
        return list != nullptr && list->requestList().size() == 2;
    }, 400)) << All();
    PopupFriendReceivedList* received = Top<PopupFriendReceivedList>();
    const std::string requestId = received->requestList()[0].requestid();
    engine::GameObject* row = received->scroller->ViewOf(0);
    ASSERT_NE(row, nullptr);
    Guard();
    ASSERT_TRUE(row->GetComponent<FriendReceivedListSlotView>()->btnAccept->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 400)) << All();
    ASSERT_EQ(server->Game()->Stats().friendRequestAnswers.size(), 1u);
    EXPECT_NE(server->Game()->Stats().friendRequestAnswers[0].find("accept"), std::string::npos);
    EXPECT_NE(server->Game()->Stats().friendRequestAnswers[0].find(requestId), std::string::npos);
    EXPECT_EQ(received->requestList().size(), 1u);
    EXPECT_TRUE(received->bDirtyFriendReceivedList());
    BackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() == nullptr; }, 100)) << All();
    BackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriendReceivedList>() == nullptr; }, 100)) << All();
    // The accepted friend: the friends popup asks its board again.
    ASSERT_TRUE(RunUntil([&] {
        return server->Game()->Stats().singleLeaderboardPages.size() > pagesBefore && popup->bReceivedSingleRanking();
    }, 400)) << All();
    EXPECT_EQ(Top<PopupFriend>(), popup);
}

// The suggestion list of a player with no linked platform account shows its
// link button only; the tap opens the account link with its HalvernLink
// message; once linked (the account's terms agreed to, the thanks box
// closed) the button goes and the server's candidates are listed.
TEST_F(FriendsRoadTest, TheSuggestedListsLinkButtonLinksThePlatformAccountAndListsTheCandidates) {
    PopupFriend* popup = OpenFriends();
    ASSERT_NE(popup, nullptr) << All();
    ASSERT_FALSE(SocialHalvern::Inst().IsLinkedHalvern());
    Guard();
    ASSERT_TRUE(popup->friendControlSns->btnSendInvitation->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupFriendSuggestedList>() != nullptr; }, 400)) << All();
    PopupFriendSuggestedList* list = Top<PopupFriendSuggestedList>();
    ASSERT_TRUE(list->btnLoginHalvern->gameObject().activeSelf());
    EXPECT_TRUE(list->friendList().empty());

    Guard();
    ASSERT_TRUE(list->btnLoginHalvern->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupLinkHalvern>() != nullptr; }, 200)) << All();
    EXPECT_EQ(Top<PopupLinkHalvern>()->messageText->text, "Link a platform account to keep your game data safe.");
    Guard();
    ASSERT_TRUE(Top<PopupLinkHalvern>()->btnLinkHalvern->Click());
    // The platform account's country may bring its terms first.
    ASSERT_TRUE(RunUntil([] { return Top<PopupUserAgreement>() != nullptr || Top<PopupMsgBox>() != nullptr; }, 400))
        << All();
    if (Top<PopupUserAgreement>() != nullptr) {
        ASSERT_TRUE(Top<PopupUserAgreement>()->okButton->Click());
    }
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(Top<PopupMsgBox>()->messageText->text,
              "Your account is linked. Your player data will now be saved to it.");
    EXPECT_TRUE(SocialHalvern::Inst().IsLinkedHalvern());
    // Of the two, the one already asked is not offered.
    ASSERT_TRUE(RunUntil([&] { return !list->friendList().empty(); }, 400)) << All();
    ASSERT_EQ(list->friendList().size(), 1u);
    EXPECT_EQ(list->friendList()[0].appnickname(), "Taro");
    EXPECT_FALSE(list->btnLoginHalvern->gameObject().activeSelf());
    Guard();
    ASSERT_TRUE(Top<PopupMsgBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Top<PopupFriendSuggestedList>() == list; }, 100)) << All();
}

}  // namespace
}  // namespace tavor
