/*
 * Assembles the friend leaderboard and the notable-friends strip from game objects and checks what
 * they show after SetData, clicks and scrolling. The objects are wired while inactive, and
 * activating the root starts the list, so services and widgets must be set before that. Service
 * callbacks note each request in the fixture and keep its completion function, which lets a test
 * decide when a request ends and with what result. Board builders derive every value from the row
 * index, so the expected texts can be worked out by hand.
 */
#include "social/popups/friends/FriendRankingList.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "social/popups/friends/FriendNotableList.h"
#include "social/popups/SocialPopupParts.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

using Single = social::SingleFriendRankInfo;
using Multi = social::MultiFriendRankInfo;

// Row i has user number 1000 + i, 300 - i stars and stage 50 - i, so the board is already in
// ranking order. If myIndex is given, that row carries kMe instead; an index outside the board
// leaves the player out.
std::vector<Single> SingleBoard(int count, std::optional<int> myIndex = std::nullopt) {
    std::vector<Single> board;
    for (int i = 0; i < count; ++i) {
        Single info;
        // The condition groups as (myIndex && *myIndex == i), so an empty optional is never read.
        info.userNo = myIndex && *myIndex == i ? kMe : 1000 + i;
        info.nickname = "Friend" + std::to_string(i);
        info.friendship = FriendshipType::GAME;
        info.totalStarCount = 300 - i;
        info.currentStage = 50 - i;
        board.push_back(info);
    }
    return board;
}

// User numbers start at 2000, apart from the 1000s of the single board, so a lookup in the wrong
// board shows up as a wrong number. Row i has 900 - i points.
std::vector<Multi> MultiBoard(int count, std::optional<int> myIndex = std::nullopt) {
    std::vector<Multi> board;
    for (int i = 0; i < count; ++i) {
        Multi info;
        info.userNo = myIndex && *myIndex == i ? kMe : 2000 + i;
        info.nickname = "Rival" + std::to_string(i);
        info.mmrPoints = 900 - i;
        info.leagueGrade = 2;
        board.push_back(info);
    }
    return board;
}

class FriendRankingListTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        root = engine::GameObject::Create("Friends");
        // Keeps the list from starting while its widgets and services are still unset; the
        // SetActive(true) at the end of SetUp starts it.
        root->SetActive(false);
        list = root->AddComponent<FriendRankingList>();
        auto* scroller = AddChild(*root, "List")->AddComponent<RecyclingList>();
        scroller->viewportSize = 700.0f;
        list->scrollList = scroller;
        engine::GameObject* row = AddChild(*root, "Row");
        // The template itself stays hidden; the rows that tests read are the views the scroller
        // hands out.
        row->SetActive(false);
        auto* slot = row->AddComponent<FriendRankingSlotView>();
        engine::GameObject* number = AddChild(*row, "Rank");
        auto* ranking = number->AddComponent<RankingNumber>();
        ranking->txtRank = AddLabel(*number, "Number");
        ranking->imgMedal = AddChild(*number, "Medal")->AddComponent<engine::Image>();
        slot->rankingNumber = ranking;
        slot->txtNickname = AddLabel(*row, "Nickname");
        slot->txtSnsNickname = AddLabel(*row, "SnsNickname");
        // The position matters: index 0 is the Zinnet mark and index 1 the Facebook mark, and the
        // rows pick the mark by that index.
        slot->imgIconSns = {AddChild(*row, "MarkZinnet"), AddChild(*row, "MarkFacebook")};
        slot->imgBackMe = AddChild(*row, "BackMe");
        // The star, stage and heart widgets sit below this object, and the versus widgets below
        // objMulti, so a row changes its look by switching one parent on and the other off.
        slot->objSingle = AddChild(*row, "Single");
        slot->txtTotalStar = AddLabel(*slot->objSingle, "Stars");
        slot->txtStage = AddLabel(*slot->objSingle, "Stage");
        slot->btnHeart = AddChild(*slot->objSingle, "Heart")->AddComponent<engine::Button>();
        slot->imgHeartOn = AddChild(*slot->objSingle, "HeartOn");
        slot->imgHeartOff = AddChild(*slot->objSingle, "HeartOff");
        slot->objMulti = AddChild(*row, "Multi");
        slot->txtMmrPoints = AddLabel(*slot->objMulti, "Points");
        slot->imgLeague = AddChild(*slot->objMulti, "League")->AddComponent<LeagueEmblem>();
        list->rowTemplate = row;
        list->objEmpty = AddChild(*root, "Empty");
        list->btnEmpty = AddChild(*list->objEmpty, "EmptyButton")->AddComponent<engine::Button>();
        list->toggleSingle = AddChild(*root, "TabSingle")->AddComponent<engine::Toggle>();
        list->toggleMulti = AddChild(*root, "TabMulti")->AddComponent<engine::Toggle>();
        list->txtSingle = AddLabel(*root, "TabSingleText");
        list->txtMulti = AddLabel(*root, "TabMultiText");
        list->toggleOn = engine::Color::white();
        list->toggleOff = engine::Color::black();
        list->txtFriendCount = AddLabel(*root, "Count");
        // Switched on silently, so the single report that the attaching test expects comes from
        // activating the root and not from this line.
        list->toggleSingle->SetIsOnWithoutNotify(true);
        list->onChangeRankingMode = [this](ERankingMode mode) { modes.push_back(mode); };

        // Supplies the word placed before the stage number, as in "Stage 46".
        texts.table["Popup_Friends.Friend_Leaderboad_stage"] = "Stage";
        player.userNo = kMe;
        player.thumbnail = "my_face";
        FriendRankingListServices s{
            .sounds = sounds, .indicator = indicator, .texts = texts, .player = player, .account = account};
        // Neither confirms nor cancels: done is kept until the test calls heartDone(true) or
        // heartDone(false). A later heart request replaces the kept function.
        s.openSendHeart = [this](std::int64_t userNo, const std::string&, FriendshipType, const std::string&, bool,
                                 std::function<void(bool)> done) {
            heartAsked.push_back(userNo);
            heartDone = std::move(done);
        };
        s.setHeartCooldown = [this](std::int64_t userNo) { cooled.push_back(userNo); };
        s.openProfile = [this](std::int64_t userNo) { profiles.push_back(userNo); };
        s.singleBoardReceivedAll = [this] { return receivedAll; };
        s.requestNextSingle = [this](std::function<void(const Error&)> done) {
            ++nextAsked;
            nextDone = std::move(done);
        };
        // The list reads its rows from here when a page has arrived, so a test fills storeBoard
        // before it calls nextDone.
        s.singleBoard = [this] { return storeBoard; };
        s.openLoginSns = [this] { ++loginSns; };
        list->SetServices(std::move(s));
        root->SetActive(true);
    }

    // Gives null for a row that has no view at the moment, because the scroller reuses its views.
    // Tests that use the result unchecked rely on the row being in view.
    FriendRankingSlotView* Row(int index) {
        engine::GameObject* view = list->scrollList->ViewOf(index);
        return view ? view->GetComponent<FriendRankingSlotView>() : nullptr;
    }

    engine::GameObject* root = nullptr;
    FriendRankingList* list = nullptr;
    std::vector<ERankingMode> modes;
    std::vector<std::int64_t> heartAsked, cooled, profiles;
    std::function<void(bool)> heartDone;
    std::function<void(const Error&)> nextDone;
    std::vector<Single> storeBoard;
    RecordingSounds sounds;
    RecordingBusyIndicator indicator;
    RecordingTexts texts;
    RecordingPlayerData player;
    bool receivedAll = false;
    RecordingAccount account;
    int nextAsked = 0, loginSns = 0;
};

TEST_F(FriendRankingListTest, AttachingReportsTheTabThatIsOnWithoutASound) {
    EXPECT_EQ(modes, (std::vector<ERankingMode>{ERankingMode::Single}));
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(list->txtSingle->color, engine::Color::white());
    EXPECT_EQ(list->txtMulti->color, engine::Color::black());
    list->SetData(ERankingMode::Single, SingleBoard(3), true);
    list->toggleMulti->SetIsOn(true);
    EXPECT_EQ(modes.back(), ERankingMode::Multi);
    EXPECT_FALSE(list->toggleSingle->isOn());
    // Two toggles change, one on and one off, yet exactly one sound is played: the tab being left
    // stays silent.
    EXPECT_EQ(sounds.Keys(), (std::vector<std::string>{"SOUND_COMMON.Click_Stage_Multi_Tap"}));
    EXPECT_EQ(list->txtMulti->color, engine::Color::white());
    list->ResetUI();
    EXPECT_TRUE(list->toggleSingle->isOn());
    EXPECT_FALSE(list->toggleMulti->isOn());
    EXPECT_EQ(modes.back(), ERankingMode::Single);
}

// One board and what it should show. myIndex is the player's row, or empty when the player is not
// on the board; shownRows is expected both as the cell count and as the count text.
struct EmptyCase {
    std::string name;
    int rows;
    std::optional<int> myIndex;
    int shownRows;
    bool empty;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of EmptyCase. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class FriendRankingEmptyTest : public FriendRankingListTest, public ::testing::WithParamInterface<EmptyCase> {};

// A lone own row is hidden and the empty panel appears. As soon as there is a friend, the own row
// is shown and counted too: the player and one friend give 2, not 1.
TEST_P(FriendRankingEmptyTest, ABoardOfOnlyThePlayerCountsAsEmpty) {
    const EmptyCase& c = GetParam();
    for (const ERankingMode mode : {ERankingMode::Single, ERankingMode::Multi}) {
        if (mode == ERankingMode::Single) {
            list->SetData(mode, SingleBoard(c.rows, c.myIndex), true);
        } else {
            list->SetData(mode, MultiBoard(c.rows, c.myIndex), true);
        }
        EXPECT_EQ(list->scrollList->NumberOfCells(), c.shownRows);
        EXPECT_EQ(list->txtFriendCount->text, std::to_string(c.shownRows));
        EXPECT_EQ(list->objEmpty->activeSelf(), c.empty);
    }
    // The last SetData was for the versus board, so this also shows that the single board's state
    // survives a change of mode.
    EXPECT_EQ(list->HasSingleRankingInfo(), !c.empty);
}

// The third value is an index, not a count: 0 puts the player in the first row, while {} leaves
// the player out. The names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Boards, FriendRankingEmptyTest,
                         ::testing::Values(EmptyCase{"OnlyThePlayer", 1, 0, 0, true}, EmptyCase{"NoRows", 0, {}, 0, true},
                                           EmptyCase{"OneFriend", 1, {}, 1, false},
                                           EmptyCase{"PlayerAndAFriend", 2, 1, 2, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FriendRankingListTest, SingleRowsShowMedalsStarsStageAndNoHeartOnTheOwnRow) {
    std::vector<Single> board = SingleBoard(5, 1);
    board[0].isCooldownSendingHeart = true;
    // The own row's flag says a heart could be sent, so the missing button can only come from the
    // row being the player's own.
    board[1].isCooldownSendingHeart = false;
    list->SetData(ERankingMode::Single, board, false);
    FriendRankingSlotView* first = Row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->rankingNumber->imgMedal->gameObject().activeSelf());
    // Ranks are the row index plus one, so index 3 shows "4".
    EXPECT_EQ(Row(3)->rankingNumber->txtRank->text, "4");
    // 50 - 4 = 46.
    EXPECT_EQ(Row(4)->txtStage->text, "Stage 46");
    EXPECT_TRUE(Row(4)->objSingle->activeSelf());
    EXPECT_FALSE(Row(4)->objMulti->activeSelf());
    // A friend whose heart cools down: untappable, the off picture.
    EXPECT_FALSE(first->btnHeart->interactable);
    EXPECT_TRUE(first->imgHeartOff->activeSelf());
    EXPECT_FALSE(first->imgHeartOn->activeSelf());
    // The own row: highlight, no heart button whatever its flag.
    FriendRankingSlotView* own = Row(1);
    EXPECT_TRUE(own->imgBackMe->activeSelf());
    EXPECT_FALSE(own->btnHeart->gameObject().activeSelf());
    EXPECT_TRUE(own->imgHeartOff->activeSelf());
    EXPECT_FALSE(Row(2)->imgBackMe->activeSelf());
    EXPECT_TRUE(Row(2)->btnHeart->gameObject().activeSelf());
    EXPECT_TRUE(Row(2)->imgHeartOn->activeSelf());
    EXPECT_EQ(own->txtTotalStar->color, own->myRankColor);
}

// The limit for social names is nine characters. "NineChars" has exactly nine and stays whole;
// "TenCharsXY" has ten and becomes its first nine plus three dots.
TEST_F(FriendRankingListTest, SocialNamesAreCutNicknamesNever) {
    std::vector<Single> board = SingleBoard(4);
    board[0].friendship = FriendshipType::ZINNET;
    board[0].snsNickname = "NineChars";
    board[1].friendship = FriendshipType::FACEBOOK;
    board[1].snsNickname = "TenCharsXY";
    // This row is still a GAME friend, so the social name is ignored and both marks stay off.
    board[2].snsNickname = "GameFriend";
    board[3].nickname = "AVeryLongGameNickname";
    list->SetData(ERankingMode::Single, board, false);
    EXPECT_EQ(Row(0)->txtSnsNickname->text, "NineChars");
    EXPECT_TRUE(Row(0)->imgIconSns[0]->activeSelf());
    EXPECT_FALSE(Row(0)->imgIconSns[1]->activeSelf());
    EXPECT_EQ(Row(1)->txtSnsNickname->text, "TenCharsX...");
    EXPECT_TRUE(Row(1)->imgIconSns[1]->activeSelf());
    EXPECT_EQ(Row(2)->txtSnsNickname->text, "");
    EXPECT_FALSE(Row(2)->imgIconSns[0]->activeSelf());
    EXPECT_FALSE(Row(2)->imgIconSns[1]->activeSelf());
    EXPECT_EQ(Row(3)->txtNickname->text, "AVeryLongGameNickname");
}

TEST_F(FriendRankingListTest, VersusRowsShowPointsAndEmblem) {
    list->SetData(ERankingMode::Multi, MultiBoard(5, 4), false);
    EXPECT_EQ(list->rankingMode(), ERankingMode::Multi);
    FriendRankingSlotView* own = Row(4);
    ASSERT_NE(own, nullptr);
    // 900 - 4 = 896, and index 4 is rank 5.
    EXPECT_EQ(own->txtMmrPoints->text, "896");
    EXPECT_EQ(own->rankingNumber->txtRank->text, "5");
    EXPECT_TRUE(own->imgBackMe->activeSelf());
    EXPECT_TRUE(own->objMulti->activeSelf());
    EXPECT_FALSE(own->objSingle->activeSelf());
    EXPECT_EQ(own->imgLeague->targetEmblem, EEmblem::League_Mark2);
    // The argument is a row index, resolved against the board now shown: row 4 of the versus board
    // is the player, so kMe is opened rather than 2004.
    list->OnClickProfileIcon(4);
    EXPECT_EQ(profiles, (std::vector<std::int64_t>{kMe}));
}

struct JumpCase {
    std::optional<int> myIndex;
};

// Prints -1 for a missing player; the index itself cannot be negative in these cases.
void PrintTo(const JumpCase& c, std::ostream* os) { *os << "player at " << (c.myIndex ? *c.myIndex : -1); }

class FriendRankingJumpTest : public FriendRankingListTest, public ::testing::WithParamInterface<JumpCase> {};

// A forced reload first drops the old scroll position and only some frames later moves to the
// player. The jump must not have happened after one frame and must be complete after three.
TEST_P(FriendRankingJumpTest, AForcedReloadGoesToTheTopThenToThePlayersRow) {
    const std::optional<int> me = GetParam().myIndex;
    RecyclingList& scroller = *list->scrollList;
    list->SetData(ERankingMode::Single, SingleBoard(30), false);
    // Moves away from the top first; otherwise the 0 expected after the forced reload would prove
    // nothing.
    scroller.SetScrollPosition(900.0f);
    list->SetData(ERankingMode::Single, SingleBoard(30, me), true);
    EXPECT_FLOAT_EQ(scroller.ScrollPosition(), 0.0f);
    engine().RunFrames(1, 0.1);
    EXPECT_FLOAT_EQ(scroller.ScrollPosition(), 0.0f);
    engine().RunFrames(2, 0.1);
    // With no player on the board there is nothing to jump to, and the list stays at the top.
    if (!me) {
        EXPECT_FLOAT_EQ(scroller.ScrollPosition(), 0.0f);
        return;
    }
    // The middle of the player's row, 70 below its start, measured from the top of the viewport.
    // It should lie at 0.55 * 700 = 385, slightly below the centre.
    const float middle = scroller.OffsetOf(*me) + 70.0f - scroller.ScrollPosition();
    EXPECT_FLOAT_EQ(middle, 0.55f * scroller.viewportSize);
}

// Rows 7 and 20 of 30 are far enough from both ends for the scroll to reach that point without
// being stopped at the top or the bottom.
INSTANTIATE_TEST_SUITE_P(Players, FriendRankingJumpTest, ::testing::Values(JumpCase{7}, JumpCase{20}, JumpCase{}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so the text from PrintTo cannot
                             // serve here; these become PlayerAt7, PlayerAt20 and NoPlayer.
                             return info.param.myIndex ? "PlayerAt" + std::to_string(*info.param.myIndex)
                                                       : std::string("NoPlayer");
                         });

TEST_F(FriendRankingListTest, WithoutForceFewRowsReloadAtTheEndOthersStayPut) {
    list->SetData(ERankingMode::Single, SingleBoard(30), false);
    list->scrollList->SetScrollPosition(700.0f);
    // The share of the scroll range is compared rather than the raw offset, with a small tolerance
    // for rounding.
    const float before = list->scrollList->ScrollPosition() / list->scrollList->ScrollSize();
    list->SetData(ERankingMode::Single, SingleBoard(30), false);
    EXPECT_NEAR(list->scrollList->ScrollPosition() / list->scrollList->ScrollSize(), before, 1e-4);
    // With 70 as half a row, three rows are 420 high. A viewport of 200 leaves them something to
    // scroll, so being at the end can be told from being at the top.
    list->scrollList->viewportSize = 200.0f;
    list->SetData(ERankingMode::Single, SingleBoard(3), false);
    EXPECT_FLOAT_EQ(list->scrollList->ScrollPosition(), list->scrollList->ScrollSize());
}

TEST_F(FriendRankingListTest, AConfirmedHeartCoolsTheFriendOnlyOnTheSingleBoard) {
    list->SetData(ERankingMode::Single, SingleBoard(3), false);
    Frame();
    ASSERT_TRUE(Row(1)->btnHeart->Click());
    // Row 1 of the single board is user 1000 + 1.
    EXPECT_EQ(heartAsked, (std::vector<std::int64_t>{1001}));
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_EQ(sounds.Keys().back(), "SOUND_COMMON.Click_1");
    ASSERT_TRUE(heartDone);
    // Confirming does two things: it marks the row in the list's own cached board and reports the
    // user to setHeartCooldown.
    heartDone(true);
    EXPECT_TRUE(list->cachedSingleRanks()[1].isCooldownSendingHeart);
    EXPECT_EQ(cooled, (std::vector<std::int64_t>{1001}));
    // Cooling down: no second confirmation.
    list->OnClickFriendSendHeart(1);
    EXPECT_EQ(heartAsked.size(), 1u);
    // Confirmed after a switch to the versus board: nothing is marked.
    list->OnClickFriendSendHeart(2);
    list->SetData(ERankingMode::Multi, MultiBoard(3), false);
    heartDone(true);
    EXPECT_FALSE(list->cachedSingleRanks()[2].isCooldownSendingHeart);
    EXPECT_EQ(cooled.size(), 1u);
    // A cancelled confirmation marks nothing either.
    list->SetData(ERankingMode::Single, SingleBoard(3), false);
    list->OnClickFriendSendHeart(0);
    heartDone(false);
    EXPECT_TRUE(cooled.size() == 1u && !list->cachedSingleRanks()[0].isCooldownSendingHeart);
}

TEST_F(FriendRankingListTest, ThePullPastTheEndFetchesTheNextPageAndKeepsTheRowsInView) {
    list->SetData(ERankingMode::Single, SingleBoard(10), false);
    list->scrollList->viewportSize = 280.0f;
    // Set before the request ends, because a successful answer makes the list read the whole board
    // again: 20 rows, not just the 10 new ones.
    storeBoard = SingleBoard(20);
    list->OnDidScrollBottom();
    EXPECT_EQ(nextAsked, 1);
    EXPECT_TRUE(indicator.shown);
    EXPECT_EQ(indicator.shows, (std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI}));
    nextDone(Error(proto::NONE));
    EXPECT_FALSE(indicator.shown);
    EXPECT_EQ(list->scrollList->NumberOfCells(), 20);
    // The ten rows already loaded are half of the twenty, so the scroll rests at 0.5 of its range
    // instead of at either end.
    EXPECT_NEAR(list->scrollList->ScrollPosition() / list->scrollList->ScrollSize(), 0.5f, 1e-4);
    // The count text was written by SetData with 10 rows; a fetched page adds rows but leaves this
    // text alone.
    EXPECT_EQ(list->txtFriendCount->text, "10");
    // A failed page leaves the list as it was.
    list->OnDidScrollBottom();
    // The store already holds 30 rows when the request fails. The list staying at 20 shows that
    // the store is not read after an error.
    storeBoard = SingleBoard(30);
    nextDone(Error(proto::INVALID_RESPONSE));
    EXPECT_EQ(list->scrollList->NumberOfCells(), 20);
    // Every page arrived: no request, no indicator.
    receivedAll = true;
    list->OnDidScrollBottom();
    // Two requests in all, the successful page and the failed one; the pull after the last page
    // adds none.
    EXPECT_EQ(nextAsked, 2);
    EXPECT_FALSE(indicator.shown);
}

TEST_F(FriendRankingListTest, TheEmptyButtonInvitesToLogInUnlessUnderAge) {
    list->btnEmpty->Click();
    EXPECT_EQ(loginSns, 1);
    account.legalRequestUser = true;
    list->btnEmpty->Click();
    // Still 1 from the first click: with legalRequestUser set, the button does nothing more.
    EXPECT_EQ(loginSns, 1);
}

TEST_F(FriendRankingListTest, NotableStripShowsCutNamesAndOpensProfiles) {
    engine::GameObject* strip = engine::GameObject::Create("Notable");
    // As in the fixture, the strip is wired while inactive and started by SetActive(true), so
    // rowTemplate and openProfile are set by then.
    strip->SetActive(false);
    auto* notable = strip->AddComponent<FriendNotableList>();
    auto* scroller = AddChild(*strip, "List")->AddComponent<RecyclingList>();
    notable->scrollList = scroller;
    engine::GameObject* row = AddChild(*strip, "Row");
    row->SetActive(false);
    auto* slot = row->AddComponent<FriendNotableSlotView>();
    slot->txtSnsNickname = AddLabel(*row, "Name");
    slot->icon = AddChild(*row, "Icon")->AddComponent<ProfileIcon>();
    slot->icon->btnIcon = AddChild(*row, "IconButton")->AddComponent<engine::Button>();
    notable->rowTemplate = row;
    notable->objEmpty = AddChild(*strip, "Empty");
    notable->objNotable = AddChild(*strip, "Panel");
    notable->objCharacter = AddChild(*strip, "Character");
    notable->openProfile = [this](std::int64_t userNo) { profiles.push_back(userNo); };
    strip->SetActive(true);
    // The character is hidden from the start and appears only once SetData has brought an empty
    // list.
    EXPECT_FALSE(notable->objCharacter->activeSelf());

    notable->SetData({}, true);
    EXPECT_TRUE(notable->objEmpty->activeSelf());
    EXPECT_FALSE(notable->objNotable->activeSelf());
    EXPECT_TRUE(notable->objCharacter->activeSelf());

    social::FriendInfo a;
    a.userNo = 7;
    a.nickname = "ANotableFriend";
    social::FriendInfo b;
    b.userNo = 8;
    b.nickname = "Short";
    notable->SetData({a, b}, true);
    EXPECT_FALSE(notable->objEmpty->activeSelf());
    EXPECT_TRUE(notable->objNotable->activeSelf());
    EXPECT_EQ(scroller->NumberOfCells(), 2);
    // Rows are laid out one kCellSize apart, so the second begins exactly one cell down.
    EXPECT_FLOAT_EQ(scroller->OffsetOf(1), FriendNotableList::kCellSize);
    auto* first = scroller->ViewOf(0)->GetComponent<FriendNotableSlotView>();
    // The same nine-character cut as on the leaderboard, applied here to nickname: "ANotableF"
    // plus three dots. "Short" stays whole.
    EXPECT_EQ(first->txtSnsNickname->text, "ANotableF...");
    auto* second = scroller->ViewOf(1)->GetComponent<FriendNotableSlotView>();
    EXPECT_EQ(second->txtSnsNickname->text, "Short");
    Frame(1);
    second->icon->btnIcon->Click();
    // The click opens user 8, the friend in the second row, so each reused view passes on its own
    // row's user.
    EXPECT_EQ(profiles, (std::vector<std::int64_t>{8}));
}

}  // namespace
}  // namespace tavor::test
