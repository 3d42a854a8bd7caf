#include "engine/app/MainThreadQueue.h"

#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::engine {
namespace {

TEST(MainThreadQueueTest, FrameRunsWhatOtherThreadsQueuedInOrder) {
    Engine::ResetForTests();
    MainThreadQueue::Instance().ClearForTests();
    Debug::Clear();
    std::vector<int> ran;
    std::thread other([&] {
        MainThreadQueue::Instance().Post([&] {
            ran.push_back(1);
            // Queued while the queue runs: next frame.
            MainThreadQueue::Instance().Post([&] { ran.push_back(3); });
        });
        MainThreadQueue::Instance().Post([] { throw std::runtime_error("broken action"); });
        MainThreadQueue::Instance().Post([&] { ran.push_back(2); });
    });
    other.join();
    EXPECT_TRUE(ran.empty());
    Engine::Instance().RunFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    Engine::Instance().RunFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    bool logged = false;
    for (const auto& e : Debug::Entries()) logged = logged || e.text.find("broken action") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace tavor::engine
