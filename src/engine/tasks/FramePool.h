#pragma once
// What the calling thread's pool of freed coroutine frames (Task.cpp) holds:
// frames kept for the next tasks instead of going back to the heap.
//
// Threading: each thread has its own pool; this reads the caller's.
#include <cstddef>

namespace tavor::engine {

struct TaskFramePoolStats {
    std::size_t frames = 0;
    std::size_t bytes = 0;
};

TaskFramePoolStats KeptTaskFrames();

}  // namespace tavor::engine
