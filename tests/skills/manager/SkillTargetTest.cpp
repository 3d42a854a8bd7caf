// Targeted skills over the board as a player sees it: the touch selection
// takes a tap through the engine's pointer input, the aim fires over the
// cut-in's background, and the skill info reads from the character bundle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "../../assets/FakeAssetSource.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/RectTransform.h"
#include "skills/characters/PuxSkillAnimationManager.h"
#include "skills/manager/PuxSkillAimSweep.h"
#include "skills/manager/PuxSkillFunctionInfo.h"
#include "rules/PuxSound.h"
#include "skills/manager/PuxSkillUtil_Aim.h"
#include "assets/resources/BundleAssetSource.h"
#include "assets/resources/CharacterAssetNames.h"
#include "skills/manager/SkillFixture.h"
#include "support/TestPaths.h"

namespace tavor::testing {
namespace {

using ::testing::ElementsAre;
using engine::PointerPhase;

// ---- The square's arithmetic ----

TEST(TouchSquareTest, TheSquareRunsUpFromTheTouchedRowAndStaysOnTheBoard) {
    struct Case {
        Point cell;
        std::int32_t n;
        Point origin;
    };
    const Case cases[] = {
        {{7, 1}, 3, {5, 0}},  // right edge and bottom edge both push it back
        {{2, 5}, 3, {2, 3}},  // the touched row is the top row
        {{0, 2}, 3, {0, 0}},  // cell.y - n = -1: starts at row 0
        {{3, 3}, 1, {3, 3}},
        {{6, 4}, 2, {6, 3}},
    };
    // The square starts at the touched column and at row y - n + 1, then is pushed inside the
    // board, whose width is the last argument. For (7, 1) with n = 3, columns 7 to 9 would leave a
    // board of 8, so x becomes 5, and row -1 becomes 0.
    for (const Case& c : cases) {
        EXPECT_EQ(PuxSkillManager::TouchSquareOrigin(c.cell, c.n, 8), c.origin)
            << "cell (" << c.cell.x << ", " << c.cell.y << "), n " << c.n;
    }
    EXPECT_FLOAT_EQ(PuxSkillManager::TouchSquareScale(3), 1.0f);
    EXPECT_FLOAT_EQ(PuxSkillManager::TouchSquareScale(2), 0.8f);
    EXPECT_FLOAT_EQ(PuxSkillManager::TouchSquareScale(1), 0.4f);
    // A size below 1 takes the smallest scale rather than shrinking to nothing.
    EXPECT_FLOAT_EQ(PuxSkillManager::TouchSquareScale(0), 0.4f);
}

class SkillTargetTest : public SkillTest {
protected:
    // Taps are given in screen positions, so the tests turn cells into them with the board's own
    // conversion and do not depend on its layout.
    engine::Vector2 CellPos(Point cell) { return board->GetScreenPosByBorderPos(PuxGameBoard::POS_TYPE::BLOCK, cell); }
    // A finger's tap on the board, down and up in place a frame apart, then
    // the skill records queued by the frame that sees it and by those of
    // the next `seconds`.
    std::vector<std::shared_ptr<PuxUpdateBreak>> TapAt(engine::Vector2 at, double seconds = 0.1) {
        // Down and up each get a frame of their own, so that the engine sees a press and then a
        // release rather than both at once.
        engine().input().InjectPointer({PointerPhase::Down, 1, at.x, at.y});
        Frame();
        engine().input().InjectPointer({PointerPhase::Up, 1, at.x, at.y});
        Frame();
        // Records already queued by the frame of the release are read first, before the run below
        // goes on.
        auto seen = SkillRecords();
        // A record can still be queued when the run collects, so it is added only if its pointer
        // has not been seen. The counts in the tests are thus counts of records, not of sightings.
        for (auto& r : RunAndCollect(seconds))
            if (std::find(seen.begin(), seen.end(), r) == seen.end()) seen.push_back(r);
        return seen;
    }
    std::vector<std::shared_ptr<PuxUpdateBreak>> TapCell(Point cell, double seconds = 0.1) {
        return TapAt(CellPos(cell), seconds);
    }
    std::vector<bool> SentPauses() const {
        std::vector<bool> out;
        // This goes through all messages sent since the test began, so the list grows: true
        // followed by false is one pause and one resume.
        for (const auto& m : server.Sent())
            if (auto p = m.As<proto::GamePause>()) out.push_back(p->ispause());
        return out;
    }
    static std::vector<Point> Cells(const PuxUpdateBreak& record) {
        std::vector<Point> cells;
        // A record may name a point more than once. Repeats are dropped and the rest sorted by row
        // and then column, so the expectations do not depend on the order in which the skill
        // gathered its cells.
        for (const auto& d : record.data)
            if (std::find(cells.begin(), cells.end(), d.point) == cells.end()) cells.push_back(d.point);
        std::sort(cells.begin(), cells.end(), [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        return cells;
    }
    static gameproto::SkillBaseData Row(std::int32_t code, float value) {
        gameproto::SkillBaseData row;
        row.set_rewardtype(code);
        row.set_rewardvalue(value);
        return row;
    }
    // The board's selection prompt, watched for showing and hiding.
    engine::GameObject* Prompt() {
        // The prompt is made at the first call and starts hidden, so a test that finds it active
        // knows the selection showed it. Later calls return the same object.
        if (!board->selectObjectSkillEff) {
            engine::GameObject* prompt = engine().CreateObject("SelectPrompt");
            prompt->SetActive(false);
            board->selectObjectSkillEff = engine::Ref<engine::GameObject>(prompt);
        }
        return board->selectObjectSkillEff.Get();
    }
};

// ---- Touch selection ----

TEST_F(SkillTargetTest, ATapOnAVirusBreaksTheSquareThereAndEndsTheSelection) {
    ReadyRows({"RBRBRBRB",
               "BRBRBRBR",
               "RBRBRBRB",
               "BRBRBRBR"});
    engine::GameObject* prompt = Prompt();
    // The task runs up to its wait within StartTask, so the select mode and the prompt can be
    // checked before a frame has passed.
    manager->StartTask(manager->SelectObject(proto::CHARACTER_CODE_DR_01, 1016, 3, 0.0f));
    EXPECT_TRUE(manager->isSelectObject_By_Skill);
    EXPECT_TRUE(prompt->activeSelf());
    Frames(10);
    EXPECT_TRUE(SkillRecords().empty()) << "nothing breaks before the tap";

    auto records = TapCell({7, 1});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->breakTypeIdx, 1016);
    EXPECT_TRUE(records[0]->isPlayEffectOfSkill);
    EXPECT_EQ(Cells(*records[0]), (std::vector<Point>{{5, 0}, {6, 0}, {7, 0}, {5, 1}, {6, 1}, {7, 1},
                                                      {5, 2}, {6, 2}, {7, 2}}));
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    EXPECT_FLOAT_EQ(skillEffects.shown[0].scale, 1.0f);
    EXPECT_EQ(skillEffects.shown[0].rewardType, 1016);
    // The effect stands at the middle of the square that breaks, (5, 0) to (7, 2), and not at the
    // touched cell (7, 1), because the square was pushed back from the edge.
    const engine::Vector2 centre = CellPos({6, 1});
    EXPECT_NEAR(skillEffects.shown[0].position.x, centre.x, 0.01f);
    EXPECT_NEAR(skillEffects.shown[0].position.y, centre.y, 0.01f);
    EXPECT_FALSE(manager->isSelectObject_By_Skill);
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_FALSE(manager->IsSelectTaskRunning());
    Frame();
    // The top row lies above the square and stays whole; the three rows below it lose columns 5 to
    // 7.
    EXPECT_THAT(Layout(), ElementsAre("RBRBRBRB", "BRBRB...", "RBRBR...", "BRBRB..."));
}

TEST_F(SkillTargetTest, ATapOnAnEmptyCellBreaksTheSquareFromThatCell) {
    ReadyRows({"RBRB",
               "BR.R",
               "RBRB",
               "BRBR"});
    manager->StartTask(manager->SelectObject(proto::CHARACTER_CODE_DR_01, 3018, 2, 0.0f));
    auto records = TapCell({2, 2});
    ASSERT_EQ(records.size(), 1u);
    // The square is (2, 1) to (3, 2). Its fourth cell, the touched (2, 2), is empty and so is not
    // in the record.
    EXPECT_EQ(Cells(*records[0]), (std::vector<Point>{{2, 1}, {3, 1}, {3, 2}}));
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    EXPECT_FLOAT_EQ(skillEffects.shown[0].scale, 0.8f);
}

TEST_F(SkillTargetTest, OneCellOnAnEmptyCellShowsTheSmallEffectAndQueuesNoEmptyRecord) {
    ReadyRows({"R..B",
               "B..R",
               "RBRB"});
    manager->StartTask(manager->SelectObject(proto::CHARACTER_CODE_DR_01, 1016, 1, 0.0f));
    // The square is the touched cell alone, which is empty. The effect is still shown and the
    // selection still ends, but a record without cells is not queued.
    EXPECT_TRUE(TapCell({1, 1}).empty());
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    EXPECT_FLOAT_EQ(skillEffects.shown[0].scale, 0.4f);
    EXPECT_FALSE(manager->isSelectObject_By_Skill);
    EXPECT_THAT(Layout(), ElementsAre("R..B", "B..R", "RBRB"));
}

TEST_F(SkillTargetTest, TheTouchedHalfOfALyingPillDecidesTheSquare) {
    // A lying pill in (1, 1)-(2, 1), its main cell the left half.
    MapInfo map = test::StageMapBuilder(5, 3)
                      .Rows({"RBRBR",
                             "B...B",
                             "RBRBR"})
                      .Pill(1, 1, proto::ROTATION_TYPE_0, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE)
                      .Build();
    ReadyMap(std::move(map));
    ASSERT_TRUE(BlockAt(1, 1) && BlockAt(1, 1)->IsPill());
    ASSERT_EQ(BlockAt(1, 1)->GetCurMainCell(), Point(1, 1));
    // A piece is picked only at rest: the start pill first settles.
    using MOVE = PuxGameBlockState::MOVE_TYPE;
    auto settled = [&] {
        const MOVE m = BlockAt(1, 1)->blockState.MoveType();
        return m == MOVE::NONE || m == MOVE::STOP;
    };
    // The loop is bounded, so a pill that does not settle fails the check below instead of hanging
    // the test.
    for (int i = 0; i < 100 && !settled(); ++i) Frame();
    ASSERT_TRUE(settled());
    manager->StartTask(manager->SelectObject(proto::CHARACTER_CODE_DR_01, 1016, 1, 0.0f));
    // The right half, a little right of its centre.
    const engine::Vector2 right = CellPos({2, 1});
    // Both halves belong to one piece whose main cell is (1, 1). The record must name (2, 1), so
    // the cell has to come from the touch position and not from the piece.
    auto records = TapAt({right.x + 10.0f, right.y});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Cells(*records[0]), (std::vector<Point>{{2, 1}}));
}

TEST_F(SkillTargetTest, TheTouchedHalfOfAStandingPillDecidesTheSquare) {
    // A standing pill in (1, 1)-(1, 2); each half in turn is touched a
    // little off its centre, away from the other half.
    for (const bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper half" : "lower half");
        MapInfo map = test::StageMapBuilder(3, 4)
                          .Rows({"RBR",
                                 "B.B",
                                 "R.R",
                                 "BRB"})
                          .Pill(1, 1, proto::ROTATION_TYPE_90, proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE)
                          .Build();
        ReadyMap(std::move(map));
        using MOVE = PuxGameBlockState::MOVE_TYPE;
        auto settled = [&] {
            const BlockPtr b = BlockAt(1, 1);
            // A cell that holds no piece yet counts as moving, so the loop goes on waiting instead
            // of reading through a null pointer.
            const MOVE m = b ? b->blockState.MoveType() : MOVE::MOVE;
            return m == MOVE::NONE || m == MOVE::STOP;
        };
        for (int i = 0; i < 100 && !settled(); ++i) Frame();
        ASSERT_TRUE(settled());
        manager->StartTask(manager->SelectObject(proto::CHARACTER_CODE_DR_01, 1016, 1, 0.0f));
        // Rows count upwards, so the upper half is in row 2 and its touch is moved up by 10; the
        // lower half is in row 1 and its touch is moved down by 10.
        const engine::Vector2 half = CellPos({1, upper ? 2 : 1});
        auto records = TapAt({half.x, half.y + (upper ? 10.0f : -10.0f)});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(Cells(*records[0]), (std::vector<Point>{{1, upper ? 2 : 1}}));
        // The queued break gets a few frames before the next round puts a new map on the same
        // board.
        Frames(5);
    }
}

TEST_F(SkillTargetTest, ASecondUseStopsTheFirstSelectionAndOnlyOneSquareBreaks) {
    ReadyRows({"RBRB",
               "BRBR",
               "RBRB"});
    engine::GameObject* prompt = Prompt();
    manager->FindSkill(proto::CHARACTER_CODE_DR_01, Row(1016, 1.0f))();
    // The handle is taken before the second use, because SelectTask gives the selection that is
    // current when it is called.
    const engine::TaskHandle first = manager->SelectTask();
    manager->FindSkill(proto::CHARACTER_CODE_DR_01, Row(1016, 1.0f))();
    EXPECT_FALSE(engine().tasks().IsRunning(first));
    EXPECT_TRUE(manager->isSelectObject_By_Skill) << "the stopped run must not clear the newer one's mode";
    EXPECT_TRUE(prompt->activeSelf());
    // The longer run leaves time for a late break. If the first selection were still waiting, this
    // one tap would give two records.
    auto records = TapCell({0, 1}, 0.2);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Cells(*records[0]), (std::vector<Point>{{0, 1}}));

    // A run stopped while it waits leaves no select mode and no prompt.
    manager->FindSkill(proto::CHARACTER_CODE_DR_01, Row(1016, 1.0f))();
    ASSERT_TRUE(manager->IsSelectTaskRunning());
    // The stop comes while the task waits for a tap, so the mode and the prompt have to be cleared
    // on that way out too and not just at the normal end.
    manager->StopTask(manager->SelectTask());
    EXPECT_FALSE(manager->isSelectObject_By_Skill);
    EXPECT_FALSE(prompt->activeSelf());
    // With no selection waiting, a tap on the board breaks nothing, and the red virus at (1, 1)
    // stays where it was.
    EXPECT_TRUE(TapCell({1, 1}, 0.2).empty());
    EXPECT_EQ(BlockAt(1, 1)->blockData.colorType1, proto::COLOR_TYPE_RED);
}

TEST_F(SkillTargetTest, TheGameEndingWhileASelectionWaitsClearsItWithoutABreak) {
    ReadyRows({"RBRB"});
    engine::GameObject* prompt = Prompt();
    manager->StartTask(manager->SelectObject(proto::CHARACTER_CODE_DR_01, 1016, 3, 0.0f));
    Frames(3);
    // No tap comes here: the waiting selection has to notice the change of state by itself, and
    // does so within two frames.
    playInfo->SetGameState(GameState::TimesUp);
    Frames(2);
    EXPECT_FALSE(manager->isSelectObject_By_Skill);
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_FALSE(manager->IsSelectTaskRunning());
    EXPECT_TRUE(SkillRecords().empty());
}

// ---- Aim ----

class SkillAimTest : public SkillTargetTest {
protected:
    void SetUp() override {
        SkillTargetTest::SetUp();
        assets = std::make_shared<test::FakeAssetSource>();
        SetAssets(assets);
    }
    void TearDown() override {
        SetAssets(nullptr);
        SkillTargetTest::TearDown();
    }
    // The doctor's cut-in background, holding (withMark) the aim animation
    // and its mark.
    void MakeCutIn(bool withMark) {
        engine::GameObject& bg = engine().resources().CreateDetachedPrototype("EF_Skill_A_BG_Dr01");
        auto c = std::make_shared<engine::AnimatorController>();
        // The idle clip loops, so the background stays up while the aim waits. The End trigger
        // leads to a state of its own, whose name a test can read afterwards.
        c->AddClip({"bg_idle", 1.0, true}).AddClip({"bg_end", 0.5});
        c->AddState(0, {"Idle", "bg_idle"});
        c->AddState(0, {"End", "bg_end", "End"});
        c->AddTriggerTransition(0, "", "End", PuxSkillAnimationManager::EndTrigger);
        bg.AddComponent<engine::Animator>()->SetController(c);
        if (withMark) {
            // Hidden until the aim shows it.
            engine::GameObject* aim = engine::GameObject::Create("Aim", &bg.transform());
            aim->SetActive(false);
            aim->AddComponent<engine::Animation>();
            engine::GameObject* mark = engine::GameObject::Create("Mark", &aim->transform());
            auto* util = mark->AddComponent<PuxSkillUtil_Aim>();
            // The objects are built in code, so the mark's reference to its own rect has to be set
            // by hand.
            util->rt = engine::Ref<engine::RectTransform>(mark->AddComponent<engine::RectTransform>());
        }
        backgrounds.Register("character.dr01", "EF_Skill_A_BG_Dr01", TemplateAsset(&bg));

        engine::GameObject* go = engine().CreateObject("PuxSkillAnimationManager");
        // The object stays inactive until its services are set, so the component does not become
        // active without them.
        go->SetActive(false);
        cutIn = go->AddComponent<PuxSkillAnimationManager>();
        PuxSkillAnimationManager::Services s{.assets = backgrounds};
        s.characterManager = [] { return nullptr; };
        s.singleDoctor = [] { return proto::CHARACTER_CODE_DR_01; };
        s.gameMode = [] { return proto::GAME_MODE_SINGLE; };
        // The cut-in reads the same state as the rest of the game, so one SetGameState in a test
        // reaches both the cut-in and the aim.
        s.gameState = [this] { return playInfo->gameState.Value(); };
        s.playSkillSound = [](proto::CharacterCode, SKILL_SOUND_TYPE) {};
        s.setSkillEffectBgShiftColor = [](ImageSelector*) {};
        s.watchMainScene = [](std::function<void(SCENE_TYPE)>) { return engine::Subscription(); };
        cutIn->SetServices(std::move(s));
        go->SetActive(true);
        engine::GameObject* parent = engine().CreateObject("CutInParent");
        auto init = cutIn->StartTask(cutIn->Init(&parent->transform()));
        // Init is a task that needs frames to finish. The cut-in must be ready before UseAim plays
        // it, and the bound keeps a stuck load from hanging the test.
        for (int i = 0; i < 50 && engine().tasks().IsRunning(init); ++i) Frame();
    }
    PuxSkillUtil_Aim* Mark() {
        engine::GameObject* o = cutIn->SkillAniObject();
        // The result is null when no cut-in object is up or when it was made without a mark.
        return o ? o->GetComponentInChildren<PuxSkillUtil_Aim>(true) : nullptr;
    }
    // Plays the cut-in with the aim as its action, as the skill button does.
    void UseAim() {
        SkillAction aim = manager->FindSkill(proto::CHARACTER_CODE_DR_01, Row(1023, 1.0f));
        // A failed ASSERT leaves this helper but not the test that called it. The aim is then not
        // played, and the caller fails at its WaitArmed check.
        ASSERT_TRUE(aim);
        cutIn->Play(proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_DR_01, {aim}, [] {});
    }
    // Frames until the aim is armed (bounded: the waits come to 1.3 s).
    bool WaitArmed() {
        // At 0.02 s a frame, 150 frames are 3 s, more than twice the waits.
        for (int i = 0; i < 150 && !manager->isAimObjectSkill; ++i) Frame();
        return manager->isAimObjectSkill;
    }

    std::shared_ptr<test::FakeAssetSource> assets;
    // The cut-in loads its background from here through its services, apart from the fake source
    // given to SetAssets.
    RecordingAssets backgrounds;
    PuxSkillAnimationManager* cutIn = nullptr;
    // This hides the recorder of the same name that the base fixture offers. It hears the board
    // only in the loop test, which passes it to SetSound.
    RecordingPuxSound sound;
};

TEST_F(SkillAimTest, AClickFiresTheAimUnderTheMarkAndTheAreaClipsToTheBoard) {
    ReadyRows({"RBRB",
               "BRBR",
               "RBRB"});
    MakeCutIn(true);
    UseAim();
    ASSERT_TRUE(WaitArmed());
    // The pause goes out before the aim is armed, so the game already stands still while the
    // player takes aim.
    EXPECT_THAT(SentPauses(), ElementsAre(true));
    EXPECT_TRUE(cutIn->SkillAniObject()->transform().Find("Aim")->gameObject().activeSelf());
    // The mark stands over cell (0, 0); the finger lands elsewhere.
    const engine::Vector2 at = CellPos({0, 0});
    // The tap on (3, 2) serves only as the trigger. The shot lands under the mark, so the break
    // and the effect must both follow the position set here.
    Mark()->transform().SetPosition({at.x, at.y, 0.0f});
    auto records = TapCell({3, 2}, 0.4);
    EXPECT_FALSE(manager->isAimObjectSkill);
    EXPECT_TRUE(records.empty()) << "the area breaks 0.5 s after the shot";
    // The tap's two frames and the 0.4 s after it come to 0.44 s, short of the delay of 0.5 s.
    // Another 0.15 s makes 0.59 s, so the record appears in this run.
    records = RunAndCollect(0.15);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->breakTypeIdx, 1023);
    // The area is 3 by 3 around (0, 0). Column -1 and row -1 lie off the board, which leaves four
    // cells.
    EXPECT_EQ(Cells(*records[0]), (std::vector<Point>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_THAT(SentPauses(), ElementsAre(true, false));
    ASSERT_EQ(skillEffects.shown.size(), 1u);
    EXPECT_NEAR(skillEffects.shown[0].position.x, at.x, 0.01f);
    EXPECT_FALSE(cutIn->SkillAniObject()->transform().Find("Aim")->gameObject().activeSelf());
    // Single play: the cut-in's background is told to end.
    EXPECT_TRUE(cutIn->SkillAniObject()->GetComponent<engine::Animator>()->currentStateName() == "End" ||
                !cutIn->SkillAniObject()->activeSelf());
}

// The mark's loop plays from the first aim on and stops when the aim ends,
// by a shot or by the game's end.
TEST_F(SkillAimTest, TheAimLoopPlaysFromTheFirstAimAndStopsWhenTheAimEnds) {
    using Request = RecordingPuxSound::Request;
    const Request loop{SOUND_GAME_PUX::Skill_Gorvath_Aim, SOUND_DATA_TYPE::EffectLoop, SOUND_PLAY_TYPE::Loop};
    // Both counters run over the whole test, so each round compares with the counts it took at its
    // start.
    const auto loops = [&] {
        return std::count(sound.requests.begin(), sound.requests.end(), loop);
    };
    const auto loopStops = [&] {
        return std::count(sound.stops.begin(), sound.stops.end(), SOUND_DATA_TYPE::EffectLoop);
    };
    board->gameLogic.SetSound(&sound);
    ReadyRows({"RBRB",
               "BRBR"});
    MakeCutIn(true);
    struct Ending {
        const char* name;
        bool byShot;
    };
    for (const Ending ending : {Ending{"the shot", true}, Ending{"the game's end", false}}) {
        SCOPED_TRACE(ending.name);
        const auto playedBefore = loops();
        const auto stoppedBefore = loopStops();
        // The round that ends by the game's end leaves the state at GameEnd, so each round goes
        // back to Play before it uses the aim.
        playInfo->SetGameState(GameState::Play);
        UseAim();
        ASSERT_TRUE(WaitArmed());
        EXPECT_EQ(loops(), playedBefore + 1);
        EXPECT_EQ(loopStops(), stoppedBefore) << "the loop plays while the aim waits";
        if (ending.byShot) {
            TapCell({0, 0}, 0.4);
            // Together with the tap this passes the 0.5 s between shot and break, so the round
            // ends with nothing of the shot still pending.
            RunAndCollect(0.15);
        } else {
            playInfo->SetGameState(GameState::GameEnd);
            Frames(2);
        }
        EXPECT_FALSE(manager->isAimObjectSkill);
        // Exactly one stop is expected for each aim, whichever way it ended.
        EXPECT_EQ(loopStops(), stoppedBefore + 1);
    }
}

TEST_F(SkillAimTest, EveryWayOutOfAPausedAimResumes) {
    ReadyRows({"RBRB",
               "BRBR"});
    // No aim mark in the cut-in: ends at once, no break, resumed.
    MakeCutIn(false);
    UseAim();
    // WaitArmed would not do here, since an aim without a mark is not armed. The loop waits for
    // the second pause message instead, and the bound lets the check below fail if it does not
    // come.
    for (int i = 0; i < 150 && SentPauses().size() < 2; ++i) Frame();
    EXPECT_THAT(SentPauses(), ElementsAre(true, false));
    EXPECT_FALSE(manager->isAimObjectSkill);
    // 0.6 s is longer than the delay between a shot and its break, so a break that was still on
    // its way would show up.
    EXPECT_TRUE(RunAndCollect(0.6).empty());
}

TEST_F(SkillAimTest, TheGameEndingWhileTheAimWaitsResumesWithoutABreak) {
    ReadyRows({"RBRB",
               "BRBR"});
    MakeCutIn(true);
    UseAim();
    ASSERT_TRUE(WaitArmed());
    playInfo->SetGameState(GameState::GameEnd);
    // The aim sees the end of the game while it waits for a click, and leaves without one. The
    // pause it sent must still be answered by a resume, or the game would stay paused.
    Frames(2);
    EXPECT_FALSE(manager->isAimObjectSkill);
    EXPECT_THAT(SentPauses(), ElementsAre(true, false));
    EXPECT_TRUE(RunAndCollect(0.6).empty());
    // A later click on the board is a click again, not a shot.
    EXPECT_FALSE(board->ConsumeAimGesture());
}

TEST_F(SkillAimTest, AStoppedAimResumesToo) {
    ReadyRows({"RBRB"});
    MakeCutIn(true);
    const engine::TaskHandle aim = manager->StartTask(manager->AimObject(proto::CHARACTER_CODE_DR_01, 1023, 3, 3, 0.0f));
    // The aim is started directly so that the test holds its handle. The cut-in is therefore
    // played with no actions, just to bring up the background that holds the mark.
    cutIn->Play(proto::GAME_MODE_SINGLE, proto::CHARACTER_CODE_DR_01, {}, [] {});
    ASSERT_TRUE(WaitArmed());
    manager->StopTask(aim);
    // No frame runs between the stop and this check, so the resume has to be sent while the task
    // is being stopped.
    EXPECT_THAT(SentPauses(), ElementsAre(true, false));
    EXPECT_FALSE(manager->isAimObjectSkill);
}

// The aim mark's path: row by row, turning at each edge, back to the start
// after the last cell.
TEST(PuxSkillAimSweepTest, TheMarkStepsOverEveryCellInASerpentine) {
    const PuxSkillAimSweep::Grid grid{{0.0f, 0.0f}, 70.0f, 3, 2};
    // Three columns and two rows make a round of six steps. Step 2 ends row 0 at x = 2, step 3
    // goes up to row 1 in the same column, step 5 ends at (0, 1) and step 6 starts again. Step -1
    // counts back into the round before, to the cell of step 5.
    const std::pair<std::int64_t, std::pair<std::int32_t, std::int32_t>> cases[] = {
        {0, {0, 0}}, {2, {2, 0}}, {3, {2, 1}}, {5, {0, 1}}, {6, {0, 0}}, {-1, {0, 1}}};
    for (const auto& [steps, cell] : cases) EXPECT_EQ(PuxSkillAimSweep::CellAt(grid, steps), cell) << steps;
    // A grid without cells has a round of zero steps, by which nothing can be divided, so it
    // answers the first cell.
    EXPECT_EQ(PuxSkillAimSweep::CellAt({{0.0f, 0.0f}, 70.0f, 0, 0}, 4), (std::pair<std::int32_t, std::int32_t>{0, 0}));
}

// ---- Skill info ----

TEST(SkillFunctionInfoTest, NamesFollowTheCharactersMemberName) {
    // The member name is put in lower case, so Dr01 gives dr01 in both the asset name and the
    // bundle name.
    EXPECT_EQ(PuxSkillFunctionInfo::AssetName(proto::CHARACTER_CODE_DR_01), "characterskillinfo_dr01");
    EXPECT_EQ(PuxSkillFunctionInfo::BundleName(proto::CHARACTER_CODE_DR_12), "character.dr12");
}

TEST(SkillFunctionInfoTest, ReadsPlainKeysAndTheIndexedTierLists) {
    auto info = PuxSkillFunctionInfo::Parse(R"({
        "character": "Dr06", "stageRewardType": "1033", "multiRewardType": "MRemoveRandomAreaCompletely",
        "skillType": "Target",
        "targetPriority": {"firstTypes": [{"0": "GimmickBrick"}, {"1": "Virus"}],
                           "secondStatuses": [{"0": "Ice"}, {"1": "NoSuchStatus"}, {"2": "Dust"}]}})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->character, proto::CHARACTER_CODE_DR_06);
    // The text gives this type as the number 1033 in quotes and the other one as a member name;
    // both forms are read.
    EXPECT_EQ(info->stageRewardType, proto::A_REMOVE_RANDOM_AREA_COMPLETELY);
    EXPECT_EQ(info->multiRewardType, proto::M_REMOVE_RANDOM_AREA_COMPLETELY);
    EXPECT_EQ(info->skillType, PuxSkillFunctionInfo::SkillType::Target);
    ASSERT_TRUE(info->targetPriority);
    // Each entry is an object whose single key is its own place in the list, written as text: 0
    // for the first and 1 for the second.
    EXPECT_EQ(info->targetPriority->firstTypes,
              (std::vector<proto::BlockType>{proto::BLOCK_TYPE_GIMMICK_BRICK, proto::BLOCK_TYPE_VIRUS}));
    // A list that the text leaves out is empty and does not make the text unreadable.
    EXPECT_TRUE(info->targetPriority->firstStatuses.empty());
    // A name of no member is skipped; the rest keep their order.
    EXPECT_EQ(info->targetPriority->secondStatuses,
              (std::vector<proto::BlockStatus>{proto::BLOCK_STATUS_ICE, proto::BLOCK_STATUS_DUST}));
    // Names are printed in the member form that Parse reads, without underscores. An empty list
    // keeps its label, and the skipped status does not appear.
    EXPECT_EQ(info->ToString(),
              "character: Dr06, stageRewardType: ARemoveRandomAreaCompletely, multiRewardType: "
              "MRemoveRandomAreaCompletely, skillType: Target, targetPriority: firstTypes: GimmickBrick, Virus, "
              "firstStatuses: secondTypes: secondStatuses: Ice, Dust, lastTypes: lastStatuses: ");
}

TEST(SkillFunctionInfoTest, TextsThatDoNotRead) {
    // A line skill's target priority is not read even when present.
    auto line = PuxSkillFunctionInfo::Parse(
        R"({"skillType": "Line", "targetPriority": {"firstTypes": [{"0": "Virus"}]}})");
    ASSERT_TRUE(line);
    // The priority belongs to target skills, so for a line skill it stays unset and the text as a
    // whole still reads.
    EXPECT_FALSE(line->targetPriority);
    EXPECT_EQ(line->character, proto::CHARACTER_CODE_NONE);

    // In each of these the shape is wrong: no JSON object, an entry that is not an indexed object,
    // an index out of step, or a number where a name is expected. Any such fault gives no info at
    // all.
    const char* unreadable[] = {
        "",
        "{not json",
        "[1, 2]",
        R"({"skillType": "Target", "targetPriority": {"firstTypes": ["Virus"]}})",  // plain strings
        R"({"skillType": "Target", "targetPriority": {"firstTypes": [{"1": "Virus"}]}})",  // wrong index
        R"({"character": 1})",
    };
    for (const char* text : unreadable) EXPECT_FALSE(PuxSkillFunctionInfo::Parse(text)) << text;
    // An unknown plain name keeps the default.
    auto unknown = PuxSkillFunctionInfo::Parse(R"({"character": "Nobody", "skillType": "Line"})");
    ASSERT_TRUE(unknown);
    // A wrong name is milder than a wrong shape: the text reads, the character stays at NONE and
    // the skill type after it is still taken.
    EXPECT_EQ(unknown->character, proto::CHARACTER_CODE_NONE);
    EXPECT_EQ(unknown->skillType, PuxSkillFunctionInfo::SkillType::Line);
}

class SkillInfoBundleTest : public SkillTest {};

TEST_F(SkillInfoBundleTest, TheSampleDoctorsInfoLoadsFromItsBuiltInBundle) {
    namespace fs = std::filesystem;
    engine::Resources& resources = engine().resources();
    // The built resources have to be loaded before the first query, since the doctor's bundle is
    // read from them.
    ASSERT_TRUE(resources.LoadTextFolder(fs::path(TAVOR_BUILT_RESOURCE_DIR)));
    auto info = manager->GetFunctionInfo(proto::CHARACTER_CODE_DR_01);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->character, proto::CHARACTER_CODE_DR_01);
    EXPECT_EQ(info->skillType, PuxSkillFunctionInfo::SkillType::Target);
    ASSERT_TRUE(info->targetPriority);
    EXPECT_FALSE(info->targetPriority->firstTypes.empty());
    // Nothing loads without asking the bundle, and a character whose bundle
    // the client does not hold has no info (and no bundle error).
    EXPECT_FALSE(PuxSkillFunctionInfo::GetFunctionInfo(proto::CHARACTER_CODE_DR_01, false));
    EXPECT_FALSE(manager->GetFunctionInfo(proto::CHARACTER_CODE_DR_30));
    // A built-in bundle without the asset: none.
    EXPECT_FALSE(manager->GetFunctionInfo(proto::CHARACTER_CODE_DR_02));
}

// The pill-or-time skill's icons of the play types, from the doctor's
// built-in bundle; a doctor whose bundle lacks them gets none.
TEST_F(SkillInfoBundleTest, TheSampleDoctorsSkillIconsLoadFromItsBuiltInBundle) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(engine().resources().LoadTextFolder(fs::path(TAVOR_BUILT_RESOURCE_DIR)));
    // As the client reads assets before a content server answers.
    SetAssets(std::make_shared<BundleAssetSource>(BundleAssetSource::Mode::BuiltInOnly));
    // The callback stores an entry even when the sprite it gets is empty, so the size of the map
    // counts the answers and not the icons found.
    std::map<std::string, engine::Sprite> loaded;
    for (const char* tag : {"_Skill_Pill", "_Skill_Time"}) {
        for (proto::CharacterCode code : {proto::CHARACTER_CODE_DR_01, proto::CHARACTER_CODE_DR_02}) {
            // The key is built from the code and the tag, for example Dr01_Skill_Pill, and is
            // copied into the callback because it goes out of scope before a later answer comes.
            const std::string key = CharacterMemberName(code) + tag;
            manager->StartTask(
                manager->OnLoadSkillSprite(code, tag, [&loaded, key](engine::Sprite sprite) { loaded[key] = sprite; }));
        }
    }
    // Two tags for two doctors make four answers. The callbacks write to the local map, so all
    // four are awaited before the test goes on.
    for (int i = 0; i < 10 && loaded.size() < 4; ++i) Frame();
    ASSERT_EQ(loaded.size(), 4u);
    for (const char* name : {"Dr01_Skill_Pill", "Dr01_Skill_Time"}) {
        ASSERT_TRUE(loaded[name]) << name;
        EXPECT_EQ(loaded[name].name(), name);
    }
    // The entry is known to exist, since four answers came for four different keys, so an empty
    // sprite here means that the load ended without an icon.
    EXPECT_FALSE(loaded["Dr02_Skill_Pill"]);
    EXPECT_FALSE(loaded["Dr02_Skill_Time"]);
    // This fixture has no TearDown that resets the source, so the test withdraws it itself and
    // leaves none behind for the next one.
    SetAssets(nullptr);
}

}  // namespace
}  // namespace tavor::testing
