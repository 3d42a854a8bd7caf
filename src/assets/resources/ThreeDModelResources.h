#pragma once
// The materials of the 3D character models, by character code and costume
// type: built-in materials "Prefabs/3DCharacters/Materials/{member in lower
// case}/{member}_{Normal|Rare}_{n}" for n = 1, 2, ... up to the first name
// that gives none. Each array is read once and kept (possibly empty) until
// the component is destroyed.
//
// Threading: main thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace tavor {

class ThreeDModelResources final : public engine::Component {
public:
    static constexpr const char* kMaterialFolder = "Prefabs/3DCharacters/Materials/";

    ThreeDModelResources() = default;
    // Copies keep nothing they read.
    ThreeDModelResources(const ThreeDModelResources& other) : Component(other) {}

    // Costume type 0 is the normal costume; any other the rare one.
    const std::vector<engine::Material>& GetModelMaterials(std::int32_t code, std::int32_t costumeType);

protected:
    void OnDestroy() override { _materialDic.clear(); }

private:
    std::map<std::int32_t, std::map<std::int32_t, std::vector<engine::Material>>> _materialDic;
};

}  // namespace tavor
