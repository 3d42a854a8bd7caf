// The main character's skill button: the gauge over the character's skill
// points, the full announce and its reminder, and the press that runs the
// still-cut and then the skill manager's main skill.
#include "skills/button/PuxGameCharacterSkill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Single.pb.h"
#include "assets/sound/SoundKeys.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "skills/manager/SkillFixture.h"

namespace tavor::testing {
namespace {

namespace gp = gameproto;

// One play as the button asked for it; the time is in engine seconds, which the reminder test
// measures its distances in.
struct PlayedSound {
    std::string key;
    SOUND_DATA_TYPE channel;
    SOUND_PLAY_TYPE play;
    double at;
};

// Keeps each play with the engine time it came at.
class TimedSounds final : public Sounds {
public:
    using Sounds::Play;
    // Writes into the caller's list and does not own it, so that list has to live longer than this
    // object.
    explicit TimedSounds(std::vector<PlayedSound>& out) : _out(out) {}
    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override {
        _out.push_back({std::string(key), type, play, engine::Engine::Instance().time().time()});
    }
    void Stop(SOUND_DATA_TYPE) override {}
    // Reports every sound as finished, so code that asks before it plays is not held back and each
    // play reaches the list.
    bool IsPlaying(std::string_view) const override { return false; }

private:
    std::vector<PlayedSound>& _out;
};

// Puts a real button on a canvas beside the skill manager of SkillTest. Tests set values on
// info(), and the button follows them within the same call, so most checks need no frame in
// between; frames matter for taps, reminders and the still-cut.
class CharacterSkillTest : public SkillTest {
protected:
    // The button's corner square on the play canvas, clear of the board.
    static constexpr float kButtonSize = 100.0f;

    void SetUp() override {
        SkillTest::SetUp();
        canvas = engine().CreateObject("PlayCanvas");
        canvas->AddComponent<engine::Canvas>()->sortingOrder = 10;
        canvas->AddComponent<engine::RectTransform>();

        engine::GameObject* root = engine().CreateObject("CharacterSkill", &canvas->transform());
        // The object stays off while its widgets and services are wired and is turned on at the
        // end, so the code that runs on activation finds them all set.
        root->SetActive(false);
        skill = root->AddComponent<PuxGameCharacterSkill>();
        skill->imgSlot = engine::Ref<engine::Image>(Child(root, "Slot")->AddComponent<engine::Image>());
        // An uneven colour that is easy to recognise, so a test can see that the button remembered
        // the slot's own colour before SetSkill changed it.
        skill->imgSlot->color = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
        skill->imgSkillIcon = engine::Ref<engine::Image>(Child(root, "Icon")->AddComponent<engine::Image>());
        engine::GameObject* button = Child(root, "BtnSkill");
        auto* rt = button->AddComponent<engine::RectTransform>();
        // With anchors and pivot at zero the position below is the square's lower left corner,
        // hence the half size taken off to centre it on ButtonAt().
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {ButtonAt().x - kButtonSize / 2, ButtonAt().y - kButtonSize / 2};
        rt->sizeDelta = {kButtonSize, kButtonSize};
        skill->imgSkillGauge = engine::Ref<engine::Image>(button->AddComponent<engine::Image>());
        skill->btnSkill = engine::Ref<engine::Button>(button->AddComponent<engine::Button>());
        skill->spGainParticle =
            engine::Ref<engine::ParticleSystem>(Child(root, "SpGain")->AddComponent<engine::ParticleSystem>());
        skill->maxSpParticle =
            engine::Ref<engine::ParticleSystem>(Child(root, "MaxSp")->AddComponent<engine::ParticleSystem>());
        skill->rtGaugeEdge = engine::Ref<engine::RectTransform>(Child(root, "Edge")->AddComponent<engine::RectTransform>());
        skill->SetServices(ButtonServices());
        root->SetActive(true);

        // The maximum comes before any skill points are set, because the fill is the points
        // divided by it.
        info().maxSp.SetValue(100.0f);
        info().characterCode.SetValue(proto::CHARACTER_CODE_DR_01);
    }

    PuxGameCharacterSkillServices ButtonServices() {
        PuxGameCharacterSkillServices s{.sounds = timedSounds, .tutorials = tutorials};
        s.playInfo = playInfo.get();
        s.server = &server;
        s.setNeedCondition = [this](std::int32_t kind, bool on, engine::Vector2) {
            // Only switching on is recorded; a call that takes a condition back leaves no entry.
            if (on) needConditions.push_back(kind);
        };
        return s;
    }

    engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        return engine().CreateObject(name, &parent->transform());
    }
    // One button size in from the right and the top edge, so the square reaches from 150 to 50
    // pixels off each edge and lies fully on the screen.
    engine::Vector2 ButtonAt() const {
        return {static_cast<float>(engine::Engine::Instance().screen().width()) - kButtonSize,
                static_cast<float>(engine::Engine::Instance().screen().height()) - kButtonSize};
    }
    CharacterInfo& info() { return playInfo->User[0].characterInfo[0]; }

    // A finger's tap on the button through the engine's input.
    void TapButton() {
        const engine::Vector2 at = ButtonAt();
        engine().input().InjectPointer({engine::PointerPhase::Down, 1, at.x, at.y});
        // Press and release fall into different frames, so the engine sees a finger go down and
        // then up again. One tap therefore takes two frames.
        Frame();
        engine().input().InjectPointer({engine::PointerPhase::Up, 1, at.x, at.y});
        Frame();
    }
    // The engine runs 50 frames a second, so 0.1 seconds are 5 frames. Rounding keeps a product
    // such as 0.8 * 50 from losing a frame to float error.
    void RunSeconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 50.0))); }

    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (const auto& s : sounds) out.push_back(s.key);
        return out;
    }
    // Picks the skill signals out of everything sent to the server and keeps their order, so a
    // START and END pair can be compared as a list.
    std::vector<gp::GameSkillSig::DrQuilloSkillState> SkillSigs() const {
        std::vector<gp::GameSkillSig::DrQuilloSkillState> out;
        for (const auto& m : server.Sent())
            if (auto sig = m.As<proto::GameSkillSig>()) out.push_back(sig->state());
        return out;
    }
    bool Shown(const engine::Ref<engine::ParticleSystem>& p) const { return p->gameObject().activeSelf(); }

    engine::GameObject* canvas = nullptr;
    PuxGameCharacterSkill* skill = nullptr;
    // Has to stand before timedSounds, which binds a reference to it when it is built.
    std::vector<PlayedSound> sounds;
    TimedSounds timedSounds{sounds};
    std::vector<std::int32_t> needConditions;
    RecordingTutorials tutorials;
    // A second name for the flag inside tutorials, so it has to be declared after that object.
    bool& tutorial = tutorials.running;
    const std::string full = SoundKeyText(SOUND_GAME_PUX::Skill_Full);
    const std::string noti = SoundKeyText(SOUND_GAME_PUX::Skill_Full_Noti);
};

TEST(GaugeFillTest, FillIsSpOverMaxAndABadMaximumNeverFills) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float sp, max, fill;
    };
    // 120 of 100 gives 1.2, so the fill itself is not cut at 1; the bar does that. Negative
    // points, a maximum of zero or below, and NaN on either side all give 0, which keeps a broken
    // maximum from making the skill ready.
    const Case cases[] = {
        {50, 100, 0.5f}, {100, 100, 1.0f}, {120, 100, 1.2f}, {0, 100, 0.0f}, {-5, 100, 0.0f},
        {50, 0, 0.0f},   {0, 0, 0.0f},     {50, -10, 0.0f},  {50, nan, 0.0f}, {nan, 100, 0.0f},
        {50, inf, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PuxGameCharacterSkill::GaugeFill(c.sp, c.max), c.fill) << "sp " << c.sp << " max " << c.max;
}

TEST(StillCutTest, DelayAndSoundFollowTheMainCharacter) {
    struct Case {
        std::int32_t code;
        float delay;
        std::string sound;
    };
    const std::string quillo = SoundKeyText(SOUND_GAME_PUXS::Skill_StillCut_Quillo);
    const std::string shelvik = SoundKeyText(SOUND_GAME_PUXS::Skill_StillCut_Shelvik);
    const std::string brisa = SoundKeyText(SOUND_GAME_PUXS::Skill_StillCut_Brisa);
    // Code 4 plays the sound of code 1 but waits 0.9 in place of 0.85 seconds, and code 5 shares
    // both values with code 2. Codes without an entry, among them 0 and 6, get no wait and an
    // empty sound key.
    const Case cases[] = {
        {1, 0.85f, quillo}, {2, 1.73f, shelvik}, {3, 1.66f, brisa}, {4, 0.9f, quillo},
        {5, 1.73f, shelvik}, {6, 0.0f, ""},      {35, 0.0f, ""},    {0, 0.0f, ""},
    };
    for (const Case& c : cases) {
        const auto cut = PuxGameCharacterSkill::StillCutOf(static_cast<proto::CharacterCode>(c.code));
        EXPECT_FLOAT_EQ(cut.delay, c.delay) << "code " << c.code;
        EXPECT_EQ(cut.sound, c.sound) << "code " << c.code;
    }
}

TEST_F(CharacterSkillTest, CreationHidesTheIconAndSetSkillStartsEmpty) {
    EXPECT_FALSE(skill->imgSkillIcon->gameObject().activeSelf());
    EXPECT_FALSE(skill->rtGaugeEdge->gameObject().activeSelf());
    // The colour is taken when the button is created, before a skill can paint the slot, so the
    // original stays available.
    EXPECT_EQ(skill->OriginSkillSlotColor(), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    auto services = ButtonServices();
    // The icon arrives through a callback; this fake delivers it before returning, so it can be
    // checked right after SetSkill.
    services.getSkillIcon = [](proto::CharacterCode code, std::function<void(engine::Sprite)> deliver) {
        deliver(engine::Sprite::Create("Dr0" + std::to_string(code) + "_Skill"));
    };
    services.getSlotColor = [](proto::CharacterCode) { return engine::Color(1, 0, 0, 1); };
    skill->SetServices(services);
    skill->SetSkill(proto::CHARACTER_CODE_DR_01, {});
    EXPECT_TRUE(skill->imgSkillIcon->gameObject().activeSelf());
    EXPECT_EQ(skill->imgSkillIcon->sprite.name(), "Dr01_Skill");
    EXPECT_EQ(skill->imgSlot->color, engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(skill->imgSkillGauge->fillAmount(), 0.0f);
    EXPECT_FALSE(skill->btnSkill->interactable);
    EXPECT_FALSE(Shown(skill->maxSpParticle));
    EXPECT_FALSE(Shown(skill->spGainParticle));
}

TEST_F(CharacterSkillTest, BecomingFullAnnouncesOnceAndRemindsThreeTimes) {
    skill->SetSkill(proto::CHARACTER_CODE_DR_01, {});
    info().sp.SetValue(90.0f);
    EXPECT_FLOAT_EQ(skill->imgSkillGauge->fillAmount(), 0.9f);
    EXPECT_TRUE(Shown(skill->spGainParticle));
    EXPECT_TRUE(skill->spGainParticle->isPlaying());
    EXPECT_TRUE(skill->rtGaugeEdge->gameObject().activeSelf());
    // The edge turns clockwise with the gauge: 0.9 of a circle is -324 degrees.
    EXPECT_FLOAT_EQ(skill->rtGaugeEdge->transform().localEulerAngles.z, 0.9f * -360.0f);
    EXPECT_FALSE(skill->btnSkill->interactable);
    EXPECT_TRUE(sounds.empty());

    // Read before the points change, as the announce falls into the SetValue call itself and the
    // reminders are timed from there.
    const double fullAt = engine().time().time();
    info().sp.SetValue(100.0f);
    EXPECT_TRUE(skill->IsFull());
    EXPECT_TRUE(skill->btnSkill->interactable);
    EXPECT_TRUE(Shown(skill->maxSpParticle));
    EXPECT_FALSE(skill->rtGaugeEdge->gameObject().activeSelf()) << "the edge hides at the maximum";
    EXPECT_EQ(needConditions, std::vector<std::int32_t>{proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_MAX_SKILL_GAUGE});
    ASSERT_EQ(Keys(), std::vector<std::string>{full});
    EXPECT_EQ(sounds[0].channel, SOUND_DATA_TYPE::EffectSingle);

    // Above the maximum still counts as full; nothing is announced again.
    info().sp.SetValue(120.0f);
    // Fill() keeps the true ratio of 1.2 while the image is held at 1.
    EXPECT_FLOAT_EQ(skill->Fill(), 1.2f);
    EXPECT_FLOAT_EQ(skill->imgSkillGauge->fillAmount(), 1.0f);
    EXPECT_TRUE(skill->btnSkill->interactable);

    // Ten seconds leave room for reminders at 2, 4, 6 and 8 seconds, so a list with three of them
    // shows that they stop after the third.
    RunSeconds(10.0);
    ASSERT_EQ(Keys(), (std::vector<std::string>{full, noti, noti, noti}));
    for (int i = 1; i <= 3; ++i) {
        // The tolerance is a little over one frame of 0.02 seconds, since a reminder can only fall
        // on a frame.
        EXPECT_NEAR(sounds[i].at - fullAt, 2.0 * i, 0.03) << "reminder " << i;
        EXPECT_EQ(sounds[i].channel, SOUND_DATA_TYPE::EffectSingle);
    }
    for (const PlayedSound& s : sounds) EXPECT_EQ(s.play, SOUND_PLAY_TYPE::Once) << s.key;
    EXPECT_FALSE(skill->IsReminderRunning());
    EXPECT_EQ(needConditions.size(), 1u);
}

TEST_F(CharacterSkillTest, SpBackToZeroStopsTheReminderAndTurnsTheButtonOff) {
    skill->SetSkill(proto::CHARACTER_CODE_DR_01, {});
    info().sp.SetValue(100.0f);
    // Three seconds take in the reminder at 2 seconds but not the one at 4.
    RunSeconds(3.0);
    ASSERT_EQ(Keys(), (std::vector<std::string>{full, noti}));
    info().sp.SetValue(0.0f);
    EXPECT_FALSE(skill->IsReminderRunning());
    EXPECT_FALSE(skill->btnSkill->interactable);
    EXPECT_FALSE(Shown(skill->maxSpParticle));
    // Long enough for the reminders due at 4 and 6 seconds, had they not been stopped.
    RunSeconds(6.0);
    EXPECT_EQ(Keys(), (std::vector<std::string>{full, noti}));
    // Full again: a fresh announce.
    info().sp.SetValue(100.0f);
    EXPECT_EQ(Keys().back(), full);
}

TEST_F(CharacterSkillTest, ATutorialKeepsTheNeedConditionDown) {
    tutorial = true;
    skill->SetSkill(proto::CHARACTER_CODE_DR_01, {});
    info().sp.SetValue(100.0f);
    // The tutorial holds back just the need condition; the button itself still becomes ready.
    EXPECT_TRUE(skill->btnSkill->interactable);
    EXPECT_TRUE(needConditions.empty());
}

TEST_F(CharacterSkillTest, AMaximumOfZeroOrLessNeverFills) {
    for (float max : {0.0f, -100.0f}) {
        info().maxSp.SetValue(max);
        skill->SetSkill(proto::CHARACTER_CODE_DR_01, {});
        // Zero goes in first because the second pass begins with the 50 left over from the first,
        // and setting 50 again might not count as a change.
        info().sp.SetValue(0.0f);
        info().sp.SetValue(50.0f);
        EXPECT_FLOAT_EQ(skill->imgSkillGauge->fillAmount(), 0.0f) << "max " << max;
        EXPECT_FALSE(skill->IsFull()) << "max " << max;
        EXPECT_FALSE(skill->btnSkill->interactable) << "max " << max;
        // A tap on top of the disabled flag shows that no press gets through and that the game
        // does not enter the skill state.
        TapButton();
        EXPECT_NE(playInfo->gameState.Value(), GameState::Skill) << "max " << max;
    }
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(needConditions.empty());
    EXPECT_TRUE(SkillSigs().empty());
}

// Doctor 1 with one line skill and a maximum of 100.
void MasterWithLineSkill(GlobalMaster& master, SkillPlayer& player) {
    gp::MasterDataRes data;
    gp::CharacterBaseData doctor;
    doctor.set_charactercode(gp::CHARACTER_CODE_DR_01);
    // These numbers are links into the tables below: 7 has to equal the skill row's number and 8
    // that of the skill point row. If either differs, the doctor has no skill or no maximum to
    // find.
    doctor.set_adventureskill(7);
    doctor.set_adventuresp(8);
    (*data.mutable_characterbasedata())[1] = doctor;
    gp::SkillBaseData row;
    row.set_idx(1);
    row.set_skillno(7);
    row.set_level(1);
    row.set_rewardtype(1001);
    row.set_rewardvalue(1.0f);
    (*data.mutable_skillbasedata())[1] = row;
    gp::SkillPointBaseData sp;
    sp.set_idx(1);
    sp.set_spno(8);
    sp.set_characterrank(1);
    sp.set_skillpointmax(100);
    (*data.mutable_skillpointbasedata())[1] = sp;
    master.SaveMaster(data);
    // The rank selects the skill point row, so it has to match the row's character rank of 1 for
    // the maximum of 100 to apply.
    player.ranks[proto::CHARACTER_CODE_DR_01] = 1;
    player.Equip(proto::GAME_MODE_SINGLE, {proto::CHARACTER_CODE_DR_01});
}

TEST_F(CharacterSkillTest, ATapOnTheFullButtonRunsTheStillCutThenTheMainSkill) {
    MasterWithLineSkill(master, player);
    // The third row is the lowest one with blocks in it, which makes it the row the skill has to
    // break; the empty row under it must be passed over.
    ReadyRows({"....",
               "....",
               "R.BR",
               "...."});
    ASSERT_FLOAT_EQ(info().maxSp.Value(), 100.0f);
    skill->SetSkill(proto::CHARACTER_CODE_DR_01, PuxGameCharacterSkill::UseMainSkill(*manager));

    // Not full: the tap does nothing.
    info().sp.SetValue(60.0f);
    TapButton();
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_TRUE(SkillSigs().empty());

    info().sp.SetValue(100.0f);
    // Drops the announce of the full gauge, so the still-cut's sound is the one entry left to
    // compare.
    sounds.clear();
    TapButton();
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Skill);
    EXPECT_EQ(SkillSigs(), std::vector{gp::GameSkillSig::DR_QUILLO_SKILL_STATE_START});
    // The points are spent on the press and not when the skill runs. That also turns the button
    // off, which is why the tap during the still-cut has no effect.
    EXPECT_FLOAT_EQ(info().sp.Value(), 0.0f);
    EXPECT_FALSE(skill->btnSkill->interactable);
    EXPECT_FALSE(Shown(skill->maxSpParticle));
    ASSERT_EQ(Keys(), std::vector<std::string>{SoundKeyText(SOUND_GAME_PUXS::Skill_StillCut_Quillo)});
    EXPECT_EQ(sounds[0].channel, SOUND_DATA_TYPE::Effect);

    // A second tap during the still-cut is refused.
    TapButton();
    EXPECT_EQ(SkillSigs().size(), 1u);

    // Together with the two frames of the refused tap this makes about 0.84 seconds, just under
    // the still-cut's 0.85. The 0.1 seconds that follow carry it over.
    RunSeconds(0.8);  // 0.8 s since the press
    EXPECT_TRUE(started.empty()) << "the skill waits for the still-cut";
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Skill);
    RunSeconds(0.1);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    // The end signal goes out when the still-cut is over and the game is back in Play, so each
    // press gives the server one pair.
    EXPECT_EQ(SkillSigs(), (std::vector{gp::GameSkillSig::DR_QUILLO_SKILL_STATE_START,
                                        gp::GameSkillSig::DR_QUILLO_SKILL_STATE_END}));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].task, "BreakLowermostHLine");
    // The break itself takes some frames after the task has started, so the board is read later.
    RunSeconds(0.5);
    EXPECT_EQ(Layout()[2], "....") << "the main skill breaks the lowest occupied row";
}

TEST_F(CharacterSkillTest, AStillCutDoorGetsTheDelayAndAnUnknownCodeIsSilent) {
    info().characterCode.SetValue(static_cast<proto::CharacterCode>(6));
    std::vector<float> delays;
    std::function<void()> end;
    auto services = ButtonServices();
    // With this service set, the button hands over the waiting: the fake keeps the end callback,
    // and the test decides when the still-cut is over.
    services.showStillCut = [&](float delay, std::function<void()> onEnd) {
        delays.push_back(delay);
        end = std::move(onEnd);
    };
    skill->SetServices(services);
    int actions = 0;
    skill->SetSkill(static_cast<proto::CharacterCode>(6), [&] { ++actions; });
    info().sp.SetValue(100.0f);
    sounds.clear();
    TapButton();
    // Code 6 has no still-cut entry, so the delay is 0. The service is called all the same, and
    // the action still waits for its callback.
    EXPECT_EQ(delays, std::vector<float>{0.0f});
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(actions, 0) << "the still-cut runs the action";
    ASSERT_TRUE(end);
    end();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    // A still-cut that ends after the button is gone does nothing.
    info().sp.SetValue(100.0f);
    TapButton();
    // Makes sure the second press stored a new end callback, so the call below does not just
    // repeat the first one.
    ASSERT_EQ(delays.size(), 2u);
    engine::Destroy(&skill->gameObject());
    Frame();
    // The callback outlives the button it was made for, so it has to notice that the button is
    // gone before it touches anything; the action count stays at 1.
    end();
    EXPECT_EQ(actions, 1);
}

}  // namespace
}  // namespace tavor::testing
