#pragma once
// Assets of the bundles built into the client, read from the engine's
// built-in resources: an asset lies at "BuiltInAssetBundles/{bundle}/{asset}"
// and a bundle's assets are every resource below "BuiltInAssetBundles/{bundle}".
//
// Kinds: pictures, textures, materials, fonts and sound clips are the
// engine's assets of that name and kind; a TextAsset is the text resource;
// a template (engine::GameObject*) is the prototype of that name.
//
// A bundle may also ship as a whole bundle file: the text resource
// "BuiltInAssetBundles/{bundle}" holding the file's bytes (as the client's
// built resources hold the bundles they carry). An asset that no resource
// of its own path gives is then read from that file, which is read once and
// kept (read again when the text changes); a file that does not read is
// logged once per change and gives nothing.
//
// Threading: main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "assets/bundle/AssetBundle.h"
#include "engine/Engine.h"

namespace tavor {

inline constexpr std::string_view kBuiltInAssetBundleFolder = "BuiltInAssetBundles";

inline std::string BuiltInBundlePath(std::string_view bundleName) {
    return std::string(kBuiltInAssetBundleFolder) + "/" + std::string(bundleName);
}
inline std::string BuiltInAssetPath(std::string_view bundleName, std::string_view assetName) {
    return BuiltInBundlePath(bundleName) + "/" + std::string(assetName);
}

// Adds bundle names (one per row, each ending in a newline) to the list of
// built-in bundles (the text "BuiltInAssetBundles"); a name already listed
// is not listed twice.
void ListBuiltInBundles(engine::Resources& resources, std::string_view rows);

// The bundle file shipped as "BuiltInAssetBundles/{bundle}", or none.
std::shared_ptr<AssetBundle> BuiltInBundleFile(std::string_view bundleName);

namespace detail {
// The asset at "BuiltInAssetBundles/{bundle}/{asset}" in its bundle's file.
template <BundleAssetType T>
T LoadFromBuiltInBundleFile(const std::string& path) {
    const std::size_t prefix = kBuiltInAssetBundleFolder.size() + 1;
    if (path.size() <= prefix || path.compare(0, prefix - 1, kBuiltInAssetBundleFolder) != 0) return T();
    const std::size_t slash = path.find('/', prefix);
    if (slash == std::string::npos) return T();
    std::shared_ptr<AssetBundle> bundle = BuiltInBundleFile(std::string_view(path).substr(prefix, slash - prefix));
    return bundle ? bundle->LoadAsset<T>(std::string_view(path).substr(slash + 1)) : T();
}
}  // namespace detail

// None when there is no resource of that name and kind.
template <BundleAssetType T>
T LoadBuiltInAsset(const std::string& path) {
    engine::Resources& resources = engine::Engine::Instance().resources();
    T found{};
    if constexpr (std::is_same_v<T, TextAsset>) {
        if (auto text = resources.LoadText(path)) {
            const auto slash = path.rfind('/');
            found = TextAsset::Create(slash == std::string::npos ? path : path.substr(slash + 1), std::move(*text));
        }
    } else if constexpr (std::is_same_v<T, engine::GameObject*>) {
        found = resources.Load(path);
    } else {
        found = resources.LoadAsset<T>(path);
    }
    if (found) return found;
    return detail::LoadFromBuiltInBundleFile<T>(path);
}

// Every resource of kind T below the bundle's folder, in name order, then
// every asset of kind T of its bundle file.
template <BundleAssetType T>
std::vector<T> LoadAllBuiltInAssets(std::string_view bundleName) {
    std::vector<T> out;
    for (const std::string& name : engine::Engine::Instance().resources().NamesUnder(BuiltInBundlePath(bundleName))) {
        T asset = LoadBuiltInAsset<T>(name);
        if (asset) out.push_back(std::move(asset));
    }
    if (std::shared_ptr<AssetBundle> bundle = BuiltInBundleFile(bundleName)) {
        for (T& asset : bundle->LoadAllAssets<T>()) {
            if (asset) out.push_back(std::move(asset));
        }
    }
    return out;
}

}  // namespace tavor
