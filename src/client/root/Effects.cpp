/*
 * Builds the effect manager's template in code and supplies the functions through which the
 * manager reaches the rest of the client. The login gets the template's path, and each time the
 * template is made `BuildEffectManager` assembles a fresh manager with its own built-in particles.
 * The manager's service functions look up the root or the bundle loader when called and have an
 * answer for its absence. The restart step and the character effects likewise ask for the live
 * manager on each call, so they can be set up before one exists.
 */
#include "client/root/Effects.h"

#include <memory>
#include <string>
#include <utility>

#include "app/master/GlobalTable.h"
#include "app/master/TutorialTable.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleRequestWrapper.h"
#include "assets/sound/SoundManager.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "sdk/login/AuthenticationController.h"
#include "skills/effects/EffectBundleComponents.h"
#include "skills/effects/EffectUseMode.h"
#include "skills/characters/CharacterEffects.h"
#include "skills/effects/PuxEffectManager.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {

// The effects of the navigation bar and the lobby, shown in every mode and
// there before any download.
constexpr const char* kBuiltInParticles[] = {
    "PT_GNB_COIN_TRAIL",      "PT_GNB_COIN_GET_EFFECT",   "PT_GNB_DIAMOND_GET_EFFECT",
    "PT_WORLD_COIN_GET_EFFECT", "PT_SPEND_DIAMOND_TRAIL", "PT_SPEND_DIAMOND_EFFECT",
    "PT_COIN_GET_EFFECT",     "PT_GNB_MAILBOX_GET_TRAIL", "PT_GNB_MAILBOX_GET_EFFECT",
};
// Both the system's duration and its particles' lifetime: a particle born at the very end of the
// run, at 1.0, is gone at 2.0 seconds.
constexpr double kBuiltInParticleSeconds = 1.0;

// Adapts the bundle loader's request to the interface the manager polls. Loading begins in the
// constructor, which uses the loader without a test, so make one only after checking that a loader
// exists, as `loadTemplate` does.
class LoaderTemplateRequest final : public EffectTemplateRequest {
public:
    LoaderTemplateRequest(const std::string& asset, const std::string& bundle)
        : _request(AssetBundleLoader::Inst()->LoadAssetAsync<engine::GameObject*>(asset, bundle)) {}
    bool KeepWaiting() override { return _request->keepWaiting(); }
    engine::GameObject* Asset() const override { return _request->Asset(); }

private:
    // Shared ownership keeps the loader's request readable for as long as this adapter lives.
    std::shared_ptr<AssetBundleRequestWrapper<engine::GameObject*>> _request;
};

// Null without a root, and also when the root has no client table or one that is not a
// `GlobalTable`.
const GlobalTable* ClientTables() {
    Global* root = Global::GetInstance();
    return root != nullptr ? dynamic_cast<const GlobalTable*>(root->ClientTable()) : nullptr;
}

EffectManagerServices EffectServices() {
    // These two are read from `Roles()` now and stay as they are for this manager, while the
    // functions below look things up when called. The roles must therefore be filled before the
    // template is made.
    EffectManagerServices s{.sounds = Roles().sounds, .tutorials = Roles().tutorials};
    s.table = ClientTables;
    s.watchMainScene = [](std::function<void(SCENE_TYPE)> onScene) -> engine::Subscription {
        Global* root = Global::GetInstance();
        // Without a root the caller gets an empty subscription and `onScene` is not called;
        // nothing here tries again once a root exists.
        if (root == nullptr) return {};
        return root->Scene().CurMainSceneProperty().Subscribe(
            [onScene = std::move(onScene)](const SCENE_TYPE& scene) { onScene(scene); });
    };
    s.loadTemplate = [](const std::string& asset, const std::string& bundle) -> std::unique_ptr<EffectTemplateRequest> {
        // Null means that no load was begun, as opposed to a request that finishes without an
        // asset.
        if (AssetBundleLoader::GetInstance() == nullptr) return nullptr;
        return std::make_unique<LoaderTemplateRequest>(asset, bundle);
    };
    s.unloadBundle = [](const std::string& bundle) {
        if (AssetBundleLoader* loader = AssetBundleLoader::GetInstance()) loader->UnloadAssetBundle(bundle);
    };
    s.gameMode = [] {
        Global* root = Global::GetInstance();
        // Read at the moment of the call, so a mode changed later shows up only when the manager
        // asks again.
        return root != nullptr && root->PlayInfo() != nullptr ? root->PlayInfo()->gameMode.Value()
                                                              : proto::GAME_MODE_NONE;
    };
    return s;
}

// Makes a template that plays once and only when told to: inactive, not looping and not starting
// on wake.
PoolableParticle* BuiltInParticle(const char* name, engine::Transform& under) {
    engine::GameObject* object = engine::GameObject::Create(name, &under);
    object->SetActive(false);
    auto* system = object->AddComponent<engine::ParticleSystem>();
    system->main.duration = kBuiltInParticleSeconds;
    system->main.loop = false;
    system->main.startLifetime = static_cast<float>(kBuiltInParticleSeconds);
    system->main.playOnAwake = false;
    auto* effect = object->AddComponent<PoolableParticle>();
    effect->particleSystem = engine::Ref<engine::ParticleSystem>(system);
    return effect;
}

// Asks for every value from 0 up to each type count, so the three enums must run from 0 without
// gaps. With 9 particle, 2 animation and 1 animator pools the line ends in "(9 particle, 2
// animation, 1 animator)"; the total before it comes from `PoolCount()`, not from adding these up.
void LogSceneEffects(PuxEffectManager& manager, SCENE_TYPE scene) {
    int particles = 0;
    int animations = 0;
    int animators = 0;
    for (int t = 0; t < PuxEffectManager::kParticleTypes; ++t) {
        particles += manager.HasParticlePool(static_cast<Effect_Particle_Type>(t)) ? 1 : 0;
    }
    for (int t = 0; t < PuxEffectManager::kAnimationTypes; ++t) {
        animations += manager.HasAnimationPool(static_cast<Effect_Animation_Type>(t)) ? 1 : 0;
    }
    for (int t = 0; t < PuxEffectManager::kAnimatorTypes; ++t) {
        animators += manager.HasAnimatorPool(static_cast<Effect_Animator_Type>(t)) ? 1 : 0;
    }
    engine::Debug::Log("effects: " + GlobalScene::GetSceneName(scene) + " mode " +
                       std::string(EffectUseModeName(manager.Mode())) + ", " +
                       std::to_string(manager.PoolCount()) + " pools (" + std::to_string(particles) + " particle, " +
                       std::to_string(animations) + " animation, " + std::to_string(animators) + " animator)");
}

engine::GameObject* BuildEffectManager(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("PuxEffectManager", parent);
    // Off until the end of the function: the manager must not wake before it has its pool, its
    // built-in effects and its services.
    object->SetActive(false);
    engine::GameObject* pool = engine::GameObject::Create("Pool", &object->transform());
    engine::GameObject* builtIn = engine::GameObject::Create("BuiltIn", &object->transform());
    // The templates' parent stays inactive, so switching the manager on below neither shows nor
    // wakes anything under it.
    builtIn->SetActive(false);
    auto* manager = object->AddComponent<PuxEffectManager>();
    manager->trPool = engine::Ref<engine::Transform>(&pool->transform());
    for (const char* name : kBuiltInParticles) {
        manager->particleEffect.emplace_back(BuiltInParticle(name, builtIn->transform()));
    }
    manager->SetServices(EffectServices());
    // Subscribed before the manager wakes, so the first scene is logged too. The lambda's raw
    // pointer is fine because the subscription is tied to the manager's own lifetime and ends with
    // it.
    manager->sceneEffectsReady()
        .Subscribe([manager](const SCENE_TYPE& scene) { LogSceneEffects(*manager, scene); })
        .AddTo(manager->lifetime());
    object->SetActive(true);
    return object;
}

}  // namespace

void RegisterEffectTemplates(engine::Resources& resources) {
    RegisterEffectBundleComponents();
    resources.RegisterTemplate(kEffectManagerTemplate,
                               [](engine::Transform* parent) { return BuildEffectManager(parent); });
}

// Hands over only the path. The manager is made when the login uses it, so
// `RegisterEffectTemplates` must have run by then.
void AddEffectLoginServices(AuthenticationServices& services) { services.puxEffectManager = kEffectManagerTemplate; }

void AddEffectResetStep(SystemServices& services) {
    // Without a live manager the step does nothing, so a restart can pass through it before the
    // login has made one.
    services.resetEffectManager = [] {
        if (PuxEffectManager* manager = PuxEffectManager::Inst()) manager->ResetManager();
    };
}

namespace {

// Has no state, so one instance can be shared by several models and kept while managers come and
// go.
class LiveManagerCharacterEffects final : public CharacterEffects {
public:
    void ShowSkillActionEffect(float scale, engine::Vector3 anchor) override {
        if (PuxEffectManager* manager = PuxEffectManager::Inst()) manager->ShowSkillActionEffect(scale, anchor);
    }
    void ShowSkillActiveEffect(float scale, float duration, engine::Vector3 anchor) override {
        if (PuxEffectManager* manager = PuxEffectManager::Inst()) {
            manager->ShowSkillActiveEffect(scale, duration, anchor);
        }
    }
};

}  // namespace

std::shared_ptr<CharacterEffects> MakeCharacterEffects() { return std::make_shared<LiveManagerCharacterEffects>(); }

}  // namespace tavor
