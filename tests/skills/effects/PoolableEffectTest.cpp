// The pooled effect objects as a player uses them: how long each kind
// plays, the trail's wait, motion and end, the in-use reaction, and the
// variants' recolouring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "skills/effects/EffectFixture.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "foundation/containers/Pool.h"
#include "skills/effects/GameEffectBase.h"
#include "skills/effects/PoolableParticleVariants.h"

namespace tavor::testing {
namespace {

using engine::Vector3;

// Fixture for effects played straight through one GameEffectBase. A copy's parent tells its state:
// under `effectLayer` while it plays, back under `pool` once it is freed, and most checks below
// read just that.
class PoolableEffectTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        pool = &engine::GameObject::Create("Pool")->transform();
        effectLayer = &engine::GameObject::Create("Layer")->transform();
        player = engine::GameObject::Create("Player")->AddComponent<GameEffectBase>();
    }
    // A copy of the template under the pool parent, as a pool makes it.
    template <class T>
    T* Copy(T* tmpl) {
        // The maker lives only for this call, while the copy it hands out lives on. The parent
        // given here is the one a freed copy returns to, which is why the tests compare with
        // `pool`.
        Pool<T> maker(tmpl, pool, 0);
        return maker.GetNext();
    }
    engine::Transform* pool = nullptr;
    engine::Transform* effectLayer = nullptr;
    GameEffectBase* player = nullptr;
};

// ---- How long each kind plays ------------------------------------------------------------

struct PlayCase {
    // Doubles as the test's name suffix, so it has to be unique among the rows and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    double systemSeconds;
    bool loop;
    bool overrideDuration;
    // Counts only with overrideDuration set. OwnDuration and OverriddenToZeroEndsAtOnce both hold
    // 0 here, yet the first plays its system's 0.5 s and the second ends at once.
    float duration;
    int endFrame;  // the frame (1/16 s each) whose end step frees it; 0: never
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class ParticleLengthTest : public PoolableEffectTest, public ::testing::WithParamInterface<PlayCase> {};

// Plays one particle per row and finds the frame in which its callback first shows. At 1/16 s a
// frame, a 0.5 s system ends on frame 8 and an override of 1 s on frame 16.
TEST_P(ParticleLengthTest, APlayedParticleIsFreedWhenItsTimeIsUp) {
    const PlayCase& c = GetParam();
    PoolableParticle* effect = Copy(ParticleTemplate("PT", c.systemSeconds, c.loop));
    effect->SetOverrideDuration(c.overrideDuration);
    effect->SetDuration(c.duration);
    int ended = 0;
    bool freeWhenCalled = false;
    player->PlayParticle(effect, 1.0f, {5, 6, 0}, effectLayer, [&] {
        ++ended;
        // The in-use flag has to be read inside the callback: after the call both orders, free
        // first or call back first, would look the same.
        freeWhenCalled = !effect->IsUsing();
    });
    // Stops the test here if nothing was recorded, because back() on an empty list is undefined.
    ASSERT_FALSE(effect->ParticleSystem()->calls().empty());
    EXPECT_EQ(effect->ParticleSystem()->calls().back().kind, engine::ParticleSystemCall::Kind::Play);
    // An end frame of 1 stands for an end inside PlayParticle itself: the loop below looks at
    // `ended` only after its first Frame(), so it reports 1 as the earliest value.
    if (c.endFrame == 1) {
        EXPECT_EQ(ended, 1) << "no time to wait: in the call";
    } else {
        EXPECT_TRUE(effect->IsUsing());
        EXPECT_EQ(effect->transform().parent(), effectLayer);
    }
    int endedAt = 0;
    // 64 frames are 4 s, well past the longest finite case of 16 frames. If the callback never
    // comes, endedAt stays 0, which is the value the looping row expects.
    for (int frame = 1; frame <= 64 && endedAt == 0; ++frame) {
        Frame();
        if (ended > 0) endedAt = frame;
    }
    EXPECT_EQ(endedAt, c.endFrame);
    // A looping particle must leave here, since the checks that follow are about a freed effect
    // and it is still in use.
    if (c.endFrame == 0) {
        EXPECT_TRUE(effect->IsUsing()) << "a looping particle stays in use until a caller frees it";
        return;
    }
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(freeWhenCalled) << "freed before the callback";
    EXPECT_EQ(effect->transform().parent(), pool);
    EXPECT_FALSE(effect->gameObject().activeSelf());
}

// The generator at the end turns each row's name into the test's name, so a failure reads as
// LoopingNeverEnds rather than as an index.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParticleLengthTest,
    ::testing::Values(PlayCase{"OwnDuration", 0.5, false, false, 0.0f, 8},
                      PlayCase{"OverriddenDurationWins", 0.5, false, true, 1.0f, 16},
                      PlayCase{"OverriddenToZeroEndsAtOnce", 0.5, false, true, 0.0f, 1},
                      PlayCase{"LoopingNeverEnds", 0.5, true, false, 0.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolableEffectTest, AnEffectWithoutItsPartEndsAtOnceAndIsFreedAtOnce) {
    PoolableParticle* noSystem = Copy(ParticleTemplate("PT"));
    // Cleared on the copy, so the play has no system to take a length from. The effect must then
    // end at once instead of staying in use for good.
    noSystem->particleSystem = nullptr;
    int ended = 0;
    player->PlayParticle(noSystem, 1.0f, {}, effectLayer, [&] { ++ended; });
    EXPECT_EQ(ended, 1) << "in the call itself";
    EXPECT_FALSE(noSystem->IsUsing());
    EXPECT_EQ(noSystem->transform().parent(), pool);

    // None at all: nothing, not even the callback.
    player->PlayParticle(nullptr, 1.0f, {}, effectLayer, [&] { ++ended; });
    // The trail player treats null like the particle player: the callback is dropped. `ended`
    // therefore still holds the 1 from the effect without a system.
    player->PlayTrail(nullptr, {}, {}, 0, 1, [&] { ++ended; }, effectLayer, -1);
    EXPECT_EQ(ended, 1);
}

TEST_F(PoolableEffectTest, AnimationsPlayTheirClipAndAnimatorsRestartFromTheirEntry) {
    // A clip of 0.25 s is four frames, so the effect is still in use after three and free after
    // the fourth. No callback is passed: the end must free the effect without one.
    PoolableAnimation* animation = Copy(AnimationTemplate("AN", 0.25));
    player->PlayAnimation(animation, 1.0f, {}, effectLayer);
    EXPECT_TRUE(animation->Animation()->isPlaying());
    Frames(3);
    EXPECT_TRUE(animation->IsUsing());
    Frame();
    EXPECT_FALSE(animation->IsUsing()) << "after its clip's 0.25 s";

    PoolableAnimator* animator = Copy(AnimatorTemplate("AT", 0.5));
    player->PlayAnimator(animator, 1.0f, {}, effectLayer);
    // Read before any frame has run, so the entry state has to be set by the play call itself and
    // not by a later update.
    EXPECT_EQ(animator->Animator()->currentStateName(), "Find");
    // Seven frames make 0.4375 s, just short of the state's 0.5 s. The eighth reaches it.
    Frames(7);
    EXPECT_TRUE(animator->IsUsing());
    Frame();
    EXPECT_FALSE(animator->IsUsing()) << "after the entry state's 0.5 s clip";
}

// ---- Where the players put an effect -----------------------------------------------------

TEST_F(PoolableEffectTest, ScaledPlayersScaleParticlesInDepthAndClipsFlat) {
    PoolableParticle* particle = Copy(ParticleTemplate("PT"));
    player->PlayParticle(particle, 2.0f, {1, 2, 3}, effectLayer);
    // Particles take the factor on all three axes. The animation and the animator below take it on
    // x and y only and get a z of 1.
    EXPECT_EQ(particle->transform().localScale, Vector3(2, 2, 2));
    EXPECT_EQ(particle->transform().position(), Vector3(1, 2, 3));

    PoolableAnimation* animation = Copy(AnimationTemplate("AN"));
    // A leftover scale of 5 on each axis proves that the player writes all three: the result is
    // (3, 3, 1), with neither a 5 kept in z nor a product of 15.
    animation->transform().localScale = Vector3(5, 5, 5);
    player->PlayAnimation(animation, 3.0f, {4, 5, 0}, effectLayer);
    EXPECT_EQ(animation->transform().localScale, Vector3(3, 3, 1));

    PoolableAnimator* animator = Copy(AnimatorTemplate("AT"));
    player->PlayAnimator(animator, 0.5f, {0, 0, 0}, effectLayer);
    EXPECT_EQ(animator->transform().localScale, Vector3(0.5f, 0.5f, 1));

    // At a target: its world position, the scale left alone.
    PoolableParticle* atTarget = Copy(ParticleTemplate("PT"));
    // An unusual scale set beforehand, so that the check below can tell a scale left alone from
    // one reset to 1.
    atTarget->transform().localScale = Vector3(7, 7, 7);
    engine::Transform& target = engine::GameObject::Create("Target")->transform();
    target.localPosition = Vector3(40, 50, 0);
    player->PlayParticle(atTarget, &target, effectLayer);
    EXPECT_EQ(atTarget->transform().position(), Vector3(40, 50, 0));
    EXPECT_EQ(atTarget->transform().localScale, Vector3(7, 7, 7));
}

// Drives SetIsUsing by hand to show what a free does: the effect goes back under its pool parent
// and its object is switched off.
TEST_F(PoolableEffectTest, FreeingPutsAnEffectBackUnderItsPoolHiddenAndTwiceChangesNothing) {
    // A looping system doesn't end by itself, so the only frees in this test are the explicit
    // ones.
    PoolableParticle* effect = Copy(ParticleTemplate("PT", 1.0, true));
    player->PlayParticle(effect, 1.0f, {}, effectLayer);
    ASSERT_EQ(effect->transform().parent(), effectLayer);
    effect->SetIsUsing(false);
    EXPECT_EQ(effect->transform().parent(), pool);
    EXPECT_FALSE(effect->gameObject().activeSelf());
    // Somebody moves it again without taking it: a second free does nothing.
    effect->transform().SetParent(effectLayer);
    // The flag is already false, so setting it again is no change and the return to the pool isn't
    // repeated. The parent set by hand stays, which would not be so if every call moved the
    // effect.
    effect->SetIsUsing(false);
    EXPECT_EQ(effect->transform().parent(), effectLayer);
}

// ---- Trails -----------------------------------------------------------------------------

// Wait 0.3 s, move 0.5 s, in frames of 1/16 s: frames 1-4 wait (0.25 s),
// frame 5 is the first past 0.3 s and the first to move (its 1/16 s counts
// both ways), frame 12 brings the moved time to 0.5 s.
TEST_F(PoolableEffectTest, ATrailWaitsThenEasesAlongItsPathAndEndsOnTime) {
    PoolableParticle* effect = Copy(ParticleTemplate("PT"));
    int sounds = 0;
    int soundFrame = 0;
    int ended = 0;
    int endFrame = 0;
    // Shared by reference with both callbacks, so each can note the frame it ran in. The loop
    // below must count in this variable and not in one of its own.
    int frame = 0;
    // Runs once the wait is over, not at the play call: frame 5 here, together with the first
    // movement.
    effect->delayTrailSound = [&] {
        ++sounds;
        soundFrame = frame;
    };
    const Vector3 start(0, 0, 0);
    const Vector3 end(0, 800, 0);
    player->PlayTrail(effect, start, end, 0.3f, 0.5f, [&] {
        ++ended;
        endFrame = frame;
    }, effectLayer, -1.0f);
    // The effect is taken at once although it shows nothing yet. Otherwise a pool could hand it
    // out again during the wait.
    EXPECT_TRUE(effect->IsUsing());
    EXPECT_FALSE(effect->objActive->activeSelf()) << "hidden while the trail waits";
    // A second path fed with the same start, end and last argument gives the expected points, so
    // the test checks the timing and easing without repeating the curve's formula.
    CalcEffectPos path;
    path.InitData(start, end, -1.0f);
    // Runs eight frames past the end on frame 12, so that a second sound or a second end callback
    // would show in the counts.
    for (frame = 1; frame <= 20; ++frame) {
        Frame();
        SCOPED_TRACE(frame);
        if (frame <= 4) {
            EXPECT_EQ(effect->transform().position(), start);
            EXPECT_FALSE(effect->objActive->activeSelf());
        } else if (frame <= 12) {
            // Frame 5 counts with its whole step, hence the 4: frame 5 has moved 1/16 s, frame 8
            // 0.25 s and frame 12 the full 0.5 s.
            const float moved = static_cast<float>(frame - 4) / 16.0f;
            const float t = moved / 0.5f;
            // The squared time makes a slow start: at frame 8, t is 0.5 and the path is read at
            // 0.25. On frame 12 the effect has already been freed, so going back under the pool
            // must not shift its world position.
            const Vector3 at = path.GetPosition(t * t);
            EXPECT_NEAR(effect->transform().position().x, at.x, 1e-3);
            EXPECT_NEAR(effect->transform().position().y, at.y, 1e-3);
        }
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(soundFrame, 5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endFrame, 12);
    EXPECT_FALSE(effect->IsUsing());
}

// What the trail-end steps below saw, in order.
std::vector<std::string> trailSteps;

TEST_F(PoolableEffectTest, ATrailEndFreesThenCallsBackThenArrivesAndAFlatCallOutlivesItsOwner) {
    // The list lives at namespace scope because the steps below are lambdas without captures. It
    // outlives a single run of the test, so it is emptied first.
    trailSteps.clear();
    PoolableParticle* effect = Copy(ParticleTemplate("PT"));
    engine::GameObject* ownerObject = engine::GameObject::Create("Owner");
    engine::Component* owner = ownerObject->AddComponent<GameEffectBase>();
    // A flat call pairs a plain function with an owner and a number. The trail end keeps these
    // and, unlike a capturing lambda, can report that its owner is gone.
    PoolableEffect::TrailEnd onEnd(engine::FlatCall(
        [](engine::Component* who, std::uint64_t value) {
            // `who` is null once the owner has been destroyed. The call is made all the same and
            // the number still arrives.
            trailSteps.push_back(std::string(who ? "owner" : "no owner") + " " + std::to_string(value));
        },
        owner, 7));
    // The arrival step gets the point and the code stored in the trail end below, and `player` as
    // its component. It doesn't depend on the owner of the flat call.
    onEnd.arrive = [](engine::Component&, Vector3 at, std::int32_t code) {
        trailSteps.push_back("arrive " + std::to_string(static_cast<int>(at.y)) + " " + std::to_string(code));
    };
    onEnd.player = engine::Ref<engine::Component>(player);
    onEnd.at = Vector3(0, 100, 0);
    onEnd.code = 3;
    // Records the change to false only, so being taken into use adds no step and "free" marks the
    // moment the trail lets go.
    const engine::Subscription watch = effect->IsUsingProperty().SubscribeChanges([](const bool& inUse) {
        if (!inUse) trailSteps.push_back("free");
    });
    // The trail end is moved in here, so its player, point and code must be filled in before this
    // call.
    player->PlayTrail(effect, {0, 0, 0}, {0, 100, 0}, 0.0f, 0.25f, std::move(onEnd), effectLayer, -1.0f);
    // The trail needs four frames and none has run yet, so the owner goes while the end is still
    // pending. The player is on another object and lives on.
    engine::Destroy(ownerObject);
    Frames(10);
    // "arrive 100 3" carries the y of `at` and the code. The order matters to callers: a step that
    // plays a new effect can already get this one back from the pool.
    EXPECT_EQ(trailSteps, (std::vector<std::string>{"free", "no owner 7", "arrive 100 3"}));
}

TEST_F(PoolableEffectTest, AtHalfTheMotionATrailStandsAtAQuarterOfItsPath) {
    PoolableParticle* effect = Copy(ParticleTemplate("PT"));
    player->PlayTrail(effect, {0, 0, 0}, {0, 800, 0}, 0.0f, 0.5f, {}, effectLayer, -1.0f);
    Frames(4);  // 0.25 s moved
    CalcEffectPos path;
    path.InitData({0, 0, 0}, {0, 800, 0}, -1.0f);
    EXPECT_NEAR(effect->transform().position().y, path.GetPosition(0.25f).y, 1e-3);
    // The plain number guards against an error shared by the path and the trail: half the time
    // squared is a quarter, and a quarter of 800 is 200.
    EXPECT_NEAR(effect->transform().position().y, 200.0f, 1e-3);
}

TEST_F(PoolableEffectTest, ASecondTrailEndsTheFirstWithoutItsEnd) {
    PoolableParticle* effect = Copy(ParticleTemplate("PT"));
    int first = 0;
    int second = 0;
    // Called on the effect itself and not through a player, so only the trail's own handling of a
    // restart is at work.
    effect->PlayTrailParticle({0, 0, 0}, {0, 100, 0}, 0.0f, 0.5f, -1.0f, [&] { ++first; });
    Frames(3);
    effect->PlayTrailParticle({0, 0, 0}, {100, 0, 0}, 0.0f, 0.25f, 1.0f, [&] { ++second; });
    // 20 frames are 1.25 s. The first trail would have ended on its eighth frame, the fifth of
    // these, so a leftover run would have raised `first` by now.
    Frames(20);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The replaced trail must not leave the effect marked as running after the second has ended.
    EXPECT_FALSE(effect->IsTrailRunning());
}

TEST_F(PoolableEffectTest, ATwoLegTrailRunsTheSecondLegInHalfTheTimeAndCallsBetween) {
    PoolableParticle* effect = Copy(ParticleTemplate("PT"));
    std::vector<std::pair<char, double>> calls;
    // Reads the engine's clock rather than counting frames. The first reading is compared with 0.4
    // directly, so no frame may run before the trail is played.
    const auto now = [] { return engine().time().time(); };
    player->PlayTrail(effect, {0, 0, 0}, {0, 400, 0}, {0, 725, 0}, 0.0f, 0.4f, [&] { calls.push_back({'1', now()}); },
                      [&] { calls.push_back({'2', now()}); }, effectLayer, -1.0f);
    // Frames of 1/64 s: each leg ends on the first frame that reaches its time.
    constexpr double kStep = 1.0 / 64.0;
    // 64 steps are one second, enough for legs of 0.4 s and 0.2 s. The loop stops as soon as both
    // callbacks have run.
    for (int frame = 1; frame <= 64 && calls.size() < 2; ++frame) {
        Frame(kStep);
        if (calls.size() == 1) {
            EXPECT_TRUE(effect->IsUsing()) << "between the legs";
        }
    }
    // Ends the test if a callback is missing, as the lines below index both entries.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, '1');
    EXPECT_EQ(calls[1].first, '2');
    // 0.4 s is 25.6 steps, so the leg ends on step 26 at 0.40625 s. The tolerance of one step
    // covers this rounding up to a whole frame.
    EXPECT_NEAR(calls[0].second, 0.4, kStep);
    EXPECT_NEAR(calls[1].second - calls[0].second, 0.2, kStep);
    EXPECT_FALSE(effect->IsUsing());
    // The last step can run past the leg's 0.2 s, since 13 steps make about 0.203 s. That explains
    // the wide tolerance of 25 units.
    EXPECT_NEAR(effect->transform().position().y, 725.0f, 25.0f) << "at (or just past) the second leg's end";
}

// Unlike a particle, which calls its first callback between the legs, an animator calls it within
// the play call.
TEST_F(PoolableEffectTest, AnAnimatorsTwoLegTrailCallsItsFirstCallbackAtTheStart) {
    PoolableAnimator* effect = Copy(AnimatorTemplate("AT"));
    int first = 0;
    int second = 0;
    player->PlayTrail(effect, {0, 0, 0}, {0, 400, 0}, {0, 725, 0}, 0.0f, 0.5f, [&] { ++first; }, [&] { ++second; },
                      effectLayer, 1.0f);
    EXPECT_EQ(first, 1);
    // 1.25 s, longer than both legs would take even if each lasted the full 0.5 s. The first
    // callback must not come a second time at the turn.
    Frames(20);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(PoolableEffectTest, ATrailEndsWithItsObject) {
    PoolableParticle* effect = Copy(ParticleTemplate("PT"));
    int ended = 0;
    player->PlayTrail(effect, {0, 0, 0}, {0, 100, 0}, 0.0f, 0.5f, [&] { ++ended; }, effectLayer, -1.0f);
    // One frame, so that the trail is really under way when its object is destroyed.
    Frame();
    // The playing effect is a child of the layer and is destroyed with it. `effect` must not be
    // used after this line, so the test looks at its own counter only.
    engine::Destroy(&effectLayer->gameObject());
    Frames(20);
    EXPECT_EQ(ended, 0);
}

// ---- Variants ---------------------------------------------------------------------------

TEST_F(PoolableEffectTest, ColourGroupsTakeTheColourTheyHaveAndColourZeroChangesNothing) {
    // The variable `proto` doesn't hide the namespace used below: before `::`, C++ looks up only
    // namespaces, types and templates.
    engine::GameObject& proto = engine().resources().CreateDetachedPrototype("PT_COLOR");
    auto* a = proto.AddComponent<engine::ParticleSystem>();
    auto* b = engine::GameObject::Create("B", &proto.transform())->AddComponent<engine::ParticleSystem>();
    auto* effect = proto.AddComponent<PoolableParticleByColor>();
    effect->particleSystem = a;
    // Two groups of different lengths: the first has a red and a blue, the second a single grey.
    // Asking for the second colour can thus change one group and must skip the other.
    effect->data = {{{a}, {engine::Color32(255, 0, 0), engine::Color32(0, 0, 255)}},
                    {{b}, {engine::Color32(9, 9, 9)}}};
    PoolableParticleByColor* copy = Copy(effect);
    ASSERT_NE(copy, nullptr);
    engine::ParticleSystem* copyA = copy->ParticleSystem();
    // Reached through the copy's own data, because a reference still pointing at the template
    // would recolour the template and every later copy.
    engine::ParticleSystem* copyB = copy->data[1].particleObjs[0].Get();
    ASSERT_NE(copyB, b) << "the groups point into the copy";

    // Zero stands for no colour. As the colours are counted from 1, taking it as a position would
    // read before the start of the list.
    copy->SetColor(proto::COLOR_TYPE_NONE);
    EXPECT_EQ(copyA->main.startColor, engine::Color::white());
    copy->SetColor(proto::COLOR_TYPE_BLUE);  // 2: the second colour
    EXPECT_EQ(copyA->main.startColor, engine::Color(engine::Color32(0, 0, 255)));
    EXPECT_EQ(copyB->main.startColor, engine::Color::white()) << "a group with one colour has no second";
    // Red picks the first colour of each group, so the second group changes for the first time.
    copy->SetColor(proto::COLOR_TYPE_RED);
    EXPECT_EQ(copyB->main.startColor, engine::Color(engine::Color32(9, 9, 9)));
}

TEST_F(PoolableEffectTest, AChangableMaterialTakesAnIndexInsideItsListOnly) {
    engine::GameObject& proto = engine().resources().CreateDetachedPrototype("PT_MATERIAL");
    auto* system = proto.AddComponent<engine::ParticleSystem>();
    auto* renderer = proto.AddComponent<engine::ParticleSystemRenderer>();
    // Only the trail gets a material. The checks after the refused calls can then tell both fields
    // apart: none on the renderer, "Trail" on its trail.
    renderer->trailMaterial = engine::Material::Create("Trail");
    auto* effect = proto.AddComponent<PoolableParChangableMaterial>();
    effect->particleSystem = system;
    effect->changableParticle = renderer;
    effect->materials = {engine::Material::Create("Coin"), engine::Material::Create("Bulb")};
    PoolableParChangableMaterial* copy = Copy(effect);
    engine::ParticleSystemRenderer* r = copy->changableParticle.Get();
    ASSERT_NE(r, renderer);

    // The list holds two materials, so 0 and 1 are valid and 2 is the first index past its end.
    // Both this and -1 must be ignored without touching either material.
    copy->SetMaterial(2);
    copy->SetMaterial(-1);
    EXPECT_FALSE(r->material());
    EXPECT_EQ(r->trailMaterial.shaderName(), "Trail");
    // A valid index replaces the renderer's material and its trail material together, so the trail
    // never keeps the look of the previous use.
    copy->SetMaterial(1);
    EXPECT_EQ(r->material().shaderName(), "Bulb");
    EXPECT_EQ(r->trailMaterial.shaderName(), "Bulb");
}

TEST_F(PoolableEffectTest, TheBurningFireStandsUprightWhateverThePillsTurn) {
    engine::GameObject& proto = engine().resources().CreateDetachedPrototype("PT_FIRE");
    auto* effect = proto.AddComponent<PoolableParBurningTwoPillDestroy>();
    effect->FireEffectParent = &engine::GameObject::Create("Fire", &proto.transform())->transform();
    PoolableParBurningTwoPillDestroy* copy = Copy(effect);
    copy->transform().localEulerAngles = Vector3(0, 0, 90);
    copy->SetFireEffectRotZero();
    // The parent is turned by 90 degrees, so the child needs -90 of its own for the two to add up
    // to zero.
    EXPECT_EQ(copy->FireEffectParent->localEulerAngles, Vector3(0, 0, -90));
    EXPECT_EQ(effect->FireEffectParent->localEulerAngles, Vector3(0, 0, 0)) << "the template keeps its own";
}

}  // namespace
}  // namespace tavor::testing
