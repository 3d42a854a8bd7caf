#pragma once
// A scroll view: where its content stands, as 0..1 per axis (0 is the left
// / bottom end, 1 the right / top end).
//
// Threading: main thread only; onValueChanged subscribers run inside the
// call that moved the content.
#include <algorithm>

#include "engine/Component.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Observable.h"

namespace tavor::engine {

class ScrollRect : public Component {
public:
    ScrollRect() = default;
    // A copy starts with no subscribers.
    ScrollRect(const ScrollRect& other)
        : Component(other), horizontal(other.horizontal), vertical(other.vertical), _position(other._position) {}

    bool horizontal = true;
    bool vertical = true;
    Subject<Vector2> onValueChanged;

    Vector2 normalizedPosition() const { return _position; }
    // Each axis clamped to 0..1 (NaN reads as 0); notifies on change.
    void SetNormalizedPosition(Vector2 position) {
        const Vector2 p{Clamp01(position.x), Clamp01(position.y)};
        if (p == _position) return;
        _position = p;
        onValueChanged.OnNext(p);
    }
    float horizontalNormalizedPosition() const { return _position.x; }
    float verticalNormalizedPosition() const { return _position.y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, _position.y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({_position.x, y}); }

private:
    static float Clamp01(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }
    // Starts at the top, as a list opens.
    Vector2 _position{0.0f, 1.0f};
};

}  // namespace tavor::engine
