/*
 * Animates a confirm-or-cancel panel and passes the answer on. Show stores the callbacks and
 * starts the forward run; OnConfirm and OnCancel call theirs and then go through Hide, which drops
 * both and starts the backward run. Both runs share Animate and differ only in direction.
 */
#include "ui/reset/ResetPopup.h"

#include <array>
#include <utility>

#include "engine/Engine.h"
#include "engine/animation/Math.h"

namespace tavor {

// onConfirm and onCancel are left out, so a copy starts without callbacks and needs its own Show.
ResetPopup::ResetPopup(const ResetPopup& other)
    : MonoBehaviourUI(other),
      backGroup(other.backGroup),
      backAlphaCurve(other.backAlphaCurve),
      panelGroup(other.panelGroup),
      panel(other.panel),
      panelAlphaCurve(other.panelAlphaCurve),
      panelScaleCurve(other.panelScaleCurve) {}

void ResetPopup::OnCopied(const engine::CopyMap& map) {
    backGroup = Remap(map, backGroup.Get());
    panelGroup = Remap(map, panelGroup.Get());
    panel = Remap(map, panel.Get());
}

engine::TaskHandle ResetPopup::Show(std::function<void()> confirm, std::function<void()> cancel) {
    onConfirm = std::move(confirm);
    onCancel = std::move(cancel);
    // HideRoutine leaves the object disabled, so it has to be enabled again before the panel can
    // be seen animating.
    if (panel) SetObjectActive(&panel->gameObject(), true);
    return StartTask(ShowRoutine());
}

void ResetPopup::OnConfirm() {
    // The callback must run before Hide, which clears it. An empty one is skipped and the panel
    // still hides.
    if (onConfirm) onConfirm();
    Hide();
}

void ResetPopup::OnCancel() {
    if (onCancel) onCancel();
    Hide();
}

engine::TaskHandle ResetPopup::Hide() {
    onConfirm = nullptr;
    onCancel = nullptr;
    return StartTask(HideRoutine());
}

engine::Task ResetPopup::Animate(bool forward) {
    const engine::Time& clock = engine::Engine::Instance().time();
    // The setters capture this reference and test it, together with their target, before each
    // write, so a missing component or target is skipped.
    engine::Ref<ResetPopup> self(this);
    auto backAlpha = [self](float v) {
        if (self && self->backGroup) self->backGroup->alpha = v;
    };
    auto panelAlpha = [self](float v) {
        if (self && self->panelGroup) self->panelGroup->alpha = v;
    };
    auto panelScale = [self](float v) {
        if (self && self->panel) self->panel->transform().localScale = engine::Vector3{v, v, v};
    };
    // All three start at once; they are then waited for in this order.
    const std::array<engine::TaskHandle, 3> running = {
        StartTask(forward ? backAlphaCurve.Routine(clock, backAlpha) : backAlphaCurve.RoutineReserve(clock, backAlpha)),
        StartTask(forward ? panelAlphaCurve.Routine(clock, panelAlpha)
                          : panelAlphaCurve.RoutineReserve(clock, panelAlpha)),
        StartTask(forward ? panelScaleCurve.Routine(clock, panelScale)
                          : panelScaleCurve.RoutineReserve(clock, panelScale)),
    };
    auto& tasks = engine::Engine::Instance().tasks();
    for (const engine::TaskHandle& handle : running) {
        // Waiting in turn still lasts only as long as the longest run: with 0.2, 0.5 and 0.3
        // seconds the third has already ended when its turn comes, and is passed over.
        if (tasks.IsRunning(handle)) {
            auto wait = engine::WaitWhile([&tasks, handle] { return tasks.IsRunning(handle); });
            co_await wait;
        }
    }
}

engine::Task ResetPopup::ShowRoutine() { co_await Animate(true); }

engine::Task ResetPopup::HideRoutine() {
    co_await Animate(false);
    // Disabling comes after the wait, otherwise the panel would vanish before its fade is seen.
    if (panel) SetObjectActive(&panel->gameObject(), false);
}

}  // namespace tavor
