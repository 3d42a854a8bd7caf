/*
 * Looks up object layers and sorting layers in two fixed tables and applies a layer to a whole
 * object tree. Names must match exactly, including case.
 */
#include "engine/render/Layers.h"

#include <array>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace tavor::engine {

namespace {

// A name's position is its layer number, so reordering entries changes the meaning of existing
// masks.
constexpr std::array<std::string_view, 7> kLayerNames = {
    "Default", "UI", "World", "Effect", "3DMainCharacter", "3DPopupCharacter", "3DMatchCharacter"};

struct SortingLayerDef {
    std::string_view name;
    int value;
};
constexpr std::array<SortingLayerDef, 3> kSortingLayers = {{{"Background", -1}, {"Default", 0}, {"Foreground", 1}}};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    for (size_t i = 0; i < kLayerNames.size(); ++i) {
        if (kLayerNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || static_cast<size_t>(layer) >= kLayerNames.size()) return {};
    return std::string(kLayerNames[static_cast<size_t>(layer)]);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        // Skipping unknown names also avoids a shift by -1, which is undefined. "UI" and "Effect"
        // give 2 | 8 = 10.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void SetLayerRecursively(GameObject& object, int layer) {
    // The check comes before the first SetLayer(), so a refused call leaves the tree unchanged.
    if (layer < 0 || layer >= LayerMask::kLayerCount) {
        Debug::LogError("SetLayerRecursively: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    object.SetLayer(layer);
    for (Transform* child : object.transform().children()) SetLayerRecursively(child->gameObject(), layer);
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    for (const auto& l : kSortingLayers) {
        if (l.name == name) return l.value;
    }
    // An unknown name gets the same 0 as "Default"; IsDefined() tells the two apart.
    return 0;
}

bool SortingLayer::IsDefined(std::string_view name) {
    for (const auto& l : kSortingLayers) {
        if (l.name == name) return true;
    }
    return false;
}

}  // namespace tavor::engine
