/*
 * Checks tweens created through the static Tweens functions, which the engine's frames advance
 * until they complete or are killed. Tests create a tween, adjust it through chained setters, run
 * frames of mostly 0.25 s and compare the target's value with the one worked out from the elapsed
 * time. By default a completed tween is killed and no longer counted, while the handle held by the
 * test can still be asked about its state. Sequences take over the tweens added to them and drive
 * these themselves. Tweens bound to an object also end with that object.
 */
#include "engine/animation/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"

namespace tavor::engine {
namespace {

using testing::EngineTest;

// Compares axis by axis, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = engine().CreateObject("Piece");
    }
    Transform& t() { return object->transform(); }
    // n frames of `dt` seconds.
    void Run(int n, double dt = 0.25) { engine().RunFrames(n, dt); }

    GameObject* object = nullptr;
};

struct EaseCase {
    const char* name;
    Ease ease;
    float middle;  // value of a 0 -> 10 tween half way through
    // GoogleTest prints the row through this, so a failure shows its name.
    friend void PrintTo(const EaseCase& row, std::ostream* os) { *os << row.name; }
};

class TweenEaseTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEaseTest, ValueAtStartMiddleAndEnd) {
    const EaseCase& c = GetParam();
    int finished = 0;
    auto tween = Tweens::LocalMove(t(), Vector3{10, 0, 0}, 1.0);
    tween->SetEase(c.ease).OnComplete([&] { ++finished; });

    // Creating a tween does not move its target; the first frame does.
    EXPECT_FLOAT_EQ(t().localPosition.x, 0.0f);
    Run(2);  // 0.5 s
    EXPECT_NEAR(t().localPosition.x, c.middle, 1e-4);
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_EQ(finished, 0);
    Run(2);  // 1.0 s
    EXPECT_FLOAT_EQ(t().localPosition.x, 10.0f);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->IsActive());  // auto-killed
    Run(4);
    EXPECT_EQ(finished, 1);
    // The completed tween has also left the list of running ones.
    EXPECT_EQ(Tweens::Count(), 0u);
}

// InQuad gives 0.5² × 10 = 2.5. OutBounce is in its second arc half way: 0.765625 × 10. The lambda
// uses the row names as test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(Eases, TweenEaseTest,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear, 5.0f},
                                           EaseCase{"InQuad", Ease::InQuad, 2.5f},
                                           EaseCase{"OutBounce", Ease::OutBounce, 7.65625f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseTest, EveryEaseRunsFromZeroToOneAndOnlyBackAndElasticLeaveTheRange) {
    // Walks the enum by number, so an ease is covered only if its value lies between these two.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutElastic); ++e) {
        const Ease ease = static_cast<Ease>(e);
        SCOPED_TRACE(std::string(ToString(ease)));
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Input outside 0 to 1 is clamped, and NaN counts as the start.
        EXPECT_FLOAT_EQ(Evaluate(ease, -2.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(ease, 3.0f), 1.0f);
        EXPECT_FLOAT_EQ(Evaluate(ease, std::nanf("")), 0.0f);
        const std::string name(ToString(ease));
        // Whether an ease may leave the range is decided by its name, so an overshooting ease
        // without Back or Elastic in it would fail here.
        const bool overshoots = name.find("Back") != std::string::npos || name.find("Elastic") != std::string::npos;
        bool outside = false;
        for (int i = 1; i < 100; ++i) {
            const float v = Evaluate(ease, i / 100.0f);
            // The margin keeps rounding near 0 and 1 from counting as overshoot.
            if (v < -1e-6f || v > 1.0f + 1e-6f) outside = true;
        }
        EXPECT_EQ(outside, overshoots);
    }
    // Worked by hand: 1 - 0.5² = 0.75, 2 × 0.25² = 0.125 and 1 - 4 × 0.25³ = 0.9375.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.75f), 0.9375f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutBounce, 0.5f), 0.5f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

TEST_F(TweenTest, DestroyingTheOwnerKillsItsTweensWithoutTouchingTheTarget) {
    int finished = 0;
    auto scale = Tweens::Scale(t(), 2.0f, 1.0);
    scale->OnComplete([&] { ++finished; });
    // Bound to no object, so the destruction below must leave it running.
    auto value = Tweens::Value(0, 1, 1.0, [](float) {});
    Run(1);
    EXPECT_TRUE(Tweens::IsTweening(t()));
    engine().Destroy(object);
    EXPECT_TRUE(scale->IsActive());  // the destruction takes effect at the end of the frame
    Run(1);
    EXPECT_FALSE(scale->IsActive());
    EXPECT_FALSE(scale->IsPlaying());
    // Control calls on a dead tween do nothing (the target's memory is gone).
    scale->Restart();
    scale->Complete();
    scale->Goto(0.5);
    // Six frames in all make 1.5 s, enough for the 1-s value tween to end.
    Run(4);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(value->IsActive());  // ran to its end on its own
    EXPECT_TRUE(value->IsComplete());
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresFinishedOnce) {
    int finished = 0;
    auto tween = Tweens::LocalMove(t(), Vector3{0, 4, 0}, 2.0);
    tween->SetDelay(1.0).OnComplete([&] { ++finished; });
    Run(1);
    // Only 0.25 s of the 1-s delay has passed; Complete skips the rest of it as well as the whole
    // duration.
    tween->Complete();
    EXPECT_FLOAT_EQ(t().localPosition.y, 4.0f);
    EXPECT_EQ(finished, 1);
    tween->Complete();
    // Neither a second Complete nor a Kill that asks for completion may raise the event again.
    tween->Kill(true);
    Run(10);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, DegenerateSettingsAreTamed) {
    int finished = 0;
    auto instant = Tweens::Scale(t(), 3.0f, 0.0);  // no length: ends at the first advance
    instant->OnComplete([&] { ++finished; });
    // A NaN duration and a negative delay become 0, and zero loops become one, so the tween still
    // runs and ends in a single frame.
    auto odd = Tweens::LocalMove(t(), Vector3{2, 0, 0}, std::nan(""));
    odd->SetDelay(-5).SetLoops(0);
    EXPECT_DOUBLE_EQ(odd->duration(), 0.0);
    EXPECT_DOUBLE_EQ(odd->delay(), 0.0);
    EXPECT_EQ(odd->loops(), 1);
    Run(1);
    EXPECT_EQ(t().localScale, (Vector3{3, 3, 3}));
    EXPECT_FLOAT_EQ(t().localPosition.x, 2.0f);
    EXPECT_EQ(finished, 1);
    auto endless = Tweens::Value(0, 1, 0.5, [](float) {});
    endless->SetLoops(-1);
    // Endless loops have no total length, so the loop count cannot be used to work out where they
    // end.
    EXPECT_TRUE(std::isinf(endless->Duration()));
    endless->Goto(1e300);  // beyond any end: clamped, no overflow
    EXPECT_TRUE(std::isfinite(endless->Elapsed()));
    endless->Complete();  // ends the loop it is in
    EXPECT_TRUE(endless->IsComplete());
    EXPECT_FALSE(endless->IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsAndNeverFinishes) {
    int finished = 0;
    auto tween = Tweens::LocalMove(t(), Vector3{8, 0, 0}, 1.0);
    tween->OnComplete([&] { ++finished; });
    Run(2);
    // Kills by target and returns how many tweens were hit. The target stays half way at 4 and no
    // completion is raised.
    EXPECT_EQ(Tweens::Kill(t()), 1);
    Run(4);
    EXPECT_FLOAT_EQ(t().localPosition.x, 4.0f);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(Tweens::IsTweening(t()));
}

struct LoopCase {
    const char* name;
    // The number of runs in all, not of repeats; -1 loops for ever.
    int loops;
    LoopType type;
    std::vector<float> seen;  // x after each 0.25-s frame, 0 -> 4 over 0.5 s
    friend void PrintTo(const LoopCase& row, std::ostream* os) { *os << row.name; }
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsRestartOrRunBack) {
    const LoopCase& c = GetParam();
    int finished = 0;
    auto tween = Tweens::LocalMove(t(), Vector3{4, 0, 0}, 0.5);
    tween->SetLoops(c.loops, c.type).OnComplete([&] { ++finished; });
    for (size_t i = 0; i < c.seen.size(); ++i) {
        Run(1);
        EXPECT_FLOAT_EQ(t().localPosition.x, c.seen[i]) << "after frame " << i + 1;
    }
    // An endless tween never completes, so its handler must not be called.
    EXPECT_EQ(finished, c.loops < 0 ? 0 : 1);
}

// On a loop's boundary Restart already shows the start of the next run: at 0.5 s x is 0, not 4.
// Only the last run shows its end. Yoyo turns round instead, so two runs end at 0 and stay there.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(LoopCase{"RestartTwice", 2, LoopType::Restart, {2, 0, 2, 4, 4}},
                      LoopCase{"YoyoTwice", 2, LoopType::Yoyo, {2, 4, 2, 0, 0}},
                      LoopCase{"YoyoForever", -1, LoopType::Yoyo, {2, 4, 2, 0, 2, 4, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
    auto tween = Tweens::LocalMove(t(), Vector3{10, 0, 0}, 1.0);
    tween->SetDelay(0.5);
    Run(1);
    t().localPosition.x = 6;  // moved during the delay
    Run(1);
    EXPECT_FLOAT_EQ(t().localPosition.x, 6.0f);
    Run(2);
    // The tween runs from 6 to 10, so half way is 6 + 4 × 0.5 = 8. A start read at creation would
    // give 5.
    EXPECT_FLOAT_EQ(t().localPosition.x, 8.0f);
    EXPECT_FLOAT_EQ(tween->startValue().x, 6.0f);
}

TEST_F(TweenTest, BackwardsFromTheEndReturnsToTheStartAndFinishesThere) {
    int finished = 0;
    auto tween = Tweens::LocalMove(t(), Vector3{4, 0, 0}, 1.0);
    // Without auto-kill off, the tween would be dead after its first end and could not be played
    // backwards or restarted.
    tween->SetAutoKill(false).OnComplete([&] { ++finished; });
    Run(4);
    EXPECT_EQ(finished, 1);
    tween->PlayBackwards();
    Run(1);
    EXPECT_FLOAT_EQ(t().localPosition.x, 3.0f);
    Run(3);
    EXPECT_FLOAT_EQ(t().localPosition.x, 0.0f);
    // Reaching the start while running backwards counts as a finish too.
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(tween->IsBackwards());
    // Restart goes forwards again, delay included.
    tween->SetDelay(0.25);
    tween->Restart();
    // This frame is used up by the delay; the next two give half of the 1-s run.
    Run(1);
    EXPECT_FLOAT_EQ(t().localPosition.x, 0.0f);
    Run(2);
    EXPECT_FLOAT_EQ(t().localPosition.x, 2.0f);
}

TEST_F(TweenTest, RewindShowsTheStartAndPauses) {
    auto tween = Tweens::LocalMove(t(), Vector3{4, 0, 0}, 1.0);
    Run(2);
    tween->Rewind();
    EXPECT_FLOAT_EQ(t().localPosition.x, 0.0f);
    Run(2);
    EXPECT_FLOAT_EQ(t().localPosition.x, 0.0f);
    EXPECT_FALSE(tween->IsPlaying());
    // Rewind left it paused but alive, so Play runs it again from the start: a quarter of 4 is 1.
    tween->Play();
    Run(1);
    EXPECT_FLOAT_EQ(t().localPosition.x, 1.0f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    // With scale 0 the engine's scaled time stands still, which separates the two tweens
    // completely.
    engine().time().SetTimeScale(0);
    auto scaled = Tweens::Value(0, 1, 1.0, [](float) {});
    auto unscaled = Tweens::Value(0, 1, 1.0, [](float) {});
    unscaled->SetUpdate(true);
    Run(4);
    EXPECT_TRUE(unscaled->IsComplete());
    EXPECT_FALSE(scaled->IsComplete());
    EXPECT_DOUBLE_EQ(scaled->Elapsed(), 0.0);
}

TEST_F(TweenTest, OtherTargetsTakeTheirValues) {
    auto* image = object->AddComponent<Image>();
    auto* group = object->AddComponent<CanvasGroup>();
    auto* rect = object->AddComponent<RectTransform>();
    GameObject* child = engine().CreateObject("Child", &t());
    // Gives the parent an offset and a scale, so that world and local positions of the child
    // differ: (14 - 10) / 2 = 2.
    t().localPosition = {10, 0, 0};
    t().localScale = {2, 2, 2};
    Tweens::Fade(*image, 0.0f, 1.0);
    Tweens::Fade(*group, 0.5f, 1.0);
    Tweens::ToColor(*object->AddComponent<Text>(), Color(1, 0, 0, 1), 1.0);
    Tweens::AnchorPos(*rect, Vector2{100, 50}, 1.0);
    // Turns the parent while the child moves. A local target fixed at the start would end up at
    // world (10, 4), so the move has to follow the parent as it is now.
    Tweens::LocalRotate(t(), Vector3{0, 0, 90}, 1.0);
    Tweens::Move(child->transform(), Vector3{14, 0, 0}, 1.0);  // world: local 2
    Run(2);
    // Half way through: opacity 1 → 0 gives 0.5, and 1 → 0.5 gives 0.75.
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
    EXPECT_FLOAT_EQ(object->GetComponent<Text>()->color.r, 0.5f);
    EXPECT_EQ(rect->anchoredPosition, (Vector2{50, 25}));
    EXPECT_FLOAT_EQ(t().localEulerAngles.z, 45.0f);
    Run(2);
    EXPECT_NEAR(child->transform().position().x, 14.0f, 1e-4);
    EXPECT_NEAR(child->transform().position().y, 0.0f, 1e-4);
}

TEST_F(TweenTest, SequencePlaysItsItemsInOrder) {
    std::vector<std::string> events;
    auto* group = object->AddComponent<CanvasGroup>();
    auto first = Tweens::LocalMove(t(), Vector3{4, 0, 0}, 0.5);
    first->OnComplete([&] { events.push_back("first"); });
    auto seq = Tweens::NewSequence();
    seq->Append(first)
        .Append(Tweens::LocalMove(t(), Vector3{4, 4, 0}, 0.5))
        .Join(Tweens::Fade(*group, 0.0f, 0.5))
        .AppendInterval(0.25)
        .AppendCallback([&] { events.push_back("callback"); });
    seq->OnComplete([&] { events.push_back("sequence"); });
    // 0.5 for the first move, 0.5 for the second with the fade beside it, and 0.25 of waiting. The
    // callback takes no time.
    EXPECT_DOUBLE_EQ(seq->Duration(), 1.25);
    EXPECT_EQ(Tweens::Count(), 1u);  // the children are the sequence's
    // A target is found even when its tween sits inside a sequence.
    EXPECT_TRUE(Tweens::IsTweening(*group));
    first->PlayForward();            // driven by the sequence only

    Run(1);
    ExpectNear(t().localPosition, {2, 0, 0});
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);  // not reached yet
    Run(1);
    EXPECT_EQ(events, (std::vector<std::string>{"first"}));
    Run(1);
    // 0.75 s: the second move reads its start when it is reached, so it goes from (4, 0) and not
    // from the origin. The joined fade is half way as well.
    ExpectNear(t().localPosition, {4, 2, 0});
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    Run(2);
    ExpectNear(t().localPosition, {4, 4, 0});
    // At 1.25 s the callback at the very end still runs, and before the sequence reports its own
    // completion.
    EXPECT_EQ(events, (std::vector<std::string>{"first", "callback", "sequence"}));
    EXPECT_FALSE(first->IsActive());  // killed with the sequence
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, SequenceCompleteShowsEveryItemsEndAndKillingItStopsTheChildren) {
    int callbacks = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::LocalMove(t(), Vector3{4, 0, 0}, 0.5))
        .Append(Tweens::Scale(t(), 3.0f, 0.5))
        .AppendCallback([&] { ++callbacks; });
    // No frame has run yet, so Complete must start and end each item itself, the callback
    // included.
    seq->Complete();
    EXPECT_EQ(t().localPosition, (Vector3{4, 0, 0}));
    EXPECT_EQ(t().localScale, (Vector3{3, 3, 3}));
    EXPECT_EQ(callbacks, 1);

    // Undoes the first sequence's scale so that the next tween starts from 1.
    t().localScale = {1, 1, 1};
    auto second = Tweens::NewSequence();
    auto child = Tweens::Scale(t(), 2.0f, 1.0);
    second->Append(child);
    Run(2);
    second->Kill();
    EXPECT_FALSE(child->IsActive());
    Run(2);
    // Half way from 1 to 2, and unchanged by the frames after the kill.
    EXPECT_FLOAT_EQ(t().localScale.x, 1.5f);
}

TEST_F(TweenTest, LoopedSequenceFinishesTheLoopItLeaves) {
    std::vector<float> ends;
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::Value(0, 1, 0.5, [](float) {}))
        .AppendCallback([&] { ends.push_back(static_cast<float>(seq->Elapsed())); });
    seq->SetLoops(3);
    // Frames of 0.3 s step over the loop ends at 0.5 and 1.0 s instead of landing on them, so a
    // callback at the end of a loop could be missed or run twice.
    Run(2, 0.3);  // 0.6: past the first end
    EXPECT_EQ(ends.size(), 1u);
    Run(2, 0.3);  // 1.2: past the second end
    EXPECT_EQ(ends.size(), 2u);
    Run(1, 0.3);
    EXPECT_EQ(ends.size(), 3u);
    EXPECT_TRUE(seq->IsComplete());
}

// Takes the pointer by value, so the tween object stays alive while the task is suspended. `done`
// must outlive the task.
Task AwaitTween(std::shared_ptr<Tween> tween, bool& done) {
    co_await tween->WaitForCompletion();
    done = true;
}

TEST_F(TweenTest, ATaskWaitsUntilTheTweenFinishes) {
    bool done = false;
    auto tween = Tweens::Scale(t(), 0.0f, 1.0);
    // Tasks are started from a component, and the Image serves here as nothing more than that
    // host.
    auto* host = object->AddComponent<Image>();
    host->StartTask(AwaitTween(tween, done));
    Run(3);
    EXPECT_FALSE(done);
    ASSERT_TRUE(engine().RunUntil([&] { return done; }, 10, 0.25));
    EXPECT_FLOAT_EQ(t().localScale.x, 0.0f);
}

TEST_F(TweenTest, ResettingTheEngineKillsScheduledTweens) {
    auto tween = Tweens::Value(0, 1, 1.0, [](float) {});
    // Resets the engine in the middle of a test: tweens scheduled earlier must not carry over into
    // the next one.
    Engine::ResetForTests();
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(Tweens::Count(), 0u);
    auto next = Tweens::Value(0, 1, 0.5, [](float) {});
    // Fetched afresh after the reset. 2 × 0.25 s is exactly the new tween's length, so scheduling
    // works again.
    Engine::Instance().RunFrames(2, 0.25);
    EXPECT_TRUE(next->IsComplete());
}

}  // namespace
}  // namespace tavor::engine
