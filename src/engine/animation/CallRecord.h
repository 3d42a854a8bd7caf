#pragma once
// The bounded record lists of the animation components: the newest
// kRecordedCalls calls, oldest first. The first record reserves the whole
// list, so later records move entries and allocate nothing more.
#include <cstddef>
#include <utility>
#include <vector>

namespace tavor::engine {

inline constexpr std::size_t kRecordedCalls = 32;

template <class T>
void AppendCall(std::vector<T>& calls, T call) {
    if (calls.capacity() < kRecordedCalls) calls.reserve(kRecordedCalls);
    if (calls.size() >= kRecordedCalls) calls.erase(calls.begin());
    calls.push_back(std::move(call));
}

}  // namespace tavor::engine
