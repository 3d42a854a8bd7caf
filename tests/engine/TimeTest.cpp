#include "engine/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tavor::engine {

// Runs the fixed steps a loop would run after each frame; returns how many.
static int RunFixedSteps(Time& t, std::vector<double>* deltasSeen = nullptr) {
    int ran = 0;
    for (int due = t.FixedStepsDue(); due > 0; --due) {
        t.BeginFixedStep();
        if (deltasSeen) deltasSeen->push_back(t.deltaTime());
        t.EndFixedStep();
        ++ran;
    }
    return ran;
}

TEST(TimeTest, FrameAdvancesScaledAndUnscaledClocks) {
    Time t;
    EXPECT_EQ(t.frame(), 0);
    t.SetTimeScale(0.5);
    t.BeginFrame(0.2);
    t.BeginFrame(0.2);
    EXPECT_EQ(t.frame(), 2);
    EXPECT_DOUBLE_EQ(t.deltaTime(), 0.1);
    EXPECT_DOUBLE_EQ(t.unscaledDeltaTime(), 0.2);
    EXPECT_DOUBLE_EQ(t.time(), 0.2);
    EXPECT_DOUBLE_EQ(t.unscaledTime(), 0.4);
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup(), 0.4);
}

TEST(TimeTest, MaximumDeltaCapsTheScaledStepOnly) {
    Time t;
    t.BeginFrame(2.0);
    EXPECT_DOUBLE_EQ(t.deltaTime(), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(t.unscaledDeltaTime(), 2.0);
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup(), 2.0);
    t.SetMaximumDeltaTime(0.1);
    t.SetTimeScale(4);
    t.BeginFrame(0.05);
    EXPECT_DOUBLE_EQ(t.deltaTime(), 0.1);
}

TEST(TimeTest, BadInputsAreNeutral) {
    Time t;
    t.BeginFrame(-1);
    t.BeginFrame(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(t.frame(), 2);
    EXPECT_EQ(t.time(), 0);
    t.SetTimeScale(-3);
    EXPECT_EQ(t.timeScale(), 0);
    t.SetFixedDeltaTime(0);
    t.SetFixedDeltaTime(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(t.fixedDeltaTime(), 0.02);
    t.SetMaximumDeltaTime(-1);
    EXPECT_DOUBLE_EQ(t.maximumDeltaTime(), 1.0 / 3.0);
}

TEST(TimeTest, FixedStepsOverOneSecondOfUnevenFramesAreExactlyFifty) {
    Time t;
    int total = 0;
    std::vector<int> perFrame;
    for (double d : {0.3, 0.3, 0.3, 0.1}) {
        t.BeginFrame(d);
        perFrame.push_back(RunFixedSteps(t));
        total += perFrame.back();
    }
    EXPECT_EQ(total, 50);
    EXPECT_EQ(perFrame, (std::vector<int>{15, 15, 15, 5}));
    EXPECT_DOUBLE_EQ(t.fixedTime(), 1.0);
}

TEST(TimeTest, FixedStepsDoNotDriftOverLongRuns) {
    Time t;
    int total = 0;
    // 6000 frames of 1/60 s: 100 s, exactly 5000 steps.
    for (int i = 0; i < 6000; ++i) {
        t.BeginFrame(1.0 / 60.0);
        total += RunFixedSteps(t);
    }
    EXPECT_EQ(total, 5000);
}

TEST(TimeTest, InsideAFixedStepDeltaAndTimeReadTheFixedValues) {
    Time t;
    t.BeginFrame(0.05);
    std::vector<double> deltas;
    EXPECT_EQ(t.FixedStepsDue(), 2);
    t.BeginFixedStep();
    EXPECT_TRUE(t.inFixedStep());
    EXPECT_DOUBLE_EQ(t.deltaTime(), 0.02);
    EXPECT_DOUBLE_EQ(t.time(), 0.02);
    t.EndFixedStep();
    EXPECT_FALSE(t.inFixedStep());
    EXPECT_DOUBLE_EQ(t.deltaTime(), 0.05);
    EXPECT_DOUBLE_EQ(t.time(), 0.05);
    EXPECT_EQ(t.FixedStepsDue(), 1);
}

TEST(TimeTest, TimeScaleSlowsFixedStepsAndChangingTheLengthKeepsFixedTime) {
    Time t;
    t.SetTimeScale(0.5);
    t.BeginFrame(0.2);  // 0.1 scaled
    EXPECT_EQ(RunFixedSteps(t), 5);
    t.SetFixedDeltaTime(0.05);
    EXPECT_DOUBLE_EQ(t.fixedTime(), 0.1);
    t.BeginFrame(0.2);  // 0.2 scaled
    EXPECT_EQ(RunFixedSteps(t), 2);
    EXPECT_DOUBLE_EQ(t.fixedTime(), 0.2);
}

}  // namespace tavor::engine
