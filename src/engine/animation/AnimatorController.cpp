/*
 * Holds the definition of an animation state machine (layers, states, transitions, parameters and
 * clips) and answers lookups on it. States and parameters are found by name hash, clips and the
 * source state of a transition by the name itself; each search is linear and the first match wins.
 * A state must be added before a transition that leaves it, but destination and clip names are
 * resolved only on lookup, so what they refer to may be added later.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cstdint>

#include "engine/Debug.h"

namespace tavor::engine {

int AnimatorNameHash(std::string_view name) {
    // FNV-1a; 0 is kept for "not computed", so a hash of 0 becomes 1.
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps those above 127 from being sign-extended, which would make
    // the hash depend on the platform's char type.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The empty name alone maps to 0, so callers can use 0 as "no name".
    if (name.empty()) return 0;
    const int value = static_cast<int>(h);
    return value == 0 ? 1 : value;
}

AnimatorController::AnimatorController() { _layers.push_back({"Base Layer", {}, {}, {}, 1.0f}); }

// Creates missing layers on demand: index 2 on a new controller adds "Layer 1" and "Layer 2". A
// negative index means the first layer. The reference is valid only until another layer is added,
// since growth can move the vector's elements.
AnimatorControllerLayer& AnimatorController::Layer(int index) {
    if (index < 0) index = 0;
    while (static_cast<int>(_layers.size()) <= index) {
        _layers.push_back({"Layer " + std::to_string(_layers.size()), {}, {}, {}, 1.0f});
    }
    return _layers[static_cast<size_t>(index)];
}

AnimatorController& AnimatorController::AddClip(AnimationClip clip) {
    // A clip with a name already in the table replaces the old one, so names stay unique.
    auto it = std::find_if(_clips.begin(), _clips.end(), [&](const AnimationClip& c) { return c.name == clip.name; });
    if (it != _clips.end()) {
        *it = std::move(clip);
    } else {
        _clips.push_back(std::move(clip));
    }
    return *this;
}

AnimatorController& AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    const int at = FindParameter(AnimatorNameHash(parameter.name));
    if (at >= 0) {
        // Replacing in place keeps the parameter's index, which animators use to address their
        // values.
        _parameters[static_cast<size_t>(at)] = std::move(parameter);
    } else {
        _parameters.push_back(std::move(parameter));
    }
    return *this;
}

int AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
    _layers.push_back({std::move(layerName), {}, {}, {}, defaultWeight});
    return static_cast<int>(_layers.size()) - 1;
}

AnimatorController& AnimatorController::AddState(int layer, AnimatorState state) {
    // Duplicate names are not rejected; FindState returns the earlier state.
    Layer(layer).states.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(int layer, std::string_view from,
                                                      AnimatorStateTransition transition) {
    AnimatorControllerLayer& l = Layer(layer);
    // An empty source name means a transition from any state.
    if (from.empty()) {
        l.anyStateTransitions.push_back(std::move(transition));
        return *this;
    }
    for (AnimatorState& s : l.states) {
        if (s.name == from) {
            s.transitions.push_back(std::move(transition));
            return *this;
        }
    }
    // The transition is dropped when its source is unknown.
    Debug::LogError("AnimatorController: no state '" + std::string(from) + "' in layer '" + l.name + "'");
    return *this;
}

AnimatorController& AnimatorController::AddTriggerTransition(int layer, std::string_view from, std::string to,
                                                             std::string trigger, double duration) {
    // An existing parameter is left as it is, even if it has another type. With a Bool of that
    // name the condition still works, but taking the transition does not clear it.
    if (FindParameter(AnimatorNameHash(trigger)) < 0) {
        AddParameter({trigger, AnimatorControllerParameterType::Trigger});
    }
    AnimatorStateTransition t;
    t.destinationState = std::move(to);
    t.conditions.push_back({AnimatorConditionMode::If, std::move(trigger), 0.0f});
    t.duration = duration;
    return AddTransition(layer, from, std::move(t));
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    if (clipName.empty()) return nullptr;
    for (const AnimationClip& c : _clips) {
        if (c.name == clipName) return &c;
    }
    return nullptr;
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (AnimatorNameHash(_parameters[i].name) == hash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    const auto& states = _layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (AnimatorNameHash(states[i].name) == hash) return static_cast<int>(i);
    }
    return -1;
}

// Prefers the named default state and falls back to the first one added when the name is empty or
// unknown; -1 means the layer has no states.
int AnimatorController::DefaultState(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    const AnimatorControllerLayer& l = _layers[static_cast<size_t>(layer)];
    if (l.states.empty()) return -1;
    if (!l.defaultState.empty()) {
        const int at = FindState(layer, AnimatorNameHash(l.defaultState));
        if (at >= 0) return at;
    }
    return 0;
}

double AnimatorController::StateLength(const AnimatorState& state) const {
    const AnimationClip* clip = FindClip(state.motion);
    // A missing clip or one without a positive length gets the default length, so a clip length of
    // 0 is never used as a divisor.
    return clip && clip->length > 0 ? clip->length : kDefaultStateLength;
}

bool AnimatorController::StateLoops(const AnimatorState& state) const {
    const AnimationClip* clip = FindClip(state.motion);
    // A state without a clip does not loop, so it plays out once over the default length.
    return clip && clip->isLooping;
}

}  // namespace tavor::engine
