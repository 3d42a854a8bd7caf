// The board frames that shake on hits and the regen-line arrows above the
// own board.
#include "versus/game/hud/PuxmGameBaseGrid.h"
#include "versus/game/hud/PuxmGameRegenInfo.h"

#include <gtest/gtest.h>

#include "PuxmHudFixture.h"
#include "support/StageMapBuilder.h"

namespace tavor::test {
namespace {

class BoardFramesTest : public PuxmHudFixture {};

// The timeline is 0.3 s, a second shake, 0.3 s, then 0.22 s. The middle checks come 0.3 s after
// the second call, so they pass only if that call restarts the half second; the last ones come
// 0.52 s after it, when the time has run out.
TEST_F(BoardFramesTest, ShakeAgainRestartsAndReturnsHalfASecondAfterTheLast) {
    auto* obj = Object("Grid");
    obj->transform().localPosition = {0.0f, 100.0f, 0.0f};
    auto* grid = obj->AddComponent<PuxmGamePlayerGrid>();
    auto* tween = obj->AddComponent<engine::TweenPosition>();
    tween->from = {0.0f, 100.0f, 0.0f};
    tween->to = {0.0f, 88.0f, 0.0f};
    tween->duration = 0.07;
    tween->style = engine::TweenStyle::PingPong;
    // The tween has to start disabled: its enabled state is read below as a sign of shaking, and
    // an enabled tween could move the board before the first ShakeBoard.
    tween->SetEnabled(false);
    grid->shakeTween = tween;
    Frames(1);

    grid->ShakeBoard();
    Seconds(0.3);
    grid->ShakeBoard();
    Seconds(0.3);  // 0.6 s after the first shake: still shaking
    EXPECT_TRUE(tween->enabled());
    EXPECT_TRUE(grid->IsShaking());
    EXPECT_NE(obj->transform().localPosition.y, 100.0f);
    Seconds(0.22);
    EXPECT_FALSE(tween->enabled());
    EXPECT_FALSE(grid->IsShaking());
    EXPECT_FLOAT_EQ(obj->transform().localPosition.y, 100.0f);
}

// shakeTween is left unset here, so ShakeBoard has nothing to play and must leave IsShaking false.
TEST_F(BoardFramesTest, GridWithoutTweenIgnoresShakes) {
    auto* grid = Object("Grid")->AddComponent<PuxmGameBaseGrid>();
    Frames(1);
    grid->ShakeBoard();
    EXPECT_FALSE(grid->IsShaking());
}

class RegenArrowsTest : public PuxmHudFixture {
protected:
    void SetUp() override {
        PuxmHudFixture::SetUp();
        StageMapBuilder builder(4, 16);
        playInfo->PuxMapData = std::make_shared<MapInfo>(builder.Build());
        auto* board = Object("Board")->GetComponent<engine::RectTransform>();
        // 280 / 4 columns and 1120 / 16 rows both give 70, so one line is 70 units high.
        board->sizeDelta = {280.0f, 1120.0f};
        // Created inactive, so that the board rectangle, the arrows and the effect are in place
        // before the component first runs.
        auto* obj = Object("Regen", nullptr, false);
        regen = obj->AddComponent<PuxmGameRegenInfo>();
        regen->SetBoardRect(board);
        for (int c = 0; c < 4; ++c) {
            auto* arrow = Object("Arrow", &obj->transform())->GetComponent<engine::RectTransform>();
            arrow->anchoredPosition = {70.0f * static_cast<float>(c), 10.0f};
            regen->rtRegenArrow.push_back(arrow);
        }
        regen->efGorvathSkill.push_back(Object("Effect", &obj->transform()));
        obj->SetActive(true);
        Frames(1);
        regen->OnInit(*field);
    }
    float Y(std::size_t column) const { return regen->rtRegenArrow[column]->anchoredPosition.y; }

    PuxmGameRegenInfo* regen = nullptr;
};

TEST_F(RegenArrowsTest, ArrowsStepOneLinePerWallAndRefreshFromTheirOrigin) {
    EXPECT_FALSE(regen->efGorvathSkill[0]->activeSelf());
    EXPECT_FLOAT_EQ(regen->MoveValue(), 70.0f);
    regen->RegenArrowMove(2);
    regen->RegenArrowMove(2);
    regen->RegenArrowMove(7);  // no such column
    regen->RegenArrowMove(-1);
    EXPECT_FLOAT_EQ(Y(2), 10.0f - 140.0f);
    EXPECT_FLOAT_EQ(Y(1), 10.0f);
    regen->RegenArrowRefresh(14);
    for (std::size_t c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(Y(c), 10.0f - 140.0f) << c;
    // Another init drops the moves and puts the arrows back at y 10.
    regen->OnInit(*field);
    EXPECT_FLOAT_EQ(Y(2), 10.0f);
}

TEST_F(RegenArrowsTest, RegenLineEffectFollowsTheSkill) {
    regen->ShowGorvathSkillEffect(true);
    EXPECT_TRUE(regen->efGorvathSkill[0]->activeSelf());
    regen->ShowGorvathSkillEffect(false);
    EXPECT_FALSE(regen->efGorvathSkill[0]->activeSelf());
}

}  // namespace
}  // namespace tavor::test
