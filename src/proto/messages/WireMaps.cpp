#include "proto/messages/WireMaps.h"

#include <climits>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include "proto/messages/MessageConventions.h"

namespace tavor {

namespace {

using google::protobuf::io::CodedInputStream;
using google::protobuf::internal::WireFormatLite;

constexpr int kEntryKeyField = 1;  // map entries: key = 1, value = 2
constexpr int kEntryValueField = 2;

// Pushes the limit of a length-delimited field. False when its length runs
// past the enclosing limit (a pushed limit never reaches past it, so such a
// length would be cut short silently).
bool PushLength(CodedInputStream& in, CodedInputStream::Limit& limit) {
  std::uint32_t length = 0;
  if (!in.ReadVarint32(&length)) return false;
  if (length > static_cast<std::uint32_t>(in.BytesUntilLimit())) return false;
  limit = in.PushLimit(static_cast<int>(length));
  return true;
}

bool MergeValue(CodedInputStream& in, google::protobuf::Message& value) {
  CodedInputStream::Limit limit;
  if (!PushLength(in, limit)) return false;
  const bool ok = value.MergeFromCodedStream(&in) && in.ConsumedEntireMessage() && in.BytesUntilLimit() == 0;
  in.PopLimit(limit);
  return ok;
}

// One map entry: its key read, its value merged, every other field skipped.
bool ReadMapEntry(CodedInputStream& in, google::protobuf::Message& value, std::int64_t& key) {
  CodedInputStream::Limit limit;
  if (!PushLength(in, limit)) return false;
  bool ok = true;
  while (ok) {
    const std::uint32_t tag = in.ReadTag();
    if (tag == 0) break;
    const int number = WireFormatLite::GetTagFieldNumber(tag);
    const auto type = WireFormatLite::GetTagWireType(tag);
    if (number == kEntryValueField && type == WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
      ok = MergeValue(in, value);
    } else if (number == kEntryKeyField && type == WireFormatLite::WIRETYPE_VARINT) {
      std::uint64_t raw = 0;
      ok = in.ReadVarint64(&raw);
      key = static_cast<std::int64_t>(raw);
    } else {
      ok = WireFormatLite::SkipField(&in, tag);
    }
  }
  // A zero tag before the limit is malformed, as is a group end.
  ok = ok && in.ConsumedEntireMessage() && in.BytesUntilLimit() == 0;
  in.PopLimit(limit);
  return ok;
}

}  // namespace

bool ReadMapInArrivalOrder(std::span<const std::uint8_t> body, int field,
                           const std::function<google::protobuf::Message&()>& nextValue,
                           std::vector<std::int64_t>& keys) {
  if (body.size() > static_cast<std::size_t>(INT_MAX)) return false;
  CodedInputStream in(body.data(), static_cast<int>(body.size()));
  for (;;) {
    const std::uint32_t tag = in.ReadTag();
    if (tag == 0) break;
    if (WireFormatLite::GetTagFieldNumber(tag) == field &&
        WireFormatLite::GetTagWireType(tag) == WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
      google::protobuf::Message& value = nextValue();
      std::int64_t key = 0;
      if (!ReadMapEntry(in, value, key)) return false;
      DiscardUnknownFieldsDeep(value);
      keys.push_back(key);
    } else if (!WireFormatLite::SkipField(&in, tag)) {
      return false;
    }
  }
  // ReadTag gives 0 both at the end and on a malformed tag; only the end is whole.
  return in.ConsumedEntireMessage() && in.CurrentPosition() == static_cast<int>(body.size());
}

}  // namespace tavor
