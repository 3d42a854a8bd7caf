/*
 * Drives skill cut-ins frame by frame through a real manager, character manager and model
 * controller, and checks when the actions and the end callback of a play run. The services handed
 * over in SetUp read the fixture's members at call time and write `sounds` and `sceneChanged`, so
 * a test steers and observes through those members. SetUp leaves the Dr01 background loaded and
 * its model set, which the plays build on. Tests then call Play and advance with Frame or Within,
 * counting callbacks. The timing test at the end only parses JSON and needs none of this.
 */
#include "skills/characters/PuxSkillAnimationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "skills/characters/PuxCharacterManager.h"
#include "skills/characters/PuxSkillAnimationStage.h"
#include "skills/manager/PuxSkillUtil_Aim.h"
#include "engine/animation/Animation.h"
#include "engine/ui/RectTransform.h"

namespace tavor::test {
namespace {

using State = Pux3DModelController::CharacterState;

class PuxSkillAnimationManagerTest : public CharacterFixture {
protected:
    // The order matters: assets first, then the pool, then the model controller that draws from
    // it, and last the cut-in manager, whose Init needs the background asset and the character
    // manager.
    void SetUp() override {
        CharacterFixture::SetUp();
        AddDoctor(proto::CHARACTER_CODE_DR_01);
        AddDoctor(proto::CHARACTER_CODE_DR_06);
        AddBackground();
        pool = MakePool();
        // Filled completely before the controller's SetModel, which takes the Dr01 model through
        // the `pool` service.
        ASSERT_TRUE(RunToEnd(*pool, pool->Init()));

        engine::GameObject* root = engine::GameObject::Create("PuxCharacterManager");
        // Inactive until the controller has its services and the manager its reference, so that
        // nothing run on activation finds them unset.
        root->SetActive(false);
        characters = root->AddComponent<PuxCharacterManager>();
        engine::GameObject* main = engine::GameObject::Create("Main", &root->transform());
        auto* controller = main->AddComponent<Pux3DModelController>();
        Pux3DModelController::Services cs{.indicator = NoBusyIndicator()};
        cs.pool = [this] { return pool; };
        cs.setPlayerCostume = [](proto::CharacterCode, proto::CharacterCostumeType) {};
        cs.characterSetting = [](proto::CharacterCode) { return CharacterSettingData{}; };
        controller->SetServices(std::move(cs));
        characters->mainCharacterModelController = controller;
        root->SetActive(true);
        // Gives Dr01 a model to animate. The "no model" case below takes it away again through the
        // pool.
        controller->SetModel(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_NONE, nullptr, {});

        engine::GameObject* go = engine::GameObject::Create("PuxSkillAnimationManager");
        go->SetActive(false);
        cutIn = go->AddComponent<PuxSkillAnimationManager>();
        PuxSkillAnimationManager::Services s{.assets = sourceAssets};
        s.characterManager = [this] { return characters; };
        s.singleDoctor = [] { return proto::CHARACTER_CODE_DR_01; };
        // Mode and state are looked up at each call, so a test can change the members after SetUp.
        s.gameMode = [this] { return mode; };
        s.gameState = [this] { return state; };
        s.playSkillSound = [this](proto::CharacterCode, SKILL_SOUND_TYPE type) { sounds.push_back(type); };
        s.setSkillEffectBgShiftColor = [](ImageSelector*) {};
        // Keeps the manager's observer instead of calling it; a test makes a scene change by
        // calling `sceneChanged` itself. Ending the subscription empties the function again.
        s.watchMainScene = [this](std::function<void(SCENE_TYPE)> f) {
            sceneChanged = std::move(f);
            return engine::Subscription([this] { sceneChanged = {}; });
        };
        cutIn->SetServices(std::move(s));
        disappear = engine::GameObject::Create("Disappear", &go->transform());
        // Starts hidden, so finding it active later shows that the end of a play switched it on.
        disappear->SetActive(false);
        cutIn->CharacterDisappearEffect = disappear;
        go->SetActive(true);
        engine::GameObject* parent = engine::GameObject::Create("Board");
        ASSERT_TRUE(RunToEnd(*cutIn, cutIn->Init(&parent->transform())));
    }
    // Must run before the cut-in's Init, since a background is expected to exist straight after
    // SetUp.
    void AddBackground() {
        engine::GameObject& bg = engine().resources().CreateDetachedPrototype("EF_Skill_A_BG_Dr01");
        auto c = std::make_shared<engine::AnimatorController>();
        // The trigger transitions added below use the manager's own StartTrigger and EndTrigger
        // constants, so the test follows them if their values change.
        c->AddClip({"bg_idle", 1.0, true}).AddClip({"bg_play", 1.0, true}).AddClip({"bg_end", 0.5});
        c->AddState(0, {"Idle", "bg_idle"});
        c->AddState(0, {"Play", "bg_play"});
        c->AddState(0, {"End", "bg_end", "End"});
        c->AddTriggerTransition(0, "", "Play", PuxSkillAnimationManager::StartTrigger);
        c->AddTriggerTransition(0, "", "End", PuxSkillAnimationManager::EndTrigger);
        bg.AddComponent<engine::Animator>()->SetController(c);
        assets->Add("character.dr01", "EF_Skill_A_BG_Dr01", TemplateAsset(&bg));
    }
    Pux3DModelController* Main() const { return characters->mainCharacterModelController.Get(); }
    // Frames until `done` holds (bounded).
    template <class F>
    bool Within(int frames, F done) {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is tested once more at the end, so one that comes true in the last allowed frame still
        // counts.
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }

    CharacterObject* pool = nullptr;
    PuxCharacterManager* characters = nullptr;
    PuxSkillAnimationManager* cutIn = nullptr;
    engine::GameObject* disappear = nullptr;
    proto::GameMode mode = proto::GAME_MODE_SINGLE;
    GameState state = GameState::Skill;
    std::vector<SKILL_SOUND_TYPE> sounds;
    // Empty while nobody is subscribed; calling it then would throw std::bad_function_call, so
    // check it first.
    std::function<void(SCENE_TYPE)> sceneChanged;
};

TEST_F(PuxSkillAnimationManagerTest, WithoutDelaysTheActionsRunInPlaysFrameAndTheMotionEndsThePlay) {
    // No play has happened yet: this background comes from Init, for the doctor named by
    // `singleDoctor`.
    ASSERT_TRUE(cutIn->SkillAniObject());
    std::vector<std::string> order;
    cutIn->Play(proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_DR_01, {[&] { order.push_back("action"); }},
                [&] { order.push_back("end"); });
    // No frame has run since Play, so the action ran inside the call itself, while the end
    // callback is still to come.
    EXPECT_EQ(order, (std::vector<std::string>{"action"}));
    EXPECT_EQ(Main()->State, State::SKILL_A_1);
    EXPECT_EQ(sounds, (std::vector<SKILL_SOUND_TYPE>{SKILL_SOUND_TYPE::Single_Animation}));
    engine::GameObject* bg = cutIn->SkillAniObject();
    EXPECT_TRUE(bg->activeSelf());
    // The trigger needs frames to take effect, hence the short wait for the state.
    EXPECT_TRUE(Within(5, [&] { return bg->GetComponent<engine::Animator>()->currentStateName() == "Play"; }));
    ASSERT_TRUE(Within(120, [&] { return order.size() == 2; }));
    EXPECT_EQ(order.back(), "end");
    EXPECT_TRUE(disappear->activeSelf());

    // Hiding the background is a step of its own, asked for after the play has ended, and it takes
    // some frames.
    cutIn->EndSkillAnimator();
    EXPECT_TRUE(Within(120, [&] { return !bg->activeSelf(); }));
    // Further frames would show a callback running twice, since both write to `order`.
    Frame(60);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(PuxSkillAnimationManagerTest, ASecondPlayStopsTheFirstsTasks) {
    // Entry 0 belongs to Dr01: the timing test below finds character 2 at index 1. The three
    // delays above zero account for the three running tasks expected after Play.
    cutIn->AdventureSkillAnimationInfo = {{0.5f, 0.5f, 0.5f, 0}};
    int firstActions = 0, firstEnds = 0, secondActions = 0, secondEnds = 0;
    cutIn->Play(proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_DR_01, {[&] { ++firstActions; }}, [&] { ++firstEnds; });
    EXPECT_EQ(cutIn->RunningTasks(), 3);
    // Short enough that no delay of the first play has run out; otherwise its action would already
    // have been counted.
    Frame(10);
    cutIn->Play(proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_DR_01, {[&] { ++secondActions; }}, [&] { ++secondEnds; });
    // Three and not six: the first play's tasks are gone as soon as the second Play returns.
    EXPECT_EQ(cutIn->RunningTasks(), 3);
    ASSERT_TRUE(Within(200, [&] { return secondEnds == 1; }));
    EXPECT_EQ(firstActions, 0);
    // A replaced play is dropped silently. Its end callback does not run, so a caller cannot count
    // on one end for each Play.
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(secondActions, 1);
    Frame(60);
    EXPECT_EQ(secondEnds, 1);
}

TEST_F(PuxSkillAnimationManagerTest, ForceStopEndsThePlayOnceThroughTheBoardsStageDoor) {
    cutIn->AdventureSkillAnimationInfo = {{0.5f, 0.0f, 0.5f, 0}};
    int ends = 0, actions = 0;
    cutIn->Play(proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_DR_01, {[&] { ++actions; }}, [&] { ++ends; });
    // Stops the play while its delays are still running, so the action is still pending.
    Frame(5);
    RecordingBoardStage inner;
    PuxSkillAnimationStage stage(&inner);
    // Called through the base class, as a board that knows only PuxBoardStage would; the second
    // stop below goes through the wrapper type.
    static_cast<PuxBoardStage&>(stage).ForceStopSkillAnimation();
    // No frame lies between the stop and these checks: the end callback, the disappear effect, the
    // hidden background and the cleared tasks are all due within the call.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(disappear->activeSelf());
    EXPECT_FALSE(cutIn->SkillAniObject()->activeSelf());
    EXPECT_EQ(cutIn->RunningTasks(), 0);
    // With nothing left to stop, a second call must not report the end again.
    stage.ForceStopSkillAnimation();
    Frame(120);
    EXPECT_EQ(ends, 1);
    // A pending action is discarded by the stop, not run early.
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(inner.skillAnimationStops, 0);  // the stop is the cut-in's, the rest goes through
    inner.gameEndResult = true;
    EXPECT_TRUE(stage.HasGameEndResult());
}

TEST_F(PuxSkillAnimationManagerTest, WithoutAModelOrASkillStateThePlayEndsAtOnce) {
    struct Case {
        const char* name;
        proto::GameMode mode;
        bool dropModel;
    };
    const Case cases[] = {{"no model", proto::GAME_MODE_SINGLE, true}, {"no skill state", proto::GAME_MODE_NONE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returning the pooled object leaves the main character without a model to animate.
        if (c.dropModel) pool->ReturnObject();
        int ends = 0;
        cutIn->Play(c.mode, proto::CHARACTER_CODE_DR_01, {}, [&] { ++ends; });
        Frame(60);
        // The end callback still comes, and just once, so a caller waiting for it does not hang
        // when no motion can play.
        EXPECT_EQ(ends, 1);
        EXPECT_NE(Main()->State, State::SKILL_A_1);
        // A stop after the play is over must not end it a second time.
        cutIn->ForceStop();
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(PuxSkillAnimationManagerTest, ASceneChangeThrowsTheBackgroundAway) {
    ASSERT_TRUE(cutIn->SkillAniObject());
    ASSERT_TRUE(sceneChanged);
    sceneChanged(SCENE_TYPE::LobbyScene);
    Frame();
    EXPECT_FALSE(cutIn->SkillAniObject());
    // Counted after the scene change, so the one extra request belongs to the Play that follows.
    const std::size_t loads = assets->CountRequests("EF_Skill_A_BG_Dr01");
    // Empty actions and an empty end callback are accepted.
    cutIn->Play(proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_DR_01, {}, {});
    EXPECT_TRUE(Within(5, [&] { return cutIn->SkillAniObject() != nullptr; }));
    EXPECT_EQ(assets->CountRequests("EF_Skill_A_BG_Dr01"), loads + 1);
}

// A background without an aim mark of its own takes a hidden copy of the
// manager's aim animation when it is loaded; one with a mark keeps its own.
TEST_F(PuxSkillAnimationManagerTest, ABackgroundWithoutAnAimMarkGetsTheManagersAimAnimation) {
    engine::GameObject* aim = engine::GameObject::Create("Aim", &cutIn->transform());
    aim->SetActive(false);
    aim->AddComponent<engine::Animation>();
    engine::GameObject* markObj = engine::GameObject::Create("Mark", &aim->transform());
    auto* mark = markObj->AddComponent<PuxSkillUtil_Aim>();
    mark->rt = markObj->AddComponent<engine::RectTransform>();
    // The odd position serves as a marker: finding y = 70 on the copy shows that the mark's
    // placement came along.
    markObj->transform().localPosition = {35.0f, 70.0f, 0.0f};
    cutIn->AimAnimation = aim;

    engine::GameObject& own = engine().resources().CreateDetachedPrototype("EF_Skill_A_BG_Dr06");
    engine::GameObject* ownMark = engine::GameObject::Create("OwnMark", &own.transform());
    ownMark->AddComponent<PuxSkillUtil_Aim>();
    assets->Add("character.dr06", "EF_Skill_A_BG_Dr06", TemplateAsset(&own));

    struct Case {
        proto::CharacterCode doctor;
        const char* markName;
    };
    for (const Case c : {Case{proto::CHARACTER_CODE_DR_01, "Mark"}, Case{proto::CHARACTER_CODE_DR_06, "OwnMark"}}) {
        SCOPED_TRACE(c.markName);
        // Each doctor's background is loaded anew for its play.
        sceneChanged(SCENE_TYPE::LobbyScene);
        cutIn->Play(proto::GAME_MODE_SINGLE, c.doctor, {}, {});
        ASSERT_TRUE(Within(5, [&] { return cutIn->SkillAniObject() != nullptr; }));
        // The argument `true` includes inactive objects; without it the hidden copy would be
        // missed. Exactly one mark also shows that Dr06 received no copy beside its own.
        const auto marks = cutIn->SkillAniObject()->GetComponentsInChildren<PuxSkillUtil_Aim>(true);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->gameObject().name(), c.markName);
        if (marks[0]->gameObject().name() == std::string("Mark")) {
            // Asks for the whole hierarchy because the hiding is done by the parent "Aim"; the
            // mark itself was never switched off.
            EXPECT_FALSE(marks[0]->gameObject().activeInHierarchy()) << "hidden until the aim shows it";
            EXPECT_FLOAT_EQ(marks[0]->transform().localPosition.y, 70.0f);
        }
    }
    // The manager's own animation stays where it was, hidden.
    EXPECT_FALSE(aim->activeSelf());
}

TEST(PuxSkillAnimationTimings, TimingsAreReadPerDoctorAndErrorsNameTheEntry) {
    auto ok = PuxSkillAnimationManager::ReadTimings(
        R"({"adventure": [{"character": 2, "characterAniPlay": 0.5, "skillActive": 1.25}]})");
    ASSERT_TRUE(ok.HasValue());
    // Entries sit at character number minus one, so character 2 alone gives two entries, with
    // index 0 present but not named in the JSON.
    ASSERT_EQ(ok.Value().size(), 2u);
    EXPECT_FLOAT_EQ(ok.Value()[1].delayTimeToCharacterAniPlay, 0.5f);
    EXPECT_FLOAT_EQ(ok.Value()[1].delayTimeToSkillActive, 1.25f);
    // In turn: a character out of range, a negative delay, the same character twice, and a value
    // that is not a list.
    const char* bad[] = {R"({"adventure": [{"character": 36}]})", R"({"adventure": [{"character": 1, "skillAniPlay": -1}]})",
                         R"({"adventure": [{"character": 1}, {"character": 1}]})", R"({"adventure": 3})"};
    for (const char* json : bad) EXPECT_FALSE(PuxSkillAnimationManager::ReadTimings(json).HasValue()) << json;
}

}  // namespace
}  // namespace tavor::test
