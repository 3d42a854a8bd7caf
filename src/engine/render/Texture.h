#pragma once
// A picture's pixels by name and size; a render target is a texture that a
// camera draws into.
//
// Threading: main thread only.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/AssetHandle.h"

namespace tavor::engine {

namespace detail {
struct TextureRecord {
    std::string name;
    int width = 0;
    int height = 0;
    bool renderTarget = false;
};
}  // namespace detail

class Texture : public AssetHandle<detail::TextureRecord> {
public:
    Texture() = default;
    // Negative sizes count as 0.
    static Texture Create(std::string name, int width, int height) { return Make(std::move(name), width, height, false); }
    static Texture CreateRenderTarget(std::string name, int width, int height) {
        return Make(std::move(name), width, height, true);
    }

    int width() const { return _record ? _record->width : 0; }
    int height() const { return _record ? _record->height : 0; }
    bool isRenderTarget() const { return _record && _record->renderTarget; }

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
};

}  // namespace tavor::engine
