/*
 * Exercises the notification types and everything that can end a subscription: disposal,
 * completion, the death of the source, a Lifetime ending and a TaskRunner going away. Most cases
 * act from inside a callback, because disposing, subscribing or emitting during a delivery is
 * where the order of observers matters. The callbacks record what they heard and the record is
 * compared as a whole, so an extra or missing call fails just like a wrong value. The timer cases
 * move the clock and then tick the runner by hand, which makes frame numbers exact.
 */
#include "engine/tasks/Observable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor::engine {
namespace {

TEST(SubjectTest, DisposedDuringDeliveryIsNotCalledAndAddedDuringDeliveryGetsTheNextValue) {
    Subject<int> s;
    std::vector<std::string> seen;
    // Declared before the first observer because that callback refers to it and is registered
    // before this subscription is made.
    Subscription second;
    std::optional<Subscription> late;
    auto first = s.Subscribe([&](const int& v) {
        seen.push_back("first " + std::to_string(v));
        if (v == 1) {
            // On value 1 the second observer is still waiting for its turn, so disposing it here
            // must take effect inside the running delivery: no "second 1" is recorded.
            second.Dispose();
            late = s.Subscribe([&](const int& w) { seen.push_back("late " + std::to_string(w)); });
        }
    });
    second = s.Subscribe([&](const int& v) { seen.push_back("second " + std::to_string(v)); });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
    EXPECT_EQ(s.ObserverCount(), 2u);
}

TEST(SubjectTest, NestedDeliveriesWithDisposalsCountAndReachOnlyLiveSubscribers) {
    Subject<int> s;
    std::vector<std::string> seen;
    // All three are declared up front so that a's callback can dispose b, and c's callback can
    // dispose a.
    Subscription a, b, c;
    std::vector<size_t> countsSeen;
    a = s.Subscribe([&](const int& v) {
        seen.push_back("a" + std::to_string(v));
        if (v == 1) {
            b.Dispose();
            // The outer delivery is still running, yet the count must already leave b out: a and c
            // make 2.
            countsSeen.push_back(s.ObserverCount());
            s.OnNext(2);  // nested: b is gone, c still hears it
        }
    });
    b = s.Subscribe([&](const int& v) { seen.push_back("b" + std::to_string(v)); });
    c = s.Subscribe([&](const int& v) {
        seen.push_back("c" + std::to_string(v));
        // Runs inside the nested delivery, while a's own callback is still on the stack below it.
        // The outer delivery then goes on to c, which gives a1, a2, c2, c1.
        if (v == 2) a.Dispose();
    });
    s.OnNext(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "c2", "c1"}));
    EXPECT_EQ(countsSeen, (std::vector<size_t>{2u}));
    EXPECT_EQ(s.ObserverCount(), 1u);
    s.OnNext(3);
    EXPECT_EQ(seen.back(), "c3");
    EXPECT_EQ(seen.size(), 5u);
}

TEST(SubjectTest, SubscriberDisposingItselfStopsAtOnce) {
    Subject<int> s;
    int calls = 0;
    // Separate from the assignment so the callback can name the very subscription it disposes.
    Subscription self;
    self = s.Subscribe([&](const int&) {
        ++calls;
        self.Dispose();
    });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(self.IsDisposed());
    EXPECT_FALSE(s.HasObservers());
}

TEST(SubjectTest, CompletionEndsDeliveryAndLateSubscribersHearCompletionAtOnce) {
    Subject<int> s;
    int values = 0, completions = 0;
    auto sub = s.Subscribe([&](const int&) { ++values; }, [&] { ++completions; });
    s.OnNext(1);
    s.OnCompleted();
    // The repeated completion and the value after it must both be dropped, which leaves one value
    // and one completion.
    s.OnCompleted();
    s.OnNext(2);
    EXPECT_EQ(values, 1);
    EXPECT_EQ(completions, 1);
    // On a completed subject the completion callback runs within Subscribe itself, so completions
    // goes from 1 to 2, and the subscription that comes back is already disposed.
    auto late = s.Subscribe([&](const int&) { ++values; }, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(late.IsDisposed());
}

TEST(SubjectTest, SubscriptionOutlivingItsSourceIsInertAndSourceMayDieInDelivery) {
    Subscription sub;
    int calls = 0;
    {
        auto s = std::make_unique<Signal>();
        sub = s->Subscribe([&] { ++calls; });
        s->OnNext();
    }
    sub.Dispose();  // source gone: no crash
    EXPECT_EQ(calls, 1);

    auto owned = std::make_unique<Signal>();
    std::vector<Subscription> subs;
    // This observer destroys the signal whose OnNext is calling it. The next observer must still
    // be called, taking calls from 1 to 2, so a delivery cannot rely on the signal object once a
    // callback has returned.
    subs.push_back(owned->Subscribe([&] { owned.reset(); }));
    subs.push_back(owned->Subscribe([&] { ++calls; }));
    owned->OnNext();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, 2);  // the delivery in progress finished safely
}

TEST(ReactivePropertyTest, NotifiesCurrentValueThenOnlyChanges) {
    ReactiveProperty<int> p(3);
    std::vector<int> seen;
    // Subscribe hands over the current 3 at once. Setting 3 or 4 again is silent, while the forced
    // notification repeats the 4, so the record is 3, 4, 4, 5.
    auto sub = p.Subscribe([&](const int& v) { seen.push_back(v); });
    p.SetValue(3);
    p.SetValue(4);
    p.SetValue(4);
    p.SetValueAndForceNotify(4);
    p.SetValue(5);
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 4, 5}));
    std::vector<int> changes;
    auto view = p.AsReadOnly();
    // Subscribing to changes skips the current 5. The view reads the same state as p, so a value
    // set on p arrives here.
    auto sub2 = view.SubscribeChanges([&](const int& v) { changes.push_back(v); });
    p.SetValue(6);
    EXPECT_EQ(changes, (std::vector<int>{6}));
    EXPECT_EQ(view.Value(), 6);
    sub.Dispose();
    p.SetValue(7);
    EXPECT_EQ(seen.back(), 6);
}

TEST(ReactivePropertyTest, NestedChangeSupersedesTheOuterDelivery) {
    ReactiveProperty<int> p(0);
    std::vector<std::string> seen;
    auto a = p.SubscribeChanges([&](const int& v) {
        seen.push_back("a" + std::to_string(v));
        // Setting 2 runs a whole nested delivery, so b hears 2 before the outer delivery of 1 gets
        // to it. The outer one must then be abandoned, or b would end on 1 while p holds 2. A
        // plain Subject does carry on, as c2, c1 in the nested test above shows.
        if (v == 1) p.SetValue(2);
    });
    auto b = p.SubscribeChanges([&](const int& v) { seen.push_back("b" + std::to_string(v)); });
    p.SetValue(1);
    // b never sees the stale 1 after 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "b2"}));
    EXPECT_EQ(p.Value(), 2);
}

TEST(LifetimeTest, EndsSubscriptionsAndCleanupsMostRecentFirst) {
    Subject<int> s;
    std::vector<std::string> order;
    int calls = 0;
    {
        Lifetime life;
        // The lifetime holds three items: this subscription, a bare callback and a callback
        // wrapped in a Subscription. Leaving the block ends all three, which also takes the
        // observer off the subject.
        s.Subscribe([&](const int&) { ++calls; }).AddTo(life);
        life.Add([&] { order.push_back("first"); });
        life.Add(Subscription([&] { order.push_back("second"); }));
        s.OnNext(1);
        EXPECT_EQ(life.Count(), 3u);
    }
    s.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    EXPECT_FALSE(s.HasObservers());
}

TEST(LifetimeTest, ItemsAddedWhileEndingOrAfterEndAreEndedToo) {
    Lifetime life;
    std::vector<std::string> order;
    life.Add([&] {
        order.push_back("outer");
        // Added while End is working through the items. It must run before End returns, or it
        // would be left behind in a lifetime that has ended.
        life.Add([&] { order.push_back("added while ending"); });
    });
    life.End();
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "added while ending"}));
    // After the end, Add runs the item on the spot and does not keep it, so the count stays 0.
    life.Add([&] { order.push_back("after end"); });
    EXPECT_EQ(order.back(), "after end");
    EXPECT_EQ(life.Count(), 0u);
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::Clear(); }
    // The clock moves before the tick so that the pass sees the new time and frame number; the
    // other order would make waits end a frame late.
    void Frame(double dt) {
        time.BeginFrame(dt);
        runner.Tick();
    }
    // Declared before runner, which is constructed from it.
    Time time;
    TaskRunner runner{time};
};

TEST_F(TimerTest, IntervalTicksAtTheRightFramesAndStopsWithItsSubscription) {
    std::vector<std::pair<int64_t, int64_t>> ticks;  // (tick, frame)
    // Due times follow the 0.5 schedule and not the frame that fired. Tick 1 is due at 1.0 and
    // fires at 1.2, and tick 2 is still due at 1.5, reached on frame 5; counting from 1.2 would
    // give 1.7 and frame 6.
    auto sub = Interval(runner, 0.5, [&](int64_t tick) { ticks.emplace_back(tick, time.frame()); });
    for (int i = 0; i < 7; ++i) Frame(0.3);
    // Due at 0.5, 1.0, 1.5, 2.0 on frames at 0.3, 0.6, ..., 2.1.
    EXPECT_EQ(ticks, (std::vector<std::pair<int64_t, int64_t>>{{0, 2}, {1, 4}, {2, 5}, {3, 7}}));
    sub.Dispose();
    // Disposing removes the task from the runner at once, without waiting for another tick.
    EXPECT_EQ(runner.Count(), 0u);
    for (int i = 0; i < 5; ++i) Frame(0.3);
    EXPECT_EQ(ticks.size(), 4u);
}

TEST_F(TimerTest, IntervalShorterThanAFrameTicksOncePerFrame) {
    std::vector<int64_t> frames;
    // A frame of 0.3 spans three periods of 0.1, yet one tick is delivered; missed periods are not
    // made up in a burst.
    auto sub = Interval(runner, 0.1, [&](int64_t) { frames.push_back(time.frame()); });
    for (int i = 0; i < 4; ++i) Frame(0.3);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST_F(TimerTest, TimerFiresOnceAndUnscaledTimerIgnoresTimeScale) {
    int scaled = 0, unscaled = 0;
    time.SetTimeScale(0.5);
    // At scale 0.5 a frame of 0.25 adds 0.125 scaled seconds, so this timer is due on frame 8. The
    // one below counts unscaled time and is due on frame 4.
    auto a = Timer(runner, 1.0, [&] { ++scaled; });
    auto b = Timer(runner, 1.0, [&] { ++unscaled; }, true);
    for (int i = 0; i < 4; ++i) Frame(0.25);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    for (int i = 0; i < 8; ++i) Frame(0.25);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TimerTest, PeriodicTimerCallbackMayDisposeItsOwnSubscription) {
    std::vector<int64_t> frames;
    Subscription sub;
    // The first tick comes at 0.2 and the rest every 0.1, so ticks 0, 1 and 2 fall on frames 2, 3
    // and 4. The callback disposes the subscription of the task that is calling it, and the six
    // frames left must stay silent.
    sub = Timer(runner, 0.2, 0.1, [&](int64_t tick) {
        frames.push_back(time.frame());
        if (tick == 2) sub.Dispose();
    });
    for (int i = 0; i < 10; ++i) Frame(0.1);
    EXPECT_EQ(frames, (std::vector<int64_t>{2, 3, 4}));
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TimerTest, SubscriptionOutlivingTheRunnerIsInert) {
    Subscription sub;
    {
        TaskRunner local(time);
        sub = Interval(local, 1.0, [](int64_t) {});
    }
    // The runner is gone, so there is no task left to stop, but the subscription must still report
    // itself as disposed.
    sub.Dispose();
    EXPECT_TRUE(sub.IsDisposed());
}

}  // namespace
}  // namespace tavor::engine
