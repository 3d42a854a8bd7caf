// The scout screen in the running client, over the development server: the
// lobby's scout button opens it with the server's prices and banner, a
// diamond draw is confirmed and paid, its items shown and closed, the back
// key leaves; the ticket drawn pays a second draw, whose confirmation shows
// the rates, and its character is shown and closed; a link cut after the
// draw is asked again once after the relogin; a costume ticket drawn
// dresses the doctor picked; a draw the server refuses leaves the screen
// usable with its message; the doctor machine's detail panel opens and
// closes inside the screen. A scout ticket taken from the mail with the
// scout open replaces its diamond button and pays the next draw; the sample
// price-down's sale price shows on the diamond button and its confirmation,
// whose cancel sends nothing, and is what the draw costs; the buddy screen
// opened from the scout goes back to it with the back key; leaving the
// scout over an event stage's ready popup plays the event stage's music.
#include <gtest/gtest.h>

#include <filesystem>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/sound/SoundManager.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/info/PopupCharInfo.h"
#include "characters/scout/ScoutPopup.h"
#include "characters/scout/info/PopupScoutInfo.h"
#include "client/ClientRoles.h"
#include "client/root/ClientLooks.h"
#include "engine/Engine.h"
#include "events/stage/EventStageStageInfoUI.h"
#include "events/stage/MenuIconEventStage.h"
#include "events/stage/PopupEventEventStage.h"
#include "popups/mail/GameMailBoxSlotView.h"
#include "popups/mail/PopupMailbox.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "world/lobby/LobbyBottomMenu.h"

namespace tavor {
namespace {

// Drives the running client frame by frame against a scripted development server and checks each
// scout flow from three sides: what the screen shows, what the client's player data holds and what
// the server counted. A test scripts the server first, then EnterTheLobby starts the client,
// OpenScout brings up the screen, and the draw and close helpers press its real buttons. Waits are
// bounded in frames, so a step that doesn't come fails with the log attached. Screen pointers
// belong to the popup on show, so a test takes a new one after the scout was closed or replaced.
// The sale tests differ only in the events file, which must be named before the base set-up runs.
class ScoutRoadTest : public DevServerRoadFixture {
protected:
    // A player past the first stage with 100 diamonds, in the lobby.
    void EnterTheLobby(test::DevGameServerScript script = {}) {
        // The default applies only when the caller set no editLogin. A test with its own must call
        // ClearedFirstStage itself, as the costume test does, or its player hasn't passed the
        // first stage.
        if (!script.editLogin) script.editLogin = ClearedFirstStage;
        script.scoutBannerUrl = server->ScoutBannerUrl();
        // Script and wallet go in before StartHost, so the client's first login already meets
        // them. SetScript takes the whole script, so a caller wanting to keep the server's present
        // settings passes those in.
        server->Game()->SetScript(script);
        test::devgame::UserPropertyData wallet;
        wallet.set_diamonds(100);
        // The free diamonds are set beside the total, not on top of it: the tests expect 70 left
        // after a draw of 30, not 170.
        wallet.set_freediamonds(100);
        server->Game()->SetWallets(wallet);
        StartHost();
        // A failed ASSERT in a helper returns only from that helper; the wrapper makes this
        // function stop as well, so nothing below waits on a lobby that wasn't reached.
        ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
        ASSERT_TRUE(RunUntil([] { return NavigationBar() != nullptr; }, 400)) << All();
    }
    ScoutPopup* OpenScout() {
        // The predicate is always false, so this simply runs frames until the popup manager's back
        // key guard has passed. The cast cuts the fraction off, and the 2 makes up for it: a
        // quotient of 25.9 becomes 25 and waits 27 frames.
        RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
        auto* menu = engine::Engine::Instance().FindObjectOfType<LobbyBottomMenu>();
        // The ASSERT macros need a function returning void, so the checks here are EXPECT and
        // callers test the returned pointer against null. The && chain turns a missing menu or
        // button into a failed check instead of a null access.
        EXPECT_TRUE(menu && menu->btnScout && menu->btnScout->Click()) << All();
        EXPECT_TRUE(RunUntil([] { return Top<ScoutPopup>() && Top<ScoutPopup>()->IsInitialised(); }, 600)) << All();
        // The appear animation holds the touch blocker a moment.
        EXPECT_TRUE(RunUntil([] { return !Top<ScoutPopup>()->touchBlocker->activeSelf(); }, 200)) << All();
        return Top<ScoutPopup>();
    }
    // The diamond button, then the confirmation's purchase button.
    void DrawWithDiamonds(ScoutPopup& scout) {
        // The button index is the way to pay: 0 coins, 1 diamonds, 2 ticket. Use this helper only
        // while no ticket is held, because a held ticket hides button 1 in favour of button 2.
        ASSERT_TRUE(scout.btnScout[1]->Click()) << All();
        ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmPurchase_Scout>() != nullptr; }, 400)) << All();
        // Returns right after the click, before the server has answered, so the caller has to wait
        // for the result or for the refusal itself.
        ASSERT_TRUE(Top<PopupConfirmPurchase_Scout>()->okButton->Click());
    }
    // Closes the result view on screen with its OK button.
    void CloseResult(ScoutResultBase& view) {
        RunUntil([] { return false; }, 2);  // the view's button listens from its start
        ASSERT_TRUE(view.btnOk->Click()) << All();
        ASSERT_TRUE(RunUntil([this] { return Logged("scout: result closed"); }, 100)) << All();
    }
    // Static, like My() below, so that lambdas without a capture can poll it inside RunUntil.
    static ScoutState State() { return Global::Inst().PlayInfo()->scoutState; }
    // Needs the running client, whose player info is a GlobalMyInfo; the pointer cast would give
    // null for another type, and the result is dereferenced at once.
    static GlobalMyInfo& My() { return *dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }
};

TEST_F(ScoutRoadTest, ADiamondDrawsTicketPaysASecondDrawWhoseConfirmationShowsTheRates) {
    EnterTheLobby();
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    // These prices are the base of the later sums: a diamond draw takes 30, so the wallet of 100
    // goes to 70.
    EXPECT_TRUE(Logged("scout: prices coin 1000 diamond 30 medal 5")) << All();
    EXPECT_EQ(My().Location().Value(), proto::SCOUT);
    ASSERT_TRUE(RunUntil([this] { return Logged("scout: banner Scout_Banner"); }, 400)) << All();
    EXPECT_TRUE(scout->goBanner->activeSelf());
    // The size identifies the picture: a banner one pixel wide can only be the one downloaded
    // here, where the log line alone would prove just the name.
    EXPECT_EQ(scout->bannerImage->texture.width(), 1) << "the server's picture";
    EXPECT_TRUE(scout->btnScout[1]->gameObject().activeSelf()) << "no ticket: the diamond button";
    EXPECT_FALSE(scout->btnScout[2]->gameObject().activeSelf());
    // EnterTheLobby's wallet names no coins, which leaves them at 0 against a price of 1000.
    EXPECT_FALSE(scout->btnScout[0]->gameObject().activeSelf()) << "coins short: no coin button";

    DrawWithDiamonds(*scout);
    ASSERT_TRUE(RunUntil([this] { return Logged("scout: result items 2"); }, 400)) << All();
    EXPECT_EQ(My().diamonds.Value(), 70);
    EXPECT_TRUE(Logged("\"L_MRSN\":\"U_GACHA\"")) << "the spend goes to analytics\n" << All();
    ScoutResultItem* items = scout->scoutResult->scoutResultItem;
    ASSERT_TRUE(items->gameObject().activeInHierarchy());
    // Fatal on purpose: the next line indexes the icons, and a short list must end the test before
    // that.
    ASSERT_GE(items->Icons().size(), 2u);
    EXPECT_EQ(items->Icons()[0]->textItemCount->text, "X1");
    // The second half of the test depends on this ticket: it is what swaps the buttons when the
    // scout is opened again and what pays the second draw.
    EXPECT_EQ(My().GetItemQuantity(proto::ITEM_CODE_GACHA_TICKET_NORMAL), 1) << "the drawn ticket";
    // The state stays at Result while the view is up and returns to Idle once CloseResult has
    // closed it, which is the sign that another draw may start.
    EXPECT_EQ(State(), ScoutState::Result);
    ASSERT_NO_FATAL_FAILURE(CloseResult(*items));
    EXPECT_EQ(State(), ScoutState::Idle);

    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    engine::Engine::Instance().input().InjectBackKey();
    // Both conditions matter: the scout must be gone from the top, and the stack must be empty, so
    // that no other popup is left over the lobby.
    ASSERT_TRUE(RunUntil([] { return Top<ScoutPopup>() == nullptr && OpenPopups() == 0; }, 600)) << All();
    EXPECT_NE(My().Location().Value(), proto::SCOUT);

    // Back again: the ticket held replaces the diamond button.
    scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    ASSERT_TRUE(scout->btnScout[2]->gameObject().activeSelf()) << All();
    EXPECT_FALSE(scout->btnScout[1]->gameObject().activeSelf());
    ASSERT_TRUE(scout->btnScout[2]->Click()) << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmPurchase_Scout>() != nullptr; }, 400)) << All();
    ASSERT_TRUE(Top<PopupConfirmPurchase_Scout>()->btnDetail->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupScoutInfo>() != nullptr; }, 400)) << All();
    // Comparing the whole list also proves the number of requests: opening the detail page asked
    // for the rates exactly once, and for this scout type.
    EXPECT_EQ(server->Game()->Stats().scoutRateRequests, std::vector<std::int32_t>{proto::SCOUT_TYPE_BASIS});
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    ASSERT_TRUE(Top<PopupScoutInfo>()->exitButton->Click());
    // Closing the rates uncovers the confirmation, which is still waiting for its answer. Nothing
    // has been paid up to here.
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmPurchase_Scout>() != nullptr; }, 400)) << All();
    ASSERT_TRUE(Top<PopupConfirmPurchase_Scout>()->okButton->Click());

    ASSERT_TRUE(RunUntil([this] { return Logged("scout: result character 2"); }, 400)) << All();
    ScoutResultCharacter* character = scout->scoutResult->scoutResultCharacter;
    ASSERT_TRUE(character->gameObject().activeInHierarchy());
    // The gauge is checked twice, here in the data the result view shows and below in the player's
    // stored character, so a view that shows 50 without the player data following would fail.
    EXPECT_EQ(scout->scoutResult->CharacterData().rankUpGauge, 50) << "a duplicate fills its gauge";
    EXPECT_EQ(My().GetItemQuantity(proto::ITEM_CODE_GACHA_TICKET_NORMAL), 0);
    ASSERT_NO_FATAL_FAILURE(CloseResult(*character));
    EXPECT_EQ(State(), ScoutState::Idle);
    EXPECT_EQ(My().GetCharacterInfo(proto::CHARACTER_CODE_DR_02)->data.rankupgauge(), 50);
    EXPECT_EQ(server->Game()->Stats().scoutDraws, 2);
    // The list keeps the order of the draws: the diamond draw was recorded as 2, then the ticket
    // draw as 4. A ticket draw charged in diamonds would end in a second 2.
    EXPECT_EQ(server->Game()->Stats().scoutPayTypes, (std::vector<std::int32_t>{2, 4}));

    ASSERT_TRUE(scout->btnBack->Click());
    ASSERT_TRUE(RunUntil([] { return Top<ScoutPopup>() == nullptr && OpenPopups() == 0; }, 600)) << All();
}

// The doctor machine's detail page is a panel of the screen: its info
// button shows it with its page fitted to the text, its exit hides it with
// the button sound and the screen stays; the back key leaves the screen as
// it does without the panel, and the screen opened again starts without it.
TEST_F(ScoutRoadTest, TheDoctorMachinesDetailPanelOpensAndClosesInsideTheScreen) {
    EnterTheLobby();
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    // The detail panel belongs to the doctor machine's side of the screen, so that side has to be
    // showing first; an active panel under an inactive parent would fail the activeInHierarchy
    // check below.
    ASSERT_TRUE(scout->btnShiftDoctorScout->Click()) << All();
    ASSERT_TRUE(RunUntil([&] { return scout->doctorScout->gameObject().activeSelf(); }, 200)) << All();
    engine::GameObject* panelObject = scout->doctorScoutDetailInfoPopup.Get();
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->GetComponent<PopupDoctorScoutDetailInfo>();
    // The three references are checked here because the lines below use them without a test; the
    // && order keeps a missing component from being read.
    ASSERT_TRUE(panel != nullptr && panel->exitButton && panel->contentTr && panel->fitterTr) << "built as a page";
    EXPECT_FALSE(panelObject->activeSelf());

    ASSERT_FALSE(scout->btnDoctorScoutInfo.empty());
    ASSERT_TRUE(scout->btnDoctorScoutInfo[0]->Click());
    EXPECT_TRUE(panelObject->activeInHierarchy());
    // The fitted height isn't expected on the frame of the click; the page gets two frames to
    // measure its text and take the size over.
    RunUntil([] { return false; }, 2);
    EXPECT_EQ(panel->contentTr->sizeDelta.y, panel->fitterTr->sizeDelta.y) << "the page takes the text's height";
    EXPECT_EQ(panel->contentTr->anchoredPosition.y, 0.0f) << "and starts at the top";
    // The sound panel keeps the last time a sound was played by name, so an entry alone could stem
    // from an earlier button. Only a time at or after this moment ties it to the exit button.
    const double tapped = engine::Engine::Instance().time().time();
    ASSERT_TRUE(panel->exitButton->Click());
    // No frame runs between the click and this check, so the panel has to hide within the click
    // itself.
    EXPECT_FALSE(panelObject->activeSelf());
    const auto& played = SoundManager::Inst()->soundPanel()->lastPlayedTime();
    ASSERT_TRUE(played.contains("SOUND_COMMON.SFX_Button_Out01"));
    // Equality counts, since the clock may not advance between reading it and the click in the
    // same frame.
    EXPECT_GE(played.at("SOUND_COMMON.SFX_Button_Out01"), tapped);
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(Top<ScoutPopup>(), scout) << "the panel's exit leaves the screen open";

    // Shown again, the back key leaves the screen with it.
    ASSERT_TRUE(scout->btnDoctorScoutInfo[0]->Click());
    ASSERT_TRUE(panelObject->activeInHierarchy());
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<ScoutPopup>() == nullptr && OpenPopups() == 0; }, 600)) << All();
    scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    EXPECT_FALSE(scout->doctorScoutDetailInfoPopup->activeSelf()) << "the screen starts without the panel";
}

TEST_F(ScoutRoadTest, ADrawWhoseLinkDropsIsAskedAgainOnceAfterTheRelogin) {
    test::DevGameServerScript script;
    // The server cuts the link after the draw request has reached it, so the draw is already made
    // when the client loses the answer. That is the case where sending the draw afresh would
    // charge twice.
    script.cutAfterScoutReq = true;
    EnterTheLobby(script);
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    // The client's connection, as every screen sees it.
    Connection& connection = Roles().connection;
    int relogins = 0;
    // Adding the bool counts the starts only: a relogin going on adds 1 and its end adds 0, so one
    // full relogin leaves the counter at 1.
    engine::Subscription watch = connection.Relogin().SubscribeChanges([&relogins](bool on) { relogins += on; });
    // Makes sure the link is whole before the draw, so the relogin counted below comes from the
    // cut and not from the login.
    ASSERT_TRUE(connection.IsConnectedAndLoggedIn());
    DrawWithDiamonds(*scout);
    ASSERT_TRUE(RunUntil([this] { return Logged("scout: draw asked again"); }, 2000)) << All();
    ASSERT_TRUE(RunUntil([this] { return Logged("scout: result items 2"); }, 1000)) << All();
    EXPECT_EQ(relogins, 1);
    EXPECT_TRUE(connection.IsConnectedAndLoggedIn());
    EXPECT_EQ(server->Game()->Stats().scoutDraws, 1) << "the draw itself was never sent twice";
    // The server counts draws and repeated questions apart. One of each means the client asked for
    // the result of the draw it had made.
    EXPECT_EQ(server->Game()->Stats().scoutRetries, 1);
    EXPECT_EQ(server->Game()->Stats().scoutPayTypes.size(), 1u);
    // One charge of 30 leaves 70; a draw paid twice would leave 40.
    EXPECT_EQ(My().diamonds.Value(), 70);
}

TEST_F(ScoutRoadTest, ACostumeTicketDrawnDressesTheDoctorPickedFromThePicker) {
    test::DevGameServerScript script;
    // The doctor without any costume is the only one the picker offers.
    script.editLogin = [](test::devgame::GameLoginRes& res) {
        ClearedFirstStage(res);
        // Removing the whole map entry leaves this doctor without a costume, which is what makes
        // the picker's list come out with one character.
        res.mutable_ownedcharacters()->mutable_charactercostumemap()->erase(test::devgame::CHARACTER_CODE_DR_19);
    };
    EnterTheLobby(script);
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    // The sample prizes in turn: items, a character, items with a costume ticket.
    for (int draw = 1; draw <= 3; ++draw) {
        SCOPED_TRACE(draw);
        // Chosen anew for each draw by which button is showing, because the ticket button takes
        // the diamond button's place while a ticket is held.
        engine::Button* pay = scout->btnScout[2]->gameObject().activeSelf() ? scout->btnScout[2].Get()
                                                                             : scout->btnScout[1].Get();
        ASSERT_TRUE(pay->Click()) << All();
        ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmPurchase_Scout>() != nullptr; }, 400)) << All();
        ASSERT_TRUE(Top<PopupConfirmPurchase_Scout>()->okButton->Click());
        // Waiting on the state works for each draw, since closing the previous result brought it
        // back to Idle; a log line from an earlier draw could still be found.
        ASSERT_TRUE(RunUntil([] { return State() == ScoutState::Result; }, 400)) << All();
        // The third result stays open: its costume ticket brings up the picker, and the rest of
        // the test goes on from there.
        if (draw == 3) break;
        ScoutResult& result = *scout->scoutResult;
        // Exactly one kind of view is expected per draw, items or a character. The cast gives both
        // arms of the choice the common base type that CloseResult takes.
        ScoutResultBase* view = result.scoutResultItem->gameObject().activeSelf()
                                    ? static_cast<ScoutResultBase*>(result.scoutResultItem)
                                    : result.scoutResultCharacter;
        ASSERT_NO_FATAL_FAILURE(CloseResult(*view));
    }
    EXPECT_EQ(server->Game()->Stats().scoutDraws, 3);
    ScoutCostumeTicket* picker = scout->costumeTicket.Get();
    ASSERT_TRUE(picker->gameObject().activeInHierarchy()) << All();
    ASSERT_EQ(picker->costumeList->Characters().size(), 1u);
    EXPECT_EQ(picker->costumeList->Characters()[0].charactercode(), proto::CHARACTER_CODE_DR_19);
    EXPECT_EQ(My().GetItemQuantity(proto::ITEM_CODE_GACHA_RARE_TICKET), 1) << "the drawn ticket";

    PuxGameCharacterCard* card = nullptr;
    // The list builds its rows over some frames, so the search is repeated each frame until the
    // first row is active. The object name must match exactly as spelled here, and with one
    // character offered its card is the first of that row.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto* row : engine::Engine::Instance().FindObjectsOfType<ScoutCostumeTicketSlotView>()) {
                if (row->gameObject().activeInHierarchy() && row->gameObject().name() == "ScoutCotumeCell_0") {
                    card = row->characterCard[0];
                }
            }
            return card != nullptr;
        },
        100))
        << All();
    RunUntil([] { return false; }, 2);  // the card's button listens from its start
    ASSERT_TRUE(card->btnCard && card->btnCard->Click()) << All();
    // The pick needs the server's answer, so the picker's closing is waited for; the checks after
    // it then read the settled state on both sides.
    ASSERT_TRUE(RunUntil([&] { return !picker->gameObject().activeSelf(); }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().costumePicks, std::vector<std::int32_t>{proto::CHARACTER_CODE_DR_19});
    EXPECT_TRUE(picker->resultCostume->gameObject().activeInHierarchy());
    // The ticket counted as 1 above is used up by the pick, not by the draw that won it.
    EXPECT_EQ(My().GetItemQuantity(proto::ITEM_CODE_GACHA_RARE_TICKET), 0);
    EXPECT_TRUE(Logged("\"L_TAG\":\"K_TICKET\"")) << "the spend goes to analytics\n" << All();
    RunUntil([] { return false; }, 2);  // the view's button listens from its start
    ASSERT_TRUE(picker->resultCostume->btnOk->Click());
    EXPECT_FALSE(picker->resultCostume->gameObject().activeSelf());
    EXPECT_TRUE(My().HasCostume(proto::CHARACTER_CODE_DR_19));
}

TEST_F(ScoutRoadTest, ADrawTheServerRefusesShowsItsMessageAndLeavesTheScreenUsable) {
    test::DevGameServerScript script;
    script.answerFirst = [](test::LoopbackFramePeer& peer, test::LoopbackFramePeer::ConnectionId id,
                            const Skarn::Network::InternalPacket& frame) {
        // Returning false hands the frame on to the server's normal answer. Without this test the
        // login and the other requests would be met with a scout refusal too.
        if (!test::frames::Is<test::devgame::ScoutReq>(frame)) return false;
        test::devgame::ScoutRes1_2 refused;
        refused.set_error(test::devgame::OWNED_ALL_CHARACTERS_ARE_MAX_LEVEL);
        // The refusal carries the wallet as it stands, still 100 diamonds, so applying the reply
        // doesn't change what the player owns.
        refused.mutable_propertydata()->set_diamonds(100);
        refused.mutable_propertydata()->set_freediamonds(100);
        peer.Reply(id, frame, refused);
        // True marks the frame as answered, so the server's own scout handling is skipped; that is
        // why the draw count at the end stays 0.
        return true;
    };
    EnterTheLobby(script);
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    DrawWithDiamonds(*scout);
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgBox>() != nullptr; }, 400)) << All();
    EXPECT_EQ(State(), ScoutState::Idle);
    EXPECT_TRUE(Logged("scout: draw ended without a result")) << All();
    // The message box lies over the scout and has to be closed before the screen below can be used
    // and checked.
    ASSERT_TRUE(Top<PopupMsgBox>()->okButton && Top<PopupMsgBox>()->okButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<ScoutPopup>() != nullptr; }, 200)) << All();
    // Usable means two things here: the touch blocker put up for the draw is down again, and the
    // pay button can be pressed. Either one left behind would lock the player in the screen.
    EXPECT_FALSE(scout->touchBlocker->activeSelf());
    EXPECT_TRUE(scout->btnScout[1]->interactable);
    ASSERT_TRUE(scout->btnBack->Click());
    ASSERT_TRUE(RunUntil([] { return Top<ScoutPopup>() == nullptr && OpenPopups() == 0; }, 600)) << All();
    EXPECT_EQ(server->Game()->Stats().scoutDraws, 0);
}

TEST_F(ScoutRoadTest, ATicketTakenFromTheMailWithTheScoutOpenReplacesTheDiamondButtonAndPaysTheDraw) {
    test::DevGameServerScript script;
    test::devgame::MailData1_2 mail;
    mail.set_mailid(1);
    mail.set_mailtype(test::devgame::MAIL_TYPE_ADMIN_REWARD);
    mail.set_title("Mail_Title_Admin_Reward");
    mail.set_message("Mail_Desc_Admin_Reward");
    mail.mutable_item()->set_itemtype(test::devgame::ITEM_TYPE_GAME_ITEM);
    mail.mutable_item()->set_itemid(test::devgame::ITEM_CODE_GACHA_TICKET_NORMAL);
    mail.mutable_item()->set_quantity(1);
    // Replaces the mailbox content with this single mail, so row 0 of the list is certain to be
    // the ticket.
    script.mail = std::vector<test::devgame::MailData1_2>{mail};
    EnterTheLobby(script);
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    ASSERT_TRUE(scout->btnScout[1]->gameObject().activeSelf()) << "no ticket yet: the diamond button";
    ASSERT_FALSE(scout->btnScout[2]->gameObject().activeSelf());

    // The navigation bar's mail button over the scout; the ticket's mail taken.
    WaitOutBackKeyGuard();
    ASSERT_TRUE(NavigationBar()->btnMailBox->Click()) << All();
    // Looks for the mailbox anywhere among the active popups, unlike Top, so that it is still
    // found with a message box above it.
    const auto mailbox = [] { return PopupManager::GetInstance()->GetActivePopup<PopupMailbox>(); };
    ASSERT_TRUE(RunUntil([] { return Top<PopupMailbox>() && Top<PopupMailbox>()->bReceivedRequest(); }, 400))
        << All();
    engine::GameObject* row = mailbox()->scrollList->ViewOf(0);
    ASSERT_NE(row, nullptr);
    RunUntil([] { return false; }, 2);  // the row's button listens from its start
    ASSERT_TRUE(row->GetComponent<GameMailBoxSlotView>()->receiveButton->Click()) << All();
    // The predicate acts as well as checks: on each frame it presses OK on a message box that is
    // on top. It ends only when the server has recorded mail 1, the mailbox is on top again and
    // the client counts the ticket.
    ASSERT_TRUE(RunUntil([&] {
        if (auto* box = Top<PopupMsgBox>(); box && box->okButton) box->okButton->Click();
        return server->Game()->Stats().mailReceived == std::vector<std::int64_t>{1} && Top<PopupMailbox>() &&
               My().GetItemQuantity(proto::ITEM_CODE_GACHA_TICKET_NORMAL) == 1;
    }, 400))
        << All();
    EXPECT_TRUE(scout->btnScout[1]->gameObject().activeSelf()) << "the scout waits for the mailbox to close";

    WaitOutBackKeyGuard();
    engine::Engine::Instance().input().InjectBackKey();
    // The pointer comparison shows it is the same scout screen, uncovered and not rebuilt, so the
    // button swap below is a refresh of an open screen.
    ASSERT_TRUE(RunUntil([&] { return mailbox() == nullptr && Top<ScoutPopup>() == scout; }, 200)) << All();
    EXPECT_TRUE(scout->btnScout[2]->gameObject().activeSelf()) << "the ticket's button";
    EXPECT_FALSE(scout->btnScout[1]->gameObject().activeSelf());
    EXPECT_EQ(scout->textTicketValue->text, "1");

    WaitOutBackKeyGuard();
    ASSERT_TRUE(scout->btnScout[2]->Click()) << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmPurchase_Scout>() != nullptr; }, 400)) << All();
    ASSERT_TRUE(Top<PopupConfirmPurchase_Scout>()->okButton->Click());
    ASSERT_TRUE(RunUntil([] { return State() == ScoutState::Result; }, 400)) << All();
    // A single entry in the list rules out a diamond payment before or after the ticket's.
    EXPECT_EQ(server->Game()->Stats().scoutPayTypes, std::vector<std::int32_t>{test::devgame::ITEM_TYPE_GAME_ITEM})
        << "paid with the ticket, which the server held";
    EXPECT_EQ(server->Game()->Stats().scoutDraws, 1);
    EXPECT_EQ(My().diamonds.Value(), 100) << "no diamonds spent";
    // The sample's first prize holds a ticket: one held, one spent, one won.
    EXPECT_EQ(scout->ScoutTicketCount(), 1) << "the server's count after the draw";
    ASSERT_TRUE(RunUntil([this] { return Logged("scout: result items 2"); }, 400)) << All();
}

TEST_F(ScoutRoadTest, TheBuddyScreenOpenedFromTheScoutGoesBackToItWithTheBackKey) {
    EnterTheLobby();
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    // The scout must be gone from the active popups altogether. Checking only that the buddy
    // screen is on top would also pass if the scout were merely covered.
    const auto buddyReady = [] {
        return Top<BuddyPopup>() && Top<BuddyPopup>()->IsInitialized() &&
               PopupManager::GetInstance()->GetActivePopup<ScoutPopup>() == nullptr;
    };
    WaitOutBackKeyGuard();
    ASSERT_TRUE(scout->btnBuddy->Click());
    ASSERT_TRUE(RunUntil(buddyReady, 600)) << "the buddy screen replaces the scout\n" << All();
    // This flag is what the way back hangs on: it is set while the buddy screen was opened from
    // here, and the back key then leads to the scout instead of the lobby.
    EXPECT_TRUE(ScoutPopup::callByScout);
    EXPECT_EQ(OpenPopups(), 1u);

    WaitOutBackKeyGuard();
    engine::Engine::Instance().input().InjectBackKey();
    ASSERT_TRUE(RunUntil([] { return Top<ScoutPopup>() && Top<ScoutPopup>()->IsInitialised(); }, 600)) << All();
    EXPECT_EQ(PopupManager::GetInstance()->GetActivePopup<BuddyPopup>(), nullptr);
    EXPECT_FALSE(ScoutPopup::callByScout) << "cleared when the scout shows again";

    // The buddy screen's own back button leaves for the lobby instead.
    scout = Top<ScoutPopup>();
    // This scout didn't come through OpenScout, so the wait for the appear animation's touch
    // blocker has to be done here.
    ASSERT_TRUE(RunUntil([&] { return !scout->touchBlocker->activeSelf(); }, 200)) << All();
    WaitOutBackKeyGuard();
    ASSERT_TRUE(scout->btnBuddy->Click());
    ASSERT_TRUE(RunUntil(buddyReady, 600)) << All();
    TapWhenAllowed(Top<BuddyPopup>()->_btnBack);
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 600)) << All();
    // Leaving for the lobby must clear the flag too, or a later visit to the buddy screen would go
    // back to a scout it didn't come from.
    EXPECT_FALSE(ScoutPopup::callByScout);
    EXPECT_NE(My().Location().Value(), proto::BUDDY);
}

// Over the sample events, whose scout price-down lists a diamond sale price.
class ScoutSaleRoadTest : public ScoutRoadTest {
protected:
    // The options are filled in before the base set-up because that is where the server is brought
    // up with them; set afterwards, the events file would come too late.
    void SetUp() override {
        serverOptions.eventsFile = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "devserver/events.json";
        ScoutRoadTest::SetUp();
    }
};

TEST_F(ScoutSaleRoadTest, TheSalePriceShowsOnTheDiamondButtonAndItsConfirmationAndIsWhatTheDrawCosts) {
    // The server's own script is passed back in, since an empty one would replace what the events
    // file set up.
    EnterTheLobby(server->Game()->Script());
    ScoutPopup* scout = OpenScout();
    ASSERT_NE(scout, nullptr);
    // The sale prices arrive after the screen has opened, so the diamond entry is waited for
    // before the button's texts are read.
    ASSERT_TRUE(RunUntil([&] { return scout->DiscountInfos().count(ScoutPopup::PayType::Dia) == 1; }, 200)) << All();
    EXPECT_GE(server->Game()->Stats().scoutDiscountRequests, 1);
    EXPECT_TRUE(Logged("scout: sale prices diamond 20 medal 3")) << All();
    EXPECT_TRUE(scout->HasPriceTimer()) << "the end of the sale is timed";
    DiscountText* dia = scout->textDiaValue.Get();
    EXPECT_TRUE(dia->discountObj->activeSelf()) << "the sale form";
    EXPECT_FALSE(dia->normalObj->activeSelf());
    EXPECT_EQ(dia->discountOriginText->text, "30") << "the regular price struck through";
    EXPECT_EQ(dia->discountText->text, "20");
    ASSERT_TRUE(scout->reddotDia->gameObject().activeSelf());
    EXPECT_EQ(scout->reddotDia->tag(), ReddotBase::TAG_TYPE::Sale);
    // The sale lists diamonds and medals only, so coins must keep their regular 1000 and show no
    // sale mark.
    EXPECT_EQ(scout->GetPay(ScoutPopup::PayType::Coin), 1000) << "no coin sale listed";
    EXPECT_FALSE(scout->reddotGold->gameObject().activeSelf());

    // The confirmation shows the sale; its cancel sends nothing.
    WaitOutBackKeyGuard();
    ASSERT_TRUE(scout->btnScout[1]->Click()) << All();
    ASSERT_TRUE(RunUntil([] { return Top<PopupConfirmPurchase_Scout>() != nullptr; }, 400)) << All();
    PopupConfirmPurchase_Scout* confirm = Top<PopupConfirmPurchase_Scout>();
    EXPECT_TRUE(confirm->OnSale());
    EXPECT_TRUE(confirm->objDiscountPrice->activeSelf());
    EXPECT_EQ(confirm->textDiscountPriceValue->text, "20");
    EXPECT_EQ(confirm->textFixedPriceValue->text, "30");
    // The balance after purchase is worked out from the sale price: 100 - 20 = 80. The regular
    // price would give 70.
    EXPECT_EQ(confirm->textPayAfterPurchase->text, "80");
    TapWhenAllowed(confirm->exitButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Top<ScoutPopup>() == scout; }, 200)) << All();
    EXPECT_EQ(State(), ScoutState::Idle);
    // Twenty idle frames give a request sent by mistake the time to reach the server; checked at
    // once, the empty list would prove little.
    RunUntil([] { return false; }, 20);
    EXPECT_TRUE(server->Game()->Stats().scoutPayTypes.empty()) << "nothing sent";
    EXPECT_EQ(My().diamonds.Value(), 100);

    WaitOutBackKeyGuard();
    ASSERT_NO_FATAL_FAILURE(DrawWithDiamonds(*scout));
    ASSERT_TRUE(RunUntil([] { return State() == ScoutState::Result; }, 400)) << All();
    // The wallet tells which price was charged, as the cancelled confirmation took nothing: 80 for
    // the sale price, 70 for the regular one.
    EXPECT_EQ(My().diamonds.Value(), 80) << "the server took the sale price";
    EXPECT_EQ(scout->PayCount(), 20);
}

// From an event stage's ready popup through the doctor's information and the
// buddy screen to the scout; leaving the scout plays the event stage's music
// over the ready popup.
TEST_F(ScoutSaleRoadTest, LeavingTheScoutOverAnEventStagesReadyPopupPlaysTheEventStageMusic) {
    test::DevGameServerScript script = server->Game()->Script();
    script.loginTutorials.push_back(21000);  // the event's story seen
    EnterTheLobby(script);
    auto* icon = engine::FindObjectOfType<MenuIconEventStage>();
    // The icon is looked up afresh on each frame, because it may not exist yet or may still be
    // inactive while the lobby builds its event menu.
    ASSERT_TRUE(RunUntil([&] {
        icon = engine::FindObjectOfType<MenuIconEventStage>();
        return icon && icon->gameObject().activeInHierarchy();
    }, 600)) << All();
    WaitOutBackKeyGuard();
    ASSERT_TRUE(icon->_menuButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupEventEventStage>() && !Top<PopupEventEventStage>()->IsBlocking(); }, 600))
        << All();
    engine::Button* stage = nullptr;
    // The stage's name alone isn't enough, as another round could hold a Stage5 too; the parent's
    // name picks the one in the first round. The null test covers a stage without a parent.
    for (auto* base : engine::Engine::Instance().FindObjectsOfType<EventStageBase>()) {
        engine::Transform* round = base->transform().parent();
        if (base->gameObject().name() == "Stage5" && round && round->gameObject().name() == "Round1Stages") {
            stage = base->_stageReadyButton.Get();
        }
    }
    ASSERT_NE(stage, nullptr);
    TapWhenAllowed(stage);
    ASSERT_TRUE(RunUntil([] { return Top<PopupStageReady>() != nullptr; }, 600)) << All();
    // The music played on leaving depends on the kind of stage under the scout, so the popup must
    // really hold an event stage for the rest to mean anything.
    ASSERT_TRUE(Top<PopupStageReady>()->GetMapInfo() && Top<PopupStageReady>()->GetMapInfo()->IsEventStage());

    TapWhenAllowed(Top<PopupStageReady>()->btnMainCharacter.Get());
    ASSERT_TRUE(RunUntil([] { return Top<PopupCharInfo>() != nullptr; }, 600)) << All();
    ASSERT_TRUE(Top<PopupCharInfo>()->okButton && Top<PopupCharInfo>()->okButton->gameObject().activeInHierarchy());
    TapWhenAllowed(Top<PopupCharInfo>()->okButton.Get());
    ASSERT_TRUE(RunUntil([] { return Top<BuddyPopup>() && Top<BuddyPopup>()->IsInitialized(); }, 600)) << All();
    TapWhenAllowed(Top<BuddyPopup>()->_btnScout);
    ASSERT_TRUE(RunUntil([] { return Top<ScoutPopup>() && Top<ScoutPopup>()->IsInitialised(); }, 600)) << All();
    ScoutPopup* scout = Top<ScoutPopup>();
    ASSERT_TRUE(RunUntil([&] { return !scout->touchBlocker->activeSelf(); }, 200)) << All();
    // With the buddy screen gone from the stack, the ready popup is what the scout uncovers when
    // it closes.
    EXPECT_EQ(PopupManager::GetInstance()->GetActivePopup<BuddyPopup>(), nullptr) << "the scout replaced the buddy screen";

    // The event music may already have played on the way here, so the moment of leaving is noted
    // and the last play time must not lie before it.
    const double left = engine::Engine::Instance().time().time();
    TapWhenAllowed(scout->btnBack.Get());
    ASSERT_TRUE(RunUntil([] { return Top<PopupStageReady>() != nullptr; }, 600)) << All();
    const auto& played = SoundManager::Inst()->soundPanel()->lastPlayedTime();
    const auto music = played.find("SOUND_EVENT_STAGE.Event_Stage_BGM");
    // Fatal, because the next line reads through the iterator, which must not be the end of the
    // map.
    ASSERT_NE(music, played.end()) << All();
    EXPECT_GE(music->second, left);
    // The log line adds what the play time can't tell: the music was chosen by the scout on its
    // way out to the popup below.
    EXPECT_TRUE(RunUntil([this] { return Logged("scout: left for the popup below, music SOUND_EVENT_STAGE.Event_Stage_BGM"); },
                         100))
        << All();
}

}  // namespace
}  // namespace tavor
