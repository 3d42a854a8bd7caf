// The small single-player display pieces: the character canvas during a
// skill, the skill cut-in with its release, and the skill button's face.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "stage/characters/PuxGameStillCut.h"
#include "stage/characters/PuxsGameCharacters.h"
#include "stage/characters/PuxsGameSkillButtonIcon.h"
#include "support/FakeGameServer.h"

namespace tavor::testing {
namespace {

// Tests three display parts, each without a board, against a GlobalPlayInfo and a fake server. The
// tests change the game state or the character code through playInfo, then step the engine so that
// delayed work can run. StillCutTest adds a cut-in template and begins in the Skill state, which
// the cut-in's release has to leave. The button face test holds back the icon callbacks to choose
// when the pictures arrive.
class StageHudPiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        playInfo->SetGameState(GameState::Play);
    }
    void TearDown() override {
        playInfo.reset();
        engine::Engine::ResetForTests();
    }
    static engine::Engine& engine() { return engine::Engine::Instance(); }
    // Each frame lasts 0.02 s, so 50 frames make one second; the frame counts in the tests follow
    // from this.
    void Frames(int n) { engine().RunFrames(n, 0.02); }
    std::vector<int> SkillSigs() const {
        std::vector<int> out;
        for (const auto& m : server.Sent())
            if (auto sig = m.As<proto::GameSkillSig>()) out.push_back(sig->state());
        return out;
    }

    test::FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
};

// ---- Character canvas ----------------------------------------------------------------

TEST_F(StageHudPiecesTest, TheCharacterCanvasShowsAMomentAfterASkillStartsAndHidesAtOnce) {
    engine::GameObject* go = engine().CreateObject("Characters");
    auto* characters = go->AddComponent<PuxsGameCharacters>();
    auto* canvas = engine().CreateObject("ModelCanvas", &go->transform())->AddComponent<engine::Canvas>();
    characters->modelTextureCanvas = engine::Ref<engine::Canvas>(canvas);
    PuxsGameCharacters::Services s;
    s.playInfo = playInfo.get();
    // There is no character manager here, so the canvas has to follow the game state without one.
    s.characterManager = [] { return static_cast<PuxCharacterManager*>(nullptr); };
    characters->SetServices(s);
    characters->OnGameReady();
    EXPECT_FALSE(canvas->enabled());

    playInfo->SetGameState(GameState::Skill);
    EXPECT_FALSE(canvas->enabled()) << "shown without the delay";
    Frames(1);
    EXPECT_TRUE(canvas->enabled());
    playInfo->SetGameState(GameState::Pause);
    EXPECT_FALSE(canvas->enabled()) << "leaving Skill must hide at once";

    // A skill that ends before its delay leaves the canvas hidden.
    playInfo->SetGameState(GameState::Skill);
    playInfo->SetGameState(GameState::Play);
    // One frame was enough for the canvas to appear above, so after three a delay that had
    // survived the end of the skill would show.
    Frames(3);
    EXPECT_FALSE(canvas->enabled());

    playInfo->SetGameState(GameState::Skill);
    Frames(1);
    ASSERT_TRUE(canvas->enabled());
    // The state is still Skill at this point, so the hiding must come from OnGameResult and not
    // from a state change.
    characters->OnGameResult();
    EXPECT_FALSE(canvas->enabled());
}

// ---- Skill cut-in -----------------------------------------------------------------------

class StillCutTest : public StageHudPiecesTest {
protected:
    void SetUp() override {
        StageHudPiecesTest::SetUp();
        engine::GameObject* go = engine().CreateObject("StillCut");
        stillCut = go->AddComponent<PuxGameStillCut>();
        PuxGameStillCut::Services s{.sounds = sounds};
        s.playInfo = playInfo.get();
        s.server = &server;
        stillCut->SetServices(s);
        // Templates for characters 0 and 1: character 1's cut-in lasts 1 s.
        auto& prototype = engine().resources().CreateDetachedPrototype("StillCut_Dr01");
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddClip({"cut", 1.0});
        controller->AddState(0, {"Cut", "cut"});
        prototype.AddComponent<engine::Animator>()->SetController(controller);
        // The list is indexed by character code: entry 0 is an empty reference and entry 1 is the
        // prototype, so a code of 2 or more lies past its end.
        stillCut->stillCutTemplates = {engine::Ref<engine::GameObject>(), engine::Ref<engine::GameObject>(&prototype)};
        // Starting in Skill makes the release visible as a change to Play.
        playInfo->SetGameState(GameState::Skill);
    }
    PuxGameStillCut* stillCut = nullptr;
    RecordingSounds sounds;
    int released = 0;
};

TEST_F(StillCutTest, ADelayOfZeroReleasesAtOnceWhileTheAnimationPlaysToItsEnd) {
    stillCut->OnInit(proto::CHARACTER_CODE_DR_01);
    ASSERT_NE(stillCut->AniStillCutCharacter(), nullptr);
    engine::GameObject* cut = stillCut->StillCutObject();
    // OnInit creates the cut-in object but leaves it hidden; ShowStillCut is what shows it.
    EXPECT_FALSE(cut->activeSelf());
    stillCut->ShowStillCut([this] { ++released; }, 0.0f);
    // No frame has run yet, so with a delay of 0 the callback, the state change and the END signal
    // all happen inside ShowStillCut.
    EXPECT_EQ(released, 1);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_EQ(SkillSigs(), std::vector<int>{1});
    EXPECT_EQ(sounds.played,
              (std::vector<RecordingSounds::Played>{
                  {AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_GAME_PUXS::Skill_StillCut_Quillo),
                   SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}}));
    EXPECT_TRUE(cut->activeSelf());
    // 40 frames are 0.8 s, still short of the 1 s clip.
    Frames(40);
    EXPECT_TRUE(cut->activeSelf()) << "hidden before the animation's end";
    // 15 more frames bring the total to 1.1 s, just past the end of the clip.
    Frames(15);
    EXPECT_FALSE(cut->activeSelf());
    EXPECT_TRUE(stillCut->gameObject().activeSelf()) << "the cut-in itself stays shown";
}

TEST_F(StillCutTest, ACharacterWithoutATemplateIsStillReleasedAfterTheDelay) {
    // 7 is beyond the two-entry template list, so no cut-in object can be made.
    stillCut->OnInit(static_cast<proto::CharacterCode>(7));
    EXPECT_EQ(stillCut->StillCutObject(), nullptr);
    stillCut->ShowStillCut([this] { ++released; }, 0.5f);
    EXPECT_TRUE(sounds.played.empty());
    // 20 frames are 0.4 s of the 0.5 s delay, so nothing may have been released yet.
    Frames(20);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Skill);
    // 26 frames in total are 0.52 s, just past the delay. The release must come although no
    // animation exists to wait for.
    Frames(6);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_EQ(SkillSigs(), std::vector<int>{1});
}

TEST_F(StillCutTest, ASecondShowCancelsTheWaitingReleaseAndReplacesTheCutIn) {
    stillCut->OnInit(proto::CHARACTER_CODE_DR_01);
    // Held as a Ref because it reads as null once the object is destroyed, where a raw pointer
    // would dangle.
    const engine::Ref<engine::GameObject> first(stillCut->StillCutObject());
    // Adds 10 where the second release adds 1, so the total tells which ones ran: 1 for the second
    // alone, 11 for both.
    stillCut->ShowStillCut([this] { released += 10; }, 0.5f);
    // 0.2 s of the 0.5 s delay pass, so the first release is still waiting when the cut-in is
    // replaced.
    Frames(10);
    stillCut->OnInit(proto::CHARACTER_CODE_DR_01);
    // Gives the engine a frame to remove the replaced object before the reference is checked.
    Frames(1);
    EXPECT_EQ(first.Get(), nullptr) << "the earlier cut-in object stayed";
    EXPECT_NE(stillCut->StillCutObject(), nullptr);
    stillCut->ShowStillCut([this] { ++released; }, 0.5f);
    // 0.6 s cover the second delay, and by then the first one would have run out as well, so a
    // release that was not cancelled would have been counted.
    Frames(30);
    EXPECT_EQ(released, 1) << "the cancelled release ran";
    EXPECT_EQ(SkillSigs(), std::vector<int>{1});
}

// ---- Skill button face ----------------------------------------------------------------

TEST_F(StageHudPiecesTest, TheButtonFaceFollowsTheMainCharacterAndDropsLatePictures) {
    engine::GameObject* go = engine().CreateObject("Face");
    // Stays inactive until the images and services are in place; activation below is what first
    // applies the character.
    go->SetActive(false);
    auto* face = go->AddComponent<PuxsGameSkillButtonIcon>();
    auto image = [&](const char* name) {
        engine::GameObject* child = engine().CreateObject(name, &go->transform());
        child->AddComponent<engine::RectTransform>();
        return engine::Ref<engine::Image>(child->AddComponent<engine::Image>());
    };
    face->imgSlotBg = image("Slot");
    face->imgSkillIcons = image("Icon");
    face->imgSkillGauge = image("Gauge");
    std::vector<std::function<void(engine::Sprite)>> pendingIcons;
    PuxsGameSkillButtonIcon::Services s;
    s.playInfo = playInfo.get();
    // Red is a tenth of the code, so code 2 gives 0.2 and code 3 gives 0.3, and the colour tells
    // which character was applied.
    s.slotColor = [](proto::CharacterCode code) { return engine::Color(0.1f * static_cast<float>(code), 0, 0, 1); };
    // Stores the callback instead of answering, so the test can deliver pictures late. The gauge
    // service below answers at once.
    s.getSkillIcon = [&](proto::CharacterCode, std::function<void(engine::Sprite)> done) {
        pendingIcons.push_back(std::move(done));
    };
    s.getSkillGauge = [](proto::CharacterCode code, std::function<void(engine::Sprite)> done) {
        done(engine::Sprite::Create("gauge" + std::to_string(code), {}, engine::Rect(0, 0, 64, 32)));
    };
    CharacterInfo& main = playInfo->User[0].characterInfo[0];
    main.characterCode.SetValue(proto::CHARACTER_CODE_DR_02);
    face->SetServices(s);
    go->SetActive(true);
    Frames(1);
    // Applied once before the first frame.
    EXPECT_FLOAT_EQ(face->imgSlotBg->color.r, 0.2f);
    EXPECT_EQ(face->imgSkillGauge->sprite.name(), "gauge2");
    // Must hold before the entries are called by index further down.
    ASSERT_EQ(pendingIcons.size(), 1u);

    main.characterCode.SetValue(proto::CHARACTER_CODE_DR_03);
    // No frame has run since the code changed, so the face reacts to the change itself.
    EXPECT_FLOAT_EQ(face->imgSlotBg->color.r, 0.3f);
    EXPECT_EQ(face->imgSkillGauge->sprite.name(), "gauge3");
    ASSERT_EQ(pendingIcons.size(), 2u);
    // Character 2's icon arrives after character 3 was applied: dropped.
    pendingIcons[0](engine::Sprite::Create("icon2"));
    EXPECT_FALSE(static_cast<bool>(face->imgSkillIcons->sprite));
    // The 80 by 40 rect is what the size check at the end looks for.
    pendingIcons[1](engine::Sprite::Create("icon3", {}, engine::Rect(0, 0, 80, 40)));
    EXPECT_EQ(face->imgSkillIcons->sprite.name(), "icon3");

    // The icon takes its picture's size right after the request.
    main.characterCode.SetValue(static_cast<proto::CharacterCode>(40));
    // slotColor would have given a red of 4.0 for code 40, so white shows that its answer was not
    // used.
    EXPECT_EQ(face->imgSlotBg->color, engine::Color::white()) << "codes outside 1 to 35 are white";
    auto* rect = face->imgSkillIcons->GetComponent<engine::RectTransform>();
    // The request for code 40 has not been answered, so icon3 is still the picture and its 80 by
    // 40 is the size taken.
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 80.0f);
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 40.0f);
}

}  // namespace
}  // namespace tavor::testing
