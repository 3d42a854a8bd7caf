/*
 * Follows scene-bound singletons from creation to loss. Inst returns the held instance, or finds a
 * living component, or else creates one on a new object; GetInstance and IsExist create nothing.
 * The plain flavour moves its object to the persistent scene and so outlives a scene change, while
 * the UI flavour dies with its scene and is made again on demand. Object counts are compared along
 * the way, so an accidental second carrier would show.
 */
#include "foundation/MonoSingleton.h"

#include <gtest/gtest.h>

#include "foundation/FoundationEngineFixture.h"
#include "foundation/MonoUISingleton.h"

namespace tavor::singleton_test {

using engine::GameObject;
using engine::Ref;

class Manager : public MonoSingleton<Manager> {};

class Named : public MonoSingleton<Named> {
public:
    // Replaces the name that would otherwise be derived from the C++ type, and so becomes the name
    // of the carrier object.
    static const char* TypeName() { return "Game.Named"; }
};

// Reaches for itself while it wakes up, as services often do.
class SelfReaching : public MonoSingleton<SelfReaching> {
protected:
    // Runs while the outer Inst call is still creating this component, so the lookup has to find
    // it already; otherwise a second carrier would appear.
    void Awake() override { seen = Inst(); }

public:
    SelfReaching* seen = nullptr;
};

class Hud : public MonoUISingleton<Hud> {};

class MonoSingletonTest : public testing::FoundationEngineTest {
protected:
    void SetUp() override {
        // The base resets the engine, so the scene has to be registered after this call.
        FoundationEngineTest::SetUp();
        engine().scenes().RegisterScene("Next", [](engine::Scene&) {});
    }
    void ChangeScene() {
        // Loading needs running frames, so the operation is polled while the engine runs. A failed
        // ASSERT leaves only this helper, not the test that called it.
        auto op = engine().scenes().LoadScene("Next");
        ASSERT_TRUE(engine().RunUntil([&] { return op->isDone(); }, 5));
    }
};

TEST_F(MonoSingletonTest, NothingBeforeFirstUseAndOneNamedObjectAfter) {
    EXPECT_EQ(Manager::GetInstance(), nullptr);
    EXPECT_FALSE(Manager::IsExist());
    EXPECT_EQ(engine().objectCount(), 0u);

    Manager* m = Manager::Inst();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(engine().objectCount(), 1u);
    EXPECT_EQ(m->gameObject().name(), "tavor.singleton_test.Manager");
    EXPECT_EQ(Manager::Inst(), m);
    EXPECT_EQ(engine().objectCount(), 1u);
    EXPECT_TRUE(Manager::IsExist());
    EXPECT_EQ(Named::Inst()->gameObject().name(), "Game.Named");
}

TEST_F(MonoSingletonTest, PlacedComponentIsFoundAndSurvivesTheNextSceneChange) {
    auto* placed = GameObject::Create("Placed")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Inst(), placed);
    EXPECT_EQ(engine().objectCount(), 1u);
    // The first Inst call moved the placed object here, which is what lets it survive the change
    // below.
    EXPECT_EQ(placed->gameObject().scene(), &engine().scenes().persistentScene());
    Ref<Manager> ref(placed);
    ChangeScene();
    EXPECT_TRUE(ref);
    EXPECT_EQ(Manager::Inst(), placed);
}

TEST_F(MonoSingletonTest, DestroyEmptiesAtOnceAndTheNextInstCreatesAgain) {
    Manager::Destroy();  // nothing held: nothing happens
    EXPECT_EQ(engine().objectCount(), 0u);

    Manager* first = Manager::Inst();
    Ref<GameObject> carrier(&first->gameObject());
    Manager::Destroy();
    EXPECT_FALSE(Manager::IsExist());
    EXPECT_EQ(Manager::GetInstance(), nullptr);
    engine().Frame(0.01);
    EXPECT_TRUE(carrier);  // the component went, its object stays
    EXPECT_EQ(carrier->GetComponent<Manager>(), nullptr);

    Manager* second = Manager::Inst();
    ASSERT_NE(second, nullptr);
    // The old carrier is not reused although it still exists; a new object joins it, hence the
    // count of 2.
    EXPECT_NE(&second->gameObject(), carrier.Get());
    EXPECT_EQ(engine().objectCount(), 2u);
}

TEST_F(MonoSingletonTest, DestroyingAnotherComponentEmptiesTheReferenceAndInstFindsTheSurvivor) {
    auto* a = GameObject::Create("A")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Inst(), a);
    auto* b = GameObject::Create("B")->AddComponent<Manager>();
    // The singleton never held b, yet the death of b empties the shared reference. Since a still
    // lives, the next Inst finds it by searching instead of creating another.
    engine::Destroy(b);
    engine().Frame(0.01);
    EXPECT_FALSE(Manager::IsExist());
    EXPECT_EQ(Manager::Inst(), a);
}

TEST_F(MonoSingletonTest, AwakeReachingForTheInstanceGetsItselfWithoutASecondObject) {
    SelfReaching* s = SelfReaching::Inst();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->seen, s);
    EXPECT_EQ(engine().objectCount(), 1u);
}

TEST_F(MonoSingletonTest, UISingletonDiesWithItsSceneAndIsMadeAgain) {
    Hud* hud = Hud::Inst();
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud->gameObject().scene(), &engine().scenes().persistentScene());
    Ref<Hud> old(hud);
    ChangeScene();
    EXPECT_FALSE(old);
    EXPECT_FALSE(Hud::IsExist());
    Hud* again = Hud::Inst();
    ASSERT_NE(again, nullptr);
    // The replacement lands in the scene loaded by then, not in the one where the first was made.
    EXPECT_EQ(again->gameObject().scene()->name(), "Next");
}

}  // namespace tavor::singleton_test
