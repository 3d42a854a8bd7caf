#pragma once
// What the versus heads-up widgets share: the play session of the match and
// the versus game's sound door, plus the small tween that moves a
// rectangle's anchored position.
//
// Threading: main thread only.
#include <functional>

#include "assets/sound/SoundKeys.h"
#include "engine/animation/TweenComponents.h"
#include "engine/ui/RectTransform.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class GlobalPlayInfo;

struct PuxmHudServices {
    // Required: every widget shows the session's players.
    GlobalPlayInfo* playInfo = nullptr;
    // Versus game sounds, played once; unset: silent.
    std::function<void(SOUND_GAME_PUXM)> playSound;

    void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("playInfo", playInfo); }
    void Play(SOUND_GAME_PUXM key) const {
        if (playSound) playSound(key);
    }
};

// Moves the object's rectangle (its anchored position, kept in step with
// its local position) from `from` to `to`; without a rectangle only the
// local position moves.
class TweenAnchoredPosition final : public engine::ValueTweenComponent<engine::Vector3> {
protected:
    engine::Vector3 Read() const override {
        if (const auto* rect = GetComponent<engine::RectTransform>())
            return {rect->anchoredPosition.x, rect->anchoredPosition.y, transform().localPosition.z};
        return transform().localPosition;
    }
    void Write(const engine::Vector3& v) override {
        if (auto* rect = GetComponent<engine::RectTransform>()) rect->anchoredPosition = {v.x, v.y};
        transform().localPosition = v;
    }
};

}  // namespace tavor
