#pragma once
// The bundle components of the character content (BundleComponents.h),
// registered once at start-up:
// - "Pux3DModelSkin" on a model's root: {"meshRenderers": [node paths of
//   the skinned mesh renderers], "parts": [[node paths of the normal
//   costume's objects], [the rare costume's]], "stageParts": [...],
//   "multiParts": [...]}; a path is relative to the root ("" the root).
//   Components are built root first, so the renderers it names must be on
//   its own node or built before it (an earlier component of that node).
// - "ImageSelector" (the colour selector of a skill background): {"colors":
//   ["#RRGGBB" or "#RRGGBBAA", ...], "target": the node path of its image
//   ("" or absent: its own node; an image is added when the node has none)}.
//
// Threading: main thread only.

namespace tavor {

void RegisterCharacterBundleComponents();

}  // namespace tavor
