// The panel's start directing, the ready-go and start handshake, the end
// directing and the ready preparation's loads.
#include <gtest/gtest.h>

#include "assets/sound/SoundKeys.h"
#include "engine/animation/TweenComponents.h"
#include "stage/hud/PanelFixture.h"
#include "support/RequiredHooksRows.h"

namespace tavor::test {
namespace {

// Gives the tests of the directing and the loads a suite name of their own on top of PanelFixture.
// PanelBareStageTest, PanelHandshakeTest and PanelStageBackgroundTest derive from it, so state put
// here would reach those suites as well.
class PanelDirectingTest : public PanelFixture {};

// One stage for ReachesCountDownAfterTheDirectingWaits. The fields feed both the arrangement and
// the expected frame count, so a new field that changes a wait has to enter the sum in the test
// too.
struct BareCase {
    const char* name;
    // Each block adds 0.15 s to the directing, a hidden one as well.
    int blocks;
    int hiddenBlock;  // index of a hidden block, or -1
    // Adds 1.5 s in front of the other waits and expects exactly one hide of the indicator.
    bool indicator;
    // GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const BareCase& row, std::ostream* os) { *os << row.name; }
};

class PanelBareStageTest : public PanelDirectingTest, public ::testing::WithParamInterface<BareCase> {};

// A stage without fail bonus, random box, ready items or assistant skills
// reaches CountDown after 1 s + 1 s + one frame + 2.5 s + 0.15 s per
// mission block + 1 s + 0.1 s (1.5 s more while the indicator shows).
TEST_P(PanelBareStageTest, ReachesCountDownAfterTheDirectingWaits) {
    const BareCase c = GetParam();
    std::vector<engine::GameObject*> blocks;
    for (int i = 0; i < c.blocks; ++i) {
        auto* block = engine::Engine::Instance().CreateObject("MissionBlock" + std::to_string(i));
        auto* tween = block->AddComponent<engine::TweenScale>();
        tween->duration = 100.0;  // still playing when the test looks
        // Starts disabled so that an enabled tween at the end can only come from the directing.
        tween->SetEnabled(false);
        if (i == c.hiddenBlock) block->SetActive(false);
        blocks.push_back(block);
    }
    mission.blocks = blocks;
    if (c.indicator) busy.Show(INDICATOR_TYPE::FULL);
    std::vector<engine::Vector3> effects;
    // Writes to the local `effects` by reference, so the hook may only be called while this test
    // body runs. The hook goes into `services` before Prepare, as in the other tests that replace
    // a service.
    services.playBlockEffect = [&](std::int32_t type, engine::Vector3 at) {
        EXPECT_EQ(type, 1);
        effects.push_back(at);
    };
    Prepare(BareMap());

    playInfo->SetGameState(GameState::MissionCheck);
    // Each wait is turned into frames on its own and then added, because the directing is a chain
    // of separate waits with one bare frame among them. With TwoBlocks that is 1 + 1 + 2.5 + 2 *
    // 0.15 + 1 + 0.1 = 5.9 s plus one frame.
    const int expected = (c.indicator ? FramesOf(1.5) : 0) + FramesOf(1.0) + FramesOf(1.0) + 1 + FramesOf(2.5) +
                         c.blocks * FramesOf(0.15) + FramesOf(1.0) + FramesOf(0.1);
    // Stopping one frame short and then stepping once pins the exact frame: a wait that got
    // shorter fails the first checks, one that got longer fails the second.
    Step(expected - 1);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::MissionCheck);
    // The handshake belongs to CountDown, so no GameReadyMsg may go out while the directing still
    // runs.
    EXPECT_EQ(ReadyMsgs(), 0);
    Step();
    EXPECT_EQ(playInfo->gameState.Value(), GameState::CountDown);
    EXPECT_TRUE(board->allowedSpawnOfPill);
    EXPECT_EQ(busy.hides, c.indicator ? 1 : 0);
    EXPECT_FALSE(busy.IsShown());
    // The notice for the map's id is both opened and closed before CountDown, so it cannot lie
    // over the ready-go.
    EXPECT_EQ(popups.notices, (std::vector<std::string>{"open 1-1-0", "close 1-1-0"}));
    EXPECT_EQ(regen.inits, 1);
    // Every block waited for; only the shown ones got their tween and effect.
    const int shown = c.blocks - (c.hiddenBlock >= 0 ? 1 : 0);
    // ThreeBlocksSecondHidden expects 3 - 1 = 2 effects here, although its expected time above
    // contains three block waits.
    EXPECT_EQ(static_cast<int>(effects.size()), shown);
    for (int i = 0; i < c.blocks; ++i)
        EXPECT_EQ(blocks[i]->GetComponent<engine::TweenScale>()->enabled(), i != c.hiddenBlock) << i;
    // Searches the whole list since other conditions may be reported as well; neither their number
    // nor their order is checked.
    EXPECT_NE(std::find(tutorial.conditions.begin(), tutorial.conditions.end(),
                        PanelTutorialEvent::IngameBeforeReadyGo),
              tutorial.conditions.end());
}

// The generator at the end turns `name` into part of the test's name, so names must be unique and
// made of letters, digits or underscores. IndicatorShowing has one block and adds up to 1.5 + 1 +
// 1 + 2.5 + 0.15 + 1 + 0.1 = 7.25 s plus one frame.
INSTANTIATE_TEST_SUITE_P(Stages, PanelBareStageTest,
                         ::testing::Values(BareCase{"NoMissionBlocks", 0, -1, false},
                                           BareCase{"TwoBlocks", 2, -1, false},
                                           BareCase{"ThreeBlocksSecondHidden", 3, 1, false},
                                           BareCase{"IndicatorShowing", 1, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelDirectingTest, MissingMissionWidgetSkipsTheMarksButKeepsTheWait) {
    // Cleared before Prepare, so the panel has no widget to take blocks from at any point of the
    // directing.
    panel->gameMission = nullptr;
    Prepare(BareMap());
    playInfo->SetGameState(GameState::MissionCheck);
    // The 2.5 s stay in the sum while the block term drops out: 1 + 1 + 2.5 + 1 + 0.1 = 5.6 s plus
    // one frame, the same as a stage with no blocks.
    const int expected = FramesOf(1.0) * 2 + 1 + FramesOf(2.5) + FramesOf(1.0) + FramesOf(0.1);
    Step(expected - 1);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::MissionCheck);
    Step();
    EXPECT_EQ(playInfo->gameState.Value(), GameState::CountDown);
}

TEST_F(PanelDirectingTest, AssistantDirectingDoorTakesTheLastStepAndShowsTheLimitEffect) {
    int runs = 0;
    services.subCharacterSkillDirecting = [&](std::function<void()> showLimitEffect) -> engine::Task {
        // The inner lambda is a coroutine and captures nothing. Its parameters are stored in the
        // coroutine frame and live across the co_await lines, whereas captures would live in a
        // temporary closure that is gone after the first suspension. `runs` is passed as a pointer
        // for the same reason and points to a local that outlasts the task.
        return [](GlobalPlayInfo* info, std::function<void()> show, int* runs) -> engine::Task {
            ++*runs;
            info->SetGameState(GameState::SubCharacterSkill);
            show();
            co_await engine::WaitForSeconds(0.5);
            co_await engine::WaitForSeconds(0.1);
            info->SetGameState(GameState::CountDown);
        }(playInfo.get(), std::move(showLimitEffect), &runs);
    };
    Prepare(BareMap());
    playInfo->SetGameState(GameState::MissionCheck);
    // Leaves out the last 0.1 s of the usual sum, because the assistant directing replaces that
    // step and brings its own 0.1 s.
    const int before = FramesOf(1.0) * 2 + 1 + FramesOf(2.5) + FramesOf(1.0);
    Step(before);
    // The directing starts in the very frame in which the 1 s wait ends: both the state and the
    // limit effect are already there without another step.
    EXPECT_EQ(playInfo->gameState.Value(), GameState::SubCharacterSkill);
    EXPECT_EQ(limit.extraEffects, 1);
    Step(FramesOf(0.5) + FramesOf(0.1));
    // Exactly one run, counted after the task has finished, so a second start during its waits
    // would show up here.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::CountDown);
    // The panel still has to allow pill spawning although the assistant directing, and not the
    // panel's own last step, set CountDown.
    EXPECT_TRUE(board->allowedSpawnOfPill);
}

// Runs the start directing to CountDown.
class PanelHandshakeTest : public PanelDirectingTest {
protected:
    void ToCountDown(MapInfo map) {
        Prepare(std::move(map));
        playInfo->SetGameState(GameState::MissionCheck);
        // StepUntil's result is checked to be zero or more, so a directing that does not get to
        // CountDown fails here. ASSERT_ macros need a function returning void, and a failure
        // leaves this helper but not the calling test body.
        ASSERT_GE(StepUntil([&] { return playInfo->gameState.Value() == GameState::CountDown; }), 0);
    }
    // The frames (from now) at which each GameReadyMsg went out.
    std::vector<int> SendFrames(int frames) {
        std::vector<int> at;
        // Starting from the current total keeps messages sent before the call out of the result.
        int seen = ReadyMsgs();
        for (int i = 1; i <= frames; ++i) {
            Step();
            if (ReadyMsgs() != seen) {
                seen = ReadyMsgs();
                at.push_back(i);
            }
        }
        return at;
    }
};

// At most three GameReadyMsg, 5 s apart, then the Timeout box over the
// tutorial; closing it with an answer goes to the lobby.
TEST_F(PanelHandshakeTest, ThreeReadyMessagesFiveSecondsApartThenTheTimeoutBox) {
    ToCountDown(BareMap());
    // The ready-go without a clip: 0.1 s, then 1 s, then one frame before the first message.
    const int readyGo = FramesOf(0.1) + FramesOf(1.0) + 1;
    const int tryFrames = FramesOf(PuxsPanelPlay::kTimeoutSeconds);
    // Long enough for all three tries and the box. Messages are due at about 1.1 s, 6.1 s and 11.1
    // s and the box at 16.1 s; the 5 extra frames let the box open and would also reveal a fourth
    // message sent right after the third try.
    const auto at = SendFrames(readyGo + 3 * tryFrames + 5);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], readyGo);
    EXPECT_EQ(at[1] - at[0], tryFrames);
    EXPECT_EQ(at[2] - at[1], tryFrames);
    // One stop, one ready sound and one regeneration start for the whole run: the second and third
    // tries repeat the message but not the ready-go.
    EXPECT_EQ(BgmStops(), 1);
    EXPECT_EQ(SoundCount(SoundKeyText(SOUND_GAME_PUXS::Play_Ready)), 1);
    EXPECT_EQ(regen.starts, 1);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].code, proto::TIMEOUT);
    EXPECT_EQ(boxes.boxes[0].depth, OVER_THE_TUTORIAL);
    EXPECT_TRUE(boxes.boxes[0].dimmed);

    // The request for the lobby and the reset of the state to None both happen inside Close; no
    // Step follows before the checks.
    ASSERT_TRUE(boxes.Close(PopupResult::OK));
    EXPECT_EQ(scenes.requested, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
    EXPECT_EQ(playInfo->gameState.Value(), GameState::None);
}

TEST_F(PanelHandshakeTest, TimeoutBoxClosedWithoutAnswerKeepsThePlayerOnTheStage) {
    ToCountDown(BareMap());
    // 1.2 s is the ready-go's 1.1 s with some slack. Together with three tries of 5 s this ends at
    // about 16.2 s, just after the box is due at 16.1 s.
    Step(FramesOf(1.2) + 3 * FramesOf(5.0) + 2);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    ASSERT_TRUE(boxes.Close(PopupResult::NONE));
    EXPECT_TRUE(scenes.requested.empty());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::CountDown);
    // Two more try lengths go by. Closing the box without an answer must not start the count of
    // tries again, so there is neither a fourth message nor a second box.
    Step(FramesOf(10.0));
    EXPECT_EQ(ReadyMsgs(), 3);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

// A try that begins outside CountDown sends nothing but still counts.
TEST_F(PanelHandshakeTest, ATryOutsideCountDownSendsNothingButCounts) {
    ToCountDown(BareMap());
    // Stops shortly after the first message at about 1.1 s, well before the second try begins at
    // about 6.1 s.
    Step(FramesOf(1.2) + 2);
    ASSERT_EQ(ReadyMsgs(), 1);
    // Without the panel's state reaction, as a popup would hold the state.
    playInfo->gameState.SetValue(GameState::Pause);
    // From about 1.2 s this runs to about 16.2 s. The second and third tries begin in Pause and
    // stay silent, yet the box still comes at 16.1 s, which shows that they used up their turns.
    Step(3 * FramesOf(5.0));
    EXPECT_EQ(ReadyMsgs(), 1);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

// The first GameStartMsg (the field's flag and its Play) ends the handshake:
// no more messages, no box; the tutorial hears IngamePlaying and the
// buttons become available.
TEST_F(PanelHandshakeTest, GameStartEndsTheHandshakeAndOpensThePlay) {
    auto* pauseObject = engine::Engine::Instance().CreateObject("Pause");
    panel->btnPause = pauseObject->AddComponent<engine::Button>();
    ToCountDown(BareMap());
    // CountDown alone does not open the buttons; this also makes the true at the end of the test a
    // real change.
    EXPECT_FALSE(panel->GetPauseInteractable());
    // Ends at about 3.2 s, inside the 5 s wait of the first try, so the start arrives while the
    // handshake is still waiting.
    Step(FramesOf(1.2) + FramesOf(2.0));
    ASSERT_EQ(ReadyMsgs(), 1);
    // The flag goes first so that whatever reacts to the change to Play already finds it set.
    gameReadyRes = true;
    playInfo->SetGameState(GameState::Play);
    // The handshake gets two frames to see the flag and finish, rather than waiting out the rest
    // of its 5 s.
    Step(2);
    EXPECT_FALSE(panel->IsReadyGoRunning());
    // Longer than three whole tries (15 s), so a handshake that had survived would have sent its
    // other messages and opened the box by now.
    Step(FramesOf(20.0));
    EXPECT_EQ(ReadyMsgs(), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(tutorial.condition, PanelTutorialEvent::IngamePlaying);
    EXPECT_TRUE(panel->GetPauseInteractable());
}

// The handshake waits without a limit for the link and the login.
TEST_F(PanelHandshakeTest, LostLinkHoldsTheTriesUntilItIsBack) {
    link.connected = false;
    ToCountDown(BareMap());
    // Four times the 15 s that three tries take. If time without a link counted as tries, the box
    // would be open by now.
    Step(FramesOf(60.0));
    EXPECT_EQ(ReadyMsgs(), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    link.connected = true;
    // The ready-go finished long ago, so the first message follows the returning link within two
    // frames and no wait is repeated.
    Step(2);
    EXPECT_EQ(ReadyMsgs(), 1);
}

// A tutorial map: no ready and go sounds or their waits, no pause button;
// the music still stops and the handshake still runs.
TEST_F(PanelHandshakeTest, TutorialMapSkipsTheReadyGoButNotTheHandshake) {
    auto* pauseObject = engine::Engine::Instance().CreateObject("Pause");
    panel->btnPause = pauseObject->AddComponent<engine::Button>();
    ToCountDown(BareMap(proto::GAME_MAP_TYPE_TUTORIAL));
    // The button's whole object is switched off here, not just made unclickable.
    EXPECT_FALSE(pauseObject->activeSelf());
    const auto at = SendFrames(FramesOf(0.1) + 2);
    ASSERT_EQ(at.size(), 1u);
    // Only the 1 s after the ready sound falls away compared with a normal map; the first 0.1 s
    // and the extra frame remain.
    EXPECT_EQ(at[0], FramesOf(0.1) + 1);
    EXPECT_EQ(BgmStops(), 1);
    EXPECT_EQ(SoundCount(SoundKeyText(SOUND_GAME_PUXS::Play_Ready)), 0);
    EXPECT_EQ(SoundCount(SoundKeyText(SOUND_GAME_PUXS::Play_Go)), 0);
}

// A new CountDown restarts the ready-go from its first step.
TEST_F(PanelHandshakeTest, NewCountDownRestartsTheReadyGo) {
    ToCountDown(BareMap());
    // Stops in the middle of the ready-go, which needs about 1.1 s, so no message has gone out
    // yet.
    Step(FramesOf(0.5));
    // Passing through Pause makes the second CountDown a real change of state for those who watch
    // it.
    playInfo->SetGameState(GameState::Pause);
    playInfo->SetGameState(GameState::CountDown);
    const auto at = SendFrames(FramesOf(1.2) + 2);
    ASSERT_EQ(at.size(), 1u);
    // The full 1.1 s plus one frame count from the new CountDown. Had the old run gone on, its
    // message would have come after about 0.6 s and given a second entry or an earlier frame.
    EXPECT_EQ(at[0], FramesOf(0.1) + FramesOf(1.0) + 1);
    EXPECT_EQ(SoundCount(SoundKeyText(SOUND_GAME_PUXS::Play_Ready)), 2);
}

// The ready-go waits the first clip's length less 0.8 s after Go.
TEST_F(PanelHandshakeTest, ReadyGoWaitsItsClipLessPointEight) {
    auto* readyGo = engine::Engine::Instance().CreateObject("ReadyGo");
    auto* animator = readyGo->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    // A 2.0 s clip gives a wait of 2.0 - 0.8 = 1.2 s after Go, which is the third term in the
    // expected frame below.
    controller->AddClip(engine::AnimationClip{"ReadyGo", 2.0});
    animator->SetController(controller);
    panel->animReadyGo = animator;
    ToCountDown(BareMap());
    EXPECT_TRUE(readyGo->activeSelf());
    // The message is due at 0.1 + 1.0 + 1.2 = 2.3 s, so 3 s hold it with room to spare and stay
    // short of the second try.
    const auto at = SendFrames(FramesOf(3.0));
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], FramesOf(0.1) + FramesOf(1.0) + FramesOf(1.2) + 1);
    // The ready-go object is shown from CountDown on and must be off again once the handshake has
    // begun.
    EXPECT_FALSE(readyGo->activeSelf());
}

// On the end type Clear: ClearBreak, the sweep, the liquid's destroy state,
// then 0.6 s later the game end; the buttons close at once.
TEST_F(PanelDirectingTest, ClearRunsTheEndDirectingThenSendsTheGameEnd) {
    auto* pauseObject = engine::Engine::Instance().CreateObject("Pause");
    panel->btnPause = pauseObject->AddComponent<engine::Button>();
    Prepare(StageMapBuilder(6, 8).Id("1-1-0").Type(proto::GAME_MAP_TYPE_STAGE, 1).Virus(0, 0, proto::COLOR_TYPE_RED).Build());
    // Both the flag and the state Play are set, as in the handshake test, and the ASSERT below
    // makes sure the buttons really are open before the end is expected to close them.
    gameReadyRes = true;
    playInfo->SetGameState(GameState::Play);
    ASSERT_TRUE(panel->GetPauseInteractable());
    // The panel reacts inside SetValue: state, button and sound are checked before a single frame
    // has passed.
    playInfo->gameEndType.SetValue(proto::GAME_END_TYPE_CLEAR);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::ClearBreak);
    EXPECT_FALSE(panel->GetPauseInteractable());
    EXPECT_EQ(SoundCount(SoundKeyText(SOUND_GAME_PUXS::Game_Cure)), 1);
    // One frame short of 0.6 s nothing may be sent, and the next frame must send exactly one end,
    // carrying the end type set above.
    Step(FramesOf(0.6) - 1);
    EXPECT_TRUE(SentEnds().empty());
    Step();
    ASSERT_EQ(SentEnds().size(), 1u);
    EXPECT_EQ(SentEnds()[0].gameendtype(), proto::GAME_END_TYPE_CLEAR);
}

// The main character's skill is set at game ready, its press turns the
// board's skill flag on; at GameEnd the button closes.
TEST_F(PanelDirectingTest, SkillButtonIsSetAtGameReadyAndClosesAtGameEnd) {
    auto* skillObject = engine::Engine::Instance().CreateObject("Skill");
    auto* skill = skillObject->AddComponent<PuxGameCharacterSkill>();
    skill->btnSkill = skillObject->AddComponent<engine::Button>();
    PuxGameCharacterSkillServices skillServices{.sounds = NoSounds(), .tutorials = NoTutorials()};
    skillServices.playInfo = playInfo.get();
    skill->SetServices(skillServices);
    panel->characterSkill = skill;
    // The character is chosen before Prepare, because the skill button takes its character during
    // the preparation.
    playInfo->User[0].characterInfo[0].characterCode.SetValue(proto::CHARACTER_CODE_DR_01);
    Prepare(BareMap());
    EXPECT_EQ(skill->GameField(), field);
    EXPECT_EQ(skill->ShownCharacter(), proto::CHARACTER_CODE_DR_01);
    skill->btnSkill->interactable = true;  // as a full gauge leaves it
    playInfo->SetGameState(GameState::GameEnd);
    EXPECT_FALSE(skill->btnSkill->interactable);
}

TEST_F(PanelDirectingTest, EndDirectingWithoutAFieldDoesNothing) {
    // Prepare is left out on purpose: services and OnStart are run by hand, so the panel listens
    // to the session but has been given no field.
    panel->SetServices(services);
    panel->OnStart();
    playInfo->SetGameState(GameState::Play);
    playInfo->gameEndType.SetValue(proto::GAME_END_TYPE_CLEAR);
    // With a field the same end type would move the state to ClearBreak, as in the Clear test.
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
}

TEST_F(PanelDirectingTest, ScoreReachesTheWidgetTruncated) {
    Prepare(BareMap());
    // 1234.9 separates cutting off from rounding, which would give 1235.
    playInfo->User[0].score.SetValue(1234.9f);
    ASSERT_FALSE(score.scores.empty());
    EXPECT_EQ(score.scores.back(), 1234);
    // One entry in the list means the gauge length was set exactly once.
    EXPECT_EQ(score.gaugeLengths, std::vector<std::int32_t>{PuxsPanelPlay::kScoreGaugeLength});
}

TEST_F(PanelDirectingTest, HiddenAndBonusStagesLoadNoScoreWidget) {
    int loads = 0;
    // With no score widget in place the panel has to ask loadScorePanel for one; the fixture's
    // widget would hide whether a load took place.
    panel->gameScore = nullptr;
    services.loadScorePanel = [&](const MapInfo&, engine::Transform*, std::function<void(PuxsPanelScore*)> done) {
        ++loads;
        // Answers inside the call, so the gauge length can be checked right after Prepare.
        done(&score);
    };
    Prepare(BareMap(proto::GAME_MAP_TYPE_HIDDEN_STAGE));
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(score.gaugeLengths.empty());
    // The same panel prepared for a normal stage does load, which shows that the stage type
    // prevented the load before.
    Prepare(BareMap());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(score.gaugeLengths, std::vector<std::int32_t>{PuxsPanelPlay::kScoreGaugeLength});
}

// A stage type with the background asset it must ask for; both tests of the suite run for each
// row.
struct StageBackgroundCase {
    const char* name;
    proto::GameMapType type;
    const char* asset;
    friend void PrintTo(const StageBackgroundCase& row, std::ostream* os) { *os << row.name; }
};

class PanelStageBackgroundTest : public PanelDirectingTest,
                                 public ::testing::WithParamInterface<StageBackgroundCase> {};

// The event- and bonus-stage backgrounds are asked for a bounded number of
// times, 0.5 s apart; the stage then goes on without them.
TEST_P(PanelStageBackgroundTest, BackgroundThatNeverLoadsIsGivenUp) {
    auto* image = engine::Engine::Instance().CreateObject("Background")->AddComponent<engine::Image>();
    // Switched off first, so that an active object at the end proves the panel turned it on.
    image->gameObject().SetActive(false);
    panel->imgBackground = image;
    int requests = 0;
    services.loadSprite = [&](const std::string& bundle, const std::string& asset,
                              std::function<void(std::optional<engine::Sprite>)> done) {
        EXPECT_EQ(bundle, "textures");
        EXPECT_EQ(asset, GetParam().asset);
        ++requests;
        // An answer without a sprite, while the return value says the request was accepted. The
        // next test refuses by returning false without calling `done`; the panel has to try again
        // in both cases.
        done(std::nullopt);
        return true;
    };
    Prepare(BareMap(GetParam().type));
    // Read right after Prepare: all the tries, with their waits, have gone by when it returns.
    EXPECT_EQ(requests, PuxsPanelPlay::kBackgroundTries);
    // The image is shown even without its sprite, and the field below is set, so a missing
    // background does not hold up the preparation.
    EXPECT_TRUE(image->gameObject().activeSelf());
    EXPECT_EQ(panel->GameField(), field);
}

// One that comes on the third try is shown; no further requests.
TEST_P(PanelStageBackgroundTest, BackgroundThatComesLateIsShown) {
    auto* image = engine::Engine::Instance().CreateObject("Background")->AddComponent<engine::Image>();
    image->gameObject().SetActive(false);
    panel->imgBackground = image;
    int requests = 0;
    services.loadSprite = [&](const std::string&, const std::string& asset,
                              std::function<void(std::optional<engine::Sprite>)> done) {
        // The first two calls return false and leave `done` uncalled; the third delivers the
        // sprite.
        if (++requests < 3) return false;
        done(engine::Sprite::Create(asset));
        return true;
    };
    Prepare(BareMap(GetParam().type));
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(image->sprite.name(), GetParam().asset);
    EXPECT_TRUE(image->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Stages, PanelStageBackgroundTest,
    ::testing::Values(StageBackgroundCase{"EventStage", proto::GAME_MAP_TYPE_EVENT_STAGE, "EventStage_bg_ingame_01"},
                      StageBackgroundCase{"BonusStage", proto::GAME_MAP_TYPE_BONUS_STAGE, "Background_bonusStage"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelDirectingTest, WorldBackgroundIsLoadedOnceByName) {
    auto* image = engine::Engine::Instance().CreateObject("Background")->AddComponent<engine::Image>();
    image->gameObject().SetActive(false);
    panel->imgBackground = image;
    std::vector<std::string> asked;
    services.loadSprite = [&](const std::string& bundle, const std::string& asset,
                              std::function<void(std::optional<engine::Sprite>)> done) {
        asked.push_back(bundle + "/" + asset);
        done(engine::Sprite::Create(asset));
        return true;
    };
    auto map = BareMap();
    // The index counts from 0 and the asset names from 1, so index 0 asks for world1 and
    // Background_w1.
    map.worldIndex = 0;
    Prepare(map);
    EXPECT_EQ(asked, std::vector<std::string>{"worldmap.world1/Background_w1"});
    EXPECT_EQ(image->sprite.name(), "Background_w1");
    EXPECT_TRUE(image->gameObject().activeSelf());
    // Preparing the same map again must keep the background already shown, so the number of
    // requests stays at one.
    Prepare(map);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(PanelDirectingTest, EventWorldBackgroundBringsItsEffect) {
    auto* image = engine::Engine::Instance().CreateObject("Background")->AddComponent<engine::Image>();
    image->gameObject().SetActive(false);
    panel->imgBackground = image;
    std::vector<std::string> asked;
    services.loadSprite = [&](const std::string& bundle, const std::string& asset,
                              std::function<void(std::optional<engine::Sprite>)> done) {
        asked.push_back(bundle + "/" + asset);
        done(engine::Sprite::Create(asset));
        return true;
    };
    engine::GameObject* effect = nullptr;
    // Writes into the same list as loadSprite, so the comparison below also fixes the order: first
    // the background, then its effect.
    services.loadEffect = [&](const std::string& bundle, const std::string& asset, engine::Transform*,
                              std::function<void(engine::GameObject*)> done) {
        asked.push_back(bundle + "/" + asset);
        // Created without a parent; that it hangs below the background image later is the panel's
        // doing.
        effect = engine::Engine::Instance().CreateObject(asset);
        effect->AddComponent<engine::Animation>()->SetClip(engine::AnimationClip{"StarBit", 10.0});
        done(effect);
    };
    Prepare(BareMap(proto::GAME_MAP_TYPE_EVENT_WORLD));
    EXPECT_EQ(asked, (std::vector<std::string>{"eventworld.world1/Background_w", "eventworld.world1/EF_Block_StarBit_BG"}));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().parent(), &image->transform());
    EXPECT_TRUE(effect->GetComponent<engine::Animation>()->isPlaying());
}

TEST_F(PanelDirectingTest, HiddenStageMakesItsBackgroundOnceUnderItsParent) {
    auto* decoration = engine::Engine::Instance().CreateObject("HiddenBG");
    auto* parent = engine::Engine::Instance().CreateObject("BGParent");
    panel->hiddenStageBG = decoration;
    panel->bgParent = &parent->transform();
    Prepare(BareMap(proto::GAME_MAP_TYPE_HIDDEN_STAGE));
    auto* first = panel->CurBgObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), &parent->transform());
    // Preparing another stage type on the same panel takes the hidden stage's background away. A
    // frame runs before the check, which leaves room for a destruction that takes effect at the
    // end of the frame.
    Prepare(BareMap());
    Step();
    EXPECT_EQ(panel->CurBgObject(), nullptr);
}

TEST_F(PanelDirectingTest, ACopiedPanelPointsIntoTheCopy) {
    auto* root = engine::Engine::Instance().CreateObject("PanelTemplate");
    auto* original = root->AddComponent<PuxsPanelPlay>();
    // The button sits below the panel's own object, so the copy brings a button of its own for the
    // reference to point to.
    auto* pauseObject = engine::Engine::Instance().CreateObject("Pause", &root->transform());
    original->btnPause = pauseObject->AddComponent<engine::Button>();
    auto* copy = engine::Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->btnPause.Get(), nullptr);
    EXPECT_NE(copy->btnPause.Get(), original->btnPause.Get());
    EXPECT_EQ(copy->btnPause->transform().parent(), &copy->transform());
}

TEST(PanelHooksTest, DeclaresExactlyItsRequiredHooks) {
    using S = PuxsPanelPlayServices;
    // Static, so that the captureless lambdas below can use these objects, and so that they
    // outlive each set of services built from them.
    static FakeGameServer server;
    static RecordingSounds sounds;
    static RecordingBusyIndicator busy;
    static GlobalPlayInfo info(server);
    static FixedBoardLink link;
    static RecordingBoardBoxes boxes;
    static RecordingBoardScenes scenes;
    // The factory fills in what is given at construction, and the list names each remaining hook
    // with a setter for it. When a hook becomes required or stops being so, this list has to
    // change with it.
    ExpectDeclaresExactly(MakeRequiredHooksRow<S>(
        "PuxsPanelPlay", [] { return S{.sounds = sounds, .indicator = busy, .texts = NoTexts(), .analytics = NoAnalytics(), .items = NoItems()}; },
        {HookSetter<S>{"playInfo", [](S& s) { s.playInfo = &info; }},
         HookSetter<S>{"server", [](S& s) { s.server = &server; }},
         HookSetter<S>{"link", [](S& s) { s.link = &link; }},
         HookSetter<S>{"boxes", [](S& s) { s.boxes = &boxes; }},
         HookSetter<S>{"scenes", [](S& s) { s.scenes = &scenes; }}, TAVOR_HOOK(S, onGameReadyRes)}));
}

}  // namespace
}  // namespace tavor::test
