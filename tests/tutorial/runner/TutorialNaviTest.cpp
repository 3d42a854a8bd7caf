/*
 * Checks how TutorialNavi turns a page count and a current page into dots, arrow buttons and the
 * popup's next button. The fixture wires a small object tree and hands the navi a fake popup
 * through OnAwake; Init then sets count and page, and ActiveIndex moves to another page. The dot
 * row is read back as a short string, so one comparison covers number, order, visibility and the
 * lit dot.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tutorial/runner/TutorialNavi.h"
#include "ui/UiFixture.h"

namespace tavor {
namespace {

// Counts the arrow clicks that the navi passes on and lends it a next object to switch.
class FakeImagePopup final : public TutorialNaviPopup {
public:
    void OnClickLeft() override { ++lefts; }
    void OnClickRight() override { ++rights; }
    engine::GameObject* NextButton() override { return next; }
    engine::GameObject* next = nullptr;
    int lefts = 0;
    int rights = 0;
};

class RecordingModeText final : public GameModeUIBase {
public:
    void SetGameMode(proto::GameMode mode) override { modes.push_back(mode); }
    std::vector<proto::GameMode> modes;
};

class TutorialNaviTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* root = engine().CreateObject("Navi");
        navi = root->AddComponent<TutorialNavi>();
        navi->left = engine().CreateObject("Left", &root->transform())->AddComponent<engine::Button>();
        navi->right = engine().CreateObject("Right", &root->transform())->AddComponent<engine::Button>();
        navi->circleTr = &engine().CreateObject("Dots", &root->transform())->transform();
        auto& dot = engine().resources().CreatePrototype("Dot");
        dot.AddComponent<TutorialNaviCircle>()->on = engine::GameObject::Create("On", &dot.transform());
        navi->circleTemplate = &dot;
        mode = engine().CreateObject("Mode", &root->transform())->AddComponent<RecordingModeText>();
        navi->gameModeUI.emplace_back(mode);
        popup.next = engine().CreateObject("Next");
        navi->SetServices({.currentGameMode = [] { return proto::GAME_MODE_MULTI; }});
        // Comes last, once the dot template, the mode text, the game mode lookup and popup.next
        // are all in place.
        navi->OnAwake(&popup);
    }
    // Writes one character per dot: '-' for hidden, 'O' for lit, 'o' for visible but unlit. Three
    // dots showing page 1 of two pages give "oO-".
    std::string Dots() {
        std::string out;
        for (const auto& d : navi->listCircle) out += !d->gameObject().activeSelf() ? '-' : d->On() ? 'O' : 'o';
        return out;
    }
    TutorialNavi* navi = nullptr;
    RecordingModeText* mode = nullptr;
    FakeImagePopup popup;
};

struct NaviCase {
    int count, start;
    const char* dots;
    bool left, right, next;
};
void PrintTo(const NaviCase& c, std::ostream* os) { *os << c.count << "pages_at" << c.start; }

class NaviPagesTest : public TutorialNaviTest, public ::testing::WithParamInterface<NaviCase> {};

// Pages count from 0. Left is hidden on page 0, right and next on the last page: 3 pages at 2 show
// left alone, 4 pages at 1 show all three. A single page hides even its dot.
TEST_P(NaviPagesTest, DotsAndButtonsFollowThePage) {
    const NaviCase c = GetParam();
    navi->Init(c.count, c.start);
    EXPECT_EQ(Dots(), c.dots);
    EXPECT_EQ(navi->left->gameObject().activeSelf(), c.left);
    EXPECT_EQ(navi->right->gameObject().activeSelf(), c.right);
    EXPECT_EQ(popup.next->activeSelf(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Pages, NaviPagesTest,
                         ::testing::Values(NaviCase{1, 0, "-", false, false, false},
                                           NaviCase{3, 2, "ooO", true, false, false},
                                           NaviCase{3, 0, "Ooo", false, true, true},
                                           NaviCase{4, 1, "oOoo", true, true, true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence a
                             // form such as "3pages_at2".
                             return std::to_string(info.param.count) + "pages_at" + std::to_string(info.param.start);
                         });

TEST_F(TutorialNaviTest, DotsAreReusedAndTheButtonsReachThePopup) {
    navi->Init(3, 0);
    navi->Init(2, 1);
    // Going from three pages to two keeps the third dot and hides it.
    EXPECT_EQ(Dots(), "oO-");
    navi->ActiveIndex(0);
    EXPECT_EQ(Dots(), "Oo-");
    EXPECT_FALSE(navi->left->gameObject().activeSelf());

    // The middle of three pages shows both arrows, so each can be clicked.
    navi->Init(3, 1);
    ASSERT_TRUE(navi->left->Click());
    ASSERT_TRUE(navi->right->Click());
    ASSERT_TRUE(navi->right->Click());
    EXPECT_EQ(popup.lefts, 1);
    EXPECT_EQ(popup.rights, 2);
    // Three Init calls and one ActiveIndex have run by now, yet the mode text was set just once.
    EXPECT_EQ(mode->modes, std::vector<proto::GameMode>{proto::GAME_MODE_MULTI});
}

}  // namespace
}  // namespace tavor
