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
//
// Kinds (PoolableParticle, PoolableAnimation, PoolableAnimator) add `Play`
// and the start of their visual for a trail.
//
// Threading: main thread only. `onEnd` runs inside the engine's task pass,
// never inside `PlayTrail`; it may start another trail on this object.
#include <functional>

#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Image.h"
#include "foundation/containers/PoolableBase.h"
#include "skills/effects/CalcEffectPos.h"

namespace tavor {

class PoolableEffect : public PoolableBase {
public:
    PoolableEffect() = default;
    // A copy takes the editor's fields (re-pointed at the copy's own
    // children); no trail runs on it.
    PoolableEffect(const PoolableEffect& other)
        : PoolableBase(other), changeImg(other.changeImg), objActive(other.objActive) {}

    void PlayTrail(engine::Vector3 startPos, engine::Vector3 endPos, float waitTime, float animTime,
                   std::function<void()> onEnd, float slop);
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
    std::function<void()> _onEnd;
};

}  // namespace tavor
