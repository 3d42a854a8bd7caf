/*
 * Converts points between screen, viewport and world space and runs the image effects of a frame.
 * The conversions meet in viewport space: the screen functions go through pixelRect(), the world
 * functions through HalfHeightAt() and aspect(), and the combined ones chain the two. The pixel
 * rectangle is worked out afresh on every call, so a changed screen size, target texture or rect
 * takes effect at once. Render() works on the shared effect list, which AddImageEffect() fills and
 * its subscriptions trim.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"

namespace tavor::engine {

namespace {

// NaN fails the comparison and becomes 0, so it cannot spread into the pixel rectangle.
float Clamp01(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }

}  // namespace

// The effect list is left out of the initialisers, so its default gives the copy an empty list of
// its own instead of sharing the original's.
Camera::Camera(const Camera& other)
    : Component(other),
      orthographic(other.orthographic),
      orthographicSize(other.orthographicSize),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      rect(other.rect),
      depth(other.depth),
      cullingMask(other.cullingMask),
      backgroundColor(other.backgroundColor),
      targetTexture(other.targetTexture) {}

Rect Camera::pixelRect() const {
    float w = 0, h = 0;
    if (targetTexture) {
        w = static_cast<float>(targetTexture.width());
        h = static_cast<float>(targetTexture.height());
    } else {
        const Screen& screen = Engine::Instance().screen();
        w = static_cast<float>(screen.width());
        h = static_cast<float>(screen.height());
    }
    // The edges are clamped, not the size, so a rect partly off screen loses only the hidden part:
    // x -0.5 with width 1 on an 800 pixel screen gives 0 to 400. A negative width or height ends
    // up as 0.
    const float x0 = Clamp01(rect.x), x1 = Clamp01(rect.x + rect.width);
    const float y0 = Clamp01(rect.y), y1 = Clamp01(rect.y + rect.height);
    return Rect(x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

// Dividing by 360 rather than 180 halves the angle while turning it into radians: 60 degrees at
// depth 10 gives 10 * tan(30°), about 5.77. A negative depth in perspective gives a negative
// result.
float Camera::HalfHeightAt(float d) const {
    if (orthographic) return orthographicSize;
    return d * static_cast<float>(std::tan(static_cast<double>(fieldOfView) * std::numbers::pi / 360.0));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    // An empty rectangle divides by 1 instead of 0, which keeps the result finite.
    const float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 eye = transform().position();
    const float half = HalfHeightAt(viewport.z);
    // Viewport 0.5 is the view's centre, and the factor 2 makes 0..1 span both halves. With
    // orthographicSize 5 and aspect 2, viewport x 1 lies 10 units right of the camera.
    return {eye.x + (viewport.x - 0.5f) * 2.0f * half * aspect(), eye.y + (viewport.y - 0.5f) * 2.0f * half,
            eye.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 eye = transform().position();
    const float d = world.z - eye.z;
    const float half = HalfHeightAt(d);
    // A perspective point on the camera's own plane has no place in the view.
    if (half == 0.0f) return {0.5f, 0.5f, d};
    // Behind a perspective camera half is negative, so x and y come out mirrored about the centre;
    // callers must check that z is positive before using them.
    return {(world.x - eye.x) / (2.0f * half * aspect()) + 0.5f, (world.y - eye.y) / (2.0f * half) + 0.5f, d};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    if (orthographic) return Ray{ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane}), {0, 0, 1}};
    const Vector3 eye = transform().position();
    const Vector3 through = ViewportToWorldPoint({viewport.x, viewport.y, 1.0f}) - eye;
    const float len = through.magnitude();
    const Vector3 dir = len > 0 ? through * (1.0f / len) : Vector3(0, 0, 1);
    // Dividing by dir.z puts the origin on the near plane, not at that distance along the ray:
    // with near 0.3 and dir.z 0.8 the step is 0.375, which advances z by 0.3.
    return Ray{eye + dir * (nearClipPlane / dir.z), dir};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Subscription Camera::AddImageEffect(ImageEffect effect) {
    const uint64_t id = _nextEffectId++;
    _effects->push_back({id, std::move(effect)});
    // The weak pointer lets the subscription outlive the camera without keeping the list alive.
    // Effects are found by id because removals shift positions in the vector.
    return Subscription([weak = std::weak_ptr<std::vector<Effect>>(_effects), id] {
        if (auto list = weak.lock()) std::erase_if(*list, [id](const Effect& e) { return e.id == id; });
    });
}

void Camera::Render() {
    ++_renderCount;
    _imageMaterial = Material();
    // Effects added meanwhile wait for the next image; removed ones are skipped.
    auto keep = _effects;
    // Effects may add or remove entries while they run, so the loop walks a snapshot of ids and
    // looks each one up again.
    std::vector<uint64_t> ids;
    for (const auto& e : *keep) ids.push_back(e.id);
    Ref<Camera> self(this);
    for (uint64_t id : ids) {
        auto it = std::find_if(keep->begin(), keep->end(), [id](const Effect& e) { return e.id == id; });
        if (it == keep->end()) continue;
        // The function is copied out first, since a change to the list during the call could move
        // or destroy the stored one.
        auto effect = it->effect;
        Material m = effect(*this);
        // An effect may destroy this camera; after that no member may be touched. The list itself
        // survives through `keep`.
        if (!self) return;
        if (m) _imageMaterial = std::move(m);
    }
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    CollectCameras(out);
    return out;
}

void Camera::CollectCameras(std::vector<Camera*>& out) {
    Engine::Instance().CollectLiveCameras(out);
    // Stable by depth; an insertion sort, as std::stable_sort may take a
    // buffer from the heap and a scene holds a few cameras.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Camera* c = out[i];
        std::size_t j = i;
        // The strict comparison stops at equal depths, which keeps their order: depths 1, 0, 1
        // become 0, 1, 1 with the two 1s still in sequence.
        for (; j > 0 && c->depth < out[j - 1]->depth; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

}  // namespace tavor::engine
