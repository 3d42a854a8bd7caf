/*
 * Wraps zlib's inflate and deflate: `GzipInflater` works on buffers its caller supplies,
 * `GzipReader` puts a refillable input buffer in front of one, and the whole-buffer functions loop
 * until the stream is done. Progress is passed along as consumed and produced counts, and the
 * caller advances by them before the next step. `Finish` has to follow the last input, since it
 * alone tells a complete stream from one cut short. The inflater and the reader each store their
 * first error and repeat it.
 */
#include "platform/codec/Gzip.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include <zlib.h>

#include "platform/files/FileIo.h"

namespace tavor::platform {

namespace {

// zlib: a gzip wrapper only (no zlib or raw streams), the largest window.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;
// zlib counts in 32-bit units; larger spans are fed in pieces.
constexpr std::size_t kMaxPiece = std::numeric_limits<uInt>::max();

ResultError GzipError(ResultCode code, std::string text, std::uint64_t offset) {
    return MakeError(code, std::move(text), "gzip", static_cast<std::size_t>(offset));
}

}  // namespace

// ---- GzipInflater --------------------------------------------------------

struct GzipInflater::Impl {
    Impl() {
        // Throwing from the constructor means the destructor does not run, so `inflateEnd` is
        // called just for a stream that was set up.
        if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) throw std::bad_alloc();
    }
    ~Impl() { inflateEnd(&stream); }
    // zlib's internal state points back at its `z_stream`, so the struct must stay at one address.
    // Moving a `GzipInflater` moves the pointer to `Impl`, not the stream.
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    z_stream stream{};
    bool atMemberEnd = false;
    // Counted here across all members, because `inflateReset` sets zlib's own totals back to zero.
    std::uint64_t consumed = 0;
    std::optional<ResultError> error;
};

GzipInflater::GzipInflater() : _impl(std::make_unique<Impl>()) {}
GzipInflater::~GzipInflater() = default;
// The moved-from object has no `Impl`, and its methods dereference it unchecked, so it may only be
// destroyed or assigned to.
GzipInflater::GzipInflater(GzipInflater&&) noexcept = default;
GzipInflater& GzipInflater::operator=(GzipInflater&&) noexcept = default;

bool GzipInflater::AtMemberEnd() const { return _impl->atMemberEnd; }
std::uint64_t GzipInflater::CompressedOffset() const { return _impl->consumed; }

Result<GzipInflater::Step> GzipInflater::Inflate(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    Impl& s = *_impl;
    if (s.error) return *s.error;
    Step step;
    // Runs also on empty input: zlib may hold output of a match that did not
    // fit the last time.
    while (step.produced < output.size()) {
        // The reset waits until further input is present. Resetting at once would lose the
        // member-end state, and `Finish` would report a complete stream as truncated.
        if (s.atMemberEnd) {
            if (step.consumed == input.size()) break;
            // More bytes after a member: they must start the next one.
            inflateReset(&s.stream);
            s.atMemberEnd = false;
        }
        const std::size_t inAvail = std::min(input.size() - step.consumed, kMaxPiece);
        const std::size_t outAvail = std::min(output.size() - step.produced, kMaxPiece);
        s.stream.next_in = const_cast<Bytef*>(input.data() + step.consumed);
        s.stream.avail_in = static_cast<uInt>(inAvail);
        s.stream.next_out = output.data() + step.produced;
        s.stream.avail_out = static_cast<uInt>(outAvail);
        const int ret = inflate(&s.stream, Z_NO_FLUSH);
        // zlib lowers both `avail` counters as it works, so the differences are the bytes taken
        // and written in this pass.
        const std::size_t used = inAvail - s.stream.avail_in;
        const std::size_t made = outAvail - s.stream.avail_out;
        step.consumed += used;
        step.produced += made;
        s.consumed += used;
        if (ret == Z_STREAM_END) {
            s.atMemberEnd = true;
            // Goes round again because the same input may already hold the next member and the
            // output may still have room.
            continue;
        }
        // Z_BUF_ERROR: no progress possible with these buffers, not an error.
        if (ret == Z_OK || ret == Z_BUF_ERROR) {
            // Once the input is used up, the next pass moves nothing and ends the loop here;
            // without this test it would spin.
            if (used == 0 && made == 0) break;
            continue;
        }
        if (ret == Z_MEM_ERROR) {
            s.error = GzipError(ResultCode::IoFailed, "out of memory while decompressing", s.consumed);
        } else {
            const char* why = s.stream.msg ? s.stream.msg : (ret == Z_NEED_DICT ? "needs a dictionary" : "damaged stream");
            s.error = GzipError(ResultCode::Malformed, why, s.consumed);
        }
        return *s.error;
    }
    return step;
}

Result<void> GzipInflater::Finish() {
    Impl& s = *_impl;
    if (s.error) return *s.error;
    if (s.atMemberEnd) return {};
    // Stored like a decompression error, so a later `Inflate` cannot carry on a stream whose end
    // was already declared.
    s.error = GzipError(ResultCode::Truncated,
                        s.consumed == 0 ? "empty stream" : "stream ends inside a member", s.consumed);
    return *s.error;
}

// ---- GzipReader ----------------------------------------------------------

struct GzipReader::Impl {
    explicit Impl(Source src) : source(std::move(src)), buffer(64 * 1024) {}

    Source source;
    GzipInflater inflater;
    std::vector<std::uint8_t> buffer;
    std::size_t begin = 0;  // unconsumed input: buffer[begin, end)
    std::size_t end = 0;
    bool sourceEnded = false;
    std::optional<ResultError> error;
};

GzipReader::GzipReader(Source source) : _impl(std::make_unique<Impl>(std::move(source))) {}
GzipReader::~GzipReader() = default;
GzipReader::GzipReader(GzipReader&&) noexcept = default;
GzipReader& GzipReader::operator=(GzipReader&&) noexcept = default;

Result<GzipReader> GzipReader::OpenFile(const std::filesystem::path& path) {
    auto opened = ReadableFile::Open(path);
    if (!opened) return opened.Error();
    // `std::function` needs a copyable target. The shared pointer gives it one whether or not the
    // file can be copied, and keeps the file open as long as the source exists.
    auto file = std::make_shared<ReadableFile>(std::move(*opened));
    return GzipReader([file](std::span<std::uint8_t> into) { return file->Read(into); });
}

Result<std::size_t> GzipReader::Read(std::span<std::uint8_t> into) {
    Impl& s = *_impl;
    if (s.error) return *s.error;
    if (into.empty()) return std::size_t{0};
    auto fail = [&](ResultError error) -> Result<std::size_t> {
        s.error = std::move(error);
        return *s.error;
    };
    for (;;) {
        const std::span<const std::uint8_t> pending(s.buffer.data() + s.begin, s.end - s.begin);
        // Runs before the source is asked, so output zlib still holds is handed out first. On the
        // first call the pending span is empty, nothing is produced, and control falls through to
        // the refill.
        auto step = s.inflater.Inflate(pending, into);
        if (!step) return fail(step.Error());
        s.begin += step->consumed;
        // Returns as soon as there is any output, so a count below `into.size()` does not mean the
        // end; input left over stays in the buffer for the next call.
        if (step->produced > 0) {
            _position += step->produced;
            return step->produced;
        }
        if (s.begin < s.end) {
            // Input left and room to write: zlib always moves on then.
            if (step->consumed == 0) {
                return fail(GzipError(ResultCode::Malformed, "decompression makes no progress",
                                      s.inflater.CompressedOffset()));
            }
            continue;
        }
        // Reached with no buffered input and no output left. After a clean end, further calls come
        // back here and return 0 again without asking the source.
        if (s.sourceEnded) {
            if (auto finished = s.inflater.Finish(); !finished) return fail(finished.Error());
            return std::size_t{0};
        }
        auto got = s.source(std::span<std::uint8_t>(s.buffer));
        if (!got) return fail(got.Error());
        s.begin = 0;
        // Keeps `end` inside the buffer even if the source reports more bytes than it was given
        // room for.
        s.end = std::min(*got, s.buffer.size());
        if (s.end == 0) s.sourceEnded = true;
    }
}

Result<std::size_t> GzipReader::ReadFull(std::span<std::uint8_t> into) {
    std::size_t total = 0;
    // `Read` may return short counts, so this asks again for the remainder until `into` is full or
    // a 0 marks the clean end.
    while (total < into.size()) {
        auto got = Read(into.subspan(total));
        if (!got) return got.Error();
        if (*got == 0) break;
        total += *got;
    }
    return total;
}

// ---- Whole buffers -------------------------------------------------------

Result<std::string> GzipDecompress(std::span<const std::uint8_t> compressed, std::size_t maxOutput) {
    GzipInflater inflater;
    std::string out;
    std::vector<std::uint8_t> chunk(64 * 1024);
    std::size_t at = 0;
    for (;;) {
        auto step = inflater.Inflate(compressed.subspan(at), chunk);
        if (!step) return step.Error();
        at += step->consumed;
        // Checked before appending, so `out` stays within `maxOutput` and the subtraction cannot
        // wrap, whereas adding the sizes could. With 90 of 100 bytes used, a step of 10 passes and
        // one of 11 fails.
        if (step->produced > maxOutput - out.size()) {
            return GzipError(ResultCode::OutOfRange,
                             "content larger than the " + std::to_string(maxOutput) + " bytes allowed",
                             inflater.CompressedOffset());
        }
        out.append(reinterpret_cast<const char*>(chunk.data()), step->produced);
        // A full chunk may leave output behind in zlib; otherwise all input is taken.
        if (step->produced < chunk.size() && at == compressed.size()) break;
        if (step->consumed == 0 && step->produced == 0) {
            return GzipError(ResultCode::Malformed, "decompression makes no progress",
                             inflater.CompressedOffset());
        }
    }
    if (auto finished = inflater.Finish(); !finished) return finished.Error();
    return out;
}

Result<std::string> GzipDecompress(std::string_view compressed, std::size_t maxOutput) {
    return GzipDecompress(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(compressed.data()), compressed.size()),
        maxOutput);
}

std::string GzipCompress(std::span<const std::uint8_t> bytes, int level) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
    std::string out;
    std::vector<std::uint8_t> chunk(64 * 1024);
    std::size_t at = 0;
    int ret = Z_OK;
    do {
        const std::size_t inAvail = std::min(bytes.size() - at, kMaxPiece);
        stream.next_in = const_cast<Bytef*>(bytes.data() + at);
        stream.avail_in = static_cast<uInt>(inAvail);
        // `Z_FINISH` goes with the last piece only, as it tells deflate that no more input
        // follows. Empty input gets it at once and still yields a valid member.
        const int flush = at + inAvail == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = chunk.data();
            stream.avail_out = static_cast<uInt>(chunk.size());
            // A completely filled chunk may mean deflate has more waiting, so the inner loop
            // repeats until space is left over; by then this piece of input has been taken.
            ret = deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        at += inAvail - stream.avail_in;
    } while (ret != Z_STREAM_END);
    deflateEnd(&stream);
    return out;
}

std::string GzipCompress(std::string_view bytes, int level) {
    return GzipCompress(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                        level);
}

}  // namespace tavor::platform
