/*
 * Rotates, orbits, hides, destroys or recolours objects, with one small component per job.
 * Continuous motion runs in Update, delays run as tasks begun in Start or OnEnable, and component
 * references that are still empty are looked up on use and then kept. The components share nothing
 * but the RadToDeg constant.
 */
#include "ui/widgets/SmallWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tavor {

// ---- LookAt ----

void LookAt::Update() {
    if (!Enable) return;
    const engine::Vector3 a = transform().position();
    const engine::Vector3 b = position;
    const float la = a.magnitude(), lb = b.magnitude();
    float angle = 0.0f;
    // A zero vector has no direction; the angle then stays 0 and only `correction` applies.
    if (la > 0 && lb > 0) {
        // Rounding can push the quotient just past 1, where acos would return NaN. The result is
        // unsigned, 0 to 180: (1,0,0) against (0,1,0) gives 90, and `Reverse` supplies the other
        // sense.
        const float cosine = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0f, 1.0f);
        angle = std::acos(cosine) * RadToDeg;
    }
    const float z = angle + correction;
    transform().localEulerAngles = {0, 0, Reverse ? -z : z};
}

// ---- RotateFromPoint ----

void RotateFromPoint::Start() {
    _rt = GetComponent<engine::RectTransform>();
    const engine::Vector3 p = transform().position();
    // Fixed once here, so the centre does not follow if the object is moved later.
    _fromPoint = {p.x - offset, p.y};
}

void RotateFromPoint::Update() {
    const float degrees = speed * static_cast<float>(engine::Engine::Instance().time().deltaTime());
    const float r = degrees / LookAt::RadToDeg;
    const engine::Vector3 p = transform().position();
    const float dx = p.x - _fromPoint.x, dy = p.y - _fromPoint.y;
    const float c = std::cos(r), s = std::sin(r);
    // Rotates the current offset from the centre by this frame's step, so the radius is whatever
    // distance the object has now. A step of 90 degrees takes (2, 0) to (0, 2).
    transform().SetPosition({_fromPoint.x + dx * c - dy * s, _fromPoint.y + dx * s + dy * c, p.z});
    transform().localEulerAngles = {0, 0, 0};
}

// ---- DestroySelf ----

void ZOVU::DestroySelf::Start() { StartTask(DestroyLater()); }

engine::Task ZOVU::DestroySelf::DestroyLater() {
    co_await engine::WaitForSeconds(time);
    engine::Destroy(&gameObject());
}

// ---- OverlayButton ----

void OverlayButton::SetSelected(bool value) {
    selected = value;
    if (selectedGroup) selectedGroup->gameObject().SetActive(value);
}

// ---- ParticleSystemColorSelector ----

void ParticleSystemColorSelector::SelectColor(int index) {
    if (!targetPS) targetPS = GetComponent<engine::ParticleSystem>();
    if (colors.empty() || index < 0 || static_cast<std::size_t>(index) >= colors.size() || !targetPS) return;
    targetPS->main.startColor = colors[static_cast<std::size_t>(index)];
}

// ---- Cached components ----

engine::Canvas* CanvasComponent::Canvas() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    return canvas.Get();
}

engine::CanvasGroup* AlphaUIComponent::CanvasGroup() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    return canvasGroup.Get();
}

float AlphaUIComponent::Alpha() {
    engine::CanvasGroup* group = CanvasGroup();
    // Without a canvas group the result is 0, the same as for a fully transparent one.
    return group ? group->alpha : 0.0f;
}

void AlphaUIComponent::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = CanvasGroup()) group->alpha = alpha;
}

engine::Canvas* AlphaCanvasComponent::Canvas() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    return canvas.Get();
}

// ---- AutoAnimStop ----

void AutoAnimStop::OnDisable() {
    if (_done) return;
    _done = true;
    if (!anim) anim = GetComponent<engine::Animation>();
    // A player that is already disabled is skipped, since the off-and-on below would leave it
    // enabled.
    if (anim && anim->enabled()) {
        anim->SetEnabled(false);
        anim->SetEnabled(true);
    }
}

// ---- AutoParticleOff ----

void AutoParticleOff::OnEnable() {
    if (!particle) particle = GetComponent<engine::ParticleSystem>();
    // Cancels a hide still pending from an earlier enabling, which would otherwise cut this run
    // short.
    StopAllTasks();
    if (!particle) return;
    StartTask(HideLater(particle->main.duration));
}

engine::Task AutoParticleOff::HideLater(double seconds) {
    co_await engine::WaitForSeconds(seconds);
    gameObject().SetActive(false);
    // Runs after the object was deactivated, so the action sees it hidden.
    if (hideAction) hideAction();
}

}  // namespace tavor
