/*
 * Turns the JSON settings of a template node's component into an engine component, through
 * builders looked up by type name. A builder parses the text, refuses unknown members, reads the
 * lists entry by entry and adds the component as its last step, so refused settings leave the node
 * without it. Problems travel upwards as optional texts, where none means success. The small
 * readers at the top share this convention, and the registry at the end holds the two builders
 * defined here plus those registered later.
 */
#include "assets/bundle/BundleComponents.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/bundle/AssetBundle.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace tavor {

namespace {

using nlohmann::json;

// Answers with the first member that is not in `members`. Optional members fall back to defaults
// silently, so a misspelt "lenght" would otherwise pass and leave the length at 1.
std::optional<std::string> Unknown(const json& doc, std::initializer_list<std::string_view> members,
                                   const std::string& where) {
    for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (std::string_view m : members) known = known || key == m;
        if (!known) return where + " has the unknown member \"" + key + "\"";
    }
    return std::nullopt;
}

// A text member; `fallback` when absent, none (and `problem` set) when not a text.
std::optional<std::string> Text(const json& doc, const char* key, const std::string& where, std::string& problem,
                                std::optional<std::string> fallback = std::nullopt) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        if (!fallback) problem = where + " needs \"" + key + "\"";
        return fallback;
    }
    // Only an absent member gets the fallback; one that is present but empty is refused even when
    // a fallback was given.
    if (!it->is_string() || it->get<std::string>().empty()) {
        problem = where + " \"" + key + "\" is not a non-empty text";
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Like Text, this sets `problem` on failure and leaves it alone on success. Callers can therefore
// read several members in a row and test `problem` once, but must do so before they dereference
// the results. When two members are wrong, the later message replaces the earlier one.
std::optional<double> Number(const json& doc, const char* key, double fallback, const std::string& where,
                             std::string& problem) {
    auto it = doc.find(key);
    if (it == doc.end()) return fallback;
    if (!it->is_number()) {
        problem = where + " \"" + key + "\" is not a number";
        return std::nullopt;
    }
    return it->get<double>();
}

// Reads one entry of "states" and adds a clip and a state under the same name. Everything is
// checked before the controller is touched, so a refused entry adds neither.
std::optional<std::string> ReadState(const json& s, const std::string& where, engine::AnimatorController& c) {
    if (!s.is_object()) return where + " is not an object";
    if (auto bad = Unknown(s, {"name", "length", "loop", "tag", "speed"}, where)) return bad;
    std::string problem;
    auto name = Text(s, "name", where, problem);
    auto length = Number(s, "length", 1.0, where, problem);
    auto speed = Number(s, "speed", 1.0, where, problem);
    // An absent tag becomes the empty text, while a tag written as "" is refused by Text.
    auto tag = s.contains("tag") ? Text(s, "tag", where, problem) : std::optional<std::string>("");
    if (!problem.empty()) return problem;
    if (!(*length > 0)) return where + " \"length\" is not above 0";
    bool loop = false;
    if (auto it = s.find("loop"); it != s.end()) {
        if (!it->is_boolean()) return where + " \"loop\" is not true or false";
        loop = it->get<bool>();
    }
    c.AddClip({*name, *length, loop});
    engine::AnimatorState state;
    state.name = *name;
    // The state finds its clip by name, so this must equal the name given to AddClip above.
    state.motion = *name;
    state.tag = *tag;
    state.speed = static_cast<float>(*speed);
    c.AddState(0, std::move(state));
    return std::nullopt;
}

// States are looked up by the hash of their name in layer 0, the one layer these readers fill; a
// negative index means there is no such state.
bool HasState(const engine::AnimatorController& c, const std::string& name) {
    return c.FindState(0, engine::AnimatorNameHash(name)) >= 0;
}

// Reads one entry of "triggers" in its short or long form. The states must have been read before,
// since the names are checked against the controller.
std::optional<std::string> ReadTrigger(const json& t, const std::string& where, engine::AnimatorController& c) {
    if (t.is_string()) {
        const std::string name = t.get<std::string>();
        if (!HasState(c, name)) return where + " names no state \"" + name + "\"";
        // The arguments run source, destination, trigger. The entry "Jump" thus becomes a
        // transition from any state (the empty source) to the state "Jump", fired by the trigger
        // "Jump".
        c.AddTriggerTransition(0, "", name, name);
        return std::nullopt;
    }
    if (!t.is_object()) return where + " is not a name or an object";
    if (auto bad = Unknown(t, {"trigger", "to", "from", "duration"}, where)) return bad;
    std::string problem;
    auto trigger = Text(t, "trigger", where, problem);
    auto to = Text(t, "to", where, problem);
    auto from = Text(t, "from", where, problem, std::string());
    auto duration = Number(t, "duration", 0.0, where, problem);
    if (!problem.empty()) return problem;
    if (!HasState(c, *to)) return where + " goes to no state \"" + *to + "\"";
    // An empty source stands for any state, so there is nothing to look up.
    if (!from->empty() && !HasState(c, *from)) return where + " comes from no state \"" + *from + "\"";
    c.AddTriggerTransition(0, *from, *to, *trigger, *duration);
    return std::nullopt;
}

// Reads one entry of "exits". Unlike a trigger's source, "from" is required here, so an exit
// belongs to one named state.
std::optional<std::string> ReadExit(const json& e, const std::string& where, engine::AnimatorController& c) {
    if (!e.is_object()) return where + " is not an object";
    if (auto bad = Unknown(e, {"from", "to", "exitTime", "duration"}, where)) return bad;
    std::string problem;
    auto from = Text(e, "from", where, problem);
    auto to = Text(e, "to", where, problem);
    auto exitTime = Number(e, "exitTime", 1.0, where, problem);
    auto duration = Number(e, "duration", 0.0, where, problem);
    if (!problem.empty()) return problem;
    if (!HasState(c, *from) || !HasState(c, *to)) return where + " names a state the animator lacks";
    engine::AnimatorStateTransition t;
    t.destinationState = *to;
    t.hasExitTime = true;
    t.exitTime = static_cast<float>(*exitTime);
    t.duration = *duration;
    c.AddTransition(0, *from, std::move(t));
    return std::nullopt;
}

// Each list member of `doc` at `key` (absent: none) through `read`.
template <class Read>
std::optional<std::string> EachOf(const json& doc, const char* key, Read read, bool required) {
    auto it = doc.find(key);
    // An absent list is fine unless it is required, and an empty one is likewise refused only when
    // required.
    if (it == doc.end()) return required ? std::optional<std::string>(std::string("needs \"") + key + "\"") : std::nullopt;
    if (!it->is_array() || (required && it->empty())) return std::string("\"") + key + "\" is not a list" +
                                                             (required ? " of at least one entry" : "");
    for (std::size_t i = 0; i < it->size(); ++i) {
        // The entry's place goes into the message, for example "states[2]" for the third state.
        // Reading stops at the first problem.
        if (auto problem = read((*it)[i], std::string(key) + "[" + std::to_string(i) + "]")) return problem;
    }
    return std::nullopt;
}

// Fills a fresh controller from the three lists and gives it to a new Animator on the node. A
// problem in a list returns early, and the half-filled controller is dropped with its shared
// pointer.
std::optional<std::string> BuildAnimator(engine::GameObject& node, std::string_view settings, AssetBundle&) {
    // With exceptions turned off, broken JSON yields a discarded value, which the next line tests,
    // instead of a throw.
    const json doc = json::parse(settings, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "the settings are not a JSON object";
    if (auto bad = Unknown(doc, {"states", "triggers", "exits"}, "the animator")) return bad;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = node.name();
    // States come first because triggers and exits refer to them by name; read in another order,
    // valid entries would be refused for naming missing states.
    if (auto problem = EachOf(doc, "states", [&](const json& s, const std::string& w) { return ReadState(s, w, *controller); },
                              true)) {
        return problem;
    }
    if (auto problem = EachOf(doc, "triggers",
                              [&](const json& t, const std::string& w) { return ReadTrigger(t, w, *controller); }, false)) {
        return problem;
    }
    if (auto problem = EachOf(doc, "exits", [&](const json& e, const std::string& w) { return ReadExit(e, w, *controller); },
                              false)) {
        return problem;
    }
    auto* animator = node.AddComponent<engine::Animator>();
    animator->SetController(std::move(controller));
    return std::nullopt;
}

// Loads the named materials from the same bundle and adds a renderer that holds them in list
// order. One missing material refuses the whole component; without a "materials" member the
// renderer gets an empty list.
std::optional<std::string> BuildSkinnedMeshRenderer(engine::GameObject& node, std::string_view settings,
                                                    AssetBundle& bundle) {
    const json doc = json::parse(settings, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "the settings are not a JSON object";
    if (auto bad = Unknown(doc, {"materials"}, "the renderer")) return bad;
    std::vector<engine::Material> materials;
    auto problem = EachOf(
        doc, "materials",
        [&](const json& m, const std::string& where) -> std::optional<std::string> {
            if (!m.is_string()) return where + " is not a material name";
            engine::Material material = bundle.LoadAsset<engine::Material>(m.get<std::string>());
            if (!material) return where + " names no material of the bundle: \"" + m.get<std::string>() + "\"";
            // Appending in list order keeps the entry's index equal to its material slot.
            materials.push_back(std::move(material));
            return std::nullopt;
        },
        false);
    if (problem) return problem;
    node.AddComponent<engine::SkinnedMeshRenderer>()->materials = std::move(materials);
    return std::nullopt;
}

// A function static is built on first use, so a registration made during static initialisation
// elsewhere still finds a constructed map with the built-in builders in it.
std::map<std::string, BundleComponentBuilder, std::less<>>& Builders() {
    static std::map<std::string, BundleComponentBuilder, std::less<>> builders{
        {"Animator", BuildAnimator},
        {"SkinnedMeshRenderer", BuildSkinnedMeshRenderer},
    };
    return builders;
}

}  // namespace

void RegisterBundleComponent(std::string type, BundleComponentBuilder builder) {
    Builders().insert_or_assign(std::move(type), std::move(builder));
}

// The pointer leads into the map, whose entries do not move when others are added. Registering the
// same type again replaces the function behind it.
const BundleComponentBuilder* FindBundleComponent(std::string_view type) {
    auto& builders = Builders();
    auto it = builders.find(type);
    return it != builders.end() ? &it->second : nullptr;
}

}  // namespace tavor
