#include "realtime/queue/RecyclingQueue.h"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
}  // namespace Skarn
