#pragma once
// A tween: a value driven from a start to an end over a duration, eased,
// after an optional delay, once or over several loops.
//
//   auto t = Tweens::Scale(transform, Vector3{1, 1, 1}, 0.35);   // Tweens.h
//   t->SetEase(Ease::OutBounce).OnComplete([] { ... });
//
// Timeline: position 0 is the start of the first loop, `Duration()` the end
// of the last. The delay comes before position 0 and is waited for each time
// the tween plays forward from its beginning (after Rewind/Restart); playing
// backwards never waits. Each loop runs 0..duration; a Yoyo loop of odd
// index runs it back (the ease mirrored in time).
//
// Finishing: a tween finishes when it reaches the end it is playing towards
// (the last loop's end forwards, position 0 backwards), or on `Complete()`.
// Then it stops playing, `IsComplete()` turns true, `onFinished` fires once,
// and an auto-kill tween (the default for tweens made through Tweens.h) is
// killed. Playing it again (PlayForward, PlayBackwards, Restart) clears the
// complete flag; reaching the end again finishes it again.
//
// Owner: a tween linked to an engine object (`SetLink`; the Tweens.h
// factories link to their target) is killed, without touching its target
// again, once that object is destroyed; `IsActive()` reads false from then.
//
// Driving: the tweens of Tweens.h advance once per frame on the engine clock
// (scaled, or unscaled after `SetUpdate(true)`); tween components
// (TweenComponent.h) advance their own tween in their Update. Nothing else
// moves a tween, apart from the control calls below.
//
// Start values: a tween whose start was not given explicitly reads it from
// its target once, when it first leaves its delay (or at the first Rewind,
// Goto or Complete before that), so it starts from wherever the target is
// at that moment; restarting it later keeps that start.
//
// Threading: main thread only. onFinished subscribers run inside Advance or
// Complete; they may create, control and kill tweens, this one included.
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/tasks/Lifetime.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/animation/Ease.h"

namespace tavor::engine {

enum class LoopType {
    Restart,  // every loop runs from start to end
    Yoyo,     // loops alternate: start to end, end to start, ...
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings (chainable) ----
    Tween& SetEase(Ease ease);
    // A curve over 0..1 in place of the ease.
    Tween& SetEase(AnimationCurve curve);
    // Negative or non-finite: 0.
    Tween& SetDelay(double seconds);
    // loops < 0: forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetAutoKill(bool autoKill);
    // Killed once `owner` is destroyed.
    Tween& SetLink(const Object& owner);
    bool IsLinkedTo(const Object& owner) const { return _ownerObject == &owner; }
    // Runs at every finish while the tween lives.
    Tween& OnComplete(std::function<void()> callback);

    Signal onFinished;

    // ---- state ----
    // Length of one loop (seconds).
    double duration() const { return _duration; }
    // All loops; infinity for endless loops.
    double Duration() const;
    double delay() const { return _delay; }
    int loops() const { return _loops; }
    LoopType loopType() const { return _loopType; }
    bool ignoreTimeScale() const { return _ignoreTimeScale; }
    // Position on the timeline (0..Duration()).
    double Elapsed() const { return _position; }
    // Elapsed() / Duration() (0 for endless loops).
    float ElapsedPercentage() const;
    // Loop index the position lies in.
    int CompletedLoops() const;
    // Progress through the current loop before easing (0..1, in the loop's
    // own sense: a Yoyo loop of odd index runs from 1 to 0).
    float LoopProgress() const { return Locate(_position).progress; }
    // Not killed and its owner (if any) not destroyed.
    bool IsActive() const;
    bool IsPlaying() const { return IsActive() && _playing; }
    bool IsComplete() const { return _complete; }
    bool IsBackwards() const { return _backwards; }
    // Added to a sequence, which drives it from then on.
    bool inSequence() const { return _inSequence; }

    // ---- control ----
    // Resumes in the current direction.
    void Play();
    void Pause();
    void PlayForward();
    void PlayBackwards();
    // Turns the direction around and plays.
    void Flip();
    // Back to position 0, delay pending, forward, paused; the target shows
    // the start value.
    void Rewind();
    // Rewind, then play forward.
    void Restart();
    // Jumps to the end it is playing towards (for endless loops: the end of
    // the current loop) and finishes there. Nothing when already complete
    // or killed.
    void Complete();
    // Stops it for good: never advances or touches its target again.
    // `complete`: Complete() first.
    void Kill(bool complete = false);
    // Moves to `position` (clamped to the timeline) and shows it, without
    // finishing; playing afterwards when `andPlay`.
    void Goto(double position, bool andPlay = false);

    // Resumes a task once the tween is complete or no longer active.
    WaitAwaiter WaitForCompletion();

    // Moves it by `seconds` of its clock in its direction (the delay first).
    // Nothing when paused, complete or killed.
    void Advance(double seconds);

protected:
    explicit Tween(double duration);

    // Reads start values; called once, before the first Apply.
    virtual void OnStart() {}
    // Shows the eased progress of the current loop (0 start, 1 end).
    virtual void Apply(float easedProgress) = 0;
    // Shows the timeline position (already clamped); the default eases the
    // position within its loop and calls Apply. Sequences override it.
    virtual void Render(double position);
    // Runs once when the tween is killed.
    virtual void OnKill() {}

    // Where a timeline position falls: its loop and the progress through
    // that loop in the loop's own sense (Yoyo loops of odd index run 1..0).
    struct Spot {
        int loop = 0;
        float progress = 0;
    };
    Spot Locate(double position) const;
    float Eased(float progress) const;
    bool started() const { return _started; }
    // Negative or non-finite: 0. The position is kept.
    void SetDuration(double seconds);
    // Takes over position, direction, pending delay and completion.
    void CopyTimeline(const Tween& other);
    // Kills it when its owner is gone; true while it may touch its target.
    bool CheckOwner();

private:
    friend class Sequence;
    friend class Tweens;

    void EnsureStarted();
    void PlayTowards(bool backwards);
    // Stops at the end reached, marks it complete, fires onFinished and
    // applies auto-kill. `this` may be gone when it returns false.
    bool Finish();
    bool OwnerGone() const;

    double _duration;
    double _delay = 0;
    double _delayLeft = 0;
    double _position = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::Linear;
    std::optional<AnimationCurve> _curve;
    bool _ignoreTimeScale = false;
    bool _autoKill = false;
    bool _playing = true;
    bool _backwards = false;
    bool _complete = false;
    bool _killed = false;
    bool _started = false;
    bool _inSequence = false;
    std::shared_ptr<const detail::ObjectState> _owner;
    const Object* _ownerObject = nullptr;  // identity only
    Lifetime _callbacks;
    std::shared_ptr<char> _token = std::make_shared<char>(0);  // expires with this
};

namespace detail {

inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color LerpUnclamped(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }

}  // namespace detail

// A tween of one value of type T (float, Vector2, Vector3, Color) read and
// written through a getter and a setter.
template <class T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // Prefer the factories of Tweens.h, which also schedule the tween.
    Tweener(Getter getter, Setter setter, T endValue, double duration)
        : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _to(endValue) {}

    // Starts from `value` instead of the target's value at the start.
    Tweener& From(T value) {
        _from = value;
        _hasFrom = true;
        if (started()) Render(Elapsed());
        return *this;
    }
    // New end (and, optionally, start) while it runs; shown at once.
    Tweener& ChangeEndValue(T value) {
        _to = value;
        if (started()) Render(Elapsed());
        return *this;
    }

    const T& startValue() const { return _from; }
    const T& endValue() const { return _to; }

protected:
    void OnStart() override {
        if (!_hasFrom && _getter) _from = _getter();
    }
    void Apply(float eased) override {
        if (_setter) _setter(detail::LerpUnclamped(_from, _to, eased));
    }

private:
    Getter _getter;
    Setter _setter;
    T _from{};
    T _to{};
    bool _hasFrom = false;
};

}  // namespace tavor::engine
