/*
 * Assembles an item slot from plain engine objects and wires each part into the slot component's
 * fields. BuildActiveItemSlot creates the root and passes it to FillActiveItemSlot, which can also
 * be called directly on an object that already exists.
 */
#include "stage/items/ActiveItemSlotTemplate.h"

#include <array>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

namespace {

engine::GameObject* PlainChild(const char* name, engine::GameObject& parent) {
    return engine::Engine::Instance().CreateObject(name, &parent.transform());
}

}  // namespace

PuxsGameActiveItemSlot* FillActiveItemSlot(engine::GameObject& root) {
    // An existing rectangle keeps its size; the 120 by 120 default applies only when the root has
    // none.
    if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>()->sizeDelta = {120, 120};
    auto* slot = root.AddComponent<PuxsGameActiveItemSlot>();
    slot->useItemButton = root.AddComponent<engine::Button>();
    slot->lockFrame = PlainChild("LockFrame", root);
    slot->activeFrame = PlainChild("ActiveFrame", root);
    engine::GameObject* icon = PlainChild("Icon", root);
    icon->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    slot->imgIcon = icon->AddComponent<engine::Image>();
    slot->textItemCount = PlainChild("Count", root)->AddComponent<engine::Text>();
    engine::GameObject* effects = PlainChild("HighlightTemplates", root);
    // Switching off the holder covers the four templates created under it, so none is deactivated
    // individually.
    effects->SetActive(false);
    constexpr std::array<const char*, 4> names{"FX_Highlight_OneBlockDel", "FX_Highlight_CapsuleDel",
                                               "FX_Highlight_Item", "FX_Highlight_Boomerang"};
    // The position in the names array becomes the index in highlightTemplates, so reordering the
    // names changes which effect each index yields.
    for (std::size_t i = 0; i < names.size(); ++i) slot->highlightTemplates[i] = PlainChild(names[i], *effects);
    return slot;
}

PuxsGameActiveItemSlot* BuildActiveItemSlot(engine::Transform* parent) {
    engine::GameObject* root = engine::Engine::Instance().CreateObject(kActiveItemSlotName, parent);
    return FillActiveItemSlot(*root);
}

}  // namespace tavor
