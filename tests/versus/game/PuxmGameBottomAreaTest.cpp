// The versus skill button in its bottom area: the gauge edge that follows
// the skill points, the press that acts only in play, codes above the
// doctors without an icon, the sub-skill gauge fill and the shake.
#include "versus/game/hud/PuxmGameBottomArea.h"

#include <gtest/gtest.h>

#include <ostream>

#include "PuxmHudFixture.h"

namespace tavor::test {
namespace {

// Wires a skill button with all its parts under a bottom area. Tests change the skill points or
// the game state in playInfo and read the effect from the button, the gauge and the action
// counter.
class BottomAreaTest : public PuxmHudFixture {
protected:
    void SetUp() override {
        PuxmHudFixture::SetUp();
        auto* obj = Object("BottomArea");
        bottom = obj->AddComponent<PuxmGameBottomArea>();
        // The action only counts, so skillsUsed tells how many presses got past the button's
        // checks.
        bottom->SetSkillAction([this] { ++skillsUsed; });
        auto* skillObj = Object("Skill", &obj->transform(), false);
        skill = skillObj->AddComponent<PuxmGameCharacterSkill>();
        skill->btnSkill = skillObj->AddComponent<engine::Button>();
        skill->imgSkillGauge = Object("Gauge", &skillObj->transform())->AddComponent<engine::Image>();
        skill->objIcon = Object("Icon", &skillObj->transform(), false);
        skill->imgSkillIcon = Object("SkillIcon", &skill->objIcon->transform())->AddComponent<engine::Image>();
        skill->rtGaugeEdge = Object("Edge", &skillObj->transform())->GetComponent<engine::RectTransform>();
        skill->maxSpParticle = Object("MaxSp", &skillObj->transform(), false)->AddComponent<engine::ParticleSystem>();
        auto* sub = Object("SubSkill", &skillObj->transform(), false)->AddComponent<engine::Animation>();
        // The clip must not start with its object, since a test starts it through
        // ActiveSubSkillGauge and measures from there.
        sub->playAutomatically = false;
        sub->SetClip({"sub", kAnimation, false});
        skill->aniSubSkill = sub;
        PuxGameCharacterSkillServices services{.sounds = skillSounds, .tutorials = NoTutorials()};
        services.playInfo = playInfo.get();
        // Answers within the same call, so the icon is there as soon as it is requested and no
        // test has to wait for it.
        services.getSkillIcon = [](proto::CharacterCode code, std::function<void(engine::Sprite)> done) {
            done(engine::Sprite::Create("SkillIcon_" + std::to_string(code)));
        };
        skill->SetServices(services);
        // The skill object was created inactive and is switched on only now, when its parts and
        // services are all set.
        skillObj->SetActive(true);
        bottom->mainGameSkill = skill;
        Frames(1);
    }

    // Sets the character and the maximum before OnStart, which reads the finished data. With a
    // maximum of 100, skill points read directly as percent.
    void Start(int characterCode) {
        CharacterInfo& main = playInfo->User[0].characterInfo[0];
        main.characterCode.SetValue(static_cast<proto::CharacterCode>(characterCode));
        main.maxSp.SetValue(100.0f);
        bottom->OnStart(*field);
    }
    CharacterInfo& Main() { return playInfo->User[0].characterInfo[0]; }

    static constexpr double kAnimation = 0.4;
    PuxmGameBottomArea* bottom = nullptr;
    PuxmGameCharacterSkill* skill = nullptr;
    RecordingSounds skillSounds;
    int skillsUsed = 0;
};

// One press with its expected results: icon tells whether the skill icon is active, used how often
// the action ran.
struct PressCase {
    const char* name;
    int characterCode;
    GameState state;
    bool icon;
    int used;
};

// Makes googletest print the case name in failure messages instead of the raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class SkillPress : public BottomAreaTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(SkillPress, ActsOnlyInPlayAndOnlyForDoctors) {
    const PressCase& c = GetParam();
    Start(c.characterCode);
    // The gauge is full in every case, so a refused press is due to the game state or the
    // character code and not to missing points.
    Main().sp.SetValue(100.0f);
    playInfo->SetGameState(c.state);
    skill->btnSkill->Click();
    EXPECT_EQ(skill->imgSkillIcon->gameObject().activeSelf(), c.icon);
    EXPECT_EQ(skillsUsed, c.used);
    // The action empties the gauge and turns the button off.
    EXPECT_FLOAT_EQ(Main().sp.Value(), c.used > 0 ? 0.0f : 100.0f);
    // A press that did nothing leaves the gauge full and therefore the button still on.
    EXPECT_EQ(skill->btnSkill->interactable, c.used == 0);
}

// Codes 35 and 36 lie on either side of the limit for icon and action, and the count-down case
// changes nothing but the state.
INSTANTIATE_TEST_SUITE_P(Cases, SkillPress,
                         ::testing::Values(PressCase{"DoctorInPlay", 3, GameState::Play, true, 1},
                                           PressCase{"DoctorInCountDown", 3, GameState::CountDown, true, 0},
                                           PressCase{"LastDoctorInPlay", 35, GameState::Play, true, 1},
                                           PressCase{"Code36NoIconNoAction", 36, GameState::Play, false, 0}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(BottomAreaTest, GaugeEdgeShowsBetweenEmptyAndFullAndTurnsWithTheFill) {
    Start(3);
    struct Case {
        float sp;
        bool edge;
        bool interactable;
    };
    // The edge is hidden at both ends of the range, 0 and 100, while the button turns on only at
    // 100.
    for (const Case& c : {Case{25.0f, true, false}, Case{0.0f, false, false}, Case{100.0f, false, true}}) {
        Main().sp.SetValue(c.sp);
        EXPECT_EQ(skill->rtGaugeEdge->gameObject().activeSelf(), c.edge) << c.sp;
        EXPECT_EQ(skill->btnSkill->interactable, c.interactable) << c.sp;
    }
    // The loop ended on a full gauge, so the points go back to 25. A quarter of a full turn,
    // clockwise, gives the -90 degrees.
    Main().sp.SetValue(25.0f);
    EXPECT_FLOAT_EQ(skill->rtGaugeEdge->transform().localEulerAngles.z, -90.0f);
}

TEST_F(BottomAreaTest, SubSkillGaugeFillsAfterItsAnimation) {
    Start(3);
    Main().sp.SetValue(10.0f);
    skill->ActiveSubSkillGauge();
    // At 0.3 seconds the 0.4 second clip is still running, so the points must still be 10. They
    // jump to 100 only once it has ended.
    Seconds(0.3);
    EXPECT_TRUE(skill->aniSubSkill->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Main().sp.Value(), 10.0f);
    Seconds(kAnimation + 0.1);
    EXPECT_FALSE(skill->aniSubSkill->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Main().sp.Value(), 100.0f);
    EXPECT_TRUE(skill->btnSkill->interactable);
    const RecordingSounds::Played gain{SoundKeyText(SOUND_GAME_PUXM::Skill_Gain_SkillAttack), SOUND_DATA_TYPE::Effect,
                                       SOUND_PLAY_TYPE::Once};
    // Counts this one sound, so other sounds in the record do not disturb the check.
    EXPECT_EQ(std::count(skillSounds.played.begin(), skillSounds.played.end(), gain), 1);
}

TEST_F(BottomAreaTest, ShakeReturnsTheButtonToItsStart) {
    // The tween starts at x = 10 and swings to 18 and back in legs of 0.05 seconds. It is assigned
    // before Start, which has to leave it switched off.
    auto* tween = skill->gameObject().AddComponent<engine::TweenPosition>();
    tween->from = {10.0f, 20.0f, 0.0f};
    tween->to = {18.0f, 20.0f, 0.0f};
    tween->duration = 0.05;
    tween->style = engine::TweenStyle::PingPong;
    skill->twSkill = tween;
    Start(3);
    EXPECT_FALSE(tween->enabled());
    skill->ShakeSkillButton();
    // 0.33 seconds are 6.6 legs, so the button is caught between its two ends and not at x = 10.
    Seconds(0.33);
    EXPECT_TRUE(tween->enabled());
    EXPECT_NE(skill->transform().localPosition.x, 10.0f);
    Seconds(0.3);
    // By 0.63 seconds the shake has stopped, and the button is back at its exact start, not
    // wherever the swing left it.
    EXPECT_FALSE(tween->enabled());
    EXPECT_FLOAT_EQ(skill->transform().localPosition.x, 10.0f);
}

}  // namespace
}  // namespace tavor::test
