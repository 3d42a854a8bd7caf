/*
 * Keeps the effect pools in step with the main scene and hands out their objects. A scene enters
 * at OnMainScene, which swaps pools when the mode changes; the bundle loads then run as three
 * coroutines over frames, and the last to end has NotifyReady announce the scene. EffectLoading
 * holds the steps the kinds share as templates, and its Kind specializations supply what differs.
 * The pool maps, _loadsRunning and _pendingScene tie these steps together, so a load that is
 * stopped must also be taken out of the count.
 */
#include "skills/effects/PuxEffectManager.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"

namespace tavor {

// The three kinds side by side: their type enumerations, table rows, built-in
// lists, pool maps and bundles.
struct EffectLoading {
    // Declared without a body, so using a pooled type that has no specialization below fails to
    // compile.
    template <class Obj>
    struct Kind;

    // The table row of a type; the empty row without a table.
    template <class Obj>
    static auto Row(const PuxEffectManager& m, int type) {
        using K = Kind<Obj>;
        // Both the hook and the table it returns may be missing; the callers then get a
        // value-initialized row and need no null check of their own.
        const GlobalTable* table = m.Services().table ? m.Services().table() : nullptr;
        return table != nullptr ? K::Row(*table, static_cast<typename K::Type>(type)) : typename K::RowData{};
    }
    // The row's flag of a mode (no other mode has one).
    template <class Row>
    static bool Flag(const Row& row, int mode) {
        switch (static_cast<EFFECT_USE_MODE>(mode)) {
            case EFFECT_USE_MODE::COMMON: return row.UsedIn(proto::GAME_MODE_NONE);
            case EFFECT_USE_MODE::SINGLE: return row.UsedIn(proto::GAME_MODE_SINGLE);
            case EFFECT_USE_MODE::MULTI: return row.UsedIn(proto::GAME_MODE_MULTI);
            default: return false;
        }
    }

    // Pairs table rows with built-in templates by name: for each type that the mode uses, the
    // first live template whose object name equals the row's file name supplies the pool. Later
    // templates of that name are not looked at.
    template <class Obj>
    static void AddBuiltIn(PuxEffectManager& m, int mode) {
        using K = Kind<Obj>;
        auto& pools = K::Pools(m);
        const auto& templates = K::Templates(m);
        if (templates.empty()) return;
        for (int type = 0; type < K::kCount; ++type) {
            const auto row = Row<Obj>(m, type);
            if (row.EFFECT_FILE_NAME.empty() || !Flag(row, mode)) continue;
            for (const engine::Ref<Obj>& entry : templates) {
                Obj* tmpl = entry.Get();
                if (tmpl == nullptr || tmpl->gameObject().name() != row.EFFECT_FILE_NAME) continue;
                // A pool that outlived the mode change, its row being Common, stays with its
                // objects and is not built twice.
                if (!pools.contains(type)) {
                    // Only built-in templates are switched off; AddLoaded leaves a bundle's asset
                    // as it is.
                    tmpl->gameObject().SetActive(false);
                    pools.emplace(type, std::make_unique<Pool<Obj>>(tmpl, m.trPool.Get(), 0, false));
                    Added<Obj>(m, type);
                }
                break;
            }
        }
    }

    // The template a bundle load asks for next: empty to pass the type over.
    template <class Obj>
    static std::string FileToLoad(PuxEffectManager& m, int type, int mode) {
        // Asked when the type's turn comes, not once for the whole list, so a type that already
        // has a pool, built-in ones included, costs no request.
        const auto row = Row<Obj>(m, type);
        // An empty name would ask the bundle for all its assets.
        if (row.EFFECT_FILE_NAME.empty() || !Flag(row, mode) || Kind<Obj>::Pools(m).contains(type)) return {};
        return row.EFFECT_FILE_NAME;
    }
    template <class Obj>
    static std::unique_ptr<EffectTemplateRequest> Request(const PuxEffectManager& m, const std::string& file) {
        // Without a loader the request is null, and LoadKind passes the type over.
        return m.Services().loadTemplate ? m.Services().loadTemplate(file, Kind<Obj>::kBundle) : nullptr;
    }
    // The loaded template's pool, unless the type got one meanwhile.
    template <class Obj>
    static void AddLoaded(PuxEffectManager& m, int type, engine::GameObject* asset) {
        // An asset that lacks the kind's component is treated like a failed load: no pool is made.
        Obj* tmpl = asset != nullptr ? asset->GetComponent<Obj>() : nullptr;
        auto& pools = Kind<Obj>::Pools(m);
        if (tmpl == nullptr || pools.contains(type)) return;
        pools.emplace(type, std::make_unique<Pool<Obj>>(tmpl, m.trPool.Get(), 0, false));
        Added<Obj>(m, type);
    }
    // A new particle pool takes the copies asked for before it was built.
    template <class Obj>
    static void Added(PuxEffectManager& m, int type) {
        // Type numbers overlap between kinds: without this test, a new animation pool of type 5
        // would fill the particle pool of type 5.
        if constexpr (std::is_same_v<Obj, PoolableParticle>) m.FillParticlePool(type);
    }
    // LoadKind is a free function and cannot reach the private OnLoadingEnded; this struct, a
    // friend of the manager, can.
    static void Ended(PuxEffectManager& m) { m.OnLoadingEnded(); }

    template <class Obj>
    static Obj* Next(PuxEffectManager& m, int type) {
        auto& pools = Kind<Obj>::Pools(m);
        const auto it = pools.find(type);
        if (it == pools.end()) return nullptr;
        Obj* obj = it->second->GetNext();
        // A reused object may still hold the value of its last use, which must not reach the next
        // one.
        if (obj != nullptr) obj->delayTrailSound = nullptr;
        return obj;
    }

    // Destroys the pools of rows without `Common`.
    template <class Obj>
    static void DropUncommon(PuxEffectManager& m) {
        auto& pools = Kind<Obj>::Pools(m);
        for (auto it = pools.begin(); it != pools.end();) {
            if (Row<Obj>(m, it->first).Common) {
                ++it;
                continue;
            }
            // The pooled objects go first, then erase frees the pool itself. It returns the next
            // entry, since an erased iterator can no longer be advanced.
            it->second->DestroyObject();
            it = pools.erase(it);
        }
    }

    // Spares no row, Common or not, so it needs no table to decide.
    template <class Obj>
    static void DropAll(PuxEffectManager& m) {
        auto& pools = Kind<Obj>::Pools(m);
        for (auto& [type, pool] : pools) pool->DestroyObject();
        pools.clear();
    }
};

template <>
struct EffectLoading::Kind<PoolableParticle> {
    using Type = Effect_Particle_Type;
    using RowData = EffectParticleData;
    // Bounds the type loops of AddBuiltIn and LoadKind. A type numbered at or above it is never
    // visited and gets no pool, so the count must grow with the enumeration; the same holds for
    // the other two kinds.
    static constexpr int kCount = PuxEffectManager::kParticleTypes;
    static constexpr const char* kBundle = PuxEffectManager::PARTICLE_BUNDLE_NAME;
    static RowData Row(const GlobalTable& t, Type type) { return t.GetEffectParticleData(type); }
    static auto& Pools(PuxEffectManager& m) { return m._dicParticlePool; }
    static const auto& Templates(const PuxEffectManager& m) { return m.particleEffect; }
};

template <>
struct EffectLoading::Kind<PoolableAnimation> {
    using Type = Effect_Animation_Type;
    using RowData = EffectAnimationData;
    static constexpr int kCount = PuxEffectManager::kAnimationTypes;
    static constexpr const char* kBundle = PuxEffectManager::ANIMATION_BUNDLE_NAME;
    static RowData Row(const GlobalTable& t, Type type) { return t.GetEffectAnimationData(type); }
    static auto& Pools(PuxEffectManager& m) { return m._dicAnimationPool; }
    static const auto& Templates(const PuxEffectManager& m) { return m.animationEffect; }
};

template <>
struct EffectLoading::Kind<PoolableAnimator> {
    using Type = Effect_Animator_Type;
    using RowData = EffectAnimatorData;
    static constexpr int kCount = PuxEffectManager::kAnimatorTypes;
    static constexpr const char* kBundle = PuxEffectManager::ANIMATOR_BUNDLE_NAME;
    static RowData Row(const GlobalTable& t, Type type) { return t.GetEffectAnimatorData(type); }
    static auto& Pools(PuxEffectManager& m) { return m._dicAnimatorPool; }
    static const auto& Templates(const PuxEffectManager& m) { return m.animatorEffect; }
};

namespace {

// One kind's bundle templates for the mode, one request at a time. (A free
// function: clang 14 cannot emit a coroutine member under the sanitizers.)
template <class Obj>
engine::Task LoadKind(PuxEffectManager* m, int mode) {
    for (int type = 0; type < EffectLoading::Kind<Obj>::kCount; ++type) {
        const std::string file = EffectLoading::FileToLoad<Obj>(*m, type, mode);
        if (file.empty()) continue;
        // KeepWaiting is asked before the first wait, so a request that is already done costs no
        // frame. A kind with nothing to load therefore ends without suspending at all.
        std::unique_ptr<EffectTemplateRequest> request = EffectLoading::Request<Obj>(*m, file);
        if (!request) continue;
        while (request->KeepWaiting()) co_await engine::NextFrame();
        EffectLoading::AddLoaded<Obj>(*m, type, request->Asset());
    }
    // Reached even when nothing was loaded or every request failed. Without it the count would
    // stay above zero and the scene would never be announced.
    EffectLoading::Ended(*m);
}

// The action is taken by value so that it lives in the coroutine's frame; the caller's own is gone
// by the time the wait ends.
engine::Task WaitThen(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    if (action) action();
}

}  // namespace

void EffectManagerServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("table", table)
        .Need("watchMainScene", watchMainScene)
        .Need("loadTemplate", loadTemplate)
        .Need("gameMode", gameMode);
}

// Written out because the pool maps hold unique_ptr and cannot be copied. Members not listed here
// start at their defaults, so a copy has no mode, scene, preload counts or running loads.
PuxEffectManager::PuxEffectManager(const PuxEffectManager& other)
    : GameEffectBase(other),
      HookOwner(other),
      trPool(other.trPool),
      particleEffect(other.particleEffect),
      animationEffect(other.animationEffect),
      animatorEffect(other.animatorEffect),
      _services(other._services) {}

const EffectManagerServices& PuxEffectManager::Services() const {
    // The two reference members must name something, so silent roles fill them. The hooks stay
    // empty, which is why the code here tests a hook before calling it.
    static const EffectManagerServices unset{.sounds = NoSounds(), .tutorials = NoTutorials()};
    return _services ? *_services : unset;
}

PuxEffectManager* PuxEffectManager::Inst() { return _instance.Get(); }

void PuxEffectManager::OnCopied(const engine::CopyMap& map) { trPool = Remap(map, trPool); }

void PuxEffectManager::Awake() {
    // The first manager to wake stays the instance; a second one does not replace it while it is
    // there.
    if (!_instance) _instance = engine::Ref<PuxEffectManager>(this);
}

void PuxEffectManager::Start() {
    // The hook is read once, here: services installed after Start begin no watch.
    if (!Services().watchMainScene) return;
    // The callback holds a bare `this`, so the subscription is tied to the manager's lifetime.
    Services().watchMainScene([this](SCENE_TYPE scene) { OnMainScene(scene); }).AddTo(lifetime());
}

void PuxEffectManager::OnDestroy() {
    // Only the registered manager clears the entry, so destroying a second one leaves the first
    // reachable.
    if (_instance.RefersTo(this)) _instance.Reset();
}

void PuxEffectManager::InitEffect(engine::Transform* effectParent) { _trEffect = engine::Ref<engine::Transform>(effectParent); }

PoolableParticle* PuxEffectManager::GetParticle(Effect_Particle_Type type) {
    return EffectLoading::Next<PoolableParticle>(*this, static_cast<int>(type));
}

PoolableAnimation* PuxEffectManager::GetAnimation(Effect_Animation_Type type) {
    return EffectLoading::Next<PoolableAnimation>(*this, static_cast<int>(type));
}

PoolableAnimator* PuxEffectManager::GetAnimator(Effect_Animator_Type type) {
    return EffectLoading::Next<PoolableAnimator>(*this, static_cast<int>(type));
}

void PuxEffectManager::PreloadEffectObject(Effect_Particle_Type type, int count) {
    if (count <= 0) return;
    int& wanted = _preloadCounts[static_cast<int>(type)];
    // Requests do not add up and never lower the count: 5 and then 3 keeps 5.
    wanted = std::max(wanted, count);
    FillParticlePool(static_cast<int>(type));
}

void PuxEffectManager::FillParticlePool(int type) {
    const auto wanted = _preloadCounts.find(type);
    const auto pool = _dicParticlePool.find(type);
    // Reached from both sides, a preload request and a newly built pool. Whichever comes first
    // leaves here, because the other half is missing, and the later one does the filling.
    if (wanted == _preloadCounts.end() || pool == _dicParticlePool.end() || pool->second->Count() >= wanted->second)
        return;
    // Taken in use one after another, so each take finds no free copy and adds one.
    std::vector<engine::Ref<PoolableParticle>> taken;
    // Busy copies are not taken, so the pool can pass the count: with 2 copies, 1 of them busy,
    // and 5 wanted, the takes use the free one and add four, which makes 6.
    for (int i = 0; i < wanted->second; ++i) {
        PoolableParticle* obj = GetParticle(static_cast<Effect_Particle_Type>(type));
        if (obj == nullptr) break;
        obj->SetIsUsing(true);
        taken.emplace_back(obj);
    }
    // Released only after the last take; freeing each at once would let the next take return the
    // same copy.
    for (const auto& obj : taken) {
        if (PoolableParticle* o = obj.Get()) o->SetIsUsing(false);
    }
    // Room in the effect layer for every preloaded copy playing at once.
    if (engine::Transform* layer = Layer()) layer->ReserveChildren(layer->children().capacity() + taken.size());
}

void PuxEffectManager::ResetManager() {
    _mode = kNoEffectMode;
    _preloadCounts.clear();
    // A load still running would pool templates for a mode that is gone.
    StopBundleLoading();
    EffectLoading::DropAll<PoolableParticle>(*this);
    EffectLoading::DropAll<PoolableAnimation>(*this);
    EffectLoading::DropAll<PoolableAnimator>(*this);
    // Done after the pools are gone, since pools built by AddLoaded copy templates that came from
    // these bundles.
    if (Services().unloadBundle) {
        for (const char* bundle : {PARTICLE_BUNDLE_NAME, ANIMATION_BUNDLE_NAME, ANIMATOR_BUNDLE_NAME}) {
            Services().unloadBundle(bundle);
        }
    }
    // The next main scene rebuilds, even the one shown last.
    _lastScene.reset();
    // A scene still waiting for its loads is dropped without being announced.
    _pendingScene.reset();
}

void PuxEffectManager::DestroyEffect() {
    EffectLoading::DropUncommon<PoolableParticle>(*this);
    EffectLoading::DropUncommon<PoolableAnimation>(*this);
    EffectLoading::DropUncommon<PoolableAnimator>(*this);
    StopBundleLoading();
}

void PuxEffectManager::AddEffect(int mode) {
    EffectLoading::AddBuiltIn<PoolableParticle>(*this, mode);
    EffectLoading::AddBuiltIn<PoolableAnimation>(*this, mode);
    EffectLoading::AddBuiltIn<PoolableAnimator>(*this, mode);
    // The built-in pools are in place by now, so the bundles are asked only for types still
    // without one. When the event is not cleared no load starts, and OnMainScene can announce the
    // scene at once.
    if (Services().tutorials.IsClearedInLoginTable(kDownloadTutorialEvent)) StartBundleLoading(mode);
}

void PuxEffectManager::OnMainScene(SCENE_TYPE scene) {
    // An empty _lastScene equals no scene, so the first value, or the first after ResetManager,
    // passes.
    if (_lastScene == scene) return;
    _lastScene = scene;
    // There is one slot: a scene that arrives while loads run replaces the one waiting, and only
    // the newer is announced.
    _pendingScene = scene;
    if (const std::optional<EFFECT_USE_MODE> mode = EffectModeOfScene(scene)) {
        const int value = static_cast<int>(*mode);
        if (value != _mode) {
            // Loads that end at once are told after the mode is taken.
            _changingMode = true;
            DestroyEffect();
            AddEffect(value);
            _mode = value;
            _changingMode = false;
        }
    }
    // Covers a kept mode, a scene without a mode, and loads that ended inside AddEffect. Otherwise
    // the last load to end announces the scene.
    if (!IsLoadingBundles()) NotifyReady();
}

void PuxEffectManager::StartBundleLoading(int mode) {
    StopBundleLoading();
    // Tasks cannot run on an inactive object. The count stays 0, so nobody waits for loads that
    // never started.
    if (!gameObject().activeInHierarchy()) return;
    // Counted before the starts: a load that ends at once counts itself off.
    _loadsRunning = 3;
    _coLoadParticle = StartTask(LoadKind<PoolableParticle>(this, mode));
    _coLoadAnimation = StartTask(LoadKind<PoolableAnimation>(this, mode));
    _coLoadAnimator = StartTask(LoadKind<PoolableAnimator>(this, mode));
}

void PuxEffectManager::StopBundleLoading() {
    for (engine::TaskHandle* load : {&_coLoadParticle, &_coLoadAnimation, &_coLoadAnimator}) {
        if (load->valid()) StopTask(*load);
        *load = {};
    }
    // A stopped load never reaches its Ended call, so the count is cleared here for all three.
    _loadsRunning = 0;
}

void PuxEffectManager::OnLoadingEnded() {
    // The count goes 3, 2, 1, 0, and only the last load announces. If all three end inside
    // AddEffect, _changingMode holds the announcement back and OnMainScene makes it once _mode is
    // set.
    if (_loadsRunning > 0 && --_loadsRunning == 0 && !_changingMode) NotifyReady();
}

bool PuxEffectManager::IsLoadingBundles() const { return _loadsRunning > 0; }

void PuxEffectManager::NotifyReady() {
    if (!_pendingScene) return;
    const SCENE_TYPE scene = *_pendingScene;
    // Emptied before OnNext, so a subscriber that brings in another scene does not have its
    // pending value wiped afterwards, and this scene is told once.
    _pendingScene.reset();
    _sceneEffectsReady.OnNext(scene);
}

// An empty handle means there is nothing left to stop: the action, if there was one, ran inside
// this call.
engine::TaskHandle PuxEffectManager::WaitFor(float waitTime, std::function<void()> action) {
    if (waitTime <= 0 || !gameObject().activeInHierarchy()) {
        if (action) action();
        return {};
    }
    return StartTask(WaitThen(waitTime, std::move(action)));
}

bool PuxEffectManager::HasParticlePool(Effect_Particle_Type type) const {
    return _dicParticlePool.contains(static_cast<int>(type));
}
bool PuxEffectManager::HasAnimationPool(Effect_Animation_Type type) const {
    return _dicAnimationPool.contains(static_cast<int>(type));
}
bool PuxEffectManager::HasAnimatorPool(Effect_Animator_Type type) const {
    return _dicAnimatorPool.contains(static_cast<int>(type));
}

int PuxEffectManager::ParticlePoolSize(Effect_Particle_Type type) const {
    const auto it = _dicParticlePool.find(static_cast<int>(type));
    return it == _dicParticlePool.end() ? 0 : it->second->Count();
}

int PuxEffectManager::PoolCount() const {
    return static_cast<int>(_dicParticlePool.size() + _dicAnimationPool.size() + _dicAnimatorPool.size());
}

void PuxEffectManager::PlaySound(const std::string& key, SOUND_DATA_TYPE type) const {
    // Works before SetServices as well, because Services then supplies the silent sounds.
    Services().sounds.Play(key, type, SOUND_PLAY_TYPE::Once);
}

}  // namespace tavor
