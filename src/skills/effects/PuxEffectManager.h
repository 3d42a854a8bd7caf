#pragma once
// The effect service of the client: one pool per effect type for the three
// kinds of pooled effect (particle, clip animation, animator), built for the
// effect mode of the current main scene (EffectUseMode.h), and the named
// show operations every screen calls (the catalogue, below).
//
// The login scene's controller makes it once from its template; it lives
// across scenes and is reached through `Inst`, which never creates one.
//
// Pools. A type has a pool when its table row (the client tables' effect
// rows) names a template (`EFFECT_FILE_NAME`) and carries the flag of the
// mode: first from the built-in template lists (by object name), then, once
// the tutorial event 20400 is cleared, from the kind's bundle (one request
// at a time per kind, the three kinds side by side). Types: particles
// 0-129, animations 0-24, the animator 0; NONE (−1) and MAX never have one.
// A pool starts empty (or filled to its preload count), grows by one copy
// when no free copy is found and never shrinks while the mode stays.
//
// Mode change (the main scene, distinct values, from the first frame on):
// a scene without a mode keeps the mode; the same mode touches nothing;
// another mode destroys the pools of rows without `Common` (with their
// objects), stops the bundle loads, adds the new mode's pools and takes the
// mode. After each main scene, once its pools are built (the bundle loads
// it started included), `sceneEffectsReady` fires with the scene.
//
// `ResetManager` (the game's restart) drops every pool and the mode, and
// stops the bundle loads; the next scene with a mode builds its pools again.
//
// Threading: main thread only. Scene values, bundle loads and effect ends
// arrive in the engine's frame; no call here calls back before it returns
// except the show operations' callbacks of effects that cannot play (and
// WaitFor with no wait).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/EffectTypes.h"
#include "app/master/GlobalTable.h"
#include "app/scene/SceneType.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/FlatCall.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/Transform.h"
#include "foundation/containers/Pool.h"
#include "foundation/RequiredHooks.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "rules/records/PuxUpdateBreak.h"
#include "rules/PuxSound.h"
#include "skills/effects/EffectUseMode.h"
#include "skills/effects/GameEffectBase.h"
#include "skills/effects/PoolableAnimation.h"
#include "skills/effects/PoolableAnimator.h"
#include "skills/effects/PoolableParticle.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// A template loaded from a bundle over frames.
class EffectTemplateRequest {
public:
    virtual ~EffectTemplateRequest() = default;
    // Moves the request on; false once it is done. Polled once per frame.
    virtual bool KeepWaiting() = 0;
    // The template object, or nullptr (not done, failed, or missing).
    virtual engine::GameObject* Asset() const = 0;
};

struct EffectManagerServices {
    // The effects' sounds, each played once on its channel.
    Sounds& sounds;
    // The login table's clear flags (the download lesson, 20400, lets the
    // bundles in).
    Tutorials& tutorials;
    // The client tables (effect rows, skill sounds); required.
    std::function<const GlobalTable*()> table{};
    // Calls `onScene` with the main scene now and at every change; the
    // subscription ends the watch. Required.
    std::function<engine::Subscription(std::function<void(SCENE_TYPE)> onScene)> watchMainScene{};
    // A template of a bundle by asset name; required (unset, no bundle
    // template is ever pooled). A null request counts as failed.
    std::function<std::unique_ptr<EffectTemplateRequest>(const std::string& asset, const std::string& bundle)>
        loadTemplate{};
    // Lets the loader drop a bundle; may stay unset (nothing to drop).
    std::function<void(const std::string& bundle)> unloadBundle{};
    // The play session's game mode (the skill sounds differ); required.
    std::function<proto::GameMode()> gameMode{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class PuxEffectManager : public GameEffectBase, public HookOwner {
public:
    static constexpr const char* PARTICLE_BUNDLE_NAME = "poolableeffect.particle";
    static constexpr const char* ANIMATION_BUNDLE_NAME = "poolableeffect.animation";
    static constexpr const char* ANIMATOR_BUNDLE_NAME = "poolableeffect.animator";
    static constexpr std::int32_t kDownloadTutorialEvent = 20400;
    static constexpr int kParticleTypes = 130;
    static constexpr int kAnimationTypes = 25;
    static constexpr int kAnimatorTypes = 1;

    PuxEffectManager() = default;
    // A copy (from the template) takes the template lists and the pool
    // parent (re-pointed at the copy's own), not the pools or the mode.
    PuxEffectManager(const PuxEffectManager& other);

    // The live manager, or nullptr; never creates one.
    static PuxEffectManager* Inst();

    void SetServices(EffectManagerServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services; until then silent ones with nothing set.
    const EffectManagerServices& Services() const;
    std::string HookOwnerName() const override { return "PuxEffectManager"; }
    void DeclareRequired(RequiredHooks& hooks) const override { Services().DeclareRequired(hooks); }

    // ---- Pools ----
    void InitEffect(engine::Transform* effectParent);
    engine::Transform* EffectLayer() const { return _trEffect.Get(); }
    // The next free object of the type's pool (its `delayTrailSound`
    // cleared), or nullptr when the type has no pool.
    PoolableParticle* GetParticle(Effect_Particle_Type type);
    PoolableAnimation* GetAnimation(Effect_Animation_Type type);
    PoolableAnimator* GetAnimator(Effect_Animator_Type type);
    // Makes the particle pool of `type` hold at least `count` objects; a
    // pool the type gets later (its mode taken, its bundle loaded) is filled
    // when it is built. `ResetManager` forgets the counts.
    void PreloadEffectObject(Effect_Particle_Type type, int count);
    void ResetManager();
    // The two halves of a mode change.
    void DestroyEffect();
    void AddEffect(int mode);
    // After `waitTime` seconds of scaled time (at once for 0 or less), `action`.
    engine::TaskHandle WaitFor(float waitTime, std::function<void()> action);

    int Mode() const { return _mode; }
    bool HasParticlePool(Effect_Particle_Type type) const;
    bool HasAnimationPool(Effect_Animation_Type type) const;
    bool HasAnimatorPool(Effect_Animator_Type type) const;
    // Objects in the pool of the type (0 without one).
    int ParticlePoolSize(Effect_Particle_Type type) const;
    // Pools of all three kinds.
    int PoolCount() const;
    bool IsLoadingBundles() const;
    engine::Subject<SCENE_TYPE>& sceneEffectsReady() { return _sceneEffectsReady; }

    // ---- Show operations: effects at a point ----
    PoolableParticle* ShowParticleEffect(Effect_Particle_Type type, engine::Vector3 position);
    PoolableParticle* ShowParticleEffect(Effect_Particle_Type type, engine::Vector3 position, float scale);
    void AttackHitEffect(engine::Vector3 position);
    void SkillHitEffect(engine::Vector3 position);
    void BombInfluenceEffect(engine::Vector3 position);
    void GetCoinEffect(engine::Vector3 position);
    void GetCoinEffect_StageBase(engine::Vector3 position);
    void GetMailBoxEffect(engine::Vector3 position);
    void GetDiamondEffect(engine::Vector3 position);
    void ShowShellCollisionEffect(bool isCollision, engine::Vector3 position);
    void ShowBlockDownEffect(engine::Vector3 position, float scale, engine::Color lineColor);
    void ShowBlockDownGuideEffect(engine::Vector3 position, float scale, bool isWin);
    void ShowSubSkillLineColorChange(engine::Vector3 position, float scale);
    void BreakBrick(engine::Vector3 position);
    // ANI_BOMB_DESTROY for 1003 (HelpFlower), nothing for another type.
    void GetAnimation(engine::Vector3 position, float scale, std::int32_t type);
    // ANI_HIDDEN_COIN_FIND for 2001 (SpecialBigCoin), nothing for another.
    void GetAnimator(engine::Vector3 position, float scale, std::int32_t type);
    void ShowSkillActiveEffect(float scale, float duration, engine::Vector3 position);
    void ShowSkillActionEffect(float scale, engine::Vector3 position);

    // ---- Breaks and arrivals ----
    void BreakBlock(PuxGameBaseObj& piece, proto::BlockType blockType, const PuxUpdateBreak* record);
    void BreakBlock(engine::Transform* target, proto::BlockType blockType, proto::ColorType color,
                    const PuxUpdateBreak* record);
    void BreakStatus(engine::Vector3 position, proto::BlockStatus status, proto::ColorType color);
    PoolableEffect* ShowSkillBreakEffect(engine::Vector3 position, std::int32_t rewardType, proto::BlockType blockType);
    PoolableEffect* ShowBreakEffectByItem(engine::Vector3 position, std::int32_t itemCode, proto::BlockType blockType);
    void GetBlockEffect(engine::Vector3 position, std::int32_t code);
    PoolableEffect* ShowSkillEffect(engine::Vector3 position, std::int32_t rewardType,
                                    proto::CharacterCode useSkillCharacter, float scale, std::int32_t param,
                                    bool playSound);

    // ---- Trails ----
    // The trail's end record is kept by the trail object: a flat `callBack`
    // makes the trail without an allocation.
    void ShowBlockTrail(std::int32_t code, engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime,
                        engine::FlatCall callBack, engine::Sprite spr = {});
    void ShowLastBonusTrail(engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime,
                            std::function<void()> callBack);
    void ShowSkillShotTrail(engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime,
                            std::function<void()> action, bool showHitEff);
    void ShowAttackShotTrail(std::int32_t attackLine, bool isDefense, engine::Vector3 start, engine::Vector3 end,
                             float waitTime, float animTime, std::function<void()> action, float slop,
                             engine::Sprite spr = {});
    void ShowTrailCoin(engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime,
                       std::function<void()> action);
    void ShowGetMailBoxTrail(engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime,
                             std::function<void()> action);
    void ShowAddPillOrTimeTrail(engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime,
                                std::function<void()> callBack, engine::Sprite spr = {});
    void ShowTrailUseDiamond(engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime,
                             std::function<void()> action);
    PoolableParticle* ShowParticleTrail(Effect_Particle_Type type, engine::Vector3 start, engine::Vector3 end,
                                        float waitTime, float animTime, std::function<void()> action, float slop);

    // The defence shot's second leg ends here.
    static constexpr engine::Vector3 kDefenseEnd{0.0f, 725.0f, 0.0f};

    // Set in the template.
    engine::Ref<engine::Transform> trPool;
    std::vector<engine::Ref<PoolableParticle>> particleEffect;
    std::vector<engine::Ref<PoolableAnimation>> animationEffect;
    std::vector<engine::Ref<PoolableAnimator>> animatorEffect;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    friend struct EffectLoading;

    void OnMainScene(SCENE_TYPE scene);
    void StartBundleLoading(int mode);
    void StopBundleLoading();
    void OnLoadingEnded();
    void NotifyReady();
    // The effect layer, or none before the first InitEffect.
    engine::Transform* Layer() const { return _trEffect.Get(); }
    // A one-leg trail of `obj` under `parent` with a picture; nothing when
    // `obj` is none (the caller's failure path runs instead).
    void Trail(PoolableEffect& obj, engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime,
               PoolableEffect::TrailEnd onEnd, engine::Transform* parent, float slop, const engine::Sprite& spr);
    // A one-leg trail of the type's next particle whose end runs `action`,
    // then `atEnd` on the manager while it lives; `action` alone, at once,
    // when the type has no pool.
    void ParticleTrailThen(Effect_Particle_Type type, engine::Vector3 start, engine::Vector3 end, float waitTime,
                           float animTime, std::function<void()> action,
                           std::function<void(PuxEffectManager&, engine::Vector3 end)> atEnd,
                           engine::Transform* parent, float slop, const engine::Sprite& spr);
    void PlaySound(const std::string& key, SOUND_DATA_TYPE type) const;
    // Grows the type's pool to its preload count, if both exist.
    void FillParticlePool(int type);

    std::optional<EffectManagerServices> _services;
    // Preload counts by particle type.
    std::map<int, int> _preloadCounts;
    std::map<int, std::unique_ptr<Pool<PoolableParticle>>> _dicParticlePool;
    std::map<int, std::unique_ptr<Pool<PoolableAnimation>>> _dicAnimationPool;
    std::map<int, std::unique_ptr<Pool<PoolableAnimator>>> _dicAnimatorPool;
    engine::Ref<engine::Transform> _trEffect;
    engine::TaskHandle _coLoadParticle;
    engine::TaskHandle _coLoadAnimation;
    engine::TaskHandle _coLoadAnimator;
    int _loadsRunning = 0;
    bool _changingMode = false;
    int _mode = kNoEffectMode;
    std::optional<SCENE_TYPE> _lastScene;
    // The last main scene whose pools are still being loaded.
    std::optional<SCENE_TYPE> _pendingScene;
    engine::Subject<SCENE_TYPE> _sceneEffectsReady;

    static inline engine::Ref<PuxEffectManager> _instance;
};

}  // namespace tavor
