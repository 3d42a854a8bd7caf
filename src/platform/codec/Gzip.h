#pragma once
// gzip streams (RFC 1952) on zlib: streaming decompression, a pull reader
// over a byte source or a file, and whole-buffer helpers.
//
// A stream may hold several members one after another (as `cat a.gz b.gz`);
// their contents follow each other. A stream ends cleanly only after a
// member's trailer (CRC-32 and length, checked by zlib) with no bytes behind
// it. Damaged input is an error value, never a crash or a hang:
// - Malformed (field "gzip"): bytes that are not gzip, a bad block, a CRC or
//   length mismatch, bytes after the last member that start no new one; the
//   offset is the position in the compressed input where zlib stopped;
// - Truncated: the input ends inside a member (also an empty input).
// After an error every further call returns the same error.
//
// Threading: an object is used by one thread at a time; no shared state.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/Result.h"

namespace tavor::platform {

class GzipInflater {
public:
    struct Step {
        std::size_t consumed = 0;  // bytes taken from the input
        std::size_t produced = 0;  // bytes written to the output
    };

    GzipInflater();
    ~GzipInflater();
    GzipInflater(GzipInflater&&) noexcept;
    GzipInflater& operator=(GzipInflater&&) noexcept;

    // Decompresses from `input` into `output` until the input is used up or
    // the output is full. Bytes not consumed must be offered again.
    Result<Step> Inflate(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);
    // True right after a member's trailer was checked and before any byte of
    // a further member was taken.
    bool AtMemberEnd() const;
    // The input ended here: success at a member's end, Truncated otherwise.
    Result<void> Finish();
    // Compressed bytes consumed so far.
    std::uint64_t CompressedOffset() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Pulls compressed bytes from a source and hands out decompressed ones.
class GzipReader {
public:
    // Fills up to `into.size()` bytes; 0 only at the end of the input.
    using Source = std::function<Result<std::size_t>(std::span<std::uint8_t> into)>;

    explicit GzipReader(Source source);
    ~GzipReader();
    GzipReader(GzipReader&&) noexcept;
    GzipReader& operator=(GzipReader&&) noexcept;

    // Reads a gzip file in pieces (the file stays open while the reader lives).
    static Result<GzipReader> OpenFile(const std::filesystem::path& path);

    // Up to `into.size()` decompressed bytes; 0 only at the clean end of the
    // stream (or for an empty `into`).
    Result<std::size_t> Read(std::span<std::uint8_t> into);
    // Fills `into` completely unless the stream ends cleanly first; returns
    // the count (less than the size only at the clean end).
    Result<std::size_t> ReadFull(std::span<std::uint8_t> into);
    // Decompressed bytes handed out so far.
    std::uint64_t Position() const { return _position; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::uint64_t _position = 0;
};

// The whole content of an in-memory gzip stream; OutOfRange when it would
// exceed `maxOutput` bytes (a guard against streams that expand without end).
Result<std::string> GzipDecompress(std::span<const std::uint8_t> compressed,
                                   std::size_t maxOutput = 256 * 1024 * 1024);
Result<std::string> GzipDecompress(std::string_view compressed, std::size_t maxOutput = 256 * 1024 * 1024);

// One gzip member holding `bytes` (for tools and test fixtures that build packs).
std::string GzipCompress(std::span<const std::uint8_t> bytes, int level = 6);
std::string GzipCompress(std::string_view bytes, int level = 6);

}  // namespace tavor::platform
