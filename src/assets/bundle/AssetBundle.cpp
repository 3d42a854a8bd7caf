/*
 * Turns the bytes of a bundle into parsed content, and that content into engine objects on demand.
 * Loading runs from file to memory to the optional CRC check to the parser, and the first failure
 * is returned as the error. Each asset getter then follows one path: answer none when unloaded,
 * answer from its cache, else find the asset by kind and name, build it and cache it. Templates
 * take two passes, first the node tree and then the components, which may ask this same bundle for
 * further assets. Unload empties the caches and sets the flag that the getters test first.
 */
#include "assets/bundle/AssetBundle.h"

#include <utility>

#include "assets/bundle/BundleComponents.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/codec/Checksums.h"
#include "platform/files/FileIo.h"

namespace tavor {

Result<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFile(std::string name, const std::filesystem::path& path,
                                                               std::uint32_t crc) {
    auto bytes = platform::ReadWholeFile(path);
    if (!bytes) return bytes.Error();
    return LoadFromMemory(std::move(name), *bytes, crc);
}

Result<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromMemory(std::string name, std::string_view bytes,
                                                                 std::uint32_t crc) {
    // Checked before parsing, so damaged bytes are reported as a CRC mismatch and not as some
    // layout error that follows from it.
    if (crc != 0) {
        const std::uint32_t actual = platform::Crc32(bytes);
        if (actual != crc) {
            return MakeError(ResultCode::Malformed,
                             "CRC " + std::to_string(actual) + " of the file is not the expected " + std::to_string(crc),
                             "crc");
        }
    }
    auto content = ReadAssetBundle(bytes);
    if (!content) return content.Error();
    return std::make_shared<AssetBundle>(std::move(name), std::move(*content));
}

// Prototypes belong to the engine and would outlive the bundle if it were dropped without an
// Unload.
AssetBundle::~AssetBundle() { Unload(); }

// May run more than once, as the destructor calls it again after an explicit Unload: the second
// pass finds empty maps and does nothing.
void AssetBundle::Unload() {
    _unloaded = true;
    for (auto& [name, proto] : _templates) {
        // The handle is asked first because the prototype may already be gone by other means.
        if (engine::GameObject* object = proto.Get()) engine::Engine::Instance().Destroy(object);
    }
    _templates.clear();
    _sprites.clear();
    _clips.clear();
    _texts.clear();
    _materials.clear();
}

// The views point into the names held by _content, so they are good only as long as the bundle
// itself lives.
std::vector<std::string_view> AssetBundle::NamesOf(BundleAssetKind kind) const {
    std::vector<std::string_view> names;
    if (_unloaded) return names;
    for (const auto& asset : _content.assets) {
        if (asset.kind() == kind) names.push_back(asset.name);
    }
    return names;
}

// A name that is not found is not cached, so asking again searches the content again.
engine::Sprite AssetBundle::SpriteOf(std::string_view name) {
    if (_unloaded) return {};
    if (auto it = _sprites.find(name); it != _sprites.end()) return it->second;
    const BundleAsset* asset = _content.Find(BundleAssetKind::Sprite, name);
    if (!asset) return {};
    // Find was asked for this kind, so the variant is expected to hold the matching type; std::get
    // throws if it does not. The other getters rely on the same pairing.
    const auto& s = std::get<BundleSprite>(asset->data);
    engine::Texture texture = engine::Texture::Create(asset->name, static_cast<int>(s.width), static_cast<int>(s.height));
    // The pivot is stored in thousandths: 500 becomes 0.5, the middle of the picture.
    engine::Sprite sprite = engine::Sprite::Create(asset->name, texture, {}, {s.pivotX / 1000.0f, s.pivotY / 1000.0f},
                                                   static_cast<float>(s.pixelsPerUnit));
    _sprites.emplace(asset->name, sprite);
    return sprite;
}

AudioClipRef AssetBundle::ClipOf(std::string_view name) {
    if (_unloaded) return nullptr;
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    const BundleAsset* asset = _content.Find(BundleAssetKind::AudioClip, name);
    if (!asset) return nullptr;
    const auto& c = std::get<BundleAudioClip>(asset->data);
    // The stored length is in milliseconds and the clip wants seconds: 1500 becomes 1.5.
    auto clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{asset->name, c.lengthMilliseconds / 1000.0});
    _clips.emplace(asset->name, clip);
    return clip;
}

TextAsset AssetBundle::TextOf(std::string_view name) {
    if (_unloaded) return {};
    if (auto it = _texts.find(name); it != _texts.end()) return it->second;
    const BundleAsset* asset = _content.Find(BundleAssetKind::Text, name);
    if (!asset) return {};
    TextAsset text = TextAsset::Create(asset->name, std::get<BundleText>(asset->data).bytes);
    _texts.emplace(asset->name, text);
    return text;
}

// Every caller gets a handle to the one cached material, built in full (colours, floats, textures)
// before it enters the cache.
engine::Material AssetBundle::MaterialOf(std::string_view name) {
    if (_unloaded) return {};
    if (auto it = _materials.find(name); it != _materials.end()) return it->second;
    const BundleAsset* asset = _content.Find(BundleAssetKind::Material, name);
    if (!asset) return {};
    const auto& m = std::get<BundleMaterial>(asset->data);
    engine::Material material = engine::Material::Create(m.shader, asset->name);
    for (const auto& [property, c] : m.colors) {
        // Colour channels are bytes scaled to 0..1: 255 becomes 1.0 and 51 becomes 0.2.
        material.SetColor(property, engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
    }
    for (const auto& [property, value] : m.floats) material.SetFloat(property, value);
    for (const auto& t : m.textures) {
        material.SetTexture(t.property,
                            engine::Texture::Create(t.name, static_cast<int>(t.width), static_cast<int>(t.height)));
    }
    _materials.emplace(asset->name, material);
    return material;
}

// Walks the made objects and the bundle's nodes side by side, pairing children by index. This
// works because TemplateOf creates the child objects in node order. The path grows with the depth
// ("root/panel/icon") and serves only the error messages.
void AssetBundle::BuildComponents(engine::GameObject& object, const BundleTemplateNode& node,
                                  const std::string& templateName, const std::string& path) {
    // Children first: a component may take another built on a node below it.
    const auto& children = object.transform().children();
    for (std::size_t i = 0; i < node.children.size() && i < children.size(); ++i) {
        BuildComponents(children[i]->gameObject(), node.children[i], templateName, path + "/" + node.children[i].name);
    }
    for (const BundleComponent& component : node.components) {
        std::optional<std::string> problem;
        if (const BundleComponentBuilder* build = FindBundleComponent(component.type)) {
            problem = (*build)(object, component.settings, *this);
        } else {
            // An unknown type is treated like a builder that failed: it is logged and the
            // remaining components are still built, so one bad component does not cost the whole
            // template.
            problem = "no builder for this type";
        }
        if (problem) {
            engine::Debug::LogError("bundle " + _name + ", template " + templateName + ", node " + path +
                                    ", component " + component.type + ": " + *problem);
        }
    }
}

engine::GameObject* AssetBundle::TemplateOf(std::string_view name) {
    if (_unloaded) return nullptr;
    // The cached handle may be empty when the prototype was destroyed elsewhere; the template is
    // then built anew.
    if (auto it = _templates.find(name); it != _templates.end() && it->second) return it->second.Get();
    const BundleAsset* asset = _content.Find(BundleAssetKind::Template, name);
    if (!asset) return nullptr;
    const auto& root = std::get<BundleTemplateNode>(asset->data);
    // The reader bounds the depth, so the recursion is bounded too.
    auto fill = [this](auto& self, engine::GameObject& object, const BundleTemplateNode& node) -> void {
        // A sprite name the bundle lacks gives an image with an empty sprite, and the template is
        // still made.
        if (node.sprite) object.AddComponent<engine::Image>()->sprite = SpriteOf(*node.sprite);
        if (node.text) object.AddComponent<engine::Text>()->text = *node.text;
        for (const auto& child : node.children) {
            engine::GameObject* made = engine::GameObject::Create(child.name, &object.transform());
            // The lambda receives itself as an argument because a lambda has no name to call
            // itself by.
            self(self, *made, child);
            // Set only after the whole subtree below the child has been filled.
            made->SetActive(child.active);
        }
    };
    engine::GameObject& proto = engine::Engine::Instance().resources().CreateDetachedPrototype(root.name);
    fill(fill, proto, root);
    // Components come once every node is there: a builder may name any of them.
    BuildComponents(proto, root, asset->name, root.name);
    // The root gets its active state last, after nodes and components are complete.
    proto.SetActive(root.active);
    // Overwrites on purpose: emplace would keep the dead handle of a destroyed prototype, and
    // every later request would build yet another one.
    _templates.insert_or_assign(asset->name, engine::Ref<engine::GameObject>(&proto));
    return &proto;
}

}  // namespace tavor
