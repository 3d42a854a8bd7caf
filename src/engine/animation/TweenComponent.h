#pragma once
// A tween that lives on an object as a component, set up on a template and
// replayed by code: while the component is enabled (and its object active)
// it plays; when it finishes it disables itself and raises `onFinished`.
//
//   auto* pop = art->AddComponent<TweenScale>();   // TweenComponents.h
//   pop->from = {0.1f, 0.1f, 0.1f};
//   pop->to = {1, 1, 1};
//   pop->duration = 0.8;
//   pop->ease = Ease::InOutQuad;
//   pop->ResetToBeginning();
//   pop->PlayForward();
//
// The timing is a Tween (Tween.h) advanced in the component's Update by the
// frame's scaled delta (unscaled with `ignoreTimeScale`). `style` Once plays
// one loop and finishes; Loop and PingPong repeat for ever (PingPong runs
// every other loop back). The settings are read at every advance.
//
// Direction: PlayForward / PlayReverse choose it and enable the component;
// ResetToBeginning puts the tween at the beginning of its direction (0
// forwards, the end backwards) and shows it there, without playing. A tween
// that finished and is enabled again finishes again at its next advance.
// Backwards, Loop and PingPong tweens end at position 0.
//
// `current()` names the tween whose onFinished is being delivered, nullptr
// outside such a delivery (nested deliveries restore the outer one).
//
// Copies (Instantiate) take the settings, the direction and the position;
// subscribers of onFinished stay with the original.
//
// Threading: main thread only; onFinished runs inside Update, Finish or
// NotifyFinished.
#include <memory>
#include <optional>

#include "engine/animation/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/tasks/Observable.h"
#include "engine/animation/Ease.h"

namespace tavor::engine {

class Tween;

enum class TweenStyle { Once, Loop, PingPong };

class TweenComponent : public Component {
public:
    ~TweenComponent() override;

    double duration = 1.0;
    double delay = 0.0;
    TweenStyle style = TweenStyle::Once;
    Ease ease = Ease::Linear;
    // Used in place of `ease` when set (over 0..1).
    std::optional<AnimationCurve> curve;
    bool ignoreTimeScale = false;

    Signal onFinished;

    static TweenComponent* current();

    // Progress through the current loop before easing, 0..1.
    float tweenFactor() const;
    bool isForward() const;
    bool isComplete() const;

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Plays the other way from where it stands.
    void Toggle();
    void ResetToBeginning();
    // Jumps to the end it plays towards (an endless style: the end of the
    // current loop), shows it, disables the component and raises onFinished.
    // Nothing when it is already complete.
    void Finish();
    // Raises onFinished as if the tween had just finished, with current()
    // naming it, provided no tween is delivering its end right now; nothing
    // else changes.
    void NotifyFinished();
    // Shows `factor` (0..1, eased) without changing position or direction.
    void Sample(float factor);

protected:
    TweenComponent();
    TweenComponent(const TweenComponent& other);

    // Writes the value for an eased progress (0 from, 1 to, beyond for
    // overshooting eases).
    virtual void OnSample(float eased) = 0;

    void Update() override;

private:
    class Driver;

    void Configure();
    void RaiseFinished();

    std::shared_ptr<Driver> _tween;
};

}  // namespace tavor::engine
