/*
 * Feeds hand-built PNG and JPEG headers to the decoder and checks the texture size it reads from
 * them. The builders make minimal valid input, and the failure cases patch or cut single places in
 * it. Each refusal must leave the texture empty and give both a reason and the byte offset where
 * reading failed.
 */
#include "engine/render/ImageDecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace tavor::engine {
namespace {

// Takes integers because the data contains zero bytes, at which a string built from a plain
// literal would end.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Signature, IHDR of width x height (4-byte big-endian each), depth, colour
// type, compression, filter, interlace, CRC (not checked).
std::string Png(int w3, int w2, int w1, int w0, int h3, int h2, int h1, int h0) {
    // The chunk type sits at bytes 12 to 15, the width at 16 and the height at 20; the refusal
    // offsets below rely on these positions.
    return Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', w3, w2, w1, w0, h3, h2,
                  h1, h0, 8, 6, 0, 0, 0, 1, 2, 3, 4});
}

// SOI, an APP0 segment of 16 bytes, a fill byte, then a frame header of
// `marker` for 64 rows of 32 columns.
std::string Jpeg(int marker) {
    // The APP0 length counts its own two bytes, so the segment ends at byte 19. The fill byte is
    // at 20, the frame marker at 21 and 22, and height precedes width.
    return Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0xFF,
                  0xFF, marker, 0x00, 0x11, 0x08, 0x00, 0x40, 0x00, 0x20, 0x03, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
}

TEST(ImageDecoderTest, SizesComeFromThePngAndJpegHeaders) {
    // The height byte 0x80 is negative as a signed char, so 128 comes out only if bytes are read
    // as unsigned.
    DecodedTexture png = DecodeTexture("avatar", Png(0, 0, 1, 0, 0, 0, 0, 0x80));
    ASSERT_TRUE(png.texture) << png.error;
    EXPECT_EQ(png.texture.name(), "avatar");
    EXPECT_EQ(png.texture.width(), 256);
    EXPECT_EQ(png.texture.height(), 128);
    EXPECT_TRUE(png.error.empty());
    for (int marker : {0xC0, 0xC2}) {  // baseline and progressive
        DecodedTexture jpeg = DecodeTexture("banner", Jpeg(marker));
        ASSERT_TRUE(jpeg.texture) << jpeg.error;
        EXPECT_EQ(jpeg.texture.width(), 32);
        EXPECT_EQ(jpeg.texture.height(), 64);
    }
}

TEST(ImageDecoderTest, OtherBytesAreRefusedWithAReasonAndOffset) {
    std::string noIhdr = Png(0, 0, 0, 1, 0, 0, 0, 1);
    noIhdr[12] = 'I';
    // The chunk type now reads "IDDR".
    noIhdr[13] = 'D';
    std::string jpegAtScan = Jpeg(0xC0);
    // Turns the frame header into a start of scan, so the image data would begin before a size is
    // known.
    jpegAtScan[22] = static_cast<char>(0xDA);
    std::string jpegBadLength = Jpeg(0xC0);
    jpegBadLength[4] = 0;
    // A length of 1 is less than the two bytes of the length field itself; accepting it would move
    // the reader backwards.
    jpegBadLength[5] = 1;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
        std::size_t offset;
    } cases[] = {
        {"empty", "", "not a PNG or JPEG", 0},
        {"text", "<html>not found</html>", "not a PNG or JPEG", 0},
        {"png cut", Png(0, 0, 1, 0, 0, 0, 1, 0).substr(0, 20), "PNG header cut short", 20},
        {"png no ihdr", noIhdr, "without IHDR", 12},
        {"png zero", Png(0, 0, 0, 0, 0, 0, 0, 5), "image size 0x5", 16},
        {"png huge", Png(0, 0, 0x40, 0x01, 0, 0, 0, 1), "image size 16385x1", 16},
        {"png negative", Png(0x80, 0, 0, 0, 0, 0, 0, 1), "image size 2147483648x1", 16},
        {"jpeg scan first", jpegAtScan, "without frame header", 21},
        {"jpeg length", jpegBadLength, "length below 2", 4},
        {"jpeg cut", Jpeg(0xC0).substr(0, 26), "cut short", 21},
    };
    for (const auto& c : cases) {
        DecodedTexture decoded = DecodeTexture("x", c.bytes);
        EXPECT_FALSE(decoded.texture) << c.name;
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << c.name << ": " << decoded.error;
        EXPECT_EQ(decoded.errorOffset, c.offset) << c.name;
    }
}

}  // namespace
}  // namespace tavor::engine
