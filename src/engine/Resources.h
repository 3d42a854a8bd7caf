#pragma once
// Object templates and text resources by name.
//
// Threading: main thread only. Factories run inside `Instantiate`.
//
// Templates come two ways; both are copied by `Instantiate(name, parent)`:
// - a factory (`RegisterTemplate`) that builds the object under the parent;
// - a prototype object (`CreatePrototype`) kept in the template store,
//   outside every scene, and copied like any object (see Engine.h). Build
//   its children with `GameObject::Create(name, &proto.transform())`.
// A factory takes precedence over a prototype of the same name.
//
// Text resources: `LoadTextFolder` registers each regular file of a folder
// (and its subfolders) under its path relative to the folder, with '/' and
// without the extension: "TavorSettings.json" -> "TavorSettings",
// "texts/en.txt" -> "texts/en". Names starting with '.' are skipped.
//
// Assets: pictures, textures, materials, fonts and sound clips that ship
// with the application, registered by the host or a test under a resource
// name ("Fonts/Halvern/AsiaKGD17-R") and loaded by that name and kind.
//
// Folders: a resource name's "folder" is what precedes its last '/';
// `NamesUnder("A/b")` lists every template, text and asset name that starts
// with "A/b/", each once, in ascending order.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace tavor::engine {

class Engine;

class Resources {
public:
    using TemplateFactory = std::function<GameObject*(Transform* parent)>;
    // Files larger than this are skipped (logged) by LoadTextFolder.
    static constexpr std::uintmax_t kMaxTextFileBytes = 64u * 1024u * 1024u;

    explicit Resources(Engine& engine) : _engine(engine) {}
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    void RegisterTemplate(std::string name, TemplateFactory factory);
    // A new, active prototype named `name` in the template store, registered
    // under `name` (an earlier prototype of that name is destroyed).
    GameObject& CreatePrototype(const std::string& name);
    // A new, active prototype in the template store registered under no
    // name: the caller keeps it (a Ref) and destroys it when it is done with
    // it (templates read from asset bundles).
    GameObject& CreateDetachedPrototype(std::string objectName);
    // The prototype of that name, or nullptr.
    GameObject* Load(std::string_view name) const;
    bool HasTemplate(std::string_view name) const;
    // A new object from the template of that name, under `parent` (or a root
    // of the active scene). nullptr, with an error logged, when there is no
    // such template or it fails.
    GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);

    void AddText(std::string name, std::string text);
    std::optional<std::string> LoadText(std::string_view name) const;
    // Number of files registered; nullopt (logged) when the folder cannot be
    // read. Unreadable files are logged and skipped.
    std::optional<std::size_t> LoadTextFolder(const std::filesystem::path& folder);

    using AudioClipRef = std::shared_ptr<const AudioClip>;
    using Asset = std::variant<Sprite, Texture, Material, Font, AudioClipRef>;
    // A later asset of the same name replaces the earlier one.
    void AddAsset(std::string name, Asset asset) { _assets[std::move(name)] = std::move(asset); }
    // None (an empty handle) when there is no asset of that name or it is of
    // another kind.
    template <class T>
    T LoadAsset(std::string_view name) const {
        auto it = _assets.find(name);
        if (it == _assets.end()) return T();
        const T* asset = std::get_if<T>(&it->second);
        return asset ? *asset : T();
    }
    // Forgets the name; handles given out stay usable.
    bool UnloadAsset(std::string_view name) {
        auto it = _assets.find(name);
        if (it == _assets.end()) return false;
        _assets.erase(it);
        return true;
    }

    // Template, text and asset names below `folder` (see the file comment).
    std::vector<std::string> NamesUnder(std::string_view folder) const;

private:
    Engine& _engine;
    std::map<std::string, TemplateFactory, std::less<>> _factories;
    std::map<std::string, Ref<GameObject>, std::less<>> _prototypes;
    std::map<std::string, std::string, std::less<>> _texts;
    std::map<std::string, Asset, std::less<>> _assets;
};

}  // namespace tavor::engine
