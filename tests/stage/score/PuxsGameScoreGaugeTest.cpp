/*
 * Checks the gauge's top score on its own, then the gauge inside a score widget built by
 * ScoreFixture. A test loads the goals, calls OnInit with the gauge length, sets scores and runs
 * frames; the fill moves towards score / maxScore and stars light as it passes their goals.
 * LoadStage has to come before OnInit, which reads the goals. Most figures below rest on goals up
 * to 3000, which give a top score of 3149.
 */
#include "stage/score/PuxsGameScoreGauge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "stage/score/ScoreFixture.h"

namespace tavor::test {
namespace {

struct MaxScoreCase {
    std::string name;
    std::vector<std::int32_t> goals;
    std::int32_t maxScore;
};
void PrintTo(const MaxScoreCase& c, std::ostream* os) { *os << c.name; }

class GaugeMaxScoreTest : public ::testing::TestWithParam<MaxScoreCase> {};

// The float nearest to 1.05 lies just below it. 3000 times it rounds to about 3149.9998, which is
// cut to 3149, while 10000 times it rounds to 10500 exactly. Computing in double would change such
// results.
TEST_P(GaugeMaxScoreTest, IsTheLastGoalTimesOnePointOFiveInSinglePrecision) {
    EXPECT_EQ(PuxsGameScoreGauge::MaxScoreOf(GetParam().goals), GetParam().maxScore);
}

INSTANTIATE_TEST_SUITE_P(Goals, GaugeMaxScoreTest,
                         ::testing::Values(MaxScoreCase{"ThreeStars", {1000, 2000, 3000}, 3149},
                                           MaxScoreCase{"TenThousand", {10000}, 10500},
                                           MaxScoreCase{"NoGoals", {}, 0}),
                         [](const auto& info) { return info.param.name; });

class GaugeTest : public ScoreFixture<PuxsGameScore> {
protected:
    float X(int i) const { return Point(i)->RectTransform()->anchoredPosition.x; }
};

TEST_F(GaugeTest, SetUpPlacesTheStarsAtTheirShareOfTheGauge) {
    LoadStage({1000, 2000, 3000});
    widget->OnInit(350);
    EXPECT_EQ(gauge->maxScore, 3149);
    EXPECT_TRUE(gauge->gameObject().activeSelf());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The first star lands at 1000 / 3149 * 350, about 111.1, instead of its template x of
        // 100. The height of 12 stays.
        EXPECT_EQ(X(i), static_cast<float>(1000 * (i + 1)) / 3149.0f * 350.0f);
        EXPECT_EQ(Point(i)->RectTransform()->anchoredPosition.y, 12.0f);
        EXPECT_EQ(Point(i)->GoalScore, 1000 * (i + 1));
        EXPECT_TRUE(Point(i)->blankObj.Get()->activeSelf());
        EXPECT_FALSE(Point(i)->IsAchieved());
    }
    EXPECT_EQ(gauge->Fill(), 0.0f);
}

TEST_F(GaugeTest, AnotherLengthScalesTheTemplatePositions) {
    // Twice the template's length of 350 doubles the x positions, 100 to 200 and 300 to 600, and
    // the widths.
    gauge->SetGaugeLength(700);
    EXPECT_EQ(X(0), 200.0f);
    EXPECT_EQ(X(2), 600.0f);
    EXPECT_EQ(Point(0)->RectTransform()->sizeDelta.x, 700.0f);
    EXPECT_EQ(gauge->gameObject().GetComponent<engine::RectTransform>()->sizeDelta.x, 700.0f);
    LoadStage({1000, 2000, 3000});
    widget->OnInit(700);
    EXPECT_EQ(X(1), 2000.0f / 3149.0f * 700.0f);
    // A second set-up starts from the template position, not the last one.
    gauge->SetGaugeLength(350);
    EXPECT_EQ(X(0), 100.0f);
}

TEST_F(GaugeTest, AFrameThatPassesTwoGoalsLightsOneStarAFrame) {
    LoadStage({1000, 1500, 3000});
    widget->OnInit(350);
    Score(950);
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(Lit(), 0);
    std::vector<engine::Vector3> finished;
    gauge->OnFinished.AddListener([&](engine::Vector3 p) { finished.push_back(p); });
    // Score takes its first step at once, with the last frame's time, so the long frame has to run
    // before it.
    Frames(1, 0.3);  // the next step grows by 661: past both 1000 and 1500
    Score(1600);
    EXPECT_EQ(Lit(), 1);
    EXPECT_EQ(gauge->Fill(), 1600.0f / 3149.0f);
    Frames(1, 0.3);
    EXPECT_EQ(Lit(), 2);
    EXPECT_TRUE(finished.empty());
    // The run ends only in a frame that has no further star to light, and OnFinished is raised
    // then.
    Frames(1, 0.3);
    EXPECT_FALSE(gauge->IsAnimating());
    EXPECT_FALSE(Point(2)->IsAchieved());
    EXPECT_EQ(StarSounds(), 2);
    ASSERT_EQ(finished.size(), 1u);
    // The fill image's left edge at -175 plus the filled width of about 177.8, so x is about 2.8.
    EXPECT_FLOAT_EQ(finished[0].x, -175.0f + 1600.0f / 3149.0f * 350.0f);
    EXPECT_EQ(gauge->OnFinished.ListenerCount(), 0u);
}

TEST_F(GaugeTest, FillsSevenTenthsOfAFullGaugeASecond) {
    LoadStage({1000, 2000, 3000});
    widget->OnInit(350);
    Score(2100);
    Frames(40);  // 0.8 s: 0.56 of the gauge
    // 0.56 of 3149 is about 1763, past the first goal but not the second. The tolerance is wider
    // than one frame's growth of 0.014.
    EXPECT_NEAR(gauge->Fill(), 0.56f, 0.02f);
    EXPECT_EQ(Lit(), 1);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Lit(), 2);
    EXPECT_EQ(StarSounds(), 2);
}

TEST_F(GaugeTest, ANewScoreContinuesFromTheFillAndLightsNoStarTwice) {
    LoadStage({1000, 2000, 3000});
    widget->OnInit(350);
    int raised = 0;
    gauge->OnFinished.AddListener([&](engine::Vector3) { ++raised; });
    Score(1500);
    // 0.6 s fills 0.42, about 1322: the first star is lit and the run to 1500 is still going.
    Frames(30);
    ASSERT_EQ(Lit(), 1);
    const float fill = gauge->Fill();
    Score(3100);
    EXPECT_GE(gauge->Fill(), fill);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Lit(), 3);
    EXPECT_EQ(StarSounds(), 3);
    EXPECT_EQ(raised, 1);  // the restart ended the first run unfinished
    Score(3140);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(raised, 1);  // listeners are dropped after a raise
    EXPECT_EQ(StarSounds(), 3);
}

TEST_F(GaugeTest, TheFixedSettingLightsEveryReachedStarAtOnceAndOnlyOnce) {
    LoadStage({1000, 2000, 3000});
    widget->OnInit(350);
    // Only the play score changes here; SetFixedScore reads it and fills the gauge without a run.
    SetPlayScore(2500);
    widget->SetFixedScore();
    EXPECT_EQ(gauge->Fill(), 2500.0f / 3149.0f);
    EXPECT_EQ(Lit(), 2);
    EXPECT_EQ(StarSounds(), 2);
    EXPECT_FALSE(gauge->IsAnimating());
    Score(3100);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Lit(), 3);
    EXPECT_EQ(StarSounds(), 3);
}

// The third point has no goal, so its unlit star is hidden and even a score far above the top of
// 2100 cannot light it.
TEST_F(GaugeTest, FewerGoalsThanPointsLeaveTheRestOut) {
    LoadStage({1000, 2000});
    widget->OnInit(350);
    EXPECT_EQ(gauge->maxScore, 2100);
    EXPECT_FALSE(Point(2)->blankObj.Get()->activeSelf());
    Score(5000);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Lit(), 2);
    EXPECT_FALSE(Point(2)->IsAchieved());
    EXPECT_EQ(StarSounds(), 2);
}

// With a top score of 0 there is no scale to divide by, so the gauge hides itself and must stay
// still.
TEST_F(GaugeTest, NoGoalsGiveNoGauge) {
    LoadStage({});
    widget->OnInit(350);
    EXPECT_EQ(gauge->maxScore, 0);
    EXPECT_FALSE(gauge->gameObject().activeSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Point(i)->blankObj.Get()->activeSelf());
        EXPECT_FALSE(Point(i)->IsAchieved());
    }
    // Even shown by hand, it neither animates nor lights.
    gauge->gameObject().SetActive(true);
    Score(500);
    widget->SetFixedScore();
    EXPECT_FALSE(gauge->IsAnimating());
    EXPECT_EQ(Lit(), 0);
    EXPECT_EQ(gauge->Fill(), 0.0f);
    Frames(60);
    EXPECT_EQ(widget->playScore.Get()->curScore, 500.0f);  // the number still counts
}

TEST_F(GaugeTest, WithoutAStageNothingMoves) {
    widget->OnInit(350);
    Score(500);
    EXPECT_FALSE(gauge->IsAnimating());
    EXPECT_EQ(gauge->maxScore, 0);
}

TEST_F(GaugeTest, AHiddenGaugeDoesNotAnimate) {
    LoadStage({1000, 2000, 3000});
    widget->OnInit(350);
    // Hidden after a normal set-up, so only its being inactive keeps the run from starting.
    gauge->gameObject().SetActive(false);
    Score(1500);
    EXPECT_FALSE(gauge->IsAnimating());
    EXPECT_EQ(Lit(), 0);
}

}  // namespace
}  // namespace tavor::test
