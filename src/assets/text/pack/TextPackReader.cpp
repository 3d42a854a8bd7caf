/*
 * Reads a text pack from a byte source, front to back, and passes its records to a sink. A record
 * is a name length in UTF-16 units, the name, a data size and the data, with both numbers as
 * 32-bit little-endian. Next calls ReadRecord, which gets all its bytes through Fill, the one
 * place that advances `_offset`. Names and sizes are checked before the sink hears of a record.
 * The first failure is kept, and later calls to Next return it without reading on.
 */
#include "assets/text/pack/TextPackReader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "assets/text/Utf16.h"
#include "platform/files/FileIo.h"

namespace tavor {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// "." and empty components name no folder and are dropped ("./KR//a.bytes"
// is "KR/a.bytes"); a name that is empty, absolute or climbs with ".." is
// refused, so nothing may lead outside the folder.
Result<std::string> NormaliseName(std::string_view name) {
    auto refuse = [&](const char* why) {
        return MakeError(ResultCode::Malformed, "refused name \"" + std::string(name) + "\": " + why);
    };
    if (name.empty()) return refuse("empty");
    if (name.front() == '/') return refuse("an absolute path");
    std::string out;
    std::size_t start = 0;
    // A last part without a slash ends at the name's size, which puts `start` one past it and
    // stops the loop. "a/" yields "a" and an empty part.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part == "..") return refuse("a \"..\" component");
        if (!part.empty() && part != ".") out += (out.empty() ? "" : "/") + std::string(part);
        start = slash + 1;
    }
    // Reached by names such as "." or "./", which are not empty but have no component left.
    if (out.empty()) return refuse("names no file");
    // The rules of joining it to a folder hold now.
    if (auto joined = platform::JoinInside({}, out); !joined) return joined.Error();
    return out;
}

// A record name from its UTF-16LE bytes: UTF-8, "\" turned into "/",
// normalised. Why it is refused otherwise.
Result<std::string> DecodeName(std::span<const std::uint8_t> bytes) {
    std::u16string units = qir::Utf16FromBytes(bytes);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u == 0) return MakeError(ResultCode::Malformed, "holds a NUL unit at unit " + std::to_string(i));
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Steps over the low half of a valid pair, which would otherwise be refused as
            // unpaired on the next turn.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            return MakeError(ResultCode::Malformed, "holds an unpaired surrogate at unit " + std::to_string(i));
        } else if (u == u'\\') {
            // Done before normalising, so "..\a" becomes "../a" and is refused like any other
            // climbing name.
            units[i] = u'/';
        }
    }
    return NormaliseName(qir::Utf16ToUtf8(units));
}

}  // namespace

TextPackReader::TextPackReader(Source source, TextPackLimits limits)
    : _source(std::move(source)), _limits(limits) {}

ResultError TextPackReader::Fail(ResultError error) {
    _error = error;
    return error;
}

Result<std::size_t> TextPackReader::Fill(std::span<std::uint8_t> into) {
    std::size_t got = 0;
    // A source may deliver fewer bytes than asked for, so reading goes on until the span is full
    // or a read gives 0. A result below the span's size therefore means the source has ended.
    while (got < into.size()) {
        auto read = _source(into.subspan(got));
        if (!read) return read.Error();
        if (*read == 0) break;
        got += std::min(*read, into.size() - got);
    }
    _offset += got;
    return got;
}

Result<std::int32_t> TextPackReader::ReadLength(const char* field, bool mayEnd, bool& ended) {
    // Taken before Fill moves the offset, so errors point at the start of the field.
    const std::uint64_t at = _offset;
    std::array<std::uint8_t, 4> b{};
    auto got = Fill(b);
    if (!got) return got.Error();
    // Only an end exactly between records is a proper end; one to three bytes of a length are a
    // truncated pack.
    if (*got == 0 && mayEnd) {
        ended = true;
        return 0;
    }
    if (*got < b.size()) {
        return MakeError(ResultCode::Truncated, "the pack ends inside the record", field, at);
    }
    // Bytes 2C 01 00 00 give 300; FF FF FF FF gives -1 and is refused.
    const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                                 (static_cast<std::uint32_t>(b[2]) << 16) |
                                                 (static_cast<std::uint32_t>(b[3]) << 24));
    if (value < 0) return MakeError(ResultCode::OutOfRange, "negative: " + std::to_string(value), field, at);
    return value;
}

Result<bool> TextPackReader::Next(TextPackSink& sink) {
    if (_error) return *_error;
    auto read = ReadRecord(sink);
    if (!read) return Fail(read.Error());
    return read;
}

Result<bool> TextPackReader::ReadRecord(TextPackSink& sink) {
    const std::uint64_t recordAt = _offset;
    bool ended = false;
    auto nameUnits = ReadLength("name length", true, ended);
    if (!nameUnits) return nameUnits.Error();
    if (ended) return false;
    // Tested after the end check, so a pack with exactly the allowed number of records still ends
    // normally.
    if (_records >= _limits.maxRecords) {
        return MakeError(ResultCode::OutOfRange, "more than " + std::to_string(_limits.maxRecords) + " records",
                         "record", recordAt);
    }
    // Bounds the name before its buffer is allocated at two bytes per unit.
    if (*nameUnits > _limits.maxNameUnits) {
        return MakeError(ResultCode::OutOfRange,
                         std::to_string(*nameUnits) + " units above " + std::to_string(_limits.maxNameUnits),
                         "name length", recordAt);
    }

    const std::uint64_t nameAt = _offset;
    std::vector<std::uint8_t> nameBytes(static_cast<std::size_t>(*nameUnits) * 2);
    auto gotName = Fill(nameBytes);
    if (!gotName) return gotName.Error();
    if (*gotName < nameBytes.size()) {
        return MakeError(ResultCode::Truncated, "the pack ends inside the record", "name", nameAt);
    }
    auto name = DecodeName(nameBytes);
    if (!name) return MakeError(ResultCode::Malformed, name.Error().text, "name", nameAt);

    const std::uint64_t sizeAt = _offset;
    auto size = ReadLength("data size", false, ended);
    if (!size) return size.Error();
    const auto bytes = static_cast<std::uint64_t>(*size);
    // `_dataBytes` never exceeds the limit, so the subtraction cannot wrap, whereas a sum might.
    // With a limit of 100 and 90 used, 10 more bytes pass and 11 are refused.
    if (bytes > _limits.maxTotalBytes - _dataBytes) {
        return MakeError(ResultCode::OutOfRange,
                         std::to_string(bytes) + " bytes take the pack above " +
                             std::to_string(_limits.maxTotalBytes) + " bytes",
                         "data size", sizeAt);
    }
    _dataBytes += bytes;
    ++_records;

    if (auto begun = sink.Begin(*name, static_cast<std::uint32_t>(bytes)); !begun) return begun.Error();
    const std::uint64_t dataAt = _offset;
    // One buffer serves all pieces, so the sink has to use or copy each piece before Write
    // returns. A record of 150000 bytes arrives as 65536, 65536 and 18928; an empty one gets Begin
    // and End with no Write.
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(bytes, kChunk)));
    for (std::uint64_t left = bytes; left > 0;) {
        const std::span<std::uint8_t> piece(chunk.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk)));
        auto got = Fill(piece);
        if (!got) return got.Error();
        if (*got < piece.size()) {
            return MakeError(ResultCode::Truncated,
                             "the pack ends after " + std::to_string(bytes - left + *got) + " of " +
                                 std::to_string(bytes) + " bytes of \"" + *name + "\"",
                             "data", dataAt);
        }
        if (auto written = sink.Write(piece); !written) return written.Error();
        left -= piece.size();
    }
    // Reached only when all the data has arrived and been written; a record that fails earlier
    // gets no End.
    if (auto done = sink.End(); !done) return done.Error();
    return true;
}

}  // namespace tavor
