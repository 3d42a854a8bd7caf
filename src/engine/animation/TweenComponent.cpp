/*
 * Plays a private Tween on behalf of a component: Configure copies the public settings into it
 * before it is played, reset, finished or advanced, Update moves it by the frame's delta, and its
 * Apply comes back through Driver into OnSample. When the tween finishes, RaiseFinished disables
 * the component and tells the component's own subscribers. One static slot, shared by all
 * components, names the one whose subscribers are running.
 */
#include "engine/animation/TweenComponent.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/animation/Tween.h"

namespace tavor::engine {

namespace {

TweenComponent*& CurrentSlot() {
    static TweenComponent* current = nullptr;
    return current;
}

}  // namespace

// The tween behind the component: it shows through OnSample and reports its
// finish to the component.
class TweenComponent::Driver : public Tween {
public:
    // Auto-kill stays off here, so the same driver can be played again after it finishes.
    explicit Driver(TweenComponent& owner) : Tween(owner.duration), _owner(owner) {}

    void Configure(const TweenComponent& c) {
        SetDuration(c.duration);
        SetDelay(c.delay);
        SetLoops(c.style == TweenStyle::Once ? 1 : -1,
                 c.style == TweenStyle::PingPong ? LoopType::Yoyo : LoopType::Restart);
        if (c.curve) {
            SetEase(*c.curve);
        } else {
            SetEase(c.ease);
        }
        SetUpdate(c.ignoreTimeScale);
    }
    float Show(float factor) const { return Eased(factor); }
    void TakeTimeline(const Driver& other) { CopyTimeline(other); }

protected:
    void Apply(float eased) override { _owner.OnSample(eased); }

private:
    TweenComponent& _owner;
};

TweenComponent::TweenComponent() : _tween(std::make_shared<Driver>(*this)) {
    _tween->onFinished.Subscribe([this] { RaiseFinished(); }).AddTo(lifetime());
}

TweenComponent::TweenComponent(const TweenComponent& other)
    : Component(other),
      duration(other.duration),
      delay(other.delay),
      style(other.style),
      ease(other.ease),
      curve(other.curve),
      ignoreTimeScale(other.ignoreTimeScale),
      _tween(std::make_shared<Driver>(*this)) {
    _tween->onFinished.Subscribe([this] { RaiseFinished(); }).AddTo(lifetime());
    // The order matters: SetDelay inside Configure refills the pending delay, and the timeline
    // copied afterwards replaces it with what the original still has to wait.
    Configure();
    _tween->TakeTimeline(*other._tween);
}

TweenComponent::~TweenComponent() {
    // A subscriber may destroy the component during its own delivery, and current() must not keep
    // pointing at it.
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

TweenComponent* TweenComponent::current() { return CurrentSlot(); }

void TweenComponent::Configure() { _tween->Configure(*this); }

float TweenComponent::tweenFactor() const { return _tween->LoopProgress(); }

bool TweenComponent::isForward() const { return !_tween->IsBackwards(); }

bool TweenComponent::isComplete() const { return _tween->IsComplete(); }

void TweenComponent::Play(bool forward) {
    Configure();
    if (forward) {
        _tween->PlayForward();
    } else {
        _tween->PlayBackwards();
    }
    SetEnabled(true);
}

void TweenComponent::Toggle() { Play(!isForward()); }

void TweenComponent::ResetToBeginning() {
    Configure();
    if (isForward()) {
        _tween->Rewind();
    } else {
        const double total = _tween->Duration();
        // An endless style has no finite end, and Goto with infinity would land on 0, so the
        // length of one loop is used.
        _tween->Goto(std::isinf(total) ? _tween->duration() : total);
    }
}

void TweenComponent::Finish() {
    Configure();
    _tween->Complete();
}

void TweenComponent::NotifyFinished() {
    if (CurrentSlot()) return;
    CurrentSlot() = this;
    const Ref<Component> self(this);
    onFinished.OnNext();
    if (self) CurrentSlot() = nullptr;
}

void TweenComponent::Sample(float factor) { OnSample(_tween->Show(factor)); }

void TweenComponent::Update() {
    Configure();
    if (isForward()) {
        // An updating component plays: a paused tween resumes, and a complete one, still at its
        // end, finishes again in the Advance below.
        if (!_tween->IsPlaying() || _tween->IsComplete()) _tween->PlayForward();
    } else if (!_tween->IsPlaying() || _tween->IsComplete()) {
        _tween->PlayBackwards();
    }
    const Time& time = Engine::Instance().time();
    _tween->Advance(ignoreTimeScale ? time.unscaledDeltaTime() : time.deltaTime());
}

void TweenComponent::RaiseFinished() {
    // Disabled before the subscribers run, so that one of them may play it
    // again.
    SetEnabled(false);
    // Saved so that a finish raised inside another component's delivery gives the slot back
    // afterwards.
    TweenComponent* const outer = CurrentSlot();
    CurrentSlot() = this;
    const Ref<Component> self(this);
    onFinished.OnNext();
    if (self) CurrentSlot() = outer;
}

}  // namespace tavor::engine
