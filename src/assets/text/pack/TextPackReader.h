#pragma once
// The records of a text pack, read from its decompressed stream.
//
// The stream is a sequence of records with no count in front, each:
//   [i32 N] name length in UTF-16 units, little-endian
//   [2N]    the file's name relative to the text folder, UTF-16LE, no NUL
//   [i32 S] data size in bytes, little-endian
//   [S]     the file's bytes
// It ends cleanly when a record would start and no byte is left; a stream
// that ends inside a record is Truncated.
//
// Names are handed out in UTF-8 with every "\" turned into "/" and their "."
// and empty components dropped ("./KR//KRko/./a.bytes" is "KR/KRko/a.bytes").
// Refused (Malformed, field "name", offset of the name): an empty name, one
// that names no file once normalised ("./"), an absolute path, a ".."
// component, a NUL unit and an unpaired surrogate, so a name accepted here
// always stays inside the folder it is joined to (platform JoinInside). Negative lengths, names longer than
// `maxNameUnits` and data beyond `maxTotalBytes` (the sum over the pack, a
// guard against packs that expand without end) are OutOfRange, as are more
// than `maxRecords` records. Every error carries the field and the offset
// in the decompressed stream where the failing value starts; after an error
// every further call returns it again.
//
// Threading: one thread at a time; the source is called only from Next.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/Result.h"

namespace tavor {

struct TextPackLimits {
    std::int32_t maxNameUnits = 1024;
    std::uint64_t maxTotalBytes = 256ull * 1024 * 1024;
    std::uint64_t maxRecords = 100000;
};

// Where one record's bytes go. Begin, then Write for each piece (none for an
// empty file), then End; an error from any of them stops the reader with it.
class TextPackSink {
public:
    virtual ~TextPackSink() = default;
    virtual Result<void> Begin(std::string_view name, std::uint32_t size) = 0;
    virtual Result<void> Write(std::span<const std::uint8_t> bytes) = 0;
    virtual Result<void> End() = 0;
};

class TextPackReader {
public:
    // Fills up to `into.size()` bytes; 0 only at the end of the stream
    // (GzipReader::Read has this form).
    using Source = std::function<Result<std::size_t>(std::span<std::uint8_t> into)>;

    explicit TextPackReader(Source source, TextPackLimits limits = {});

    // Reads the next record into `sink`: true when one was read, false at
    // the clean end.
    Result<bool> Next(TextPackSink& sink);
    // Decompressed bytes consumed so far.
    std::uint64_t Offset() const { return _offset; }
    std::uint64_t RecordCount() const { return _records; }

private:
    // Fills `into` unless the stream ends first; the count read.
    Result<std::size_t> Fill(std::span<std::uint8_t> into);
    Result<std::int32_t> ReadLength(const char* field, bool mayEnd, bool& ended);
    Result<bool> ReadRecord(TextPackSink& sink);
    ResultError Fail(ResultError error);

    Source _source;
    TextPackLimits _limits;
    std::uint64_t _offset = 0;
    std::uint64_t _dataBytes = 0;
    std::uint64_t _records = 0;
    std::optional<ResultError> _error;
};

}  // namespace tavor
