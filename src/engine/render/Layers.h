#pragma once
// Named object layers (what a camera draws and a raycaster sees) and named
// sorting layers (the drawing order of renderers and canvases).
//
// Both tables are fixed project settings, the same in every run:
//   object layers   0 "Default", 1 "UI", 2 "World", 3 "Effect",
//                   4 "3DMainCharacter", 5 "3DPopupCharacter",
//                   6 "3DMatchCharacter"; 7 to 31 are unnamed.
//   sorting layers  "Background" (drawn first), "Default", "Foreground".
// A layer mask has bit n set for layer n.
//
// Threading: every function is pure; any thread.
#include <initializer_list>
#include <string>
#include <string_view>

namespace tavor::engine {

class GameObject;

namespace LayerMask {
inline constexpr int kLayerCount = 32;
inline constexpr int Nothing = 0;
inline constexpr int Everything = ~0;

// The layer's index, or -1 for a name that is not in the table.
int NameToLayer(std::string_view name);
// Empty for an unnamed layer or an index outside 0..31.
std::string LayerToName(int layer);
// The mask of the named layers; unknown names add nothing.
int GetMask(std::initializer_list<std::string_view> names);
// Whether `mask` has `layer`'s bit (false for an index outside 0..31).
constexpr bool Contains(int mask, int layer) {
    return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(mask) >> layer & 1u) != 0;
}
}  // namespace LayerMask

// Puts `object` and every descendant (inactive ones included) on `layer`.
// Refused (logged) for an index outside 0..31.
void SetLayerRecursively(GameObject& object, int layer);

namespace SortingLayer {
// Drawing rank: higher draws later (on top). "Default" is 0; an unknown name
// ranks as "Default".
int GetLayerValueFromName(std::string_view name);
bool IsDefined(std::string_view name);
}  // namespace SortingLayer

}  // namespace tavor::engine
