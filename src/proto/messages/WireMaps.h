#pragma once
// Map fields in the order their entries came off the wire (the generated
// map loses that order).
//
// Plain functions without state; safe from any thread for distinct bodies.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <google/protobuf/message.h>

namespace tavor {

// Map fields: the generated map loses the order in which its entries came off
// the wire. These read the entries of map field `field` of `body` in that
// order, each value merged into a fresh message from `nextValue` (unknown
// fields dropped) and its key appended to `keys`; an entry without a key or
// value gives key 0 or a default value. False when the body is not whole
// protobuf wire data; the values and keys read so far are then meaningless.
bool ReadMapInArrivalOrder(std::span<const std::uint8_t> body, int field,
                           const std::function<google::protobuf::Message&()>& nextValue,
                           std::vector<std::int64_t>& keys);

template <class Key, class Value>
struct WireMapEntry {
  Key key{};
  Value value;
};

template <class Value, class Key = std::int32_t>
std::optional<std::vector<WireMapEntry<Key, Value>>> MapInArrivalOrder(std::span<const std::uint8_t> body,
                                                                       int field) {
  std::vector<Value> values;
  std::vector<std::int64_t> keys;
  // Each value is merged in full before the next one is asked for.
  const auto next = [&]() -> google::protobuf::Message& { return values.emplace_back(); };
  if (!ReadMapInArrivalOrder(body, field, next, keys)) {
    return std::nullopt;
  }
  std::vector<WireMapEntry<Key, Value>> entries;
  entries.reserve(values.size());
  for (std::size_t i = 0; i < values.size() && i < keys.size(); ++i) {
    entries.push_back({static_cast<Key>(keys[i]), std::move(values[i])});
  }
  return entries;
}

}  // namespace tavor
