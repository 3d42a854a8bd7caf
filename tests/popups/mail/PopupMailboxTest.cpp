// The mailbox popup: which lists an opening asks for, the rows of the game
// tab, receiving one mail or all of them, deleting, a character mail, the
// re-login while a list is outstanding, and server errors.
#include <gtest/gtest.h>

#include <algorithm>

#include "popups/mail/MailboxFixture.h"
#include "popups/rewards/PopupChapterClearRewardCharacter.h"

namespace tavor::test {
namespace {

using Menu = EMailMenu;

// Adds builders for the answers to a receive request. A test takes the minimal accepted answer
// from here and adds the part it is about, such as an item total or a character record.
class PopupMailboxTest : public MailboxFixture {
protected:
    // Leaves the error field unset, which the popup takes as success. Pass the id of the mail
    // whose button was clicked, because the tests expect the mail named here to leave the list.
    // Item totals and character records are left out, so a test that needs them adds them to the
    // returned message.
    proto::ReceiveAllItemsRes1_2 Received(std::int64_t id) {
        proto::ReceiveAllItemsRes1_2 res;
        res.add_processedmailidlist(id);
        Wallet(*res.mutable_propertydata());
        return res;
    }
    // The 1234 coins match no mail's quantity in these tests, so finding that balance afterwards
    // shows that it came from the answer and was not added up locally.
    void Wallet(proto::UserPropertyData& wallet) const {
        wallet.set_coins(1234);
        wallet.set_diamonds(7);
        wallet.mutable_heartsdata()->set_hearts(9);
    }
};

// The whole list of sent types is compared, both after opening and after the answer. A friend list
// request that slips in at either point therefore fails the test.
TEST_F(PopupMailboxTest, TheNavigationBarsOpeningAsksOnlyForTheGameList) {
    PopupMailbox* popup = Open({Menu::GameMailBox, Menu::GameMailBox});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(SentTypes(), std::vector<std::string>{"MailboxReq"});
    EXPECT_EQ(my->Location().Value(), proto::MAIL);
    AnswerList({MailOf(1, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_COIN, 0, 10)});
    EXPECT_EQ(popup->mailMenu(), Menu::GameMailBox);
    EXPECT_EQ(SentTypes(), std::vector<std::string>{"MailboxReq"});
    // On once while the list is asked for, off with its answer.
    EXPECT_EQ(indicator.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
    EXPECT_EQ(indicator.hides, 1);
    EXPECT_FALSE(indicator.IsShown());
}

// Opening on the friend tab needs the game list too, so two requests are outstanding at once. They
// are answered in the order they were sent, game list first.
TEST_F(PopupMailboxTest, TheHeartShopsOpeningAsksForBothListsAndKeepsTheGameList) {
    PopupMailbox* popup = Open({Menu::FriendMailBox, Menu::FriendMailBox});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(SentTypes(), (std::vector<std::string>{"MailboxReq", "FriendMailboxReq"}));
    EXPECT_EQ(popup->mailMenu(), Menu::FriendMailBox);
    AnswerList({MailOf(1, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_COIN, 0, 10)});
    proto::FriendMailboxRes1_2 friends;
    friends.set_receivedheartscount(3);
    friends.set_maxheartscount(30);
    Answer(friends);
    EXPECT_EQ(my->receivedHeartsCount.Value(), 3);
    // The fake text service writes the key and then the argument, so the 3 here is the received
    // count. The maximum of 30 does not appear in the text.
    EXPECT_EQ(popup->receiveHeartCountText->text, "Popup_MailBox/TodayReceiveCount:3");
    EXPECT_TRUE(popup->receiveHeartCountText->gameObject().activeSelf());
    EXPECT_FALSE(popup->receiveAllButton->gameObject().activeSelf());
    // The empty marker goes by the tab on show: it is on although the game list already holds one
    // mail.
    EXPECT_TRUE(popup->emptyMarker->activeSelf());

    // Changing the tab has to work from the list that was loaded at opening. One active cell with
    // still two requests sent shows that the row came from that list.
    ASSERT_TRUE(popup->gameMailToggle->Click());
    EXPECT_EQ(popup->mailMenu(), Menu::GameMailBox);
    EXPECT_EQ(server.Sent().size(), 2u) << "the game list stays loaded";
    EXPECT_EQ(popup->scrollList->ActiveCells().size(), 1u);
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_EQ(sounds.Keys().back(), "SOUND_COMMON.Click_Stage_Multi_Tap");
}

// Twelve coin mails with an expiry and one notice without are more than the view can hold, so rows
// have to be created and released as the list scrolls. The expiry is two days plus 10 s: 172810 s
// holds two whole days, and the spare seconds keep it from dropping to one.
TEST_F(PopupMailboxTest, OnlyVisibleRowsGetViewsAndTheyShowTheirMail) {
    std::vector<proto::MailData1_2> mail;
    for (int i = 1; i <= 12; ++i)
        mail.push_back(MailOf(i, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_COIN, 0, i, In(2 * 86400.0 + 10)));
    mail.push_back(MailOf(13, proto::MAIL_TYPE_ADMIN_NOTICE));
    PopupMailbox* popup = OpenWith(mail);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->scrollList->NumberOfCells(), 13);
    EXPECT_LE(popup->scrollList->ActiveCells().size(), 6u);
    GameMailBoxSlotView* first = RowOf(*popup, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->titleText->text, "Popup_MailBox/Title1:{0}");
    EXPECT_EQ(first->expiredText->text, "Popup_MailBox/RemainingDays:2");
    EXPECT_TRUE(first->receiveButton->gameObject().activeSelf());
    EXPECT_FALSE(first->deleteButton->gameObject().activeSelf());
    EXPECT_EQ(first->gameObject().name(), "Cell0");

    // At the end of the list the thirteenth mail, index 12, gets a view and index 0 loses its own.
    // Pointers to rows taken before a scroll, such as `first`, must not be used after it.
    popup->scrollList->SetScrollPosition(popup->scrollList->ScrollSize());
    GameMailBoxSlotView* notice = RowOf(*popup, 12);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->curMailInfo()->GetMailId(), 13);
    EXPECT_FALSE(notice->receiveButton->gameObject().activeSelf());
    EXPECT_TRUE(notice->deleteButton->gameObject().activeSelf());
    EXPECT_TRUE(notice->infinityText->activeSelf());
    EXPECT_EQ(RowOf(*popup, 0), nullptr) << "scrolled out";

    // The ticker rewrites the expiry texts once a minute.
    clock.now = *clock.now + std::chrono::seconds(86400 + 10);
    // The clock has moved on by 86410 s, so 172810 - 86410 = 86400 s remain. Exactly one day is
    // written as 24 hours, not as one day.
    GameMailBoxSlotView* last = RowOf(*popup, 11);
    ASSERT_NE(last, nullptr);
    // 601 frames of 0.1 s make 60.1 s, just enough for one run of the minute ticker. With fewer
    // frames the row would still show the old text.
    Frame(601);
    EXPECT_EQ(last->expiredText->text, "Popup_MailBox/RemainingHour:24");
}

// The inquiry is a row the popup makes up itself under the id -1999, with no mail from the server
// behind it. It can be opened but not deleted, and it does not count for receiving all, hence the
// dimmed button.
TEST_F(PopupMailboxTest, AnInquiryAnswerWithAnEmptyListShowsOneRowAndTheDimmedReceiveAll) {
    unreadInquiry = true;
    PopupMailbox* popup = OpenWith({});
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->mailboxIdList(), std::vector<std::int64_t>{-1999});
    GameMailBoxSlotView* row = RowOf(*popup, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->receiveButton->gameObject().activeSelf());
    EXPECT_FALSE(row->deleteButton->gameObject().activeSelf());
    EXPECT_FALSE(popup->receiveAllButton->gameObject().activeSelf());
    EXPECT_TRUE(popup->receiveAllDimmed->activeSelf());

    ASSERT_TRUE(row->receiveButton->Click());
    // The order matters here: the page opens first and the inquiry is marked as read after it. The
    // row then goes without any answer from the server, which leaves the list empty.
    EXPECT_EQ(calls, (std::vector<std::string>{"inquiry page", "read inquiry"}));
    EXPECT_EQ(popup->MailCount(), 0u);
    EXPECT_EQ(server.Sent().size(), 1u) << "no request for the inquiry";
    EXPECT_TRUE(popup->emptyMarker->activeSelf());
}

// Three refusals that are decided on the client before a request goes out. The first gift is one
// heart, and 95 + 1 = 96 would fit, so it is the running unlimited time that stops it. The second
// has no unlimited time, but 95 + 5 = 100 is past the limit of 99.
TEST_F(PopupMailboxTest, RefusedBeforeReceivingShowTheirBoxesAndSendNothing) {
    highest = 3;
    my->hearts.SetValue(95);
    struct Case {
        proto::MailData1_2 mail;
        std::int64_t unlimitedUntil;
        const char* text;
    };
    const Case cases[] = {
        {MailOf(1, proto::MAIL_TYPE_GIFT_HEART, proto::ITEM_TYPE_HEART, 0, 1), 100, "Popup_MailBox/FullHeart:{0}"},
        {MailOf(1, proto::MAIL_TYPE_GIFT_HEART, proto::ITEM_TYPE_HEART, 0, 5), 0, "Base_Error/Mail_ItemInventoryFull:99"},
        {MailOf(1, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_HEART, 1, 3600), 0, "Base_Error/ErrorCode_7009:20"},
    };
    for (const Case& c : cases) {
        my->remainingHeartUnlimitedTime.SetValue(c.unlimitedUntil);
        PopupMailbox* popup = OpenWith({c.mail});
        ASSERT_NE(popup, nullptr);
        // Counted after the opening, because the server is shared by the three cases and each
        // opening sends a list request of its own.
        const std::size_t sent = server.Sent().size();
        ASSERT_TRUE(RowOf(*popup, 0)->receiveButton->Click());
        Frame();
        EXPECT_EQ(BoxText(), c.text);
        EXPECT_EQ(server.Sent().size(), sent);
        // A mail refused on its own must be left out of receiving all as well; otherwise the
        // button would ask for something the row has just turned down.
        EXPECT_TRUE(popup->GetReceiveAllMailList().empty()) << c.text;
        // The next case opens a new mailbox, so both the message box and this popup have to be
        // gone first.
        stack->CloseAllPopups();
        Frame();
    }
}

// Eight mails cover the rules of eligibility. With 95 hearts held, mail 3 would give 95 + 5 = 100
// and is left out, while mail 8 gives 95 + 4 = 99, exactly the limit, and is taken.
TEST_F(PopupMailboxTest, ReceivingAllTakesOnlyTheEligibleMailAndAppliesTheirItems) {
    my->hearts.SetValue(95);
    PopupMailbox* popup = OpenWith({
        MailOf(1, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_COIN, 0, 500),
        MailOf(2, proto::MAIL_TYPE_ADMIN_NOTICE),
        MailOf(3, proto::MAIL_TYPE_GIFT_HEART, proto::ITEM_TYPE_HEART, 0, 5),
        MailOf(4, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_HEART, 1, 3600),
        MailOf(5, proto::MAIL_TYPE_PURCHASE, proto::ITEM_TYPE_CHARACTER, 3, 1),
        MailOf(6, proto::MAIL_TYPE_PURCHASE, proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_TIMEPLUS, 2),
        MailOf(7, proto::MAIL_TYPE_SNS_LINK),
        MailOf(8, proto::MAIL_TYPE_LOGIN_BONUS, proto::ITEM_TYPE_HEART, 0, 4, In(0.5)),
    });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetReceiveAllMailList(), (std::vector<std::int64_t>{1, 6, 7, 8}))
        << "no notice, full hearts, unlimited time or character; a rewarding mail without item and an expired one stay";
    ASSERT_TRUE(popup->receiveAllButton->gameObject().activeSelf());
    ASSERT_TRUE(popup->receiveAllButton->Click());
    Frame();
    ASSERT_NE(Active<PopupMsgBox>(), nullptr);
    EXPECT_EQ(Active<PopupMsgBox>()->messageText->text, "ReceiveAllRewards") << "looked up by the box";
    // The request waits for this confirmation, and it carries the same ids in the same order as
    // the eligible list.
    ASSERT_TRUE(Active<PopupMsgBox>()->okButton->Click());
    Frame();
    const auto asked = SentOf<proto::ReceiveAllItemsReq>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::vector<std::int64_t>(asked[0].mailidlist().begin(), asked[0].mailidlist().end()),
              (std::vector<std::int64_t>{1, 6, 7, 8}));

    proto::ReceiveAllItemsRes res;
    Wallet(*res.mutable_propertydata());
    // The answer decides what leaves the list, not the request. Mails 7 and 8 were asked for but
    // are not named here, so they stay; 42 is in no list and must be passed over without harm.
    for (const std::int64_t id : {1, 6, 42}) res.add_processedmailidlist(id);
    Answer(res);
    EXPECT_EQ(my->coins.Value(), 1234) << "the wallet from the answer, not the mail's coins again";
    // This answer carries no item totals, so the quantity is taken from mail 6 itself: 0 held plus
    // 2.
    EXPECT_EQ(my->GetItemQuantity(proto::ITEM_CODE_TIMEPLUS), 2);
    EXPECT_EQ(popup->mailboxIdList(), (std::vector<std::int64_t>{2, 3, 4, 5, 7, 8}));
    EXPECT_EQ(BoxText(), "Popup_MailBox/ReceivedAllRewards:{0}");
    // The coin record holds the mail's own 500 and then the new balance of 1234. Both records are
    // written before a single flush.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"property 1 11 500 1234", "item 14 11003 2", "flush"}));
}

// Calls the request directly and so skips the confirmation box. The answer succeeds and has a
// wallet but names no mail, which must be told apart from both an error and a real receipt.
TEST_F(PopupMailboxTest, ReceivingAllWithNothingProcessedShowsNoRewardsAndKeepsTheList) {
    PopupMailbox* popup = OpenWith({MailOf(1, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_COIN, 0, 500)});
    ASSERT_NE(popup, nullptr);
    popup->RequestReceiveAll();
    proto::ReceiveAllItemsRes res;
    Wallet(*res.mutable_propertydata());
    Answer(res);
    EXPECT_EQ(BoxText(), "Popup_MailBox/NoRewards:{0}");
    EXPECT_EQ(popup->mailboxIdList(), std::vector<std::int64_t>{1});
    EXPECT_TRUE(analytics.events.empty());
}

// The quantity held is 3, the mail brings 2 and the server reports a total of 5. Replacing gives
// 5, whereas adding the total to what is held would give 8.
TEST_F(PopupMailboxTest, AGameItemReceivedAloneReplacesTheHeldQuantity) {
    proto::ItemData held;
    held.set_itemid(proto::ITEM_CODE_TIMEPLUS);
    held.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    held.set_quantity(3);
    my->AddItem(proto::ITEM_CODE_TIMEPLUS, held);
    PopupMailbox* popup = OpenWith({MailOf(6, proto::MAIL_TYPE_PURCHASE, proto::ITEM_TYPE_GAME_ITEM,
                                           proto::ITEM_CODE_TIMEPLUS, 2),
                                    MailOf(7, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_COIN, 0, 1)});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(RowOf(*popup, 0)->receiveButton->Click());
    // A row asks with `ReceiveItemReq`, yet its answer is a `ReceiveAllItemsRes1_2`, so one mail
    // and many are read from similar fields.
    const auto asked = SentOf<proto::ReceiveItemReq>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mailid(), 6);
    proto::ReceiveAllItemsRes1_2 res = Received(6);
    proto::RewardData& total = *res.add_itemlist();
    total.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    total.set_itemid(proto::ITEM_CODE_TIMEPLUS);
    total.set_quantity(5);
    Answer(res);
    EXPECT_EQ(my->GetItemQuantity(proto::ITEM_CODE_TIMEPLUS), 5) << "set to the server's count, not 3 + 2 + 5";
    EXPECT_EQ(my->coins.Value(), 1234);
    EXPECT_EQ(popup->mailboxIdList(), std::vector<std::int64_t>{7});
    EXPECT_EQ(BoxText(), "Popup_MailBox/GetReward:{0}");
    // The record names the 2 items the mail gave, not the total of 5 held afterwards.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"item 14 11003 2", "flush"}));
}

// Two failures and a success share one popup, which shows that a failure leaves its rows usable.
// After each failure the error box is closed and a frame is run before the next click.
TEST_F(PopupMailboxTest, ServerErrorsShowTheirBoxAndKeepTheList) {
    PopupMailbox* popup = OpenWith({MailOf(1, proto::MAIL_TYPE_ADMIN_REWARD, proto::ITEM_TYPE_COIN, 0, 500),
                                    MailOf(2, proto::MAIL_TYPE_ADMIN_NOTICE)});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(RowOf(*popup, 0)->receiveButton->Click());
    proto::ReceiveAllItemsRes1_2 refused;
    refused.set_error(proto::MAIL_ALREADY_RECEIVED_ITEM);
    Answer(refused);
    ASSERT_NE(Active<PopupMsgErrorBox>(), nullptr);
    EXPECT_EQ(Active<PopupMsgErrorBox>()->errorCode(), proto::MAIL_ALREADY_RECEIVED_ITEM);
    EXPECT_EQ(popup->MailCount(), 2u);
    stack->CloseAllButThis<PopupMailbox>();
    Frame();

    ASSERT_TRUE(RowOf(*popup, 1)->deleteButton->Click());
    ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::None()));
    Frame();
    ASSERT_NE(Active<PopupMsgErrorBox>(), nullptr);
    EXPECT_EQ(Active<PopupMsgErrorBox>()->errorCode(), proto::INVALID_RESPONSE) << "no answer counts as 3";
    EXPECT_EQ(popup->MailCount(), 2u);
    stack->CloseAllButThis<PopupMailbox>();
    Frame();

    // The same delete that went unanswered is tried again. An empty response has no error set and
    // therefore counts as accepted.
    ASSERT_TRUE(RowOf(*popup, 1)->deleteButton->Click());
    Answer(proto::DeleteMailRes());
    EXPECT_EQ(popup->mailboxIdList(), std::vector<std::int64_t>{1});
    EXPECT_EQ(BoxText(), "Popup_MailBox/Mail_Delete:{0}");
}

// A refused list must clear the pending flag and must not be kept as if it were loaded. Otherwise
// the next opening would wait for an answer that has already come, or show an empty mailbox.
TEST_F(PopupMailboxTest, AFailedListIsAskedForAgainOnTheNextShow) {
    PopupMailbox* popup = Open();
    ASSERT_NE(popup, nullptr);
    proto::MailboxRes1_2 refused;
    refused.set_error(proto::USER_NOT_FOUND);
    Answer(refused);
    ASSERT_NE(Active<PopupMsgErrorBox>(), nullptr);
    EXPECT_FALSE(popup->pendingGameMailBox());
    stack->CloseAllPopups();
    Frame();
    EXPECT_EQ(my->Location().Value(), proto::WORLD) << "the location is recomputed on close";
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(badges.allRefreshes, 1) << "every badge once the mailbox has closed";
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(SentOf<proto::MailboxReq>().size(), 2u);
}

// A received character leaves the list whether or not the answer carried
// the character's record.
TEST_F(PopupMailboxTest, AReceivedCharacterMailLeavesTheListInEverySuccessCase) {
    // Character 4 is held at rank 5 before the list arrives, which is what sets mail 3 apart. The
    // other three mails give character 3.
    my->SetCharacterProgress(static_cast<proto::CharacterCode>(4), 5, 0, proto::COSTUME_TYPE_NONE);
    PopupMailbox* popup = OpenWith({MailOf(1, proto::MAIL_TYPE_PURCHASE, proto::ITEM_TYPE_CHARACTER, 3, 1),
                                    MailOf(2, proto::MAIL_TYPE_PURCHASE, proto::ITEM_TYPE_CHARACTER, 3, 1),
                                    MailOf(3, proto::MAIL_TYPE_PURCHASE, proto::ITEM_TYPE_CHARACTER, 4, 1),
                                    MailOf(4, proto::MAIL_TYPE_PURCHASE, proto::ITEM_TYPE_CHARACTER, 3, 1)});
    ASSERT_NE(popup, nullptr);
    // Without the character's record.
    ASSERT_TRUE(RowOf(*popup, 0)->receiveButton->Click());
    // The row index stays 0 throughout because each accepted mail moves the next one to the top.
    // The ids in the answers therefore run 1, 2, 3.
    Answer(Received(1));
    EXPECT_EQ(popup->mailboxIdList(), (std::vector<std::int64_t>{2, 3, 4}));
    // With it: the reward popup opens (when it can) and the mail leaves.
    ASSERT_TRUE(RowOf(*popup, 0)->receiveButton->Click());
    proto::ReceiveAllItemsRes1_2 withRecord = Received(2);
    withRecord.mutable_newcharacter()->set_charactercode(static_cast<proto::CharacterCode>(3));
    withRecord.mutable_newcharacter()->set_rank(1);
    Answer(withRecord);
    EXPECT_EQ(popup->mailboxIdList(), (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "character arrived"), 1) << "only a received record counts";
    stack->CloseAllButThis<PopupMailbox>();
    Frame();
    // An owned character at rank 5: the notice.
    ASSERT_TRUE(RowOf(*popup, 0)->receiveButton->Click());
    // This answer has the same shape as the one for mail 1. The notice comes from the character
    // already being at rank 5, not from anything in the answer.
    Answer(Received(3));
    EXPECT_EQ(BoxText(), "Popup_Shop/Shop_Character_Max_Notice2:{0}");
    EXPECT_EQ(popup->mailboxIdList(), std::vector<std::int64_t>{4});
    stack->CloseAllButThis<PopupMailbox>();
    Frame();
    // A refusal keeps it.
    ASSERT_TRUE(RowOf(*popup, 0)->receiveButton->Click());
    proto::ReceiveAllItemsRes1_2 refused;
    refused.set_error(proto::MAIL_ALREADY_RECEIVED_ITEM);
    Answer(refused);
    EXPECT_EQ(popup->mailboxIdList(), std::vector<std::int64_t>{4});
}

// The list request is still open when the re-login is signalled. Confirming the error box has to
// take the mailbox down with it, and the caller sees this as a forced close.
TEST_F(PopupMailboxTest, AReLoginBeforeTheListAnswerShowsTheNetworkErrorAndClosesTheMailbox) {
    PopupMailbox* popup = Open();
    ASSERT_NE(popup, nullptr);
    connection.relogin.SetValue(true);
    Frame();
    ASSERT_NE(Active<PopupMsgErrorBox>(), nullptr);
    EXPECT_EQ(Active<PopupMsgErrorBox>()->errorCode(), proto::NETWORK_ERROR);
    ASSERT_TRUE(Active<PopupMsgErrorBox>()->okButton->Click());
    Frame(2);
    EXPECT_EQ(Active<PopupMailbox>(), nullptr);
    EXPECT_EQ(closedWith, POPUP_RESULT_ID::FORCE);
}

// The counterpart of the test before: once the list is in, nothing is outstanding that a re-login
// could lose, so the mailbox stays and no box appears.
TEST_F(PopupMailboxTest, AReLoginAfterTheAnswerChangesNothing) {
    PopupMailbox* popup = OpenWith({});
    ASSERT_NE(popup, nullptr);
    connection.relogin.SetValue(true);
    Frame();
    EXPECT_EQ(Active<PopupMsgErrorBox>(), nullptr);
    EXPECT_NE(Active<PopupMailbox>(), nullptr);
}

}  // namespace
}  // namespace tavor::test
