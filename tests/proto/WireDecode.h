#pragma once

// Decoding of hand-written wire bytes in the message tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "proto/messages/MessageConventions.h"

namespace tavor::wire_test {

// The message the bytes decode to; a failed decode fails the test and gives
// an empty message.
template <class T>
T Decode(const std::vector<std::uint8_t>& bytes) {
  std::optional<T> message = ParseMessage<T>(bytes);
  EXPECT_TRUE(message.has_value());
  return message.value_or(T{});
}

}  // namespace tavor::wire_test
