/*
 * Reads width and height from a PNG or JPEG header and makes a texture of that size, without
 * decoding pixels. DecodeTexture() picks the format by the leading bytes, the format's reader
 * finds the size fields, and MakeDecoded() checks the range for both. Failures come back through
 * Refuse() with a byte offset into the input.
 */
#include "engine/render/ImageDecoder.h"

#include <cstdint>
#include <utility>

namespace tavor::engine {

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Callers must have checked that at + width lies within the bytes. The cast to an unsigned byte
// stops values from 0x80 up being sign-extended: 02 80 gives 640.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

DecodedTexture Refuse(std::string error, std::size_t offset) { return {Texture(), std::move(error), offset}; }

DecodedTexture MakeDecoded(std::string name, std::uint32_t width, std::uint32_t height, std::size_t offset) {
    // The comparison is made unsigned, before the casts to int, so a huge PNG size cannot turn
    // negative and slip under the limit.
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(kMaxImageSide) ||
        height > static_cast<std::uint32_t>(kMaxImageSide)) {
        return Refuse("image size " + std::to_string(width) + "x" + std::to_string(height) + " outside 1.." +
                          std::to_string(kMaxImageSide),
                      offset);
    }
    return {Texture::Create(std::move(name), static_cast<int>(width), static_cast<int>(height)), {}, 0};
}

DecodedTexture DecodePng(std::string name, std::string_view bytes) {
    // Signature, then the first chunk: length, "IHDR", width, height.
    constexpr std::size_t kChunkType = 12;
    constexpr std::size_t kWidth = 16;
    // Width and height take four bytes each from offset 16, so 24 bytes are needed; this also
    // keeps the reads below in range.
    if (bytes.size() < kWidth + 8) return Refuse("PNG header cut short", bytes.size());
    if (bytes.substr(kChunkType, 4) != "IHDR") return Refuse("PNG without IHDR first", kChunkType);
    return MakeDecoded(std::move(name), BigEndian(bytes, kWidth, 4), BigEndian(bytes, kWidth + 4, 4), kWidth);
}

// C4, C8 and CC lie within the range but do not start a frame: they are Huffman tables, a reserved
// code and arithmetic coding conditions.
bool IsStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

DecodedTexture DecodeJpeg(std::string name, std::string_view bytes) {
    std::size_t at = 2;  // after SOI
    while (at + 4 <= bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[at]) != 0xFF) return Refuse("JPEG segment without marker", at);
        const auto marker = static_cast<std::uint8_t>(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte
            // Moving on by one byte lets the second FF serve as the prefix of the marker that
            // follows.
            ++at;
            continue;
        }
        // Image data or the end of the file comes next, so no frame header can be found by
        // stepping over segments.
        if (marker == 0xD9 || marker == 0xDA) return Refuse("JPEG without frame header", at);
        const std::size_t length = BigEndian(bytes, at + 2, 2);
        if (length < 2) return Refuse("JPEG segment length below 2", at + 2);
        if (IsStartOfFrame(marker)) {
            // Length, precision, height, width.
            if (length < 7 || at + 9 > bytes.size()) return Refuse("JPEG frame header cut short", at);
            // JPEG stores height before width, hence the swapped offsets.
            return MakeDecoded(std::move(name), BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2), at + 5);
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // leads to the next at 20.
        at += 2 + length;
    }
    return Refuse("JPEG cut short before its frame header", bytes.size());
}

}  // namespace

DecodedTexture DecodeTexture(std::string name, std::string_view bytes) {
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) return DecodePng(std::move(name), bytes);
    if (bytes.size() >= 2 && static_cast<std::uint8_t>(bytes[0]) == 0xFF && static_cast<std::uint8_t>(bytes[1]) == 0xD8)
        return DecodeJpeg(std::move(name), bytes);
    return Refuse("not a PNG or JPEG image", 0);
}

}  // namespace tavor::engine
