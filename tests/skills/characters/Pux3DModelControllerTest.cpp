/*
 * Tests a controller that shows one character model at a time, driving it frame by frame on the
 * shared character fixture. Setup fills a pool first and then hands the controller that pool, a
 * busy indicator and an effect recorder, so a test can compare what is shown with what was
 * recorded. A model at hand in the pool appears within the SetModel call, while another is loaded
 * over later frames with the indicator turned on and off around it. The state, effect, movement
 * and costume tests then read the shown model's animator, transform or materials.
 */
#include "skills/characters/Pux3DModelController.h"

#include <gtest/gtest.h>

#include <vector>

#include "CharacterFixture.h"
#include "engine/render/Layers.h"

namespace tavor::test {
namespace {

using State = Pux3DModelController::CharacterState;

// Counts the two kinds of effect call and drops their arguments, so a test can check how often an
// effect was asked for, but not where or for how long.
struct RecordingEffects final : CharacterEffects {
    void ShowSkillActionEffect(float, engine::Vector3) override { ++actions; }
    void ShowSkillActiveEffect(float, float, engine::Vector3) override { ++actives; }
    int actions = 0;
    int actives = 0;
};

class Pux3DModelControllerTest : public CharacterFixture {
protected:
    // Order matters here: the doctors are added before the pool is made, and the pool's Init runs
    // to its end before a controller exists. The pooled-model tests expect SetModel to find its
    // model without a frame passing. A failed ASSERT in SetUp keeps the test body from running on
    // a half-built fixture.
    void SetUp() override {
        CharacterFixture::SetUp();
        AddDoctor(proto::CHARACTER_CODE_DR_01);
        AddDoctor(proto::CHARACTER_CODE_DR_02);
        AddDoctor(proto::CHARACTER_CODE_DR_06);
        pool = MakePool();
        ASSERT_TRUE(RunToEnd(*pool, pool->Init()));
        engine::GameObject* go = engine::GameObject::Create("Controller");
        go->SetLayer(engine::LayerMask::NameToLayer("3DMainCharacter"));
        controller = go->AddComponent<Pux3DModelController>();
        Pux3DModelController::Services s{.indicator = spinner};
        // Reads the pool field when it is called, not when it is stored.
        s.pool = [this] { return pool; };
        s.setPlayerCostume = [](proto::CharacterCode, proto::CharacterCostumeType) {};
        s.characterSetting = [](proto::CharacterCode) { return CharacterSettingData{}; };
        s.effects = effects;
        controller->SetServices(std::move(s));
    }
    engine::Animator* Animator() const { return controller->Model ? controller->Model->animator() : nullptr; }
    // Frames until the animator plays `state` (bounded).
    bool PlaysWithin(const char* state, int frames) {
        // Looks before it advances, so a state that already plays costs no frame, and on success
        // the animator stays in the frame where the state was first seen. What the last advance
        // brings is not looked at.
        for (int i = 0; i < frames; ++i) {
            if (Animator() && Animator()->currentStateName() == state) return true;
            Frame();
        }
        return false;
    }

    CharacterObject* pool = nullptr;
    Pux3DModelController* controller = nullptr;
    std::shared_ptr<RecordingEffects> effects = std::make_shared<RecordingEffects>();
    void TearDown() override {
        // Runs after each test of this fixture, so a spinner shown with another type fails the
        // test that caused it.
        for (INDICATOR_TYPE type : spinner.shows) EXPECT_EQ(type, INDICATOR_TYPE::MINI);
        CharacterFixture::TearDown();
    }

    // The small spinner's turns: on (true) and off (false), in order.
    RecordingBusyIndicator spinner;
    // A reference and not a copy, so it follows turns recorded later; it is declared after spinner
    // because members are initialised in declaration order.
    const std::vector<bool>& indicator = spinner.turns;
};

TEST_F(Pux3DModelControllerTest, PooledModelIsShownOnTheControllersLayerAndCallsBackOnce) {
    int set = 0;
    controller->SetModel(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE, nullptr, [&] { ++set; });
    ASSERT_TRUE(controller->Model);
    // No frame has run since SetModel, so for a pooled model the callback has to come from inside
    // the call, and the spinner must not turn on.
    EXPECT_EQ(set, 1);
    EXPECT_TRUE(indicator.empty());
    EXPECT_EQ(controller->Model->gameObject().layer(), controller->gameObject().layer());
    // The layer must reach the children too: a camera that selects by layer mask would otherwise
    // skip the body.
    EXPECT_EQ(controller->Model->transform().Find("Body")->gameObject().layer(), controller->gameObject().layer());
    EXPECT_EQ(controller->State, State::IDLE);

    // Same code and parent: only the costume changes, no callback.
    Pux3DModelSkin* shown = controller->Model.Get();
    controller->SetModel(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_RARE, nullptr, [&] { ++set; });
    EXPECT_EQ(controller->Model.Get(), shown);
    EXPECT_EQ(shown->CostumeType, proto::COSTUME_TYPE_RARE);
    EXPECT_EQ(set, 1);
}

TEST_F(Pux3DModelControllerTest, AnAssistantsCodeReturnsTheOldModelAndShowsNone) {
    controller->SetModel(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE, nullptr, {});
    // Kept as a raw pointer because controller->Model is empty after the next call, while the
    // object itself must survive in the pool.
    Pux3DModelSkin* old = controller->Model.Get();
    ASSERT_NE(old, nullptr);
    int set = 0;
    controller->SetModel(static_cast<proto::CharacterCode>(36), proto::COSTUME_TYPE_NONE, nullptr, [&] { ++set; });
    EXPECT_FALSE(controller->Model);
    EXPECT_TRUE(pool->IsFree(*old));
    EXPECT_FALSE(old->gameObject().activeSelf());
    // The callback reports a model that was set; here none is, so it stays silent.
    EXPECT_EQ(set, 0);
    EXPECT_TRUE(indicator.empty());
}

TEST_F(Pux3DModelControllerTest, ALoadStoppedByANewerSetModelHidesItsIndicator) {
    // Holding the assets keeps the load of DR_02 unfinished for as long as the test needs it
    // pending.
    assets->SetHold(true);
    controller->SetModel(proto::CHARACTER_CODE_DR_02, proto::COSTUME_TYPE_NONE, nullptr, {});
    Frame(2);
    EXPECT_EQ(indicator, (std::vector<bool>{true}));
    EXPECT_TRUE(controller->IsModelLoadPending());
    // The pooled doctor is at hand: the pending load is stopped.
    controller->SetModel(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE, nullptr, {});
    EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
    EXPECT_FALSE(controller->IsModelLoadPending());
    // Now the answer to the stopped load may arrive. The ten frames give it time to do harm: it
    // must neither turn the spinner again nor replace DR_01 with DR_02.
    assets->ReleaseHeld();
    Frame(10);
    EXPECT_EQ(indicator.size(), 2u);
    ASSERT_TRUE(controller->Model);
    EXPECT_EQ(controller->Model->CharacterCode, proto::CHARACTER_CODE_DR_01);
}

TEST_F(Pux3DModelControllerTest, ALoadedModelIsShownAndAMissingOneShowsNothing) {
    int set = 0;
    controller->SetModel(proto::CHARACTER_CODE_DR_02, proto::COSTUME_TYPE_NONE, nullptr, [&] { ++set; });
    // Ends as soon as the load does; the bound of 30 frames turns a load that hangs into a failure
    // instead of an endless loop.
    for (int i = 0; i < 30 && controller->IsModelLoadPending(); ++i) Frame();
    ASSERT_TRUE(controller->Model);
    EXPECT_EQ(controller->Model->CharacterCode, proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(indicator, (std::vector<bool>{true, false}));

    // DR_09 was not added in SetUp, so its load finds nothing. The DR_02 model still has to go,
    // the callback count stays at 1, and the spinner makes a second on/off pair.
    controller->SetModel(proto::CHARACTER_CODE_DR_09, proto::COSTUME_TYPE_NONE, nullptr, [&] { ++set; });
    for (int i = 0; i < 30 && controller->IsModelLoadPending(); ++i) Frame();
    EXPECT_FALSE(controller->Model);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(indicator, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Pux3DModelControllerTest, TimedJumpReturnsToIdleAndGroggyKeepsPlaying) {
    controller->SetModel(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE, nullptr, {});
    Frame(2);
    // The time of 0.1 s is about 6 frames, and a pending callback for JUMP is what brings the
    // controller back to idle.
    controller->SetState(State::JUMP, 0.1f);
    ASSERT_TRUE(PlaysWithin("jump", 20));
    EXPECT_TRUE(controller->HasCallback(State::JUMP));
    ASSERT_TRUE(PlaysWithin("idle", 60));
    EXPECT_EQ(controller->State, State::IDLE);

    // The same time is passed, yet no callback is registered for GROGGY, so nothing ends the
    // state.
    controller->SetState(State::GROGGY, 0.1f);
    ASSERT_TRUE(PlaysWithin("groggy", 20));
    EXPECT_FALSE(controller->HasCallback(State::GROGGY));
    Frame(150);  // 2.5 s: the looping animation keeps playing
    EXPECT_EQ(Animator()->currentStateName(), "groggy");
    EXPECT_EQ(controller->State, State::GROGGY);
}

TEST_F(Pux3DModelControllerTest, CallbacksRunWhenPlayedOutOrAtOnceWithoutAModel) {
    int done = 0;
    // Without a model there is no animation to wait for, so the callback runs within the call; a
    // caller waiting for it would otherwise hang.
    controller->SetState(State::ATTACK_1, 0, [&] { ++done; });
    EXPECT_EQ(done, 1);  // nothing shown

    controller->SetModel(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE, nullptr, {});
    Frame(2);
    controller->SetState(State::ATTACK_1, 0, [&] { ++done; });
    ASSERT_TRUE(PlaysWithin("attack_1", 5));
    EXPECT_EQ(done, 1);
    Frame(40);
    EXPECT_EQ(done, 2);
    // Another 40 frames show that the callback was used up by its first run.
    Frame(40);
    EXPECT_EQ(done, 2);
}

TEST_F(Pux3DModelControllerTest, ForceSetStateReplaysTheStateThatPlays) {
    controller->SetModel(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE, nullptr, {});
    Frame(3);
    // Clears the calls made while the model was being shown, so that the counts below belong to
    // the two state changes alone.
    Animator()->ClearCalls();
    controller->ForceSetState(State::IDLE);
    Frame();
    ASSERT_EQ(Animator()->calls().size(), 1u);
    EXPECT_EQ(Animator()->calls()[0].name, "idle");
    // Plain SetState to the state already playing adds no animator call, which is the difference
    // from ForceSetState.
    controller->SetState(State::IDLE);
    Frame(2);
    EXPECT_EQ(Animator()->calls().size(), 1u);
}

TEST_F(Pux3DModelControllerTest, ActionEffectsByState) {
    controller->SetModel(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE, nullptr, {});
    Frame();
    controller->SetState_WithEffect(State::JUMP, 0, {}, false);
    Frame(2);
    controller->SetState_WithEffect(State::SKILL_A_1, 0, {}, false);
    Frame(2);
    controller->SetState_WithEffect(State::ATTACK_1, 0, {}, false);
    Frame(2);
    // Three states give one effect of each kind in total, so at least one of them shows no effect.
    EXPECT_EQ(effects->actions, 1);
    EXPECT_EQ(effects->actives, 1);
    controller->gameObject().SetActive(false);
    // With the controller inactive, the same JUMP call adds no action effect.
    controller->SetState_WithEffect(State::JUMP, 0, {}, false);
    EXPECT_EQ(effects->actions, 1);
}

TEST_F(Pux3DModelControllerTest, MoveToChangesOnlyTheFlaggedAxesAndEndsExactly) {
    controller->SetModel(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE, nullptr, {});
    Pux3DModelSkin* model = controller->Model.Get();
    model->transform().SetPosition({5, 6, 7});
    // Only Y is flagged, so from (5, 6, 7) the target (100, 200, 300) gives (5, 200, 7). The y
    // value must equal the target at the end, without a remainder from the frame steps.
    controller->MoveTo({100, 200, 300}, 0.5f, Pux3DModelController::MoveFlags::Y);
    for (int i = 0; i < 120 && controller->IsMoving(); ++i) Frame();
    EXPECT_FALSE(controller->IsMoving());
    const engine::Vector3 p = model->transform().position();
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 200);
    EXPECT_FLOAT_EQ(p.z, 7);
}

TEST(Pux3DModelSkinNames, MaterialAndBundleNamesAndSlotIndex) {
    EXPECT_EQ(Pux3DModelSkin::BundleName(proto::CHARACTER_CODE_DR_01), "character.dr01");
    EXPECT_EQ(Pux3DModelSkin::MaterialName(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_RARE), "Dr01_Rare_1");
    EXPECT_EQ(Pux3DModelSkin::MaterialName(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE), "Dr01_Normal_1");
    struct Row {
        const char* material;
        int index;
    };
    // The index is the trailing number less one, so "Dr01_Rare_2" gives 1. The other rows give -1:
    // no number at the end, a prefix other than "Dr01", and a number too large for an int, which
    // must be refused and not wrapped.
    const Row rows[] = {{"Dr01_Normal_1", 0}, {"Dr01_Rare_2", 1}, {"Dr01_Face", -1}, {"Eye_1", -1},
                        {"Dr01_99999999999999", -1}};
    for (const Row& r : rows) EXPECT_EQ(Pux3DModelSkin::MaterialIndex(r.material, "Dr01"), r.index) << r.material;
}

TEST_F(Pux3DModelControllerTest, RareCostumeSwapsTheMembersMaterialsAndParts) {
    engine::Material rare = engine::Material::Create("Standard", "Dr01_Rare_1");
    assets->Add("character.dr01", "Dr01_Rare_1", rare);
    controller->SetModel(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE, nullptr, {});
    Pux3DModelSkin* skin = controller->Model.Get();
    engine::GameObject* normalPart = engine::GameObject::Create("Normal", &skin->transform());
    engine::GameObject* rarePart = engine::GameObject::Create("Rare", &skin->transform());
    // The first group belongs to the normal costume and the second to the rare one, so a costume
    // change hides one and shows the other.
    skin->parts = {{{engine::Ref<engine::GameObject>(normalPart)}}, {{engine::Ref<engine::GameObject>(rarePart)}}};
    controller->SetSkin(proto::COSTUME_TYPE_RARE);
    Frame(3);
    const auto& slots = skin->meshRenderers[0]->materials;
    EXPECT_EQ(slots[0].name(), "Dr01_Rare_1");
    // Only the slot named after the character is swapped; the eye material keeps its place
    // although its name also ends in a number.
    EXPECT_EQ(slots[1].name(), "Eye_2");
    EXPECT_FALSE(normalPart->activeSelf());
    EXPECT_TRUE(rarePart->activeSelf());
    EXPECT_EQ(assets->CountRequests("Dr01_Rare_1"), 1u);
    controller->SetSkin(proto::COSTUME_TYPE_NONE);
    // Going back to the rare costume must reuse the material already loaded, so the request count
    // stays at 1 and no frame is needed.
    controller->SetSkin(proto::COSTUME_TYPE_RARE);
    EXPECT_EQ(assets->CountRequests("Dr01_Rare_1"), 1u);  // kept for the next refresh
    EXPECT_EQ(skin->meshRenderers[0]->materials[0].name(), "Dr01_Rare_1");

    // The same two objects now serve as mode-dependent parts: for GAME_MODE_NONE the stage part is
    // hidden and the multi part is shown.
    skin->stageParts = {engine::Ref<engine::GameObject>(normalPart)};
    skin->multiParts = {engine::Ref<engine::GameObject>(rarePart)};
    skin->ShowParts(proto::GAME_MODE_NONE);
    EXPECT_FALSE(normalPart->activeSelf());
    EXPECT_TRUE(rarePart->activeSelf());
}

}  // namespace
}  // namespace tavor::test
