/*
 * Keeps two pixel arrays per texture: reads and writes work on `pixels`, and Apply copies them
 * into `uploaded`, the drawn image. Block and single-pixel access passes isReadable and RectInside
 * before an index is computed, so a refused call changes nothing. The writers can be const because
 * they change the record behind the handle, not the handle itself.
 */
#include "engine/render/Texture.h"

namespace tavor::engine {

Texture Texture::CreateWithPixels(std::string name, int width, int height, Color32 fill) {
    // Clamping comes before the allocation and bounds later index arithmetic: 4096 * 4096 is
    // 16,777,216 pixels, so y * width + x fits an int.
    Texture t = Make(std::move(name), std::clamp(width, 0, kMaxPixelSide), std::clamp(height, 0, kMaxPixelSide), false);
    auto& r = *t._record;
    r.hasPixels = true;
    r.readable = true;
    r.pixels.assign(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height), fill);
    r.uploaded = r.pixels;
    return t;
}

bool Texture::RectInside(int x, int y, int w, int h) const {
    if (!_record || x < 0 || y < 0 || w < 0 || h < 0) return false;
    // Subtracting the block size avoids the overflow that x + w could have for a huge x. With
    // width 10 and w 4, x may be at most 6; a block wider than the texture makes the right side
    // negative and fails. An empty block passes, even at x == width.
    return x <= _record->width - w && y <= _record->height - h;
}

std::span<const Color32> Texture::GetPixels() const {
    if (!isReadable()) return {};
    return _record->pixels;
}

std::vector<Color32> Texture::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    std::vector<Color32> out;
    if (!isReadable() || !RectInside(x, y, blockWidth, blockHeight)) return out;
    out.resize(static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight));
    GetPixels(x, y, blockWidth, blockHeight, out);
    return out;
}

bool Texture::GetPixels(int x, int y, int blockWidth, int blockHeight, std::span<Color32> out) const {
    if (!isReadable() || !RectInside(x, y, blockWidth, blockHeight)) return false;
    if (out.size() != static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight)) return false;
    const auto& px = _record->pixels;
    for (int row = 0; row < blockHeight; ++row) {
        // In a texture 8 wide, row 1 of a block at (2, 3) starts at (3 + 1) * 8 + 2 = 34.
        const auto from = px.begin() + static_cast<std::ptrdiff_t>((y + row) * _record->width + x);
        std::copy(from, from + blockWidth, out.begin() + static_cast<std::ptrdiff_t>(row * blockWidth));
    }
    return true;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (!isReadable() || !RectInside(x, y, 1, 1)) return {};
    return _record->pixels[static_cast<std::size_t>(y * _record->width + x)];
}

bool Texture::SetPixels(std::span<const Color32> pixels) const {
    if (!isReadable() || pixels.size() != _record->pixels.size()) return false;
    std::copy(pixels.begin(), pixels.end(), _record->pixels.begin());
    return true;
}

bool Texture::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels) const {
    if (!isReadable() || !RectInside(x, y, blockWidth, blockHeight)) return false;
    if (pixels.size() != static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight)) return false;
    auto& px = _record->pixels;
    for (int row = 0; row < blockHeight; ++row) {
        const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(row * blockWidth);
        std::copy(from, from + blockWidth, px.begin() + static_cast<std::ptrdiff_t>((y + row) * _record->width + x));
    }
    return true;
}

bool Texture::SetPixel(int x, int y, Color32 color) const {
    if (!isReadable() || !RectInside(x, y, 1, 1)) return false;
    _record->pixels[static_cast<std::size_t>(y * _record->width + x)] = color;
    return true;
}

void Texture::Apply(bool makeNoLongerReadable) const {
    if (!isReadable()) return;
    auto& r = *_record;
    r.uploaded.assign(r.pixels.begin(), r.pixels.end());
    ++r.uploadCount;
    if (makeNoLongerReadable) {
        // From here every read, write and further Apply is refused, so the upload above has to
        // come first. clear() alone would keep the capacity; shrink_to_fit asks for the memory
        // back.
        r.readable = false;
        r.pixels.clear();
        r.pixels.shrink_to_fit();
    }
}

}  // namespace tavor::engine
