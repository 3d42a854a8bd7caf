/*
 * Answers ray and point queries by testing each collider that passes the layer mask, one by one,
 * with no spatial index. The ray queries collect hits with their distance and sort them at the
 * end, while the point query keeps scene order.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Engine.h"

namespace tavor::engine {

namespace {

std::vector<BoxCollider2D*> Candidates(int layerMask) {
    std::vector<BoxCollider2D*> out;
    for (BoxCollider2D* c : Engine::Instance().FindObjectsOfType<BoxCollider2D>()) {
        if (c->isActiveAndEnabled() && LayerMask::Contains(layerMask, c->gameObject().layer())) out.push_back(c);
    }
    return out;
}

void SortByDistance(std::vector<RaycastHit2D>& hits) {
    // Stable, so hits at equal distance stay in the order in which the candidates were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
}

// Where the 2D ray o + t d (t >= 0) first meets the closed box; none when it
// misses.
std::optional<float> EntryDistance(Vector2 o, Vector2 d, const Rect& box) {
    // Starting at 0 ignores the part of the line behind the origin and makes a box that holds the
    // origin report 0.
    float enter = 0.0f;
    float exit = Physics2D::kInfinity;
    const float lo[2] = {box.xMin(), box.yMin()};
    const float hi[2] = {box.xMax(), box.yMax()};
    const float origin[2] = {o.x, o.y};
    const float dir[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this axis's edges would divide by zero; it can only hit if it already
        // runs between them.
        if (dir[axis] == 0.0f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / dir[axis];
        float t1 = (hi[axis] - origin[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        // Narrows the stretch of the ray that is inside on both axes. From (0, 0) along (1, 0), a
        // box with x 2 to 4 and y -1 to 1 gives 2 to 4, and the result is 2.
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return std::nullopt;
    }
    return enter;
}

}  // namespace

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    const float len = direction.magnitude();
    // Unit length makes t a world distance: (3, 4) becomes (0.6, 0.8). A zero or non-finite length
    // gives a zero direction.
    const Vector2 dir = len > 0.0f && std::isfinite(len) ? direction * (1.0f / len) : Vector2();
    std::vector<RaycastHit2D> hits;
    for (BoxCollider2D* c : Candidates(layerMask)) {
        const auto t = EntryDistance(origin, dir, c->worldRect());
        if (!t || *t > distance) continue;
        hits.push_back({Ref<BoxCollider2D>(c), origin + dir * *t, *t});
    }
    SortByDistance(hits);
    return hits;
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
    std::vector<RaycastHit2D> hits;
    if (ray.direction.z == 0.0f) return hits;
    for (BoxCollider2D* c : Candidates(layerMask)) {
        const float t = (c->transform().position().z - ray.origin.z) / ray.direction.z;
        // The negated test also rejects a NaN.
        if (!(t >= 0.0f) || t > distance) continue;
        const Vector3 p = ray.GetPoint(t);
        if (!c->OverlapPoint({p.x, p.y})) continue;
        hits.push_back({Ref<BoxCollider2D>(c), {p.x, p.y}, t});
    }
    SortByDistance(hits);
    return hits;
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<BoxCollider2D*> out;
    for (BoxCollider2D* c : Candidates(layerMask)) {
        if (c->OverlapPoint(point)) out.push_back(c);
    }
    return out;
}

}  // namespace tavor::engine
