#pragma once
// Where interface rectangles lie, computed on demand from the RectTransform
// chain up to the root canvas (RectTransform stays plain state).
//
// Threading: main thread only.
//
// Layout of one RectTransform inside its parent's rectangle P (the nearest
// ancestor with a RectTransform; objects without one are passed through):
//   size      = P.size * (anchorMax - anchorMin) + sizeDelta
//   pivot at  = P.min + P.size * lerp(anchorMin, anchorMax, pivot)
//               + anchoredPosition
// and the object's localScale (x, y) scales its rectangle and everything
// below it about that pivot point (rotations are not applied).
// The root canvas's own rectangle (Canvas.h): the screen, or its camera's
// pixel rectangle, for a screen-space canvas (whatever its RectTransform
// says); for a world-space canvas its sizeDelta around its pivot, placed at
// its object's world position (x, y) and scaled by its lossy scale.
#include <optional>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Rect.h"

namespace tavor::engine {

struct RectPlacement {
    // The root canvas.
    Canvas* canvas = nullptr;
    // Screen pixels for a screen-space canvas; world x and y for a
    // world-space one.
    Rect rect;
    // World-space canvases: the z of the plane the rectangle lies in.
    float z = 0.0f;
    // Screen-space canvases: the pixel rectangle the canvas covers.
    Rect canvasRect;
};

// The root canvas's render mode as it takes effect: ScreenSpaceCamera
// without a live camera acts as ScreenSpaceOverlay.
RenderMode EffectiveRenderMode(const Canvas& root);

// The rectangle in its own space: the pivot at the origin, unscaled (what
// the real engine calls `rect`); the size alone when there is no canvas.
Rect LocalRect(const RectTransform& rt);

// None when the object is under no canvas.
std::optional<RectPlacement> PlaceRect(const RectTransform& rt);

}  // namespace tavor::engine
