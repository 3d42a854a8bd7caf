#pragma once
// Focusing masks: an overlay that leaves one circle or rectangle of the
// screen clear. The clear area is the rectangle of `Mask`; a circle's
// diameter is its radius value (`SetRadius(r)` sizes the mask r × r).
//
// A mask may follow a scene object (`SetTarget`): every frame it takes the
// target's world position and rotation. Showing the mask replays the scale
// tween found on its own object when it was created (its entry animation);
// hiding it hides the tween's object when that is another object.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/animation/TweenComponents.h"
#include "engine/ui/Image.h"

namespace tavor {

// World rotation of a transform as Euler degrees: the local angles summed up
// the parent chain (exact while the chain turns about one axis, as the flat
// interface does).
engine::Vector3 WorldEulerAngles(const engine::Transform& transform);
void SetWorldEulerAngles(engine::Transform& transform, engine::Vector3 world);

class TutorialFocusingBase : public engine::Component {
public:
    engine::Ref<engine::Image> Mask;
    engine::Ref<engine::Transform> target;

    // Places the mask at a world position and stops following.
    virtual void Init(engine::Vector3 pos);
    // Follows `target` (none: stays where it is), taking its place at once.
    void SetTarget(engine::Transform* followed);

    engine::TweenScale* scaleTween() const { return _scaleTween.Get(); }

protected:
    TutorialFocusingBase() = default;
    TutorialFocusingBase(const TutorialFocusingBase& other) : Component(other), Mask(other.Mask) {}

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const engine::CopyMap& map) override { Mask = Remap(map, Mask); }

    // The mask image's rectangle size.
    void SetMaskSize(engine::Vector2 size);

private:
    void Follow();

    engine::Ref<engine::TweenScale> _scaleTween;
};

class TutorialCircleFocusing final : public TutorialFocusingBase {
public:
    float radius = 0;
    void SetRadius(float r);
};

class TutorialRectFocusing final : public TutorialFocusingBase {
public:
    engine::Vector2 size;
    void SetSize(engine::Vector2 value);
};

}  // namespace tavor
