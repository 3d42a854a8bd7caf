#pragma once
// The pooled effect object: the foundation's PoolableBase (in-use flag and
// pool parent) with what every effect kind shares: a picture a caller may
// replace (`changeImg`), a child shown only while a trail moves
// (`objActive`), a sound for the moment a waiting trail starts to move
// (`delayTrailSound`), and the trail motion itself.
//
// Trail (`PlayTrail`): each frame after the call, with dt the frame's scaled
// step, the waited time grows by dt; while `waitTime` ≥ the waited time the
// object stays where it stands. On the first frame past the wait, a hidden
// `objActive` calls `delayTrailSound` (when set) and is shown; from that
// frame on (its dt counts as waited and as moved) the moved time grows by dt
// and the object stands at path(t²), t = moved / `animTime`, unclamped, so
// the last frame may stand a little past the end; `onEnd` runs on the first
// frame whose moved time reaches `animTime`. One trail at a time: a new one
// ends the running one without its `onEnd`. The step ends with the object.
// `onEnd` is a TrailEnd: the object is marked free first (when
// `freeObject`), then `callBack` runs, then the player's arrival step while
// the player lives. The object keeps it between trails, so a trail whose
// callbacks are flat calls allocates nothing.
//
// Kinds (PoolableParticle, PoolableAnimation, PoolableAnimator) add `Play`
// and the start of their visual for a trail.
//
// Threading: main thread only. `onEnd` runs inside the engine's task pass,
// never inside `PlayTrail`; it may start another trail on this object.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/tasks/FlatCall.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Image.h"
#include "foundation/containers/PoolableBase.h"
#include "skills/effects/CalcEffectPos.h"

namespace tavor {

class PoolableEffect : public PoolableBase {
public:
    // What a trail's end runs, in this order.
    struct TrailEnd {
        TrailEnd() = default;
        template <class F, class = std::enable_if_t<std::is_constructible_v<engine::FlatCall, F&&> &&
                                                    !std::is_same_v<std::decay_t<F>, TrailEnd>>>
        TrailEnd(F&& f) : callBack(std::forward<F>(f)) {}

        // Marks the object no longer in use (the players' end step).
        bool freeObject = false;
        engine::FlatCall callBack;
        // The player's arrival step: arrive(*player, at, code) while the
        // player lives.
        void (*arrive)(engine::Component& player, engine::Vector3 at, std::int32_t code) = nullptr;
        engine::Ref<engine::Component> player;
        engine::Vector3 at;
        std::int32_t code = 0;
    };

    PoolableEffect() = default;
    // A copy takes the editor's fields (re-pointed at the copy's own
    // children); no trail runs on it.
    PoolableEffect(const PoolableEffect& other)
        : PoolableBase(other), changeImg(other.changeImg), objActive(other.objActive) {}

    void PlayTrail(engine::Vector3 startPos, engine::Vector3 endPos, float waitTime, float animTime, TrailEnd onEnd,
                   float slop);
    // Runs a trail end on this object at once (an object that cannot play).
    void RunTrailEnd(TrailEnd onEnd);
    bool IsTrailRunning() const { return !updateDisposable.IsDisposed(); }

    engine::Ref<engine::Image> changeImg;
    // Cleared by the effect manager whenever it hands the object out.
    std::function<void()> delayTrailSound;
    engine::Ref<engine::GameObject> objActive;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void TrailStep();

    engine::Subscription updateDisposable;
    CalcEffectPos _path;
    float _waitTime = 0.0f;
    float _animTime = 0.0f;
    double _waited = 0.0;
    double _moved = 0.0;
    TrailEnd _onEnd;
};

}  // namespace tavor
