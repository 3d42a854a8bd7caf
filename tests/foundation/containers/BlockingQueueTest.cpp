/*
 * Covers the queue's order on one thread and its integrity under several producers. Pull on an
 * empty queue does not wait but returns a default value, so the result alone cannot tell an empty
 * queue from a pushed default.
 */
#include "foundation/containers/BlockingQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tavor {
namespace {

TEST(BlockingQueueTest, FirstInFirstOutAndEmptyPullReturnsAtOnce) {
    BlockingQueue<std::string> queue;
    EXPECT_EQ(queue.Pull(), "");
    EXPECT_EQ(queue.Count(), 0);

    queue.Push("a");
    queue.Push("b");
    queue.Push("c");
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.Pull(), "a");
    EXPECT_EQ(queue.Pull(), "b");
    EXPECT_EQ(queue.Count(), 1);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.Pull(), "");
    EXPECT_EQ(queue.Count(), 0);
}

TEST(BlockingQueueTest, ConcurrentPushesAreAllKept) {
    BlockingQueue<int> queue;
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&queue, t] {
            // Values start at 1 because 0 is what an empty Pull gives. Thread 1, for example,
            // pushes 2001 to 4000.
            for (int i = 0; i < kEach; ++i) queue.Push(t * kEach + i + 1);
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(queue.Count(), kThreads * kEach);
    std::vector<bool> seen(kThreads * kEach + 1, false);
    std::vector<int> lastOfThread(kThreads, 0);
    for (int i = 0; i < kThreads * kEach; ++i) {
        int v = queue.Pull();
        ASSERT_GT(v, 0);
        ASSERT_FALSE(seen[v]);
        seen[v] = true;
        // Subtracting 1 first keeps the end of a block with its producer: 2000 gives 1999 / 2000 =
        // 0, and 2001 gives 1.
        int thread = (v - 1) / kEach;
        ASSERT_GT(v, lastOfThread[thread]);  // each producer's order is kept
        lastOfThread[thread] = v;
    }
    EXPECT_EQ(queue.Count(), 0);
}

}  // namespace
}  // namespace tavor
