#pragma once
// The place of an object in the scene tree: parent and ordered children.
// Every GameObject has exactly one, created with it and destroyed with it.
//
// Threading: main thread only.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/Math.h"

namespace tavor::engine {

class Transform : public Component {
public:
    Transform() = default;

    Transform* parent() const { return _parent; }
    // The topmost ancestor (this one when it has no parent).
    Transform* root();
    int childCount() const { return static_cast<int>(_children.size()); }
    // nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    // Room for `count` children, so linking up to that many allocates nothing.
    void ReserveChildren(std::size_t count) { _children.reserve(count); }

    // Moves this object (and its subtree) to the end of `parent`'s children,
    // or to the end of its scene's roots for nullptr. The subtree joins the
    // parent's scene. Refused with an error (false) for a parent inside this
    // subtree, a destroyed parent, or a move between a scene and the
    // template store.
    bool SetParent(Transform* parent);
    bool IsChildOf(const Transform& ancestor) const;

    // Position among its siblings (children of the parent, or scene roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Descendant by path of names ("a/b/c"); the first match in child order
    // at each step. nullptr when no such path.
    Transform* Find(std::string_view path) const;

    // Plain state relative to the parent.
    Vector3 localPosition;
    Vector3 localScale{1, 1, 1};
    // Degrees about x, y and z; a rotation turns z first, then x, then y.
    Vector3 localEulerAngles;

    // The local position carried through each ancestor's scale, rotation
    // and position (the root's local position is its world position).
    Vector3 position() const;
    // Sets the local position whose world position is `world`. An axis on
    // which an ancestor's scale is 0 keeps its local coordinate.
    void SetPosition(Vector3 world);

    // The product of the local scales up the chain, axis by axis (exact
    // while no ancestor is rotated).
    Vector3 lossyScale() const;

private:
    friend class Engine;
    friend class GameObject;
    // Copy is done by the engine's hierarchy copy, not by this constructor.
    Transform(const Transform& other)
        : Component(other),
          localPosition(other.localPosition),
          localScale(other.localScale),
          localEulerAngles(other.localEulerAngles) {}

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace tavor::engine
