/*
 * Checks how the league popup builds and places its rows, and what it does when there are none.
 * The fixture assembles a scroll view by hand and feeds the popup from its own fields, so a test
 * sets those fields first and calls Open afterwards. The parameterised test then runs engine
 * frames to get past the delayed scroll, while the empty-table test toggles the popup's object and
 * counts the error boxes.
 */
#include "social/popups/ranking/PopupLeagueInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "roles/Boxes.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

constexpr float kRowHeight = 100.0f;

class PopupLeagueInfoTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterPopup<PopupLeagueInfo>({"exit"}, [this](PopupLeagueInfo& popup) {
            engine::GameObject& root = popup.gameObject();
            engine::GameObject* view = engine::GameObject::Create("Scroll", &root.transform());
            popup.leagueScrollRect = view->AddComponent<engine::ScrollRect>();
            engine::GameObject* content = engine::GameObject::Create("Content", &view->transform());
            popup.content = content->AddComponent<engine::RectTransform>();
            // Taken over when the popup is laid out, so a test has to set viewHeight before Open.
            // The league count and the grade are read through the lambdas below instead.
            popup.viewHeight = viewHeight;
            LeagueInfoServices s{.boxes = boxes};
            s.leagueCount = [this] { return leagues; };
            s.myLeagueGrade = [this] { return grade; };
            s.makeRow = [](engine::GameObject& parent) {
                engine::GameObject* row = engine::GameObject::Create("Row", &parent.transform());
                // The fixed height keeps the expected offsets simple: ten rows give 1000 of
                // content.
                row->AddComponent<engine::RectTransform>()->sizeDelta = {600.0f, kRowHeight};
                return row->AddComponent<PuxmLeagueInfoItem>();
            };
            popup.SetServices(std::move(s));
        });
    }

    PopupLeagueInfo* Open() {
        PopupLeagueInfo* popup = OpenAndShow<PopupLeagueInfo>({}, false);
        // EXPECT, since gtest's ASSERT macros need a function that returns void.
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    std::int32_t leagues = 10;
    std::int32_t grade = 1;
    float viewHeight = 450.0f;
    RecordingBoxes boxes;
};

// The cases fit offset = (10 + 1 - grade) * 100 and contentY = offset - viewHeight, neither going
// below 0: grade 6 gives 500 and then 50, grade 10 gives 100 and then 0.
struct ArrangeCase {
    std::int32_t grade;
    float viewHeight;
    float offset;
    float contentY;
};

void PrintTo(const ArrangeCase& c, std::ostream* os) { *os << "grade " << c.grade; }

class ArrangeTest : public PopupLeagueInfoTest, public ::testing::WithParamInterface<ArrangeCase> {};

TEST_P(ArrangeTest, BringsThePlayersLeagueIntoViewAfterTwoTenthsOfASecond) {
    const ArrangeCase& c = GetParam();
    grade = c.grade;
    viewHeight = c.viewHeight;
    PopupLeagueInfo* popup = Open();
    ASSERT_EQ(popup->Rows().size(), 10u);
    // The highest grade is the top row.
    EXPECT_EQ(&popup->content->transform().GetChild(0)->gameObject(), &popup->Rows()[9]->gameObject());
    EXPECT_FALSE(popup->leagueScrollRect->gameObject().activeSelf());
    // 0.05 s is too short for the wait; the three frames of 0.1 s that follow bring the total to
    // 0.35 s.
    engine().RunFrames(1, 0.05);
    EXPECT_FALSE(popup->leagueScrollRect->gameObject().activeSelf());
    engine().RunFrames(3, 0.1);
    EXPECT_TRUE(popup->leagueScrollRect->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(popup->LastOffset(), c.offset);
    EXPECT_FLOAT_EQ(popup->content->anchoredPosition.y, c.contentY);
}

INSTANTIATE_TEST_SUITE_P(Grades, ArrangeTest,
                         ::testing::Values(ArrangeCase{1, 450.0f, 1000.0f, 550.0f},  // the bottom row last in view
                                           ArrangeCase{10, 450.0f, 100.0f, 0.0f},    // the top grade stays at the top
                                           ArrangeCase{6, 450.0f, 500.0f, 50.0f},
                                           ArrangeCase{12, 450.0f, 0.0f, 0.0f}),   // above N + 1
                         [](const auto& info) { return "Grade" + std::to_string(info.param.grade); });

TEST_F(PopupLeagueInfoTest, WithoutALeagueTableEachActivationShowsTheError) {
    leagues = 0;
    PopupLeagueInfo* popup = Open();
    EXPECT_TRUE(popup->Rows().empty());
    EXPECT_EQ(boxes.ErrorCodes(), (std::vector<int>{3}));
    // The popup is not reopened here: switching its object off and on is enough to raise the
    // second error.
    popup->gameObject().SetActive(false);
    popup->gameObject().SetActive(true);
    EXPECT_EQ(boxes.ErrorCodes(), (std::vector<int>{3, 3}));
}


}  // namespace
}  // namespace tavor::test
