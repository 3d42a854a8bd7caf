// The mailbox in the running client, over the development server: the
// player taps the navigation bar's mail button, receives all the mail that
// can be received, finds the rewards in the player's data and only the
// notice and the expired mail left (which the client refuses itself), and
// closes the mailbox with the back key; on the friend tab the player takes
// a friend's heart; a server that refuses the list shows its error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "TapPlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/root/ClientLooks.h"
#include "engine/Engine.h"
#include "popups/mail/FriendMailboxSlotView.h"
#include "shop/screens/PopupConfirmSendHeart.h"
#include "popups/mail/PopupMailbox.h"
#include "support/DevGameServer.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

// The tests share one road: an optional script for the server, EnterTheLobby, a tap on the mail
// button, then taps on the popup's own buttons. Results are checked in up to three places: the
// popup's fields, the player's data through MyInfo, and the server's Stats, which count the
// requests that arrived. Requests and boxes need frames to run, so a tap whose result is read next
// is followed by RunUntil with a limit in frames, and the logs are printed when the limit runs
// out.
class MailboxRoadTest : public DevServerRoadFixture {
protected:
    // Dereferences the cast directly, so it may be called only when Global holds a GlobalMyInfo;
    // the tests call it after EnterTheLobby.
    static GlobalMyInfo& MyInfo() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
    // Finds the mailbox even with a box open over it, while Top<PopupMailbox>() holds only once
    // the mailbox is uppermost again. Null means no stack or no mailbox, so wait conditions can
    // poll it before the popup opens and after it closes.
    static PopupMailbox* Mailbox() {
        PopupManager* stack = PopupManager::GetInstance();
        return stack ? stack->GetActivePopup<PopupMailbox>() : nullptr;
    }
    // In the lobby with the host's own player (which taps OK on every box)
    // gone: from here on the test is the player.
    void EnterTheLobby() {
        StartHost();
        ASSERT_TRUE(ReachTheLobby());
        // The entry popups are closed by the host's own player, so this wait has to come before
        // that player is removed below.
        ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0 && NavigationBar() != nullptr; }, 2000)) << All();
        auto& engine = engine::Engine::Instance();
        // Left alive, this player would tap OK on the boxes the tests wait for and read. The whole
        // game object goes at once, so it gets no further frame.
        if (auto* player = engine.FindObjectOfType<TapPlayer>()) engine.DestroyImmediate(&player->gameObject());
    }
    void TapTheMailButton() {
        PropertyInfoBar* bar = NavigationBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->btnMailBox);
        ASSERT_TRUE(bar->btnMailBox->Click()) << "the mail button takes the tap";
    }
};

TEST_F(MailboxRoadTest, ThePlayerReceivesAllMailFromTheNavigationBarAndLeavesWithTheBackKey) {
    EnterTheLobby();
    // The rewards are checked as differences from these values, so the test does not depend on
    // what a new player starts with. They have to be read before anything is received.
    const std::int32_t coins = MyInfo().coins.Value();
    const std::int32_t hearts = MyInfo().hearts.Value();
    const std::int32_t items = MyInfo().GetItemQuantity(proto::ITEM_CODE_TIMEPLUS);

    TapTheMailButton();
    // The popup is active before its list has arrived, so both conditions are needed; the ids
    // below are only there after the answer.
    ASSERT_TRUE(RunUntil([] { return Mailbox() != nullptr && Mailbox()->bReceivedRequest(); }, 400)) << All();
    PopupMailbox* mailbox = Mailbox();
    EXPECT_EQ(mailbox->mailboxIdList(), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(mailbox->mailMenu(), EMailMenu::GameMailBox);
    EXPECT_EQ(MyInfo().Location().Value(), proto::MAIL);
    // Rows count from zero in list order, so row 4 shows mail 5. The view is asserted first
    // because the next line dereferences it.
    ASSERT_NE(mailbox->scrollList->ViewOf(4), nullptr);
    EXPECT_EQ(mailbox->scrollList->ViewOf(4)->GetComponent<GameMailBoxSlotView>()->expiredText->text,
              "9 minutes left")
        << "the mail about to expire";

    ASSERT_TRUE(mailbox->receiveAllButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 200)) << All();
    ASSERT_TRUE(Top<PopupMsgBox>()->okButton->Click());
    // The confirmation just answered is a PopupMsgBox as well, so the box's type alone could match
    // the old one. The server's count ties the wait to the result of the request.
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().mailReceiveAlls == 1 && Top<PopupMsgBox>() != nullptr; },
                         400))
        << All();
    EXPECT_EQ(Top<PopupMsgBox>()->messageText->text, "All rewards received.");
    // Of the mails 1 to 6, the notice is 4 and the expired one is 6. Neither may be in the
    // server's record, which leaves 1, 2, 3 and 5.
    EXPECT_EQ(server->Game()->Stats().mailReceived, (std::vector<std::int64_t>{1, 2, 3, 5}));
    EXPECT_EQ(mailbox->mailboxIdList(), (std::vector<std::int64_t>{4, 6})) << "the notice and the expired mail stay";
    EXPECT_EQ(MyInfo().coins.Value(), coins + 600);
    EXPECT_EQ(MyInfo().hearts.Value(), hearts + 3);
    EXPECT_EQ(MyInfo().GetItemQuantity(proto::ITEM_CODE_TIMEPLUS), items + 2);
    EXPECT_EQ(server->Game()->Stats().friendMailboxRequests, 0) << "the navigation bar opens the game tab only";

    ASSERT_TRUE(Top<PopupMsgBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMailbox>() != nullptr; }, 100)) << All();

    // The expired mail: the client answers it itself and sends nothing.
    const int receives = server->Game()->Stats().mailReceives;
    // The rows have moved up since the receive: the list is now {4, 6}, so row 1 is mail 6, the
    // expired one.
    engine::GameObject* expired = mailbox->scrollList->ViewOf(1);
    ASSERT_NE(expired, nullptr);
    ASSERT_TRUE(expired->GetComponent<GameMailBoxSlotView>()->receiveButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 100)) << All();
    EXPECT_EQ(Top<PopupMsgErrorBox>()->errorCode(), proto::MAIL_EXPIRED);
    // The error box alone would not show who refused the mail. The unchanged count does, because a
    // request would have raised it.
    EXPECT_EQ(server->Game()->Stats().mailReceives, receives);
    ASSERT_TRUE(Top<PopupMsgErrorBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMailbox>() != nullptr; }, 100)) << All();
    // The stack takes no back key for a moment after a popup began to open.
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    // The key is meant for the mailbox, which the wait for Top<PopupMailbox>() above has made sure
    // is uppermost; with a box over it the key would not reach it.
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Mailbox() == nullptr; }, 100)) << All();
    // Opening set the location to MAIL, and closing has to put WORLD back.
    EXPECT_EQ(MyInfo().Location().Value(), proto::WORLD);

    // The server's record: reopening lists only the notice.
    TapTheMailButton();
    ASSERT_TRUE(RunUntil([] { return Mailbox() != nullptr && Mailbox()->bReceivedRequest(); }, 400)) << All();
    EXPECT_EQ(Mailbox()->mailboxIdList(), (std::vector<std::int64_t>{4, 6}));
    // One request for each opening: the second list came from the server and is not the popup's
    // earlier one shown again.
    EXPECT_EQ(server->Game()->Stats().mailboxRequests, 2);
}

TEST_F(MailboxRoadTest, ThePlayerTakesAFriendsHeartOnTheFriendTab) {
    test::DevGameServerScript script;
    script.newPlayerHearts.emplace().set_hearts(1);
    // The script goes in before EnterTheLobby starts the client, so that the player it logs in
    // with gets the scripted hearts.
    server->Game()->SetScript(script);
    EnterTheLobby();
    // Confirms that the script took effect. With a known start of 1, taking one heart must give
    // exactly 2 below.
    ASSERT_EQ(MyInfo().hearts.Value(), 1);
    TapTheMailButton();
    ASSERT_TRUE(RunUntil([] { return Mailbox() != nullptr && Mailbox()->bReceivedRequest(); }, 400)) << All();
    ASSERT_TRUE(Mailbox()->friendMailToggle->Click());
    // The received flag was already true for the game tab's list, so it cannot show by itself that
    // the friend list has come. The count shows that the tab's own request reached the server.
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().friendMailboxRequests == 1 && Mailbox()->bReceivedRequest(); },
                         400))
        << All();
    PopupMailbox* mailbox = Mailbox();
    ASSERT_EQ(mailbox->FriendMailCount(), 2u);
    EXPECT_EQ(mailbox->receiveHeartCountText->text, "Hearts received today: 0/30");
    // Row 0 is the gift from Mika, mail 101, and row 1 is the request for a heart, mail 102. The
    // two kinds show different buttons.
    engine::GameObject* view = mailbox->scrollList->ViewOf(0);
    ASSERT_NE(view, nullptr);
    auto* row = view->GetComponent<FriendMailboxSlotView>();
    EXPECT_EQ(row->titleText->text, "From Mika");
    EXPECT_EQ(row->messageText->text, "A heart has arrived from your friend.");
    EXPECT_FALSE(row->deleteButton->gameObject().activeSelf()) << "a gift heart has no delete";

    ASSERT_TRUE(row->receiveButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().heartReceives, 1);
    EXPECT_EQ(MyInfo().hearts.Value(), 2);
    EXPECT_TRUE(Logged("analytics SOCIAL {")) << All();
    EXPECT_TRUE(Logged("\"RECEIVE_HEART\"")) << All();
    EXPECT_TRUE(Logged("\"G_SOCIAL_REWARD\"")) << All();
    EXPECT_EQ(mailbox->receiveHeartCountText->text, "Hearts received today: 1/30") << "counted without a reload";
    // Still the single request from opening the tab, so the 1/30 above was worked out in the
    // client.
    EXPECT_EQ(server->Game()->Stats().friendMailboxRequests, 1);
    // The mail stays in the list, so the same row is read again: its button has given way to the
    // received marker.
    EXPECT_FALSE(row->receiveButton->gameObject().activeSelf());
    EXPECT_TRUE(row->receivedMarker->activeSelf());
    ASSERT_TRUE(Top<PopupMsgBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMailbox>() != nullptr; }, 100)) << All();
    EXPECT_EQ(mailbox->FriendMailCount(), 2u) << "no heart sent back yet: the mail stays";

    // The request for a heart is deleted by the player.
    auto* ask = mailbox->scrollList->ViewOf(1)->GetComponent<FriendMailboxSlotView>();
    EXPECT_EQ(ask->messageText->text, "Your friend asks for a heart.");
    ASSERT_TRUE(ask->deleteButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 400)) << All();
    // No OK is tapped between the delete button and this check, so the box waited for is the
    // report of the deletion and not a question before it.
    EXPECT_EQ(server->Game()->Stats().friendMailDeleted, std::vector<std::int64_t>{102});
    EXPECT_EQ(mailbox->FriendMailCount(), 1u);
}

// The gift's two halves in the other order from the test above: the heart is sent back first and
// taken second. The mail may go only when both are done.
TEST_F(MailboxRoadTest, AGiftHeartSentBackAndTakenLeavesTheMailbox) {
    test::DevGameServerScript script;
    script.newPlayerHearts.emplace().set_hearts(1);
    server->Game()->SetScript(script);
    EnterTheLobby();
    TapTheMailButton();
    ASSERT_TRUE(RunUntil([] { return Mailbox() != nullptr && Mailbox()->bReceivedRequest(); }, 400)) << All();
    ASSERT_TRUE(Mailbox()->friendMailToggle->Click());
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().friendMailboxRequests == 1 && Mailbox()->bReceivedRequest(); },
                         400))
        << All();
    PopupMailbox* mailbox = Mailbox();
    auto* row = mailbox->scrollList->ViewOf(0)->GetComponent<FriendMailboxSlotView>();
    auto* ask = mailbox->scrollList->ViewOf(1)->GetComponent<FriendMailboxSlotView>();
    // A gift sends back from its heart button, a request from its send button.
    EXPECT_TRUE(row->sendHeartButton->gameObject().activeSelf());
    EXPECT_FALSE(row->sendButton->gameObject().activeSelf());
    EXPECT_FALSE(ask->sendHeartButton->gameObject().activeSelf());
    EXPECT_TRUE(ask->sendButton->gameObject().activeSelf());
    // The pair of images shows whether a heart can still be sent back; both flip after the sending
    // below.
    EXPECT_TRUE(row->heartOnImage->activeSelf());
    EXPECT_FALSE(row->heartOffImage->activeSelf());

    // Backing out of the confirmation sends nothing and keeps the button.
    ASSERT_TRUE(row->sendHeartButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmSendHeart>() != nullptr; }, 100)) << All();
    EXPECT_EQ(Top<PopupConfirmSendHeart>()->targetUserNo, 9001);
    // A condition that is never true makes RunUntil a plain wait, so its result is ignored. The
    // cast drops a fraction of a frame and the 2 makes up for it: a guard of 1 s at 0.05 s a frame
    // would give 20 + 2 = 22 frames.
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<PopupMailbox>() != nullptr; }, 100)) << All();
    EXPECT_TRUE(server->Game()->Stats().heartsSent.empty());
    EXPECT_TRUE(row->sendHeartButton->interactable);

    ASSERT_TRUE(row->sendHeartButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmSendHeart>() != nullptr; }, 100)) << All();
    ASSERT_TRUE(Top<PopupConfirmSendHeart>()->btnSendHeart->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr && Top<PopupConfirmSendHeart>() == nullptr; }, 400))
        << All();
    // The same number the confirmation held as its target. A single entry also shows that the
    // cancelled first try sent nothing later.
    EXPECT_EQ(server->Game()->Stats().heartsSent, std::vector<std::int64_t>{9001});
    // Searches for the sentence instead of comparing the whole text, so the box may say more
    // around it.
    EXPECT_NE(Top<PopupMsgBox>()->messageText->text.find("A heart went to Mika."), std::string::npos)
        << Top<PopupMsgBox>()->messageText->text;
    EXPECT_FALSE(row->sendHeartButton->interactable);
    EXPECT_FALSE(row->heartOnImage->activeSelf());
    EXPECT_TRUE(row->heartOffImage->activeSelf());
    // The box's close answer (which deletes a mail done both ways) runs once
    // the box is gone, after the mailbox is on top again: wait for it, so the
    // heart below is taken after it.
    const engine::Ref<PopupMsgBox> sentBox(Top<PopupMsgBox>());
    ASSERT_TRUE(sentBox->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return Top<PopupMailbox>() != nullptr && (!sentBox || !sentBox->gameObject().activeSelf()); },
                         100))
        << All();
    // The close answer has run by now and found the mail only half done, so both mails are still
    // listed and no deletion was sent.
    EXPECT_EQ(mailbox->FriendMailCount(), 2u) << "the heart is not taken yet";
    EXPECT_TRUE(server->Game()->Stats().friendMailDeleted.empty());

    // Taking it too: the mail goes once the reward box closes.
    ASSERT_TRUE(row->receiveButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(MyInfo().hearts.Value(), 2);
    EXPECT_TRUE(server->Game()->Stats().friendMailDeleted.empty()) << "deleted only once the box closes";
    ASSERT_TRUE(Top<PopupMsgBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([&] { return !server->Game()->Stats().friendMailDeleted.empty(); }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().friendMailDeleted, std::vector<std::int64_t>{101});
    // A second box follows, after the server has deleted the mail. The list is read only then,
    // when it has dropped from 2 to 1.
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(mailbox->FriendMailCount(), 1u);
}

TEST_F(MailboxRoadTest, ARefusedListShowsTheServersError) {
    test::DevGameServerScript script;
    // The script takes the server's enum and the popup is checked against the client's member of
    // the same name, so the code has to survive the trip between the two.
    script.mailError = devgame::INVALID_REQUEST_PARAMETER;
    server->Game()->SetScript(script);
    EnterTheLobby();
    TapTheMailButton();
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(Top<PopupMsgErrorBox>()->errorCode(), proto::INVALID_REQUEST_PARAMETER);
    // The mailbox stays open under the error box with an empty list, and shows its empty marker
    // once the box is closed.
    ASSERT_NE(Mailbox(), nullptr);
    EXPECT_EQ(Mailbox()->MailCount(), 0u);
    EXPECT_FALSE(Mailbox()->pendingGameMailBox()) << "asked for again on the next show";
    ASSERT_TRUE(Top<PopupMsgErrorBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMailbox>() != nullptr; }, 100)) << All();
    EXPECT_TRUE(Mailbox()->emptyMarker->activeSelf());
}

}  // namespace
}  // namespace tavor
