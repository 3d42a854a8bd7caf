/*
 * Holds named states and advances the playing ones in LateUpdate. Public Play, Stop, Rewind and
 * Sample calls are recorded before they act, so the record includes calls for unknown names.
 * Starting goes through StartState, which stops the other states. Disabling calls StopAll directly
 * and leaves no record, whereas automatic play on enable does.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/animation/CallRecord.h"

namespace tavor::engine {

// The record list is reserved up front, so a pooled object's first play
// does not allocate mid-game.
Animation::Animation() { _calls.reserve(kRecordedCalls); }

Animation::Animation(const Animation& other)
    : Component(other),
      playAutomatically(other.playAutomatically),
      wrapMode(other.wrapMode),
      _states(other._states),
      _defaultClip(other._defaultClip) {
    for (AnimationState& s : _states) {
        s.enabled = false;
        s.time = 0.0;
    }
    _calls.reserve(kRecordedCalls);
}

// The wrap mode is fixed here, so later changes to the player's wrapMode do not reach existing
// states. Replacing a state also stops it, with time 0 and speed 1.
void Animation::AddClip(const AnimationClip& clip, std::string name) {
    AnimationState state{name, clip, 0.0, 1.0f, clip.isLooping ? WrapMode::Loop : wrapMode, false};
    if (AnimationState* existing = GetState(name)) {
        *existing = std::move(state);
    } else {
        // May move the stored states, so pointers from GetState or clip must not be kept across
        // it.
        _states.push_back(std::move(state));
    }
}

// Removing the default clip keeps its name: clip() is then nullptr and Play() false until a state
// of that name is added again.
void Animation::RemoveClip(std::string_view name) {
    std::erase_if(_states, [&](const AnimationState& s) { return s.name == name; });
}

const AnimationClip* Animation::clip() const {
    const AnimationState* s = GetState(_defaultClip);
    return s ? &s->clip : nullptr;
}

void Animation::SetClip(const AnimationClip& clip) {
    if (!GetState(clip.name)) AddClip(clip);
    _defaultClip = clip.name;
}

void Animation::Record(AnimationCall::Kind kind, std::string_view name) {
    AppendCall(_calls, AnimationCall{kind, std::string(name), Engine::Instance().time().frame()});
}

bool Animation::Play() {
    Record(AnimationCall::Kind::Play, {});
    return StartState(_defaultClip);
}

bool Animation::Play(std::string_view name) {
    Record(AnimationCall::Kind::Play, name);
    return StartState(name);
}

bool Animation::StartState(std::string_view name) {
    AnimationState* target = name.empty() ? nullptr : GetState(name);
    // Returns before the loop, so a failed start leaves the playing states running.
    if (!target) return false;
    for (AnimationState& s : _states) {
        if (&s != target && s.enabled) {
            s.enabled = false;
            s.time = 0.0;
        }
    }
    target->enabled = true;
    return true;
}

void Animation::StopAll() {
    for (AnimationState& s : _states) {
        s.enabled = false;
        s.time = 0.0;
    }
}

void Animation::Stop() {
    Record(AnimationCall::Kind::Stop, {});
    StopAll();
}

void Animation::Stop(std::string_view name) {
    Record(AnimationCall::Kind::Stop, name);
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0.0;
    }
}

void Animation::Rewind() {
    Record(AnimationCall::Kind::Rewind, {});
    // Playing states stay enabled and go on from 0.
    for (AnimationState& s : _states) s.time = 0.0;
}

void Animation::Rewind(std::string_view name) {
    Record(AnimationCall::Kind::Rewind, name);
    if (AnimationState* s = GetState(name)) s->time = 0.0;
}

void Animation::Sample() { Record(AnimationCall::Kind::Sample, {}); }

bool Animation::isPlaying() const {
    return std::any_of(_states.begin(), _states.end(), [](const AnimationState& s) { return s.enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

AnimationState* Animation::GetState(std::string_view name) {
    for (AnimationState& s : _states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    return const_cast<Animation*>(this)->GetState(name);
}

void Animation::OnEnable() {
    // The clip is tested first because Play would record a call even with nothing to start.
    if (playAutomatically && clip()) Play();
}

void Animation::OnDisable() { StopAll(); }

void Animation::LateUpdate() {
    const double delta = Engine::Instance().time().deltaTime();
    for (AnimationState& s : _states) {
        if (!s.enabled) continue;
        s.time += delta * s.speed;
        // Loop and PingPong times are not folded back: 3 s into a 2 s clip, normalizedTime reads
        // 1.5.
        if (s.wrapMode != WrapMode::Clamp) continue;
        // Played once: stops at either end it runs to.
        if ((s.speed >= 0 && s.time >= s.clip.length - kTimeEpsilon) || (s.speed < 0 && s.time <= 0.0)) {
            // kTimeEpsilon lets a sum just short of the length count as finished instead of
            // costing another frame. With negative speed a state still at 0 ends in its first
            // update, so its time must be set beforehand.
            s.enabled = false;
            s.time = 0.0;
        }
    }
}

}  // namespace tavor::engine
