/*
 * Works out where a rect transform lies, in its own space and on its canvas. ChainOf() collects
 * the rect transforms between the topmost canvas and the target, RootLevel() lays out the canvas
 * itself, and ChildLevel() is then applied from the top down, because each size and position
 * depends on the parent's. LocalRect() keeps only the last local rectangle, while PlaceRect() also
 * maps it into the canvas's space.
 */
#include "engine/render/RectLayout.h"

#include <vector>

#include "engine/Engine.h"

namespace tavor::engine {

namespace {

// Per-axis scale then offset: p -> offset + scale * p.
struct Affine {
    Vector2 scale{1, 1};
    Vector2 offset;

    Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    // This map after `inner`.
    Affine After(const Affine& inner) const {
        // With scale 2 and offset 10 after an inner scale 3 and offset 5, p maps to 10 + 2 * (5 +
        // 3p), which is scale 6 and offset 20.
        return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, Apply(inner.offset)};
    }
};

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// A size of 100 by 50 with pivot (0.5, 0) gives x -50, y 0, so the pivot falls on the origin.
Rect AroundPivot(Vector2 size, Vector2 pivot) { return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y); }

// One step of the layout: the rectangle before its own scale, and the map from its space to the
// canvas's space.
struct Level {
    Rect local;  // own space, pivot at the origin
    Affine toRoot;
};

struct Chain {
    Canvas* root = nullptr;
    GameObject* rootObject = nullptr;
    std::vector<const RectTransform*> below;  // rect transforms under the root, top down
};

// Walks up to the top of the hierarchy, and each canvas met replaces the one before, so the
// topmost wins and nested canvases count as plain rects. Objects without a RectTransform are
// skipped, along with their position and scale.
Chain ChainOf(const RectTransform& rt) {
    Chain chain;
    std::vector<const RectTransform*> upward;
    for (Transform* t = &rt.transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (Canvas* c = o.GetComponent<Canvas>()) {
            chain.root = c;
            chain.rootObject = &o;
            // Taken before the canvas object's own rect transform is pushed, so that one stays out
            // of the list; RootLevel() handles it.
            chain.below.assign(upward.rbegin(), upward.rend());
        }
        if (const RectTransform* r = o.GetComponent<RectTransform>()) upward.push_back(r);
    }
    return chain;
}

Level RootLevel(const Chain& chain, Rect& canvasRect) {
    const RectTransform* own = chain.rootObject->GetComponent<RectTransform>();
    const Vector2 pivot = own ? own->pivot : Vector2(0.5f, 0.5f);
    const RenderMode mode = EffectiveRenderMode(*chain.root);
    if (mode == RenderMode::WorldSpace) {
        const Vector2 size = own ? own->sizeDelta : Vector2();
        const Vector3 p = chain.rootObject->transform().position();
        const Vector3 s = chain.rootObject->transform().lossyScale();
        canvasRect = Rect();
        return {AroundPivot(size, pivot), {{s.x, s.y}, {p.x, p.y}}};
    }
    if (mode == RenderMode::ScreenSpaceCamera) {
        // The camera is known to be set here, because EffectiveRenderMode() turns this mode into
        // overlay without one.
        canvasRect = chain.root->worldCamera->pixelRect();
    } else {
        const Screen& screen = Engine::Instance().screen();
        canvasRect = Rect(0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    }
    const Vector2 size = canvasRect.size();
    // In the screen modes the canvas fills the whole rectangle; its own sizeDelta, position and
    // scale have no effect.
    return {AroundPivot(size, pivot), {{1, 1}, canvasRect.min() + Mul(pivot, size)}};
}

Level ChildLevel(const Level& parent, const RectTransform& rt) {
    const Rect& p = parent.local;
    // sizeDelta is added to the span between the anchors: under a parent 200 wide, anchors 0 and 1
    // with sizeDelta -20 give 180.
    const Vector2 size = Mul(p.size(), rt.anchorMax - rt.anchorMin) + rt.sizeDelta;
    const Vector2 pivotAt = p.min() + Mul(p.size(), Lerp(rt.anchorMin, rt.anchorMax, rt.pivot)) + rt.anchoredPosition;
    const Vector3 s = rt.transform().localScale;
    // The object's scale goes into the map only, so its children's sizes are computed from the
    // unscaled rectangle.
    return {AroundPivot(size, rt.pivot), parent.toRoot.After({{s.x, s.y}, pivotAt})};
}

}  // namespace

RenderMode EffectiveRenderMode(const Canvas& root) {
    if (root.renderMode == RenderMode::ScreenSpaceCamera && !root.worldCamera) return RenderMode::ScreenSpaceOverlay;
    return root.renderMode;
}

Rect LocalRect(const RectTransform& rt) {
    const Chain chain = ChainOf(rt);
    // Without a canvas there is no parent rectangle to anchor to, so sizeDelta alone is the size.
    if (!chain.root) return AroundPivot(rt.sizeDelta, rt.pivot);
    Rect canvasRect;
    Level level = RootLevel(chain, canvasRect);
    for (const RectTransform* r : chain.below) level = ChildLevel(level, *r);
    return level.local;
}

std::optional<RectPlacement> PlaceRect(const RectTransform& rt) {
    const Chain chain = ChainOf(rt);
    if (!chain.root) return std::nullopt;
    RectPlacement out;
    out.canvas = chain.root;
    Level level = RootLevel(chain, out.canvasRect);
    for (const RectTransform* r : chain.below) level = ChildLevel(level, *r);
    // A negative scale can swap the mapped corners; MinMax puts them back in order so the size
    // stays non-negative.
    out.rect = Rect::MinMax(level.toRoot.Apply(level.local.min()), level.toRoot.Apply(level.local.max()));
    if (EffectiveRenderMode(*chain.root) == RenderMode::WorldSpace) out.z = chain.rootObject->transform().position().z;
    return out;
}

}  // namespace tavor::engine
