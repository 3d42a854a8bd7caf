/*
 * Checks the tutorial overlay for item slots and the pool that hands overlays out. The pool is
 * built from an inactive prototype and a parent; Take() gives an overlay with its own effects and
 * the item's icon, still hidden. One of the two play calls then places and shows it, and
 * SetNotUsed() hides it and returns it to the pool for the next Take().
 */
#include "stage/items/UITutorial_ItemSlot.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/ui/RectTransform.h"

namespace tavor::test {
namespace {

class UITutorial_ItemSlotTest : public ::testing::Test {
protected:
    // Builds the prototype completely before the pool, since the overlays that the pool hands out
    // carry the prototype's icon function and effects.
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        auto& e = engine::Engine::Instance();
        parent = e.CreateObject("TutorialLayer");
        engine::GameObject* proto = e.CreateObject("Overlay", &parent->transform());
        prototype = proto->AddComponent<UITutorial_ItemSlot>();
        engine::GameObject* icon = e.CreateObject("Icon", &proto->transform());
        icon->AddComponent<engine::RectTransform>();
        prototype->itemIcon = icon->AddComponent<engine::Image>();
        // The sprite's name carries the item code, so a test can read from it which item was asked
        // for. The local variable proto does not hide the namespace here, because a name before ::
        // is looked up among namespaces, types and templates.
        prototype->iconOf = [](proto::ItemCode code) { return engine::Sprite::Create("icon " + std::to_string(code)); };
        engine::GameObject* templates = e.CreateObject("Templates");
        templates->SetActive(false);
        prototype->unlockEffectTemplate = MakeEffect("FX_Unlock", *templates);
        prototype->slotHighlightEffectTemplate = MakeEffect("FX_Highlight", *templates);
        proto->SetActive(false);
        pool = std::make_unique<UITutorial_ItemSlotPool>(prototype, &parent->transform());
    }
    // Drops the pool before the engine reset removes the objects that the pool was built on.
    void TearDown() override {
        pool.reset();
        engine::Engine::ResetForTests();
    }
    // Puts the animation on a child of the effect, so code that plays it has to search below the
    // effect's root.
    static engine::GameObject* MakeEffect(const char* name, engine::GameObject& under) {
        engine::GameObject* fx = engine::Engine::Instance().CreateObject(name, &under.transform());
        engine::GameObject* clip = engine::Engine::Instance().CreateObject("Clip", &fx->transform());
        clip->AddComponent<engine::Animation>();
        return fx;
    }
    // The argument true includes inactive objects, so the animation is found even while its effect
    // is hidden.
    static const engine::Animation& AnimationOf(const engine::GameObject& fx) {
        return *fx.GetComponentInChildren<engine::Animation>(true);
    }

    engine::GameObject* parent = nullptr;
    UITutorial_ItemSlot* prototype = nullptr;
    std::unique_ptr<UITutorial_ItemSlotPool> pool;
};

// Two overlays in use at once must be distinct, with separate effects. The codes show up in the
// sprite names: 11007 and 11008 for the first two, then 11021 on the reused overlay.
TEST_F(UITutorial_ItemSlotTest, TwoSlotsInOneStepGetTheirOwnOverlaysAndAReturnedOneIsReused) {
    UITutorial_ItemSlot* first = pool->Take(proto::ITEM_CODE_ONE_BLOCK_DEL);
    UITutorial_ItemSlot* second = pool->Take(proto::ITEM_CODE_CAPSULE_DEL);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->IsNotUsed());
    EXPECT_FALSE(second->IsNotUsed());
    EXPECT_EQ(first->itemIcon->sprite.name(), "icon 11007");
    EXPECT_EQ(second->itemIcon->sprite.name(), "icon 11008");
    // Each has its own effects, made under itself.
    ASSERT_NE(first->fx_unlock.Get(), nullptr);
    EXPECT_NE(first->fx_unlock.Get(), second->fx_unlock.Get());
    EXPECT_EQ(first->fx_unlock->transform().parent(), &first->gameObject().transform());
    EXPECT_FALSE(first->gameObject().activeSelf());

    // Giving the second overlay back makes it the one for the next Take(), so the pool stays at
    // two items and the old icon is replaced.
    second->SetNotUsed();
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(pool->Take(proto::ITEM_CODE_BOOMERANG), second);
    EXPECT_EQ(second->itemIcon->sprite.name(), "icon 11021");
    EXPECT_EQ(pool->Items().size(), 2u);
}

TEST_F(UITutorial_ItemSlotTest, TheUnlockEventPlaysItsEffectAtThePlace) {
    UITutorial_ItemSlot* overlay = pool->Take(proto::ITEM_CODE_ONE_BLOCK_DEL);
    // A leftover tilt of 30 degrees, as a reused overlay might carry; the event must set the
    // rotation back to zero.
    overlay->gameObject().transform().localEulerAngles = {0, 0, 30};
    overlay->PlayUnlockEvent(10, 20, 0);
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    EXPECT_TRUE(overlay->fx_unlock->activeSelf());
    EXPECT_FALSE(overlay->fx_slotHighlight->activeSelf());
    EXPECT_FALSE(overlay->itemIcon->gameObject().activeSelf());
    EXPECT_EQ(overlay->gameObject().transform().position(), (engine::Vector3{10, 20, 0}));
    EXPECT_EQ(overlay->gameObject().transform().localEulerAngles, (engine::Vector3{0, 0, 0}));
    const auto& calls = AnimationOf(*overlay->fx_unlock).calls();
    // Guards the index below: with fewer than two calls, the unsigned size() - 2 would wrap around
    // to a huge value.
    ASSERT_GE(calls.size(), 2u);
    // Rewind has to come right before Play, so that a repeated unlock starts from the first frame.
    EXPECT_EQ(calls[calls.size() - 2].kind, engine::AnimationCall::Kind::Rewind);
    EXPECT_EQ(calls.back().kind, engine::AnimationCall::Kind::Play);
}

// The overlay's icon must lie exactly over the real one, so it takes over size and anchored
// position, while the overlay itself moves to the given point. Unlike the unlock event, this one
// shows the icon.
TEST_F(UITutorial_ItemSlotTest, TheHighlightEventCopiesTheSlotIconsPlace) {
    auto* real = engine::Engine::Instance().CreateObject("RealIcon");
    auto* rect = real->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {90, 80};
    rect->anchoredPosition = {3, -4};
    auto* realIcon = real->AddComponent<engine::Image>();
    UITutorial_ItemSlot* overlay = pool->Take(proto::ITEM_CODE_CAPSULE_DEL);
    overlay->PlaySlotHighlightEvent(1, 2, 3, realIcon);
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    EXPECT_TRUE(overlay->fx_slotHighlight->activeSelf());
    EXPECT_TRUE(overlay->itemIcon->gameObject().activeSelf());
    const auto* mine = overlay->itemIcon->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(mine->sizeDelta, rect->sizeDelta);
    EXPECT_EQ(mine->anchoredPosition, rect->anchoredPosition);
    EXPECT_EQ(overlay->gameObject().transform().position(), (engine::Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace tavor::test
