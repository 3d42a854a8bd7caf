#pragma once
// Image file bytes for the image tests: a PNG header of a given size
// (signature and IHDR; the decoder reads no further).
#include <cstdint>
#include <string>

namespace tavor::test {

inline std::string PngBytes(std::uint32_t width, std::uint32_t height) {
    std::string out("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
    for (std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
    out += std::string("\x08\x06\x00\x00\x00", 5) + "crc!";
    return out;
}

}  // namespace tavor::test
