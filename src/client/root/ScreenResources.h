#pragma once
// The built-in resource templates whose contents are data: the root's three
// shared resource objects ("Prefabs/Common/SpriteResource",
// "Prefabs/Common/ColorResource", "Prefabs/Common/ThreeDModelResources")
// and the 3D models' materials ("Prefabs/3DCharacters/Materials/...").
//
// Each reads the text resource of its own name, a JSON file of the resource
// folder ("Prefabs/Common/SpriteResource.json"):
// - SpriteResource: an object whose keys are the component's arrays
//   ("itemIcon", "goodsIcon", "lockDestroyEffect", "miniBlocks_BlockType"...).
//   A sprite is its name or {"name", "width", "height", "pivot": [x, y],
//   "pixelsPerUnit"}; a texture its name or {"name", "width", "height"}, with "fill":
//   colour for solid pixels (sides 1..256) and "border": colour for a
//   one-pixel frame; a
//   material {"shader", "name", "colors": {property: colour}, "floats":
//   {property: number}, "textures": {property: texture}}; a colour
//   "#RRGGBB" or "#RRGGBBAA"; a mini block an object of textures named
//   after its colours ("none", "red", ... "rainbow") and "hp": [textures].
//   null keeps a slot empty (a slot that is never read; white for colours).
// - ColorResource: "MainCharacterColor", "SkillSlotStrokeColor",
//   "MultiSkillSlotColor", "MultiAttackLineColor", arrays of colours.
// - every text below "Prefabs/3DCharacters/Materials/": one material,
//   registered as the built-in material of that name.
// A template or material already registered under a name is kept.
//
// Bad data never stops the client: an element that does not read is left
// empty in its slot (so the slots after it keep their index), a field that
// does not read is left empty, and each is logged as an error naming the
// resource and the field ("Prefabs/Common/ColorResource: MainCharacterColor[3]:
// not a colour"). A missing data text leaves the component empty.
//
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "assets/resources/SpriteResource.h"
#include "engine/Resources.h"
#include "engine/animation/Math.h"
#include "engine/render/Material.h"

namespace tavor {

struct ColorResourceArrays {
    std::vector<engine::Color> MainCharacterColor;
    std::vector<engine::Color> SkillSlotStrokeColor;
    std::vector<engine::Color> MultiSkillSlotColor;
    std::vector<engine::Color32> MultiAttackLineColor;
};

// Each returns the problems found, each naming its field; what reads is kept.
std::vector<std::string> ReadSpriteResourceData(std::string_view text, SpriteResourceArrays& out);
std::vector<std::string> ReadColorResourceData(std::string_view text, ColorResourceArrays& out);
// `name` names the material unless the data does.
std::vector<std::string> ReadMaterialData(std::string_view text, const std::string& name, engine::Material& out);

void RegisterScreenResourceTemplates(engine::Resources& resources);

}  // namespace tavor
