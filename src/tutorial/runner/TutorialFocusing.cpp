/*
 * Keeps a focusing mask over the scene object it follows and replays its entry animation when it
 * is shown. Update and SetTarget both go through Follow, which copies the target's world position
 * and rotation. Init places the mask by hand instead and ends the following. The circle and
 * rectangle variants differ only in how they turn their own size into the mask image's rectangle.
 */
#include "tutorial/runner/TutorialFocusing.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

// A local z of 30 under a parent with 60 gives 90. The sum is not wrapped, so it can pass 360.
engine::Vector3 WorldEulerAngles(const engine::Transform& transform) {
    engine::Vector3 sum;
    for (const engine::Transform* t = &transform; t; t = t->parent()) sum = sum + t->localEulerAngles;
    return sum;
}

void SetWorldEulerAngles(engine::Transform& transform, engine::Vector3 world) {
    const engine::Transform* parent = transform.parent();
    // A world z of 90 under a parent chain that sums to 60 is stored as 30, so WorldEulerAngles
    // reads 90 back.
    transform.localEulerAngles = parent ? world - WorldEulerAngles(*parent) : world;
}

void TutorialFocusingBase::Awake() {
    _scaleTween = engine::Ref<engine::TweenScale>(GetComponent<engine::TweenScale>());
}

void TutorialFocusingBase::Update() { Follow(); }

void TutorialFocusingBase::Follow() {
    engine::Transform* followed = target.Get();
    if (!followed) return;
    transform().SetPosition(followed->position());
    SetWorldEulerAngles(transform(), WorldEulerAngles(*followed));
}

void TutorialFocusingBase::OnEnable() {
    engine::TweenScale* tween = _scaleTween.Get();
    if (!tween) return;
    tween->gameObject().SetActive(true);
    // Rewinding first lets each show play the whole tween, not continue from where the last one
    // stopped.
    tween->ResetToBeginning();
    tween->PlayForward();
}

void TutorialFocusingBase::OnDisable() {
    engine::TweenScale* tween = _scaleTween.Get();
    // The tween sits on this object: hiding it here would keep the mask
    // hidden when only a parent was switched off.
    if (tween && &tween->gameObject() != &gameObject()) tween->gameObject().SetActive(false);
}

void TutorialFocusingBase::Init(engine::Vector3 pos) {
    transform().SetPosition(pos);
    // With the target kept, the next Update would pull the mask back onto it.
    target.Reset();
}

void TutorialFocusingBase::SetTarget(engine::Transform* followed) {
    target = engine::Ref<engine::Transform>(followed);
    Follow();
}

void TutorialFocusingBase::SetMaskSize(engine::Vector2 value) {
    engine::Image* mask = Mask.Get();
    if (!mask) return;
    engine::RectTransform* rect = mask->GetComponent<engine::RectTransform>();
    if (!rect) rect = mask->gameObject().AddComponent<engine::RectTransform>();
    rect->sizeDelta = value;
}

void TutorialCircleFocusing::SetRadius(float r) {
    radius = r;
    SetMaskSize({r, r});
}

void TutorialRectFocusing::SetSize(engine::Vector2 value) {
    size = value;
    SetMaskSize(value);
}

}  // namespace tavor
