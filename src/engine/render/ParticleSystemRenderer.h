#pragma once
// Draws the particles of the particle system on its object: the particles
// with the renderer's material, their trails (when the system has them)
// with `trailMaterial`. State only.
//
// Threading: main thread only.
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace tavor::engine {

class ParticleSystemRenderer : public Renderer {
public:
    // None: the system draws no trails.
    Material trailMaterial;
};

}  // namespace tavor::engine
