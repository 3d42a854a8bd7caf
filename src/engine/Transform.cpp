/*
 * Computes world positions from parent-relative state and keeps the tree's parent and sibling
 * order. position carries a point up the parent chain, and SetPosition runs the inverse from the
 * root down. SetParent makes its checks before it touches a link, then leaves the linking to
 * Engine. Sibling order lives in the parent's child list or, for a parentless object, in its
 * scene's root list.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::engine {

namespace {

// Turns (a, b) by `degrees` in their plane.
void Turn(float& a, float& b, float degrees) {
    if (degrees == 0.0f) return;  // keeps unrotated chains exact
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    const float a2 = a * c - b * s;
    b = a * s + b * c;
    a = a2;
}

Vector3 Rotate(Vector3 v, Vector3 euler) {
    Turn(v.x, v.y, euler.z);
    Turn(v.y, v.z, euler.x);
    Turn(v.z, v.x, euler.y);
    return v;
}

// Undoes Rotate: the same three turns in reverse order with negated angles. A change to the order
// in one must be mirrored in the other, or SetPosition no longer matches position.
Vector3 Unrotate(Vector3 v, Vector3 euler) {
    Turn(v.z, v.x, -euler.y);
    Turn(v.y, v.z, -euler.x);
    Turn(v.x, v.y, -euler.z);
    return v;
}

}  // namespace

// Scales, turns, then shifts at each level. With a parent at (10, 0, 0), scale 2 and 90 degrees
// about z, a local (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
Vector3 Transform::position() const {
    Vector3 v = localPosition;
    for (const Transform* p = _parent; p; p = p->_parent) {
        const Vector3 scaled{v.x * p->localScale.x, v.y * p->localScale.y, v.z * p->localScale.z};
        v = p->localPosition + Rotate(scaled, p->localEulerAngles);
    }
    return v;
}

namespace {

// Takes `v` from world space into the space of `t`'s children: the
// ancestors' inverses root first, then t's. An axis that some level scales
// to 0 cannot be solved; `keep` marks it. Recursive, so that no list of the
// chain is needed (chains are a few levels deep).
void IntoChildSpace(const Transform* t, Vector3& v, bool keep[3]) {
    if (!t) return;
    IntoChildSpace(t->parent(), v, keep);
    v = Unrotate(v - t->localPosition, t->localEulerAngles);
    float* axis[3] = {&v.x, &v.y, &v.z};
    const float scale[3] = {t->localScale.x, t->localScale.y, t->localScale.z};
    for (int i = 0; i < 3; ++i) {
        if (scale[i] == 0.0f) {
            keep[i] = true;
        } else {
            *axis[i] /= scale[i];
        }
    }
}

}  // namespace

// For the parent in the position example, world (10, 2, 0) loses the offset to give (0, 2, 0),
// turns back to (2, 0, 0) and divides to (1, 0, 0). Without a parent, `world` is stored unchanged.
void Transform::SetPosition(Vector3 world) {
    Vector3 v = world;
    bool keep[3] = {false, false, false};
    IntoChildSpace(_parent, v, keep);
    if (!keep[0]) localPosition.x = v.x;
    if (!keep[1]) localPosition.y = v.y;
    if (!keep[2]) localPosition.z = v.z;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (const Transform* p = _parent; p; p = p->_parent) {
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    }
    return s;
}

// An object counts as its own child here, which lets SetParent refuse both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

bool Transform::SetParent(Transform* parent) {
    GameObject& self = gameObject();
    if (parent == _parent) return true;
    if (parent) {
        if (!parent->IsAlive()) {
            Debug::LogError("SetParent: the new parent of '" + self.name() + "' is destroyed");
            return false;
        }
        if (parent->IsChildOf(*this)) {
            Debug::LogError("SetParent: '" + self.name() + "' cannot go under itself or its own child");
            return false;
        }
        if ((parent->gameObject().scene() == nullptr) != (self.scene() == nullptr)) {
            Debug::LogError("SetParent: '" + self.name() + "' cannot move between a scene and the template store");
            return false;
        }
    }
    Scene* scene = parent ? parent->gameObject().scene() : self.scene();
    Engine& engine = Engine::Instance();
    engine.Unlink(self);
    engine.Link(self, parent, scene);
    if (self.scene()) engine.Refresh(self);
    return true;
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto& v = _parent->_children;
        return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
    }
    Scene* scene = gameObject().scene();
    if (!scene) return 0;
    auto& v = scene->_roots;
    return static_cast<int>(std::find(v.begin(), v.end(), &gameObject()) - v.begin());
}

namespace {
// The index counts places after removal: moving A to 2 in [A, B, C, D] leaves [B, C, D], then
// gives [B, C, A, D]. A negative index goes first, one too large goes last.
template <class T>
void MoveTo(std::vector<T>& v, T item, int index) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    v.erase(it);
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), v.size());
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        MoveTo(_parent->_children, this, index);
    } else if (Scene* scene = gameObject().scene()) {
        MoveTo(scene->_roots, &gameObject(), index);
    } else {
        return;
    }
    // The order of the passes follows the tree.
    Engine::Instance().MarkLiveStale();
}

// An index past the end is clamped by MoveTo, so no sibling count is needed.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Each step commits to the first child of that name without backtracking: with two children "a",
// only the first is searched for "a/b". A single trailing slash is ignored, while a double slash
// asks for a child with an empty name.
Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : at->_children) {
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

}  // namespace tavor::engine
