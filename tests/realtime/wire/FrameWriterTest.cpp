/*
 * Checks the byte layout of outgoing frames: one byte of header length, two bytes of body length
 * with the high byte first, then the header and the body. Encode builds the header from its
 * arguments and returns it with the bytes, while AppendFrame adds a ready header and body to a
 * string the caller owns. The widths of the length fields set the limits, 255 and 65535 bytes, and
 * going over either one throws FrameSizeException.
 */
#include "realtime/wire/FrameWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "realtime/wire/WireBytes.h"

namespace Skarn::Network {
namespace {

using Skarn::test::Bytes;

// A header whose only field is sub_id encodes to 1 (tag) + length varint + n.
com::velgrin::skarn::common::protocol::Header HeaderWithSubId(std::size_t n) {
    com::velgrin::skarn::common::protocol::Header h;
    h.set_sub_id(std::string(n, 'x'));
    return h;
}

TEST(FrameWriterTest, WritesGoldenFrame) {
    // MatchUserCancelRes{result_code: 4} as (-2, 38), service 3, sub "ab",
    // timeout 20, seq 7, retry 2, not compressed.
    const std::string body = Bytes({0x08, 0x04});
    const EncodedFrame frame = FrameWriter::Encode(body, -2, 38, 3, "ab", 20, 2, 0, 7);

    // The header length adds up as 11 + 2 + 2 + 4 + 2 + 2 = 23. A negative int32 is sign-extended
    // to 64 bits, so -2 takes ten varint bytes. The retry count and the zero uncompressed size put
    // nothing on the wire.
    const std::string expected = Bytes({
        0x17, 0x00, 0x02,                                                  // H = 23, B = 2
        0x08, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01,  // desc_id -2
        0x10, 0x26,                                                        // msg_index 38
        0x18, 0x03,                                                        // service_id 3
        0x22, 0x02, 'a', 'b',                                              // sub_id
        0x28, 0x07,                                                        // seq 7
        0x30, 0x14,                                                        // timeout 20
        0x08, 0x04,                                                        // body
    });
    EXPECT_EQ(frame.bytes, expected);
    EXPECT_EQ(frame.timeout, 20);
    EXPECT_EQ(frame.retryCount, 2);
    EXPECT_EQ(frame.header.seq(), 7);
}

// Fields with default values are not encoded, so the header is empty, yet the prefix is still
// written in full.
TEST(FrameWriterTest, EmptyHeaderAndBodyIsThreeZeroBytes) {
    const EncodedFrame frame = FrameWriter::Encode("", 0, 0, 0, "", 0, 0, 0, 0);
    EXPECT_EQ(frame.bytes, Bytes({0x00, 0x00, 0x00}));
}

TEST(FrameWriterTest, BodyLengthIsBigEndian) {
    // 0x0102 is 258, whose two length bytes differ, so a swapped order would show.
    const std::string body(0x0102, 'b');
    const EncodedFrame frame = FrameWriter::Encode(body, 0, 0, 0, "", 0, 0, 0, 0);
    ASSERT_EQ(frame.bytes.size(), 3u + body.size());
    EXPECT_EQ(static_cast<unsigned char>(frame.bytes[1]), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(frame.bytes[2]), 0x02);
}

TEST(FrameWriterTest, HeaderOf255BytesPassesAnd256IsRefused) {
    auto h255 = HeaderWithSubId(252);  // 1 + 2 + 252
    ASSERT_EQ(h255.ByteSizeLong(), 255u);
    std::string out;
    FrameWriter::AppendFrame(out, h255, "z");
    ASSERT_EQ(out.size(), 3u + 255u + 1u);
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xFF);

    auto h256 = HeaderWithSubId(253);
    ASSERT_EQ(h256.ByteSizeLong(), 256u);
    // The text already in the string must survive the throw, so both lengths have to be checked
    // before the first byte is appended.
    std::string untouched = "keep";
    try {
        FrameWriter::AppendFrame(untouched, h256, "z");
        FAIL() << "a 256-byte header was accepted";
    } catch (const Exceptions::FrameSizeException& e) {
        EXPECT_STREQ(e.what(), "PacketSizeOverException");
    }
    EXPECT_EQ(untouched, "keep");

    // Through Encode as well: the sub id makes the header too long.
    EXPECT_THROW(FrameWriter::Encode("", -2, 9, 1, std::string(250, 's'), 20, 0, 0, 1),
                 Exceptions::FrameSizeException);
}

TEST(FrameWriterTest, BodyOf65535BytesPassesAnd65536IsRefused) {
    const EncodedFrame ok = FrameWriter::Encode(std::string(65535, 'b'), 0, 0, 0, "", 0, 0, 0, 0);
    ASSERT_EQ(ok.bytes.size(), 3u + 65535u);
    EXPECT_EQ(static_cast<unsigned char>(ok.bytes[1]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(ok.bytes[2]), 0xFF);

    try {
        // 65536 needs 17 bits; cut to two bytes it would read as a length of 0.
        FrameWriter::Encode(std::string(65536, 'b'), 0, 0, 0, "", 0, 0, 0, 0);
        FAIL() << "a 65536-byte body was accepted";
    } catch (const Exceptions::FrameSizeException& e) {
        EXPECT_STREQ(e.what(), "bodySize over Exception");
    }
}

// Both limits are broken at once, and the message tells which check ran first.
TEST(FrameWriterTest, OversizedHeaderIsReportedBeforeOversizedBody) {
    std::string out;
    try {
        FrameWriter::AppendFrame(out, HeaderWithSubId(253), std::string(65536, 'b'));
        FAIL();
    } catch (const Exceptions::FrameSizeException& e) {
        EXPECT_STREQ(e.what(), "PacketSizeOverException");
    }
}

}  // namespace
}  // namespace Skarn::Network
