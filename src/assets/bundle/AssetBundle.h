#pragma once
// A bundle loaded from its file: the engine objects of its assets, made on
// first request and kept until the bundle is unloaded.
//
// Asset types (T): engine::Sprite and engine::Texture (a sprite asset gives
// both, under its name), engine::AudioClip as AudioClipRef, TextAsset,
// engine::Material (one material per asset, shared by every load: its
// textures are made with the material), engine::GameObject* (a template: a
// prototype outside every scene, to be copied with Instantiate; its nodes'
// components are made by their builders, BundleComponents.h). engine::Font
// exists only as a built-in resource, so a bundle answers none for it. An
// asset the bundle lacks, or one of another kind, is none (an empty handle,
// nullptr).
//
// `Unload` destroys the prototypes made from the bundle's templates and
// makes every later load answer none; pictures, clips and texts already
// handed out stay usable by whoever holds them.
//
// Threading: main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "assets/bundle/AudioClipRef.h"
#include "assets/bundle/TextAsset.h"
#include "assets/bundle/format/AssetBundleFile.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/Result.h"

namespace tavor {

template <class T>
concept BundleAssetType =
    std::is_same_v<T, engine::Sprite> || std::is_same_v<T, engine::Texture> || std::is_same_v<T, engine::Material> ||
    std::is_same_v<T, engine::Font> || std::is_same_v<T, AudioClipRef> || std::is_same_v<T, TextAsset> ||
    std::is_same_v<T, engine::GameObject*>;

class AssetBundle {
public:
    // Reads the file and checks it against `crc` (the CRC-32 of the whole
    // file; 0 skips the check). The error says what failed: the file, the
    // CRC, or the bundle layout.
    static Result<std::shared_ptr<AssetBundle>> LoadFromFile(std::string name, const std::filesystem::path& path,
                                                             std::uint32_t crc);
    static Result<std::shared_ptr<AssetBundle>> LoadFromMemory(std::string name, std::string_view bytes,
                                                                std::uint32_t crc);

    AssetBundle(std::string name, AssetBundleContent content) : _name(std::move(name)), _content(std::move(content)) {}
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& name() const { return _name; }
    bool isUnloaded() const { return _unloaded; }
    const AssetBundleContent& content() const { return _content; }

    template <BundleAssetType T>
    T LoadAsset(std::string_view assetName);
    // Every asset that is a T, in the file's order.
    template <BundleAssetType T>
    std::vector<T> LoadAllAssets();

    void Unload();

private:
    engine::Sprite SpriteOf(std::string_view name);
    AudioClipRef ClipOf(std::string_view name);
    TextAsset TextOf(std::string_view name);
    engine::Material MaterialOf(std::string_view name);
    engine::GameObject* TemplateOf(std::string_view name);
    // The components of `node`'s tree, built on the made objects.
    void BuildComponents(engine::GameObject& object, const BundleTemplateNode& node, const std::string& templateName,
                         const std::string& path);
    // The names of the assets of that kind, in the file's order.
    std::vector<std::string_view> NamesOf(BundleAssetKind kind) const;

    std::string _name;
    AssetBundleContent _content;
    bool _unloaded = false;
    std::map<std::string, engine::Sprite, std::less<>> _sprites;
    std::map<std::string, AudioClipRef, std::less<>> _clips;
    std::map<std::string, TextAsset, std::less<>> _texts;
    std::map<std::string, engine::Material, std::less<>> _materials;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> _templates;
};

template <BundleAssetType T>
T AssetBundle::LoadAsset(std::string_view assetName) {
    if constexpr (std::is_same_v<T, engine::Sprite>) {
        return SpriteOf(assetName);
    } else if constexpr (std::is_same_v<T, engine::Texture>) {
        return SpriteOf(assetName).texture();
    } else if constexpr (std::is_same_v<T, AudioClipRef>) {
        return ClipOf(assetName);
    } else if constexpr (std::is_same_v<T, TextAsset>) {
        return TextOf(assetName);
    } else if constexpr (std::is_same_v<T, engine::Material>) {
        return MaterialOf(assetName);
    } else if constexpr (std::is_same_v<T, engine::GameObject*>) {
        return TemplateOf(assetName);
    } else {
        (void)assetName;
        return T();
    }
}

template <BundleAssetType T>
std::vector<T> AssetBundle::LoadAllAssets() {
    std::vector<T> out;
    if constexpr (std::is_same_v<T, engine::Sprite> || std::is_same_v<T, engine::Texture>) {
        for (std::string_view n : NamesOf(BundleAssetKind::Sprite)) out.push_back(LoadAsset<T>(n));
    } else if constexpr (std::is_same_v<T, AudioClipRef>) {
        for (std::string_view n : NamesOf(BundleAssetKind::AudioClip)) out.push_back(ClipOf(n));
    } else if constexpr (std::is_same_v<T, TextAsset>) {
        for (std::string_view n : NamesOf(BundleAssetKind::Text)) out.push_back(TextOf(n));
    } else if constexpr (std::is_same_v<T, engine::Material>) {
        for (std::string_view n : NamesOf(BundleAssetKind::Material)) out.push_back(MaterialOf(n));
    } else if constexpr (std::is_same_v<T, engine::GameObject*>) {
        for (std::string_view n : NamesOf(BundleAssetKind::Template)) out.push_back(TemplateOf(n));
    }
    return out;
}

}  // namespace tavor
