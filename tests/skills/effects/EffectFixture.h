/*
 * Builds effect templates and an effect manager wired to the members of EffectTest. A test first
 * adds table rows, built-in templates and bundle assets, then calls MakeManager, which passes the
 * template lists on, and afterwards steers through `mainScene`, `gameMode` and `loadFrames`.
 * Template loads become FakeRequest objects that finish by being polled, not by time. What the
 * manager does gathers in `requested`, `unloaded`, `sounds` and `ready`, and Playing reads the
 * effect layer directly.
 */
#pragma once
// A fresh engine with pooled-effect templates made in code, effect table
// rows written by the test, and an effect manager whose scene flow,
// tutorial state, bundle loads, sounds and game mode the test drives and
// records.
//
// Frames are 1/16 s unless a test says otherwise: trail times then add up
// without rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/master/GlobalTable.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Image.h"
#include "skills/effects/PoolableAnimation.h"
#include "skills/effects/PoolableAnimator.h"
#include "skills/effects/PoolableParticle.h"
#include "skills/effects/PuxEffectManager.h"

namespace tavor::testing {

// A power of two is exact in binary, so 16 frames make exactly 1 s; steps of 0.1 would drift.
inline constexpr double kFrame = 1.0 / 16.0;

// ---- Templates (prototypes outside the scenes) ----

// A particle effect of `duration` seconds with an `objActive` child and a
// repaintable image child.
inline PoolableParticle* MakeParticleTemplate(const std::string& name, double duration = 1.0, bool loop = false) {
    // Registered with the current engine, so make templates after the reset in SetUp; a later
    // reset invalidates them.
    engine::GameObject& proto = engine::Engine::Instance().resources().CreateDetachedPrototype(name);
    auto* system = proto.AddComponent<engine::ParticleSystem>();
    system->main.duration = duration;
    system->main.loop = loop;
    // The system must not start by itself when a copy becomes active; starting it is left to the
    // pooled effect.
    system->main.playOnAwake = false;
    engine::GameObject* shown = engine::GameObject::Create("Active", &proto.transform());
    engine::GameObject* picture = engine::GameObject::Create("Picture", &proto.transform());
    auto* image = picture->AddComponent<engine::Image>();
    auto* effect = proto.AddComponent<PoolableParticle>();
    effect->particleSystem = system;
    effect->objActive = shown;
    effect->changeImg = image;
    return effect;
}
// The default length of 0.5 is 8 frames of kFrame. The clip carries the template's name.
inline PoolableAnimation* MakeAnimationTemplate(const std::string& name, double length = 0.5) {
    engine::GameObject& proto = engine::Engine::Instance().resources().CreateDetachedPrototype(name);
    auto* animation = proto.AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->SetClip(engine::AnimationClip{name, length, false});
    auto* effect = proto.AddComponent<PoolableAnimation>();
    effect->_animation = animation;
    effect->objActive = engine::GameObject::Create("Active", &proto.transform());
    return effect;
}
// The default length of 0.75 is 12 frames of kFrame. Unlike the other two makers, this one sets no
// `objActive`.
inline PoolableAnimator* MakeAnimatorTemplate(const std::string& name, double length = 0.75) {
    engine::GameObject& proto = engine::Engine::Instance().resources().CreateDetachedPrototype(name);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddClip({"Find", length, false});
    // The first "Find" names the state, the second the clip added just above.
    controller->AddState(0, {"Find", "Find"});
    auto* animator = proto.AddComponent<engine::Animator>();
    animator->SetController(controller);
    auto* effect = proto.AddComponent<PoolableAnimator>();
    effect->_animator = animator;
    return effect;
}

// Keeps each play as (key, channel); a play that is not a single one keeps
// " (loop)" after its key, so that no check of a key passes for it.
class KeyChannelSounds final : public Sounds {
public:
    using Sounds::Play;
    // Keeps a reference to the list, so the list must outlive this object.
    explicit KeyChannelSounds(std::vector<std::pair<std::string, SOUND_DATA_TYPE>>& out) : _out(out) {}
    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override {
        // A key "A" played once is kept as "A", any other play type as "A (loop)".
        _out.emplace_back(std::string(key) + (play == SOUND_PLAY_TYPE::Once ? "" : " (loop)"), type);
    }
    void Stop(SOUND_DATA_TYPE) override {}
    // Nothing ever counts as playing, so code that asks before it plays is always told no.
    bool IsPlaying(std::string_view) const override { return false; }

private:
    std::vector<std::pair<std::string, SOUND_DATA_TYPE>>& _out;
};

class EffectTest : public ::testing::Test {
protected:
    // The log is cleared as well, because tests count its entries and would otherwise see those of
    // earlier tests.
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
    }
    // Runs before the fixture's members are destroyed, so engine objects whose services capture
    // `this` go while those members still exist.
    void TearDown() override { engine::Engine::ResetForTests(); }

    // Asked for anew at each use, so no reference is kept across a reset.
    static engine::Engine& engine() { return engine::Engine::Instance(); }
    static void Frame(double dt = kFrame) { engine().Frame(dt); }
    static void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    static PoolableParticle* ParticleTemplate(const std::string& name, double duration = 1.0, bool loop = false) {
        return MakeParticleTemplate(name, duration, loop);
    }
    static PoolableAnimation* AnimationTemplate(const std::string& name, double length = 0.5) {
        return MakeAnimationTemplate(name, length);
    }
    static PoolableAnimator* AnimatorTemplate(const std::string& name, double length = 0.75) {
        return MakeAnimatorTemplate(name, length);
    }

    // ---- Effect table rows (the template of a type is named after it) ----

    void Row(Effect_Particle_Type type, bool common, bool single, bool multi, std::string file = {}) {
        // Without a file the row points to the template named after its type, which is the name
        // EveryTypeBuiltIn gives its templates.
        if (file.empty()) file = std::string(EffectParticleTypeName(type));
        table.tableEffectParticle.listData.push_back({type, common, single, multi, file});
    }
    void Row(Effect_Animation_Type type, bool common, bool single, bool multi, std::string file = {}) {
        if (file.empty()) file = std::string(EffectAnimationTypeName(type));
        table.tableEffectAnimation.listData.push_back({type, common, single, multi, file});
    }
    void Row(Effect_Animator_Type type, bool common, bool single, bool multi, std::string file = {}) {
        if (file.empty()) file = std::string(EffectAnimatorTypeName(type));
        table.tableEffectAnimator.listData.push_back({type, common, single, multi, file});
    }
    // Every type of every kind in every mode, each with a built-in template.
    void EveryTypeBuiltIn() {
        // Casts each index to a type, so the enum values must run from 0 without gaps up to the
        // count.
        for (int i = 0; i < PuxEffectManager::kParticleTypes; ++i) {
            const auto type = static_cast<Effect_Particle_Type>(i);
            Row(type, true, true, true);
            builtInParticles.emplace_back(ParticleTemplate(std::string(EffectParticleTypeName(type))));
        }
        for (int i = 0; i < PuxEffectManager::kAnimationTypes; ++i) {
            const auto type = static_cast<Effect_Animation_Type>(i);
            Row(type, true, true, true);
            builtInAnimations.emplace_back(AnimationTemplate(std::string(EffectAnimationTypeName(type))));
        }
        // The animators have no loop: this one type is written out, and a further type needs its
        // own row and template here.
        Row(Effect_Animator_Type::ANI_HIDDEN_COIN_FIND, true, true, true);
        builtInAnimators.emplace_back(AnimatorTemplate("ANI_HIDDEN_COIN_FIND"));
    }

    // ---- Bundle loads: a request is done after `loadFrames` polls ----

    class FakeRequest final : public EffectTemplateRequest {
    public:
        FakeRequest(EffectTest& test, std::string bundle, engine::GameObject* asset)
            : _test(test), _bundle(std::move(bundle)), _asset(asset) {
            // Counts as open from construction, before the first poll. A bundle not seen before
            // starts at 0.
            ++_test.openRequests[_bundle];
            // The peak is taken per bundle: two bundles with one open request each give 1, one
            // bundle with two gives 2.
            _test.mostOpen = std::max(_test.mostOpen, _test.openRequests[_bundle]);
        }
        // Covers a request dropped before it was done, which would otherwise stay counted as open.
        ~FakeRequest() override { Close(); }
        bool KeepWaiting() override {
            // With `loadFrames` at 2 the first two polls say wait and the third finishes; at 0 the
            // first poll finishes.
            if (++_polls <= _test.loadFrames) return true;
            Close();
            return false;
        }
        // Null until the polls have run out, and also afterwards if the asset was not in
        // `bundleAssets`.
        engine::GameObject* Asset() const override { return _open ? nullptr : _asset.Get(); }

    private:
        void Close() {
            // The flag makes closing count once, although both the last poll and the destructor
            // come here.
            if (_open) --_test.openRequests[_bundle];
            _open = false;
        }
        EffectTest& _test;
        std::string _bundle;
        engine::Ref<engine::GameObject> _asset;
        int _polls = 0;
        bool _open = true;
    };

    // ---- The manager ----

    EffectManagerServices Services() {
        EffectManagerServices s{.sounds = soundSink, .tutorials = tutorials};
        // Hands out the table itself, so rows added after the manager was made are visible too.
        s.table = [this] { return &table; };
        s.watchMainScene = [this](std::function<void(SCENE_TYPE)> onScene) {
            return mainScene.Subscribe(std::move(onScene));
        };
        s.loadTemplate = [this](const std::string& asset, const std::string& bundle) {
            // Noted before the lookup, so a request for an unknown asset is recorded as well. It
            // waits its polls like any other and then yields null.
            requested.push_back(bundle + "/" + asset);
            const auto it = bundleAssets.find(bundle + "/" + asset);
            return std::make_unique<FakeRequest>(*this, bundle, it == bundleAssets.end() ? nullptr : it->second.Get());
        };
        s.unloadBundle = [this](const std::string& bundle) { unloaded.push_back(bundle); };
        s.gameMode = [this] { return gameMode; };
        return s;
    }
    // The manager with its pool parent and an effect layer, started.
    PuxEffectManager* MakeManager() {
        engine::GameObject* object = engine::GameObject::Create("PuxEffectManager");
        // Stays inactive until pool parent, templates and services are set, so activation finds
        // them all in place.
        object->SetActive(false);
        auto* manager = object->AddComponent<PuxEffectManager>();
        manager->trPool = &engine::GameObject::Create("Pool", &object->transform())->transform();
        manager->particleEffect = builtInParticles;
        manager->animationEffect = builtInAnimations;
        manager->animatorEffect = builtInAnimators;
        manager->SetServices(Services());
        object->SetActive(true);
        layer = &engine::GameObject::Create("EffectLayer")->transform();
        manager->InitEffect(layer);
        // Subscribed after InitEffect, so `ready` holds only what is signalled from here on. The
        // subscription ends with the manager's lifetime.
        manager->sceneEffectsReady().Subscribe([this](const SCENE_TYPE& scene) { ready.push_back(scene); }).AddTo(
            manager->lifetime());
        Frame();
        return manager;
    }
    // The objects playing under the effect layer, by template name.
    std::vector<std::string> Playing() const {
        std::vector<std::string> names;
        // Before MakeManager there is no layer and the answer is an empty list.
        if (!layer) return names;
        for (engine::Transform* child : layer->children()) {
            std::string name = child->gameObject().name();
            const auto clone = name.find("(Clone)");
            // Cuts from the suffix onwards: "PT_A(Clone)" becomes "PT_A". Names without it stay
            // whole.
            if (clone != std::string::npos) name.erase(clone);
            names.push_back(name);
        }
        return names;
    }

    // The reader finds no text for any name, so the effect rows come from Row alone.
    GlobalTable table{[](std::string_view) { return std::optional<std::string>(); }};
    engine::ReactiveProperty<SCENE_TYPE> mainScene{SCENE_TYPE::LoginScene};
    RecordingTutorials tutorials;
    proto::GameMode gameMode = proto::GAME_MODE_SINGLE;
    std::vector<engine::Ref<PoolableParticle>> builtInParticles;
    std::vector<engine::Ref<PoolableAnimation>> builtInAnimations;
    std::vector<engine::Ref<PoolableAnimator>> builtInAnimators;
    // "poolableeffect.test/Fx" would be the key of asset "Fx" in bundle "poolableeffect.test";
    // `requested` uses the same form.
    std::map<std::string, engine::Ref<engine::GameObject>> bundleAssets;  // "bundle/asset"
    int loadFrames = 2;
    std::map<std::string, int> openRequests;
    int mostOpen = 0;
    std::vector<std::string> requested;
    std::vector<std::string> unloaded;
    std::vector<std::pair<std::string, SOUND_DATA_TYPE>> sounds;
    // Declared after `sounds`, which it refers to, so it is destroyed first.
    KeyChannelSounds soundSink{sounds};
    std::vector<SCENE_TYPE> ready;
    // A plain pointer set by MakeManager; it dangles once the engine is reset.
    engine::Transform* layer = nullptr;
};

}  // namespace tavor::testing
