// The effect manager's pools: built for the main scene's effect mode from
// the built-in templates and, once the download tutorial is cleared, from
// the bundles; kept, dropped and rebuilt as the mode changes and the game
// restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skills/effects/EffectFixture.h"
#include "skills/effects/EffectUseMode.h"

namespace tavor::testing {
namespace {

using P = Effect_Particle_Type;
using A = Effect_Animation_Type;
using S = SCENE_TYPE;

TEST(EffectUseModeTest, TheMainSceneSetsTheModeOrKeepsIt) {
    // An empty optional means the scene says nothing about effects, so the manager keeps the mode
    // it already has. That differs from a reset, which puts the mode back to kNoEffectMode.
    const std::vector<std::pair<S, std::optional<EFFECT_USE_MODE>>> cases = {
        {S::NONE, std::nullopt},          {S::LoginScene, std::nullopt},
        {S::LobbyScene, EFFECT_USE_MODE::COMMON}, {S::BuddyPopup, std::nullopt},
        {S::ScoutPopup, std::nullopt},    {S::PuxsGameScene, EFFECT_USE_MODE::SINGLE},
        {S::PuxmMainScene, EFFECT_USE_MODE::MULTI}, {S::PuxmGameScene, EFFECT_USE_MODE::MULTI},
        {S::Cutscene, std::nullopt},
    };
    for (const auto& [scene, mode] : cases) EXPECT_EQ(EffectModeOfScene(scene), mode) << static_cast<int>(scene);
    // The name function takes an int, so it can also name kNoEffectMode, which the optional in the
    // table above never holds.
    EXPECT_EQ(EffectUseModeName(kNoEffectMode), "none");
    EXPECT_EQ(EffectUseModeName(static_cast<int>(EFFECT_USE_MODE::MULTI)), "MULTI");
}

// Base for the pool tests. SetUp fills the rows and built-in templates before a test calls
// MakeManager, and a test that needs further rows adds them before that call too.
class PuxEffectManagerTest : public EffectTest {
protected:
    // Rows of three kinds of type: common (coins), single only (virus
    // break), multi only (attack hit), single and multi (pill break), and an
    // animation and the animator for single play; each with a template.
    void SetUp() override {
        EffectTest::SetUp();
        // The three flags are common, single and multi, in that order. A coin row with common set
        // is pooled in each mode: its multi flag is false, yet its pool is still there after a
        // change to multi play.
        Row(P::GNB_COIN_GET_EFFECT, true, true, false);
        Row(P::VIRUS_BREAK, false, true, false);
        Row(P::ATTACK_HIT_EFFECT, false, false, true);
        Row(P::PILL_BREAK, false, true, true);
        Row(A::ANI_BRICK_BREAK, false, true, true);
        Row(Effect_Animator_Type::ANI_HIDDEN_COIN_FIND, false, true, false);
        // The templates carry the type's own name, which is what a row without a file name
        // argument is matched by. Rows that pass a fifth argument are matched by that text
        // instead.
        for (P type : {P::GNB_COIN_GET_EFFECT, P::VIRUS_BREAK, P::ATTACK_HIT_EFFECT, P::PILL_BREAK}) {
            builtInParticles.emplace_back(ParticleTemplate(std::string(EffectParticleTypeName(type))));
        }
        builtInAnimations.emplace_back(AnimationTemplate("ANI_BRICK_BREAK"));
        builtInAnimators.emplace_back(AnimatorTemplate("ANI_HIDDEN_COIN_FIND"));
    }
    // The pools that exist, by type name.
    std::vector<std::string> Pools(const PuxEffectManager& m) const {
        // The result follows the enum order within a kind, with particles first, then animations,
        // then the animator. Expected lists must be written in that order, whatever order the
        // pools were built in. A pool of an animator type other than ANI_HIDDEN_COIN_FIND would
        // not show up here; PoolCount would tell.
        std::vector<std::string> names;
        for (int i = 0; i < PuxEffectManager::kParticleTypes; ++i) {
            if (m.HasParticlePool(static_cast<P>(i))) names.emplace_back(EffectParticleTypeName(static_cast<P>(i)));
        }
        for (int i = 0; i < PuxEffectManager::kAnimationTypes; ++i) {
            if (m.HasAnimationPool(static_cast<A>(i))) names.emplace_back(EffectAnimationTypeName(static_cast<A>(i)));
        }
        if (m.HasAnimatorPool(Effect_Animator_Type::ANI_HIDDEN_COIN_FIND)) names.emplace_back("ANI_HIDDEN_COIN_FIND");
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(PuxEffectManagerTest, EachMainSceneBuildsThePoolsOfItsModeAndCommonPoolsSurvive) {
    PuxEffectManager* m = MakeManager();
    EXPECT_EQ(m->Mode(), kNoEffectMode) << "the login scene has no mode";
    EXPECT_EQ(m->PoolCount(), 0);
    EXPECT_EQ(PuxEffectManager::Inst(), m);

    mainScene.SetValue(S::LobbyScene);
    EXPECT_EQ(m->Mode(), static_cast<int>(EFFECT_USE_MODE::COMMON));
    EXPECT_EQ(Pools(*m), Names{"GNB_COIN_GET_EFFECT"});
    // A coin effect of the lobby, still playing when the mode changes.
    PoolableParticle* coin = m->ShowParticleEffect(P::GNB_COIN_GET_EFFECT, {0, 0, 0});
    ASSERT_NE(coin, nullptr);

    mainScene.SetValue(S::PuxsGameScene);
    EXPECT_EQ(Pools(*m), (Names{"VIRUS_BREAK", "PILL_BREAK", "GNB_COIN_GET_EFFECT", "ANI_BRICK_BREAK",
                                "ANI_HIDDEN_COIN_FIND"}));
    // The one entry is the copy shown in the lobby. A pool dropped and built again by the mode
    // change would be empty and report 0.
    EXPECT_EQ(m->ParticlePoolSize(P::GNB_COIN_GET_EFFECT), 1) << "the common pool kept its copy";
    PoolableParticle* virus = m->ShowParticleEffect(P::VIRUS_BREAK, {0, 0, 0});
    ASSERT_NE(virus, nullptr);
    // The raw pointer must not be read once its pool is gone, so a weak handle is taken while the
    // object lives. It turns false when the object is destroyed.
    engine::Ref<PoolableParticle> virusRef(virus);

    // Going from single to multi drops VIRUS_BREAK and the hidden coin animator, which lack the
    // multi flag. PILL_BREAK and ANI_BRICK_BREAK have both flags and stay in the list, and
    // ATTACK_HIT_EFFECT joins it.
    mainScene.SetValue(S::PuxmMainScene);
    EXPECT_EQ(Pools(*m), (Names{"PILL_BREAK", "ATTACK_HIT_EFFECT", "GNB_COIN_GET_EFFECT", "ANI_BRICK_BREAK"}));
    Frame();
    EXPECT_FALSE(virusRef) << "a dropped pool's objects are destroyed with it, in use or not";
    EXPECT_TRUE(coin->IsUsing());

    // Back to the lobby: only the common pool stays.
    mainScene.SetValue(S::LobbyScene);
    EXPECT_EQ(Pools(*m), Names{"GNB_COIN_GET_EFFECT"});
    // Readiness is told for the login scene as well, although it has no mode and builds nothing.
    // With no bundles to load, each notice comes without waiting for a frame, and the second lobby
    // visit is told again.
    EXPECT_EQ(ready, (std::vector<S>{S::LoginScene, S::LobbyScene, S::PuxsGameScene, S::PuxmMainScene,
                                     S::LobbyScene}));
}

TEST_F(PuxEffectManagerTest, ScenesOfTheSameModeOrWithoutOneTouchNoPool) {
    PuxEffectManager* m = MakeManager();
    mainScene.SetValue(S::PuxsGameScene);
    // GetParticle hands out a copy without marking it in use. The copy therefore stays free, which
    // is why the same pointer can be expected again further down.
    PoolableParticle* first = m->GetParticle(P::VIRUS_BREAK);
    ASSERT_NE(first, nullptr);
    engine::Ref<PoolableParticle> kept(first);
    // Stage to stage passes through scenes without a mode.
    for (S scene : {S::Cutscene, S::ScoutPopup, S::NONE, S::PuxsGameScene, S::BuddyPopup, S::PuxsGameScene}) {
        // Cutscene, ScoutPopup, NONE and BuddyPopup leave the mode at SINGLE, so each return to
        // PuxsGameScene finds the mode it wants already set. If a scene without a mode cleared it,
        // the return would count as a change and replace the pools.
        mainScene.SetValue(scene);
        Frame();
        EXPECT_EQ(m->Mode(), static_cast<int>(EFFECT_USE_MODE::SINGLE));
    }
    EXPECT_TRUE(kept);
    EXPECT_EQ(m->GetParticle(P::VIRUS_BREAK), first) << "the same pool, its copy free";
    EXPECT_EQ(m->ParticlePoolSize(P::VIRUS_BREAK), 1);

    // The versus lobby and game share a mode.
    mainScene.SetValue(S::PuxmMainScene);
    PoolableParticle* hit = m->GetParticle(P::ATTACK_HIT_EFFECT);
    mainScene.SetValue(S::PuxmGameScene);
    EXPECT_EQ(m->GetParticle(P::ATTACK_HIT_EFFECT), hit);
}

TEST_F(PuxEffectManagerTest, OnlyTypesInsideTheirKindsRangeHavePools) {
    // Rows and templates for the markers too: still no pool.
    Row(P::NONE, true, true, true, "PT_NONE");
    Row(P::MAX, true, true, true, "PT_MAX");
    Row(A::MAX, true, true, true, "AN_MAX");
    Row(Effect_Animator_Type::MAX, true, true, true, "AT_MAX");
    builtInParticles.emplace_back(ParticleTemplate("PT_NONE"));
    builtInParticles.emplace_back(ParticleTemplate("PT_MAX"));
    builtInAnimations.emplace_back(AnimationTemplate("AN_MAX"));
    builtInAnimators.emplace_back(AnimatorTemplate("AT_MAX"));
    PuxEffectManager* m = MakeManager();
    mainScene.SetValue(S::PuxsGameScene);
    EXPECT_EQ(m->GetParticle(P::NONE), nullptr);
    EXPECT_EQ(m->GetParticle(P::MAX), nullptr);
    // A value below zero lies outside the 0 to kParticleTypes range that pools are kept for. It
    // must give null like the markers do, not reach into the pools with a negative index.
    EXPECT_EQ(m->GetParticle(static_cast<P>(-2)), nullptr);
    EXPECT_EQ(m->GetAnimation(A::NONE), nullptr);
    EXPECT_EQ(m->GetAnimation(A::MAX), nullptr);
    EXPECT_EQ(m->GetAnimator(Effect_Animator_Type::NONE), nullptr);
    EXPECT_EQ(m->GetAnimator(Effect_Animator_Type::MAX), nullptr);
    EXPECT_NE(m->GetAnimator(Effect_Animator_Type::ANI_HIDDEN_COIN_FIND), nullptr);
    // The five are the coin, virus break and pill break particles, the brick break animation and
    // the hidden coin animator. ATTACK_HIT_EFFECT is multi only, and the four marker rows add
    // nothing even though their templates exist.
    EXPECT_EQ(m->PoolCount(), 5);
}

TEST_F(PuxEffectManagerTest, ARowWithoutATemplateOrFileNameHasNoPool) {
    Row(P::BUBBLE_BREAK, false, true, false, "PT_MISSING");
    Row(P::SHELL_GET, false, true, false, "");
    PuxEffectManager* m = MakeManager();
    mainScene.SetValue(S::PuxsGameScene);
    EXPECT_FALSE(m->HasParticlePool(P::BUBBLE_BREAK));
    EXPECT_FALSE(m->HasParticlePool(P::SHELL_GET));
    // Showing a type without a pool gives null, so callers have to check the result before they
    // use it.
    EXPECT_EQ(m->ShowParticleEffect(P::BUBBLE_BREAK, {0, 0, 0}), nullptr);
}

TEST_F(PuxEffectManagerTest, HandedOutObjectsLoseTheirTrailSound) {
    PuxEffectManager* m = MakeManager();
    mainScene.SetValue(S::PuxsGameScene);
    PoolableParticle* obj = m->GetParticle(P::VIRUS_BREAK);
    obj->delayTrailSound = [] {};
    // The copy was never marked in use, so the second call returns the same object. This check
    // makes the next one meaningful: the sound was cleared on that object, not merely absent from
    // a fresh copy. Otherwise a callback set for one use would carry over into the next.
    EXPECT_EQ(m->GetParticle(P::VIRUS_BREAK), obj);
    EXPECT_FALSE(obj->delayTrailSound);
}

// ---- Bundles -----------------------------------------------------------------------------

class PuxEffectBundleTest : public PuxEffectManagerTest {
protected:
    // The base rows and built-in templates come first, and the bundle assets are laid over them.
    // VIRUS_BREAK ends up in both places, which lets the tests see which source wins.
    void SetUp() override {
        PuxEffectManagerTest::SetUp();
        // Bundle-only rows: a single-play bubble break, a common diamond
        // effect, a single-play animation; and a bundle copy of a built-in.
        Row(P::BUBBLE_BREAK, false, true, false);
        Row(P::GNB_DIAMOND_GET_EFFECT, true, true, false);
        Row(A::BAT_TRAIL, false, true, false);
        Bundle(PuxEffectManager::PARTICLE_BUNDLE_NAME, ParticleTemplate("BUBBLE_BREAK")->gameObject());
        Bundle(PuxEffectManager::PARTICLE_BUNDLE_NAME, ParticleTemplate("GNB_DIAMOND_GET_EFFECT")->gameObject());
        Bundle(PuxEffectManager::PARTICLE_BUNDLE_NAME, ParticleTemplate("VIRUS_BREAK")->gameObject());
        Bundle(PuxEffectManager::ANIMATION_BUNDLE_NAME, AnimationTemplate("BAT_TRAIL")->gameObject());
    }
    // Assets are keyed by bundle and object name, for example
    // "poolableeffect.particle/BUBBLE_BREAK". Adding a second asset of the same name to a bundle
    // replaces the first. The map holds a plain pointer to the asset, not a copy.
    void Bundle(const std::string& bundle, engine::GameObject& asset) { bundleAssets[bundle + "/" + asset.name()] = &asset; }
    void RunLoads(PuxEffectManager& m) {
        // The limit of 200 frames turns a load that never ends into a failed check instead of a
        // hang. A failed ASSERT leaves this helper but not the calling test, which carries on with
        // its next line.
        for (int i = 0; i < 200 && m.IsLoadingBundles(); ++i) Frame();
        ASSERT_FALSE(m.IsLoadingBundles());
    }
};

TEST_F(PuxEffectBundleTest, BeforeTheDownloadTutorialOnlyBuiltInTemplatesArePooled) {
    PuxEffectManager* m = MakeManager();
    // The manager's flag lets nothing in: the login's table decides.
    tutorials.clearedByManager = {20400};
    mainScene.SetValue(S::PuxsGameScene);
    // The frames give a request time to appear, so the empty list that follows means none was
    // made, not that it was still to come.
    Frames(20);
    EXPECT_TRUE(requested.empty());
    EXPECT_FALSE(m->HasParticlePool(P::BUBBLE_BREAK));
    EXPECT_TRUE(m->HasParticlePool(P::VIRUS_BREAK));

    // Cleared now: the next change of mode loads the bundles too.
    tutorials.clearedInLoginTable = {20400};
    mainScene.SetValue(S::LobbyScene);
    EXPECT_TRUE(m->IsLoadingBundles());
    EXPECT_EQ(ready.back(), S::PuxsGameScene) << "the lobby is told once its loads end";
    RunLoads(*m);
    EXPECT_EQ(ready.back(), S::LobbyScene);
    EXPECT_EQ(Pools(*m), (Names{"GNB_COIN_GET_EFFECT", "GNB_DIAMOND_GET_EFFECT"}));
    // The list grows over the whole test and is never emptied, so the expectation after the next
    // scene starts with this same entry.
    EXPECT_EQ(requested, (std::vector<std::string>{"poolableeffect.particle/GNB_DIAMOND_GET_EFFECT"}))
        << "the coin effect is built in: not asked for";

    mainScene.SetValue(S::PuxsGameScene);
    RunLoads(*m);
    EXPECT_EQ(Pools(*m), (Names{"VIRUS_BREAK", "PILL_BREAK", "BUBBLE_BREAK", "GNB_COIN_GET_EFFECT",
                                "GNB_DIAMOND_GET_EFFECT", "ANI_BRICK_BREAK", "BAT_TRAIL", "ANI_HIDDEN_COIN_FIND"}));
    // Built-in templates win; the common pools are neither asked for nor
    // built again.
    EXPECT_EQ(requested, (std::vector<std::string>{"poolableeffect.particle/GNB_DIAMOND_GET_EFFECT",
                                                   "poolableeffect.particle/BUBBLE_BREAK",
                                                   "poolableeffect.animation/BAT_TRAIL"}));
    EXPECT_EQ(mostOpen, 1) << "one request at a time per kind";
    // The bundle's own object is the template, not a copy of it.
    PoolableParticle* bubble = m->GetParticle(P::BUBBLE_BREAK);
    ASSERT_NE(bubble, nullptr);
    // One "(Clone)" suffix shows one copy step from the asset to the pooled object. A pool that
    // first copied the asset and then copied that copy would give "BUBBLE_BREAK(Clone)(Clone)".
    EXPECT_EQ(bubble->gameObject().name(), "BUBBLE_BREAK(Clone)");
}

TEST_F(PuxEffectBundleTest, AMissingBundleAssetOrOneWithoutTheKindsComponentGivesNoPool) {
    tutorials.clearedInLoginTable = {20400};
    // The row stays while its asset goes, so the manager asks for it and gets nothing back.
    // SHELL_GET below covers the other failure: an asset of the right name that has an animation
    // component where a particle one is needed.
    bundleAssets.erase("poolableeffect.particle/BUBBLE_BREAK");
    // An animation template where a particle is asked for.
    Bundle(PuxEffectManager::PARTICLE_BUNDLE_NAME, AnimationTemplate("SHELL_GET")->gameObject());
    Row(P::SHELL_GET, false, true, false);
    PuxEffectManager* m = MakeManager();
    mainScene.SetValue(S::PuxsGameScene);
    RunLoads(*m);
    EXPECT_FALSE(m->HasParticlePool(P::BUBBLE_BREAK));
    EXPECT_FALSE(m->HasParticlePool(P::SHELL_GET));
    EXPECT_TRUE(m->HasAnimationPool(A::BAT_TRAIL)) << "the loads go on past a failure";
}

TEST_F(PuxEffectBundleTest, AModeChangeStopsTheLoadsOfTheModeBefore) {
    tutorials.clearedInLoginTable = {20400};
    // With 50 frames to a load, the mode changes after 5 while the first request is still under
    // way. The 200 frames that follow are long enough for a late result to arrive, and it must not
    // build a single-only pool in multi play.
    loadFrames = 50;
    PuxEffectManager* m = MakeManager();
    mainScene.SetValue(S::PuxsGameScene);
    Frames(5);
    mainScene.SetValue(S::PuxmMainScene);
    Frames(200);
    EXPECT_FALSE(m->HasParticlePool(P::BUBBLE_BREAK));
    EXPECT_FALSE(m->HasAnimationPool(A::BAT_TRAIL));
    // A stopped load must still close its request. One left open would keep counting as under way
    // for this bundle.
    EXPECT_EQ(openRequests["poolableeffect.particle"], 0);
}

// ---- Restart, preload, destroyed effects -------------------------------------------------

TEST_F(PuxEffectBundleTest, AResetDropsEveryPoolUntilTheNextSceneWithAMode) {
    tutorials.clearedInLoginTable = {20400};
    // The slow load keeps the diamond effect's request open when the reset comes. Without it the
    // check that loading has stopped would prove nothing.
    loadFrames = 50;
    PuxEffectManager* m = MakeManager();
    mainScene.SetValue(S::LobbyScene);
    PoolableParticle* coin = m->ShowParticleEffect(P::GNB_COIN_GET_EFFECT, {0, 0, 0});
    engine::Ref<PoolableParticle> coinRef(coin);
    ASSERT_TRUE(m->IsLoadingBundles());

    m->ResetManager();
    EXPECT_EQ(m->Mode(), kNoEffectMode);
    EXPECT_EQ(m->PoolCount(), 0);
    EXPECT_FALSE(m->IsLoadingBundles()) << "a load under way would pool for a mode that is gone";
    // All three bundles are unloaded, including the animation and animator ones, from which the
    // lobby's rows ask for nothing.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"poolableeffect.particle", "poolableeffect.animation",
                                                  "poolableeffect.animator"}));
    EXPECT_EQ(m->GetParticle(P::GNB_COIN_GET_EFFECT), nullptr);
    // One hundred frames is twice the load time, so a request that survived the reset would have
    // built its pool by the last count.
    Frames(100);
    EXPECT_FALSE(coinRef) << "common pools go too";
    EXPECT_EQ(m->PoolCount(), 0);

    // The restart goes back to the login scene, then the lobby again.
    mainScene.SetValue(S::LoginScene);
    EXPECT_EQ(m->PoolCount(), 0);
    loadFrames = 1;
    mainScene.SetValue(S::LobbyScene);
    RunLoads(*m);
    EXPECT_EQ(Pools(*m), (Names{"GNB_COIN_GET_EFFECT", "GNB_DIAMOND_GET_EFFECT"}));
}

TEST_F(PuxEffectManagerTest, AResetInTheLobbyIsRebuiltByTheLobbyShownAgain) {
    PuxEffectManager* m = MakeManager();
    mainScene.SetValue(S::LobbyScene);
    // The reset also puts the mode back to none. Had it stayed COMMON, the lobby shown again would
    // be a scene of the same mode and would touch no pool, leaving the lobby without effects.
    m->ResetManager();
    // The same scene again (a scene flow that restarts into it).
    mainScene.SetValueAndForceNotify(S::LobbyScene);
    EXPECT_EQ(Pools(*m), Names{"GNB_COIN_GET_EFFECT"});
}

TEST_F(PuxEffectManagerTest, PreloadingFillsAPoolToTheCountWithFreeObjects) {
    PuxEffectManager* m = MakeManager();
    mainScene.SetValue(S::PuxsGameScene);
    m->PreloadEffectObject(P::VIRUS_BREAK, 3);
    EXPECT_EQ(m->ParticlePoolSize(P::VIRUS_BREAK), 3);
    // The count is a target for free objects, not a number to add. With three free, asking for 3
    // or 1 adds none, and zero or a negative count does nothing.
    m->PreloadEffectObject(P::VIRUS_BREAK, 3);
    m->PreloadEffectObject(P::VIRUS_BREAK, 1);
    m->PreloadEffectObject(P::VIRUS_BREAK, 0);
    m->PreloadEffectObject(P::VIRUS_BREAK, -4);
    EXPECT_EQ(m->ParticlePoolSize(P::VIRUS_BREAK), 3) << "three free ones are enough";
    m->PreloadEffectObject(P::PILL_BREAK, 1);
    EXPECT_EQ(m->ParticlePoolSize(P::PILL_BREAK), 1);
    // BUBBLE_BREAK has no row in this fixture, so asking for a preload must not bring a pool into
    // being.
    m->PreloadEffectObject(P::BUBBLE_BREAK, 2);
    EXPECT_FALSE(m->HasParticlePool(P::BUBBLE_BREAK));
    for (int i = 0; i < 3; ++i) {
        PoolableParticle* obj = m->GetParticle(P::VIRUS_BREAK);
        ASSERT_NE(obj, nullptr);
        EXPECT_FALSE(obj->IsUsing());
        // Each object has to be marked here, since GetParticle does not do it. Otherwise the loop
        // would get the same free copy three times and the size check after it would show nothing
        // about the preloaded ones.
        obj->SetIsUsing(true);
    }
    EXPECT_EQ(m->ParticlePoolSize(P::VIRUS_BREAK), 3);
}

// A stage asks for its effects before the main scene has built the pools
// (or after a mode change dropped them): the counts wait for the pools.
TEST_F(PuxEffectManagerTest, APreloadAskedBeforeThePoolExistsFillsThePoolWhenItIsBuilt) {
    PuxEffectManager* m = MakeManager();
    // Two requests for one type keep the larger count: 3 and then 2 gives 3, neither the last
    // value nor the sum of 5.
    m->PreloadEffectObject(P::VIRUS_BREAK, 3);
    m->PreloadEffectObject(P::VIRUS_BREAK, 2);
    EXPECT_FALSE(m->HasParticlePool(P::VIRUS_BREAK));
    mainScene.SetValue(S::PuxsGameScene);
    EXPECT_EQ(m->ParticlePoolSize(P::VIRUS_BREAK), 3) << "the largest count asked";
    EXPECT_EQ(m->ParticlePoolSize(P::PILL_BREAK), 0) << "no count asked";
    PoolableParticle* obj = m->GetParticle(P::VIRUS_BREAK);
    ASSERT_NE(obj, nullptr);
    EXPECT_FALSE(obj->IsUsing()) << "the filled copies are free";

    // Multi play drops the single-only pool; coming back fills it again.
    mainScene.SetValue(S::PuxmGameScene);
    EXPECT_FALSE(m->HasParticlePool(P::VIRUS_BREAK));
    // Filling a pool does not use up the remembered count. It is applied again each time the pool
    // is rebuilt, until a reset clears it.
    mainScene.SetValue(S::PuxsGameScene);
    EXPECT_EQ(m->ParticlePoolSize(P::VIRUS_BREAK), 3);

    // The restart forgets the counts.
    m->ResetManager();
    mainScene.SetValueAndForceNotify(S::PuxsGameScene);
    // The pool has to exist for the size of 0 below to mean an empty pool, filled by no remembered
    // count.
    ASSERT_TRUE(m->HasParticlePool(P::VIRUS_BREAK));
    EXPECT_EQ(m->ParticlePoolSize(P::VIRUS_BREAK), 0);
}

// An effect still playing when its scene goes is destroyed with the effect
// layer; its pool entry is a weak handle, dropped at the next scan and
// never read.
TEST_F(PuxEffectManagerTest, AnEffectDestroyedWithItsSceneIsDroppedFromItsPool) {
    PuxEffectManager* m = MakeManager();
    mainScene.SetValue(S::PuxsGameScene);
    m->PreloadEffectObject(P::VIRUS_BREAK, 2);
    PoolableParticle* playing = m->ShowParticleEffect(P::VIRUS_BREAK, {0, 0, 0});
    ASSERT_NE(playing, nullptr);
    engine::Ref<PoolableParticle> gone(playing);
    // The shown effect hangs under the effect layer and goes with it, while the free copy stays
    // alive. The frame after this lets the destruction take effect before the handle is read.
    engine::Destroy(&layer->gameObject());
    Frame();
    ASSERT_FALSE(gone);
    // Two copies were preloaded and one died, so one is left. The first pass takes it and the
    // other two passes each add a copy, which makes three. If the dead entry were still counted,
    // the size would be 4.
    for (int i = 0; i < 3; ++i) {
        PoolableParticle* obj = m->GetParticle(P::VIRUS_BREAK);
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(obj->IsAlive());
        obj->SetIsUsing(true);
    }
    EXPECT_EQ(m->ParticlePoolSize(P::VIRUS_BREAK), 3) << "the dead entry made room for a new copy";
}

TEST_F(PuxEffectManagerTest, WaitForRunsItsActionAfterTheWaitOrAtOnce) {
    PuxEffectManager* m = MakeManager();
    int calls = 0;
    // A wait of zero runs the action inside the call itself, with no frame in between, so callers
    // must be ready for it to have run before WaitFor returns.
    m->WaitFor(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    m->WaitFor(0.25f, [&] { ++calls; });
    // Three frames fall short of a quarter second and the fourth reaches it. The counts on both
    // sides catch an action that runs early as well as one that runs late or twice.
    Frames(3);
    EXPECT_EQ(calls, 1);
    Frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(PuxEffectManagerTest, TheManagerDeclaresTheHooksItCannotWorkWithout) {
    PuxEffectManager* m = MakeManager();
    EXPECT_TRUE(CheckRequired(*m).Complete());
    // SetServices replaces the whole set, so the hooks not named here become empty and are
    // reported missing. The names are compared in order.
    m->SetServices(EffectManagerServices{.sounds = NoSounds(), .tutorials = NoTutorials()});
    EXPECT_EQ(CheckRequired(*m).Missing(), (std::vector<std::string>{"table", "watchMainScene", "loadTemplate", "gameMode"}));
    // Inst must not go on pointing at a destroyed manager, so it has to read null once the
    // destruction has taken effect in the next frame.
    engine::Destroy(&m->gameObject());
    Frame();
    EXPECT_EQ(PuxEffectManager::Inst(), nullptr);
}

}  // namespace
}  // namespace tavor::testing
