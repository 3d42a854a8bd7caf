// The bonus stage's box game (shuffle, swaps, boxes, the character's tap
// and touch) and the paid tag of the bonus-stage icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "skills/characters/Pux3DModelController.h"
#include "skills/characters/Pux3DModelSkin.h"
#include "world/map/bonus/BonusQuestionBox.h"
#include "world/map/bonus/BonusStageIconPaidTag.h"
#include "world/map/bonus/BonusStageScene.h"

namespace tavor::test {
namespace {

using Reward = BonusQuestionBox::RewardTypes;

// Builds a bonus scene under an inactive root, so a test can add boxes and references first and
// switch the whole tree on once it is wired. Random numbers come from the fixture, which lets a
// test dictate draws and inspect them afterwards.
class BonusBoxSceneTest : public ::testing::Test {
protected:
    // Tests with several cases call this again inside their loop to get a fresh engine and scene.
    // Pointers taken before such a call refer to the old scene, and values placed in `script`
    // beforehand are lost.
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        draws.clear();
        script.clear();
        auto& e = E();
        root = e.CreateObject("BonusScene");
        root->SetActive(false);
        scene = root->AddComponent<BonusStageScene>();
        // A reward's number is also its index here, so the five sprites cover indexes 0 to 4.
        for (int i = 0; i < 5; ++i) scene->RewardSprites.push_back(engine::Sprite::Create("Reward" + std::to_string(i)));
        BonusStageScene::Services s;
        // Scripted values are used up first, then `seeded` if it is set, and otherwise the source
        // repeats `min`. Scripted values are passed on without being clamped to the requested
        // range.
        s.random = [this](std::int32_t min, std::int32_t max) {
            std::int32_t v = min;
            if (!script.empty()) {
                v = script.front();
                script.erase(script.begin());
            } else if (seeded) {
                v = seeded(min, max);
            }
            // Recorded whichever way the value was chosen, so an empty `draws` proves that the
            // source was not asked at all.
            draws.push_back(v);
            return v;
        };
        scene->SetServices(std::move(s));
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    static engine::Engine& E() { return engine::Engine::Instance(); }
    static double Now() { return E().time().time(); }

    // A box at local x, with its button, reward picture, tweens and trigger.
    BonusQuestionBox* AddBox(float x) {
        // The name takes the number of boxes already in the scene, giving Box0, Box1 and so on.
        // The box must be pushed to the scene's list at the end, or the next one would repeat the
        // name and the shuffle would not know it.
        auto& e = E();
        engine::GameObject* obj = e.CreateObject("Box" + std::to_string(scene->questionBoxes.size()), &root->transform());
        obj->transform().localPosition = engine::Vector3{x, 0, 0};
        obj->AddComponent<engine::Button>();
        auto* area = obj->AddComponent<engine::BoxCollider2D>();
        // With the box at x 0 this area reaches from -50 to 50, which the trigger test relies on
        // for its distances.
        area->size = {100, 100};
        area->isTrigger = true;
        auto* box = obj->AddComponent<BonusQuestionBox>();
        engine::GameObject* picture = e.CreateObject("Reward", &obj->transform());
        box->RewardImg = picture->AddComponent<engine::Image>();
        // Three different channels make it visible if hiding the picture replaces its colour
        // instead of changing only the alpha.
        box->RewardImg->color = engine::Color{0.2f, 0.4f, 0.6f, 1};
        box->TweenPosOfReward = picture->AddComponent<engine::TweenPosition>();
        box->TweenAlphaOfReward = picture->AddComponent<engine::TweenAlpha>();
        box->ShowPosOfReward = {0, 80};
        box->HidePosOfReward = {0, 0};
        box->DurationOfRewardAni = 0.4f;
        scene->questionBoxes.push_back(box);
        return box;
    }
    void AddThreeBoxes() {
        for (float x : {-300.0f, 0.0f, 300.0f}) AddBox(x);
    }
    std::vector<engine::Vector3> Positions() const {
        std::vector<engine::Vector3> out;
        for (BonusQuestionBox* box : scene->questionBoxes) out.push_back(box->transform().localPosition);
        return out;
    }

    // Runs the shuffle to its end (bounded) with frames of `dt`; every
    // frame's box positions and time go to `seen`.
    struct Frame {
        double at;
        std::vector<engine::Vector3> positions;
    };
    // Returns false when the shuffle outlasts `maxFrames`, so a shuffle that never ends fails the
    // test instead of hanging it. At 60 frames a second the default limit is about 33 s, well
    // beyond the 5 s shuffle.
    bool RunShuffle(double dt, std::vector<Frame>* seen = nullptr, int maxFrames = 2000) {
        const engine::TaskHandle h = scene->StartTask(scene->Shuffle());
        const double start = Now();
        for (int i = 0; i < maxFrames; ++i) {
            // Sampled before the frame runs, so the first entry is at time 0 and the last one is
            // the state in which the shuffle was found finished.
            if (seen) seen->push_back({Now() - start, Positions()});
            // Both must hold: the scene has dropped its shuffling flag and the task itself has
            // ended.
            if (!scene->IsShuffling() && !E().tasks().IsRunning(h)) return true;
            E().Frame(dt);
        }
        return false;
    }

    engine::GameObject* root = nullptr;
    BonusStageScene* scene = nullptr;
    RandomSource seeded;
    std::vector<std::int32_t> script;
    std::vector<std::int32_t> draws;
};

// Compares each axis with a small tolerance, because a box that has been moved along an arc may
// return with rounding errors.
bool SamePlace(engine::Vector3 a, engine::Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
}

TEST_F(BonusBoxSceneTest, TheDefaultShuffleSwapsBrieflyWithPausesUntilFiveSecondsHavePassed) {
    AddThreeBoxes();
    root->SetActive(true);
    // A fixed seed gives the same pairs on every run, so the measured times and heights are
    // repeatable.
    seeded = MakeSeededRandomSource(11);
    EXPECT_EQ(scene->questionBoxNum, 3);
    const std::vector<engine::Vector3> slots = Positions();
    const double dt = 1.0 / 60.0;
    std::vector<Frame> seen;
    ASSERT_TRUE(RunShuffle(dt, &seen));

    // Runs of frames with a box between slots are the swaps.
    auto between = [&](const Frame& f) {
        // True as soon as one box stands on none of the starting places. Boxes that merely changed
        // places still count as at rest.
        return std::any_of(f.positions.begin(), f.positions.end(), [&](engine::Vector3 p) {
            return std::none_of(slots.begin(), slots.end(), [&](engine::Vector3 s) { return SamePlace(p, s); });
        });
    };
    // Each swap from the last frame at rest before it to the first after it.
    std::vector<std::pair<double, double>> swaps;
    float highest = 0;
    // Starts at 1 and stops one short of the end because each step looks at the frame before and
    // the frame after.
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
        for (std::size_t b = 0; b < 3; ++b) highest = std::max(highest, std::fabs(seen[i].positions[b].y));
        if (!between(seen[i])) continue;
        // A new entry opens only if the previous frame was at rest. The end is then pushed forward
        // with every moving frame, so it finally holds the time of the first frame at rest.
        if (!between(seen[i - 1])) swaps.push_back({seen[i - 1].at, 0});
        swaps.back().second = seen[i + 1].at;
    }
    // A swap of 0.1 s and a pause of 0.5 s make a cycle of 0.6 s, which would start nine swaps
    // before 5 s. Waiting for whole frames stretches the cycles, so the bound is looser.
    ASSERT_GE(swaps.size(), 7u);
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        SCOPED_TRACE(i);
        // Both ends are read at frame times, so the measured length may be off by one frame, about
        // 0.017 s.
        EXPECT_NEAR(swaps[i].second - swaps[i].first, 0.1, dt + 1e-6);
        // 0.5 s apart, give or take the frames a swap rests at its ends.
        if (i > 0) {
            EXPECT_GE(swaps[i].first - swaps[i - 1].second, 0.5 - 1e-6);
            EXPECT_LE(swaps[i].first - swaps[i - 1].second, 0.5 + 3 * dt);
        }
    }
    // The last swap started before 5 s; the shuffle ends after its pause.
    EXPECT_LT(swaps.back().first, 5.0);
    EXPECT_GE(seen.back().at, 5.0);
    // The longest case is a swap starting just before 5 s, followed by its 0.1 s move, its 0.5 s
    // pause and a few frames of rounding, about 5.67 s in total.
    EXPECT_LT(seen.back().at, 5.0 + 0.1 + 0.5 + 4 * dt);
    EXPECT_FALSE(scene->IsShuffling());
    // Arcs up to the full height.
    EXPECT_NEAR(highest, 200, 1);
    // Every box ends on a starting place, one box per place.
    std::vector<engine::Vector3> end = Positions();
    for (const engine::Vector3& s : slots) {
        EXPECT_EQ(std::count_if(end.begin(), end.end(), [&](engine::Vector3 p) { return SamePlace(p, s); }), 1);
    }
}

// Draws 1, 1, 1, 2 settle on boxes 1 and 2, which exchange x 0 and 300. Draws 0, 2, 2, 0 exchange
// the outer boxes and then put them back. With no script the source gives 0 for ever, and the
// shuffle must still find a partner, box 1, instead of drawing endlessly.
TEST_F(BonusBoxSceneTest, ABoxNeverSwapsWithItselfAndAPairMayComeTwice) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> draws;
        float time;  // one swap below 0.6 s, two below 1.2 s
        std::vector<float> expectedX;
    };
    const std::vector<Case> cases = {
        {"redrawn until it differs", {1, 1, 1, 2}, 0.3f, {-300, 300, 0}},
        {"the same pair twice", {0, 2, 2, 0}, 0.7f, {-300, 0, 300}},
        {"a source stuck on one value", {}, 0.3f, {0, -300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddThreeBoxes();
        root->SetActive(true);
        // Set after SetUp, which empties the script. The time is set before the shuffle starts and
        // decides how many swaps fit: at 0.7 s a second one still starts at about 0.6 s.
        script = c.draws;
        scene->suffleTime = c.time;
        ASSERT_TRUE(RunShuffle(1.0 / 60.0));
        const std::vector<engine::Vector3> end = Positions();
        for (std::size_t b = 0; b < 3; ++b) {
            EXPECT_FLOAT_EQ(end[b].x, c.expectedX[b]) << "box " << b;
            EXPECT_FLOAT_EQ(end[b].y, 0) << "box " << b;
        }
        for (const std::int32_t d : draws) {
            EXPECT_GE(d, 0);
            EXPECT_LT(d, 3);
        }
    }
}

TEST_F(BonusBoxSceneTest, AShuffleWithFewerThanTwoBoxesEndsAtOnce) {
    for (const int boxes : {0, 1}) {
        SCOPED_TRACE(boxes);
        SetUp();
        if (boxes == 1) AddBox(40);
        root->SetActive(true);
        // The task is checked before any frame has run, so it has to end in its first step without
        // waiting.
        const engine::TaskHandle h = scene->StartTask(scene->Shuffle());
        EXPECT_FALSE(scene->IsShuffling());
        EXPECT_FALSE(E().tasks().IsRunning(h));
        E().Frame(0.1);
        // The timer staying at 0 after a frame shows that no shuffle was left counting in the
        // background.
        EXPECT_FLOAT_EQ(scene->shuffleTimer, 0);
        EXPECT_TRUE(draws.empty());
        if (boxes == 1) {
            EXPECT_FLOAT_EQ(scene->questionBoxes[0]->transform().localPosition.x, 40);
        }
    }
}

TEST_F(BonusBoxSceneTest, ABoxDrawsItsRewardAndShowsAndHidesItsPicture) {
    BonusQuestionBox* box = AddBox(0);
    root->SetActive(true);
    // Created: the picture is transparent in its own colour, the tweens off.
    EXPECT_FLOAT_EQ(box->RewardImg->color.a, 0);
    EXPECT_FLOAT_EQ(box->RewardImg->color.b, 0.6f);
    EXPECT_FALSE(box->TweenPosOfReward->enabled());
    EXPECT_FALSE(box->TweenAlphaOfReward->enabled());

    // The single scripted 3 decides the type and, with the same number, the sprite.
    script = {3};
    box->Init(scene);
    EXPECT_EQ(box->rewardType, Reward::HEART);
    EXPECT_EQ(box->RewardImg->sprite, scene->RewardSprites[3]);
    ASSERT_FALSE(draws.empty());
    // The draw is over VIRUS..RUBY.
    seeded = [](std::int32_t, std::int32_t max) { return max - 1; };
    box->Init(scene);
    EXPECT_EQ(box->rewardType, Reward::RUBY);

    box->ShowReward();
    EXPECT_TRUE(box->TweenPosOfReward->enabled());
    EXPECT_NEAR(box->TweenPosOfReward->duration, 0.4, 1e-6);
    // Waits for the position tween to switch itself off. The limit of 60 frames is 2 s, five times
    // the 0.4 s the animation needs.
    for (int i = 0; i < 60 && box->TweenPosOfReward->enabled(); ++i) E().Frame(1.0 / 30.0);
    engine::Transform& picture = box->RewardImg->transform();
    EXPECT_FLOAT_EQ(picture.localPosition.y, 80);
    EXPECT_FLOAT_EQ(box->RewardImg->color.a, 1);

    box->HideReward();
    // Hiding starts from full opacity, the state in which showing left the picture.
    EXPECT_FLOAT_EQ(box->TweenAlphaOfReward->from, 1);
    for (int i = 0; i < 60 && box->TweenPosOfReward->enabled(); ++i) E().Frame(1.0 / 30.0);
    EXPECT_FLOAT_EQ(picture.localPosition.y, 0);
    EXPECT_FLOAT_EQ(box->RewardImg->color.a, 0);
}

TEST_F(BonusBoxSceneTest, OnlyTheCharactersColliderShowsTheRewardWhenItEnters) {
    BonusQuestionBox* box = AddBox(0);
    root->SetActive(true);
    box->Init(scene);
    auto& e = E();
    // The character's collider as a template copy: the tag goes with it.
    engine::GameObject* templates = e.CreateObject("Templates");
    // The inactive parent keeps the template's own collider out of play, so only the copy can
    // enter the box.
    templates->SetActive(false);
    engine::GameObject* body = e.CreateObject("Body", &templates->transform());
    body->SetTag(BonusQuestionBox::kPlayerTag);
    body->AddComponent<engine::BoxCollider2D>()->size = {20, 20};
    engine::GameObject* player = engine::Instantiate(*body, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->CompareTag("Player"));
    player->SetActive(true);
    player->transform().SetPosition({500, 0, 0});
    engine::GameObject* other = e.CreateObject("Other");
    other->AddComponent<engine::BoxCollider2D>()->size = {20, 20};
    other->transform().SetPosition({-500, 0, 0});
    // The alpha tween is enabled only while it plays, so this reports a running animation and not
    // whether the picture is visible. Hiding uses the same tween.
    auto shown = [box] { return box->TweenAlphaOfReward->enabled(); };
    // Thirty frames are 1 s, longer than the 0.4 s animation, so a tween still enabled afterwards
    // would have been started again.
    auto settle = [&] {
        for (int i = 0; i < 30; ++i) e.Frame(1.0 / 30.0);
    };

    settle();
    EXPECT_FALSE(shown());
    // The untagged collider lands in the middle of the box and stays there for the rest of the
    // test, so it also must not disturb the character's entry.
    other->transform().SetPosition({0, 0, 0});
    settle();
    EXPECT_FALSE(shown());
    // Entering shows it once; staying inside does not replay it.
    player->transform().SetPosition({55, 0, 0});
    // At x 55 the 20 wide collider begins at 45, inside the box's edge at 50, so a single frame
    // must notice the overlap.
    e.Frame(1.0 / 30.0);
    EXPECT_TRUE(shown());
    settle();
    EXPECT_FALSE(shown());
    EXPECT_FLOAT_EQ(box->RewardImg->color.a, 1);
    // Out and in again: shown again.
    player->transform().SetPosition({500, 0, 0});
    settle();
    // Hiding and settling bring the tween to rest, so the next time it is enabled can only come
    // from the new entry.
    box->HideReward();
    settle();
    player->transform().SetPosition({0, 40, 0});
    e.Frame(1.0 / 30.0);
    EXPECT_TRUE(shown());
    // A target of 1 tells showing apart from hiding, which would run the same tween towards 0.
    EXPECT_FLOAT_EQ(box->TweenAlphaOfReward->to, 1);
}

TEST_F(BonusBoxSceneTest, ATappedBoxMakesTheCharacterJumpTowardsItAlongX) {
    AddThreeBoxes();
    auto& e = E();
    engine::GameObject* character = e.CreateObject("Character", &root->transform());
    auto* controller = character->AddComponent<Pux3DModelController>();
    engine::GameObject* model = e.CreateObject("Model", &character->transform());
    controller->ModelParent = engine::Ref<engine::Transform>(&character->transform());
    controller->Model = engine::Ref<Pux3DModelSkin>(model->AddComponent<Pux3DModelSkin>());
    // Height 50 and depth 5 differ from the box's values, so a jump that copied more than x would
    // be noticed.
    model->transform().SetPosition({-200, 50, 5});
    scene->ModelController = controller;
    root->SetActive(true);
    // Each box is given the scene before the tap, since the tap has to reach the character through
    // it.
    for (BonusQuestionBox* box : scene->questionBoxes) box->Init(scene);
    BonusQuestionBox* target = scene->questionBoxes[2];
    // Moved to y -120 so that the target differs from the character in height as well.
    target->transform().SetPosition({300, -120, 0});

    ASSERT_TRUE(target->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(controller->State, Pux3DModelController::CharacterState::JUMP);
    EXPECT_TRUE(controller->IsMoving());
    // The jump may take up to 120 frames, 4 s. The check after the loop tells a finished jump from
    // one that ran into the limit.
    for (int i = 0; i < 120 && controller->IsMoving(); ++i) e.Frame(1.0 / 30.0);
    EXPECT_FALSE(controller->IsMoving());
    const engine::Vector3 at = model->transform().position();
    EXPECT_FLOAT_EQ(at.x, 300);
    EXPECT_FLOAT_EQ(at.y, 50);
    EXPECT_FLOAT_EQ(at.z, 5);
}

// Uses no fixture, so it resets the engine itself before and after.
TEST(BonusStageIconPaidTagTest, TheRatioShowsWithItsSign) {
    engine::Engine::ResetForTests();
    auto& e = engine::Engine::Instance();
    engine::GameObject* obj = e.CreateObject("PaidTag");
    auto* tag = obj->AddComponent<BonusStageIconPaidTag>();
    tag->txtBonusRatio = e.CreateObject("Ratio", &obj->transform())->AddComponent<engine::Text>();
    // The start button of the ready popup reaches it through its interface.
    engine::Component* asComponent = tag;
    // The cast starts from the component base, not from the concrete type, so it succeeds only if
    // the tag implements the interface as well as being a component.
    auto* paid = dynamic_cast<IBonusStageIconPaidTag*>(asComponent);
    ASSERT_NE(paid, nullptr);
    paid->SetBonusRatio("1.5");
    EXPECT_EQ(tag->txtBonusRatio->text, "x1.5");
    // The text is taken as given with an x in front: 2 stays x2 and gains no decimals.
    paid->SetBonusRatio("2");
    EXPECT_EQ(tag->txtBonusRatio->text, "x2");
    engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace tavor::test
