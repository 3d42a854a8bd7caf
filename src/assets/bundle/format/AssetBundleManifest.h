#pragma once
// The content server's manifest: for every bundle its hash text and the
// bundles it depends on.
//
// It travels as the manifest bundle ({root}/{platform name}), an asset-bundle
// file (AssetBundleFile.h) whose text asset "AssetBundleManifest" holds this
// JSON (UTF-8):
//
//   {"manifestVersion": 1,
//    "bundles": [{"name": "popup.sample", "hash": "<32 hex digits>",
//                 "dependencies": ["sprite.asset.resource"]}, ...]}
//
// Rules (reading refuses a manifest that breaks one, naming the entry):
// `manifestVersion` is 1; every name is a valid bundle name (BundleName.h)
// and appears once; every hash is 32 lower-case hexadecimal digits and not
// all zeros; `dependencies` (optional, in load order) are names of bundles
// of the manifest, each once per list. Dependencies are the direct ones;
// cycles are not refused here (the loader detects them when it follows
// them). Members not named here are ignored.
//
// Threading: a plain value; main thread like its users.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Result.h"

namespace tavor {

inline constexpr std::string_view kManifestAssetName = "AssetBundleManifest";
// The hash text of a bundle the manifest does not know.
inline constexpr std::string_view kUnknownBundleHash = "00000000000000000000000000000000";
inline constexpr std::size_t kMaxManifestBundles = 10000;
inline constexpr std::size_t kMaxBundleDependencies = 1000;

class AssetBundleManifest {
public:
    struct Entry {
        std::string name;
        std::string hash;
        std::vector<std::string> dependencies;
        bool operator==(const Entry&) const = default;
    };

    AssetBundleManifest() = default;
    // Checks the rules above.
    static Result<AssetBundleManifest> Make(std::vector<Entry> entries);
    static Result<AssetBundleManifest> Parse(std::string_view json);
    // From the manifest bundle's file bytes.
    static Result<AssetBundleManifest> ReadFromBundle(std::string_view bundleBytes);

    // The JSON text, entries in order.
    std::string ToJson() const;
    // The manifest bundle's file bytes.
    std::string ToBundle() const;

    const std::vector<Entry>& Bundles() const { return _entries; }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // The hash text, or kUnknownBundleHash for a bundle the manifest lacks.
    std::string GetAssetBundleHash(std::string_view name) const;
    // The direct dependencies in order; none for an unknown bundle.
    const std::vector<std::string>& GetDirectDependencies(std::string_view name) const;
    // Every bundle reached through dependencies, each once, depth first in
    // the manifest's order, the bundle itself left out (also on a cycle).
    std::vector<std::string> GetAllDependencies(std::string_view name) const;

    bool operator==(const AssetBundleManifest& other) const { return _entries == other._entries; }

private:
    const Entry* Find(std::string_view name) const;

    std::vector<Entry> _entries;
    std::map<std::string, std::size_t, std::less<>> _index;
};

}  // namespace tavor
