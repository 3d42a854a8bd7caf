/*
 * Pins how WeightCurve scales its shape by speed, weight and offset, and how its tasks report
 * values over time. The task tests step a clock and a runner by hand, one frame at a time, so
 * values and frame counts are exact.
 */
#include "foundation/values/WeightCurve.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tasks/TaskRunner.h"
#include "engine/Time.h"

namespace tavor {
namespace {

TEST(WeightCurveTest, EvaluateScalesTheShape) {
    WeightCurve curve = WeightCurve::DefaultLinear();
    curve.speed = 2.0f;
    curve.weight = 10.0f;
    curve.offset = 1.0f;
    // The shape is read at 0.25 · 2 = 0.5, which gives 0.5 · 10 + 1 = 6. At 3.0 it holds its end,
    // so the result stays at 10 + 1 = 11.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 6.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 11.0f);
    EXPECT_FLOAT_EQ(WeightCurve::Default().Evaluate(0.25f), 0.15625f);
    curve.curve.reset();
    // Without a shape only the offset is left.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 1.0f);
}

class WeightCurveTaskTest : public ::testing::Test {
protected:
    WeightCurveTaskTest() : runner(time) {}

    int RunToEnd(engine::Task task, double frame, int maxFrames = 100) {
        // Start runs the task's first step, so the frame it belongs to must have begun already;
        // that is why the count starts at 1.
        time.BeginFrame(frame);
        engine::TaskHandle handle = runner.Start(std::move(task));
        int frames = 1;
        while (runner.IsRunning(handle)) {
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

    // Declared before `runner`, which takes it in its constructor.
    engine::Time time;
    engine::TaskRunner runner;
};

TEST_F(WeightCurveTaskTest, RoutineRunsOverOneOverSpeed) {
    WeightCurve curve = WeightCurve::DefaultLinear();
    curve.speed = 2.0f;  // span 0.5 s
    std::vector<float> progress;
    std::vector<float> values;
    int ends = 0;
    int frames = RunToEnd(
        curve.Routine(time, [&](float p, float v) { progress.push_back(p), values.push_back(v); }, [&] { ++ends; }),
        0.2);
    ASSERT_EQ(values.size(), 3u);  // elapsed 0.2, 0.4, 0.6
    // Speed turns time into progress: 0.2 s · 2 = 0.4.
    EXPECT_NEAR(values[0], 0.4f, 1e-5f);
    EXPECT_NEAR(values[2], 1.0f, 1e-5f);
    EXPECT_NEAR(progress[1], 0.8f, 1e-5f);
    EXPECT_NEAR(progress[2], 1.0f, 1e-5f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(frames, 4);
}

TEST_F(WeightCurveTaskTest, NegativeSpeedOnlyCallsTheEnd) {
    WeightCurve curve = WeightCurve::Default();
    curve.speed = -1.0f;
    int values = 0;
    int ends = 0;
    int frames = RunToEnd(curve.Routine(time, [&](float) { ++values; }, [&] { ++ends; }), 0.1);
    // No value is sent at all, and the end callback comes within Start instead of one frame after
    // a last value.
    EXPECT_EQ(values, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(frames, 1);
}

TEST_F(WeightCurveTaskTest, UnscaledRoutineIgnoresTimeScale) {
    // A stopped clock gives scaled deltas of 0, so a routine on scaled time would never get to its
    // end.
    time.SetTimeScale(0.0);
    std::vector<float> values;
    RunToEnd(WeightCurve::DefaultLinear().UnscaledRoutine(time, [&](float v) { values.push_back(v); }), 0.5);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, 1.0f}));
}

}  // namespace
}  // namespace tavor
