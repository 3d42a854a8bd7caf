#pragma once
// The tween components of interface and scene objects: each drives one
// value of its own object from `from` to `to` (TweenComponent.h has the
// playing rules).
//
// Threading: main thread only.
#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/animation/Math.h"
#include "engine/ui/Text.h"
#include "engine/Transform.h"
#include "engine/animation/Tween.h"
#include "engine/animation/TweenComponent.h"

namespace tavor::engine {

template <class T>
class ValueTweenComponent : public TweenComponent {
public:
    T from{};
    T to{};

    // The value shown now.
    T value() const { return Read(); }
    void SetStartToCurrentValue() { from = Read(); }
    void SetEndToCurrentValue() { to = Read(); }

protected:
    ValueTweenComponent() = default;
    ValueTweenComponent(T from_, T to_) : from(from_), to(to_) {}

    virtual T Read() const = 0;
    virtual void Write(const T& value) = 0;
    void OnSample(float eased) final { Write(detail::LerpUnclamped(from, to, eased)); }
};

// Local position, or world position with `worldSpace`.
class TweenPosition : public ValueTweenComponent<Vector3> {
public:
    bool worldSpace = false;

protected:
    Vector3 Read() const override { return worldSpace ? transform().position() : transform().localPosition; }
    void Write(const Vector3& v) override {
        if (worldSpace) {
            transform().SetPosition(v);
        } else {
            transform().localPosition = v;
        }
    }
};

class TweenScale : public ValueTweenComponent<Vector3> {
public:
    TweenScale() : ValueTweenComponent(Vector3{1, 1, 1}, Vector3{1, 1, 1}) {}

protected:
    Vector3 Read() const override { return transform().localScale; }
    void Write(const Vector3& v) override { transform().localScale = v; }
};

// Local Euler angles.
class TweenRotation : public ValueTweenComponent<Vector3> {
protected:
    Vector3 Read() const override { return transform().localEulerAngles; }
    void Write(const Vector3& v) override { transform().localEulerAngles = v; }
};

// Turns the object about a point of the x-y plane: its z angle (degrees)
// goes from `from` to `to`, and its world position turns about `pivot` by
// the same amount, counter-clockwise for a growing angle.
class TweenRotateAround : public ValueTweenComponent<float> {
public:
    Vector2 pivot;

protected:
    float Read() const override { return transform().localEulerAngles.z; }
    void Write(const float& angle) override {
        const float turn = (angle - transform().localEulerAngles.z) * 3.14159265358979323846f / 180.0f;
        const Vector3 p = transform().position();
        const float dx = p.x - pivot.x, dy = p.y - pivot.y;
        const float c = std::cos(turn), s = std::sin(turn);
        transform().SetPosition({pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c, p.z});
        transform().localEulerAngles.z = angle;
    }
};

// The alpha of the object's canvas group, else of its image, else of its
// text; nothing without any of them.
class TweenAlpha : public ValueTweenComponent<float> {
public:
    TweenAlpha() : ValueTweenComponent(1.0f, 1.0f) {}

protected:
    float Read() const override {
        if (auto* g = GetComponent<CanvasGroup>()) return g->alpha;
        if (auto* i = GetComponent<Image>()) return i->color.a;
        if (auto* t = GetComponent<Text>()) return t->color.a;
        return 1.0f;
    }
    void Write(const float& a) override {
        if (auto* g = GetComponent<CanvasGroup>()) {
            g->alpha = a;
        } else if (auto* i = GetComponent<Image>()) {
            i->color.a = a;
        } else if (auto* t = GetComponent<Text>()) {
            t->color.a = a;
        }
    }
};

// The colour of the object's image, else of its text.
class TweenColor : public ValueTweenComponent<Color> {
public:
    TweenColor() : ValueTweenComponent(Color::white(), Color::white()) {}

protected:
    Color Read() const override {
        if (auto* i = GetComponent<Image>()) return i->color;
        if (auto* t = GetComponent<Text>()) return t->color;
        return Color::white();
    }
    void Write(const Color& c) override {
        if (auto* i = GetComponent<Image>()) {
            i->color = c;
        } else if (auto* t = GetComponent<Text>()) {
            t->color = c;
        }
    }
};

}  // namespace tavor::engine
