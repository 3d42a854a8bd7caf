#pragma once
// A typeface by name.
//
// Threading: main thread only.
#include <memory>
#include <string>

#include "engine/render/AssetHandle.h"

namespace tavor::engine {

namespace detail {
struct FontRecord {
    std::string name;
};
}  // namespace detail

class Font : public AssetHandle<detail::FontRecord> {
public:
    Font() = default;
    static Font Create(std::string name) {
        Font f;
        f._record = std::make_shared<detail::FontRecord>(detail::FontRecord{std::move(name)});
        return f;
    }
};

}  // namespace tavor::engine
