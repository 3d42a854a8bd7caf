#pragma once
// A legacy clip player: named states, one per clip added, played by name.
//
// A playing state's time grows by the frame's scaled delta × its speed in
// the component's LateUpdate. When it passes the clip's length a Clamp
// (play once) state stops and rewinds to 0; Loop and PingPong states play
// on. A clip that loops plays as Loop; others take the player's `wrapMode`
// when added. Play(name) stops the other states and plays that one (a
// state already playing goes on); Stop rewinds what it stops.
//
// Enabling the component with `playAutomatically` plays the default clip
// (`clip`); disabling it stops every state.
//
// Records: Play, Stop, Rewind and Sample calls are appended to `calls()`,
// which keeps the newest kRecordedCalls (engine/animation/CallRecord.h).
// Sample has nothing to show in an engine without pixels; it is recorded
// only.
//
// Copies (Instantiate) take the clips, the default clip and the settings;
// every state starts stopped and the record starts empty.
//
// Threading: main thread only. No call calls back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/animation/AnimationClip.h"

namespace tavor::engine {

struct AnimationState {
    std::string name;
    AnimationClip clip;
    double time = 0.0;  // seconds into the clip
    float speed = 1.0f;
    WrapMode wrapMode = WrapMode::Clamp;
    bool enabled = false;  // playing

    double length() const { return clip.length; }
    // time / length (0 for a clip without length).
    double normalizedTime() const { return clip.length > 0 ? time / clip.length : 0.0; }
};

struct AnimationCall {
    enum class Kind { Play, Stop, Rewind, Sample };
    Kind kind = Kind::Play;
    std::string name;  // empty: every state / the default clip
    int64_t frame = 0;
};

class Animation : public Component {
public:
    Animation();
    Animation(const Animation& other);

    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Clamp;

    // Adds (or replaces) the state `name` for `clip`.
    void AddClip(const AnimationClip& clip, std::string name);
    void AddClip(const AnimationClip& clip) { AddClip(clip, clip.name); }
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(_states.size()); }

    // The default clip; setting one adds its state when missing.
    const AnimationClip* clip() const;
    void SetClip(const AnimationClip& clip);

    // The default clip; false when there is none.
    bool Play();
    // False (nothing played) for an unknown name.
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    void Sample();

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // nullptr for an unknown name.
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    // In the order added.
    const std::vector<AnimationState>& states() const { return _states; }

    const std::vector<AnimationCall>& calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Record(AnimationCall::Kind kind, std::string_view name);
    bool StartState(std::string_view name);
    void StopAll();

    std::vector<AnimationState> _states;
    std::string _defaultClip;
    std::vector<AnimationCall> _calls;
};

}  // namespace tavor::engine
