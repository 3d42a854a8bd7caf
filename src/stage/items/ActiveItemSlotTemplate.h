#pragma once
// The built-in in-game item slot, in the shape `PuxsGameActiveItemSlot`
// expects of its template: the button on the root, the lock and active
// frames, the icon (with a rectangle) and the count text, and four
// inactive highlight effects kept under the slot. An assembly that ships the
// slot fills a prototype with `FillActiveItemSlot`.
//
// Threading: main thread only.
#include <cstddef>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "stage/items/PuxsGameActiveItemSlot.h"

namespace tavor {

inline constexpr const char* kActiveItemSlotName = "PuxsGameActiveItemSlot";

// Adds the slot and its parts to `root`; returns the slot.
PuxsGameActiveItemSlot* FillActiveItemSlot(engine::GameObject& root);
// Builds a slot under `parent` (a root of the active scene when null); the
// slot still needs its services.
PuxsGameActiveItemSlot* BuildActiveItemSlot(engine::Transform* parent = nullptr);

}  // namespace tavor
