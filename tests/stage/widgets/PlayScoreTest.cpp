/*
 * Checks the score number that counts up to its goal over one second of engine time. Tests set a
 * start value, add to it and step frames by hand, comparing the counted value, the text and
 * IsUpdatedScore. The layout test covers where the text stands and when it is shown.
 */
#include "stage/widgets/PlayScore.h"

#include <gtest/gtest.h>

#include "stage/widgets/WidgetFixture.h"

namespace tavor::test {
namespace {

class PlayScoreTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        auto* obj = Make("Score");
        score = obj->AddComponent<PlayScore>();
        text = MakeText("Text", &obj->transform());
        score->textScore = text;
    }
    PlayScore* score = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(PlayScoreTest, AnAdditionDuringTheCountRestartsTheSecondFromTheValueShown) {
    score->SetScore(100);
    EXPECT_EQ(text->text, "100");
    score->AddScore(50);
    Frames(25);  // half a second
    EXPECT_NEAR(score->curScore, 125.0f, 0.01f);
    // The count is at 125 on its way from 100 to 150. The new addition raises the goal to 200 and
    // starts a fresh second from 125, so 25 frames later it stands at 125 + 75 / 2 = 162.5.
    score->AddScore(50);
    EXPECT_NEAR(score->startScore, 125.0f, 0.01f);
    EXPECT_EQ(score->goalScore, 200.0f);
    Frames(25);
    EXPECT_NEAR(score->curScore, 162.5f, 0.01f);
    EXPECT_EQ(text->text, "162");
    // 49 frames since the restart, or 0.98 s, so the count is not done; two more finish it.
    Frames(24);
    EXPECT_FALSE(score->IsUpdatedScore());
    Frames(2);
    EXPECT_TRUE(score->IsUpdatedScore());
    EXPECT_EQ(score->curScore, 200.0f);
    EXPECT_EQ(text->text, "200");
}

TEST_F(PlayScoreTest, AddingZeroChangesNothingAlsoNotTheStart) {
    score->SetScore(0);
    score->AddScore(100);
    Frames(10);
    const float start = score->startScore;
    const float shown = score->curScore;
    score->AddScore(0);
    EXPECT_EQ(score->startScore, start);
    EXPECT_EQ(score->goalScore, 100.0f);
    EXPECT_EQ(score->curScore, shown);
    Frames(1);
    // One frame adds 100 * 0.02 = 2; a restart from the shown value would have slowed the count.
    EXPECT_NEAR(score->curScore - shown, 100.0f * Frame, 0.01f);  // the same rate
}

TEST_F(PlayScoreTest, ANegativeAdditionLandsInTheNextFrame) {
    score->SetScore(500);
    score->AddScore(-200);
    // The addition alone does not move the number; the next frame takes it to 300 with no count
    // down.
    EXPECT_EQ(score->curScore, 500.0f);
    Frames(1);
    EXPECT_TRUE(score->IsUpdatedScore());
    EXPECT_EQ(text->text, "300");
}

TEST_F(PlayScoreTest, AFrozenClockHoldsTheCount) {
    score->SetScore(0);
    score->AddScore(100);
    engine::Engine::Instance().time().SetTimeScale(0.0);
    Frames(10);
    EXPECT_EQ(score->curScore, 0.0f);
    engine::Engine::Instance().time().SetTimeScale(1.0);
    // The frozen frames did not use up any of the second, so the full 51 frames are needed.
    Frames(51);
    EXPECT_TRUE(score->IsUpdatedScore());
}

TEST_F(PlayScoreTest, PlacesTheTextForEachLayoutAndHidesIt) {
    score->ShowWithGauge();
    EXPECT_EQ(text->transform().localPosition, PlayScore::WithGaugePosition);
    EXPECT_TRUE(text->gameObject().activeSelf());
    score->Hide();
    EXPECT_FALSE(text->gameObject().activeSelf());
    // Both Show calls also switch the text back on, so no separate step is needed after Hide.
    score->ShowOnlyScore();
    EXPECT_EQ(text->transform().localPosition, (engine::Vector3{110.67f, -9.7f, 0.0f}));
    EXPECT_TRUE(text->gameObject().activeSelf());
}

TEST_F(PlayScoreTest, CountsWithoutAText) {
    // The text reference is optional: the count has to run without it.
    score->textScore = {};
    score->SetScore(10);
    score->AddScore(10);
    Frames(51);
    EXPECT_TRUE(score->IsUpdatedScore());
    EXPECT_EQ(score->curScore, 20.0f);
}

}  // namespace
}  // namespace tavor::test
