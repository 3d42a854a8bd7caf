// Feeds arbitrary text to the readers of the content server's small files:
// the manifest (as JSON and as a manifest bundle), a bundle's CRC text and
// the size table. For any input:
// - nothing crashes, throws or hangs (deep JSON, long dependency chains);
// - a manifest that reads keeps its rules: written again it reads back
//   equal, every dependency is one of its bundles, and following all
//   dependencies from any bundle ends, each bundle once and never itself;
// - sizes are within 0..2^31-1 and names are plain bundle names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "assets/bundle/format/AssetBundleManifest.h"
#include "assets/bundle/format/BundleName.h"
#include "assets/bundle/format/BundleServerFiles.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const tavor::AssetBundleManifest& manifest) {
    auto again = tavor::AssetBundleManifest::Parse(manifest.ToJson());
    Require(again.HasValue() && *again == manifest);
    for (const auto& entry : manifest.Bundles()) {
        Require(tavor::IsValidBundleName(entry.name));
        Require(manifest.GetAssetBundleHash(entry.name) == entry.hash);
        for (const auto& dep : entry.dependencies) Require(manifest.Contains(dep));
        const auto all = manifest.GetAllDependencies(entry.name);
        const std::set<std::string> unique(all.begin(), all.end());
        Require(unique.size() == all.size() && !unique.contains(entry.name));
        Require(all.size() < manifest.Bundles().size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto manifest = tavor::AssetBundleManifest::Parse(text)) Check(*manifest);
    if (auto manifest = tavor::AssetBundleManifest::ReadFromBundle(text)) Check(*manifest);
    if (auto crc = tavor::ReadManifestCrc(text)) {
        Require(text.find("CRC: ") != std::string_view::npos);
    }
    if (auto table = tavor::ParseSizeTable(text)) {
        for (const auto& [name, bytes] : *table) Require(tavor::IsValidBundleName(name) && bytes >= 0);
    }
    return 0;
}
