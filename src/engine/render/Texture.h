#pragma once
// A picture's pixels by name and size; a render target is a texture that a
// camera draws into.
//
// A texture may also carry pixels: RGBA8, row by row from the lower edge
// (pixel (x, y) at index y * width + x). Writes go to the texture's own copy;
// `Apply` uploads that copy to the drawn image (`uploadedPixels`) and counts
// the uploads. A texture made without pixels stays a name and a size: its
// reads answer nothing and its writes are refused. A texture that is no
// longer readable (after `Apply(true)`) has dropped its own copy; the drawn
// image stays.
//
// Threading: main thread only.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/Math.h"
#include "engine/render/AssetHandle.h"

namespace tavor::engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

namespace detail {
struct TextureRecord {
    std::string name;
    int width = 0;
    int height = 0;
    bool renderTarget = false;
    bool hasPixels = false;
    bool readable = false;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    std::vector<Color32> pixels;
    std::vector<Color32> uploaded;
    int uploadCount = 0;
};
}  // namespace detail

class Texture : public AssetHandle<detail::TextureRecord> {
public:
    // Sides of a texture with pixels are at most this.
    static constexpr int kMaxPixelSide = 4096;

    Texture() = default;
    // Negative sizes count as 0.
    static Texture Create(std::string name, int width, int height) { return Make(std::move(name), width, height, false); }
    static Texture CreateRenderTarget(std::string name, int width, int height) {
        return Make(std::move(name), width, height, true);
    }
    // A readable texture whose every pixel is `fill` (also in the drawn
    // image, with no upload counted). Sides are clamped to 0..kMaxPixelSide.
    static Texture CreateWithPixels(std::string name, int width, int height, Color32 fill = {});

    int width() const { return _record ? _record->width : 0; }
    int height() const { return _record ? _record->height : 0; }
    bool isRenderTarget() const { return _record && _record->renderTarget; }
    bool hasPixels() const { return _record && _record->hasPixels; }
    bool isReadable() const { return _record && _record->readable; }

    FilterMode filterMode() const { return _record ? _record->filterMode : FilterMode::Bilinear; }
    void SetFilterMode(FilterMode mode) const {
        if (_record) _record->filterMode = mode;
    }
    TextureWrapMode wrapMode() const { return _record ? _record->wrapMode : TextureWrapMode::Repeat; }
    void SetWrapMode(TextureWrapMode mode) const {
        if (_record) _record->wrapMode = mode;
    }

    // Every pixel; empty without readable pixels.
    std::span<const Color32> GetPixels() const;
    // The rectangle's pixels row by row from its lower edge; empty when the
    // rectangle does not lie inside the texture or nothing is readable.
    std::vector<Color32> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // The same into `out`, which must hold exactly blockWidth * blockHeight
    // pixels; false (out untouched) otherwise.
    bool GetPixels(int x, int y, int blockWidth, int blockHeight, std::span<Color32> out) const;
    // Transparent black without readable pixels or outside the texture.
    Color32 GetPixel(int x, int y) const;

    // Writes need readable pixels and an exact fit: the whole texture takes
    // width * height pixels, a rectangle (inside the texture) its own
    // count. False and nothing written otherwise.
    bool SetPixels(std::span<const Color32> pixels) const;
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels) const;
    bool SetPixel(int x, int y, Color32 color) const;

    // Uploads the texture's pixels to the drawn image and counts the upload;
    // `makeNoLongerReadable` then drops the texture's own copy. Nothing
    // without readable pixels.
    void Apply(bool makeNoLongerReadable = false) const;
    // What is drawn; empty before the first upload of a texture without a
    // fill.
    std::span<const Color32> uploadedPixels() const {
        return _record ? std::span<const Color32>(_record->uploaded) : std::span<const Color32>();
    }
    int uploadCount() const { return _record ? _record->uploadCount : 0; }

private:
    static Texture Make(std::string name, int width, int height, bool target) {
        auto r = std::make_shared<detail::TextureRecord>();
        r->name = std::move(name);
        r->width = std::max(width, 0);
        r->height = std::max(height, 0);
        r->renderTarget = target;
        Texture t;
        t._record = std::move(r);
        return t;
    }
    bool RectInside(int x, int y, int w, int h) const;
};

}  // namespace tavor::engine
