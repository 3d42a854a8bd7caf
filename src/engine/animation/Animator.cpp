// Sections: copies and binding; parameters; playing states; queries;
// advancing and transitions.
#include "engine/animation/Animator.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/CallRecord.h"

namespace tavor::engine {

namespace {

// Slack for comparing normalised times that are sums of frame steps.
constexpr double kSlack = 1e-9;

// Spells the type out for the warning text in ParameterIndex.
const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

// Accepts either the bare state name or the full "layer.state" path. An empty name hashes to 0,
// and a default-constructed info holds 0 in its hashes, so without the h != 0 test an empty name
// would match "no state".
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    const int h = AnimatorNameHash(stateName);
    return h != 0 && (h == shortNameHash || h == fullPathHash);
}

// Untagged states carry tagHash 0, the hash of the empty string; the h != 0 test keeps an empty
// tagName from matching them.
bool AnimatorStateInfo::IsTag(std::string_view tagName) const {
    const int h = AnimatorNameHash(tagName);
    return h != 0 && h == tagHash;
}

// ---- copies and binding -----------------------------------------------------

Animator::Animator(const Animator& other)
    : Component(other),
      speed(other.speed),
      updateMode(other.updateMode),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable),
      _controller(other._controller) {}

// A null controller is accepted: Rebind then leaves no layers and no values, and the accessors
// fall back to their empty results.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    Rebind();
}

// Rebuilds _layers and _values so that each index matches the same index in the controller's
// layers() and parameters(). The rest of the class relies on that pairing, so both vectors must be
// filled in the controller's order. A running transition and weights set through SetLayerWeight
// are dropped; the recorded calls stay.
void Animator::Rebind() {
    _layers.clear();
    _values.clear();
    // Set even without a controller, because OnEnable only needs to know that a bind has taken
    // place.
    _bound = true;
    if (!_controller) return;
    const auto& layers = _controller->layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        LayerState s;
        // -1 for a layer without states; StateAt turns that into null, and Advance then leaves the
        // layer alone.
        s.current = _controller->DefaultState(static_cast<int>(i));
        // The first layer starts at full weight whatever its defaultWeight says.
        s.weight = i == 0 ? 1.0f : layers[i].defaultWeight;
        _layers.push_back(s);
    }
    for (const auto& p : _controller->parameters()) _values.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

void Animator::OnEnable() {
    // _bound is false until the first Rebind, and the copy constructor does not carry it over, so
    // a fresh copy binds here even with keepAnimatorStateOnDisable set.
    if (!_bound || !keepAnimatorStateOnDisable) Rebind();
}

// ---- parameters -------------------------------------------------------------

std::string Animator::NameOf(int hash) const {
    // Hashes cannot be reversed, so this hashes each declared name until one matches. Parameters
    // are tried before states, and a hash that fits neither is shown as a number.
    if (_controller) {
        for (const auto& p : _controller->parameters()) {
            if (AnimatorNameHash(p.name) == hash) return p.name;
        }
        for (const auto& l : _controller->layers()) {
            for (const auto& s : l.states) {
                if (AnimatorNameHash(s.name) == hash) return s.name;
            }
        }
    }
    return "#" + std::to_string(hash);
}

void Animator::Record(AnimatorCall::Kind kind, std::string name, int layer, float time) {
    AppendCall(_calls, AnimatorCall{kind, std::move(name), layer, time, Engine::Instance().time().frame()});
}

// Common lookup for the setters and getters. A missing parameter and one of another type are
// treated alike: one warning and -1, from which setters do nothing and getters return false or 0.
// Without a controller it returns -1 silently. The id overloads pass an empty name, which makes
// the warning look the name up from the hash.
int Animator::ParameterIndex(int hash, AnimatorControllerParameterType type, std::string_view name) const {
    if (!_controller) return -1;
    const int at = _controller->FindParameter(hash);
    if (at < 0 || _controller->parameters()[static_cast<size_t>(at)].type != type) {
        Debug::LogWarning("Animator on '" + this->name() + "': no " + TypeName(type) + " parameter '" +
                          (name.empty() ? NameOf(hash) : std::string(name)) + "'");
        return -1;
    }
    return at;
}

void Animator::SetParameter(int hash, AnimatorControllerParameterType type, std::string_view name, Value value) {
    const int at = ParameterIndex(hash, type, name);
    // _values has the size the parameter list had at the last Rebind. An index beyond it has no
    // slot yet, and the write is skipped instead of running past the end.
    if (at >= 0 && static_cast<size_t>(at) < _values.size()) _values[static_cast<size_t>(at)] = value;
}

// Setting and resetting share this path; a trigger is stored in the same bool field as a Bool
// parameter. Recording comes before the lookup so that a call naming an undeclared trigger still
// appears in the record.
void Animator::Trigger(int hash, std::string name, bool set) {
    const auto kind = set ? AnimatorCall::Kind::SetTrigger : AnimatorCall::Kind::ResetTrigger;
    Record(kind, name);
    SetParameter(hash, AnimatorControllerParameterType::Trigger, name, {0, 0, set});
}

void Animator::SetTrigger(std::string_view name) { Trigger(StringToHash(name), std::string(name), true); }
void Animator::SetTrigger(int id) { Trigger(id, NameOf(id), true); }
void Animator::ResetTrigger(std::string_view name) { Trigger(StringToHash(name), std::string(name), false); }
void Animator::ResetTrigger(int id) { Trigger(id, NameOf(id), false); }

// Unlike the getters this does not go through ParameterIndex, so asking about an unknown name or a
// parameter of another type gives false without a warning.
bool Animator::IsTriggerSet(std::string_view name) const {
    if (!_controller) return false;
    const int at = _controller->FindParameter(StringToHash(name));
    return at >= 0 && static_cast<size_t>(at) < _values.size() &&
           _controller->parameters()[static_cast<size_t>(at)].type == AnimatorControllerParameterType::Trigger &&
           _values[static_cast<size_t>(at)].b;
}

void Animator::SetBool(std::string_view name, bool value) {
    SetParameter(StringToHash(name), AnimatorControllerParameterType::Bool, name, {0, 0, value});
}
// The empty name tells ParameterIndex to derive the name from the id if it has to warn.
void Animator::SetBool(int id, bool value) { SetParameter(id, AnimatorControllerParameterType::Bool, {}, {0, 0, value}); }
void Animator::SetInteger(std::string_view name, int value) {
    SetParameter(StringToHash(name), AnimatorControllerParameterType::Int, name, {0, value, false});
}
void Animator::SetInteger(int id, int value) {
    SetParameter(id, AnimatorControllerParameterType::Int, {}, {0, value, false});
}
void Animator::SetFloat(std::string_view name, float value) {
    SetParameter(StringToHash(name), AnimatorControllerParameterType::Float, name, {value, 0, false});
}
void Animator::SetFloat(int id, float value) {
    SetParameter(id, AnimatorControllerParameterType::Float, {}, {value, 0, false});
}

bool Animator::GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
bool Animator::GetBool(int id) const {
    const int at = ParameterIndex(id, AnimatorControllerParameterType::Bool, {});
    return at >= 0 && static_cast<size_t>(at) < _values.size() && _values[static_cast<size_t>(at)].b;
}
int Animator::GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
int Animator::GetInteger(int id) const {
    const int at = ParameterIndex(id, AnimatorControllerParameterType::Int, {});
    // The size test covers a parameter that has no slot since the last Rebind; it reads as 0.
    return at >= 0 && static_cast<size_t>(at) < _values.size() ? _values[static_cast<size_t>(at)].i : 0;
}
float Animator::GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
float Animator::GetFloat(int id) const {
    const int at = ParameterIndex(id, AnimatorControllerParameterType::Float, {});
    return at >= 0 && static_cast<size_t>(at) < _values.size() ? _values[static_cast<size_t>(at)].f : 0.0f;
}

// ---- playing states ---------------------------------------------------------

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Record(AnimatorCall::Kind::Play, std::string(stateName), layer, normalizedTime);
    DoPlay(StringToHash(stateName), std::string(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    // Resolved once and used for both the record and a possible "no state" warning.
    std::string name = NameOf(stateNameHash);
    Record(AnimatorCall::Kind::Play, name, layer, normalizedTime);
    DoPlay(stateNameHash, std::move(name), layer, normalizedTime);
}

void Animator::DoPlay(int hash, std::string name, int layer, float normalizedTime) {
    if (!_controller) return;
    int index = -1;
    // A negative layer searches upwards and stops at the first layer that has the state, storing
    // that layer for the code below. If no layer has it, layer stays negative and index stays -1.
    if (layer < 0) {
        for (int l = 0; l < layerCount() && index < 0; ++l) {
            index = _controller->FindState(l, hash);
            if (index >= 0) layer = l;
        }
    } else if (layer < layerCount()) {
        index = _controller->FindState(layer, hash);
    }
    // Catches an unknown state, a layer number past the end, and a layer the controller has but
    // the last Rebind did not see.
    if (index < 0 || layer < 0 || static_cast<size_t>(layer) >= _layers.size()) {
        Debug::LogWarning("Animator on '" + this->name() + "': no state '" + name + "'");
        return;
    }
    LayerState& s = _layers[static_cast<size_t>(layer)];
    // NaN means no time was given, and needs isnan because NaN compares unequal even to itself.
    // With "Run" current at 0.6 and no blend, Play("Run") leaves it at 0.6, while Play("Run", 0,
    // 0.0f) restarts it. During a blend the early return is not taken: the state starts from 0 and
    // the blend is dropped.
    if (std::isnan(normalizedTime)) {
        if (s.current == index && s.next < 0) return;
        normalizedTime = 0.0f;
    }
    s.current = index;
    s.time = normalizedTime;
    // next = -1 alone ends a transition. The other blend fields may keep old values, since they
    // are read only while next is set and Take fills them again first.
    s.next = -1;
}

// ---- queries ----------------------------------------------------------------

const AnimatorState* Animator::StateAt(int layer, int index) const {
    // An index of -1 gives null, which lets callers pass LayerState::next without first testing
    // for a transition. The returned pointer refers into the controller's own state list.
    if (!_controller || layer < 0 || layer >= layerCount() || index < 0) return nullptr;
    const auto& states = _controller->layers()[static_cast<size_t>(layer)].states;
    return static_cast<size_t>(index) < states.size() ? &states[static_cast<size_t>(index)] : nullptr;
}

AnimatorStateInfo Animator::Info(int layer, int index, double time) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateAt(layer, index);
    if (!s) return info;
    info.name = s->name;
    info.tag = s->tag;
    info.shortNameHash = AnimatorNameHash(s->name);
    // For a layer "Base Layer" and a state "Idle" this hashes "Base Layer.Idle", the form IsName
    // accepts as a full path.
    info.fullPathHash = AnimatorNameHash(GetLayerName(layer) + "." + s->name);
    info.tagHash = AnimatorNameHash(s->tag);
    // The whole part is kept: 2.25 on a looping state means two full loops and a quarter of the
    // third.
    info.normalizedTime = static_cast<float>(time);
    info.length = static_cast<float>(_controller->StateLength(*s));
    info.speed = s->speed;
    info.loop = _controller->StateLoops(*s);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return {};
    const LayerState& s = _layers[static_cast<size_t>(layer)];
    return Info(layer, s.current, s.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return {};
    const LayerState& s = _layers[static_cast<size_t>(layer)];
    return s.next < 0 ? AnimatorStateInfo{} : Info(layer, s.next, s.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < _layers.size() && _layers[static_cast<size_t>(layer)].next >= 0;
}

// Holds at most one entry. During a blend only the outgoing state's clip is reported, and the
// weight is 1 regardless of blend progress or layer weight.
std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return {};
    const AnimatorState* s = StateAt(layer, _layers[static_cast<size_t>(layer)].current);
    if (!s) return {};
    const AnimationClip* clip = _controller->FindClip(s->motion);
    if (!clip) return {};
    return {{*clip, 1.0f}};
}

bool Animator::HasState(int layer, int stateNameHash) const {
    return _controller && _controller->FindState(layer, stateNameHash) >= 0;
}

int Animator::layerCount() const { return _controller ? static_cast<int>(_controller->layers().size()) : 0; }

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return _controller->layers()[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int l = 0; l < layerCount(); ++l) {
        if (_controller->layers()[static_cast<size_t>(l)].name == layerName) return l;
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return 0.0f;
    return _layers[static_cast<size_t>(layer)].weight;
}

// Stored as given, without clamping. Advancing and transitions do not read the weight, so a layer
// at 0 keeps running its states.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return;
    _layers[static_cast<size_t>(layer)].weight = weight;
}

std::string Animator::currentStateName(int layer) const { return GetCurrentAnimatorStateInfo(layer).name; }

std::string Animator::nextStateName(int layer) const { return GetNextAnimatorStateInfo(layer).name; }

bool Animator::IsFinished(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return false;
    const LayerState& s = _layers[static_cast<size_t>(layer)];
    const AnimatorState* state = StateAt(layer, s.current);
    // The slack lets a time that rounding left just under 1 count as played out.
    return state && s.next < 0 && !_controller->StateLoops(*state) && s.time >= 1.0 - kSlack;
}

// ---- advancing and transitions ------------------------------------------------

void Animator::LateUpdate() {
    if (!_controller) return;
    const Time& time = Engine::Instance().time();
    // The animator's speed is folded in here, so it scales both state playback and blend lengths.
    // At speed 2 a blend of 0.5 finishes in 0.25 seconds.
    const double delta =
        (updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime() : time.deltaTime()) * speed;
    // Layers run in index order and share _values, so a trigger consumed by layer 0 is already
    // clear when layer 1 tests it in the same pass.
    for (size_t i = 0; i < _layers.size(); ++i) Advance(_layers[i], static_cast<int>(i), delta);
}

// Moves one layer forward, finishes a blend that has run its time, and then looks for a new
// transition. Time is added first, so exit times are tested against this frame's position.
void Animator::Advance(LayerState& layer, int index, double delta) {
    const AnimatorState* current = StateAt(index, layer.current);
    if (!current) return;
    // Converts seconds to state lengths: 0.1 s at state speed 2 in a 0.5 s state adds 0.1 × 2 /
    // 0.5 = 0.4.
    layer.time += delta * current->speed / _controller->StateLength(*current);
    if (const AnimatorState* next = StateAt(index, layer.next)) {
        layer.nextTime += delta * next->speed / _controller->StateLength(*next);
        // Blend time ignores the speed of either state; only the animator's speed affects it.
        layer.blendElapsed += delta;
        // Sums of frame steps can fall just short: ten double steps of 0.1 add up to slightly less
        // than 1.0. Without the slack such a blend would last one frame longer.
        if (layer.blendElapsed >= layer.blendDuration - kSlack) {
            layer.current = layer.next;
            // The incoming state has been playing since the blend began, so it carries its time
            // over; resetting to 0 here would make it jump back.
            layer.time = layer.nextTime;
            layer.next = -1;
        }
    }
    // A blend cannot be interrupted by another transition, and triggers set meanwhile wait. In the
    // frame the blend ends, next is already -1, so the new current state is tested at once. At
    // most one transition is taken per layer and pass.
    if (layer.next < 0) Evaluate(layer, index);
}

// Every condition must hold, and so must the exit time if there is one. A transition with neither
// holds at once.
bool Animator::Holds(const AnimatorStateTransition& t, const LayerState& layer) const {
    // Compares the running total, not the position within a loop: with exitTime 0.75, a looping
    // state at 1.2 passes and goes on passing in later loops.
    if (t.hasExitTime && layer.time < t.exitTime - kSlack) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const int at = _controller->FindParameter(AnimatorNameHash(c.parameter));
        // A condition on an undeclared parameter blocks the whole transition instead of being
        // ignored.
        if (at < 0 || static_cast<size_t>(at) >= _values.size()) return false;
        const Value& v = _values[static_cast<size_t>(at)];
        bool ok = false;
        switch (_controller->parameters()[static_cast<size_t>(at)].type) {
            case AnimatorControllerParameterType::Trigger:
            case AnimatorControllerParameterType::Bool:
                // Modes other than If and IfNot are false for bools and triggers.
                ok = c.mode == AnimatorConditionMode::If ? v.b : c.mode == AnimatorConditionMode::IfNot && !v.b;
                break;
            case AnimatorControllerParameterType::Float:
                // Both comparisons are strict, so a value equal to the threshold satisfies
                // neither. Equals and NotEqual do not hold for floats.
                ok = (c.mode == AnimatorConditionMode::Greater && v.f > c.threshold) ||
                     (c.mode == AnimatorConditionMode::Less && v.f < c.threshold);
                break;
            case AnimatorControllerParameterType::Int:
                // Greater and Less use the threshold as it is, while Equals and NotEqual cut off
                // its fraction: with a threshold of 2.7, the value 3 is Greater and the value 2 is
                // Equals.
                ok = (c.mode == AnimatorConditionMode::Greater && v.i > c.threshold) ||
                     (c.mode == AnimatorConditionMode::Less && v.i < c.threshold) ||
                     (c.mode == AnimatorConditionMode::Equals && v.i == static_cast<int>(c.threshold)) ||
                     (c.mode == AnimatorConditionMode::NotEqual && v.i != static_cast<int>(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Take(LayerState& layer, int index, const AnimatorStateTransition& t) {
    // Evaluate has already checked that this state exists, so the index is not -1.
    const int destination = _controller->FindState(index, AnimatorNameHash(t.destinationState));
    for (const AnimatorCondition& c : t.conditions) {
        const int at = _controller->FindParameter(AnimatorNameHash(c.parameter));
        if (at >= 0 && static_cast<size_t>(at) < _values.size() &&
            _controller->parameters()[static_cast<size_t>(at)].type == AnimatorControllerParameterType::Trigger) {
            // Only triggers are cleared; a Bool named in a condition keeps its value and can fire
            // further transitions.
            _values[static_cast<size_t>(at)].b = false;
        }
    }
    // Without a blend the switch is immediate and starts at 0; any time by which the old state
    // overshot its exit time is not carried over.
    if (t.duration <= 0) {
        layer.current = destination;
        layer.time = 0.0;
        layer.next = -1;
        return;
    }
    // current stays in place so that Advance plays both states until the blend ends.
    layer.next = destination;
    layer.nextTime = 0.0;
    layer.blendElapsed = 0.0;
    layer.blendDuration = t.duration;
}

void Animator::Evaluate(LayerState& layer, int index) {
    const AnimatorControllerLayer& def = _controller->layers()[static_cast<size_t>(index)];
    for (const AnimatorStateTransition& t : def.anyStateTransitions) {
        const int destination = _controller->FindState(index, AnimatorNameHash(t.destinationState));
        // Without the self check, an any-state transition on a Bool that stays true would restart
        // its own destination over and over. An unknown destination is passed over before Take, so
        // its triggers stay set.
        if (destination < 0 || (destination == layer.current && !t.canTransitionToSelf)) continue;
        if (Holds(t, layer)) {
            Take(layer, index, t);
            return;
        }
    }
    const AnimatorState* current = StateAt(index, layer.current);
    if (!current) return;
    for (const AnimatorStateTransition& t : current->transitions) {
        // Skipping instead of returning gives later transitions in the list their chance.
        if (_controller->FindState(index, AnimatorNameHash(t.destinationState)) < 0) continue;
        if (Holds(t, layer)) {
            Take(layer, index, t);
            return;
        }
    }
}

}  // namespace tavor::engine
