// The end banners and the end sequence of a versus match: the banner's
// sound, the out-game message's longer time, the outcome's animation and
// the two characters' poses by my result, the win or lose sound, and the
// result screen 2.5 s after the outcome.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/text/Localization.h"
#include "engine/animation/AnimatorController.h"
#include "roles/Sounds.h"
#include "skills/characters/CharacterFixture.h"
#include "skills/characters/Pux3DModelController.h"
#include "support/FakeGameServer.h"
#include "versus/game/banners/PuxmGameFinish.h"
#include "versus/game/banners/PuxmGameOutcome.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/VersusFrames.h"

namespace tavor::test {
namespace {

using Pose = Pux3DModelController::CharacterState;

// Picks both the call that ShowBanner makes and which of the three banner objects the test expects
// to be active; the other two must stay off.
enum class Banner { Finish, TimesUp, OutGame };

// One match ending: the state and result set up beforehand, then what must be seen and heard, and
// when. Times are compared with engine time, which moves only when the test runs frames.
struct FinishCase {
    const char* name;
    Banner banner;
    GameState state;
    proto::ResultType mine;
    // Seconds from the banner.
    double outcomeAt;
    // In each row this is outcomeAt plus 2.5, for example 2.5 and 5.0, or 4.5 and 7.0.
    double resultAt;
    // Keys expected in the very call that shows the banner, before a frame runs. The times-up row
    // leaves it empty, so a sound there fails the test.
    std::vector<std::string> bannerSounds;
    SOUND_GAME_PUXM resultSound;
    // An empty string rather than null, because the test dereferences it to tell whether a Play
    // call is expected.
    const char* animation;  // none: empty
    Pose myPose;
    Pose theirPose;
};

// googletest finds this overload by argument type and prints the row's name in a failure instead
// of a dump of the struct.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

// Wires a real finish banner, outcome and two character controllers to recorders for sounds and
// for the result screen. Tests show a banner, step the engine to just before and just after each
// expected moment, and read the objects' state.
class PuxmGameFinishTest : public CharacterFixture, public ::testing::WithParamInterface<FinishCase> {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        AddDoctor(proto::CHARACTER_CODE_DR_01);
        AddDoctor(proto::CHARACTER_CODE_DR_02);
        pool = MakePool();
        // The pool must be ready before Controller runs, since the models are set up from it. A
        // failure here ends SetUp, and googletest then skips the test body but still calls
        // TearDown.
        ASSERT_TRUE(RunToEnd(*pool, pool->Init()));

        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_MULTI);
        engine::Engine& e = engine();

        engine::GameObject* holder = e.CreateObject("Field");
        // Switched off before the field component is added and never switched on here; the test
        // hands the field to OnStart itself.
        holder->SetActive(false);
        field = holder->AddComponent<PuxmGameField>();
        field->SetPlayInfo(playInfo.get());
        mini = e.CreateObject("EnemyGameBoard", &holder->transform())->AddComponent<PuxmGameBoardMiniMap>();
        mini->animPinch = e.CreateObject("AnimPinch", &mini->transform())->AddComponent<engine::Animator>();
        mini->efConditionMinimap = e.CreateObject("EfConditionMinimap", &mini->transform());
        // The banner reaches the opponent's mini board through the field, so this link is what
        // lets it switch off the two effects created above.
        field->enemyGameBoard = mini;

        mine = Controller("Mine", proto::CHARACTER_CODE_DR_01);
        theirs = Controller("Theirs", proto::CHARACTER_CODE_DR_02);

        finish = e.CreateObject("PuxmGameFinish")->AddComponent<PuxmGameFinish>();
        engine::Transform& root = finish->transform();
        finish->finishAnimator = e.CreateObject("FinishAnimator", &root)->AddComponent<engine::Animator>();
        finish->timesUpAnimator = e.CreateObject("TimesUpAnimator", &root)->AddComponent<engine::Animator>();
        finish->goOutGame = e.CreateObject("GoOutGame", &root);
        finish->textOutGame = e.CreateObject("TextOutGame", &finish->goOutGame->transform())->AddComponent<engine::Text>();
        outcome = e.CreateObject("PuxmGameOutcome", &root)->AddComponent<PuxmGameOutcome>();
        auto controller = std::make_shared<engine::AnimatorController>();
        // Each state shares its name with its clip, so the name recorded by a Play call can be
        // compared directly with the row's animation.
        for (const char* state : {PuxmGameOutcome::kWinState, PuxmGameOutcome::kLoseState}) {
            controller->AddClip({state, 1.0, false});
            controller->AddState(0, {state, state});
        }
        outcome->animOutCome = outcome->gameObject().AddComponent<engine::Animator>();
        outcome->animOutCome->SetController(controller);
        // My character goes in the player slot and the opponent's in the enemy slot. Swapping them
        // would swap myPose and theirPose in each decided match, while the drawn row would still
        // pass.
        outcome->playerController = mine;
        outcome->enemyController = theirs;
        finish->gameOutcome = outcome;
        PuxmGameFinish::Doors d{.sounds = sounds};
        // Stands in for opening the result screen: it stores the time, so both the moment and the
        // number of calls can be checked.
        d.showResult = [this] { resultsAt.push_back(Now()); };
        finish->SetDoors(std::move(d));
        finish->OnStart(*field);
    }
    // Takes SetUp apart in reverse: the play info built on top of the character fixture goes
    // first, then the fixture itself.
    void TearDown() override {
        playInfo.reset();
        CharacterFixture::TearDown();
    }

    // Makes a controller with a model already set. The services go in before SetModel, and the
    // pool is read through `this` when asked for, not copied when the lambda is made.
    Pux3DModelController* Controller(const char* name, proto::CharacterCode code) {
        auto* c = engine().CreateObject(name)->AddComponent<Pux3DModelController>();
        Pux3DModelController::Services s{.indicator = NoBusyIndicator()};
        s.pool = [this] { return pool; };
        s.setPlayerCostume = [](proto::CharacterCode, proto::CharacterCostumeType) {};
        s.characterSetting = [](proto::CharacterCode) { return CharacterSettingData{}; };
        c->SetServices(std::move(s));
        c->SetModel(code, proto::COSTUME_TYPE_NONE, nullptr, {});
        return c;
    }
    static double Now() { return engine::Engine::Instance().time().time(); }
    void Frames(int n) { engine().RunFrames(n, kPlayFrame); }
    // Steps whole frames up to the one nearest to `at`. The half-frame slack absorbs rounding:
    // with a frame of 0.02 s, a clock at 0.9999 counts as 1.0 and gets no extra frame. The loop
    // cap keeps a clock that stands still from hanging the test.
    void Until(double at) {
        for (int i = 0; i < 100000 && Now() < at - kPlayFrame / 2; ++i) Frames(1);
    }
    // Reads the object's own flag, not its parents', and counts a null component as not shown.
    bool Shown(const engine::Component* c) const { return c && c->gameObject().activeSelf(); }
    std::string Sound(SOUND_GAME_PUXM key) const { return AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(key); }
    void ShowBanner(Banner banner) {
        switch (banner) {
            case Banner::Finish: finish->ShowFinish(); break;
            case Banner::TimesUp: finish->ShowTimesUp(); break;
            case Banner::OutGame: finish->ShowOutGame("The opponent left."); break;
        }
    }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    CharacterObject* pool = nullptr;
    PuxmGameField* field = nullptr;
    PuxmGameBoardMiniMap* mini = nullptr;
    Pux3DModelController* mine = nullptr;
    Pux3DModelController* theirs = nullptr;
    PuxmGameFinish* finish = nullptr;
    PuxmGameOutcome* outcome = nullptr;
    RecordingSounds sounds;
    std::vector<double> resultsAt;
};

TEST_P(PuxmGameFinishTest, TheBannerThenTheOutcomeThenTheResultScreen) {
    const FinishCase& c = GetParam();
    playInfo->SetGameState(c.state);
    playInfo->User[0].multiResultData.set_resulttype(c.mine);
    // Both effects are switched on first, so finding them off later proves that the banner did it.
    mini->efConditionMinimap->SetActive(true);
    mini->animPinch->gameObject().SetActive(true);
    const double start = Now();
    ShowBanner(c.banner);
    EXPECT_TRUE(Shown(finish));
    EXPECT_EQ(sounds.Keys(), c.bannerSounds);
    EXPECT_EQ(Shown(finish->finishAnimator.Get()), c.banner == Banner::Finish);
    EXPECT_EQ(Shown(finish->timesUpAnimator.Get()), c.banner == Banner::TimesUp);
    EXPECT_EQ(finish->goOutGame->activeSelf(), c.banner == Banner::OutGame);
    EXPECT_FALSE(mini->efConditionMinimap->activeSelf()) << "the soon-win effect is off";
    // Only the finish banner is held to switching off the pinch animation; the other rows make no
    // claim about it.
    if (c.banner == Banner::Finish) {
        EXPECT_FALSE(mini->animPinch->gameObject().activeSelf());
    }

    // The message must last 3 s. For the other banners the object must be off at both checks, so 1
    // s merely gives two moments to look.
    const double outGameFor = c.banner == Banner::OutGame ? 3.0 : 1.0;
    // Checks sit two frames either side of the expected time, which pins the moment down without
    // depending on the exact frame.
    Until(start + outGameFor - 2 * kPlayFrame);
    EXPECT_EQ(finish->goOutGame->activeSelf(), c.banner == Banner::OutGame);
    Until(start + outGameFor + 2 * kPlayFrame);
    EXPECT_FALSE(finish->goOutGame->activeSelf());

    Until(start + c.outcomeAt - 2 * kPlayFrame);
    EXPECT_FALSE(Shown(outcome));
    EXPECT_EQ(sounds.played.size(), c.bannerSounds.size());
    Until(start + c.outcomeAt + 2 * kPlayFrame);
    EXPECT_TRUE(Shown(outcome));
    // Fatal on a mismatch, because back() below needs at least one entry. The times-up row goes
    // from 0 sounds to 1, the others from 1 to 2.
    ASSERT_EQ(sounds.played.size(), c.bannerSounds.size() + 1);
    EXPECT_EQ(sounds.played.back(),
              (RecordingSounds::Played{Sound(c.resultSound), SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}));
    std::vector<std::string> played;
    // Other kinds of animator call are ignored; a draw must leave this list empty.
    for (const engine::AnimatorCall& call : outcome->animOutCome->calls())
        if (call.kind == engine::AnimatorCall::Kind::Play) played.push_back(call.name);
    EXPECT_EQ(played, *c.animation ? std::vector<std::string>{c.animation} : std::vector<std::string>{});
    // Gives the character controllers a few frames before their states are read.
    Frames(3);
    EXPECT_EQ(mine->State, c.myPose);
    EXPECT_EQ(theirs->State, c.theirPose);

    Until(start + c.resultAt - 2 * kPlayFrame);
    EXPECT_TRUE(resultsAt.empty());
    Until(start + c.resultAt + 2 * kPlayFrame);
    ASSERT_EQ(resultsAt.size(), 1u);
    EXPECT_FALSE(Shown(outcome));
    // Three more seconds show that the result screen is asked for once and not again.
    Until(start + c.resultAt + 3.0);
    EXPECT_EQ(resultsAt.size(), 1u);
}

const std::string kFinish = "SOUND_GAME_PUXM.Play_Finish";
const std::string kTimeOut = "SOUND_MAIN_PUXM.Matching_TimeOut";

// Out-game rows run 2 s later than the others, at 4.5 and 7.0 against 2.5 and 5.0. A KO win
// expects the same as a plain win. A draw plays the lose sound but no animation, and leaves both
// characters idle.
INSTANTIATE_TEST_SUITE_P(
    Cases, PuxmGameFinishTest,
    ::testing::Values(
        FinishCase{"FinishWon", Banner::Finish, GameState::Finish, proto::MULTI_RESULT_WIN, 2.5, 5.0, {kFinish},
                SOUND_GAME_PUXM::GameResult_Win, PuxmGameOutcome::kWinState, Pose::JUMP, Pose::GROGGY},
        FinishCase{"TimesUpLostWithoutBannerSound", Banner::TimesUp, GameState::TimesUp, proto::MULTI_RESULT_LOSE, 2.5,
                5.0, {}, SOUND_GAME_PUXM::GameResult_Lose, PuxmGameOutcome::kLoseState, Pose::GROGGY, Pose::JUMP},
        FinishCase{"OpponentLeftKoWin", Banner::OutGame, GameState::OutEnemy, proto::MULTI_RESULT_KO_WIN, 4.5, 7.0,
                {kTimeOut}, SOUND_GAME_PUXM::GameResult_Win, PuxmGameOutcome::kWinState, Pose::JUMP, Pose::GROGGY},
        FinishCase{"LostConnection", Banner::OutGame, GameState::NetworkError_Lose, proto::MULTI_RESULT_LOSE, 4.5, 7.0,
                {kTimeOut}, SOUND_GAME_PUXM::GameResult_Lose, PuxmGameOutcome::kLoseState, Pose::GROGGY, Pose::JUMP},
        FinishCase{"DrawnNoAnimationBothIdle", Banner::Finish, GameState::Finish, proto::MULTI_RESULT_DRAWN, 2.5, 5.0,
                {kFinish}, SOUND_GAME_PUXM::GameResult_Lose, "", Pose::IDLE, Pose::IDLE}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

// A suite name of its own, since googletest does not allow TEST_F and TEST_P in one suite. These
// tests have no row, so they must not call GetParam.
class PuxmGameFinishOutGameTest : public PuxmGameFinishTest {};

TEST_F(PuxmGameFinishOutGameTest, AnOutGameMessageWithoutAGameStateShowsAsRichTextWithoutTheSequence) {
    playInfo->SetGameState(GameState::None);
    finish->textOutGame->fontSize = 30;
    finish->ShowOutGame("Connection lost");
    EXPECT_TRUE(finish->goOutGame->activeSelf());
    EXPECT_EQ(finish->textOutGame->text, Localization::ConvertToRichText("Connection lost", 30));
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{kTimeOut});
    EXPECT_FALSE(finish->IsRunningSequence());
    // Ten seconds is past the 7.0 at which the out-game rows reach the result screen, and past the
    // 3 s after which their message goes away. Here the message must stay.
    Until(Now() + 10.0);
    EXPECT_TRUE(resultsAt.empty());
    EXPECT_TRUE(finish->goOutGame->activeSelf());
}

// OnStart is never called on this second object, so it has no field. The banner sound must still
// play, but no sequence may start.
TEST_F(PuxmGameFinishOutGameTest, AFinishWithoutAFieldShowsTheBannerOnly) {
    PuxmGameFinish* bare = engine().CreateObject("Bare")->AddComponent<PuxmGameFinish>();
    PuxmGameFinish::Doors d{.sounds = sounds};
    d.showResult = [this] { resultsAt.push_back(Now()); };
    bare->SetDoors(std::move(d));
    bare->ShowFinish();
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{kFinish});
    EXPECT_FALSE(bare->IsRunningSequence());
}

}  // namespace
}  // namespace tavor::test
