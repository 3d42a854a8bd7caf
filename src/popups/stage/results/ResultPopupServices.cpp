/*
 * Keeps one process-wide set of services in a hook slot and lets the result popups read it. The
 * sound and flush helpers look the set up on each call, so they follow a new installation.
 */
#include "popups/stage/results/ResultPopupServices.h"

#include <utility>

#include "ui/popup/HookSlot.h"

namespace tavor {

namespace {

HookSlot<const ResultPopupServices*()>& Slot() {
    static HookSlot<const ResultPopupServices*()> slot;
    return slot;
}

}  // namespace

engine::Subscription ResultPopupLinks::Install(ResultPopupServices services) {
    auto held = std::make_shared<const ResultPopupServices>(std::move(services));
    // The lambda shares ownership, so pointers from Get stay valid only while this hook lives.
    return Slot().Install([held] { return held.get(); });
}

const ResultPopupServices* ResultPopupLinks::Get() {
    const auto& get = Slot().Get();
    return get ? get() : nullptr;
}

namespace result_popups {

void PlaySound(const std::string& keyText, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) {
    const ResultPopupServices* s = ResultPopupLinks::Get();
    if (s) s->sounds.Play(keyText, type, play);
}

void Flush() {
    const ResultPopupServices* s = ResultPopupLinks::Get();
    if (s) s->analytics.Flush();
}

}  // namespace result_popups

}  // namespace tavor
