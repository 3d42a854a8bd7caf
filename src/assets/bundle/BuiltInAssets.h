#pragma once
// Assets of the bundles built into the client, read from the engine's
// built-in resources: an asset lies at "BuiltInAssetBundles/{bundle}/{asset}"
// and a bundle's assets are every resource below "BuiltInAssetBundles/{bundle}".
//
// Kinds: pictures, textures, materials, fonts and sound clips are the
// engine's assets of that name and kind; a TextAsset is the text resource;
// a template (engine::GameObject*) is the prototype of that name.
//
// Threading: main thread only.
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

// None when there is no resource of that name and kind.
template <BundleAssetType T>
T LoadBuiltInAsset(const std::string& path) {
    engine::Resources& resources = engine::Engine::Instance().resources();
    if constexpr (std::is_same_v<T, TextAsset>) {
        auto text = resources.LoadText(path);
        if (!text) return T();
        const auto slash = path.rfind('/');
        return TextAsset::Create(slash == std::string::npos ? path : path.substr(slash + 1), std::move(*text));
    } else if constexpr (std::is_same_v<T, engine::GameObject*>) {
        return resources.Load(path);
    } else {
        return resources.LoadAsset<T>(path);
    }
}

// Every resource of kind T below the bundle's folder, in name order.
template <BundleAssetType T>
std::vector<T> LoadAllBuiltInAssets(std::string_view bundleName) {
    std::vector<T> out;
    for (const std::string& name : engine::Engine::Instance().resources().NamesUnder(BuiltInBundlePath(bundleName))) {
        T asset = LoadBuiltInAsset<T>(name);
        if (asset) out.push_back(std::move(asset));
    }
    return out;
}

}  // namespace tavor
