// The versus top area and its attack gauges: the fill and full effect of a
// side's points, the attack request of a full gauge (only mine, in play,
// outside tutorials, never for a maximum of 0), the sub-skill full gauge,
// the lock animator, the reset and the opponent's name and points.
#include "versus/game/hud/PuxmGameTopArea.h"

#include <gtest/gtest.h>

#include <ostream>

#include "PuxmHudFixture.h"
#include "assets/text/NumberExtensions.h"

namespace tavor::test {
namespace {

// The top area is built under an inactive object, so its gauges, effects and services are in place
// before anything starts. Side 0 is the player and side 1 the opponent, in the widget arrays and
// in playInfo->User alike. Tests change playInfo and then read what the gauges did with it.
class TopAreaTest : public PuxmHudFixture {
protected:
    void SetUp() override {
        // Runs first: the code below needs hud.playInfo and field, which the base SetUp creates.
        PuxmHudFixture::SetUp();
        auto* obj = Object("TopArea", nullptr, false);
        top = obj->AddComponent<PuxmGameTopArea>();
        PuxmGameTopArea::Services services{.hud = hud};
        top->SetServices(services);
        for (int side = 0; side < 2; ++side) top->attackGauge[static_cast<std::size_t>(side)] = Gauge(*obj, side);
        for (int side = 0; side < 2; ++side) {
            auto* effect = Object("Defence", &obj->transform())->AddComponent<engine::Animation>();
            // With automatic play off, activating the object does not start the clip, so a later
            // isPlaying() shows that ShowDefenseEffect started it.
            effect->playAutomatically = false;
            effect->SetClip({"defence", 0.6, false});
            top->defenseEffect[static_cast<std::size_t>(side)] = effect;
        }
        top->enemyNick = Object("Nick", &obj->transform())->AddComponent<engine::Text>();
        top->enemyPoint = Object("Point", &obj->transform())->AddComponent<engine::Text>();
        // Activation comes after the wiring above; started earlier, the widgets would meet
        // references that are still empty.
        obj->SetActive(true);
        Frames(1);  // the widgets start
        top->OnStart(*field);
        for (int side = 0; side < 2; ++side) top->attackGauge[static_cast<std::size_t>(side)]->Init(kLines);
    }

    // Builds one gauge with its children. The effect objects begin inactive, so a test that finds
    // one active knows the gauge switched it on.
    PuxmGameAttackGauge* Gauge(engine::GameObject& parent, int side) {
        auto* obj = Object(side == 0 ? "Mine" : "Theirs", &parent.transform());
        auto* gauge = obj->AddComponent<PuxmGameAttackGauge>();
        gauge->SetServices(hud);
        gauge->attackGaugeImg = Object("Fill", &obj->transform())->AddComponent<engine::Image>();
        // Four full effects are supplied although Init is passed kLines, which is 3, so the list
        // is longer than the line count.
        for (int line = 1; line <= 4; ++line)
            gauge->objFullGaugeEffect.push_back(Object("Full", &obj->transform(), false));
        gauge->objGaugeAddEffect = Object("Add", &obj->transform(), false);
        gauge->attackGaugeReset = Object("Reset", &obj->transform(), false);
        auto* full = Object("SubSkillFull", &obj->transform(), false)->AddComponent<engine::Animation>();
        full->playAutomatically = false;
        full->SetClip({"full", kAnimation, false});
        gauge->aniSubSkillAttackGaugeFull = full;
        return gauge;
    }
    PuxmGameAttackGauge& GaugeOf(int side) const { return *top->attackGauge[static_cast<std::size_t>(side)].Get(); }
    float Fill(int side) const { return GaugeOf(side).attackGaugeImg->fillAmount(); }
    // The maximum is set before the points, because the gauge reacts to the points as they change.
    // In the other order, 31 points would first be measured against the previous maximum.
    void Points(int side, std::int32_t value, std::int32_t max) {
        playInfo->User[static_cast<std::size_t>(side)].maxAttackPoint.SetValue(max);
        playInfo->User[static_cast<std::size_t>(side)].attackPoint.SetValue(value);
    }

    static constexpr std::int32_t kLines = 3;
    // Length in seconds of the sub-skill clip; the sub-skill test derives its last wait from it.
    static constexpr double kAnimation = 0.5;
    PuxmGameTopArea* top = nullptr;
};

// One row of the points table: the side, points, maximum, state and tutorial flag go in; the fill,
// full effect and number of attack requests are expected out.
struct PointCase {
    const char* name;
    int side;
    std::int32_t points;
    std::int32_t max;
    GameState state;
    bool tutorial;
    float fill;
    bool fullEffect;
    int sends;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class TopAreaPoints : public TopAreaTest, public ::testing::WithParamInterface<PointCase> {};

// No frame runs between the change and the checks, so fill, effect and request must all happen
// within the SetValue call.
TEST_P(TopAreaPoints, FillEffectAndAttackRequest) {
    const PointCase& c = GetParam();
    // State and tutorial flag are set before the points, since the request is decided when the
    // points change. Set afterwards, the CountDown case would still see the Play state left by
    // SetUp.
    playInfo->SetGameState(c.state);
    tutorial = c.tutorial;
    Points(c.side, c.points, c.max);
    EXPECT_FLOAT_EQ(Fill(c.side), c.fill);
    EXPECT_EQ(GaugeOf(c.side).IsFullEffectShown(), c.fullEffect);
    EXPECT_EQ(AttacksSent(), c.sends);
}

// The fill is points over maximum, 15 of 30 giving 0.5, until the points pass the maximum. Exactly
// 30 of 30 is a full bar without effect, while 31 of 30 empties the bar and shows the effect. A
// request goes out from 30 on. With a maximum of 0, 5 points give neither fill nor effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopAreaPoints,
    ::testing::Values(PointCase{"HalfGauge", 0, 15, 30, GameState::Play, false, 0.5f, false, 0},
                      PointCase{"ExactlyFullBarNoEffect", 0, 30, 30, GameState::Play, false, 1.0f, false, 1},
                      PointCase{"OverfullEmptyBarWithEffect", 0, 31, 30, GameState::Play, false, 0.0f, true, 1},
                      PointCase{"DuringTutorial", 0, 30, 30, GameState::Play, true, 1.0f, false, 0},
                      PointCase{"OpponentGauge", 1, 31, 30, GameState::Play, false, 0.0f, true, 0},
                      PointCase{"CountDown", 0, 30, 30, GameState::CountDown, false, 1.0f, false, 0},
                      PointCase{"MaximumZero", 0, 5, 0, GameState::Play, false, 0.0f, false, 0}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

// The points stay at 10 while the clip runs and become maximum plus one, 31, once it ends. That
// last change goes through the usual points path, hence the full effect and a single request.
TEST_F(TopAreaTest, SubSkillFullGaugeOverfillsOnceAfterItsAnimation) {
    Points(0, 10, 30);
    GaugeOf(0).ActiveSubSkillAttackFullGauge();
    Seconds(0.2);
    EXPECT_EQ(SoundCount(SOUND_GAME_PUXM::Skill_Gain_NormalAttack), 0);
    // Brings the total to 0.3 seconds; the sound is expected after 0.2 seconds and by 0.3, not at
    // the call itself.
    Seconds(0.1);
    EXPECT_EQ(SoundCount(SOUND_GAME_PUXM::Skill_Gain_NormalAttack), 1);
    EXPECT_TRUE(GaugeOf(0).aniSubSkillAttackGaugeFull->gameObject().activeSelf());
    EXPECT_EQ(playInfo->User[0].attackPoint.Value(), 10);
    Seconds(kAnimation + 0.1);
    EXPECT_FALSE(GaugeOf(0).IsSubSkillRunning());
    EXPECT_FALSE(GaugeOf(0).aniSubSkillAttackGaugeFull->gameObject().activeSelf());
    EXPECT_EQ(playInfo->User[0].attackPoint.Value(), 31);
    EXPECT_TRUE(GaugeOf(0).IsFullEffectShown());
    EXPECT_EQ(AttacksSent(), 1);
}

// Overfilling a maximum of 0 gives 0 + 1 = 1 point, which exceeds the maximum yet must not send a
// request. One second is long enough for the delay and the clip to finish.
TEST_F(TopAreaTest, SubSkillFullGaugeWithoutMaximumSendsNothing) {
    Points(0, 0, 0);
    GaugeOf(0).ActiveSubSkillAttackFullGauge();
    Seconds(1.0);
    EXPECT_EQ(playInfo->User[0].attackPoint.Value(), 1);
    EXPECT_EQ(AttacksSent(), 0);
}

// The player type passed in picks the User entry to clear, here ENEMY for index 1. The fill
// follows at once because it listens to the points.
TEST_F(TopAreaTest, ResetZeroesTheNamedSideAndRestartsItsEffect) {
    Points(1, 20, 30);
    GaugeOf(1).AttackGaugeReset(MULTI_PLAYER_TYPE::ENEMY);
    EXPECT_EQ(playInfo->User[1].attackPoint.Value(), 0);
    EXPECT_FLOAT_EQ(Fill(1), 0.0f);
    EXPECT_TRUE(GaugeOf(1).attackGaugeReset->activeSelf());
}

// Unlocking must leave the object active, or the end state could not be seen playing. The
// controller holds both lock states on layer 0, where the gauge looks them up by name.
TEST_F(TopAreaTest, GaugeLockPlaysItsStartThenItsEndState) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState(0, {"Idle"});
    controller->AddState(0, {PuxmGameAttackGauge::kGaugeLockStart});
    controller->AddState(0, {PuxmGameAttackGauge::kGaugeLockEnd});
    auto* lock = Object("Lock", &GaugeOf(0).transform(), false)->AddComponent<engine::Animator>();
    lock->SetController(controller);
    GaugeOf(0).skillGaugeLock = lock;
    GaugeOf(0).AttackGagueLock(true);
    EXPECT_TRUE(lock->gameObject().activeSelf());
    EXPECT_EQ(lock->currentStateName(), PuxmGameAttackGauge::kGaugeLockStart);
    GaugeOf(0).AttackGagueLock(false);
    EXPECT_TRUE(lock->gameObject().activeSelf());
    EXPECT_EQ(lock->currentStateName(), PuxmGameAttackGauge::kGaugeLockEnd);
}

TEST_F(TopAreaTest, DefenceEffectPlaysOnTheNamedSideOnly) {
    engine::Animation& mine = *top->defenseEffect[0].Get();
    engine::Animation& theirs = *top->defenseEffect[1].Get();
    // Both effects were created active, so finding them inactive here shows that starting the top
    // area hides them.
    EXPECT_FALSE(mine.gameObject().activeSelf());
    EXPECT_FALSE(theirs.gameObject().activeSelf());
    top->ShowDefenseEffect(MULTI_PLAYER_TYPE::ENEMY);
    EXPECT_TRUE(theirs.gameObject().activeSelf());
    EXPECT_TRUE(theirs.isPlaying());
    EXPECT_FALSE(mine.gameObject().activeSelf());
    EXPECT_EQ(SoundCount(SOUND_GAME_PUXM::Active_Defence), 1);
}

TEST_F(TopAreaTest, OpponentNameIsCutAfterEightCharactersAndPointsAreGrouped) {
    // The grouping depends on the language, so it is fixed to en-US to get "12,345". The source is
    // static and outlives the test, which is why it is cleared at the end.
    NumberExtensions::SetPlatformLanguageSource([] { return std::string("en-US"); });
    struct Case {
        const char* nickname;
        const char* shown;
    };
    // Eight characters are the limit: "Abcdefgh" passes whole, a ninth character is replaced by
    // three dots, and an empty name stays empty.
    for (const Case& c : {Case{"Abcdefgh", "Abcdefgh"}, Case{"Abcdefghi", "Abcdefgh..."}, Case{"", ""}}) {
        playInfo->User[1].nickname.SetValue(c.nickname);
        playInfo->User[1].mmrPoints.SetValue(12345);
        top->Init();
        EXPECT_EQ(top->enemyNick->text, c.shown) << c.nickname;
        EXPECT_EQ(top->enemyPoint->text, "12,345");
    }
    NumberExtensions::SetPlatformLanguageSource(nullptr);
}

}  // namespace
}  // namespace tavor::test
