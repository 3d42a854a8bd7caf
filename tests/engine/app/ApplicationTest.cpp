/*
 * Checks that pause, focus and quit notices given to the application wait in a queue and reach
 * listeners while a frame runs, on the thread that runs it. The event tests subscribe, notify, run
 * a frame and then compare what the listeners recorded. Paused and focused state moves with
 * delivery, not with the notice. The last test covers the frame rate, which application and engine
 * share.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineFixture.h"

namespace tavor::engine::testing {
namespace {

class ApplicationTest : public EngineTest {
protected:
    Application& app() { return engine().application(); }
};

TEST_F(ApplicationTest, EventsFromAnotherThreadArriveOnTheMainThreadInTheNextFrame) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
    auto pause = app().PauseChanged().Subscribe([&](const bool& p) {
        seen.push_back(p ? "pause" : "resume");
        threads.push_back(std::this_thread::get_id());
    });
    auto focus = app().FocusChanged().Subscribe([&](const bool& f) {
        seen.push_back(f ? "focus" : "blur");
        threads.push_back(std::this_thread::get_id());
    });

    std::thread os([this] {
        app().NotifyFocus(false);
        app().NotifyPause(true);
        app().NotifyPause(true);  // already paused by then: not delivered
        app().NotifyPause(false);
        app().NotifyFocus(true);
    });
    // Joining first means that every notice is queued before the frame, and that the checks below
    // do not race with the other thread.
    os.join();
    EXPECT_TRUE(seen.empty());  // nothing is delivered outside the frame
    EXPECT_FALSE(app().isPaused());

    engine().Frame(1.0 / 60);
    // Five notices give four events. The second pause is compared with the state at its turn in
    // the queue, so it is dropped, while the resume after it still counts as a change.
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    for (const auto& id : threads) EXPECT_EQ(id, main);
    EXPECT_FALSE(app().isPaused());
    EXPECT_TRUE(app().isFocused());
}

TEST_F(ApplicationTest, WhatAListenerQueuesWaitsForTheNextFrame) {
    std::vector<bool> seen;
    // A listener that answers every pause change with the opposite one must
    // not keep the frame busy.
    auto s = app().PauseChanged().Subscribe([&](const bool& p) {
        seen.push_back(p);
        app().NotifyPause(!p);
    });
    app().NotifyPause(true);
    engine().Frame(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    // The first frame delivered true and queued false; this one delivers false and leaves another
    // true waiting.
    engine().Frame(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ApplicationTest, AThrowingListenerDoesNotSwallowTheOtherEvents) {
    int focusEvents = 0;
    auto p = app().PauseChanged().Subscribe([](const bool&) { throw std::runtime_error("pause listener failed"); });
    auto f = app().FocusChanged().Subscribe([&](const bool&) { ++focusEvents; });
    app().NotifyPause(true);
    app().NotifyFocus(false);
    engine().Frame(1.0 / 60);
    EXPECT_TRUE(LoggedError("pause listener failed"));
    // The new state holds even though the listener threw.
    EXPECT_TRUE(app().isPaused());
    EXPECT_EQ(focusEvents, 1);
}

TEST_F(ApplicationTest, QuitIsRequestedAtOnceAndDeliveredOnce) {
    int quits = 0;
    auto s = app().Quitting().Subscribe([&] { ++quits; });
    std::thread other([this] { app().Quit(); });
    other.join();
    app().Quit();
    EXPECT_TRUE(app().IsQuitRequested());
    EXPECT_FALSE(app().HasQuit());
    // Two requests from two threads give one event, and the second frame shows that it is not
    // repeated.
    engine().RunFrames(2);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(app().HasQuit());
}

TEST_F(ApplicationTest, TargetFrameRateIsTheEnginesOwn) {
    app().SetTargetFrameRate(30);
    EXPECT_EQ(engine().targetFrameRate(), 30);
    engine().SetTargetFrameRate(45);
    EXPECT_EQ(app().targetFrameRate(), 45);
}

}  // namespace
}  // namespace tavor::engine::testing
