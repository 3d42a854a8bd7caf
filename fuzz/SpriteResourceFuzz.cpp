// Feeds arbitrary text to the readers of the sprite-resource tables, the way
// the client reads them:
// - the built-in resource data ("Prefabs/Common/SpriteResource",
//   "Prefabs/Common/ColorResource", the 3D models' materials), each through
//   its own reader;
// - the settings of the assistants' picture object (SpriteAssetResource)
//   in a "sprite.asset.resource" bundle, through its component builder when
//   the bundle's template is loaded.
// For any input:
// - nothing crashes, throws or hangs;
// - every problem names its field ("goodsIcon[3]: ...");
// - an array the text gives keeps one slot per element, good or bad, so
//   later slots keep their index;
// - the bundle's template carries the picture object exactly when the
//   builder logged no refusal, and its pictures are the bundle's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/bundle/AssetBundle.h"
#include "assets/bundle/format/AssetBundleFile.h"
#include "assets/resources/SpriteAssetResourceComponent.h"
#include "assets/resources/SpriteResource.h"
#include "client/root/ScreenResources.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/render/Material.h"

namespace {

using nlohmann::json;

void Require(bool condition) {
    if (!condition) std::abort();
}

void RequireNamed(const std::vector<std::string>& problems) {
    for (const auto& problem : problems) {
        const auto colon = problem.find(": ");
        Require(colon != std::string::npos && colon > 0);
    }
}

// The size of each array the text gives under `key`, when the text is an
// object; none otherwise.
template <class T>
void RequireSlots(const json& doc, const char* key, const std::vector<T>& slots) {
    if (!doc.is_object()) return;
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) return;
    Require(slots.size() == it->size());
}

void SpriteTable(std::string_view text, const json& doc) {
    tavor::SpriteResourceArrays sprites;
    RequireNamed(tavor::ReadSpriteResourceData(text, sprites));
    RequireSlots(doc, "itemIcon", sprites.itemIcon);
    RequireSlots(doc, "goodsIcon", sprites.goodsIcon);
    RequireSlots(doc, "missionGimmickBlock", sprites.missionGimmickBlock);
    RequireSlots(doc, "lockDestroyEffect", sprites.lockDestroyEffect);
    RequireSlots(doc, "lockGimmickDestroyFlareEffect", sprites.lockGimmickDestroyFlareEffect);
    RequireSlots(doc, "miniBlocks_BlockType", sprites.miniBlocks_BlockType);
    RequireSlots(doc, "miniBlockStatus", sprites.miniBlockStatus);

    tavor::ColorResourceArrays colors;
    RequireNamed(tavor::ReadColorResourceData(text, colors));
    RequireSlots(doc, "MainCharacterColor", colors.MainCharacterColor);
    RequireSlots(doc, "MultiAttackLineColor", colors.MultiAttackLineColor);

    tavor::engine::Material material;
    RequireNamed(tavor::ReadMaterialData(text, "FuzzMaterial", material));
}

// The sample bundle's pictures.
const char* const kBundleSprites[] = {"assistants/Sub01_StillCut", "assistants/Sub02_StillCut",
                                      "assistants/Sub03_StillCut", "icons/coin", "icons/diamond", "icons/heart"};

bool IsBundleSprite(const tavor::engine::Sprite& sprite) {
    for (const char* name : kBundleSprites) {
        if (sprite.name() == name) return true;
    }
    return false;
}

void AssistantPictures(std::string_view text) {
    tavor::AssetBundleContent content;
    for (const char* name : kBundleSprites) content.assets.push_back({name, tavor::BundleSprite{256, 256}});
    const std::string holder(tavor::SpriteResource::ASSETNAME_SPRITE_ASSET_RESOURCE);
    content.assets.push_back(
        {holder, tavor::BundleTemplateNode{holder, true, std::nullopt, std::nullopt, {}, {{holder, std::string(text)}}}});
    {
        tavor::AssetBundle bundle("sprite.asset.resource", std::move(content));
        tavor::engine::GameObject* proto = bundle.LoadAsset<tavor::engine::GameObject*>(holder);
        Require(proto != nullptr);
        std::size_t refusals = 0;
        for (const auto& entry : tavor::engine::Debug::Entries()) {
            if (entry.kind == tavor::engine::LogKind::Error) ++refusals;
        }
        const auto* resource = proto->GetComponent<tavor::SpriteAssetResource>();
        Require((resource != nullptr) == (refusals == 0) && refusals <= 1);
        if (resource) {
            for (const auto* pictures : {&resource->subCharacterNormal, &resource->subCharacterDisableThumbnail,
                                         &resource->subCharacterProfileThumbnail}) {
                for (const auto& sprite : *pictures) Require(!sprite || IsBundleSprite(sprite));
            }
        }
    }
    tavor::engine::Engine::ResetForTests();
    tavor::engine::Debug::Clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tavor::RegisterSpriteAssetResourceComponent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    SpriteTable(text, doc);
    AssistantPictures(text);
    return 0;
}
