#pragma once
// The definition an Animator runs (Animator.h): parameters, layers of named
// states, the transitions between them, and the clip table that gives each
// state its length. Built in code by the content that stands in for an
// asset, then shared (read only) by every animator that uses it.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddClip({"virus_idle", 1.0, true}).AddClip({"virus_destroy", 0.35});
//   c->AddState(0, {"Idle", "virus_idle"});
//   c->AddState(0, {"Destroy", "virus_destroy"});
//   c->AddTriggerTransition(0, "", "Destroy", "Destroy");   // from any state
//
// States: a state plays the clip its `motion` names; its length is that
// clip's length from the table, or kDefaultStateLength when the state names
// no clip or the table lacks it (or the clip's length is not positive). A
// state loops when its clip loops. The first state added to a layer is its
// default (entry) state unless `defaultState` names another.
//
// Transitions: from one state (or, with an empty source, from any state) to
// a destination, taken when every condition holds and, with `hasExitTime`,
// once the source's normalised time reached `exitTime`. A transition
// without conditions and without exit time is taken at once. `duration` is
// the blend time in seconds (0: the destination starts at once). The
// conditions name parameters; a condition on an undeclared parameter never
// holds.
//
// Plain data; no threading concerns.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace tavor::engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name{};
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,        // bool true / trigger set
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // float or int below it
    Equals,    // int equal to it
    NotEqual,  // int different from it
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter{};
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    std::string destinationState{};
    std::vector<AnimatorCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.0f;
    double duration = 0.0;
    // Any-state transitions only: may it restart the state that plays now?
    bool canTransitionToSelf = true;
};

struct AnimatorState {
    std::string name{};
    std::string motion{};  // clip name; empty for none
    std::string tag{};
    float speed = 1.0f;
    std::vector<AnimatorStateTransition> transitions{};
};

struct AnimatorControllerLayer {
    std::string name{};
    std::vector<AnimatorState> states{};
    std::string defaultState{};  // empty: the first state
    std::vector<AnimatorStateTransition> anyStateTransitions{};
    float defaultWeight = 1.0f;
};

// The engine's hash of state, tag, layer and parameter names (never 0 for a
// non-empty name).
int AnimatorNameHash(std::string_view name);

class AnimatorController {
public:
    static constexpr double kDefaultStateLength = 1.0;

    // A controller starts with one layer, "Base Layer".
    AnimatorController();

    std::string name;

    // Same name again: replaces the earlier entry.
    AnimatorController& AddClip(AnimationClip clip);
    AnimatorController& AddParameter(AnimatorControllerParameter parameter);
    // Returns the new layer's index.
    int AddLayer(std::string layerName, float defaultWeight = 1.0f);
    // Adds a state to layer `layer` (created up to that index as needed).
    AnimatorController& AddState(int layer, AnimatorState state);
    // From state `from` (empty: any state); refused (logged) when `from`
    // does not exist.
    AnimatorController& AddTransition(int layer, std::string_view from, AnimatorStateTransition transition);
    // A transition on one trigger, declaring the trigger when it is new.
    AnimatorController& AddTriggerTransition(int layer, std::string_view from, std::string to, std::string trigger,
                                             double duration = 0.0);

    const std::vector<AnimatorControllerLayer>& layers() const { return _layers; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return _parameters; }
    const std::vector<AnimationClip>& clips() const { return _clips; }

    const AnimationClip* FindClip(std::string_view clipName) const;
    // Index of the parameter whose name hashes to `hash`; -1 when none.
    int FindParameter(int hash) const;
    // Index in layer `layer` of the state whose name hashes to `hash`; -1.
    int FindState(int layer, int hash) const;
    int DefaultState(int layer) const;
    double StateLength(const AnimatorState& state) const;
    bool StateLoops(const AnimatorState& state) const;

private:
    AnimatorControllerLayer& Layer(int index);

    std::vector<AnimatorControllerLayer> _layers;
    std::vector<AnimatorControllerParameter> _parameters;
    std::vector<AnimationClip> _clips;
};

}  // namespace tavor::engine
