#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <google/protobuf/message.h>

namespace tavor {

// Decoding and encoding rules shared by every message of the game protocol.
//
// - Decoding drops every field the schema does not declare, in the message and
//   in all its sub-messages, list elements and map values, so a parsed message
//   encoded again carries only schema fields. (The runtime keeps unknown
//   fields by default; always decode through these helpers.)
// - Enum fields keep any number read, declared or not; repeated numbers are
//   read packed or unpacked and written packed.
// - Singular fields at their default are not written; a present sub-message is
//   written even when empty.
// Plain functions without state; safe from any thread for distinct messages.

// Removes unknown fields from the message and everything below it.
void DiscardUnknownFieldsDeep(google::protobuf::Message& message);

// Replaces the message's content with the decoding of bytes. On an invalid
// encoding (truncated, a length past the end, a bad wire type) returns false
// and leaves the message cleared.
bool ParseInto(google::protobuf::Message& message, std::span<const std::uint8_t> bytes);
bool ParseInto(google::protobuf::Message& message, std::string_view bytes);

// A new message of type T decoded from bytes, or nothing on an invalid encoding.
template <class T>
std::optional<T> ParseMessage(std::span<const std::uint8_t> bytes) {
  T message;
  if (!ParseInto(message, bytes)) {
    return std::nullopt;
  }
  return message;
}

template <class T>
std::optional<T> ParseMessage(std::string_view bytes) {
  T message;
  if (!ParseInto(message, bytes)) {
    return std::nullopt;
  }
  return message;
}

// The message's encoding. Map entries are written in key order, so equal
// messages give equal bytes.
std::vector<std::uint8_t> EncodeMessage(const google::protobuf::Message& message);

// Value equality: same message type, equal singular fields, sub-messages both
// absent or equal (absent differs from present and empty), lists equal in
// order, maps with the same keys and equal values. Floating-point values are
// compared exactly, except that NaN equals NaN.
bool MessageEquals(const google::protobuf::Message& a, const google::protobuf::Message& b);

}  // namespace tavor
