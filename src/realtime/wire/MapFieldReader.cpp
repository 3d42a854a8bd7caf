/*
 * Walks the encoded message directly with a CodedInputStream: the outer loop picks out the
 * occurrences of one field, and a helper decodes each as a key and value inside a pushed length
 * limit. Entries are appended as they are met, which keeps wire order and duplicates. A decoding
 * failure at either level discards the whole result.
 */
#include "realtime/wire/MapFieldReader.h"

#include <cstddef>
#include <limits>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

namespace Skarn {

namespace {

using google::protobuf::io::CodedInputStream;
using google::protobuf::internal::WireFormatLite;

bool ReadEntry(CodedInputStream& input, std::pair<std::string, std::int32_t>& entry) {
    for (;;) {
        const std::uint32_t tag = input.ReadTag();
        // ReadTag gives 0 at the limit but also for a zero tag or a broken one;
        // ConsumedEntireMessage tells the proper end from the others.
        if (tag == 0) return input.ConsumedEntireMessage();  // the entry's length is the limit
        const int field = WireFormatLite::GetTagFieldNumber(tag);
        const auto type = WireFormatLite::GetTagWireType(tag);
        if (field == 1 && type == WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
            if (!WireFormatLite::ReadString(&input, &entry.first)) return false;
        } else if (field == 2 && type == WireFormatLite::WIRETYPE_VARINT) {
            std::uint32_t value = 0;
            if (!input.ReadVarint32(&value)) return false;
            // A negative int32 travels as a ten-byte varint, of which ReadVarint32 keeps the low
            // 32 bits: -1 arrives as 0xFFFFFFFF and the cast restores it.
            entry.second = static_cast<std::int32_t>(value);
        } else if (!WireFormatLite::SkipField(&input, tag)) {
            return false;
        }
    }
}

}  // namespace

std::optional<MapFieldReader::StringInt32Entries> MapFieldReader::StringToInt32(std::string_view bytes, int fieldNumber) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    CodedInputStream input(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
    StringInt32Entries entries;
    for (;;) {
        const std::uint32_t tag = input.ReadTag();
        if (tag == 0) {
            if (!input.ConsumedEntireMessage()) return std::nullopt;
            return entries;
        }
        if (WireFormatLite::GetTagFieldNumber(tag) != fieldNumber ||
            WireFormatLite::GetTagWireType(tag) != WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
            // The right number with another wire type is skipped like an unknown field, not
            // refused.
            if (!WireFormatLite::SkipField(&input, tag)) return std::nullopt;
            continue;
        }
        std::uint32_t length = 0;
        if (!input.ReadVarint32(&length)) return std::nullopt;
        // With 10 bytes and the position at 4, a length of 7 exceeds the 6 left and is refused.
        // PushLimit would keep the nearer outer limit, so a truncated entry could otherwise pass
        // as complete.
        if (length > bytes.size() - static_cast<std::size_t>(input.CurrentPosition())) return std::nullopt;
        const auto limit = input.PushLimit(static_cast<int>(length));
        std::pair<std::string, std::int32_t> entry{std::string(), 0};
        if (!ReadEntry(input, entry)) return std::nullopt;
        // Restores the outer limit, without which the next ReadTag would still stop at this
        // entry's end.
        input.PopLimit(limit);
        entries.push_back(std::move(entry));
    }
}

}  // namespace Skarn
