/*
 * Checks how a pooled component's in-use flag switches its game object on and off and sends it
 * back under the pool's parent. The first test takes one object through creation, use and return;
 * the second clones an object in use and shows that the two flags then work apart.
 */
#include "foundation/containers/PoolableBase.h"

#include <gtest/gtest.h>

#include "foundation/FoundationEngineFixture.h"

namespace tavor {
namespace {

using engine::GameObject;

class Effect : public PoolableBase {};

using PoolableBaseTest = testing::FoundationEngineTest;

TEST_F(PoolableBaseTest, FlagDrivesActivationAndReturnToThePoolParent) {
    GameObject* home = GameObject::Create("home");
    GameObject* go = GameObject::Create("fx");
    auto* fx = go->AddComponent<Effect>();
    EXPECT_FALSE(fx->IsUsing());
    EXPECT_FALSE(go->activeSelf());  // applied when created

    fx->trPool = &home->transform();
    GameObject* user = GameObject::Create("user");
    fx->SetIsUsing(true);
    EXPECT_TRUE(go->activeSelf());
    // Moved away from the pool, so the parent check below passes only if clearing the flag brings
    // it back.
    fx->transform().SetParent(&user->transform());

    std::vector<bool> seen;
    // Subscribing does not report the current value: seen ends as {false}, without a leading true.
    auto sub = fx->IsUsingProperty().SubscribeChanges([&](const bool& v) { seen.push_back(v); });
    fx->SetIsUsing(false);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(fx->transform().parent(), &home->transform());
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

TEST_F(PoolableBaseTest, ACopyOfAnInUseObjectIsActiveAndWatchesItsOwnFlag) {
    auto* fx = GameObject::Create("fx")->AddComponent<Effect>();
    fx->SetIsUsing(true);
    auto* copy = engine::Instantiate(*fx);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsUsing());
    EXPECT_TRUE(copy->gameObject().activeSelf());
    copy->SetIsUsing(false);
    EXPECT_FALSE(copy->gameObject().activeSelf());
    EXPECT_TRUE(fx->gameObject().activeSelf());
}

}  // namespace
}  // namespace tavor
