/*
 * Tests the friend popup, its social bar and the full-screen friend ranking. World plays the
 * store, the player and the screens: board requests park their callback until Answer ends them,
 * and the boards can be swapped while a popup is open. The events list keeps calls from different
 * panels in order, so opening, refreshing and closing can be compared as sequences. The link
 * buttons read their accounts from static services, which the two fixtures that set them do before
 * anything is built and undo on teardown.
 */
#include "social/popups/friends/PopupFriend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/tasks/Observable.h"
#include "roles/NotificationBadges.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "social/links/SnsLinkButton.h"
#include "social/popups/ranking/PopupFriendRankingList.h"
#include "social/popups/SocialPopupParts.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

// Fills only the two fields the record types share. Entry 0 is the player and the others count up
// from 101: a board of 3 holds kMe, 101 and 102, named Friend0 to Friend2.
template <class Record>
std::vector<Record> FriendBoardOf(int count) {
    std::vector<Record> board;
    for (int i = 0; i < count; ++i) {
        Record info;
        info.userNo = i == 0 ? kMe : 100 + i;
        info.nickname = "Friend" + std::to_string(i);
        board.push_back(info);
    }
    return board;
}

// A linked or unlinked social account; `onRead` runs each time a button
// reads its state.
class StateAccount final : public social::ISocialAccount {
public:
    bool loggedIn = false;
    std::function<void()> onRead;
    // Runs the hook before answering, so a test can see when a button refreshed itself.
    bool IsLoggedIn() override {
        if (onRead) onRead();
        return loggedIn;
    }
    // Reports success at once but leaves loggedIn as it was. A test that wants a linked account
    // sets the flag itself.
    void Login(std::function<void(ErrorCode)> callback) override { callback(ErrorCode::NONE); }
    void Logout(std::function<void(ErrorCode)> callback) override {
        if (callback) callback(ErrorCode::NONE);
    }
};

// The friend store, the player and the screens as the popup sees them.
struct World {
    // Names of the boards requested, in order. A board drawn from the store without a request
    // leaves no entry.
    std::vector<std::string> asked;
    // There is one slot, so a second request would replace the callback of a first that is still
    // waiting. The tests answer one before they start the next.
    PopupFriendServices::OnError pending;
    // The boards differ in length, 3 single against 4 multi, so a row count is enough to tell
    // which of them is drawn.
    std::vector<social::SingleFriendRankInfo> single = FriendBoardOf<social::SingleFriendRankInfo>(3);
    std::vector<social::MultiFriendRankInfo> multi = FriendBoardOf<social::MultiFriendRankInfo>(4);
    std::vector<social::FriendInfo> notable = FriendBoardOf<social::FriendInfo>(2);
    engine::ReactiveProperty<bool> friendList{false};
    engine::ReactiveProperty<bool> linkSns{false};
    std::vector<std::string> events;
    RecordingBoxes boxes;
    // Read when the card asks for the profile during opening, so it has to be set before Open.
    bool profileFails = false;
    RecordingSounds sounds;
    RecordingBusyIndicator busy;
    RecordingConnection connection;
    RecordingTexts texts;
    RecordingTutorials tutorials;
    // The player has the same user number as entry 0 of the boards, which makes that row the
    // player's own.
    RecordingPlayerData player = [] {
        RecordingPlayerData me;
        me.userNo = kMe;
        me.nickname = "Me";
        return me;
    }();

    // The fall back to false makes the next pulse a change again. Subscribers are called on both
    // edges, so a popup must react to one of them only.
    static void Pulse(engine::ReactiveProperty<bool>& flag) {
        flag.SetValue(true);
        flag.SetValue(false);
    }
    // Returns a function that subscribes when the popup calls it, not now. It holds the flag by
    // reference, so the flag has to live as long as the popup may still subscribe.
    PopupFriendServices::Watch WatchOf(engine::ReactiveProperty<bool>& flag) {
        return [&flag](std::function<void(bool)> onChange) {
            return flag.SubscribeChanges([onChange = std::move(onChange)](const bool& on) { onChange(on); });
        };
    }
};

class PopupFriendTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Only this account reports its reads, and the bar built below has just this button, so
        // one refresh of the bar gives one entry.
        zinnet->onRead = [this] { world.events.push_back("link buttons"); };
        // The lobby's condition (WorldMapStay) before the popup opens.
        world.tutorials.condition = 4;
        // Condition changes go into the same list as the panel events, which lets the tests check
        // that the tutorial is told after the panels are set up.
        world.tutorials.onCondition = [this](std::int32_t c) { world.events.push_back("condition " + std::to_string(c)); };
        social::SnsLinkButton::Services links;
        links.zinnet = zinnet;
        links.facebook = std::make_shared<StateAccount>();
        // Set before the popup is registered, because building the template already enables the
        // bar, and its buttons then read their accounts.
        social::SnsLinkButton::SetServices(std::move(links));
        RegisterPopup<PopupFriend>({"exit"}, [this](PopupFriend& popup) { Layout(popup); });
    }
    void TearDown() override {
        // The services are static and would otherwise carry this test's accounts, with a hook that
        // points into this fixture, on to the next test.
        social::SnsLinkButton::SetServices({});
        PopupFixture::TearDown();
    }
    std::shared_ptr<StateAccount> zinnet = std::make_shared<StateAccount>();

    // Builds the popup's four panels by hand: the ranking, the notable friends, the player card
    // and the social bar. The service lambdas refer to world, so a later change by a test reaches
    // the popup and its calls land where the test reads them.
    void Layout(PopupFriend& popup) {
        engine::GameObject& root = popup.gameObject();
        World& w = world;
        PopupFriendServices s{.sounds = w.sounds,
                              .indicator = w.busy,
                              .connection = w.connection,
                              .boxes = w.boxes,
                              .tutorials = w.tutorials};
        // Makes one request function per board: it notes the name and parks the callback. The name
        // is a string literal, so the captured pointer stays valid as long as the lambda does.
        auto request = [&w](const char* name) {
            return [&w, name](PopupFriendServices::OnError done) {
                w.asked.push_back(name);
                w.pending = std::move(done);
            };
        };
        s.requestSingle = request("single");
        s.requestMulti = request("multi");
        // Copies the board as it stands at the time of the call, so a test that replaces
        // world.single sees the new rows at the next redraw.
        s.singleBoard = [&w] { return w.single; };
        s.multiBoard = [&w] { return w.multi; };
        s.notableFriends = [&w] { return w.notable; };
        s.mySingleRank = [] { return 1; };
        s.myMultiRank = [] { return 1; };
        s.watchUpdatedFriendList = w.WatchOf(w.friendList);
        s.watchUpdatedLinkSns = w.WatchOf(w.linkSns);
        s.setLocationFriend = [&w] { w.events.push_back("location 12"); };
        s.restoreLocation = [&w] { w.events.push_back("location back"); };
        s.openFriendRankingList = [&w] { w.events.push_back("full board"); };
        popup.SetServices(std::move(s));

        engine::GameObject* rankingObj = AddChild(root, "Ranking");
        auto* ranking = rankingObj->AddComponent<FriendRankingList>();
        auto* scroller = AddChild(*rankingObj, "List")->AddComponent<RecyclingList>();
        ranking->scrollList = scroller;
        engine::GameObject* row = AddChild(*rankingObj, "Row");
        row->SetActive(false);
        row->AddComponent<FriendRankingSlotView>();
        ranking->rowTemplate = row;
        ranking->objEmpty = AddChild(*rankingObj, "Empty");
        ranking->toggleSingle = AddChild(*rankingObj, "TabSingle")->AddComponent<engine::Toggle>();
        ranking->toggleMulti = AddChild(*rankingObj, "TabMulti")->AddComponent<engine::Toggle>();
        ranking->txtFriendCount = AddLabel(*rankingObj, "Count");
        FriendRankingListServices rs{
            .sounds = w.sounds, .indicator = w.busy, .texts = w.texts, .player = w.player, .account = NoAccount()};
        ranking->SetServices(rs);
        popup.friendRankingList = ranking;

        engine::GameObject* notableObj = AddChild(root, "Notable");
        auto* notable = notableObj->AddComponent<FriendNotableList>();
        notable->scrollList = AddChild(*notableObj, "List")->AddComponent<RecyclingList>();
        notable->objEmpty = AddChild(*notableObj, "Empty");
        popup.friendNotableList = notable;

        engine::GameObject* cardObj = AddChild(root, "Card");
        auto* card = cardObj->AddComponent<FriendPlayerInfo>();
        card->txtNickname = AddLabel(*cardObj, "Nickname");
        card->txtMMRPoint = AddLabel(*cardObj, "Mmr");
        card->txtTotalStar = AddLabel(*cardObj, "Stars");
        FriendPlayerInfoServices cs{.sounds = w.sounds, .player = w.player};
        // Unlike the board requests this answers within the call, so the card is filled or blank
        // by the time Open returns.
        cs.loadOwnProfile = [&w](FriendPlayerInfoServices::OnProfile done) {
            w.events.push_back("own profile");
            if (w.profileFails) {
                // A failure brings no profile at all, so the card must check the error before it
                // reads one.
                done(Error(proto::INVALID_RESPONSE), std::nullopt);
                return;
            }
            ProfileInfo profile;
            profile.totalStars = 120;
            profile.mmrPoints = 1500;
            done(Error(proto::NONE), profile);
        };
        card->SetServices(cs);
        popup.friendPlayerInfo = card;

        engine::GameObject* barObj = AddChild(root, "Bar");
        auto* bar = barObj->AddComponent<FriendControlSns>();
        bar->objZinnet = AddChild(*barObj, "Zinnet")->AddComponent<social::ZinnetButton>();
        bar->SetServices(FriendControlSnsServices{.sounds = w.sounds, .account = NoAccount(), .badges = NoNotificationBadges()});
        popup.friendControlSns = bar;
    }

    // On return the request for the single board is still waiting, and the indicator is up until
    // Answer is called.
    PopupFriend* Open() {
        PopupFriend* popup = OpenAndShow<PopupFriend>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    void Answer(ErrorCode code = proto::NONE) {
        ASSERT_TRUE(world.pending);
        // The callback is moved out first, so a request made while it runs can park its own
        // without being wiped.
        auto done = std::exchange(world.pending, nullptr);
        done(Error(code));
    }
    static int Rows(PopupFriend& popup) { return popup.friendRankingList->scrollList->NumberOfCells(); }

    World world;
};

TEST_F(PopupFriendTest, OpeningResetsThePanelsAndFetchesTheSingleBoard) {
    PopupFriend* popup = Open();
    // From the showing on (building the template already enabled the bar).
    const auto shown = std::find(world.events.begin(), world.events.end(), "location 12");
    EXPECT_EQ(std::vector<std::string>(shown, world.events.end()),
              (std::vector<std::string>{"location 12", "own profile", "link buttons", "condition 13"}));
    EXPECT_EQ(world.asked, (std::vector<std::string>{"single"}));
    EXPECT_TRUE(world.busy.shown);
    EXPECT_EQ(world.busy.shows.back(), INDICATOR_TYPE::MINI);
    EXPECT_EQ(popup->friendPlayerInfo->txtTotalStar->text, "120");
    EXPECT_EQ(popup->friendPlayerInfo->txtMMRPoint->text, "1500");
    EXPECT_EQ(popup->friendPlayerInfo->txtNickname->text, "Me");
    Answer();
    EXPECT_FALSE(world.busy.shown);
    EXPECT_TRUE(popup->bReceivedSingleRanking());
    EXPECT_EQ(Rows(*popup), 3);
    // The notable list holds its 2 entries after the answer, beside the 3 ranking rows.
    EXPECT_EQ(popup->friendNotableList->scrollInfos().size(), 2u);
}

TEST_F(PopupFriendTest, AFailedOwnProfileLeavesTheCardBlank) {
    world.profileFails = true;
    PopupFriend* popup = Open();
    // The loop walks over the addresses of the label fields, hence the double dereference below.
    for (const auto* label : {&popup->friendPlayerInfo->txtNickname, &popup->friendPlayerInfo->txtMMRPoint,
                              &popup->friendPlayerInfo->txtTotalStar}) {
        EXPECT_EQ((*label)->text, "");
    }
    // With no profile the card has nobody to act on and reports -1 as its target.
    EXPECT_EQ(popup->friendPlayerInfo->targetUserNo(), -1);
}

TEST_F(PopupFriendTest, TabsFetchOnceAndRedrawFromTheStoreAfterwards) {
    PopupFriend* popup = Open();
    Answer();
    // The tab already shown: nothing.
    popup->OnChangedRankingMode(ERankingMode::Single);
    EXPECT_EQ(world.asked.size(), 1u);
    // Going through the toggle tests the whole path from tab to list to popup, where the call
    // above reached the popup directly.
    popup->friendRankingList->toggleMulti->SetIsOn(true);
    EXPECT_EQ(world.asked, (std::vector<std::string>{"single", "multi"}));
    EXPECT_TRUE(world.busy.shown);
    Answer();
    EXPECT_EQ(Rows(*popup), 4);
    // Both arrived: switching redraws from the store, no request, no indicator.
    world.single = FriendBoardOf<social::SingleFriendRankInfo>(6);
    popup->friendRankingList->toggleSingle->SetIsOn(true);
    EXPECT_EQ(world.asked.size(), 2u);
    EXPECT_FALSE(world.busy.shown);
    // The first answer drew 3 rows. Seeing 6 shows that the redraw reads the store again and does
    // not reuse the old rows.
    EXPECT_EQ(Rows(*popup), 6);
}

TEST_F(PopupFriendTest, AFailedBoardShowsTheErrorAndIsFetchedAgainOnTheNextSwitch) {
    PopupFriend* popup = Open();
    Answer(proto::INVALID_RESPONSE);
    EXPECT_EQ(world.boxes.ErrorCodes(), (std::vector<int>{proto::INVALID_RESPONSE}));
    EXPECT_FALSE(world.busy.shown);
    EXPECT_FALSE(popup->bReceivedSingleRanking());
    popup->friendRankingList->toggleMulti->SetIsOn(true);
    Answer();
    popup->friendRankingList->toggleSingle->SetIsOn(true);
    // The single board failed, so it does not count as received and is asked for a second time.
    // Had it arrived, the list would end at "multi".
    EXPECT_EQ(world.asked, (std::vector<std::string>{"single", "multi", "single"}));
}

TEST_F(PopupFriendTest, AFriendListChangeRedrawsTheShownTabAndForgetsBothBoards) {
    PopupFriend* popup = Open();
    Answer();
    popup->friendRankingList->toggleMulti->SetIsOn(true);
    Answer();
    world.multi = FriendBoardOf<social::MultiFriendRankInfo>(2);
    World::Pulse(world.friendList);
    // The signal says the store has already changed, so the shown tab drops from 4 to 2 rows
    // without a request. Both received marks are cleared, though, since the fetched rankings may
    // no longer fit the new friend list.
    EXPECT_EQ(world.asked.size(), 2u);
    EXPECT_EQ(popup->friendRankingList->rankingMode(), ERankingMode::Multi);
    EXPECT_EQ(Rows(*popup), 2);
    EXPECT_FALSE(popup->bReceivedSingleRanking());
    EXPECT_FALSE(popup->bReceivedMultiRanking());
    popup->friendRankingList->toggleSingle->SetIsOn(true);
    // The single board had arrived earlier, yet the switch asks for it again because the signal
    // cleared its mark.
    EXPECT_EQ(world.asked.back(), "single");
}

TEST_F(PopupFriendTest, ALinkChangeGoesBackToTheSingleTabAndFetchesIt) {
    PopupFriend* popup = Open();
    Answer();
    popup->friendRankingList->toggleMulti->SetIsOn(true);
    Answer();
    world.events.clear();
    World::Pulse(world.linkSns);
    // The popup's own mode and both toggles are checked, because moving the tab in code has to
    // keep them in step.
    EXPECT_EQ(popup->curRankingMode(), ERankingMode::Single);
    EXPECT_TRUE(popup->friendRankingList->toggleSingle->isOn());
    EXPECT_FALSE(popup->friendRankingList->toggleMulti->isOn());
    EXPECT_EQ(world.asked.back(), "single");
    EXPECT_TRUE(world.busy.shown);
    // The refresh reads the link buttons before the profile, the other way round from opening, and
    // touches neither the location nor the tutorial condition.
    EXPECT_EQ(world.events, (std::vector<std::string>{"link buttons", "own profile"}));
}

TEST_F(PopupFriendTest, AReloginBeforeTheBoardShowsTheNetworkErrorWhoseCloseClosesThePopup) {
    // No Answer follows, so the board is still outstanding; the relogin below is treated as an
    // error for that reason.
    Open();
    world.connection.relogin.SetValue(true);
    ASSERT_EQ(world.boxes.ErrorCodes(), (std::vector<int>{proto::NETWORK_ERROR}));
    // A box that never showed (no stack) leaves the popup open.
    ASSERT_TRUE(world.boxes.AnswerLast(POPUP_RESULT_ID::NONE));
    Frame(2);
    EXPECT_NE(Active<PopupFriend>(), nullptr);
    // Back to false first, so that setting it to true again is a change and raises a second box.
    world.connection.relogin.SetValue(false);
    world.connection.relogin.SetValue(true);
    ASSERT_EQ(world.boxes.ErrorCodes(), (std::vector<int>{proto::NETWORK_ERROR, proto::NETWORK_ERROR}));
    ASSERT_TRUE(world.boxes.AnswerLast(POPUP_RESULT_ID::OK));
    Frame(2);
    EXPECT_EQ(Active<PopupFriend>(), nullptr);
}

TEST_F(PopupFriendTest, AReloginAfterTheBoardRaisesNothing) {
    Open();
    Answer();
    // Nothing is waiting any more, so the relogin interrupts no request and needs no box. This is
    // the counterpart of the test above.
    world.connection.relogin.SetValue(true);
    EXPECT_TRUE(world.boxes.opened.empty());
}

TEST_F(PopupFriendTest, TheBackKeyIsSwallowedWhileTheIndicatorShows) {
    PopupFriend* popup = Open();
    // The return value is true here and again after the answer. Only the frames afterwards show
    // the difference: the waiting popup stays, the other one closes.
    EXPECT_TRUE(popup->OnBackButtonClicked());
    Frame(2);
    EXPECT_NE(Active<PopupFriend>(), nullptr);
    Answer();
    world.events.clear();
    EXPECT_TRUE(popup->OnBackButtonClicked());
    Frame(2);
    EXPECT_EQ(Active<PopupFriend>(), nullptr);
    // Back to the lobby's condition (WorldMapStay) from before the opening.
    EXPECT_EQ(world.events, (std::vector<std::string>{"condition 4", "location back"}));
}

TEST_F(PopupFriendTest, TheShowFullButtonOpensTheFullBoard) {
    PopupFriend* popup = Open();
    world.sounds.played.clear();
    // Calls the list's hook without a button, as this layout builds none; the popup must have set
    // it when it took the list.
    popup->friendRankingList->onShowExtention();
    EXPECT_EQ(world.events.back(), "full board");
    EXPECT_EQ(world.sounds.Keys(), (std::vector<std::string>{"SOUND_COMMON.SFX_Button_in01"}));
}

// ---- The social bar ----

class FriendControlSnsTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        social::SnsLinkButton::Services links;
        links.zinnet = zinnet;
        links.facebook = facebook;
        social::SnsLinkButton::SetServices(std::move(links));
    }
    void TearDown() override {
        social::SnsLinkButton::SetServices({});
        PopupFixture::TearDown();
    }
    // Gives the button its two state objects, so that a test can see from the active one which
    // state the button last read.
    template <class B>
    static B* LinkButton(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* object = AddChild(parent, name);
        auto* link = object->AddComponent<B>();
        link->objLoggedIn = AddChild(*object, "In");
        link->objLoggedOut = AddChild(*object, "Out");
        return link;
    }
    FriendControlSns* Make(std::optional<SnsType> main, bool underAge) {
        engine::GameObject* go = engine::GameObject::Create("Bar");
        // Kept inactive while the parts and services are attached, so the bar is enabled with
        // everything in place when SetActive(true) runs at the end.
        go->SetActive(false);
        auto* bar = go->AddComponent<FriendControlSns>();
        bar->objZinnet = LinkButton<social::ZinnetButton>(*go, "Zinnet");
        bar->objFacebook = LinkButton<social::FacebookButton>(*go, "Facebook");
        bar->btnLoginOthers = AddChild(*go, "LoginOthers")->AddComponent<engine::Button>();
        bar->btnSendInvitation = AddChild(*go, "Invite")->AddComponent<engine::Button>();
        bar->btnReceviedRequest = AddChild(*go, "Received")->AddComponent<engine::Button>();
        // The main account and the age flag are set before the bar is activated, because the bar
        // chooses its buttons from them at that point.
        account.mainSns = main;
        account.legalRequestUser = underAge;
        FriendControlSnsServices s{.sounds = sounds, .account = account, .badges = badges};
        s.openLoginSns = [this] { events.push_back("login"); };
        // Records the opening and keeps the closed callback, so a test decides when the
        // suggestions close. The received list works the same way, with the dirty flag and the
        // result id passed by the test.
        s.openSuggested = [this](std::function<void()> closed) {
            events.push_back("suggested");
            suggestedClosed = std::move(closed);
        };
        s.openReceived = [this](std::function<void(bool, POPUP_RESULT_ID)> closed) {
            events.push_back("received");
            receivedClosed = std::move(closed);
        };
        bar->SetServices(std::move(s));
        go->SetActive(true);
        return bar;
    }
    std::shared_ptr<StateAccount> zinnet = std::make_shared<StateAccount>();
    std::shared_ptr<StateAccount> facebook = std::make_shared<StateAccount>();
    RecordingSounds sounds;
    // Declared ahead of account and badges, which are constructed from it and add their own
    // entries.
    std::vector<std::string> events;
    RecordingAccount account{events};
    RecordingNotificationBadges badges{events};
    std::function<void()> suggestedClosed;
    std::function<void(bool, POPUP_RESULT_ID)> receivedClosed;
};

TEST_F(FriendControlSnsTest, TheMainAccountPicksTheLinkButtonAndUnderAgeHidesThemAll) {
    struct Case {
        const char* name;
        std::optional<SnsType> main;
        bool underAge;
        // The last three fields are the expected visibility. Under age all three are false;
        // otherwise loginOthers is true and exactly one of the link buttons shows.
        bool zinnet, facebook, loginOthers;
    };
    for (const Case& c : {Case{"messenger", SnsType::ZINNET, false, true, false, true},
                          Case{"facebook", SnsType::FACEBOOK, false, false, true, true},
                          Case{"no store yet: the messenger", std::nullopt, false, true, false, true},
                          Case{"messenger, under age", SnsType::ZINNET, true, false, false, false},
                          Case{"facebook, under age", SnsType::FACEBOOK, true, false, false, false}}) {
        FriendControlSns* bar = Make(c.main, c.underAge);
        EXPECT_EQ(bar->objZinnet->gameObject().activeSelf(), c.zinnet) << c.name;
        EXPECT_EQ(bar->objFacebook->gameObject().activeSelf(), c.facebook) << c.name;
        EXPECT_EQ(bar->btnLoginOthers->gameObject().activeSelf(), c.loginOthers) << c.name;
    }
}

TEST_F(FriendControlSnsTest, TheReceivedRequestsCloseSignalsLinksWhenDirtyAndBadgesUnlessNone) {
    FriendControlSns* bar = Make(SnsType::ZINNET, false);
    events.clear();
    bar->btnReceviedRequest->Click();
    // Dirty and closed with EXIT: the links are signalled first, then the badges are refreshed.
    // The second round passes false and NONE, and neither follows, so its log holds just the
    // opening.
    receivedClosed(true, POPUP_RESULT_ID::EXIT);
    EXPECT_EQ(events, (std::vector<std::string>{"received", "link signal", "badges 6 4 5"}));
    events.clear();
    bar->btnReceviedRequest->Click();
    receivedClosed(false, POPUP_RESULT_ID::NONE);
    EXPECT_EQ(events, (std::vector<std::string>{"received"}));
    events.clear();
    // The closed suggestions refresh both link buttons from their accounts.
    EXPECT_TRUE(bar->objZinnet->objLoggedOut->activeSelf());
    // Flipping the flags notifies nobody. The buttons go on showing the logged out state until the
    // closing of the suggestions makes them read their accounts again.
    zinnet->loggedIn = true;
    facebook->loggedIn = true;
    bar->btnSendInvitation->Click();
    suggestedClosed();
    // The refresh only redraws the buttons; no link signal comes with it, as nothing was linked
    // through them.
    EXPECT_EQ(events, (std::vector<std::string>{"suggested"}));
    EXPECT_TRUE(bar->objZinnet->objLoggedIn->activeSelf());
    EXPECT_FALSE(bar->objZinnet->objLoggedOut->activeSelf());
    EXPECT_TRUE(bar->objFacebook->objLoggedIn->activeSelf());
    events.clear();
    // A finished link or unlink signals the linked accounts.
    bar->objZinnet->onResult();
    bar->objFacebook->onResult();
    EXPECT_EQ(events, (std::vector<std::string>{"link signal", "link signal"}));
    events.clear();
    bar->btnLoginOthers->Click();
    EXPECT_EQ(events, (std::vector<std::string>{"login"}));
    // Each of the four button presses clicked once; the link results are silent.
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>(4, "SOUND_COMMON.Click_1"));
}

}  // namespace
}  // namespace tavor::test

// ---- The full-screen leaderboard ----

namespace tavor::test {
namespace {

// Uses the same World as the friend popup, but gives the popup a sound recorder of its own, so its
// sounds can be told from those of the ranking list inside it.
class PopupFriendRankingListTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupFriendRankingList>({"exit"}, [this](PopupFriendRankingList& popup) { Layout(popup); });
    }
    void Layout(PopupFriendRankingList& popup) {
        World& w = world;
        FriendRankingPopupServices s{.sounds = popupSounds, .indicator = w.busy, .boxes = w.boxes};
        auto request = [&w](const char* name) {
            return [&w, name](FriendRankingPopupServices::OnError done) {
                w.asked.push_back(name);
                w.pending = std::move(done);
            };
        };
        s.requestSingle = request("single");
        s.requestMulti = request("multi");
        s.singleBoard = [&w] { return w.single; };
        s.multiBoard = [&w] { return w.multi; };
        s.watchUpdatedFriendList = w.WatchOf(w.friendList);
        popup.SetServices(std::move(s));
        engine::GameObject* rankingObj = AddChild(popup.gameObject(), "Ranking");
        auto* ranking = rankingObj->AddComponent<FriendRankingList>();
        ranking->scrollList = AddChild(*rankingObj, "List")->AddComponent<RecyclingList>();
        engine::GameObject* row = AddChild(*rankingObj, "Row");
        row->SetActive(false);
        row->AddComponent<FriendRankingSlotView>();
        ranking->rowTemplate = row;
        ranking->objEmpty = AddChild(*rankingObj, "Empty");
        ranking->toggleSingle = AddChild(*rankingObj, "TabSingle")->AddComponent<engine::Toggle>();
        ranking->toggleMulti = AddChild(*rankingObj, "TabMulti")->AddComponent<engine::Toggle>();
        // Built here because this popup uses it to close itself, while the friend popup's hook for
        // it opens the full board.
        ranking->btnShowExtention = AddChild(*rankingObj, "Full")->AddComponent<engine::Button>();
        FriendRankingListServices rs{
            .sounds = w.sounds, .indicator = w.busy, .texts = w.texts, .player = w.player, .account = NoAccount()};
        ranking->SetServices(rs);
        popup.friendRankingList = ranking;
    }
    void Answer(ErrorCode code = proto::NONE) {
        ASSERT_TRUE(world.pending);
        auto done = std::exchange(world.pending, nullptr);
        done(Error(code));
    }
    World world;
    RecordingSounds popupSounds;
};

TEST_F(PopupFriendRankingListTest, AFailedBoardIsAskedAgainAndTheBackKeyWaitsForTheAnswer) {
    auto* popup = OpenAndShow<PopupFriendRankingList>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(world.asked, (std::vector<std::string>{"single"}));
    // The single board has not been answered yet, so the key is taken without closing anything.
    EXPECT_TRUE(popup->OnBackButtonClicked()) << "taken while the board is fetched";
    Frame(2);
    EXPECT_NE(Active<PopupFriendRankingList>(), nullptr);
    Answer();
    EXPECT_FALSE(world.busy.shown);
    // One entry means that the indicator was raised once for the opening and not again by the back
    // key.
    EXPECT_EQ(world.busy.shows, (std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI}));
    EXPECT_EQ(popup->friendRankingList->scrollList->NumberOfCells(), 3);

    popup->friendRankingList->toggleMulti->SetIsOn(true);
    Answer(proto::INVALID_RESPONSE);
    EXPECT_EQ(world.boxes.ErrorCodes(), std::vector<int>{proto::INVALID_RESPONSE});
    EXPECT_FALSE(popup->bReceivedMultiRanking());
    // Leaving the failed tab and coming back is what triggers the second try. The single board on
    // the way is drawn from the store, so the list of requests gains only "multi".
    popup->friendRankingList->toggleSingle->SetIsOn(true);
    popup->friendRankingList->toggleMulti->SetIsOn(true);
    EXPECT_EQ(world.asked, (std::vector<std::string>{"single", "multi", "multi"})) << "the cached board is not asked";
    Answer();
    EXPECT_EQ(popup->friendRankingList->scrollList->NumberOfCells(), 4);

    // The store's friend list changed: the shown board is drawn again.
    world.multi.pop_back();
    World::Pulse(world.friendList);
    EXPECT_EQ(popup->friendRankingList->scrollList->NumberOfCells(), 3);
    // Still the three requests from above: the redraw needed no fetch.
    EXPECT_EQ(world.asked.size(), 3u);

    ASSERT_TRUE(popup->friendRankingList->btnShowExtention->Click());
    Frame(2);
    EXPECT_EQ(Active<PopupFriendRankingList>(), nullptr);
    // The closing sound is the popup's only one in the whole test, as the ranking list plays
    // through the recorder in world.
    EXPECT_EQ(popupSounds.Keys(), std::vector<std::string>{"SOUND_COMMON.SFX_Button_Out01"});
}

}  // namespace
}  // namespace tavor::test
