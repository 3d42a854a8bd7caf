#pragma once
// A state-machine animator: runs an AnimatorController (AnimatorController.h)
// on the engine clock and records what it was asked to play.
//
// Each layer is in one current state whose normalised time (seconds played
// × speed / state length) grows from 0 as the clock runs, past 1 for a
// state that has played out and without bound for a looping one (the whole
// part counts the loops). The animator advances in its LateUpdate, after
// the frame's Update pass and tasks, by the scaled delta (unscaled in
// UnscaledTime mode) × `speed`; then each layer not in a transition takes
// the first transition that holds (any-state transitions first, then the
// current state's, in the order added), consuming the triggers its
// conditions name. A transition with a duration keeps the layer "in
// transition" for that long: the next state plays alongside and becomes
// the current state when the blend ends.
//
// Parameters keep their values until set again; a trigger stays set until a
// transition consumes it or ResetTrigger clears it. Setting an undeclared
// parameter logs a warning and changes nothing (the call is still recorded).
//
// Restart: when the component is enabled (added to an active object, its
// object activated, or SetEnabled(true)) the animator rebinds: every layer
// goes back to its default state at time 0 and the parameters to their
// defaults, unless `keepAnimatorStateOnDisable` is set and it ran before.
// Disabled or inactive, it does not advance.
//
// Play (by name or hash) switches a layer to the state at once, cancelling a
// transition; without a time it continues a state that is already current
// and starts any other from 0. Unknown states are logged and ignored.
//
// Records: every Play, SetTrigger and ResetTrigger call is appended to
// `calls()` as it was made (name as given, or the name behind the hash when
// the controller knows it, else "#<hash>"), whether or not it had an effect;
// the list keeps the newest kRecordedCalls (engine/animation/CallRecord.h).
//
// Copies (Instantiate) share the controller and take the settings; the
// runtime state restarts on enable and the record starts empty.
//
// Threading: main thread only. No call calls back.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace tavor::engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // of "<layer name>.<state name>"
    int tagHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds
    float speed = 1.0f;
    bool loop = false;
    // Readable forms of the hashes above (empty for no state).
    std::string name;
    std::string tag;

    bool IsName(std::string_view stateName) const;
    bool IsTag(std::string_view tagName) const;
};

struct AnimatorClipInfo {
    AnimationClip clip;
    float weight = 1.0f;
};

struct AnimatorCall {
    enum class Kind { Play, SetTrigger, ResetTrigger };
    Kind kind = Kind::Play;
    std::string name;
    int layer = -1;                // Play only
    float normalizedTime = 0.0f;   // Play only; NaN when none was given
    int64_t frame = 0;             // engine frame of the call
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    // "Play without a time": continue the state when it is already current.
    static constexpr float kNoTime = std::numeric_limits<float>::quiet_NaN();

    Animator() = default;
    Animator(const Animator& other);

    static int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    // Rebinds at once.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* runtimeAnimatorController() const { return _controller.get(); }

    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    // ---- parameters ----
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    // Set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const;

    // ---- states ----
    // layer -1: the first layer that has the state.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = kNoTime);
    // Default states, time 0, parameters to their defaults.
    void Rebind();

    // A default-constructed info when the layer does not exist.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination while in transition, else a default-constructed info.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // The current state's clip (empty when it names none in the table).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    bool HasState(int layer, int stateNameHash) const;

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Current / next state names of a layer ("" for none).
    std::string currentStateName(int layer = 0) const;
    std::string nextStateName(int layer = 0) const;
    // The current state does not loop, has played out (normalised time of
    // at least 1) and no transition is under way.
    bool IsFinished(int layer = 0) const;

    const std::vector<AnimatorCall>& calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct LayerState {
        int current = -1;
        double time = 0.0;  // normalised
        int next = -1;
        double nextTime = 0.0;
        double blendElapsed = 0.0;
        double blendDuration = 0.0;
        float weight = 1.0f;
    };
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    const AnimatorState* StateAt(int layer, int index) const;
    AnimatorStateInfo Info(int layer, int index, double time) const;
    int ParameterIndex(int hash, AnimatorControllerParameterType type, std::string_view name) const;
    std::string NameOf(int hash) const;
    void Record(AnimatorCall::Kind kind, std::string name, int layer = -1, float time = 0.0f);
    void SetParameter(int hash, AnimatorControllerParameterType type, std::string_view name, Value value);
    void Trigger(int hash, std::string name, bool set);
    void DoPlay(int hash, std::string name, int layer, float normalizedTime);
    void Advance(LayerState& layer, int index, double delta);
    bool Holds(const AnimatorStateTransition& t, const LayerState& layer) const;
    void Take(LayerState& layer, int index, const AnimatorStateTransition& t);
    void Evaluate(LayerState& layer, int index);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerState> _layers;
    std::vector<Value> _values;
    bool _bound = false;
    std::vector<AnimatorCall> _calls;
};

}  // namespace tavor::engine
