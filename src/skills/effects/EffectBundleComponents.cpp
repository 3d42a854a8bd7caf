/*
 * Turns the JSON settings of bundle template components into components on a node. Each builder
 * wraps its text in a Settings reader and reads the members through it before asking for the
 * problem: the first failure sticks, and later reads then return zero, null or their fallback. The
 * component is added only once the checks have passed, so a refused one leaves the node as it was.
 * The pooled builders also look up the part they drive in the node's subtree, so that part must be
 * built before them.
 */
#include "skills/effects/EffectBundleComponents.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "assets/bundle/BundleComponents.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/Transform.h"
#include "engine/TypeName.h"
#include "engine/ui/Image.h"
#include "skills/effects/PoolableAnimation.h"
#include "skills/effects/PoolableAnimator.h"
#include "skills/effects/PoolableParticle.h"

namespace tavor {

namespace {

using nlohmann::json;
using Problem = std::optional<std::string>;

constexpr double kLongest = 24.0 * 60.0 * 60.0;  // a day, in seconds

// Reads the members of one component's settings; the first problem sticks.
class Settings {
public:
    // With exceptions switched off, malformed text gives a discarded value instead of throwing, so
    // bad JSON and a root that is no object end in the same problem. An empty object passes here;
    // a required member is missed later, in Number.
    explicit Settings(std::string_view text) : _doc(json::parse(text, nullptr, false)) {
        if (_doc.is_discarded() || !_doc.is_object()) _problem = "the settings are not a JSON object";
    }

    const Problem& problem() const { return _problem; }

    // Refuses unknown members, since a misspelt optional one would otherwise silently take its
    // default. It stops at the first stranger, so one problem is reported at a time.
    void OnlyThese(std::initializer_list<std::string_view> known) {
        if (_problem) return;
        for (const auto& [key, value] : _doc.items()) {
            bool found = false;
            for (std::string_view k : known) found = found || k == key;
            if (!found) {
                _problem = "\"" + key + "\" is not a member of this component";
                return;
            }
        }
    }

    // A number in [min, max]; `fallback` when absent (none: required).
    double Number(const char* key, std::optional<double> fallback, double min, double max) {
        // The zero is only a placeholder; a builder must look at problem() before it uses any
        // number read.
        if (_problem) return 0.0;
        auto it = _doc.find(key);
        if (it == _doc.end()) {
            if (!fallback) _problem = std::string("needs \"") + key + "\"";
            return fallback.value_or(0.0);
        }
        // Integers count as numbers too, so 5 and 5.0 read alike. The finiteness test stands
        // before the range test because a NaN would slip through both comparisons there.
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            _problem = std::string("\"") + key + "\" is not a number";
            return 0.0;
        }
        const double value = it->get<double>();
        // Both bounds are allowed: with kLongest as the maximum, 0 and 86400 pass and 86401 is
        // refused.
        if (value < min || value > max) {
            _problem = std::string("\"") + key + "\" lies outside " + std::to_string(min) + ".." + std::to_string(max);
        }
        return value;
    }

    bool Flag(const char* key, bool fallback) {
        if (_problem) return fallback;
        auto it = _doc.find(key);
        if (it == _doc.end()) return fallback;
        // There is no conversion: 1 or "true" in place of true is a problem, not a flag that is
        // set.
        if (!it->is_boolean()) {
            _problem = std::string("\"") + key + "\" is not true or false";
            return fallback;
        }
        return it->get<bool>();
    }

    std::string Text(const char* key, std::string fallback) {
        if (_problem) return fallback;
        auto it = _doc.find(key);
        if (it == _doc.end()) return fallback;
        if (!it->is_string()) {
            _problem = std::string("\"") + key + "\" is not a text";
            return fallback;
        }
        return it->get<std::string>();
    }

    // The node a path member names below `node` ("": `node`); nullptr when
    // absent, and a problem when no node has that path.
    engine::GameObject* Node(engine::GameObject& node, const char* key) {
        // Absence is tested apart from the text because an empty path has a meaning of its own: no
        // member gives null, while "" gives the node itself.
        if (_problem || !_doc.contains(key)) return nullptr;
        const std::string path = Text(key, "");
        if (_problem) return nullptr;
        if (path.empty()) return &node;
        engine::Transform* found = node.transform().Find(path);
        if (found == nullptr) {
            _problem = std::string("\"") + key + "\" names no node \"" + path + "\" below the component's";
            return nullptr;
        }
        return &found->gameObject();
    }

private:
    json _doc;
    Problem _problem;
};

Problem BuildParticleSystem(engine::GameObject& node, std::string_view text, AssetBundle&) {
    Settings s(text);
    s.OnlyThese({"duration", "loop", "startLifetime", "playOnAwake"});
    const double duration = s.Number("duration", 5.0, 0.0, kLongest);
    const bool loop = s.Flag("loop", true);
    // The default follows the duration just read: {"duration": 2} gives a lifetime of 2, and {}
    // gives 5 for both.
    const double lifetime = s.Number("startLifetime", duration, 0.0, kLongest);
    const bool playOnAwake = s.Flag("playOnAwake", false);
    if (s.problem()) return s.problem();
    auto* system = node.AddComponent<engine::ParticleSystem>();
    system->main.duration = duration;
    system->main.loop = loop;
    system->main.startLifetime = static_cast<float>(lifetime);
    system->main.playOnAwake = playOnAwake;
    return std::nullopt;
}

Problem BuildAnimation(engine::GameObject& node, std::string_view text, AssetBundle&) {
    Settings s(text);
    s.OnlyThese({"clip", "length", "loop", "playAutomatically"});
    const std::string clip = s.Text("clip", "Default");
    // No fallback makes the length required. The range still lets 0 through, which is why it is
    // tested again below.
    const double length = s.Number("length", std::nullopt, 0.0, kLongest);
    const bool loop = s.Flag("loop", false);
    const bool automatic = s.Flag("playAutomatically", false);
    if (s.problem()) return s.problem();
    if (!(length > 0.0)) return "\"length\" is not above 0";
    if (clip.empty()) return "\"clip\" is empty";
    auto* animation = node.AddComponent<engine::Animation>();
    animation->playAutomatically = automatic;
    animation->SetClip(engine::AnimationClip{clip, length, loop});
    return std::nullopt;
}

// The part a path member names, else the node's own or the first below it.
template <class C>
C* Part(engine::GameObject& node, Settings& s, const char* key) {
    // A named node without the wanted component gives null and does not fall back to the search.
    // Null can therefore mean a bad path or a missing part, and callers check the problem first to
    // tell them apart.
    engine::GameObject* named = s.Node(node, key);
    if (s.problem()) return nullptr;
    return named != nullptr ? named->GetComponent<C>() : node.GetComponentInChildren<C>(true);
}

// The references every kind shares.
void Shared(engine::GameObject& node, Settings& s, PoolableEffect& effect) {
    // Runs after CheckPicture has resolved the same two paths, so no problem is looked for here.
    // An absent objActive leaves the reference empty.
    effect.objActive = engine::Ref<engine::GameObject>(s.Node(node, "objActive"));
    if (engine::GameObject* picture = s.Node(node, "changeImg")) {
        effect.changeImg = engine::Ref<engine::Image>(picture->GetComponent<engine::Image>());
    }
}

// The picture member names a node with an image, when given.
Problem CheckPicture(engine::GameObject& node, Settings& s) {
    // Checked before the component is added, so that a bad picture path refuses the whole
    // component. An absent changeImg passes.
    engine::GameObject* picture = s.Node(node, "changeImg");
    if (s.problem()) return s.problem();
    if (picture != nullptr && picture->GetComponent<engine::Image>() == nullptr) {
        return "\"changeImg\" names a node without an image";
    }
    // Resolved only for the problem a wrong path would raise; the node itself is dropped and
    // looked up again in Shared.
    s.Node(node, "objActive");
    return s.problem();
}

template <class C>
Problem Missing(const char* key) {
    return std::string("\"") + key + "\" finds no " + engine::TypeName<C>();
}

Problem BuildPoolableParticle(engine::GameObject& node, std::string_view text, AssetBundle&) {
    Settings s(text);
    s.OnlyThese({"particleSystem", "overrideDuration", "duration", "objActive", "changeImg"});
    auto* system = Part<engine::ParticleSystem>(node, s, "particleSystem");
    const bool overrideDuration = s.Flag("overrideDuration", false);
    const double duration = s.Number("duration", 0.0, 0.0, kLongest);
    // This must come before the null test, or a mistyped path would be reported as a missing
    // particle system.
    if (s.problem()) return s.problem();
    if (system == nullptr) return Missing<engine::ParticleSystem>("particleSystem");
    if (auto problem = CheckPicture(node, s)) return problem;
    auto* effect = node.AddComponent<PoolableParticle>();
    effect->particleSystem = engine::Ref<engine::ParticleSystem>(system);
    effect->overrideDuration = overrideDuration;
    effect->duration = static_cast<float>(duration);
    Shared(node, s, *effect);
    return std::nullopt;
}

// Follows the steps of BuildPoolableParticle, but takes no timing members: a "duration" given here
// is refused as unknown.
Problem BuildPoolableAnimation(engine::GameObject& node, std::string_view text, AssetBundle&) {
    Settings s(text);
    s.OnlyThese({"animation", "objActive", "changeImg"});
    auto* animation = Part<engine::Animation>(node, s, "animation");
    if (s.problem()) return s.problem();
    if (animation == nullptr) return Missing<engine::Animation>("animation");
    if (auto problem = CheckPicture(node, s)) return problem;
    auto* effect = node.AddComponent<PoolableAnimation>();
    effect->_animation = engine::Ref<engine::Animation>(animation);
    Shared(node, s, *effect);
    return std::nullopt;
}

Problem BuildPoolableAnimator(engine::GameObject& node, std::string_view text, AssetBundle&) {
    Settings s(text);
    s.OnlyThese({"animator", "objActive", "changeImg"});
    // A given path must lead to the very node that holds the animator, as nodes below it are not
    // searched; only an absent member starts the search from this node.
    auto* animator = Part<engine::Animator>(node, s, "animator");
    if (s.problem()) return s.problem();
    if (animator == nullptr) return Missing<engine::Animator>("animator");
    if (auto problem = CheckPicture(node, s)) return problem;
    auto* effect = node.AddComponent<PoolableAnimator>();
    effect->_animator = engine::Ref<engine::Animator>(animator);
    Shared(node, s, *effect);
    return std::nullopt;
}

}  // namespace

// The names must match the component names written in the bundle templates.
void RegisterEffectBundleComponents() {
    RegisterBundleComponent("ParticleSystem", BuildParticleSystem);
    RegisterBundleComponent("Animation", BuildAnimation);
    RegisterBundleComponent("PoolableParticle", BuildPoolableParticle);
    RegisterBundleComponent("PoolableAnimation", BuildPoolableAnimation);
    RegisterBundleComponent("PoolableAnimator", BuildPoolableAnimator);
}

}  // namespace tavor
