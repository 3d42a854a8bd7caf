#pragma once
// What the versus heads-up widgets share: the play session of the match and
// the versus game's sounds, plus the small tween that moves a rectangle's
// anchored position.
//
// Threading: main thread only.
#include "engine/animation/TweenComponents.h"
#include "engine/ui/RectTransform.h"
#include "foundation/RequiredHooks.h"
#include "roles/Sounds.h"

namespace tavor {

class GlobalPlayInfo;

struct PuxmHudServices {
    // The versus game's sounds, played once.
    Sounds& sounds;
    // Required: every widget shows the session's players.
    GlobalPlayInfo* playInfo = nullptr;

    void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("playInfo", playInfo); }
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
