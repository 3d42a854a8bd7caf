/*
 * Gives protobuf messages one way to be read, written and compared. Parsing ends either in a
 * message stripped of unknown fields or in a cleared one, and both input forms share a single
 * path. Encoding asks for deterministic output.
 */
#include "proto/messages/MessageConventions.h"

#include <climits>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <string>
#include <google/protobuf/util/field_comparator.h>
#include <google/protobuf/util/message_differencer.h>

namespace tavor {

void DiscardUnknownFieldsDeep(google::protobuf::Message& message) {
  // Reaches sub-messages, repeated message elements and message map values.
  message.DiscardUnknownFields();
}

bool ParseInto(google::protobuf::Message& message, std::span<const std::uint8_t> bytes) {
  // ParseFromArray takes an int length, so a larger size would be changed by the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    message.Clear();
    return false;
  }
  if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    // A failed parse can leave some fields filled in; clearing keeps callers from reading half a
    // message.
    message.Clear();
    return false;
  }
  DiscardUnknownFieldsDeep(message);
  return true;
}

bool ParseInto(google::protobuf::Message& message, std::string_view bytes) {
  return ParseInto(message, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> EncodeMessage(const google::protobuf::Message& message) {
  std::string bytes;
  {
    // The inner scope matters: the coded stream hands back its unused buffer space when destroyed,
    // so bytes has its final length only after the block.
    google::protobuf::io::StringOutputStream stream(&bytes);
    google::protobuf::io::CodedOutputStream coded(&stream);
    // Fixes the order of map entries, which may otherwise differ between runs.
    coded.SetSerializationDeterministic(true);
    message.SerializeToCodedStream(&coded);
  }
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool MessageEquals(const google::protobuf::Message& a, const google::protobuf::Message& b) {
  // The differencer expects two messages of one type, so different types are answered first.
  if (a.GetDescriptor() != b.GetDescriptor()) {
    return false;
  }
  // A NaN field equals NaN, so that a message equals its own copy.
  google::protobuf::util::DefaultFieldComparator comparator;
  comparator.set_treat_nan_as_equal(true);
  google::protobuf::util::MessageDifferencer differencer;
  // The differencer keeps only a pointer, so the comparator is declared first and outlives it.
  differencer.set_field_comparator(&comparator);
  return differencer.Compare(a, b);
}

}  // namespace tavor
