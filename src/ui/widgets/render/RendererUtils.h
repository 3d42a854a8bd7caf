#pragma once
// The world box that encloses renderers (the world map frames chapters
// with it).
//
// Threading: main thread only.
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/Renderer.h"

namespace tavor {

struct RendererUtils {
    // Enabled renderers only; empty bounds at the origin when there is none.
    static engine::Bounds GetBounds(const std::vector<engine::Renderer*>* renderers);
    // The active renderers of the object and its active descendants.
    static engine::Bounds GetBounds(const engine::GameObject* object);
    static engine::Bounds GetBounds(const std::vector<engine::GameObject*>* objects);
};

}  // namespace tavor
