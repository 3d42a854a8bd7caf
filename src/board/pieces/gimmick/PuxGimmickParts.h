#pragma once
// Small steps the gimmick and helper views share: the one-cell size, the
// common rule of their idle effect, restarting an effect object, the
// animator of the art and world points of parts.
//
// Threading: main thread only.
#include <string>

#include "board/pieces/PuxGameBlockObj.h"
#include "engine/animation/Math.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TweenComponents.h"

namespace tavor {

class PuxGimmickParts {
public:
    // The view's rectangle takes one cell of its board.
    static void SizeToOneCell(PuxGameBaseObj& view);
    // Shown with no top status, under a cloud only while the cloud is away,
    // hidden under any other status.
    static bool IdleEffectShows(const PuxGameBlockObj& view);
    // Hidden, then shown: its animations and particles start over.
    static void Restart(engine::GameObject* obj);
    static void Restart(const engine::Ref<engine::GameObject>& obj) { Restart(obj.Get()); }
    // The view's animator switched on, or none.
    static engine::Animator* EnabledAnimator(PuxGameBlockObj& view);
    // Resets `reset` (when given) and sets `trigger` on the view's animator.
    static void Trigger(PuxGameBlockObj& view, const std::string& reset, const std::string& trigger);
    static engine::Vector2 WorldPoint(const engine::Component& part);
    // The tween on, rewound and played forward (nothing without one).
    static void Replay(const engine::Ref<engine::TweenPosition>& tween);
    // A part of a copied view re-pointed at the copy's own.
    template <class T>
    static void RemapRef(const engine::CopyMap& map, engine::Ref<T>& ref) {
        ref = engine::Component::Remap(map, ref);
    }
    // The screen point of a block's main cell on the view's board (zero
    // without a board).
    static engine::Vector2 CellPoint(const PuxGameBaseObj& view, const PuxGameBlock& block);
};

}  // namespace tavor
