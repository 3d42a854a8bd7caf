#include "realtime/queue/RecyclingQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Skarn {
namespace {

void Push(RecyclingQueue<std::string>& queue, const std::string& value) {
    queue.Back() = value;
    queue.Publish();
}

std::vector<std::string> DrainAll(RecyclingQueue<std::string>& queue) {
    std::vector<std::string> out;
    std::string item;
    while (queue.PopSwap(item)) out.push_back(item);
    return out;
}

// First in, first out across wrap-around, growth past the kept slots and the
// shrinking that follows once the queue drains.
TEST(RecyclingQueueTest, KeepsOrderThroughWrapGrowthAndShrink) {
    RecyclingQueue<std::string> queue;
    int next = 0;
    int expected = 0;
    std::string item;
    for (int burst : {5, 3, 7, 1, 600, 2, 9, 300}) {
        for (int i = 0; i < burst; ++i) Push(queue, std::to_string(next++));
        ASSERT_EQ(queue.Size(), static_cast<std::size_t>(burst));
        // Each burst starts where the last one left the slots.
        for (int i = 0; i < burst; ++i) {
            ASSERT_TRUE(queue.PopSwap(item));
            ASSERT_EQ(item, std::to_string(expected++));
        }
    }
    EXPECT_FALSE(queue.PopSwap(item));
    Push(queue, "after");
    EXPECT_EQ(DrainAll(queue), std::vector<std::string>{"after"});
}

// What the consumer hands back comes round to the producer as a later back
// slot, after `recycle` has seen it; an empty queue leaves the consumer's
// item alone.
TEST(RecyclingQueueTest, TheConsumersItemComesBackToTheProducer) {
    RecyclingQueue<std::string> queue;
    std::string mine = "consumer's";
    EXPECT_FALSE(queue.PopSwap(mine));
    EXPECT_EQ(mine, "consumer's");

    Push(queue, "first");
    std::vector<std::string> seen;
    ASSERT_TRUE(queue.PopSwap(mine, [&](std::string& returned) { seen.push_back(returned); }));
    EXPECT_EQ(mine, "first");
    EXPECT_EQ(seen, std::vector<std::string>{"consumer's"});

    bool cameBack = false;
    for (int i = 0; i < 64 && !cameBack; ++i) {
        cameBack = queue.Back() == "consumer's";
        queue.Publish();
        ASSERT_TRUE(queue.PopSwap(mine, [](std::string& returned) { returned.clear(); }));
    }
    EXPECT_TRUE(cameBack);
    // `recycle` cleared every later return, so nothing else comes back.
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(queue.Back(), "");
        queue.Publish();
        ASSERT_TRUE(queue.PopSwap(mine, [](std::string& returned) { returned.clear(); }));
    }
}

// Staged items stay out of sight until the flush, and keep their order
// through growth while staged (a batch past the slots there are), through
// pops that free slots meanwhile, and through the shrink of an emptied queue
// (a batch larger than the slots kept after it).
TEST(RecyclingQueueTest, StagedItemsShowTogetherAtTheFlushInOrder) {
    RecyclingQueue<std::string> queue;
    int next = 0;
    int expected = 0;
    std::string item;
    // {items left visible before the batch, batch size}
    const std::vector<std::pair<int, int>> cases = {{0, 3}, {2, 7}, {5, 40}, {0, 700}, {0, 20}, {3, 1}, {0, 9}};
    for (const auto& [before, batch] : cases) {
        for (int i = 0; i < before; ++i) Push(queue, std::to_string(next++));
        for (int i = 0; i < batch; ++i) {
            queue.Back() = std::to_string(next++);
            queue.Stage();
            // A pop meanwhile takes only what was visible before the batch.
            if (i == batch / 2 && before > 0) {
                ASSERT_TRUE(queue.PopSwap(item));
                ASSERT_EQ(item, std::to_string(expected++));
            }
        }
        ASSERT_EQ(queue.Size(), static_cast<std::size_t>(before > 0 ? before - 1 : 0));
        queue.Flush();
        while (queue.PopSwap(item)) ASSERT_EQ(item, std::to_string(expected++));
        ASSERT_EQ(expected, next);
    }
    queue.Flush();
    EXPECT_FALSE(queue.PopSwap(item));
}

// A producer staging batches on one thread and a consumer popping on another
// see every item once, in order (the sanitizer builds watch the slots).
TEST(RecyclingQueueTest, BatchesFromAnotherThreadArriveWholeAndInOrder) {
    RecyclingQueue<std::string> queue;
    constexpr int kItems = 20000;
    std::thread producer([&] {
        for (int i = 0; i < kItems;) {
            const int batch = 1 + i % 37;
            for (int k = 0; k < batch && i < kItems; ++k, ++i) {
                queue.Back() = std::to_string(i);
                queue.Stage();
            }
            queue.Flush();
        }
    });
    std::string item;
    int expected = 0;
    bool inOrder = true;
    // Bounded by the item count; a wrong item ends the drain.
    for (long spins = 0; expected < kItems && inOrder && spins < kItems * 1000L; ++spins) {
        while (inOrder && queue.PopSwap(item)) {
            inOrder = item == std::to_string(expected);
            ++expected;
        }
        std::this_thread::yield();
    }
    producer.join();
    EXPECT_TRUE(inOrder) << "item " << expected - 1 << " came as " << item;
    EXPECT_EQ(expected, kItems);
    EXPECT_FALSE(queue.PopSwap(item));
}

}  // namespace
}  // namespace Skarn
