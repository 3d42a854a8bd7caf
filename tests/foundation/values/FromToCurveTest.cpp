/*
 * Pins the arithmetic of FromToCurve and the timing of the tasks it makes, which hand curve values
 * to a callback frame by frame. Evaluate is called directly. The routines run in a fixture that
 * advances its clock by hand before each step of the runner, so the number of frames and the value
 * in each one can be stated exactly.
 */
#include "foundation/values/FromToCurve.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tasks/TaskRunner.h"
#include "engine/Time.h"

namespace tavor {
namespace {

TEST(FromToCurveTest, BuiltInShapes) {
    EXPECT_FLOAT_EQ(FromToCurve::Default().Evaluate(0.5f), 0.5f);
    // The default shape eases in and out as 3t² − 2t³: at 0.25 that is 0.1875 − 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(FromToCurve::Default().Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(FromToCurve::DefaultLinear().Evaluate(0.25f), 0.25f);
    // The shapes hold their ends outside 0..1.
    EXPECT_FLOAT_EQ(FromToCurve::Default().Evaluate(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(FromToCurve::DefaultLinear().Evaluate(7.0f), 1.0f);
}

TEST(FromToCurveTest, EvaluateScalesTimeAndValue) {
    FromToCurve curve = FromToCurve::DefaultLinear();
    curve.from = 10.0f;
    curve.to = 20.0f;
    curve.duration = 2.0f;
    // 0.5 s of 2 s reads the shape at 0.25, so the result is 10 + 0.25 · (20 − 10) = 12.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 12.5f);
    curve.duration = 0.0f;  // the shape is read at 1 whatever the time
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 20.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-5.0f), 20.0f);
}

// Drives a runner by hand on frames of a fixed length.
class CurveTaskTest : public ::testing::Test {
protected:
    CurveTaskTest() : runner(time) {}

    // Starts `task` inside a first frame, then runs frames until it ends.
    int RunToEnd(engine::Task task, double frame, int maxFrames = 100) {
        // The frame has to begin before Start, because the task takes its first step inside Start
        // and already uses this frame's delta there.
        time.BeginFrame(frame);
        engine::TaskHandle handle = runner.Start(std::move(task));
        int frames = 1;
        while (runner.IsRunning(handle)) {
            // Turns a task that never ends into a failed test instead of a hang.
            if (frames >= maxFrames) {
                ADD_FAILURE() << "task still running after " << maxFrames << " frames";
                break;
            }
            time.BeginFrame(frame);
            runner.Tick();
            ++frames;
        }
        return frames;
    }

    // Has to stay above `runner`: members are built in declaration order, and the runner is
    // constructed from this clock.
    engine::Time time;
    engine::TaskRunner runner;
};

TEST_F(CurveTaskTest, ForwardRoutineCallsBackEachFrameThenEnds) {
    std::vector<float> values;
    std::vector<float> progress;
    int ends = 0;
    FromToCurve curve = FromToCurve::DefaultLinear();
    int frames = RunToEnd(curve.Routine(
                              time, [&](float p, float v) { progress.push_back(p), values.push_back(v); },
                              [&] { ++ends; }),
                          0.3);
    ASSERT_EQ(values.size(), 4u);  // elapsed 0.3, 0.6, 0.9, 1.2
    EXPECT_NEAR(values[0], 0.3f, 1e-5f);
    EXPECT_NEAR(values[2], 0.9f, 1e-5f);
    EXPECT_NEAR(values[3], 1.0f, 1e-5f);  // past the end the shape holds `to`
    EXPECT_NEAR(progress[1], 0.6f, 1e-5f);
    EXPECT_NEAR(progress[3], 1.0f, 1e-5f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(frames, 5);  // the end callback comes one frame after the last value
}

TEST_F(CurveTaskTest, ReverseRoutineEndsAtFrom) {
    std::vector<float> values;
    std::vector<float> progress;
    FromToCurve curve = FromToCurve::DefaultLinear();
    curve.from = 2.0f;
    curve.to = 4.0f;
    RunToEnd(curve.RoutineReserve(time, [&](float p, float v) { progress.push_back(p), values.push_back(v); }), 0.3);
    ASSERT_EQ(values.size(), 4u);
    // Progress runs from 1 down to 0 here, so after 0.3 s the value is 2 + 0.7 · (4 − 2) = 3.4.
    EXPECT_NEAR(values[0], 3.4f, 1e-5f);  // shape read at 1 − 0.3
    EXPECT_NEAR(values.back(), 2.0f, 1e-5f);
    EXPECT_NEAR(progress[0], 0.7f, 1e-5f);
    EXPECT_NEAR(progress.back(), 0.0f, 1e-5f);
}

TEST_F(CurveTaskTest, ScaledAndUnscaledClocks) {
    // Halves the delta the scaled routine sees: a frame of 0.25 s advances it by 0.125 and the
    // unscaled one by the full 0.25.
    time.SetTimeScale(0.5);
    std::vector<float> scaled;
    std::vector<float> unscaled;
    FromToCurve curve = FromToCurve::DefaultLinear();
    int scaledFrames = RunToEnd(curve.Routine(time, [&](float v) { scaled.push_back(v); }), 0.25);
    int unscaledFrames = RunToEnd(curve.UnscaledRoutine(time, [&](float v) { unscaled.push_back(v); }), 0.25);
    EXPECT_NEAR(scaled[0], 0.125f, 1e-5f);
    EXPECT_NEAR(unscaled[0], 0.25f, 1e-5f);
    EXPECT_EQ(scaled.size(), 9u);  // 0.125 steps until past 1.0
    // Elapsed time must pass the duration, not just reach it. The fourth frame lands on exactly
    // 1.0 and the fifth, at 1.25, gives the last value; the end takes a sixth frame.
    EXPECT_EQ(unscaled.size(), 5u);
    EXPECT_EQ(scaledFrames, 10);
    EXPECT_EQ(unscaledFrames, 6);
}

TEST_F(CurveTaskTest, ZeroDurationCallsBackOnceThenEnds) {
    FromToCurve curve = FromToCurve::Default();
    curve.duration = 0.0f;
    std::vector<float> values;
    int ends = 0;
    int frames = RunToEnd(curve.Routine(time, [&](float v) { values.push_back(v); }, [&] { ++ends; }), 0.1);
    // With no duration the first frame is already past the end, so the only value is `to`, and the
    // end callback follows in the second frame.
    EXPECT_EQ(values, std::vector<float>{1.0f});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(frames, 2);
}

TEST_F(CurveTaskTest, NoValueCallbackEndsAtOnceWithoutTheEndCallback) {
    int ends = 0;
    // An empty value callback finishes the task inside Start, hence a single frame.
    int frames = RunToEnd(FromToCurve::Default().Routine(time, FromToCurve::ValueCallback{}, [&] { ++ends; }), 0.1);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(ends, 0);
}

TEST_F(CurveTaskTest, TaskKeepsTheCurveItWasMadeFrom) {
    FromToCurve curve = FromToCurve::DefaultLinear();
    std::vector<float> values;
    // Started by hand, as RunToEnd leaves no gap between Start and the first Tick in which to
    // change the curve.
    time.BeginFrame(0.25);
    engine::TaskHandle handle = runner.Start(curve.Routine(time, [&](float v) { values.push_back(v); }));
    curve.to = 100.0f;
    curve.curve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 10 && runner.IsRunning(handle); ++i) {
        time.BeginFrame(0.25);
        runner.Tick();
    }
    EXPECT_FALSE(runner.IsRunning(handle));
    // Neither the new `to` nor the constant shape shows up: the task works on its own copy.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
}

}  // namespace
}  // namespace tavor
