// The versus start on screen: the "go" banner and its sound, the field's
// start action 1 s later, the assistants' start cut-ins and skills, an end
// that came before the start, the pills' spawn after the cut-ins, and the
// tutorial's path; and the assistant cut-in's wait behind one that plays.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GlobalIndicator.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "roles/Sounds.h"
#include "skills/manager/PuxSkillManager.h"
#include "support/FakeGameServer.h"
#include "versus/game/VersusFieldTestUtil.h"
#include "versus/game/banners/PuxmGameReady.h"
#include "versus/game/banners/PuxmStillCut.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/VersusFrames.h"

namespace tavor::test {
namespace {

constexpr auto kSubA = proto::CHARACTER_CODE_SUB_01;
constexpr auto kSubB = proto::CHARACTER_CODE_SUB_02;
constexpr auto kSubC = proto::CHARACTER_CODE_SUB_03;

// Builds one start skill with a single position. The target is what the rows vary: for the
// opponent's entries it decides whether a cut-in is shown.
proto::MultiSkillInfo Entry(proto::CharacterCode code, std::int32_t target) {
    proto::MultiSkillInfo e;
    e.set_charactercode(code);
    e.mutable_skillbasedata()->set_skilltarget(target);
    e.mutable_skillbasedata()->set_rewardtype(0);
    e.add_position()->set_posx(static_cast<std::int32_t>(code) % 7);
    return e;
}

proto::MultiGameEndSigS EndSig(proto::ResultType mine) {
    proto::MultiGameEndSigS end;
    end.set_gameendtype(proto::GAME_END_TYPE_NONE);
    auto* m = end.add_endresult();
    m->set_userno(kMe);
    m->set_resulttype(mine);
    auto* t = end.add_endresult();
    t->set_userno(kOpponent);
    t->set_resulttype(mine == proto::MULTI_RESULT_WIN ? proto::MULTI_RESULT_LOSE : proto::MULTI_RESULT_WIN);
    return end;
}

// Runs the start sequence with real ready and cut-in components, while the doors write down when
// things happen. A test fills in the play info, calls ShowStart, steps frames, then compares the
// recorded times and orders.
class PuxmGameReadyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        // The same numbers that EndSig writes, so that the result in an end message can be matched
        // to User[0] and User[1].
        playInfo->User[0].userNo.SetValue(kMe);
        playInfo->User[1].userNo.SetValue(kOpponent);
        playInfo->SetGameState(GameState::CountDown);
        engine::Engine& e = engine::Engine::Instance();

        // The field and the board are never started: the start uses the
        // field's doors, its end handler and the board's spawn switch.
        engine::GameObject* holder = e.CreateObject("Field");
        holder->SetActive(false);
        field = holder->AddComponent<PuxmGameField>();
        board = e.CreateObject("Board", &holder->transform())->AddComponent<PuxmGameBoard>();
        field->gameBoard = engine::Ref<PuxGameBoard>(board);
        field->SetPlayInfo(playInfo.get());
        skills = e.CreateObject("Skills", &holder->transform())->AddComponent<PuxSkillManager>();
        // Records each applied start skill in order, repeats included.
        skills->onSubSkillApplied = [this](proto::CharacterCode code, const gameproto::SkillBaseData&) {
            applied.push_back(code);
        };
        PuxmGameFieldDoors d{.sounds = NoSounds(), .popups = NoPopups(), .tutorials = tutorials};
        d.indicator = &indicator;
        d.skills = skills;
        // Notes when the field handles an end. An empty list means that a stored end was not
        // passed on.
        d.onMyResult = [this](const proto::MatchingEndInfo&, const proto::MatchingEndInfo*, bool) {
            endsHandledAt.push_back(Now());
        };
        field->SetDoors(std::move(d));

        auto* cutRoot = e.CreateObject("StillCutController");
        controller = cutRoot->AddComponent<PuxmStillCutController>();
        controller->SetDoors({.sounds = sounds});
        sub = e.CreateObject("SubStillCut", &cutRoot->transform())->AddComponent<PuxmStillCutSub>();
        sub->objStill = e.CreateObject("ObjStill", &sub->transform());
        anim = sub->objStill->AddComponent<engine::Animation>();
        // The clip must not be running before a cut-in asks for it, since a request that finds it
        // playing has to wait.
        anim->playAutomatically = false;
        anim->SetClip({"SubStillCut", kCutInClip, false});
        sub->animSubStillCut = anim;
        sub->imgStillCut = e.CreateObject("ImgStillCut", &sub->objStill->transform())->AddComponent<engine::Image>();
        // The picture is answered within the request, so `pictures` holds the order in which
        // cut-ins really begin. The sprite's name carries the code, which shows whose picture is
        // up.
        sub->SetDoors({[this](proto::CharacterCode code, std::function<void(const engine::Sprite&)> answer) {
            pictures.push_back(code);
            answer(engine::Sprite::Create("Still" + std::to_string(code)));
        }});
        controller->subStillCut = sub;

        auto* readyRoot = e.CreateObject("PuxmGameReady");
        ready = readyRoot->AddComponent<PuxmGameReady>();
        ready->goObj = e.CreateObject("GoObj", &readyRoot->transform());
        ready->stillCutController = controller;
        ready->SetDoors({.sounds = sounds, .reportIngamePlaying = [this] { reports.push_back(Now()); }});
        ready->OnStart(*field);
    }
    void TearDown() override {
        playInfo.reset();
        engine::Engine::ResetForTests();
    }

    static double Now() { return engine::Engine::Instance().time().time(); }
    void Frames(int n) { engine::Engine::Instance().RunFrames(n, kPlayFrame); }
    // Runs until `seconds` after `from` (frame time).
    void Until(double from, double seconds) {
        // The target is relative to `from`, unlike an absolute clock time. Half a frame of slack
        // absorbs rounding, and the cap ends the loop if time does not advance.
        for (int i = 0; i < 100000 && Now() < from + seconds - kPlayFrame / 2; ++i) Frames(1);
    }
    bool GoShown() const { return ready->goObj->activeSelf(); }
    // Counts plays of this key as a one-shot effect; the same key played in another way is not
    // counted.
    int Count(SOUND_GAME_PUXM key) const {
        int n = 0;
        for (const RecordingSounds::Played& s : sounds.played) {
            n += s == RecordingSounds::Played{SoundKeyText(key), SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once};
        }
        return n;
    }
    // Notes the start time, then starts with an action that records its own time and sets the game
    // state, as the real start action would begin play. Change stateAtCallback beforehand to act
    // out a match that ended first.
    void ShowStart() {
        startedAt = Now();
        ready->ShowStart([this] {
            callbacksAt.push_back(Now());
            playInfo->SetGameState(stateAtCallback);
        });
    }
    // The frame time after ShowStart at which pills may spawn (bounded).
    double SpawnAfter(double bound) {
        // Steps until the board allows pills. On running out of time it returns -1.0, which no
        // expected time comes near, so the caller's check fails.
        for (int i = 0; i < 100000 && !board->allowedSpawnOfPill && Now() < startedAt + bound; ++i) Frames(1);
        return board->allowedSpawnOfPill ? Now() - startedAt : -1.0;
    }

    // Shorter than the 0.5 s that the rows below allow per cut-in, so one clip has ended before
    // the next is due.
    static constexpr double kCutInClip = 0.4;

    FakeGameServer server;
    RecordingIndicator indicator;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    PuxmGameField* field = nullptr;
    PuxmGameBoard* board = nullptr;
    PuxSkillManager* skills = nullptr;
    PuxmStillCutController* controller = nullptr;
    PuxmStillCutSub* sub = nullptr;
    engine::Animation* anim = nullptr;
    PuxmGameReady* ready = nullptr;
    RecordingTutorials tutorials;
    // Another name for the fake's own flag: setting it in a test changes what the field's tutorial
    // door reports.
    bool& tutorial = tutorials.running;
    GameState stateAtCallback = GameState::Play;
    double startedAt = 0.0;
    std::vector<double> callbacksAt;
    std::vector<double> endsHandledAt;
    std::vector<double> reports;
    RecordingSounds sounds;
    std::vector<proto::CharacterCode> pictures;
    std::vector<proto::CharacterCode> applied;
};

// Start skills of both sides, the cut-ins expected in order, and the seconds from ShowStart until
// pills may spawn.
struct CutInCase {
    const char* name;
    std::vector<proto::MultiSkillInfo> mine;
    std::vector<proto::MultiSkillInfo> theirs;
    std::vector<proto::CharacterCode> shown;
    double spawnAfter;
};

void PrintTo(const CutInCase& c, std::ostream* os) { *os << c.name; }

class PuxmGameReadyCutInTest : public PuxmGameReadyTest, public ::testing::WithParamInterface<CutInCase> {};

TEST_P(PuxmGameReadyCutInTest, TheStartShowsTheCutInsRegistersMySkillsAndThenLetsPillsSpawn) {
    const CutInCase& c = GetParam();
    playInfo->User[0].multiGameStartApplySubSkill = c.mine;
    playInfo->User[1].multiGameStartApplySubSkill = c.theirs;
    // Shown first so that the check below can prove the start hides it.
    indicator.Show(INDICATOR_TYPE::MINI, false);
    ShowStart();
    EXPECT_TRUE(GoShown());
    EXPECT_FALSE(indicator.IsShow());
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_GAME_PUXM.Count_Go"});

    // The bound is well above the longest row, 2.7 s, so only a spawn that never comes runs into
    // it.
    const double spawn = SpawnAfter(10.0);
    EXPECT_NEAR(spawn, c.spawnAfter, kPlayFrame * 1.5);
    ASSERT_EQ(callbacksAt.size(), 1u);
    EXPECT_NEAR(callbacksAt[0] - startedAt, PuxmGameReady::kGoSeconds, kPlayFrame * 1.5);
    EXPECT_FALSE(GoShown());
    // Compares order and repeats, not just which assistants appeared.
    EXPECT_EQ(pictures, c.shown);
    EXPECT_EQ(Count(SOUND_GAME_PUXM::Skill_Sub_CutIn), static_cast<int>(c.shown.size()));
    // Every entry of mine is registered, whatever its target; none of theirs.
    std::vector<proto::CharacterCode> mine;
    for (const auto& e : c.mine) mine.push_back(static_cast<proto::CharacterCode>(e.charactercode()));
    EXPECT_EQ(applied, mine);
    // Play has begun: the tutorial manager hears of it once.
    Frames(3);
    EXPECT_EQ(reports.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PuxmGameReadyCutInTest,
    ::testing::Values(
        CutInCase{"MineOfTargetOneAndTheirsOfTargetThree", {Entry(kSubA, 1)}, {Entry(kSubB, 3)}, {kSubA, kSubB},
                  1.0 + 0.2 + 0.5 + 0.5},
        CutInCase{"NoAssistants", {}, {}, {}, 1.0},
        CutInCase{"TheirTargetOneHiddenTargetThreeOnceMineRepeated",
                  {Entry(kSubA, 1), Entry(kSubA, 1), Entry(kSubB, 3)},
                  {Entry(kSubC, 1), Entry(kSubB, 3)},
                  {kSubA, kSubA, kSubB},
                  1.0 + 0.2 + 3 * 0.5},
        CutInCase{"OnlyTheirTargetOne", {}, {Entry(kSubC, 1)}, {}, 1.0}),
    [](const ::testing::TestParamInfo<CutInCase>& info) { return std::string(info.param.name); });

// The game start binds the skill manager to my board before the ready
// sequence applies my start skills, so every skill task of the match finds it.
TEST_F(PuxmGameReadyTest, TheGameStartBindsTheSkillManagerToMyBoard) {
    // Null beforehand, so the board found afterwards must come from InitGameStart.
    ASSERT_EQ(skills->GameBoard(), nullptr);
    field->InitGameStart();
    EXPECT_EQ(skills->GameBoard(), board);
    EXPECT_TRUE(field->IsGameStart());
    // A skill row dispatched now starts its task on that board.
    std::vector<std::string> tasks;
    skills->onTaskStart = [&tasks](const PuxSkillManager::TaskStart& t) { tasks.push_back(t.task); };
    gameproto::SkillBaseData row;
    row.set_rewardtype(3003);
    row.set_rewardvalue(1.0f);
    SkillAction action = skills->FindSkill(proto::CHARACTER_CODE_DR_01, row);
    // Looking up the skill yields an action to call; it has to be valid before the test runs it.
    ASSERT_TRUE(action);
    action();
    EXPECT_EQ(tasks, std::vector<std::string>{"BreakRandomBlock"});
}

// Sets up everything a normal start would act on, namely skills on both sides, a stored end and a
// visible indicator, and expects the tutorial path to leave all of it alone.
TEST_F(PuxmGameReadyTest, DuringATutorialThereIsNoBannerNoCutInAndPlayIsReportedOnlyWhenTheTutorialEnds) {
    tutorial = true;
    playInfo->User[0].multiGameStartApplySubSkill = {Entry(kSubA, 1)};
    playInfo->User[1].multiGameStartApplySubSkill = {Entry(kSubB, 3)};
    playInfo->multiGameEnd = EndSig(proto::MULTI_RESULT_WIN);
    indicator.Show(INDICATOR_TYPE::MINI, false);
    ShowStart();
    EXPECT_FALSE(GoShown());
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(indicator.IsShow()) << "the tutorial keeps its indicator";

    // No banner means no 1 s wait: the action runs on the first frame and pills are allowed by the
    // second.
    Frames(1);
    ASSERT_EQ(callbacksAt.size(), 1u) << "the start action runs on the next frame";
    Frames(1);
    EXPECT_TRUE(board->allowedSpawnOfPill);
    EXPECT_TRUE(pictures.empty());
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(endsHandledAt.empty());

    // Five seconds of play with the tutorial still running must bring no report. Once the flag
    // drops, the report is due within two frames.
    Until(Now(), 5.0);
    EXPECT_TRUE(reports.empty());
    tutorial = false;
    const double over = Now();
    Frames(3);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_LE(reports[0] - over, 2 * kPlayFrame);
}

// The end must wait for the start action. Handled earlier, its Finish would be overwritten when
// the action sets Play.
TEST_F(PuxmGameReadyTest, AnEndStoredBeforeTheStartReachesTheFieldOnceRightAfterTheStartAction) {
    playInfo->multiGameEnd = EndSig(proto::MULTI_RESULT_WIN);
    ShowStart();
    Until(startedAt, PuxmGameReady::kGoSeconds - 2 * kPlayFrame);
    EXPECT_TRUE(endsHandledAt.empty());
    Until(startedAt, 4.0);
    ASSERT_EQ(callbacksAt.size(), 1u);
    ASSERT_EQ(endsHandledAt.size(), 1u);
    // Exact equality of doubles is fine here, as both times are read from the same frame's clock.
    EXPECT_EQ(endsHandledAt[0], callbacksAt[0]) << "in the same frame, after the start action";
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Finish);
    EXPECT_EQ(playInfo->User[0].multiResultData.resulttype(), proto::MULTI_RESULT_WIN);
}

TEST_F(PuxmGameReadyTest, AStoredEndTheFieldHasShownAlreadyIsNotHandedAgain) {
    // A give-up the field held until play and showed as play began.
    playInfo->multiGameEnd = EndSig(proto::MULTI_RESULT_WIN);
    // The start action now leaves the match in OutEnemy instead of Play, which is what must keep
    // the stored end from being handed over.
    stateAtCallback = GameState::OutEnemy;
    ShowStart();
    Until(startedAt, 3.0);
    ASSERT_EQ(callbacksAt.size(), 1u);
    EXPECT_TRUE(endsHandledAt.empty());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::OutEnemy);
}

TEST_F(PuxmGameReadyTest, ASecondStartReplacesTheFirstAndItsAction) {
    ShowStart();
    Until(startedAt, 0.5);
    int firstRuns = 0;
    // Calls the component directly with another action, so startedAt keeps the first start's time
    // and `second` is needed. Despite its name, firstRuns counts the second start's action.
    ready->ShowStart([&] { ++firstRuns; });
    const double second = Now();
    // 0.5 + 0.6 puts the clock 1.1 s after the first start, past the moment its action would have
    // run, yet only 0.6 s into the second.
    Until(second, 0.6);
    EXPECT_TRUE(callbacksAt.empty()) << "the first start's action was dropped";
    Until(second, 1.1);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(Count(SOUND_GAME_PUXM::Count_Go), 2);
}

// The first request shows at once and the next two queue up. Each sound plays when the cut-in is
// asked for, so three are counted while only one picture has been fetched.
TEST_F(PuxmGameReadyTest, ACutInAskedWhileOneStillPlaysWaitsAndALaterOneDoesNotCancelIt) {
    controller->ShowSubStillCut(kSubA);
    EXPECT_EQ(pictures, std::vector<proto::CharacterCode>{kSubA});
    EXPECT_TRUE(anim->isPlaying());
    Frames(5);
    controller->ShowSubStillCut(kSubB);
    Frames(5);
    controller->ShowSubStillCut(kSubC);
    EXPECT_EQ(sub->Waiting(), 2);
    EXPECT_EQ(pictures.size(), 1u) << "both wait behind the playing one";
    EXPECT_EQ(Count(SOUND_GAME_PUXM::Skill_Sub_CutIn), 3);
    // Measured from the last request, so the wait of the earlier one is over as well. Both must
    // have begun in the order asked, leaving the last one's picture up.
    Until(Now(), PuxmStillCutSub::kBusyWait + kPlayFrame);
    EXPECT_EQ(pictures, (std::vector<proto::CharacterCode>{kSubA, kSubB, kSubC}));
    EXPECT_EQ(sub->Waiting(), 0);
    EXPECT_EQ(sub->imgStillCut->sprite.name(), "Still" + std::to_string(kSubC));
}

// Clearing the reference takes away the object that shows the cut-in; the request must then do
// nothing at all, and not play a sound with no picture.
TEST_F(PuxmGameReadyTest, WithoutASubStillCutThereIsNoCutInAndNoSound) {
    controller->subStillCut.Reset();
    controller->ShowSubStillCut(kSubA);
    EXPECT_TRUE(pictures.empty());
    EXPECT_TRUE(sounds.played.empty());
}

}  // namespace
}  // namespace tavor::test
