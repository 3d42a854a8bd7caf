#pragma once
// The root's store of the three shared resource objects (pictures, 3D
// models, colours). With the scene-object switch on, its awake hook makes
// them from the built-in templates below, in this order, as children of the
// global object, so that they live as long as it. Their resource components
// belong to the asset layer, which reads them off these objects.
//
// Main thread only.
#include <string_view>

#include "app/root/GlobalBase.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace tavor {

class GlobalResources final : public GlobalBase {
public:
    static constexpr std::string_view SpriteResourcePath = "Prefabs/Common/SpriteResource";
    static constexpr std::string_view ThreeDModelResourcesPath = "Prefabs/Common/ThreeDModelResources";
    static constexpr std::string_view ColorResourcePath = "Prefabs/Common/ColorResource";

    void OnAwake(Global* global) override;

    // The instances (absent when not made or when the template is missing).
    engine::Ref<engine::GameObject> sprite;
    engine::Ref<engine::GameObject> threeDModels;
    engine::Ref<engine::GameObject> color;
};

}  // namespace tavor
