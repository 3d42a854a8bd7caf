/*
 * Compares Header::Parse with the general protobuf parse, which serves as the reference.
 * ExpectSameAsGeneralParse gives both the same bytes and two equally prefilled headers, then
 * compares the verdicts and the results. A table of edge cases and a run of random headers feed
 * it. One test checks hand-encoded bytes against written-out values, so that a mistake shared by
 * both parses would still show there.
 */
#include "realtime/wire/Header.h"

#include <google/protobuf/stubs/logging.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/WireBytes.h"

namespace Skarn::Network {
namespace {

using Skarn::test::Bytes;

// A header already holding values, as a reused one does.
Header::WireHeader Used() {
    // The values are there to be wiped: a parse that merged into the header instead of clearing it
    // first would keep seq 99 or the old sub_id whenever the bytes leave those fields out.
    Header::WireHeader h;
    h.set_desc_id(4);
    h.set_seq(99);
    h.set_sub_id("left over");
    h.set_stream_out_timestamp(-8);
    return h;
}

// Header::Parse must give what the general parse gives, for any bytes: the
// same verdict and, when they parse, the same header.
void ExpectSameAsGeneralParse(const std::string& bytes, const std::string& what) {
    // The general parse logs each invalid UTF-8 sub_id it refuses.
    const google::protobuf::LogSilencer quiet;
    Header::WireHeader direct = Used();
    Header::WireHeader general = Used();
    const bool directOk = Header::Parse(bytes, direct);
    const bool generalOk = PacketHelper::Parse(bytes, general);
    // A failed ASSERT returns from this helper only, so the caller's loop carries on unless it
    // checks for failure itself.
    ASSERT_EQ(directOk, generalOk) << what;
    // When both refuse the bytes, what is left in the two headers is not compared.
    if (!generalOk) return;
    // The serialized forms would also differ if just one parse kept an unknown field; the getters
    // below then name the known field that went wrong.
    EXPECT_EQ(direct.SerializeAsString(), general.SerializeAsString()) << what;
    EXPECT_EQ(direct.desc_id(), general.desc_id()) << what;
    EXPECT_EQ(direct.msg_index(), general.msg_index()) << what;
    EXPECT_EQ(direct.service_id(), general.service_id()) << what;
    EXPECT_EQ(direct.sub_id(), general.sub_id()) << what;
    EXPECT_EQ(direct.seq(), general.seq()) << what;
    EXPECT_EQ(direct.timeout(), general.timeout()) << what;
    EXPECT_EQ(direct.uncompress_size(), general.uncompress_size()) << what;
    EXPECT_EQ(direct.error_code(), general.error_code()) << what;
    EXPECT_EQ(direct.target_type(), general.target_type()) << what;
    EXPECT_EQ(direct.stream_out_timestamp(), general.stream_out_timestamp()) << what;
}

TEST(HeaderTest, ParseDecodesWhatPeersSend) {
    // {desc_id: -2, msg_index: 17, service_id: 2, sub_id: "r1", seq: 300,
    //  uncompress_size: 5000, error_code: 1, stream_out_timestamp: 1}
    const std::string bytes = Bytes({0x08, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01,
                                     0x10, 0x11, 0x18, 0x02, 0x22, 0x02, 'r', '1', 0x28, 0xAC, 0x02,
                                     0x38, 0x88, 0x27, 0x40, 0x01, 0x50, 0x01});
    Header::WireHeader h = Used();
    ASSERT_TRUE(Header::Parse(bytes, h));
    EXPECT_EQ(h.desc_id(), -2);
    EXPECT_EQ(h.msg_index(), 17);
    EXPECT_EQ(h.service_id(), 2);
    EXPECT_EQ(h.sub_id(), "r1");
    EXPECT_EQ(h.seq(), 300);
    EXPECT_EQ(h.timeout(), 0);
    EXPECT_EQ(h.uncompress_size(), 5000);
    EXPECT_EQ(h.error_code(), 1);
    EXPECT_EQ(h.stream_out_timestamp(), 1);
    // Writing the header back gives the same bytes because the input has its fields in number
    // order, with the shortest varints and no unknown fields.
    EXPECT_EQ(h.SerializeAsString(), bytes);
}

// One input for both parses; the name is printed when they disagree.
struct ByteCase {
    const char* name;
    std::string bytes;
};

TEST(HeaderTest, ParseMatchesTheGeneralParseOnEdgeCases) {
    // No case states its expected verdict, only that both parses agree. Varints wider than the
    // field lose their high bits: 81 80 80 80 FF ... keeps bit 0 and bits 28 to 31, giving
    // 0xF0000001 as an int32. Longer encodings than needed still count, so 85 80 00 is 5 and the
    // tag 88 00 is field 1 as a varint. The sub_id length 81 00 means 1, with no byte left to fill
    // it.
    const std::vector<ByteCase> cases = {
        {"empty", ""},
        {"every field",
         Bytes({0x08, 0x01, 0x10, 0x02, 0x18, 0x03, 0x22, 0x01, 'x', 0x28, 0x05, 0x30, 0x06, 0x38, 0x07, 0x40, 0x08,
                0x48, 0x09, 0x50, 0x0A})},
        {"repeated fields, last wins", Bytes({0x28, 0x01, 0x22, 0x01, 'a', 0x28, 0x02, 0x22, 0x02, 'b', 'c'})},
        {"int32 from five bytes with high bits", Bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"int32 from ten bytes with junk above 32 bits",
         Bytes({0x28, 0x81, 0x80, 0x80, 0x80, 0xFF, 0xFF, 0xAA, 0xBB, 0xCC, 0x7F})},
        {"enum from ten bytes with a high last byte",
         Bytes({0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"int64 from ten bytes with a high last byte",
         Bytes({0x50, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7E})},
        {"negative int64", Bytes({0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"enum values the schema does not name", Bytes({0x40, 0x7F, 0x48, 0x95, 0x01})},
        {"varint over ten bytes", Bytes({0x08, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01})},
        {"varint cut at the end", Bytes({0x08, 0x05, 0x28, 0x80})},
        {"tag alone", Bytes({0x28})},
        {"padded varint", Bytes({0x28, 0x85, 0x80, 0x00})},
        {"sub_id of valid UTF-8", Bytes({0x22, 0x02, 0xC3, 0xA9})},
        {"sub_id of invalid UTF-8", Bytes({0x22, 0x01, 0xFF})},
        {"sub_id past the end", Bytes({0x22, 0x05, 'a', 'b'})},
        {"sub_id with a two-byte length", Bytes({0x22, 0x81, 0x00})},
        {"empty sub_id", Bytes({0x22, 0x00, 0x08, 0x01})},
        {"unknown varint field", Bytes({0x08, 0x05, 0x58, 0x07, 0x28, 0x02})},
        {"unknown field number over 15", Bytes({0x08, 0x05, 0x80, 0x01, 0x07})},
        {"unknown length-delimited field", Bytes({0x6A, 0x02, 'h', 'i', 0x10, 0x03})},
        {"unknown fixed32 and fixed64 fields", Bytes({0x5D, 1, 2, 3, 4, 0x61, 1, 2, 3, 4, 5, 6, 7, 8, 0x08, 0x02})},
        {"known number, other wire type", Bytes({0x0A, 0x01, 0x05, 0x28, 0x09})},
        {"sub_id as a varint", Bytes({0x20, 0x05})},
        {"two-byte tag of a known field", Bytes({0x88, 0x00, 0x07})},
        {"field zero", Bytes({0x00, 0x01})},
        {"group start", Bytes({0x0B, 0x0C})},
        {"group end", Bytes({0x0C})},
        {"wire type 6", Bytes({0x0E, 0x01})},
    };
    for (const auto& c : cases) ExpectSameAsGeneralParse(c.bytes, c.name);
}

// Random headers built from field encodings, some cut, some with a byte
// changed, checked against the general parse.
TEST(HeaderTest, ParseMatchesTheGeneralParseOnRandomHeaders) {
    // The fixed seed repeats the same headers on each run of a build, so the round number in a
    // failure message is enough to find the input again.
    std::mt19937 rng(20);
    // Gives 0 to n - 1; n must not be 0, as it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Appends one varint drawn from four ranges: small values, zero or negatives down to -4999
    // that take ten bytes when below zero, full 64-bit values and 32-bit values.
    auto varint = [&](std::string& out) {
        std::uint64_t v = 0;
        switch (pick(4)) {
            case 0: v = static_cast<std::uint64_t>(pick(300)); break;
            case 1: v = static_cast<std::uint64_t>(-static_cast<std::int64_t>(pick(5000))); break;
            case 2: v = (static_cast<std::uint64_t>(rng()) << 32) | rng(); break;
            default: v = rng(); break;
        }
        do {
            // Seven bits go out at a time, lowest first, with the high bit set while more follow.
            // 300 gives 0xAC, leaving 2, then 0x02.
            out.push_back(static_cast<char>((v & 0x7F) | (v >= 0x80 ? 0x80 : 0)));
            v >>= 7;
        } while (v != 0);
    };
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        const int fields = pick(8);
        for (int f = 0; f < fields; ++f) {
            // Fields 1 to 10 are known to the header, so 11 and 12 exercise the skipping of
            // unknown ones. All of these tags fit in one byte.
            const int field = 1 + pick(12);
            // Field 4, sub_id, is written length-delimited as its type requires. About one in
            // twenty of the others is too, which gives the known ones a wire type that does not
            // match.
            if (field == 4 || pick(20) == 0) {
                bytes.push_back(static_cast<char>((field << 3) | 2));
                const int length = pick(6);
                bytes.push_back(static_cast<char>(length));
                // About one byte in eight is 0x80 or above, which often makes the text invalid
                // UTF-8.
                for (int i = 0; i < length; ++i) bytes.push_back(static_cast<char>(pick(8) == 0 ? 0x80 + pick(128) : 'a' + pick(26)));
            } else {
                bytes.push_back(static_cast<char>(field << 3));
                varint(bytes);
            }
        }
        // The changed byte may be a tag, a length or part of a value. The check for empty keeps
        // pick from dividing by zero.
        if (!bytes.empty() && pick(4) == 0) bytes[static_cast<std::size_t>(pick(static_cast<int>(bytes.size())))] = static_cast<char>(rng());
        // The new size is at most one less than the old, so a cut drops at least one byte and may
        // leave none.
        if (!bytes.empty() && pick(6) == 0) bytes.resize(static_cast<std::size_t>(pick(static_cast<int>(bytes.size()))));
        ExpectSameAsGeneralParse(bytes, "round " + std::to_string(round));
        // Stops at the first differing round, since one fault could otherwise fail thousands of
        // them.
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace Skarn::Network
