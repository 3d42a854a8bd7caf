#pragma once
// The renderer of a 3D model's skinned mesh: its material slots are what a
// costume swaps. Nothing is drawn.
//
// Threading: main thread only.
#include "engine/render/Renderer.h"

namespace tavor::engine {

class SkinnedMeshRenderer : public Renderer {};

}  // namespace tavor::engine
