#pragma once
// Components that templates attach to single objects: look-at and orbit
// motions, delayed self-destruction, a selected overlay, particle colour
// choice, cached canvas and canvas-group access, an animation reset and a
// particle switch-off.
//
// Threading: main thread only.
#include <functional>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/animation/Animation.h"
#include "engine/animation/ParticleSystem.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

// Turns about the view axis to face `position` from the world origin.
class LookAt : public engine::Component {
public:
    static constexpr float RadToDeg = 57.29578f;

    engine::Vector3 position;
    float correction = 0.0f;
    bool Reverse = false;
    bool Enable = true;

protected:
    void Update() override;
};

// Circles a point `offset` to its left, upright, at `speed` degrees a second.
class RotateFromPoint : public engine::Component {
public:
    float offset = 0.0f;
    float speed = 0.0f;
    engine::Ref<engine::RectTransform> _rt;
    engine::Vector2 _fromPoint;

protected:
    void Start() override;
    void Update() override;
};

namespace ZOVU {
// Destroys its object `time` seconds after it started.
class DestroySelf : public engine::Component {
public:
    float time = 0.0f;

protected:
    void Start() override;

private:
    engine::Task DestroyLater();
};
}  // namespace ZOVU

class OverlayButton : public MonoBehaviourUI {
public:
    bool Selected() const { return selected; }
    void SetSelected(bool value);

    engine::Ref<engine::RectTransform> selectedGroup;
    bool selected = false;
};

class ParticleSystemColorSelector : public engine::Component {
public:
    // Nothing for an index outside the list or without a particle system.
    void SelectColor(int index);

    std::vector<engine::Color> colors;
    engine::Ref<engine::ParticleSystem> targetPS;
};

// The object's own canvas, looked up once and kept.
class CanvasComponent : public MonoBehaviourUI {
public:
    engine::Canvas* Canvas();

protected:
    engine::Ref<engine::Canvas> canvas;
};

class AlphaUIComponent : public MonoBehaviourUI {
public:
    engine::CanvasGroup* CanvasGroup();
    float Alpha();
    void SetAlpha(float alpha);

protected:
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

class AlphaCanvasComponent : public AlphaUIComponent {
public:
    engine::Canvas* Canvas();

protected:
    engine::Ref<engine::Canvas> canvas;
};

// Resets its animation player the first time its object is disabled.
class AutoAnimStop : public engine::Component {
public:
    engine::Ref<engine::Animation> anim;

protected:
    void OnDisable() override;

private:
    bool _done = false;
};

// Hides its object (and runs `hideAction`) once its particle system's
// duration has passed after each enabling.
class AutoParticleOff : public engine::Component {
public:
    void SetHideAction(std::function<void()> action) { hideAction = std::move(action); }

    std::function<void()> hideAction;
    engine::Ref<engine::ParticleSystem> particle;

protected:
    void OnEnable() override;

private:
    engine::Task HideLater(double seconds);
};

}  // namespace tavor
