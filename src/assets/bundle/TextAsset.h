#pragma once
// A text or byte asset by name, from a bundle or the built-in resources.
// A cheap handle like the engine's asset handles: copies share one record,
// and an empty handle is none.
//
// Threading: main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/AssetHandle.h"

namespace tavor {

namespace detail {
struct TextAssetRecord {
    std::string name;
    std::string bytes;
};
}  // namespace detail

class TextAsset : public engine::AssetHandle<detail::TextAssetRecord> {
public:
    TextAsset() = default;
    static TextAsset Create(std::string name, std::string bytes) {
        TextAsset t;
        t._record = std::make_shared<detail::TextAssetRecord>(detail::TextAssetRecord{std::move(name), std::move(bytes)});
        return t;
    }
    // The bytes as text (empty for none).
    std::string_view text() const { return _record ? std::string_view(_record->bytes) : std::string_view(); }
};

}  // namespace tavor
