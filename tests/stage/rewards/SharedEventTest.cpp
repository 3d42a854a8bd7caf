/*
 * Pins down what SharedEvent does when its handlers change during a raise, after the event is gone
 * and from several threads at once. Subscribe returns a Subscription that ends its handler when
 * disposed or destroyed, so a test has to hold the handle for as long as it wants the calls.
 * SubscriberCount shows what is left.
 */
#include "stage/rewards/SharedEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavor {
namespace {

using ::testing::ElementsAre;

struct Args {
    int value = 0;
};

TEST(SharedEventTest, HandlersChangedDuringARaiseTakeEffectAtOnceForRemovalsAndNextTimeForAdditions) {
    SharedEvent<Args> event;
    std::vector<std::string> calls;
    engine::Subscription second;
    engine::Subscription late;
    auto first = event.Subscribe([&](const void*, const Args& a) {
        calls.push_back("first " + std::to_string(a.value));
        second.Dispose();  // removed before its turn in this raise
        // A Subscription never assigned counts as disposed, so the late handler is added in the
        // first raise only and first runs in the second.
        if (late.IsDisposed()) {
            late = event.Subscribe(
                [&](const void*, const Args& b) { calls.push_back("late " + std::to_string(b.value)); });
        }
    });
    second = event.Subscribe([&](const void*, const Args&) { calls.push_back("second"); });

    event.Raise(nullptr, Args{1});
    EXPECT_THAT(calls, ElementsAre("first 1"));
    event.Raise(nullptr, Args{2});
    EXPECT_THAT(calls, ElementsAre("first 1", "first 2", "late 2"));
    // The first and the late handler; the second was disposed.
    EXPECT_EQ(event.SubscriberCount(), 2u);
}

// The event dies with the inner block, so Dispose runs with no event left to unsubscribe from.
TEST(SharedEventTest, AHandleThatOutlivesTheEventDisposesSafely) {
    engine::Subscription handle;
    {
        SharedEvent<Args> event;
        handle = event.Subscribe([](const void*, const Args&) {});
        EXPECT_EQ(event.SubscriberCount(), 1u);
        EXPECT_TRUE(event.Subscribe(nullptr).IsDisposed()) << "an empty handler subscribes nothing";
        EXPECT_EQ(event.SubscriberCount(), 1u);
    }
    handle.Dispose();
    EXPECT_TRUE(handle.IsDisposed());
}

TEST(SharedEventTest, SubscribingFromManyThreadsLosesNoHandler) {
    SharedEvent<Args> event;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    // Sized up front and written by one thread per slot, so the vectors need no lock.
    std::vector<std::vector<engine::Subscription>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                auto handle = event.Subscribe([](const void*, const Args&) {});
                // Every other handle ends at once, racing the others' adds.
                if (i % 2 == 0) kept[t].push_back(std::move(handle));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 * 200 / 2 = 400 handles kept.
    EXPECT_EQ(event.SubscriberCount(), static_cast<std::size_t>(kThreads * kPerThread / 2));

    int calls = 0;
    auto counter = event.Subscribe([&](const void*, const Args&) { ++calls; });
    event.Raise(nullptr, Args{});
    EXPECT_EQ(calls, 1);
    threads.clear();
    for (int t = 0; t < kThreads; ++t) {
        // Destroying the kept handles concurrently must leave only the counter.
        threads.emplace_back([&, t] { kept[t].clear(); });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace tavor
