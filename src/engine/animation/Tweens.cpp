/*
 * Builds tweens that write to engine objects and advances the scheduled ones once per frame. The
 * first use starts a driving task whose frame owns the schedule; a static weak pointer only finds
 * it, so a new schedule is made once the old one is gone. Killed tweens stay in the list until the
 * end of the next pass, which is why the queries here test IsActive. Finished tweens leave the
 * same way, since Schedule turns auto-kill on.
 */
#include "engine/animation/Tweens.h"

#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace tavor::engine {

namespace {

// The scheduled tweens of one engine. Owned by the frame of the task that
// drives them, so the schedule ends with that engine's task runner.
struct Schedule {
    std::vector<std::shared_ptr<Tween>> tweens;
    // Handles kept elsewhere must read as dead once their engine is gone.
    ~Schedule() {
        for (const auto& t : tweens) t->Kill();
    }
};

// Owner key of the driving task: no other owner's StopAll reaches it.
const char kDriverOwner = 0;

std::weak_ptr<Schedule>& CurrentSchedule() {
    static std::weak_ptr<Schedule> current;
    return current;
}

void Advance(Schedule& schedule, const Time& time) {
    // Tweens made or killed by callbacks join or leave the list meanwhile.
    const auto snapshot = schedule.tweens;
    for (const auto& tween : snapshot) {
        // Activity is tested inside the loop because an earlier tween's callback may have killed a
        // later one. Sequence children are skipped, as their sequence moves them and they would
        // otherwise advance twice.
        if (!tween->IsActive() || tween->inSequence()) continue;
        tween->Advance(tween->ignoreTimeScale() ? time.unscaledDeltaTime() : time.deltaTime());
    }
    std::erase_if(schedule.tweens, [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); });
}

Task Drive(std::shared_ptr<Schedule> schedule, const Time& time) {
    for (;;) {
        co_await NextFrame();
        Advance(*schedule, time);
    }
}

Schedule& ScheduleOfThisEngine() {
    if (auto s = CurrentSchedule().lock()) return *s;
    auto s = std::make_shared<Schedule>();
    CurrentSchedule() = s;
    Engine& engine = Engine::Instance();
    // The task's copy of `s` keeps the schedule alive once the local pointer goes, so the returned
    // reference holds as long as the task does.
    engine.tasks().Start(Drive(s, engine.time()), &kDriverOwner);
    return *s;
}

// A tween of the member that `member` picks out of `target`, linked to the
// component `owner` that carries it.
template <class T, class Target, class Member>
Tweens::Handle<T> MemberTween(const Object& owner, Target* target, Member member, T to, double duration) {
    // `member` returns a reference, so one function serves for both reading and writing. The raw
    // `target` pointer is captured; the link below is what stops the tween from using it after its
    // owner is destroyed.
    auto tween = Tweens::To<T>([target, member] { return member(*target); },
                               [target, member](const T& v) { member(*target) = v; }, to, duration);
    tween->SetLink(owner);
    return tween;
}

template <class Target>
Tweens::Handle<float> AlphaTween(Target& target, float to, double duration) {
    return MemberTween<float>(target, &target, [](Target& t) -> float& { return t.color.a; }, to, duration);
}

template <class Target>
Tweens::Handle<Color> ColorTween(Target& target, Color to, double duration) {
    // Writes alpha as well, so a fade running on the same target competes with it, and whichever
    // advances later in the frame wins.
    return MemberTween<Color>(target, &target, [](Target& t) -> Color& { return t.color; }, to, duration);
}

}  // namespace

void Tweens::Schedule(const std::shared_ptr<Tween>& tween) {
    if (!tween) return;
    if (tween->inSequence()) {
        Debug::LogError("Tweens::Schedule: the tween belongs to a sequence");
        return;
    }
    tween->SetAutoKill(true);
    auto& list = ScheduleOfThisEngine().tweens;
    for (const auto& t : list) {
        // A second entry would advance the tween twice a frame.
        if (t == tween) return;
    }
    list.push_back(tween);
}

Tweens::Handle<float> Tweens::Value(float from, float to, double duration, std::function<void(float)> onUpdate) {
    auto tween = To<float>([from] { return from; }, std::move(onUpdate), to, duration);
    // Fixes the start now, so OnStart does not consult the getter.
    tween->From(from);
    return tween;
}

Tweens::Handle<Vector3> Tweens::Move(Transform& target, Vector3 to, double duration) {
    Transform* t = &target;
    // World position goes through position() and SetPosition, not a plain member reference, so
    // MemberTween does not fit.
    auto tween = To<Vector3>([t] { return t->position(); }, [t](const Vector3& v) { t->SetPosition(v); }, to, duration);
    tween->SetLink(target);
    return tween;
}

Tweens::Handle<Vector3> Tweens::LocalMove(Transform& target, Vector3 to, double duration) {
    return MemberTween<Vector3>(target, &target, [](Transform& t) -> Vector3& { return t.localPosition; }, to,
                                duration);
}

Tweens::Handle<Vector3> Tweens::Scale(Transform& target, Vector3 to, double duration) {
    return MemberTween<Vector3>(target, &target, [](Transform& t) -> Vector3& { return t.localScale; }, to, duration);
}

Tweens::Handle<Vector3> Tweens::Scale(Transform& target, float to, double duration) {
    return Scale(target, Vector3{to, to, to}, duration);
}

Tweens::Handle<Vector3> Tweens::LocalRotate(Transform& target, Vector3 eulerTo, double duration) {
    // Each angle is interpolated as a plain number, not by the shortest turn: from 350 to 10,
    // halfway is 350 + (10 - 350) * 0.5 = 180.
    return MemberTween<Vector3>(target, &target, [](Transform& t) -> Vector3& { return t.localEulerAngles; },
                                eulerTo, duration);
}

Tweens::Handle<Vector2> Tweens::AnchorPos(RectTransform& target, Vector2 to, double duration) {
    return MemberTween<Vector2>(target, &target, [](RectTransform& r) -> Vector2& { return r.anchoredPosition; }, to,
                                duration);
}

Tweens::Handle<float> Tweens::Fade(CanvasGroup& target, float to, double duration) {
    return MemberTween<float>(target, &target, [](CanvasGroup& g) -> float& { return g.alpha; }, to, duration);
}

Tweens::Handle<float> Tweens::Fade(Image& target, float to, double duration) { return AlphaTween(target, to, duration); }

Tweens::Handle<float> Tweens::Fade(Text& target, float to, double duration) { return AlphaTween(target, to, duration); }

Tweens::Handle<Color> Tweens::ToColor(Image& target, Color to, double duration) {
    return ColorTween(target, to, duration);
}

Tweens::Handle<Color> Tweens::ToColor(Text& target, Color to, double duration) {
    return ColorTween(target, to, duration);
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    // The list shares ownership, so the sequence keeps running even if the caller drops the
    // returned pointer.
    Schedule(sequence);
    return sequence;
}

int Tweens::Kill(const Object& owner, bool complete) {
    int n = 0;
    // Kill with `complete` runs subscribers that may schedule tweens and grow the list, so the
    // loop walks a copy. Sequence children linked to the owner are killed and counted too.
    const auto snapshot = ScheduleOfThisEngine().tweens;
    for (const auto& t : snapshot) {
        if (t->IsActive() && t->IsLinkedTo(owner)) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

int Tweens::KillAll(bool complete) {
    int n = 0;
    const auto snapshot = ScheduleOfThisEngine().tweens;
    for (const auto& t : snapshot) {
        if (t->IsActive() && !t->inSequence()) {  // children go with their sequence
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

bool Tweens::IsTweening(const Object& owner) {
    for (const auto& t : ScheduleOfThisEngine().tweens) {
        // Paused tweens and sequence children count as well.
        if (t->IsActive() && t->IsLinkedTo(owner)) return true;
    }
    return false;
}

size_t Tweens::Count() {
    size_t n = 0;
    for (const auto& t : ScheduleOfThisEngine().tweens) {
        // A sequence with three children counts as 1.
        if (t->IsActive() && !t->inSequence()) ++n;
    }
    return n;
}

}  // namespace tavor::engine
