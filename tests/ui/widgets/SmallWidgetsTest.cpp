/*
 * Tests for small UI components: sprite animation, flow curves, renderer bounds, drag and drop,
 * particle helpers and reward cells. Each test builds its objects by hand, drives the component by
 * direct calls or by stepping the engine in frames of 1/60 s, and reads the result back from the
 * engine components that it changes. Objects whose fields must be in place before they wake are
 * made with Inactive and activated later. The reward test also installs a static card filler,
 * which it removes before it ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/events/PointerHandlers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprite.h"
#include "ui/UiFixture.h"
#include "ui/screen/CameraManager.h"
#include "ui/widgets/Draggable.h"
#include "ui/widgets/render/FlowUIComponent.h"
#include "ui/widgets/render/RendererUtils.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/render/UISpriteAnimation.h"

namespace tavor {
namespace {

using Clamp = UISpriteAnimation::ClampMode;

class SmallWidgetsTest : public test::UiFixture {
protected:
    // Fills every field while the object is still inactive, so the animation wakes with its
    // sprites, rate and mode set. It appends to frames, so a second call in the same test would
    // also hand over the sprites of the first.
    UISpriteAnimation* MakeAnimation(int sprites, float fps, Clamp mode) {
        auto* go = Inactive("Anim");
        image = go->AddComponent<engine::Image>();
        auto* anim = go->AddComponent<UISpriteAnimation>();
        for (int i = 0; i < sprites; ++i) frames.push_back(engine::Sprite::Create("s" + std::to_string(i), {}));
        anim->sprites = frames;
        anim->framePerSecond = fps;
        anim->clampMode = mode;
        go->SetActive(true);
        return anim;
    }
    std::vector<engine::Sprite> frames;
    engine::Image* image = nullptr;
};

TEST_F(SmallWidgetsTest, SpriteAnimationFrames) {
    auto* anim = MakeAnimation(4, 10, Clamp::LOOP);
    // At 10 frames per second 0.25 s is position 2.5, so frame 2. At 1.25 s the position is 12.5,
    // and 12 wraps over the four sprites to 0.
    EXPECT_EQ(anim->FrameAt(0.25f), 2);
    EXPECT_EQ(anim->FrameAt(1.25f), 0);
    anim->clampMode = Clamp::CLAMP;
    EXPECT_EQ(anim->FrameAt(0.3f), 3);
    // Clamping holds the last index: 5 s would be frame 50, but the answer stays at 3.
    EXPECT_EQ(anim->FrameAt(5.0f), 3);
    // A rate of zero must not divide by zero. The expected 40 s for four sprites means 10 s a
    // frame, so 3 s is still in frame 0.
    anim->framePerSecond = 0;
    EXPECT_FLOAT_EQ(anim->Length(), 40.0f);
    EXPECT_EQ(anim->FrameAt(3.0f), 0);
}

TEST_F(SmallWidgetsTest, CustomIndicesPickSpritesAndOutsideShowsNothing) {
    auto* anim = MakeAnimation(3, 10, Clamp::LOOP);
    anim->useCustomIndicies = true;
    // Each entry maps a frame to a sprite index, so frame 0 shows sprite 2. Entry 7 is past the
    // three sprites and frame 3 is past the list; both give an empty sprite instead of an
    // out-of-range read.
    anim->indexes = {2, 0, 7};
    EXPECT_EQ(anim->SpriteOf(0), frames[2]);
    EXPECT_EQ(anim->SpriteOf(1), frames[0]);
    EXPECT_FALSE(static_cast<bool>(anim->SpriteOf(2)));
    EXPECT_FALSE(static_cast<bool>(anim->SpriteOf(3)));
}

TEST_F(SmallWidgetsTest, ANonLoopingRunStopsOnItsLastFrame) {
    auto* anim = MakeAnimation(5, 10, Clamp::CLAMP);
    anim->Play(0);
    EXPECT_TRUE(anim->Playing());
    EXPECT_EQ(image->sprite, frames[0]);
    ASSERT_TRUE(engine().RunUntil([&] { return !anim->Playing(); }, 120, 1.0 / 60));
    // Five frames at 10 per second last 0.5 s. The check reads the absolute clock, so it holds
    // only while no frames run before Play.
    EXPECT_NEAR(engine().time().time(), 0.5, 0.05);
    EXPECT_EQ(image->sprite, frames[4]);
}

TEST_F(SmallWidgetsTest, FlowRunsTheCurvesAndEndsOnce) {
    auto* go = engine().CreateObject("Pop");
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = {10, 20};
    // The unequal scale shows that position offsets are multiplied by the local scale on each
    // axis.
    go->transform().localScale = {2, 3, 1};
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* flow = go->AddComponent<FlowUIComponent>();
    flow->mainAlphaCurve = FromToCurve::DefaultLinear();
    flow->mainAlphaCurve.from = 1;
    flow->mainAlphaCurve.to = 0;
    flow->mainAlphaCurve.duration = 0.5f;
    flow->positionXCurve = FromToCurve::DefaultLinear();
    flow->positionXCurve.to = 10;
    flow->positionYCurve = FromToCurve::DefaultLinear();
    flow->positionYCurve.to = 100;
    int ends = 0;
    flow->Go([&] { ++ends; });
    // 15 frames are 0.25 s, half of the run: alpha has gone from 1 to 0.5, x is 10 + 5 * 2 = 20
    // and y is 20 + 50 * 3 = 170.
    engine().RunFrames(15, 1.0 / 60);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    EXPECT_NEAR(rt->anchoredPosition.x, 10 + 5 * 2, 0.6f);
    EXPECT_NEAR(rt->anchoredPosition.y, 20 + 50 * 3, 6.0f);
    // A further second runs well past the end, so a repeated end callback would show in the count.
    // The final offsets are exact: 10 + 10 * 2 = 30 and 20 + 100 * 3 = 320.
    engine().RunFrames(60, 1.0 / 60);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 30);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 320);
}

class BoxRenderer : public engine::Renderer {};

TEST_F(SmallWidgetsTest, BoundsEncloseEnabledActiveRenderers) {
    auto* root = engine().CreateObject("Chapter");
    auto add = [&](engine::Transform* parent, engine::Vector3 at) {
        auto* go = engine().CreateObject("R", parent);
        go->transform().localPosition = at;
        auto* r = go->AddComponent<BoxRenderer>();
        r->localBounds = engine::Bounds({0, 0, 0}, {2, 2, 0});
        return r;
    };
    // Each box reaches 1 unit from its centre, so the first two span -1 to 11 in x and -1 to 5 in
    // y. If the disabled or the inactive one counted, x would stretch to -51 or 91.
    add(&root->transform(), {0, 0, 0});
    add(&root->transform(), {10, 4, 0});
    add(&root->transform(), {-50, 0, 0})->SetEnabled(false);
    add(&root->transform(), {90, 0, 0})->gameObject().SetActive(false);
    const engine::Bounds b = RendererUtils::GetBounds(root);
    EXPECT_EQ(b.min(), engine::Vector3(-1, -1, 0));
    EXPECT_EQ(b.max(), engine::Vector3(11, 5, 0));
    // The cast selects the overload for a single object. Null and an empty list both yield default
    // bounds.
    EXPECT_EQ(RendererUtils::GetBounds(static_cast<const engine::GameObject*>(nullptr)), engine::Bounds{});
    const std::vector<engine::GameObject*> none;
    EXPECT_EQ(RendererUtils::GetBounds(&none), engine::Bounds{});
}

class DropTarget : public engine::Component, public engine::IDropHandler {
public:
    void OnDrop(const engine::PointerEventData&) override { ++drops; }
    int drops = 0;
};

TEST_F(SmallWidgetsTest, ADropReachesOnlyTheFirstTargetAndTheObjectReturns) {
    SetScreen(720, 1280);
    auto* camGo = engine().CreateObject("UICamera");
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // Half the view height is 640 on a 1280 pixel high screen and the camera sits at the centre,
    // so one world unit is one pixel and the pointer position can be compared directly with world
    // coordinates.
    camera->orthographicSize = 640;
    camGo->transform().localPosition = {360, 640, -100};
    camGo->AddComponent<CameraObject>(CameraObject::CAMERA_TYPE::UI);

    auto target = [&](const char* name, float z) {
        auto* go = engine().CreateObject(name);
        go->transform().localPosition = {100, 100, z};
        go->AddComponent<engine::BoxCollider2D>()->size = {50, 50};
        return go->AddComponent<DropTarget>();
    };
    // Both colliders cover the same spot at the same depth. The test adds up their counts, so it
    // does not depend on which one is hit first.
    auto* first = target("A", 0);
    auto* second = target("B", 0);

    auto* dragged = engine().CreateObject("Piece");
    dragged->transform().localPosition = {300, 300, 0};
    auto* drag = dragged->AddComponent<Draggable>();
    Frame();
    engine::PointerEventData e;
    e.position = {100, 100};
    drag->OnDrag(e);
    EXPECT_NEAR(dragged->transform().position().x, 100, 1e-3);
    EXPECT_NEAR(dragged->transform().position().y, 100, 1e-3);
    drag->OnEndDrag(e);
    EXPECT_EQ(first->drops + second->drops, 1);
    EXPECT_EQ(dragged->transform().position(), engine::Vector3(300, 300, 0));
}

TEST_F(SmallWidgetsTest, ParticleColoursAndSwitchOff) {
    auto* go = Inactive("Effect");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.duration = 0.5;
    auto* selector = go->AddComponent<ParticleSystemColorSelector>();
    selector->colors = {engine::Color(1, 0, 0), engine::Color(0, 1, 0)};
    selector->SelectColor(1);
    EXPECT_EQ(ps->main.startColor, engine::Color(0, 1, 0));
    // Index 2 is one past the two colours and must leave the earlier choice in place.
    selector->SelectColor(2);
    EXPECT_EQ(ps->main.startColor, engine::Color(0, 1, 0));

    auto* off = go->AddComponent<AutoParticleOff>();
    int hidden = 0;
    off->SetHideAction([&] { ++hidden; });
    go->SetActive(true);
    // The component switches off its own object once the 0.5 s particle duration is over, and runs
    // the hide action a single time.
    ASSERT_TRUE(engine().RunUntil([&] { return !go->activeSelf(); }, 120, 1.0 / 60));
    EXPECT_NEAR(engine().time().time(), 0.5, 0.05);
    EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace tavor

#include "ui/widgets/icons/RewardItemInfo.h"

namespace tavor {
namespace {

TEST_F(SmallWidgetsTest, RewardCellsShowItemsOrACharacterCard) {
    auto* go = Inactive("Reward");
    auto* cell = go->AddComponent<RewardItemInfo>();
    cell->goItem = engine().CreateObject("Item", &go->transform());
    cell->textItemCount = cell->goItem->AddComponent<engine::Text>();
    cell->characterCard = engine().CreateObject("Card", &go->transform());
    proto::CharacterData filled;
    // The filler is static and captures the local variable by reference, so it must be reset
    // before this test returns; a later cell would otherwise write to a dead object.
    RewardItemInfo::SetCardFiller([&](engine::GameObject&, const proto::CharacterData& c, proto::GameMode mode) {
        filled = c;
        EXPECT_EQ(mode, proto::GAME_MODE_MULTI);
    });

    proto::RewardBaseData reward;
    reward.set_itemtype(4);
    reward.set_rewardid(11001);
    reward.set_amountmax(3);
    cell->SetData(reward);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(cell->textItemCount->text, "x3");
    EXPECT_FALSE(cell->characterCard->activeSelf());

    // The same cell is reused, so the switch must also hide the item object. The reward id becomes
    // the character code, and the card gets rank 1.
    reward.set_itemtype(5);
    reward.set_rewardid(12);
    cell->SetData(reward);
    EXPECT_TRUE(cell->characterCard->activeSelf());
    EXPECT_FALSE(cell->goItem->activeSelf());
    EXPECT_EQ(filled.charactercode(), 12);
    EXPECT_EQ(filled.rank(), 1);
    RewardItemInfo::SetCardFiller(nullptr);
}

}  // namespace
}  // namespace tavor
