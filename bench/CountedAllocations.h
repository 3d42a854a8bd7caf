#pragma once
// Every heap allocation of the program counted, so that a benchmark can
// report how many its loop made: include this in exactly one file of a
// benchmark program (it replaces the global operators new and delete).
// `onAllocation`, when set, sees each allocation's size as it is made.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace tavor::bench {

inline std::atomic<std::int64_t> allocations{0};
inline std::atomic<void (*)(std::size_t)> onAllocation{nullptr};

inline void* CountedAllocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (auto* seen = onAllocation.load(std::memory_order_relaxed)) seen(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace tavor::bench

void* operator new(std::size_t size) { return tavor::bench::CountedAllocate(size); }
void* operator new[](std::size_t size) { return tavor::bench::CountedAllocate(size); }
// g++ cannot see that these operators new are malloc and warns about the pairs.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
