// EventSystem::RaycastAll: the interface and collider hits under a screen
// point and their order (EventSystem.h).
#include <algorithm>
#include <limits>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/events/EventSystem.h"
#include "engine/events/Physics2DRaycaster.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RectLayout.h"
#include "engine/render/Renderer.h"

namespace tavor::engine {

namespace {

// The nearest canvas at or above `object`, when it and every canvas above
// it are enabled.
const Canvas* EnabledCanvasOf(const GameObject& object) {
    // The walk goes on to the root after the nearest canvas is found, because a disabled canvas
    // higher up still has to turn the result into null.
    const Canvas* nearest = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const Canvas* c : t->gameObject().GetComponents<Canvas>()) {
            if (!c->enabled()) return nullptr;
            if (!nearest) nearest = c;
        }
    }
    return nearest;
}

// The null test comes first, so callers can pass in what a handle or a component lookup gave them
// without checking it.
bool Usable(const Camera* camera) { return camera && camera->isActiveAndEnabled(); }

void AddInterfaceHits(Vector2 p, std::vector<RaycastResult>& out) {
    int index = 0;
    for (Image* image : Engine::Instance().FindObjectsOfType<Image>()) {
        // The index advances before any filter, so it is the image's place among all images found,
        // not among the hits. With images 0, 1 and 2 and the middle one disabled, the hits carry
        // depths 0 and 2; `Above` only compares them, so gaps do no harm.
        const int depth = index++;
        if (!image->isActiveAndEnabled() || !image->raycastTarget) continue;
        GameObject& object = image->gameObject();
        const RectTransform* rt = object.GetComponent<RectTransform>();
        const Canvas* canvas = EnabledCanvasOf(object);
        if (!rt || !canvas || !CanvasGroup::GroupsAllowRaycasts(object)) continue;
        const auto placed = PlaceRect(*rt);
        if (!placed) continue;

        RaycastResult hit;
        hit.gameObject = Ref<GameObject>(&object);
        hit.isInterface = true;
        hit.depth = depth;
        // Layer and order come from the nearest canvas, while render mode, camera and pixel
        // rectangle come from the canvas that placed the rectangle; with nested canvases the two
        // can differ.
        hit.sortingLayer = canvas->renderSortingLayerValue();
        hit.sortingOrder = canvas->renderSortingOrder();
        const Canvas& root = *placed->canvas;
        switch (EffectiveRenderMode(root)) {
            case RenderMode::ScreenSpaceOverlay:
                // Inside this switch, `continue` moves on to the next image and drops the hit,
                // while `break` only leaves the switch and reaches the push below.
                if (!placed->canvasRect.Contains(p) || !placed->rect.Contains(p)) continue;
                hit.worldPosition = {p.x, p.y, 0.0f};
                break;
            case RenderMode::ScreenSpaceCamera: {
                Camera* camera = root.worldCamera.Get();
                if (!Usable(camera) || !placed->canvasRect.Contains(p) || !placed->rect.Contains(p)) continue;
                hit.camera = Ref<Camera>(camera);
                // Each image of this canvas gets the same distance, so images with equal sorting
                // values are ordered by `depth` in `Above`.
                hit.distance = root.planeDistance;
                hit.worldPosition = camera->ScreenToWorldPoint({p.x, p.y, root.planeDistance});
                break;
            }
            case RenderMode::WorldSpace: {
                Camera* camera = root.worldCamera.Get();
                if (!Usable(camera)) continue;
                const Ray ray = camera->ScreenPointToRay({p.x, p.y, 0.0f});
                if (ray.direction.z == 0.0f) continue;
                // Solves origin.z + t * direction.z = plane z, which is why a zero z direction is
                // skipped first. With origin z -10, direction z 1 and the plane at 0, t is 10; a
                // negative t means that the plane lies behind the ray's origin.
                const float t = (placed->z - ray.origin.z) / ray.direction.z;
                const Vector3 at = ray.GetPoint(t);
                if (!(t >= 0.0f) || !placed->rect.Contains({at.x, at.y})) continue;
                hit.camera = Ref<Camera>(camera);
                // Measured along z from the camera's position, not as t along the ray.
                // `AddColliderHits` uses the same measure, so `Above` can compare both kinds of
                // hit directly. A camera at z -10 and a plane at z 5 give 15.
                hit.distance = at.z - camera->transform().position().z;
                hit.worldPosition = at;
                break;
            }
        }
        out.push_back(std::move(hit));
    }
}

void AddColliderHits(Vector2 p, std::vector<RaycastResult>& out) {
    // Cameras already cast through. With two enabled raycasters on one camera's object only the
    // first found counts, along with its event mask; otherwise each collider could be reported
    // twice.
    std::vector<const Camera*> done;
    for (Physics2DRaycaster* raycaster : Engine::Instance().FindObjectsOfType<Physics2DRaycaster>()) {
        Camera* camera = raycaster->GetComponent<Camera>();
        if (!raycaster->isActiveAndEnabled() || !Usable(camera)) continue;
        if (std::find(done.begin(), done.end(), camera) != done.end()) continue;
        done.push_back(camera);
        if (!camera->pixelRect().Contains(p)) continue;
        const Ray ray = camera->ScreenPointToRay({p.x, p.y, 0.0f});
        const float eyeZ = camera->transform().position().z;
        // Limits t along the ray: with near 0.3 and far 1000, crossings beyond 999.7 are left out.
        const float reach = camera->farClipPlane - camera->nearClipPlane;
        for (const RaycastHit2D& h :
             Physics2D::GetRayIntersectionAll(ray, reach, camera->cullingMask & raycaster->eventMask)) {
            BoxCollider2D* collider = h.collider.Get();
            if (!collider) continue;
            RaycastResult hit;
            hit.gameObject = Ref<GameObject>(&collider->gameObject());
            hit.camera = Ref<Camera>(camera);
            const float z = collider->transform().position().z;
            hit.worldPosition = {h.point.x, h.point.y, z};
            // Replaces the query's own distance, which runs along the ray, with the z difference
            // used for interface hits.
            hit.distance = z - eyeZ;
            // Without a renderer the hit keeps layer 0 and order 0 and is sorted with those
            // values.
            if (const Renderer* r = collider->GetComponent<Renderer>()) {
                hit.sortingLayer = r->sortingLayerValue();
                hit.sortingOrder = r->sortingOrder;
            }
            out.push_back(std::move(hit));
        }
    }
}

// A hit without a camera ranks as infinity, which puts it above a camera of any finite depth.
float CameraRank(const RaycastResult& r) {
    const Camera* c = r.camera.Get();
    return c ? c->depth : std::numeric_limits<float>::infinity();
}

// Whether `a` lies above `b`.
bool Above(const RaycastResult& a, const RaycastResult& b) {
    // Two overlay hits both rank as infinity, which compares equal, so they go on to the sorting
    // layer like hits seen through cameras of equal depth.
    if (CameraRank(a) != CameraRank(b)) return CameraRank(a) > CameraRank(b);
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.isInterface && b.isInterface) return a.depth > b.depth;
    // Two colliders that tie so far give false in both directions, which the sort takes as equal;
    // a mixed pair puts the interface hit first.
    return a.isInterface && !b.isInterface;
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    std::vector<RaycastResult> hits;
    AddInterfaceHits(screenPosition, hits);
    AddColliderHits(screenPosition, hits);
    // The sort must be stable: colliders that tie in every key stay in the order in which they
    // were added.
    std::stable_sort(hits.begin(), hits.end(), Above);
    return hits;
}

}  // namespace tavor::engine
