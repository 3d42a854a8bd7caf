/*
 * Drives the ranking popup through its regional and global boards, and tests the rank label by
 * itself. The fixture takes the place of the server: a load request notes its name in asked and
 * parks its callback in pending, and the test decides when to reply. A reply fills the podium with
 * the first three entries and the list with the rest, so list row r holds board index r + 3. The
 * tests follow a board from the request to the podium, the list, the delayed jump to the player's
 * row and the switch between tabs.
 */
#include "social/popups/ranking/PopupMultiRanking.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "social/popups/SocialPopupParts.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

using Menu = PopupMultiRanking::ERankingMenu;
using Board = social::RankMap<social::MultiUserRankInfo>;

// myIndex counts from 0 while rank counts from 1, so BoardOf(8, 5) gives kMe to the entry with
// rank 6. The other users get 1000 + rank, and an empty myIndex leaves the player off the board.
Board BoardOf(int count, std::optional<int> myIndex = std::nullopt) {
    Board board;
    for (int rank = 1; rank <= count; ++rank) {
        social::MultiUserRankInfo info;
        info.userNo = myIndex && *myIndex == rank - 1 ? kMe : 1000 + rank;
        info.nickname = "Player" + std::to_string(rank);
        info.mmrPoints = 5000 - rank;
        // The whole board has the same grade, which is why a filled bronze place is expected to
        // show League_Mark3.
        info.leagueGrade = 3;
        board.push_back({rank, info});
    }
    return board;
}

class PopupMultiRankingTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupMultiRanking>({"exit"}, [this](PopupMultiRanking& popup) { Layout(popup); });
    }

    void Layout(PopupMultiRanking& popup) {
        engine::GameObject& root = popup.gameObject();
        auto* list = engine::GameObject::Create("List", &root.transform())->AddComponent<RecyclingList>();
        list->viewportSize = 700.0f;
        popup.scrollList = list;
        engine::GameObject* row = engine::GameObject::Create("Row", &root.transform());
        row->SetActive(false);
        auto* slot = row->AddComponent<MultiRankingSlotView>();
        engine::GameObject* number = engine::GameObject::Create("Rank", &row->transform());
        auto* ranking = number->AddComponent<RankingNumber>();
        ranking->txtRank = AddLabel(*number, "Number");
        ranking->imgMedal = engine::GameObject::Create("Medal", &number->transform())->AddComponent<engine::Image>();
        slot->rankingNumber = ranking;
        slot->txtNickname = AddLabel(*row, "Nickname");
        slot->txtMmrPoints = AddLabel(*row, "Points");
        slot->imgBackMe = engine::GameObject::Create("BackMe", &row->transform());
        slot->imgUnderline = engine::GameObject::Create("Underline", &row->transform());
        popup.rowTemplate = row;
        popup.menuGlobal = engine::GameObject::Create("Global", &root.transform())->AddComponent<engine::Toggle>();
        popup.menuRegion = engine::GameObject::Create("Region", &root.transform())->AddComponent<engine::Toggle>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* place = engine::GameObject::Create("Podium" + std::to_string(i), &root.transform());
            popup.podium[i].name = AddLabel(*place, "Name");
            popup.podium[i].points = AddLabel(*place, "Points");
            popup.podium[i].emblem = engine::GameObject::Create("Emblem", &place->transform())->AddComponent<LeagueEmblem>();
        }
        // The own row is recognised by this number, which BoardOf puts at myIndex.
        player.userNo = kMe;
        MultiRankingServices s{.sounds = sounds, .indicator = indicator, .player = player, .boxes = boxes};
        // One slot serves both loads, so a second request before an Answer would replace the first
        // callback.
        s.loadGlobal = [this](MultiRankingServices::OnBoard done) {
            asked.push_back("global");
            pending = std::move(done);
        };
        s.loadRegion = [this](MultiRankingServices::OnBoard done) {
            asked.push_back("region");
            pending = std::move(done);
        };
        popup.SetServices(std::move(s));
    }

    PopupMultiRanking* Open() {
        PopupMultiRanking* popup = OpenAndShow<PopupMultiRanking>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // Clears pending before running the callback, so a request made from inside it is kept, and a
    // second Answer without a new request fails the assertion. The callers pass temporaries, so
    // the pointer handed to done is good only during that statement.
    void Answer(const Board& board) {
        ASSERT_TRUE(pending);
        auto done = std::exchange(pending, nullptr);
        done(Error(proto::NONE), &board);
    }
    // Reads the rank labels of the active cells, leaving out cells without a view, so the result
    // need not cover the whole board.
    static std::vector<std::string> RankTexts(PopupMultiRanking& popup) {
        std::vector<std::string> out;
        for (const auto& cell : popup.scrollList->ActiveCells()) {
            engine::GameObject* view = cell.view.Get();
            if (!view) continue;
            out.push_back(view->GetComponent<MultiRankingSlotView>()->rankingNumber->txtRank->text);
        }
        return out;
    }

    std::vector<std::string> asked;
    MultiRankingServices::OnBoard pending;
    RecordingBoxes boxes;
    RecordingSounds sounds;
    RecordingBusyIndicator indicator;
    RecordingPlayerData player;
};

TEST_F(PopupMultiRankingTest, OpensOnTheRegionalTabAndAsksAgainAtEachShowing) {
    PopupMultiRanking* popup = Open();
    EXPECT_EQ(popup->rankingMenu(), Menu::Region);
    EXPECT_EQ(asked, (std::vector<std::string>{"region"}));
    EXPECT_TRUE(indicator.shown);
    // shows keeps the history and shown the current state, so one MINI entry means the indicator
    // was raised once.
    EXPECT_EQ(indicator.shows, (std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI}));
    EXPECT_TRUE(popup->menuRegion->isOn());
    Answer(BoardOf(5));
    EXPECT_FALSE(indicator.shown);
    stack->Close(popup, POPUP_RESULT_ID::EXIT);
    Frame(3);
    Open();
    EXPECT_EQ(asked, (std::vector<std::string>{"region", "region"}));
}

// rows is entries - 3, not below 0: 100 entries leave 97. With two entries the third place has to
// be blank, in both name and emblem.
struct PodiumCase {
    int entries;
    int rows;
    std::vector<std::string> podiumNames;
    EEmblem bronzeEmblem;
};

void PrintTo(const PodiumCase& c, std::ostream* os) { *os << c.entries << " entries"; }

class PodiumTest : public PopupMultiRankingTest, public ::testing::WithParamInterface<PodiumCase> {};

TEST_P(PodiumTest, FillsThePodiumAndListsTheRest) {
    const PodiumCase& c = GetParam();
    PopupMultiRanking* popup = Open();
    Answer(BoardOf(c.entries));
    EXPECT_EQ(popup->scrollList->NumberOfCells(), c.rows);
    std::vector<std::string> names;
    for (const auto& place : popup->podium) names.push_back(place.name->text);
    EXPECT_EQ(names, c.podiumNames);
    EXPECT_EQ(popup->podium[2].emblem->targetEmblem, c.bronzeEmblem);
    // front() on an empty vector is undefined, so the two-entry case skips this check.
    if (c.rows > 0) {
        EXPECT_EQ(RankTexts(*popup).front(), "4");
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, PodiumTest,
                         ::testing::Values(PodiumCase{2, 0, {"Player1", "Player2", ""}, EEmblem::None},
                                           PodiumCase{4, 1, {"Player1", "Player2", "Player3"}, EEmblem::League_Mark3},
                                           PodiumCase{100, 97, {"Player1", "Player2", "Player3"}, EEmblem::League_Mark3}),
                         [](const auto& info) { return "Entries" + std::to_string(info.param.entries); });

TEST_F(PopupMultiRankingTest, ListRowsShowRanksFromFourAndMarkTheOwnRow) {
    PopupMultiRanking* popup = Open();
    Answer(BoardOf(8, 5));
    EXPECT_EQ(RankTexts(*popup), (std::vector<std::string>{"4", "5", "6", "7", "8"}));
    // The own entry has board index 5, and 5 - 3 = 2 is its row, showing rank 6. The two images
    // exclude each other: the own row has the background, another row the underline.
    auto* own = popup->scrollList->ViewOf(2)->GetComponent<MultiRankingSlotView>();
    EXPECT_TRUE(own->imgBackMe->activeSelf());
    EXPECT_FALSE(own->imgUnderline->activeSelf());
    auto* other = popup->scrollList->ViewOf(1)->GetComponent<MultiRankingSlotView>();
    EXPECT_FALSE(other->imgBackMe->activeSelf());
    EXPECT_TRUE(other->imgUnderline->activeSelf());
}

// centredRow is myIndex - 3, so index 9 expects row 6. Index 3 is row 0, which is already at the
// top, and leaves the position at 0 just as a missing player does.
struct RankingJumpCase {
    std::optional<int> myIndex;
    std::optional<int> centredRow;
};

void PrintTo(const RankingJumpCase& c, std::ostream* os) { *os << "player at " << (c.myIndex ? *c.myIndex : -1); }

class JumpTest : public PopupMultiRankingTest, public ::testing::WithParamInterface<RankingJumpCase> {};

TEST_P(JumpTest, JumpsToThePlayersRowAfterTwoHundredMilliseconds) {
    const RankingJumpCase& c = GetParam();
    PopupMultiRanking* popup = Open();
    Answer(BoardOf(100, c.myIndex));
    RecyclingList& list = *popup->scrollList;
    // Checked before and inside the wait, so a jump made straight on the reply would fail; 0.3 s
    // in total is past it.
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0.0f);
    engine().RunFrames(1, 0.1);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0.0f);
    engine().RunFrames(2, 0.1);
    if (!c.centredRow) {
        EXPECT_FLOAT_EQ(list.ScrollPosition(), 0.0f);
        return;
    }
    // Adding 70 moves from the row's start to its middle. With a viewport of 700 that middle
    // should be at 385, a little below the centre at 350.
    const float middle = list.OffsetOf(*c.centredRow) + 70.0f - list.ScrollPosition();
    EXPECT_FLOAT_EQ(middle, 0.55f * list.viewportSize);
}

INSTANTIATE_TEST_SUITE_P(Players, JumpTest,
                         ::testing::Values(RankingJumpCase{9, 6}, RankingJumpCase{3, std::nullopt},
                                           RankingJumpCase{std::nullopt, std::nullopt}, RankingJumpCase{50, 47}),
                         [](const auto& info) {
                             // gtest wants distinct names made of letters, digits and underscores;
                             // a second case without a player would collide on NoPlayer.
                             return info.param.myIndex ? "PlayerAt" + std::to_string(*info.param.myIndex)
                                                       : std::string("NoPlayer");
                         });

TEST_F(PopupMultiRankingTest, EachTabIsAskedOnceAndKeepsItsPosition) {
    PopupMultiRanking* popup = Open();
    // No entry is the player's, so no jump competes with the position set next.
    Answer(BoardOf(100));
    popup->scrollList->SetScrollPosition(1400.0f);
    popup->menuGlobal->SetIsOn(true);
    EXPECT_EQ(popup->rankingMenu(), Menu::Global);
    Answer(BoardOf(50));
    EXPECT_EQ(popup->scrollList->NumberOfCells(), 47);
    // Back on the first tab, the 97 rows must come from the earlier reply, since asked shows no
    // third request.
    popup->menuRegion->SetIsOn(true);
    EXPECT_EQ(asked, (std::vector<std::string>{"region", "global"}));
    EXPECT_EQ(popup->scrollList->NumberOfCells(), 97);
    EXPECT_NEAR(popup->scrollList->ScrollPosition(), 1400.0f, 0.5f);
    // Only the two switches by hand tap; the opening tab is silent.
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>(2, "SOUND_COMMON.Click_Stage_Multi_Tap"));
}

TEST_F(PopupMultiRankingTest, AFailedBoardShowsTheErrorAndIsAskedAgain) {
    PopupMultiRanking* popup = Open();
    // Taken by hand, as Answer reports success. The failure comes with a null board.
    auto done = std::exchange(pending, nullptr);
    done(Error(proto::INVALID_RESPONSE), nullptr);
    EXPECT_EQ(boxes.ErrorCodes(), (std::vector<int>{proto::INVALID_RESPONSE}));
    EXPECT_FALSE(indicator.shown);
    EXPECT_EQ(popup->scrollList->NumberOfCells(), 0);
    EXPECT_EQ(popup->podium[0].name->text, "");
    popup->menuGlobal->SetIsOn(true);
    Answer(BoardOf(3));
    // Unlike a loaded board, the failed one is not kept, so returning to its tab sends a second
    // region request.
    popup->menuRegion->SetIsOn(true);
    EXPECT_EQ(asked, (std::vector<std::string>{"region", "global", "region"}));
}

TEST(RankingNumberTest, MedalsForTheTopThreeNumbersAfterDashBelowOne) {
    struct Case {
        int rank;
        bool medal;
        std::string text;
    };
    // A plain TEST has no fixture, so the engine is reset here, before the first object, and again
    // at the end.
    engine::Engine::ResetForTests();
    engine::GameObject* go = engine::GameObject::Create("Rank");
    auto* number = go->AddComponent<RankingNumber>();
    number->txtRank = AddLabel(*go, "Number");
    number->imgMedal = engine::GameObject::Create("Medal", &go->transform())->AddComponent<engine::Image>();
    // The names carry the rank, medals[0] being medal1, so the sprite name tells which one was
    // picked.
    for (int i = 0; i < 3; ++i) number->medals[i] = engine::Sprite::Create("medal" + std::to_string(i + 1));
    // One label goes through the cases in order, so each SetRank must also undo the last: from 3
    // to 4 the medal hides and the number returns.
    for (const Case& c : {Case{-2, false, "-"}, Case{0, false, "-"}, Case{1, true, ""}, Case{3, true, ""},
                          Case{4, false, "4"}, Case{100, false, "100"}}) {
        number->SetRank(c.rank);
        EXPECT_EQ(number->imgMedal->gameObject().activeSelf(), c.medal) << c.rank;
        EXPECT_EQ(number->txtRank->gameObject().activeSelf(), !c.medal) << c.rank;
        if (c.medal) {
            EXPECT_EQ(number->imgMedal->sprite.name(), "medal" + std::to_string(c.rank));
        } else {
            EXPECT_EQ(number->txtRank->text, c.text);
        }
    }
    engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace tavor::test
