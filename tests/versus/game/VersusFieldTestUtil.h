#pragma once

// The two players of the versus field tests and the messages a test field sent.

#include <cstdint>
#include <vector>

#include "support/FakeGameServer.h"

namespace tavor::test {

inline constexpr std::int64_t kMe = 11;
inline constexpr std::int64_t kOpponent = 22;

// The messages of type T sent over the fake game server, in order.
template <class T>
std::vector<T> SentOf(const FakeGameServer& server) {
    std::vector<T> out;
    for (const auto& m : server.Sent())
        if (auto t = m.template As<T>()) out.push_back(*t);
    return out;
}

}  // namespace tavor::test
