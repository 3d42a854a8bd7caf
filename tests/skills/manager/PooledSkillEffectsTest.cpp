// The skill tasks' effect door over the live effect manager: telegraph and
// particle effects come from its pools, a two-cell burning effect turns with
// its fire upright, and the colour shift reaches the cut-in's background
// and the last telegraph's particle selector.
#include "skills/manager/PooledSkillEffects.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "skills/effects/EffectFixture.h"
#include "skills/effects/PoolableParticleVariants.h"
#include "skills/effects/PuxEffectManager.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/icons/ImageSelector.h"

namespace tavor {
namespace {

using testing::EffectTest;

// Each test adds its effect rows and particle templates before it calls StartStage, because the
// pools are built from what is there at that moment. A test that wants no manager simply leaves
// StartStage out or acts before it.
class PooledSkillEffectsTest : public EffectTest {
protected:
    // The manager with the rows given so far, its pools built for a stage.
    void StartStage() {
        MakeManager();
        // The scene value changes only once the manager exists, and three frames then pass before
        // a test asks for an effect.
        mainScene.SetValue(SCENE_TYPE::PuxsGameScene);
        Frames(3);
    }
};

TEST_F(PooledSkillEffectsTest, EffectsComeFromTheLiveManagersPoolsAndNoneWithoutOne) {
    PooledSkillEffects effects;
    EXPECT_EQ(effects.ShowSkillEffect({1, 2}, 1033, proto::CHARACTER_CODE_DR_01, 1.0f, 0, false), nullptr);
    EXPECT_EQ(effects.ShowParticleEffect({1, 2}, 89), nullptr);

    Row(Effect_Particle_Type::FIRE_BALL_SKILL, true, true, true);
    builtInParticles.emplace_back(ParticleTemplate("FIRE_BALL_SKILL"));
    Row(Effect_Particle_Type::SKILL_FILL_UP_APEAR, true, true, true);
    builtInParticles.emplace_back(ParticleTemplate("SKILL_FILL_UP_APEAR"));
    StartStage();

    // This is the same door object that returned null above, built before there was a manager. It
    // needs no call to connect it, so the manager is looked up at each use and not kept from
    // construction.
    engine::Transform* ball = effects.ShowSkillEffect({1, 2}, 1033, proto::CHARACTER_CODE_DR_01, 1.0f, 0, false);
    ASSERT_NE(ball, nullptr);
    // The "(Clone)" suffix shows that the door hands out a copy and not the template itself. Skill
    // code 1033 of this doctor resolves to the fire ball type.
    EXPECT_EQ(ball->gameObject().name(), "FIRE_BALL_SKILL(Clone)");
    engine::Transform* appear = effects.ShowParticleEffect({3, 4}, 89);
    ASSERT_NE(appear, nullptr);
    EXPECT_EQ(appear->gameObject().name(), "SKILL_FILL_UP_APEAR(Clone)");
    EXPECT_FLOAT_EQ(appear->position().x, 3.0f);
    EXPECT_FLOAT_EQ(appear->position().y, 4.0f);
    EXPECT_EQ(effects.ShowParticleEffect({3, 4}, 88), nullptr) << "a type without a pool";
}

TEST_F(PooledSkillEffectsTest, PreloadingASkillsEffectFillsItsTelegraphPool) {
    PooledSkillEffects effects;
    effects.PreloadSkillEffect(1033, proto::CHARACTER_CODE_DR_01, 3);  // no manager: nothing to fill

    Row(Effect_Particle_Type::FIRE_BALL_SKILL, true, true, true);
    builtInParticles.emplace_back(ParticleTemplate("FIRE_BALL_SKILL"));
    StartStage();
    PuxEffectManager* manager = PuxEffectManager::Inst();
    ASSERT_NE(manager, nullptr);
    // The pool has to start at 0, or the 3 expected after the preload could come partly from the
    // stage's own set-up.
    ASSERT_EQ(manager->ParticlePoolSize(Effect_Particle_Type::FIRE_BALL_SKILL), 0);
    effects.PreloadSkillEffect(1033, proto::CHARACTER_CODE_DR_01, 3);
    EXPECT_EQ(manager->ParticlePoolSize(Effect_Particle_Type::FIRE_BALL_SKILL), 3);
    // A use of three takes them from the pool: it grows no further.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(effects.ShowSkillEffect({1, 2}, 1033, proto::CHARACTER_CODE_DR_01, 1.0f, 0, false), nullptr);
    // Three telegraphs are out at this point and the size still reads 3, so it counts those in use
    // too. A copy made during the loop would have raised it to 4.
    EXPECT_EQ(manager->ParticlePoolSize(Effect_Particle_Type::FIRE_BALL_SKILL), 3);
}

TEST_F(PooledSkillEffectsTest, ATwoCellBurningEffectTurnsAndKeepsItsFireUpright) {
    engine::GameObject* object = engine::GameObject::Create("Burning");
    auto* burning = object->AddComponent<PoolableParBurningTwoPillDestroy>();
    // The fire hangs below the turned object, so it inherits that object's rotation unless its own
    // local angle cancels it.
    burning->FireEffectParent = &engine::GameObject::Create("Fire", &object->transform())->transform();
    PooledSkillEffects effects;
    effects.TurnBurningEffect(object->transform(), 270.0f);
    EXPECT_FLOAT_EQ(object->transform().localEulerAngles.z, 270.0f);
    // The child's local angle is the negative of its parent's: 270 + (-270) = 0, which leaves the
    // fire upright in the world.
    EXPECT_FLOAT_EQ(burning->FireEffectParent->localEulerAngles.z, -270.0f);
}

TEST_F(PooledSkillEffectsTest, TheColourShiftSelectsTheBackgroundAndTheLastTelegraphsParticle) {
    PoolableParticle* telegraph = ParticleTemplate("FIRE_BALL_SKILL");
    // The selector goes on the template before the pools are built, so that the copy shown later
    // carries one as well.
    auto* selector = telegraph->gameObject().AddComponent<ParticleSystemColorSelector>();
    selector->colors = {engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}, engine::Color{0, 0, 1, 1}};
    Row(Effect_Particle_Type::FIRE_BALL_SKILL, true, true, true);
    builtInParticles.emplace_back(telegraph);
    StartStage();

    engine::GameObject* background = engine::GameObject::Create("Background");
    auto* image = background->AddComponent<engine::Image>();
    auto* bgSelector = background->AddComponent<ImageSelector>();
    // The red parts at indexes 0, 1 and 2 are 1, 0 and 0.5. A red of 0.5 on the image can
    // therefore come from index 2 alone.
    bgSelector->colors = {engine::Color{1, 1, 1, 1}, engine::Color{0, 0, 0, 1}, engine::Color{0.5f, 0.5f, 0.5f, 1}};
    bgSelector->targetImage = image;

    PooledSkillEffects effects;
    effects.SetBackgroundShiftColor(bgSelector);
    // The telegraph has to be shown before the shift is selected, because the shift goes to the
    // telegraph shown last.
    engine::Transform* shown = effects.ShowSkillEffect({0, 0}, 1033, proto::CHARACTER_CODE_DR_01, 1.0f, 0, false);
    ASSERT_NE(shown, nullptr);
    effects.SelectShiftColor(2);
    EXPECT_FLOAT_EQ(image->color.r, 0.5f);
    auto* system = shown->gameObject().GetComponent<engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->main.startColor.b, 1.0f);
    EXPECT_FLOAT_EQ(system->main.startColor.r, 0.0f);
    // A freshly built particle system supplies the untouched colour to compare with. If the shift
    // wrote to the template, later copies would start out blue.
    EXPECT_FLOAT_EQ(telegraph->GetComponent<engine::ParticleSystem>()->main.startColor.b,
                    engine::ParticleSystem().main.startColor.b)
        << "the template keeps its colour";
}

TEST_F(PooledSkillEffectsTest, ThePillOrTimeTrailLandsAfterItsFlightAndAtOnceWithoutAManager) {
    PooledSkillEffects effects;
    int landed = 0;
    effects.ShowAddPillOrTimeTrail({0, 0}, {300, 700}, 0.0f, 0.25f, {}, [&] { ++landed; });
    // Without a manager the callback runs inside the call itself, so the caller gets its pill or
    // time amount even though no trail is drawn.
    EXPECT_EQ(landed, 1) << "nothing can fly: the amount still lands";

    Row(Effect_Particle_Type::SKILL_ADD_PILL_OR_TIME_TRAIL, true, true, true);
    builtInParticles.emplace_back(ParticleTemplate("SKILL_ADD_PILL_OR_TIME_TRAIL"));
    StartStage();
    landed = 0;
    effects.ShowAddPillOrTimeTrail({0, 0}, {300, 700}, 0.0f, 0.25f, {}, [&] { ++landed; });
    // With a pool the call must return before the landing; the count stays 0 until frames have
    // run.
    EXPECT_EQ(landed, 0);
    for (int i = 0; i < 16 && landed == 0; ++i) Frames(1);  // 1 s at most
    EXPECT_EQ(landed, 1);
}

TEST_F(PooledSkillEffectsTest, AVersusShotFliesOnTheLiveManagerOnlyWhenItHasTheShotsPool) {
    PooledSkillEffects effects;
    int landed = 0;
    // The callback is a named variable so that the test can check afterwards whether the door
    // moved it away.
    std::function<void()> onArrive = [&] { ++landed; };
    EXPECT_FALSE(effects.ShowSkillShotTrail({0, 0}, {300, 700}, 0.0f, 0.35f, false, onArrive)) << "no manager";
    // On a false return the callback must still be callable, since the caller then has to run it
    // or the shot would never land.
    ASSERT_TRUE(onArrive) << "a refused shot leaves its landing to the caller";
    EXPECT_EQ(landed, 0);

    Row(Effect_Particle_Type::SKILL_SHOT_TRAIL, true, true, true);
    builtInParticles.emplace_back(ParticleTemplate("SKILL_SHOT_TRAIL"));
    StartStage();
    EXPECT_TRUE(effects.ShowSkillShotTrail({0, 0}, {300, 700}, 0.0f, 0.35f, true, onArrive));
    const double start = engine().time().time();
    // Forty steps of 0.02 s allow 0.8 s, more than twice the flight, and the loop ends at the
    // landing so that the elapsed time can be measured.
    for (int i = 0; i < 40 && landed == 0; ++i) Frames(1, 0.02);
    EXPECT_EQ(landed, 1);
    // Landings fall on frame steps: 0.35 / 0.02 is 17.5, so the 18th frame, at 0.36 s, is the
    // first one past the flight. The tolerance is just over one step.
    EXPECT_NEAR(engine().time().time() - start, 0.35, 0.021) << "it lands after its flight";
}

TEST_F(PooledSkillEffectsTest, AVersusShotIsRefusedByAManagerWithoutTheShotsPool) {
    // Its manager would land the shot at once instead of after its flight.
    PooledSkillEffects effects;
    // No row was added, so the manager is live but has no shot pool. That separates this refusal
    // from the one for a missing manager.
    StartStage();
    ASSERT_NE(PuxEffectManager::Inst(), nullptr);
    int landed = 0;
    std::function<void()> onArrive = [&] { ++landed; };
    EXPECT_FALSE(effects.ShowSkillShotTrail({0, 0}, {300, 700}, 0.0f, 0.35f, false, onArrive));
    EXPECT_EQ(landed, 0);
    EXPECT_TRUE(onArrive);
}

TEST_F(PooledSkillEffectsTest, ThePanelPartsAreWhatTheAssemblySet) {
    PooledSkillEffects effects;
    EXPECT_FALSE(effects.PlayLimitTarget(true));
    EXPECT_FALSE(effects.HasScoreBoard());
    // With no score board the door still returns a subscription, already disposed, so a caller can
    // hold it without a special case.
    EXPECT_TRUE(effects.ListenScoreGaugeFinished([](engine::Vector2) {}).IsDisposed());

    engine::GameObject* clock = engine::GameObject::Create("Clock");
    clock->transform().SetPosition({120.0f, 640.0f, 0.0f});
    // The first argument answers PlayLimitTarget(false) and the second PlayLimitTarget(true). Each
    // may be null, and its target is then empty.
    effects.SetPlayLimit(nullptr, &clock->transform());
    ASSERT_TRUE(effects.PlayLimitTarget(true));
    EXPECT_FLOAT_EQ(effects.PlayLimitTarget(true)->x, 120.0f);
    EXPECT_FLOAT_EQ(effects.PlayLimitTarget(true)->y, 640.0f);
    EXPECT_FALSE(effects.PlayLimitTarget(false)) << "no capsule counter";

    std::function<void(engine::Vector2)> gauge;
    auto* canvas = engine::GameObject::Create("Gauge")->AddComponent<engine::Canvas>();
    // This score board keeps the listener in a local variable and clears it when the subscription
    // ends, which lets the test see both ends of the listener's life.
    effects.SetScoreBoard({[&](std::function<void(engine::Vector2)> f) {
                               gauge = std::move(f);
                               return engine::Subscription([&] { gauge = nullptr; });
                           },
                           engine::Ref<engine::Canvas>(canvas)});
    EXPECT_TRUE(effects.HasScoreBoard());
    EXPECT_EQ(effects.ScoreGaugeCanvas(), canvas);
    engine::Vector2 at{};
    {
        // The inner braces are the point of this step: the subscription is destroyed at the
        // closing one, and that alone must remove the listener.
        engine::Subscription listening = effects.ListenScoreGaugeFinished([&](engine::Vector2 p) { at = p; });
        ASSERT_TRUE(gauge);
        gauge({5.0f, 6.0f});
        EXPECT_FLOAT_EQ(at.y, 6.0f);
    }
    EXPECT_FALSE(gauge) << "the subscription ends the listener";
}

}  // namespace
}  // namespace tavor
