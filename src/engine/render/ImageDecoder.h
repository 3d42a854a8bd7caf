#pragma once
// Textures from image file bytes. Without pixels, a texture is its name and
// size, so decoding reads the size from the file's header: PNG (the IHDR
// chunk) and JPEG (the first start-of-frame segment). Anything else, a
// header cut short, or a size of 0 or above kMaxImageSide on either axis is
// refused with a reason and the byte offset where reading stopped.
//
// A pure function; any thread.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace tavor::engine {

inline constexpr int kMaxImageSide = 16384;

struct DecodedTexture {
    // None when the bytes were refused.
    Texture texture;
    // Empty exactly when a texture was made.
    std::string error;
    std::size_t errorOffset = 0;
};

DecodedTexture DecodeTexture(std::string name, std::string_view bytes);

}  // namespace tavor::engine
