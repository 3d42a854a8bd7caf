/*
 * Checks gzip decompression in one call and through the streaming GzipReader. PieceSource feeds
 * the reader compressed bytes in small portions and ReadAll drains it in small portions, so the
 * tests can place the borders between calls anywhere. Fixed streams check the output, cut and
 * altered copies check the error code and offset, and a file round trip, an output limit and
 * seeded random damage cover the rest.
 */
#include "platform/codec/Gzip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/files/DataRoot.h"
#include "platform/files/FileIo.h"

namespace tavor::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// `printf 'Tavor text pack\nline two\n' | gzip -9n`
const Bytes kGolden = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x0b, 0x49, 0x2c, 0xcb, 0x2f,
                       0x52, 0x28, 0x49, 0xad, 0x28, 0x51, 0x28, 0x48, 0x4c, 0xce, 0xe6, 0xca, 0xc9, 0xcc, 0x4b,
                       0x55, 0x28, 0x29, 0xcf, 0xe7, 0x02, 0x00, 0x22, 0xa8, 0x2f, 0x1a, 0x19, 0x00, 0x00, 0x00};
const std::string kGoldenText = "Tavor text pack\nline two\n";

// `printf 'first,' | gzip -n; printf 'second' | gzip -n`: two members.
const Bytes kTwoMembers = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x4b, 0xcb, 0x2c, 0x2a, 0x2e,
                           0xd1, 0x01, 0x00, 0xd7, 0x36, 0x47, 0x15, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x8b, 0x08, 0x00,
                           0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x2b, 0x4e, 0x4d, 0xce, 0xcf, 0x4b, 0x01, 0x00, 0x69,
                           0x11, 0x1f, 0xb6, 0x06, 0x00, 0x00, 0x00};

// A source that hands out at most `piece` bytes per call.
GzipReader::Source PieceSource(Bytes bytes, std::size_t piece) {
    // The position sits behind a shared pointer so that the non-mutable lambda can advance it;
    // copies of the source then go on from the same place.
    auto at = std::make_shared<std::size_t>(0);
    return [bytes = std::move(bytes), piece, at](std::span<std::uint8_t> into) -> Result<std::size_t> {
        // Gives 0 once the bytes are used up, which the reader takes as the end. A piece of 0
        // would look like an end at once, so callers pass at least 1.
        const std::size_t n = std::min({piece, into.size(), bytes.size() - *at});
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(*at), n, into.begin());
        *at += n;
        return n;
    };
}

// Everything the reader gives, read `piece` bytes at a time.
Result<std::string> ReadAll(GzipReader& reader, std::size_t piece) {
    std::string out;
    Bytes buffer(piece);
    // The bound turns a reader that never reports its end into a test failure instead of a hang.
    for (int guard = 0; guard < 10'000'000; ++guard) {
        auto got = reader.Read(buffer);
        // Text read before the error is dropped; callers get either the whole output or the error.
        if (!got) return got.Error();
        // Zero means the end only because the buffer is not empty, so piece must be at least 1
        // here as well.
        if (*got == 0) return out;
        out.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*got));
    }
    ADD_FAILURE() << "reader never ended";
    return out;
}

TEST(GzipTest, GoldenStreamsFromTheGzipToolInflate) {
    auto whole = GzipDecompress(kGolden);
    ASSERT_TRUE(whole) << whole.Error().Describe();
    EXPECT_EQ(*whole, kGoldenText);

    auto members = GzipDecompress(kTwoMembers);
    ASSERT_TRUE(members) << members.Error().Describe();
    EXPECT_EQ(*members, "first,second");

    // Short pieces on both sides give the same bytes.
    for (std::size_t piece : {1u, 2u, 7u, 4096u}) {
        SCOPED_TRACE("piece " + std::to_string(piece));
        GzipReader reader(PieceSource(kTwoMembers, piece));
        auto text = ReadAll(reader, piece);
        ASSERT_TRUE(text) << text.Error().Describe();
        EXPECT_EQ(*text, "first,second");
        // Position counts decompressed bytes across both members: 6 for "first," and 6 for
        // "second".
        EXPECT_EQ(reader.Position(), 12u);
        // An empty buffer gets 0 and no error.
        EXPECT_EQ(reader.Read(std::span<std::uint8_t>()).Value(), 0u);
    }
}

TEST(GzipTest, EveryTruncationIsATruncatedError) {
    // Starts at 0, so empty input counts as truncated too, and stops one byte short of the whole
    // stream.
    for (std::size_t keep = 0; keep < kGolden.size(); ++keep) {
        SCOPED_TRACE("kept " + std::to_string(keep) + " bytes");
        const Bytes cut(kGolden.begin(), kGolden.begin() + static_cast<std::ptrdiff_t>(keep));
        auto whole = GzipDecompress(cut);
        ASSERT_FALSE(whole);
        EXPECT_EQ(whole.Error().code, ResultCode::Truncated) << whole.Error().Describe();
        EXPECT_EQ(whole.Error().field, "gzip");
        // The error points at the end of the input that was there, not at the start of the part
        // that was cut.
        EXPECT_EQ(whole.Error().offset, keep);

        GzipReader reader(PieceSource(cut, 3));
        auto read = ReadAll(reader, 5);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Error().code, ResultCode::Truncated);
        // The error stays.
        Bytes one(1);
        // Reading again after a failure must repeat the same error, not go on or report a normal
        // end.
        EXPECT_EQ(reader.Read(one).Error(), read.Error());
    }
}

TEST(GzipTest, GarbledStreamsAreMalformedAtTheirOffset) {
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // A gzip member ends in a 4-byte CRC and a 4-byte length, lowest byte first. The last byte is
    // therefore the length's highest, and 0x01 there claims 16,777,216 bytes more than the data
    // has.
    const Case cases[] = {
        {"magic", 1, 0x00},
        {"method", 2, 0x07},
        {"data CRC", kGolden.size() - 8, 0x00},
        {"length", kGolden.size() - 1, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes garbled = kGolden;
        garbled[c.at] = c.value;
        auto r = GzipDecompress(garbled);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.Error().code, ResultCode::Malformed) << r.Error().Describe();
        ASSERT_TRUE(r.Error().offset.has_value());
        EXPECT_LE(*r.Error().offset, kGolden.size());
        // The lower bound is 1 for "magic" and 2 for the others. A wrong CRC or length shows only
        // after the data is inflated, so the exact offset is left open.
        EXPECT_GE(*r.Error().offset, std::min<std::size_t>(c.at, 2));
        EXPECT_FALSE(r.Error().text.empty());
    }
    // Bytes after the last member that start no new one.
    Bytes trailing = kGolden;
    trailing.insert(trailing.end(), {0x00, 0x00, 0x00});
    auto r = GzipDecompress(trailing);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.Error().code, ResultCode::Malformed) << r.Error().Describe();
    // The first member is complete, so the error must lie beyond it, in the added bytes.
    EXPECT_GT(*r.Error().offset, kGolden.size());
}

TEST(GzipTest, LargeFileRoundTripsThroughTheFileReader) {
    std::string content;
    std::mt19937 rng(7);
    // Every fifth byte is random and the rest follow a pattern, so the data compresses but still
    // leaves a sizeable file to stream.
    for (int i = 0; i < 300'000; ++i) content.push_back(i % 5 == 0 ? static_cast<char>(rng()) : static_cast<char>('a' + i % 23));
    TemporaryDataRoot root("tavor-gzip");
    const auto path = root.PersistentDataPath() / "quirewright.pack";
    ASSERT_TRUE(ReplaceFileAtomically(path, GzipCompress(content, 9)));

    auto reader = GzipReader::OpenFile(path);
    ASSERT_TRUE(reader) << reader.Error().Describe();
    // Fixed-size records as a pack reader would take them.
    std::string out;
    Bytes record(1000);
    for (;;) {
        auto got = reader->ReadFull(record);
        ASSERT_TRUE(got) << got.Error().Describe();
        out.append(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(*got));
        // ReadFull comes back short only at the end. The 300,000 bytes fill 300 records exactly,
        // so the loop ends on a further read that gives 0.
        if (*got < record.size()) break;
    }
    EXPECT_EQ(out, content);

    auto missing = GzipReader::OpenFile(root.PersistentDataPath() / "none");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().code, ResultCode::NotFound);
}

TEST(GzipTest, OutputLimitStopsAStreamThatExpandsTooFar) {
    const std::string zeros(4 * 1024 * 1024, '\0');
    const std::string packed = GzipCompress(zeros, 9);
    // The limit applies to the output: the packed zeros are small, but they expand to 4 MiB
    // against 1 MiB allowed.
    auto limited = GzipDecompress(packed, 1024 * 1024);
    ASSERT_FALSE(limited);
    EXPECT_EQ(limited.Error().code, ResultCode::OutOfRange);
    // The limit is inclusive, so output of exactly that size passes.
    EXPECT_EQ(GzipDecompress(packed, zeros.size()).Value().size(), zeros.size());
}

TEST(GzipTest, RandomDamageNeverCrashesOrHangs) {
    const std::string packed = GzipCompress(std::string(kGoldenText) + std::string(2000, 'x') + kGoldenText);
    // The fixed seed makes each run repeat the same damage, so a failure can be reproduced.
    std::mt19937 rng(12345);
    int errors = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes(packed.begin(), packed.end());
        const int flips = 1 + static_cast<int>(rng() % 4);
        // The XOR value is 1 to 255, never 0, so each step really changes its byte.
        for (int f = 0; f < flips; ++f) bytes[rng() % bytes.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
        // About a third of the rounds also cut the stream, to anything from 0 bytes to one less
        // than its size.
        if (rng() % 3 == 0) bytes.resize(rng() % bytes.size());
        GzipReader reader(PieceSource(bytes, 1 + rng() % 64));
        auto r = ReadAll(reader, 1 + rng() % 300);
        if (!r) ++errors;
    }
    // The trailer's CRC catches nearly every change.
    EXPECT_GT(errors, 2900);
}

}  // namespace
}  // namespace tavor::platform
