#pragma once
// A camera: what part of the world shows where on the screen (or in a target
// texture). Nothing is drawn; the conversions and the per-frame image hook
// are what the game relies on.
//
// Threading: main thread only.
//
// Space: a camera looks along +z from its transform's world position; its
// rotation is not applied to the view. A point's depth is its z minus the
// camera's z.
//
// Screen: pixels with the origin at the lower left corner of the screen
// (Screen, engine/app/Screen.h) or of `targetTexture` when one is set. The
// viewport `rect` (0..1 per axis, clamped into the screen when used) picks the
// camera's pixel rectangle; viewport points are 0..1 across that rectangle.
//
// Orthographic: the view is 2 * orthographicSize high and aspect() times that
// wide, centred on the camera. Perspective: `fieldOfView` is the vertical
// angle in degrees; at depth d the view is 2 * d * tan(fov / 2) high.
//
// Image hook: once per frame, after LateUpdate, the engine "renders" every
// active and enabled camera in ascending `depth` (Engine.h). Each image
// effect added with AddImageEffect runs in the order added; the last one that
// answers a material is the material the image went through
// (`imageMaterial()`, none when every effect let the image pass unchanged).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/tasks/Lifetime.h"
#include "engine/animation/Math.h"
#include "engine/physics/Ray.h"
#include "engine/render/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace tavor::engine {

class Camera : public Component {
public:
    // Answers the material to draw the image through, or none (an empty
    // handle) to pass it on.
    using ImageEffect = std::function<Material(Camera&)>;

    Camera() = default;
    // A copy keeps the settings, not the image effects or the render record.
    Camera(const Camera& other);

    bool orthographic = false;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};
    // Drawing order among cameras: higher draws later, on top.
    float depth = 0.0f;
    int cullingMask = LayerMask::Everything;
    Color backgroundColor = Color::black();
    Texture targetTexture;

    // Whether objects on `layer` are drawn by this camera.
    bool Draws(int layer) const { return LayerMask::Contains(cullingMask, layer); }

    // Pixel rectangle on the screen (or target texture).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rectangle; 1 when it is empty.
    float aspect() const;

    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // `viewport.z` / `screen.z` is the depth of the world point asked for.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The answer's z is the point's depth.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // From the near plane through the screen point, into the view.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Effects end with the subscription or with the camera.
    Subscription AddImageEffect(ImageEffect effect);
    // Renders the image now: runs the effects (see the file comment).
    void Render();
    Material imageMaterial() const { return _imageMaterial; }
    // Images rendered so far.
    int64_t renderCount() const { return _renderCount; }

    // Active and enabled cameras of the loaded scenes by ascending depth;
    // equal depths keep scene order.
    static std::vector<Camera*> allCameras();
    // The same cameras into `out` (cleared first), from the engine's list of
    // live components: with `out` kept between frames, nothing is allocated.
    static void CollectCameras(std::vector<Camera*>& out);

private:
    struct Effect {
        uint64_t id;
        ImageEffect effect;
    };
    // Half the view's height at `depth` (orthographic: at any depth).
    float HalfHeightAt(float depth) const;

    std::shared_ptr<std::vector<Effect>> _effects = std::make_shared<std::vector<Effect>>();
    uint64_t _nextEffectId = 1;
    Material _imageMaterial;
    int64_t _renderCount = 0;
};

}  // namespace tavor::engine
