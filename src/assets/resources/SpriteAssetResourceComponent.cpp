/*
 * Builds the assistants' picture component from a bundle's JSON settings and registers that
 * builder under the name of the asset it serves. The settings are checked first, then each array
 * is read into a local list, and only when all three succeed is the component added to the node.
 * Throughout, a returned string is the reason for refusal and nullopt means success.
 */
#include "assets/resources/SpriteAssetResourceComponent.h"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/bundle/AssetBundle.h"
#include "assets/bundle/BundleComponents.h"
#include "assets/resources/SpriteResource.h"

namespace tavor {

namespace {

using nlohmann::json;

std::optional<std::string> ReadArray(const json& doc, const char* key, AssetBundle& bundle,
                                     std::vector<engine::Sprite>& out) {
    auto it = doc.find(key);
    // A missing array is no error; its list stays empty and lookups in it find no picture.
    if (it == doc.end()) return std::nullopt;
    if (!it->is_array()) return std::string("\"") + key + "\" is not a list";
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (entry.is_null()) {
            // The hole keeps later entries in place: in ["a", null, "b"], "b" stays at index 2 and
            // so belongs to code 1002.
            out.emplace_back();
            continue;
        }
        if (!entry.is_string()) return where + " is not a sprite name or null";
        engine::Sprite sprite = bundle.LoadAsset<engine::Sprite>(entry.get<std::string>());
        if (!sprite) return where + " names no sprite of the bundle: \"" + entry.get<std::string>() + "\"";
        out.push_back(std::move(sprite));
    }
    return std::nullopt;
}

std::optional<std::string> BuildSpriteAssetResource(engine::GameObject& node, std::string_view settings,
                                                    AssetBundle& bundle) {
    // With exceptions switched off, malformed text yields a discarded value, which the next line
    // refuses.
    const json doc = json::parse(settings, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "the settings are not a JSON object";
    static constexpr const char* kArrays[] = {"subCharacterNormal", "subCharacterDisableThumbnail",
                                              "subCharacterProfileThumbnail"};
    for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (const char* name : kArrays) known = known || key == name;
        if (!known) return "the settings have the unknown member \"" + key + "\"";
    }
    // Filled before the node is touched, so refused settings leave no half-filled component
    // behind.
    std::vector<engine::Sprite> arrays[3];
    for (int i = 0; i < 3; ++i) {
        if (auto problem = ReadArray(doc, kArrays[i], bundle, arrays[i])) return problem;
    }
    auto* resource = node.AddComponent<SpriteAssetResource>();
    resource->subCharacterNormal = std::move(arrays[0]);
    resource->subCharacterDisableThumbnail = std::move(arrays[1]);
    resource->subCharacterProfileThumbnail = std::move(arrays[2]);
    return std::nullopt;
}

}  // namespace

void RegisterSpriteAssetResourceComponent() {
    RegisterBundleComponent(std::string(SpriteResource::ASSETNAME_SPRITE_ASSET_RESOURCE), BuildSpriteAssetResource);
}

}  // namespace tavor
