/*
 * Moves a position along a timeline and turns it into a shown value: Advance uses up the delay,
 * shifts the position and calls Render, which goes through Locate and Eased to the subclass's
 * Apply. EnsureStarted runs before Render in Advance, Rewind, Goto and Complete, so start values
 * exist before anything is shown. At an end the complete flag is set before rendering, because
 * Locate reads it, and Finish then notifies subscribers.
 */
#include "engine/animation/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace tavor::engine {

namespace {

double Sanitized(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

}  // namespace

Tween::Tween(double duration) : _duration(Sanitized(duration)) {}

Tween::~Tween() = default;

// ---- settings ---------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    _curve.reset();
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    _curve = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    // Time already waited stays counted: with a delay of 2 and 0.5 left, a new delay of 3 leaves
    // 0.5 + 3 - 2 = 1.5. This needs the old `_delay`, so that is overwritten last.
    const double d = Sanitized(seconds);
    // A delay still to be waited for follows the new length.
    if (!_started || _delayLeft > 0) _delayLeft = std::max(0.0, _delayLeft + d - _delay);
    _delay = d;
    return *this;
}

void Tween::SetDuration(double seconds) { _duration = Sanitized(seconds); }

void Tween::CopyTimeline(const Tween& other) {
    _position = other._position;
    _backwards = other._backwards;
    _delayLeft = other._delayLeft;
    _complete = other._complete;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    _loops = loops < 0 ? -1 : std::max(loops, 1);
    _loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    _ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::SetLink(const Object& owner) {
    _owner = owner.lifeState();
    _ownerObject = &owner;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (callback) onFinished.Subscribe(std::move(callback)).AddTo(_callbacks);
    return *this;
}

// ---- state ------------------------------------------------------------------

double Tween::Duration() const {
    // An endless tween of zero length totals 0, not infinity, so it can finish instead of running
    // without moving.
    if (_loops < 0) return _duration > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return _duration * _loops;
}

float Tween::ElapsedPercentage() const {
    const double total = Duration();
    if (std::isinf(total)) return 0.0f;
    if (total <= 0) return _complete && !_backwards ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(_position / total, 0.0, 1.0));
}

int Tween::CompletedLoops() const { return Locate(_position).loop; }

bool Tween::IsActive() const { return !_killed && !OwnerGone(); }

bool Tween::OwnerGone() const { return _owner && !_owner->alive; }

bool Tween::CheckOwner() {
    if (_killed) return false;
    if (OwnerGone()) {
        Kill();
        return false;
    }
    return true;
}

Tween::Spot Tween::Locate(double position) const {
    Spot spot;
    if (_duration <= 0) {
        // There is no length to divide by, so the complete flag decides: 1 once finished forwards,
        // otherwise 0.
        spot.progress = _complete && !_backwards ? 1.0f : 0.0f;
        return spot;
    }
    // With a duration of 2 and 3 loops, position 6 gives loop 3 and local 0; the end rule below
    // turns that into loop 2 and local 2, so progress is 1. Position 2 on the way stays loop 1
    // with local 0.
    double loop = std::floor(position / _duration);
    double local = position - loop * _duration;
    // A loop boundary reached as an end belongs to the loop that ends there.
    const bool atEnd = position >= Duration() - kTimeEpsilon || (_complete && !_backwards);
    if (position > 0 && local <= kTimeEpsilon && atEnd) {
        loop -= 1;
        local = _duration;
    }
    loop = std::max(loop, 0.0);
    const bool odd = std::fmod(loop, 2.0) >= 1.0;
    // Endless tweens may run past any int of loops; the count saturates.
    spot.loop = static_cast<int>(std::min(loop, static_cast<double>(std::numeric_limits<int>::max())));
    spot.progress = static_cast<float>(std::clamp(local / _duration, 0.0, 1.0));
    if (_loopType == LoopType::Yoyo && odd) spot.progress = 1.0f - spot.progress;
    return spot;
}

float Tween::Eased(float progress) const {
    if (_curve) return _curve->Evaluate(progress);
    return Evaluate(_ease, progress);
}

void Tween::Render(double position) { Apply(Eased(Locate(position).progress)); }

// ---- control ----------------------------------------------------------------

void Tween::Play() {
    if (!CheckOwner() || _complete) return;
    _playing = true;
}

void Tween::Pause() { _playing = false; }

// The position is kept, so a tween already at the end it is sent towards finishes again when it
// next advances.
void Tween::PlayTowards(bool backwards) {
    if (!CheckOwner()) return;
    _backwards = backwards;
    _complete = false;
    _playing = true;
}

void Tween::PlayForward() { PlayTowards(false); }

void Tween::PlayBackwards() { PlayTowards(true); }

void Tween::Flip() { PlayTowards(!_backwards); }

void Tween::Rewind() {
    if (!CheckOwner()) return;
    _backwards = false;
    _complete = false;
    _playing = false;
    _delayLeft = _delay;
    _position = 0;
    EnsureStarted();
    Render(0);
}

void Tween::Restart() {
    Rewind();
    if (IsActive()) _playing = true;
}

void Tween::Goto(double position, bool andPlay) {
    if (!CheckOwner()) return;
    const double total = Duration();
    // NaN lands on 0 and positive infinity on the total; an infinite total is no usable position,
    // so the next line falls back to 0.
    _position = std::isfinite(position) ? std::clamp(position, 0.0, total) : (position > 0 ? total : 0.0);
    if (std::isinf(_position)) _position = 0;
    _complete = false;
    _delayLeft = 0;
    EnsureStarted();
    Render(_position);
    _playing = andPlay;
}

void Tween::Complete() {
    if (!CheckOwner() || _complete) return;
    _delayLeft = 0;
    EnsureStarted();
    double end = 0;
    if (!_backwards) {
        end = Duration();
        // With a duration of 2 at position 5, floor(2.5) + 1 = 3 loops, so the end is 6. The
        // epsilon counts a position just short of a boundary as being on it.
        if (std::isinf(end)) end = (std::floor(_position / _duration + kTimeEpsilon) + 1) * _duration;
    }
    _position = end;
    _complete = true;
    Render(end);
    Finish();
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    if (complete) {
        // A subscriber may drop the last reference to this tween, so the local weak token is
        // tested before any member is read again.
        const std::weak_ptr<char> alive = _token;
        Complete();
        if (alive.expired() || _killed) return;
    }
    // Set before OnKill, so a nested Kill returns at once and OnKill runs a single time.
    _killed = true;
    _playing = false;
    OnKill();
}

WaitAwaiter Tween::WaitForCompletion() {
    return WaitUntil([weak = weak_from_this()] {
        auto t = weak.lock();
        return !t || !t->IsActive() || t->IsComplete();
    });
}

// ---- driving ----------------------------------------------------------------

void Tween::EnsureStarted() {
    if (_started) return;
    _started = true;
    OnStart();
}

bool Tween::Finish() {
    _playing = false;
    _complete = true;
    const std::weak_ptr<char> alive = _token;
    onFinished.OnNext();
    if (alive.expired()) return false;
    // A subscriber that played the tween again has cleared `_complete`, which spares it from
    // auto-kill.
    if (_autoKill && _complete) Kill();
    return true;
}

void Tween::Advance(double seconds) {
    if (!CheckOwner() || !_playing || _complete) return;
    double step = Sanitized(seconds);
    if (!_backwards) {
        if (_delayLeft > 0) {
            // With 0.1 of delay left and a step of 0.25, the other 0.15 already moves the
            // position, so no time is lost.
            const double used = std::min(step, _delayLeft);
            _delayLeft -= used;
            step -= used;
            if (_delayLeft > kTimeEpsilon) return;
            _delayLeft = 0;
        }
        EnsureStarted();
        const double total = Duration();
        _position += step;
        // An endless tween of non-zero length has an infinite total and does not get in here. Time
        // beyond the end is dropped.
        if (_position >= total - kTimeEpsilon) {
            _position = total;
            _complete = true;
            Render(total);
            Finish();
            return;
        }
    } else {
        // Backwards no delay is waited for, and position 0 ends endless tweens too.
        EnsureStarted();
        _position -= step;
        if (_position <= kTimeEpsilon) {
            _position = 0;
            _complete = true;
            Render(0);
            Finish();
            return;
        }
    }
    Render(_position);
}

}  // namespace tavor::engine
