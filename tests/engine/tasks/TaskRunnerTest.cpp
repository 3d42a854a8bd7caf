/*
 * Checks how a TaskRunner starts, resumes, stops and destroys coroutine tasks, and how the memory
 * of their frames is reused. Start runs a task at once up to its first suspension; from then on
 * Tick resumes it when its wait has come due, so the tests advance the clock and then tick. Many
 * cases start or stop tasks from inside a running task, where a coroutine frame must not be
 * destroyed while it is on the stack. Counters, flags and locals with destructors make resumption
 * and destruction visible from outside.
 */
#include "engine/tasks/TaskRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Debug.h"
#include "engine/tasks/FramePool.h"

namespace tavor::engine {
namespace {

class TaskRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::Clear(); }

    // One frame of the loop: the clock, then the task pass.
    void Frame(double dt = 0.1) {
        time.BeginFrame(dt);
        runner.Tick();
    }

    // Frames until `done` holds; fails loudly past the bound.
    int FramesUntil(const bool& done, double dt, int bound = 100) {
        // done is a reference, so the flag set by the task is read afresh after each frame.
        // Counting from 1 makes the result the number of frames run, including the one that set
        // it.
        for (int i = 1; i <= bound; ++i) {
            Frame(dt);
            if (done) return i;
        }
        ADD_FAILURE() << "not done after " << bound << " frames";
        return -1;
    }

    Time time;
    TaskRunner runner{time};
    std::vector<std::string> log;
};

// The awaiter is taken by value so that it lives in the coroutine frame until it is awaited. done
// is only referred to and must outlive the task.
Task WaitThenMark(WaitAwaiter wait, bool& done) {
    co_await std::move(wait);
    done = true;
}

TEST_F(TaskRunnerTest, WaitForSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
    bool done = false;
    runner.Start(WaitThenMark(WaitForSeconds(1.0), done));
    EXPECT_EQ(FramesUntil(done, 0.3), 4);  // 0.3, 0.6, 0.9, 1.2
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TaskRunnerTest, WaitForSecondsAbsorbsRoundingInTheFrameSum) {
    bool done = false;
    // A strict comparison with 0.9 would hold the task back until a fourth frame at 1.2, so the
    // runner has to allow for a tiny shortfall.
    runner.Start(WaitThenMark(WaitForSeconds(0.9), done));
    EXPECT_EQ(FramesUntil(done, 0.3), 3);  // 0.3+0.3+0.3 is just under 0.9 in doubles
}

TEST_F(TaskRunnerTest, TimeScaleAffectsScaledWaitsOnly) {
    bool scaled = false, real = false;
    // A frame of 0.25 now adds 0.125 scaled seconds, so the realtime wait ends on frame 4 and the
    // scaled one on frame 8.
    time.SetTimeScale(0.5);
    runner.Start(WaitThenMark(WaitForSeconds(1.0), scaled));
    runner.Start(WaitThenMark(WaitForSecondsRealtime(1.0), real));
    int frames = 0;
    // Bounded, so a wait that never ends fails the final check instead of hanging the run.
    while (!(scaled && real) && frames < 100) {
        Frame(0.25);
        ++frames;
        if (frames == 4) {
            EXPECT_TRUE(real);
            EXPECT_FALSE(scaled);
        }
    }
    EXPECT_EQ(frames, 8);
}

TEST_F(TaskRunnerTest, ZeroWaitsAndPredicatesResumeNoEarlierThanTheNextFrame) {
    struct Case {
        const char* name;
        // A factory and not an awaiter, because WaitThenMark consumes the awaiter by move while
        // the table is const.
        std::function<WaitAwaiter()> wait;
        int frames;
    };
    int counter = 0;
    const std::vector<Case> cases = {
        {"NextFrame", [] { return NextFrame(); }, 1},
        {"WaitForSeconds(0)", [] { return WaitForSeconds(0); }, 1},
        {"WaitForSeconds(-1)", [] { return WaitForSeconds(-1); }, 1},
        {"WaitFrames(0)", [] { return WaitFrames(0); }, 1},
        {"WaitFrames(3)", [] { return WaitFrames(3); }, 3},
        {"WaitUntil(true)", [] { return WaitUntil([] { return true; }); }, 1},
        {"WaitWhile(false)", [] { return WaitWhile([] { return false; }); }, 1},
        {"WaitUntil(counter>=3)", [&] { return WaitUntil([&] { return ++counter >= 3; }); }, 3},
        {"WaitWhile(counter<3)", [&] { return WaitWhile([&] { return ++counter < 3; }); }, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two predicates count their own calls, so the count restarts for each case.
        // Evaluated once per frame, they turn on the third call, which is frame 3. An evaluation
        // in Start or in the same-frame Tick below would make them end early.
        counter = 0;
        bool done = false;
        runner.Start(WaitThenMark(c.wait(), done));
        EXPECT_FALSE(done);
        runner.Tick();  // same frame: never resumes
        EXPECT_FALSE(done);
        EXPECT_EQ(FramesUntil(done, 0.1), c.frames);
    }
}

// Flag clears childAlive when the coroutine frame is destroyed, whether the body ran to its end or
// was dropped while suspended, so a test can observe the destruction itself.
Task Child(std::vector<std::string>& log, bool& childAlive) {
    struct Flag {
        bool& f;
        ~Flag() { f = false; }
    } flag{childAlive};
    childAlive = true;
    log.push_back("child start");
    co_await NextFrame();
    log.push_back("child mid");
    co_await NextFrame();
    log.push_back("child end");
}

// Awaiting the child runs it at once up to its first wait. The frame number is taken right after
// the await to show in which pass the parent was resumed.
Task Parent(std::vector<std::string>& log, bool& childAlive, const Time& time, int64_t& resumedFrame) {
    log.push_back("parent start");
    co_await Child(log, childAlive);
    resumedFrame = time.frame();
    log.push_back("parent after");
    co_await NextFrame();
    log.push_back("parent end");
}

TEST_F(TaskRunnerTest, NestedTaskStartsAtOnceAndParentResumesWhenItCompletes) {
    bool childAlive = false;
    int64_t resumedFrame = -1;
    auto h = runner.Start(Parent(log, childAlive, time, resumedFrame));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // Frame 1 takes the child to "child mid". Frame 2 finishes it and carries straight on into the
    // parent.
    Frame();
    Frame();
    EXPECT_EQ(resumedFrame, 2);  // same pass as the child's last step
    EXPECT_FALSE(childAlive);
    EXPECT_EQ(log.back(), "parent after");
    Frame();
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_FALSE(runner.IsRunning(h));
}

TEST_F(TaskRunnerTest, StoppingTheParentDestroysTheChild) {
    bool childAlive = false;
    int64_t resumedFrame = -1;
    auto h = runner.Start(Parent(log, childAlive, time, resumedFrame));
    Frame();
    EXPECT_TRUE(childAlive);
    EXPECT_TRUE(runner.Stop(h));
    // Stop destroys the parent's frame before it returns, and with it the child the parent is
    // awaiting, so the child's Flag has already run.
    EXPECT_FALSE(childAlive);
    EXPECT_FALSE(runner.IsRunning(h));
    // The handle is stale by now, which Stop reports as false.
    EXPECT_FALSE(runner.Stop(h));
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child mid"}));
}

// With viaChild the exception starts in a nested task and passes through the co_await into this
// one, so the throw at the bottom is not reached. The false passed down ends the recursion.
Task Throws(bool viaChild) {
    co_await NextFrame();
    if (viaChild) {
        co_await Throws(false);
    }
    throw std::runtime_error("boom");
}

// An exception leaving the awaited child surfaces at the co_await, where an ordinary catch can
// take it.
Task CatchesChild(bool& caught) {
    try {
        co_await Throws(false);
    } catch (const std::runtime_error&) {
        caught = true;
    }
}

TEST_F(TaskRunnerTest, ExceptionEndsOnlyThatTaskAndIsLogged) {
    int ticks = 0;
    // Takes n as a parameter, which the coroutine frame keeps, instead of capturing it, which
    // would tie the task to the lambda object.
    auto counter = [](int& n) -> Task {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    auto ok = runner.Start(counter(ticks));
    auto bad = runner.Start(Throws(true));
    // Frame 1 brings bad past its own wait and into the nested task, and frame 2 makes that one
    // throw. The other task runs once in Start and once per frame, hence 3.
    Frame();
    Frame();
    EXPECT_FALSE(runner.IsRunning(bad));
    EXPECT_TRUE(runner.IsRunning(ok));
    EXPECT_EQ(ticks, 3);
    auto entries = Debug::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, LogKind::Exception);
    EXPECT_EQ(entries[0].text, "boom");

    bool caught = false;
    runner.Start(CatchesChild(caught));
    Frame();
    EXPECT_TRUE(caught);
    // Still the one entry from before: an exception caught inside a task is not logged.
    EXPECT_EQ(Debug::Entries().size(), 1u);
}

TEST_F(TaskRunnerTest, ThrowingPredicateEndsTheTask) {
    bool done = false;
    // The exception comes from the predicate and not from the task's own body, but it must end the
    // task and be logged in the same way.
    auto h = runner.Start(WaitThenMark(WaitUntil([]() -> bool { throw std::runtime_error("pred"); }), done));
    Frame();
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_FALSE(done);
    ASSERT_EQ(Debug::Entries().size(), 1u);
    EXPECT_EQ(Debug::Entries()[0].text, "pred");
}

// Adds 1 in Start and 1 per frame, so n is 3 after two frames. It has no end of its own and runs
// until it is stopped or its runner goes away.
Task Forever(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

TEST_F(TaskRunnerTest, StopAllEndsOnlyThatOwnersTasks) {
    int a = 0, b = 0, host = 0;
    // The values do not matter; the addresses serve as owner keys.
    int ownerA = 0, ownerB = 0;
    runner.Start(Forever(a), &ownerA);
    runner.Start(Forever(a), &ownerA);
    auto hb = runner.Start(Forever(b), &ownerB);
    auto hh = runner.Start(Forever(host));
    Frame();
    runner.StopAll(&ownerA);
    EXPECT_EQ(runner.Count(), 2u);
    Frame();
    // Two tasks share a: their starts give 2 and the first frame 2 more, and the stop keeps the
    // second frame from adding to it. b and host ran in both frames and reach 3.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(host, 3);
    EXPECT_TRUE(runner.IsRunning(hb));
    runner.StopAll(&ownerB);
    EXPECT_TRUE(runner.IsRunning(hh));  // host tasks survive owner stops
    runner.StopEverything();
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TaskRunnerTest, TaskStoppingItselfRunsOnlyToItsNextSuspension) {
    int steps = 0;
    bool afterStop = false;
    auto selfStopper = [&]() -> Task {
        co_await NextFrame();
        ++steps;
        // Stopping the running task reports true but cannot destroy a frame that is executing. The
        // stop takes hold at the next suspension, so the second increment of steps is never
        // reached.
        EXPECT_TRUE(runner.Stop(runner.Current()));
        afterStop = true;  // the rest of this step still runs
        co_await NextFrame();
        ++steps;
    };
    auto h = runner.Start(selfStopper());
    Frame();
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_TRUE(afterStop);
    Frame();
    Frame();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TaskRunnerTest, TaskStartedDuringTickRunsAtOnceButIsNotResumedInThatTick) {
    int childSteps = 0;
    auto child = [&]() -> Task {
        for (;;) {
            ++childSteps;
            co_await NextFrame();
        }
    };
    auto starter = [&]() -> Task {
        co_await NextFrame();
        // The child runs to its first wait inside this call, which is why childSteps is already 1
        // on the next line.
        runner.Start(child());
        EXPECT_EQ(childSteps, 1);
    };
    runner.Start(starter());
    Frame();
    // The child joined while the pass was under way and began its wait in this same frame, so
    // neither the rest of the pass nor another Tick without a new frame may resume it.
    EXPECT_EQ(childSteps, 1);
    runner.Tick();  // same frame
    EXPECT_EQ(childSteps, 1);
    Frame();
    EXPECT_EQ(childSteps, 2);
}

TEST_F(TaskRunnerTest, TaskMayStopALaterTaskAndAnEarlierOneInTheSamePass) {
    int a = 0, c = 0;
    TaskHandle ha, hc;
    auto killer = [&]() -> Task {
        // Waiting a frame lets the test assign hc first; a stop made during Start would use an
        // empty handle.
        co_await NextFrame();
        runner.Stop(ha);
        runner.Stop(hc);
    };
    // Start order is also the order within a pass: this task, then the killer, then the one behind
    // hc.
    ha = runner.Start(Forever(a));
    runner.Start(killer());
    hc = runner.Start(Forever(c));
    Frame();
    EXPECT_EQ(a, 2);  // ran before the killer in this pass
    EXPECT_EQ(c, 1);  // stopped before its turn
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TaskRunnerTest, StartedTaskStoppingItsStarterDefersTheDestruction) {
    bool starterAlive = false;
    bool starterContinued = false;
    TaskHandle starter;
    auto victim = [&]() -> Task {
        EXPECT_TRUE(runner.Stop(starter));  // the starter is on the stack
        co_return;
    };
    auto first = [&]() -> Task {
        struct Flag {
            bool& f;
            ~Flag() { f = false; }
        } flag{starterAlive};
        starterAlive = true;
        // Lets Start return first, so that starter holds this task's handle by the time victim
        // uses it.
        co_await NextFrame();
        // victim runs inside this call and stops the task that is making it. That frame is in use,
        // so it has to last until its next suspension, where Flag then clears starterAlive within
        // the same Frame.
        runner.Start(victim());
        EXPECT_TRUE(starterAlive);
        starterContinued = true;
        co_await NextFrame();
        ADD_FAILURE() << "a stopped task was resumed";
    };
    starter = runner.Start(first());
    Frame();
    EXPECT_TRUE(starterContinued);
    EXPECT_FALSE(starterAlive);
    Frame();
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TaskRunnerTest, DestructorOfATaskLocalMayStartAndStopTasks) {
    int other = 0;
    TaskHandle started;
    auto h = runner.Start([&]() -> Task {
        struct OnDestroy {
            TaskRunner& r;
            int& n;
            TaskHandle& out;
            // Runs while Stop is tearing this task down and calls back into the runner twice. The
            // runner must therefore have its own records in order before it destroys a frame, or
            // the nested calls would meet a half-removed task.
            ~OnDestroy() {
                r.StopEverything();
                out = r.Start(Forever(n));
            }
        } guard{runner, other, started};
        // guard holds its own references by now, so nothing from here on reads the lambda's
        // captures. That matters because the lambda is a temporary and is gone once the Start
        // statement ends.
        co_await NextFrame();
    }());
    EXPECT_TRUE(runner.Stop(h));
    EXPECT_TRUE(runner.IsRunning(started));
    EXPECT_EQ(other, 1);
    Frame();
    EXPECT_EQ(other, 2);
}

TEST_F(TaskRunnerTest, TickFromInsideATaskIsRefused) {
    int ran = 0;
    // Named: a capturing lambda coroutine needs its closure alive while it runs.
    auto reentrant = [&]() -> Task {
        co_await NextFrame();
        // The nested call must come back without running a pass and leave one error in the log.
        // The task then carries on, so ran reaches 1.
        runner.Tick();
        ++ran;
    };
    runner.Start(reentrant());
    Frame();
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(Debug::Entries().size(), 1u);
    EXPECT_EQ(Debug::Entries()[0].kind, LogKind::Error);
}

TEST_F(TaskRunnerTest, EmptyAndImmediatelyFinishedTasks) {
    // A default Task has no coroutine behind it, so there is nothing to hand out a handle for.
    EXPECT_FALSE(runner.Start(Task()).valid());
    bool ran = false;
    auto h = runner.Start([&]() -> Task {
        ran = true;
        co_return;
    }());
    EXPECT_TRUE(ran);
    // A task that ends within Start still gets a valid handle, although it is neither running nor
    // counted.
    EXPECT_TRUE(h.valid());
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_EQ(runner.Count(), 0u);
}

TEST(TaskRunnerLifetimeTest, DestroyingTheRunnerDestroysSuspendedFrames) {
    Time time;
    bool alive = false;
    {
        TaskRunner runner(time);
        // Captures nothing, since the closure dies before the task does; the flag comes in as a
        // reference parameter.
        runner.Start([](bool& a) -> Task {
            struct Flag {
                bool& f;
                ~Flag() { f = false; }
            } flag{a};
            a = true;
            // No frame is ever run, so the task stays suspended here until the runner's destructor
            // destroys it.
            co_await WaitForSeconds(100);
        }(alive));
        EXPECT_TRUE(alive);
    }
    EXPECT_FALSE(alive);
}

// A frame of a size no other task of these tests has (about 2.5 KiB).
Task BigFrameWait(int& finished) {
    // Volatile and used again after the suspension, so the array has to be kept in the coroutine
    // frame and gives it its size.
    volatile unsigned char pad[2500];
    pad[0] = 1;
    co_await NextFrame();
    pad[1] = pad[0];
    ++finished;
}

TEST(TaskFramePoolTest, APeakMetOnceIsMetAgainWithoutTheHeapAndGrowthIsLogarithmic) {
    if (!TaskFramesPooled()) GTEST_SKIP() << "frames come from the heap in this build";
    Time time;
    TaskRunner runner(time);
    constexpr int kPeak = 300;
    // All kPeak tasks are suspended at their wait before Tick resumes the first, so a round holds
    // that many frames at once and then gives them all back. The local finished is enough because
    // no task outlives the round.
    auto round = [&] {
        int finished = 0;
        for (int i = 0; i < kPeak; ++i) runner.Start(BigFrameWait(finished));
        time.BeginFrame(0.1);
        runner.Tick();
        EXPECT_EQ(finished, kPeak);
    };
    const TaskFramePoolStats before = KeptTaskFrames();
    round();
    const TaskFramePoolStats afterFirst = KeptTaskFrames();
    // Slabs of 8, 8, 16, 32, ...: seven reach 300.
    EXPECT_GE(afterFirst.slabs - before.slabs, 1u);
    EXPECT_LE(afterFirst.slabs - before.slabs, 7u);
    EXPECT_GE(afterFirst.frames - before.frames, std::size_t{kPeak});
    EXPECT_LE(afterFirst.frames - before.frames, std::size_t{2 * kPeak});
    for (int i = 0; i < 3; ++i) round();
    const TaskFramePoolStats afterMore = KeptTaskFrames();
    EXPECT_EQ(afterMore.slabs, afterFirst.slabs);
    EXPECT_EQ(afterMore.frames, afterFirst.frames);
}

TEST(TaskFramePoolTest, AFrameGivenBackAfterTheThreadsPoolIsGoneIsLetBe) {
    // The holder is made before the thread's first task, so it is destroyed
    // after the thread's pool, taking a frame from a slab with it.
    struct Holder {
        Task task;
    };
    bool setUp = false;
    // A separate thread, so that its pool is created and torn down within the test.
    std::thread([&] {
        thread_local Holder holder;
        int finished = 0;
        // Never given to a runner, so it keeps its frame until the holder is destroyed at thread
        // exit.
        holder.task = BigFrameWait(finished);
        Time time;
        TaskRunner runner(time);
        int more = 0;
        runner.Start(BigFrameWait(more));
        time.BeginFrame(0.1);
        runner.Tick();
        setUp = more == 1 && holder.task.valid();
    }).join();
    EXPECT_TRUE(setUp);  // and the thread ended without a bad free
}

}  // namespace
}  // namespace tavor::engine
