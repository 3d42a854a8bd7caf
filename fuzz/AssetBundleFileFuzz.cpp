// Feeds arbitrary bytes to the asset-bundle reader and checks what must hold
// for any input:
// - nothing crashes, throws, reads out of bounds or allocates without bound;
// - a failure names its field and an offset inside the data;
// - a bundle that reads writes back the very same bytes (the layout has one
//   encoding), and its sprites, clips and texts load as engine assets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "assets/bundle/AssetBundle.h"
#include "assets/bundle/format/AssetBundleFile.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto read = tavor::ReadAssetBundle(bytes);
    if (!read) {
        Require(!read.Error().field.empty() && !read.Error().text.empty());
        Require(read.Error().offset.has_value() && *read.Error().offset <= size);
        return 0;
    }
    Require(read->assets.size() <= tavor::kMaxBundleAssets);
    auto written = tavor::WriteAssetBundle(*read);
    Require(written.HasValue());
    Require(*written == std::string_view(reinterpret_cast<const char*>(data), size));

    // Templates would make engine objects; the other kinds are plain values.
    tavor::AssetBundle bundle("fuzz", std::move(*read));
    for (const auto& sprite : bundle.LoadAllAssets<tavor::engine::Sprite>()) {
        Require(sprite && sprite.texture().width() >= 0 && sprite.pixelsPerUnit() >= 1);
    }
    for (const auto& clip : bundle.LoadAllAssets<tavor::AudioClipRef>()) Require(clip && clip->length <= 86400.0);
    for (const auto& text : bundle.LoadAllAssets<tavor::TextAsset>()) Require(static_cast<bool>(text));
    return 0;
}
