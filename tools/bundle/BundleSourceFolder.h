#pragma once
// The source of a content tree: a folder holding one folder per bundle,
// named as the bundle (plain bundle names: [a-z0-9._-], no leading '.').
// In a bundle folder, every regular file below it is one asset, named by
// its path relative to the bundle folder with '/' ("icons/heart"):
//
//   NAME.sprite.json    a sprite: {"width": 64, "height": 64,
//                       "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
//                       (width and height required, 0..16384; pivot
//                       0..1 per axis; pixels per unit 1..10000)
//   NAME.clip.json      an audio clip: {"length": 0.25} (seconds, 0..86400)
//   NAME.template.json  a template: a node {"name": "Panel", "active": true,
//                       "sprite": "frame", "text": "Hello", "children": [...],
//                       "components": [{"type": "Animator", ...}, ...]}
//                       ("name" required; "sprite" names a sprite of the
//                       same bundle; each component is its "type" and, as
//                       its settings, the object's other members,
//                       BundleComponents.h)
//   NAME.material.json  a material: {"shader": "Tavor/Character",
//                       "colors": {"_Color": "#RRGGBB" or "#RRGGBBAA"},
//                       "floats": {"_Outline": 0.02}, "textures":
//                       {"_MainTex": {"name", "width", "height"}}}
//                       ("shader" required)
//   bundle.json         not an asset: {"dependencies": ["other.bundle"]}
//   any other file      a text asset, named without its last extension
//                       ("texts/intro.txt" -> "texts/intro")
//
// Names starting with '.' are skipped. Refused, naming the file: symbolic
// links, anything but folders at the top, JSON that does not parse, members
// that are missing, unknown or out of range, two files making the same
// asset, and asset names the bundle format does not take.
//
// Threading: none; plain blocking file reads.
#include <filesystem>
#include <vector>

#include "assets/bundle/format/BundleRootBuilder.h"
#include "foundation/Result.h"

namespace tavor::bundletool {

// The bundles in name order, their assets in path order.
Result<std::vector<BundleSource>> ReadBundleSources(const std::filesystem::path& folder);

}  // namespace tavor::bundletool
