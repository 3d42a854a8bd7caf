// The stage's skill button, skill manager and board together: a press on
// the full button is taken by the board on its next fixed step, which runs
// the main character's skill through the real skill manager between one
// GameSkillSig START and one END.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Single.pb.h"
#include "engine/animation/ParticleSystem.h"
#include "skills/manager/SkillFixture.h"
#include "stage/board/PuxsGameBoard.h"
#include "stage/characters/PuxsGameCharacterSkill.h"
#include "stage/characters/PuxsStageSkills.h"

namespace tavor::testing {
namespace {

namespace gp = gameproto;

// Joins the button, the board and a manager built by PuxsStageSkills through service structs and
// the useMainSkill door, while a fake server records what is sent. A test calls Doctor to fill the
// master data, then ReadyStage to build the map, start the manager and give the button its skill
// request, and only then presses. Results are read from the sp, the game state, the board's layout
// and the sent signals. IgnoredPress reuses the same setup for presses made outside play.
class StageSkillsTest : public SkillTest {
protected:
    // Keeps the pointer with its derived type, because SetUp needs sboard for SetDoors once the
    // base SetUp has run.
    PuxGameBoard* MakeBoard(engine::GameObject& on) override {
        sboard = on.AddComponent<PuxsGameBoard>();
        return sboard;
    }
    void SetUp() override {
        SkillTest::SetUp();
        // The stage's own manager in place of the fixture's.
        stageSkills.animationManager = [] { return static_cast<PuxSkillAnimationManager*>(nullptr); };
        PuxSkillManagerServices s = Services(skillEffects);
        stageManager = stageSkills.Build(*engine().CreateObject("StageSkills"), s);
        PuxGameBoardServices b;
        b.playInfo = playInfo.get();
        b.server = &server;
        b.sound = &sound;
        b.effects = &effects;
        // Has to run before SetServices, which is handed the struct that this call completes.
        stageSkills.FillBoardServices(b);
        board->SetServices(b);
        PuxsBoardDoors doors;
        // Passes the board's end callback on to the stage skills, so the board learns through it
        // when the use is over.
        doors.useMainSkill = [this](std::function<void()> onEnd) { return stageSkills.UseMainSkill(std::move(onEnd)); };
        sboard->SetDoors(doors);

        engine::GameObject* root = engine().CreateObject("CharacterSkill");
        button = root->AddComponent<PuxsGameCharacterSkill>();
        button->btnSkill = engine::Ref<engine::Button>(
            engine().CreateObject("Btn", &root->transform())->AddComponent<engine::Button>());
        button->imgSkillGauge = engine::Ref<engine::Image>(button->btnSkill->gameObject().AddComponent<engine::Image>());
        button->maxSpParticle = engine::Ref<engine::ParticleSystem>(
            engine().CreateObject("MaxSp", &root->transform())->AddComponent<engine::ParticleSystem>());
        button->objIcon = engine::Ref<engine::GameObject>(engine().CreateObject("Icon", &root->transform()));
        button->objIconMask = engine::Ref<engine::GameObject>(engine().CreateObject("Mask", &root->transform()));
        button->objSkeletonMask = engine::Ref<engine::GameObject>(engine().CreateObject("Skel", &root->transform()));
        // The icon and its mask start hidden while the skeleton mask is left on, so the SetSkill
        // test sees all three change.
        button->objIcon->SetActive(false);
        button->objIconMask->SetActive(false);
        button->OnCreate();
        PuxGameCharacterSkillServices bs{.sounds = NoSounds(), .tutorials = tutorials};
        bs.playInfo = playInfo.get();
        bs.server = &server;
        button->SetServices(bs);
        PuxsGameCharacterSkill::StageServices ss;
        // Read at each call, so a test can still change gameReadyRes after the setup.
        ss.gameReadyRes = [this] { return gameReadyRes; };
        // Answers within the request itself, so the gauge picture is in place as soon as SetSkill
        // returns.
        ss.getSkillGauge = [this](proto::CharacterCode code, std::function<void(engine::Sprite)> done) {
            gaugeRequests.push_back(code);
            done(engine::Sprite::Create("gauge" + std::to_string(code)));
        };
        button->SetStageServices(ss);
        info().maxSp.SetValue(100.0f);
    }

    CharacterInfo& info() { return playInfo->User[0].characterInfo[0]; }

    // Doctor 1 in slot 0 at rank 1 with the given adventure skill rows.
    void Doctor(const std::vector<gp::SkillBaseData>& rows) {
        gp::MasterDataRes data;
        gp::CharacterBaseData doctor;
        doctor.set_charactercode(gp::CHARACTER_CODE_DR_01);
        doctor.set_adventureskill(7);
        doctor.set_adventuresp(8);
        (*data.mutable_characterbasedata())[1] = doctor;
        int idx = 1;
        // Takes a copy of each row, since the index, skill number and level are filled in here and
        // the caller's rows are const. An empty list leaves the doctor pointing at skill 7 with no
        // row behind it.
        for (auto row : rows) {
            row.set_idx(idx);
            row.set_skillno(7);
            row.set_level(1);
            (*data.mutable_skillbasedata())[idx++] = row;
        }
        gp::SkillPointBaseData sp;
        sp.set_idx(1);
        // 8 matches the doctor's adventuresp above, and rank 1 matches the rank given to the
        // player below, so the entry with a maximum of 100 is the one that fits.
        sp.set_spno(8);
        sp.set_characterrank(1);
        sp.set_skillpointmax(100);
        (*data.mutable_skillpointbasedata())[1] = sp;
        master.SaveMaster(data);
        player.ranks[proto::CHARACTER_CODE_DR_01] = 1;
        player.Equip(proto::GAME_MODE_SINGLE, {proto::CHARACTER_CODE_DR_01});
        info().characterCode.SetValue(proto::CHARACTER_CODE_DR_01);
    }
    static gp::SkillBaseData Row(std::int32_t rewardType, float value) {
        gp::SkillBaseData row;
        row.set_rewardtype(rewardType);
        row.set_rewardvalue(value);
        return row;
    }
    void ReadyStage() {
        // Counted from 0, row 2 is the lowest row with blocks and row 3 is empty, so a lowermost
        // line skill has to clear row 2.
        Ready(test::StageMapBuilder(4, 4).Rows({"....", "...B", "R.BR", "...."}).Build());
        stageManager->InitSkillManager(*board);
        button->SetSkill(proto::CHARACTER_CODE_DR_01, PuxsStageSkills::RequestSkill(*board));
        // Raises sp to the maximum of 100, which makes the button usable without playing for it.
        info().sp.SetValue(100.0f);
        info().maxSp.SetValue(100.0f);
    }
    // Gives the states of the sent skill signals in order and skips other messages. 0 is START and
    // 1 is END, so one complete use reads {0, 1}.
    std::vector<int> SkillSigs() const {
        std::vector<int> out;
        for (const auto& m : server.Sent())
            if (auto sig = m.As<proto::GameSkillSig>()) out.push_back(sig->state());
        return out;
    }
    // Adds 1 for each sent message that reads as a block break. The test compares two counts
    // instead of expecting a fixed number.
    int BreakSigs() const {
        int n = 0;
        for (const auto& m : server.Sent()) n += m.As<proto::GameBreakBlockSig>().has_value();
        return n;
    }

    PuxsStageSkills stageSkills;
    PuxSkillManager* stageManager = nullptr;
    PuxsGameBoard* sboard = nullptr;
    PuxsGameCharacterSkill* button = nullptr;
    RecordingTutorials tutorials;
    // Refers into tutorials, so it must stay declared after it; assigning it changes the service
    // that the button already holds.
    bool& tutorial = tutorials.running;
    bool gameReadyRes = true;
    std::vector<proto::CharacterCode> gaugeRequests;
};

TEST_F(StageSkillsTest, SetSkillShowsTheIconAndTheCharactersGaugePicture) {
    Doctor({Row(1001, 1.0f)});
    ReadyStage();
    EXPECT_TRUE(button->objIcon->activeSelf());
    EXPECT_TRUE(button->objIconMask->activeSelf());
    EXPECT_FALSE(button->objSkeletonMask->activeSelf());
    EXPECT_EQ(gaugeRequests, std::vector<proto::CharacterCode>{proto::CHARACTER_CODE_DR_01});
    EXPECT_EQ(button->imgSkillGauge->sprite.name(), "gauge1");
}

TEST_F(StageSkillsTest, APressRunsTheSkillOnTheNextStepBetweenOneStartAndOneEnd) {
    Doctor({Row(1001, 1.0f)});
    ReadyStage();
    ASSERT_TRUE(button->btnSkill->interactable);
    button->OnClick_Skill();
    // The press spends the whole gauge at once, before the board has taken a step.
    EXPECT_FLOAT_EQ(info().sp.Value(), 0.0f);
    EXPECT_EQ(playInfo->mainSkillActiveCount, 1);
    EXPECT_FALSE(button->btnSkill->interactable);
    EXPECT_FALSE(button->maxSpParticle->gameObject().activeSelf());
    EXPECT_TRUE(board->isSkillOn());
    EXPECT_TRUE(SkillSigs().empty()) << "the button itself sends nothing";

    Frame();
    // Without a cut-in the actions run at once and the use ends.
    EXPECT_EQ(SkillSigs(), (std::vector<int>{0, 1}));
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    // END has been sent and the state is back to Play, yet the blocks still stand: the break
    // itself takes later frames.
    EXPECT_EQ(Layout()[2], "R.BR");
    // Counted after the use has ended, so only breaks reported during the next 25 frames raise the
    // number.
    const int before = BreakSigs();
    Frames(25);
    EXPECT_EQ(Layout()[2], "....") << "the lowermost line skill did not break";
    EXPECT_GT(BreakSigs(), before) << "the skill's break was not reported";
    EXPECT_EQ(SkillSigs(), (std::vector<int>{0, 1}));
}

TEST_F(StageSkillsTest, AMainCharacterWithoutAnActiveSkillStillEndsItsUse) {
    Doctor({});
    ReadyStage();
    // Confirms the premise: with no skill rows the manager has no active skill under key 0.
    ASSERT_FALSE(stageManager->OnActiveSkill().contains(0));
    button->OnClick_Skill();
    Frame();
    // The pair must be sent even with nothing to run, and the game must not be left in the Skill
    // state.
    EXPECT_EQ(SkillSigs(), (std::vector<int>{0, 1}));
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    // The next full gauge can be used again.
    info().sp.SetValue(100.0f);
    // Only the sp was refilled, so this press works only if the first use was fully closed. The
    // signals add up to two pairs.
    button->OnClick_Skill();
    Frame();
    EXPECT_EQ(SkillSigs(), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(playInfo->mainSkillActiveCount, 2);
}

// Each case breaks a single condition of a valid press: the start push, the tutorial or the Play
// state. Each must be enough to block the press by itself.
struct IgnoredCase {
    std::string name;
    bool readyRes;
    bool tutorial;
    GameState state;
};
// Lets the test library print a case by its name instead of as raw bytes.
void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }

class IgnoredPress : public StageSkillsTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredPress, APressOutsidePlayDoesNothingAndKeepsTheSp) {
    const IgnoredCase& c = GetParam();
    Doctor({Row(1001, 1.0f)});
    ReadyStage();
    // The conditions change only after ReadyStage has filled the gauge, so a lack of sp cannot be
    // what stops the press.
    gameReadyRes = c.readyRes;
    tutorial = c.tutorial;
    playInfo->SetGameState(c.state);
    button->OnClick_Skill();
    EXPECT_FLOAT_EQ(info().sp.Value(), 100.0f);
    EXPECT_EQ(playInfo->mainSkillActiveCount, 0);
    EXPECT_FALSE(board->isSkillOn());
    EXPECT_TRUE(button->btnSkill->interactable);
}

// The last argument names each instance after its case, so case names must be unique and use only
// characters that are valid in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, IgnoredPress,
                         ::testing::Values(IgnoredCase{"BeforeTheStartPush", false, false, GameState::Play},
                                           IgnoredCase{"DuringATutorial", true, true, GameState::Play},
                                           IgnoredCase{"InPause", true, false, GameState::Pause},
                                           IgnoredCase{"InSkill", true, false, GameState::Skill}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavor::testing
