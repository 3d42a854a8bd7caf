/*
 * Answers requests for a character model's materials from a map by code and costume type, probing
 * numbered resource names the first time a pair is asked for.
 */
#include "assets/resources/ThreeDModelResources.h"

#include <string>

#include "assets/resources/CharacterAssetNames.h"
#include "engine/Engine.h"

namespace tavor {

const std::vector<engine::Material>& ThreeDModelResources::GetModelMaterials(std::int32_t code,
                                                                             std::int32_t costumeType) {
    // Map nodes do not move, so a returned reference survives later lookups until OnDestroy clears
    // the map.
    auto& byCostume = _materialDic[code];
    auto found = byCostume.find(costumeType);
    if (found != byCostume.end()) return found->second;
    const std::string prefix = kMaterialFolder + CharacterMemberNameLower(code) + "/" + CharacterMemberName(code) +
                               (costumeType == 0 ? "_Normal_" : "_Rare_");
    const engine::Resources& resources = engine::Engine::Instance().resources();
    std::vector<engine::Material> materials;
    // Numbering must have no gaps: with 1, 2 and 4 present, two materials are kept.
    for (int n = 1;; ++n) {
        engine::Material material = resources.LoadAsset<engine::Material>(prefix + std::to_string(n));
        if (!material) break;
        materials.push_back(std::move(material));
    }
    return byCostume.emplace(costumeType, std::move(materials)).first->second;
}

}  // namespace tavor
