#pragma once
// What the calling thread's pool of coroutine frames (Task.cpp) holds: the
// frames free for the next tasks, which never go back to the heap.
//
// Threading: each thread has its own pool; this reads the caller's.
#include <cstddef>

namespace tavor::engine {

struct TaskFramePoolStats {
    std::size_t frames = 0;
    std::size_t bytes = 0;
    // Heap allocations the pool has made for its frames (each a slab of
    // frames of one size), since the thread began.
    std::size_t slabs = 0;
};

TaskFramePoolStats KeptTaskFrames();

// False in an address-sanitized build, whose frames all come from the heap.
bool TaskFramesPooled();

}  // namespace tavor::engine
