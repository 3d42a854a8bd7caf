#pragma once
// Making and scheduling tweens (Tween.h, Sequence.h) of engine objects.
//
//   Tweens::LocalMove(holder, Vector3{}, 0.8).SetEase(Ease::InOutQuad);
//   auto fade = Tweens::Fade(group, 0.0f, 0.2);
//   co_await fade->WaitForCompletion();
//
// Every factory schedules its tween at once: it plays from the next advance
// of the frame's task pass (Engine.h, step 7), by that frame's scaled delta
// (unscaled after `SetUpdate(true)`). Scheduled tweens auto-kill when they
// finish (turn that off with `SetAutoKill(false)` to replay one), and are
// dropped from the schedule once killed; a handle kept afterwards stays
// valid but inert. Tweens of a target are linked to that component
// (Tween::SetLink), so they die with it; a value tween has no owner unless
// linked.
//
// The schedule belongs to the engine that made it: Engine::ResetForTests
// kills every scheduled tween.
//
// Threading: main thread only.
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/animation/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/Transform.h"
#include "engine/animation/Sequence.h"
#include "engine/animation/Tween.h"

namespace tavor::engine {

class Tweens {
public:
    template <class T>
    using Handle = std::shared_ptr<Tweener<T>>;

    // Any value through a getter and a setter.
    template <class T>
    static Handle<T> To(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter, T endValue,
                        double duration) {
        auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
        Schedule(tween);
        return tween;
    }
    // A plain number from `from` to `to`, handed to `onUpdate` each advance.
    static Handle<float> Value(float from, float to, double duration, std::function<void(float)> onUpdate);

    // World position / local position / local scale / local Euler angles.
    static Handle<Vector3> Move(Transform& target, Vector3 to, double duration);
    static Handle<Vector3> LocalMove(Transform& target, Vector3 to, double duration);
    static Handle<Vector3> Scale(Transform& target, Vector3 to, double duration);
    static Handle<Vector3> Scale(Transform& target, float to, double duration);
    static Handle<Vector3> LocalRotate(Transform& target, Vector3 eulerTo, double duration);
    static Handle<Vector2> AnchorPos(RectTransform& target, Vector2 to, double duration);
    // Alpha only / the whole colour.
    static Handle<float> Fade(CanvasGroup& target, float to, double duration);
    static Handle<float> Fade(Image& target, float to, double duration);
    static Handle<float> Fade(Text& target, float to, double duration);
    static Handle<Color> ToColor(Image& target, Color to, double duration);
    static Handle<Color> ToColor(Text& target, Color to, double duration);

    static std::shared_ptr<Sequence> NewSequence();

    // Puts a tween made by hand on the schedule (auto-kill on). Children of
    // a sequence are refused.
    static void Schedule(const std::shared_ptr<Tween>& tween);
    // Kills the scheduled tweens linked to `owner` (children of sequences
    // included) / all of them; returns how many. `complete`: each jumps to
    // its end first.
    static int Kill(const Object& owner, bool complete = false);
    static int KillAll(bool complete = false);
    // A scheduled, active tween linked to `owner` exists (playing or not,
    // on its own or in a sequence).
    static bool IsTweening(const Object& owner);
    // Scheduled tweens still active, sequence children not counted.
    static size_t Count();
};

}  // namespace tavor::engine
