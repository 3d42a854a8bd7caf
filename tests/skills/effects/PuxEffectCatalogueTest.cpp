// The effect manager's named show operations, with a pool and a built-in
// template for every effect type: which effect each one plays (read off
// the effect layer by template name), where, what it sounds like, and when
// its callbacks run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/pieces/PuxGameBaseObj.h"
#include "skills/effects/EffectFixture.h"
#include "engine/ui/RectTransform.h"
#include "rules/records/PuxUpdateBase.h"
#include "skills/effects/EffectCatalogue.h"

namespace tavor::testing {
namespace {

using P = Effect_Particle_Type;
using A = Effect_Animation_Type;
using engine::Vector3;
using Names = std::vector<std::string>;

// Fixture with a manager that can show every effect type. The tests tell effects apart by the
// template names that Playing() reads off the layer, so an effect kept under the pool doesn't
// appear there.
class PuxEffectCatalogueTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        EveryTypeBuiltIn();
        CharacterSettingData dr01;
        dr01.KEY = "Dr01";
        // The S sound is the one heard in single play. The M sound below is heard in the multi
        // mode and also when no mode is set.
        dr01.S_Skill_Active_Sound = "Skill_DrQuillo_Active";
        dr01.M_Skill_Active_Sound = "Skill_Full";
        table.tableCharacterSetting.listData.push_back(dr01);
        manager = MakeManager();
        mainScene.SetValue(SCENE_TYPE::PuxsGameScene);
    }
    // Runs frames until `done` (bounded).
    void RunUntil(const std::function<bool()>& done, int frames = 200) {
        // The condition is tested before each frame, so none runs if it already holds. After 200
        // frames the helper gives up silently, and the caller has to check the outcome itself.
        for (int i = 0; i < frames && !done(); ++i) Frame();
    }
    std::vector<std::string> SoundKeys() const {
        // Drops the sound type, which the tests check on `sounds` directly where it matters.
        std::vector<std::string> keys;
        for (const auto& [key, type] : sounds) keys.push_back(key);
        return keys;
    }
    // A record of a break of that kind.
    PuxUpdateBreak Record(PuxUpdateBreak::BREAK_TYPE type, std::int32_t idx = 0) {
        PuxUpdateBreak record(order, type);
        record.breakTypeIdx = idx;
        return record;
    }

    PuxEffectManager* manager = nullptr;
    PuxUpdatePriority order;
};

// ---- Versus attack shots -----------------------------------------------------------------

struct ShotCase {
    // The number of lines sent. The rows include values on both sides of the 1 to 4 that have a
    // trail of their own.
    int lines;
    const char* trail;
    const char* sound;
};

TEST_F(PuxEffectCatalogueTest, AnAttackShotFliesTheTrailOfItsLinesAndSoundsAsItStartsToMove) {
    // Outside 1 to 4 the trail falls back to the first one, but the sound does not follow it: 0
    // and below use the hit sound, while 5 keeps the throw sound of 4.
    const std::vector<ShotCase> cases = {
        {-1, "ATTACK_SHOT_TRAIL_1", "SOUND_GAME_PUXM.Attack_Hit2"},
        {0, "ATTACK_SHOT_TRAIL_1", "SOUND_GAME_PUXM.Attack_Hit2"},
        {1, "ATTACK_SHOT_TRAIL_1", "SOUND_GAME_PUXM.Attack_Throw1"},
        {2, "ATTACK_SHOT_TRAIL_2", "SOUND_GAME_PUXM.Attack_Throw2"},
        {3, "ATTACK_SHOT_TRAIL_3", "SOUND_GAME_PUXM.Attack_Throw3"},
        {4, "ATTACK_SHOT_TRAIL_4", "SOUND_GAME_PUXM.Attack_Throw4"},
        {5, "ATTACK_SHOT_TRAIL_1", "SOUND_GAME_PUXM.Attack_Throw4"},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.lines);
        // The list grows over the whole test, so it is emptied to let each row look at its own
        // shot's sound.
        sounds.clear();
        // Filled inside the action with what is on the layer at that moment. It also serves as the
        // sign that the action has run, which works because the hit effect is already showing by
        // then.
        std::vector<std::string> atAction;
        manager->ShowAttackShotTrail(c.lines, false, {10, 20, 5}, {300, 900, 7}, 0.125f, 0.25f,
                                     [&] { atAction = Playing(); }, 1.0f);
        EXPECT_EQ(Playing(), Names{c.trail});
        // The wait of 0.125 s is exactly two frames. The trail starts on the first frame past it,
        // so the sound comes with the third.
        Frames(2);
        EXPECT_TRUE(sounds.empty()) << "still waiting";
        Frame();
        EXPECT_EQ(SoundKeys(), Names{c.sound});
        EXPECT_EQ(sounds[0].second, SOUND_DATA_TYPE::Effect);
        RunUntil([&] { return !atAction.empty(); });
        EXPECT_EQ(atAction, Names{"ATTACK_HIT_EFFECT"}) << "the hit shows before the action, the trail is free";
        // Checked before GetChild(0) is used, so that a missing hit effect fails here and isn't
        // followed through a null pointer.
        ASSERT_EQ(layer->childCount(), 1);
        EXPECT_EQ(layer->GetChild(0)->position(), Vector3(300, 900, 0)) << "the end, flat";
        // 2.5 s lets the hit effect play out, so the next row starts with an empty layer and its
        // list of names holds the new trail alone.
        Frames(40);
        ASSERT_EQ(layer->childCount(), 0);
    }
}

// A defence flies two legs: to the opponent in the given time, then on to kDefenseEnd in half of
// it. The action belongs to the turn between them.
TEST_F(PuxEffectCatalogueTest, ADefenceShotCallsItsActionAtTheOpponentAndEndsAtTheFixedPoint) {
    int frame = 0;
    int actionFrame = 0;
    manager->ShowAttackShotTrail(0, true, {0, 0, 0}, {0, 400, 3}, 0.0f, 0.5f, [&] { actionFrame = frame; }, -1.0f);
    // Kept because the shot leaves the layer when it is freed, and its final position is read
    // after that.
    engine::Transform* shot = layer->GetChild(0);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(Playing(), Names{"ATTACK_SHOT_TRAIL_1"});
    for (frame = 1; frame <= 30 && layer->childCount() > 0; ++frame) {
        Frame();
        // There is no wait, so the sound is due on the very first frame.
        if (frame == 1) {
            EXPECT_EQ(SoundKeys(), Names{"SOUND_GAME_PUXM.Attack_Hit2"});
        }
    }
    EXPECT_EQ(actionFrame, 8) << "between the legs (0.5 s at 1/16 s a frame)";
    // The loop raises `frame` once more before it sees the empty layer, so the last frame run is
    // one less: 8 frames for the 0.5 s leg and 4 for the 0.25 s one.
    EXPECT_EQ(frame - 1, 12) << "the second leg takes half as long";
    EXPECT_NEAR(shot->position().x, PuxEffectManager::kDefenseEnd.x, 1.0f);
    EXPECT_NEAR(shot->position().y, PuxEffectManager::kDefenseEnd.y, 12.0f);
    // The target was given with a z of 3. The shot still ends in the plane of the board.
    EXPECT_EQ(shot->position().z, 0.0f);
    EXPECT_TRUE(Playing().empty()) << "no hit effect for a defence";
}

TEST_F(PuxEffectCatalogueTest, WithoutAnObjectAShotOnlyRunsItsAction) {
    // Leaves the manager without pools, so no effect can be had for the calls below.
    manager->ResetManager();
    int actions = 0;
    // Game logic waits for these actions, so a missing picture must not swallow them. This differs
    // from the players in GameEffectBase, which drop the callback of a null effect.
    manager->ShowAttackShotTrail(2, false, {}, {}, 1.0f, 1.0f, [&] { ++actions; }, 1.0f);
    manager->ShowSkillShotTrail({}, {}, 1.0f, 1.0f, [&] { ++actions; }, true);
    EXPECT_EQ(manager->ShowParticleTrail(P::VIRUS_TRAIL, {}, {}, 1.0f, 1.0f, [&] { ++actions; }, 1.0f), nullptr);
    EXPECT_EQ(actions, 3) << "at once";
    EXPECT_TRUE(sounds.empty());
}

TEST_F(PuxEffectCatalogueTest, ASkillShotThrowsThenHitsFlatAtItsEnd) {
    // Starts as true so that a false at the end proves two things: the action ran, and nothing was
    // on the layer when it did.
    bool hitShownAtAction = true;
    manager->ShowSkillShotTrail({5, 5, 9}, {50, 500, 9}, 0.0f, 0.25f, [&] { hitShownAtAction = !Playing().empty(); },
                                true);
    Frame();
    EXPECT_EQ(SoundKeys(), Names{"SOUND_GAME_PUXM.Skill_Throw"});
    // Waits for the hit effect rather than for the action, because here the action comes first,
    // the reverse of an attack shot.
    RunUntil([&] { return Playing() == Names{"SKILL_HIT_EFFECT"}; });
    EXPECT_FALSE(hitShownAtAction) << "the action runs before the hit";
    EXPECT_EQ(layer->GetChild(0)->position(), Vector3(50, 500, 0));
}

// ---- Skill effects -----------------------------------------------------------------------

TEST_F(PuxEffectCatalogueTest, ASkillSoundsByTheModeOfPlayEvenWithoutAnEffect) {
    // The mode is read anew at each call, so changing it between calls is enough to switch the
    // sound.
    gameMode = proto::GAME_MODE_SINGLE;
    // The fire skill's fourth step has no effect.
    EXPECT_EQ(manager->ShowSkillEffect({}, 1032, proto::CHARACTER_CODE_DR_01, 1.0f, 3, true), nullptr);
    gameMode = proto::GAME_MODE_MULTI;
    EXPECT_EQ(manager->ShowSkillEffect({}, 1032, proto::CHARACTER_CODE_DR_01, 1.0f, 3, true), nullptr);
    gameMode = proto::GAME_MODE_NONE;
    manager->ShowSkillEffect({}, 1032, proto::CHARACTER_CODE_DR_01, 1.0f, 3, true);
    // One entry per call although none showed an effect: the sound doesn't depend on finding one.
    EXPECT_EQ(SoundKeys(), (Names{"SOUND_GAME_PUX.Skill_DrQuillo_Active", "SOUND_GAME_PUX.Skill_Full",
                                  "SOUND_GAME_PUX.Skill_Full"}));
    EXPECT_EQ(sounds[0].second, SOUND_DATA_TYPE::EffectSingle);
    EXPECT_TRUE(Playing().empty());

    // No pools at all: the sound still plays; without `playSound`, none.
    manager->ResetManager();
    sounds.clear();
    gameMode = proto::GAME_MODE_SINGLE;
    EXPECT_EQ(manager->ShowSkillEffect({}, 1001, proto::CHARACTER_CODE_DR_01, 1.0f, 0, true), nullptr);
    manager->ShowSkillEffect({}, 1001, proto::CHARACTER_CODE_DR_01, 1.0f, 0, false);
    // A character without a sound plays none.
    manager->ShowSkillEffect({}, 1001, proto::CHARACTER_CODE_DR_02, 1.0f, 0, true);
    // Three calls, one sound: the second was told to be silent, and the third is for a character
    // with no row in the settings table.
    EXPECT_EQ(SoundKeys(), Names{"SOUND_GAME_PUX.Skill_DrQuillo_Active"});
}

// One row of the skill lookup: a reward id, the character who uses it and the step of the skill,
// against the template expected on the layer.
struct SkillCase {
    int reward;
    int character;
    int param;
    const char* effect;  // "" none
};

TEST_F(PuxEffectCatalogueTest, ASkillsBoardEffectDependsOnTheSkillTheDoctorAndTheStep) {
    // Some skills look at the doctor, as 1017 does for 7 and 1, and some at the step, as 1032 does
    // for 0, 1 and 2. The rest give the same effect to anyone. Steps outside the known ones, such
    // as -1, must give none.
    const std::vector<SkillCase> cases = {
        {1017, 7, 0, "CHANGE_BLOCK_TO_RANDOM_HELP_BLOCK_SKILL"},
        {1017, 1, 0, "SKILL_CHANGE_BLOCK_TO_BOMB"},
        {3019, 8, 0, "SKILL_CHANGE_BLOCK_TO_BOMB"},
        {1007, 32, 0, "MULTI_CREATION_CLOUD_EFFECT"},
        {30016, 3, 0, "CHANGE_BLOCK_TO_RANDOM_HELP_BLOCK_SKILL"},
        {1008, 35, 0, "BREAK_BUBBLE_BY_QUORVEL"},
        {1010, 34, 0, "BREAK_BLOCK_BY_SHELVIK_MARCHET"},
        {1010, 2, 0, "BREAK_RANDOM_BRICK_SKILL"},
        {1011, 33, 0, "BREAK_BLOCK_BY_FUNGREL_TOWER"},
        {3013, 34, 0, "MULTI_BREAK_BLOCK_BY_SHELVIK_MARCHET"},
        {3008, 1, 0, "SKILL_CHANGE_BLOCK_TO_CLOUD"},
        {1032, 1, 0, "SKILL_PANVO_FIRE"},
        {3034, 1, 1, "SKILL_PANVO_VERTICAL_FIRE"},
        {1032, 1, 2, "SKILL_PANVO_HORIZONTAL_FIRE"},
        {1032, 1, -1, ""},
        {1033, 1, 0, "FIRE_BALL_SKILL"},
        {3035, 1, 1, "FIRE_BALL_SKILL_SMOKE"},
        {1033, 1, 2, ""},
        {1034, 1, 0, "COIN_GET_EFFECT"},
        {30022, 1, 0, "SKILL_SUB_WIDTH_LINE_BREAK"},
        {1015, 1, 0, ""},
        {0, 1, 0, ""},
    };
    for (const SkillCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.reward << " by " << c.character << " step " << c.param);
        PoolableEffect* shown = manager->ShowSkillEffect({1, 2, 3}, c.reward,
                                                         static_cast<proto::CharacterCode>(c.character), 2.0f, c.param,
                                                         false);
        // A skill without an effect returns null and leaves the layer empty. The row ends here, as
        // there is no object to measure.
        if (std::string(c.effect).empty()) {
            EXPECT_EQ(shown, nullptr);
            EXPECT_TRUE(Playing().empty());
            continue;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(Playing(), Names{c.effect});
        // The expected scale depends on the kind of effect: a factor of 2 makes a particle (2, 2,
        // 2), but an animation stays flat at (2, 2, 1).
        const bool animation = dynamic_cast<PoolableAnimation*>(shown) != nullptr;
        EXPECT_EQ(shown->transform().localScale, Vector3(2, 2, animation ? 1.0f : 2.0f));
        EXPECT_EQ(shown->transform().position(), Vector3(1, 2, 3));
        // Freed by hand without running frames, so that the next row finds only its own effect on
        // the layer.
        shown->SetIsUsing(false);
    }
}

TEST_F(PuxEffectCatalogueTest, ASkillActiveEffectLastsItsDurationThenTheActionFollowsFlat) {
    // A duration of 0.25 s is four frames, whatever the template's own length is: after three the
    // first effect still shows, and the fourth swaps it for the action effect.
    manager->ShowSkillActiveEffect(1.5f, 0.25f, {7, 8, 9});
    EXPECT_EQ(Playing(), Names{"SKILL_ACTIVE_EFFECT"});
    EXPECT_EQ(layer->GetChild(0)->position(), Vector3(7, 8, 0));
    Frames(3);
    EXPECT_EQ(Playing(), Names{"SKILL_ACTIVE_EFFECT"});
    Frame();
    EXPECT_EQ(Playing(), Names{"SKILL_ACTION_EFFECT"});
    // The scale given for the active effect is handed on to the one that follows it.
    EXPECT_EQ(layer->GetChild(0)->localScale, Vector3(1.5f, 1.5f, 1.5f));
}

// ---- Breaks ------------------------------------------------------------------------------

TEST_F(PuxEffectCatalogueTest, ABlockBreaksByItsRecordFirstThenByItsType) {
    engine::GameObject* piece = engine::GameObject::Create("Piece");
    // The height of 70 is what the coin brick's effect uses further down.
    piece->AddComponent<engine::RectTransform>()->sizeDelta = {70, 70};
    piece->transform().localPosition = Vector3(100, 200, 0);
    engine::Transform* at = &piece->transform();
    // Breaks the piece once, notes what shows and frees it all again, so that each check starts
    // from an empty layer.
    const auto shows = [&](proto::BlockType type, const PuxUpdateBreak* record, proto::ColorType color =
                                                                                   proto::COLOR_TYPE_RED) {
        manager->BreakBlock(at, type, color, record);
        std::vector<std::string> names = Playing();
        // Works on a copy of the list: freeing an effect moves it to the pool and so changes the
        // layer's children during the loop.
        for (engine::Transform* child : std::vector<engine::Transform*>(layer->children())) {
            child->GetComponent<PoolableEffect>()->SetIsUsing(false);
        }
        return names;
    };
    EXPECT_EQ(shows(proto::BLOCK_TYPE_VIRUS, nullptr), Names{"VIRUS_BREAK"});
    EXPECT_EQ(shows(proto::BLOCK_TYPE_PILL_TWO, nullptr), Names{"PILL_BREAK"});
    EXPECT_EQ(shows(proto::BLOCK_TYPE_HELP_RANDOM_FLOWER, nullptr), Names{"QUESTION_BOX_BREAK"});
    EXPECT_EQ(shows(proto::BLOCK_TYPE_GIMMICK_WALL, nullptr), Names{});

    // The coin of a coin brick rises by the brick's height.
    manager->BreakBlock(at, proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, proto::COLOR_TYPE_NONE, nullptr);
    EXPECT_EQ(Playing(), Names{"BONUS_BRICK_COIN"});
    // The brick stands at y 200 and is 70 high, so the coin starts at 270.
    EXPECT_EQ(layer->GetChild(0)->position(), Vector3(100, 270, 0));
    EXPECT_EQ(at->position(), Vector3(100, 200, 0)) << "the brick itself stays";
    // This break didn't go through `shows`, so its coin has to be freed here or it would turn up
    // in the next list.
    layer->GetChild(0)->GetComponent<PoolableEffect>()->SetIsUsing(false);

    // A record that plays no effect shows nothing, not even a coin.
    PuxUpdateBreak silent = Record(PuxUpdateBreak::BREAK_TYPE::Match);
    // This mark is looked at before the block type, so it silences even a break that would
    // otherwise have its own effect.
    silent.isPlayEffect = false;
    EXPECT_EQ(shows(proto::BLOCK_TYPE_GIMMICK_COIN_BRICK, &silent), Names{});
    // A skill record with its own effect: the other-block variant, as the
    // block type passed on is None.
    PuxUpdateBreak skill = Record(PuxUpdateBreak::BREAK_TYPE::Skill, 1013);
    // The id alone isn't enough for a skill: this mark must be set as well, as the same record
    // without it shows below.
    skill.isPlayEffectOfSkill = true;
    EXPECT_EQ(shows(proto::BLOCK_TYPE_VIRUS, &skill), Names{"BREAK2_BY_ADJACENT_HORIZONTAL_LINE_SKILL"});
    // Without the mark, or with a skill that has none: the block's own.
    skill.isPlayEffectOfSkill = false;
    EXPECT_EQ(shows(proto::BLOCK_TYPE_VIRUS, &skill), Names{"VIRUS_BREAK"});
    PuxUpdateBreak other = Record(PuxUpdateBreak::BREAK_TYPE::Skill, 1001);
    // Marked, but skill 1001 has no break effect. The lookup must fall back to the block's own
    // instead of showing nothing.
    other.isPlayEffectOfSkill = true;
    EXPECT_EQ(shows(proto::BLOCK_TYPE_VIRUS, &other), Names{"VIRUS_BREAK"});
    // An item with its own effect, and one without.
    const PuxUpdateBreak capsuleDel = Record(PuxUpdateBreak::BREAK_TYPE::Item, 11008);
    EXPECT_EQ(shows(proto::BLOCK_TYPE_VIRUS, &capsuleDel), Names{"BREAK_BY_CAPSULE_DEL_ITEM"});
    const PuxUpdateBreak otherItem = Record(PuxUpdateBreak::BREAK_TYPE::Item, 11001);
    EXPECT_EQ(shows(proto::BLOCK_TYPE_PILL_ONE, &otherItem), Names{"PILL_BREAK"});
}

// Calls the skill lookup directly, with the real block type, and so reaches the virus and two-part
// pill variants that BreakBlock doesn't ask for.
TEST_F(PuxEffectCatalogueTest, ASkillBreakPicksItsVariantByTheBrokenBlock) {
    const auto shows = [&](int reward, proto::BlockType type) {
        PoolableEffect* shown = manager->ShowSkillBreakEffect({}, reward, type);
        std::vector<std::string> names = Playing();
        // The result is null for a skill without a break effect, as in the last check, so it is
        // tested before use.
        if (shown) shown->SetIsUsing(false);
        return names;
    };
    // One skill, three variants: a virus of either kind gets the plain one, a two-part pill the
    // one named BREAK3 and any other block BREAK2.
    EXPECT_EQ(shows(1027, proto::BLOCK_TYPE_MOVE_VIRUS), Names{"BREAK_BY_ADJACENT_HORIZONTAL_LINE_SKILL_2"});
    EXPECT_EQ(shows(1027, proto::BLOCK_TYPE_PILL_TWO), Names{"BREAK3_BY_ADJACENT_HORIZONTAL_LINE_SKILL_2"});
    EXPECT_EQ(shows(1027, proto::BLOCK_TYPE_PILL_ONE), Names{"BREAK2_BY_ADJACENT_HORIZONTAL_LINE_SKILL_2"});
    EXPECT_EQ(shows(3031, proto::BLOCK_TYPE_VIRUS), Names{"MULTI_BREAK_BY_ADJACENT_HORIZONTAL_LINE_SKILL"});
    // A skill's variants needn't share a name. The virus has a multi effect of its own here, while
    // the pill borrows that of another skill.
    EXPECT_EQ(shows(3031, proto::BLOCK_TYPE_PILL_TWO), Names{"BREAK3_BY_RANDOM_VERTICAL_LINE_SKILL_2"});
    EXPECT_EQ(shows(1010, proto::BLOCK_TYPE_VIRUS), Names{"BREAK_BY_RANDOM_BRICK_SKILL"}) << "an animation";
    EXPECT_EQ(shows(1001, proto::BLOCK_TYPE_VIRUS), Names{});
}

TEST_F(PuxEffectCatalogueTest, AStatusBreaksIntoItsEffectAndAVirusBrickIntoTheBrickAnimation) {
    const auto shows = [&](proto::BlockStatus status) {
        manager->BreakStatus({}, status, proto::COLOR_TYPE_BLUE);
        std::vector<std::string> names = Playing();
        for (engine::Transform* child : std::vector<engine::Transform*>(layer->children())) {
            // Fetched by the base type, because the virus brick shows an animation and the other
            // statuses here show particles.
            child->GetComponent<PoolableEffect>()->SetIsUsing(false);
        }
        return names;
    };
    EXPECT_EQ(shows(proto::BLOCK_STATUS_BUBBLE), Names{"BUBBLE_BREAK"});
    EXPECT_EQ(shows(proto::BLOCK_STATUS_VIRUS_BRICK), Names{"ANI_BRICK_BREAK"});
    EXPECT_EQ(shows(proto::BLOCK_STATUS_DUST), Names{"DUST_OFF"});
    EXPECT_EQ(shows(proto::BLOCK_STATUS_CLOUD), Names{"CLOUD_DESTROY"});
    EXPECT_EQ(shows(proto::BLOCK_STATUS_LOCKED), Names{"GIMMICK_CAGE_BREAK"});
    // A status without an effect is accepted quietly and shows nothing.
    EXPECT_EQ(shows(proto::BLOCK_STATUS_ICE), Names{});
}

// ---- Block trails ------------------------------------------------------------------------

TEST_F(PuxEffectCatalogueTest, ADustTrailFliesTheBatAnimationAndArrivesAsABubble) {
    int called = 0;
    manager->ShowBlockTrail(proto::BLOCK_STATUS_DUST, {0, 0, 0}, {0, 300, 0}, 0.0f, 0.25f, [&] { ++called; });
    EXPECT_EQ(Playing(), Names{"BAT_TRAIL"});
    // The callback marks the arrival. By then the bat has left the layer and the arrival effect
    // has taken its place at the target.
    RunUntil([&] { return called > 0; });
    EXPECT_EQ(Playing(), Names{"BUBBLE_GET"});
    EXPECT_EQ(layer->GetChild(0)->position(), Vector3(0, 300, 0));
}

// With no trail object to fly, only the wait counts: 0.25 s is four frames. The 0.5 s of motion is
// not added, or the callback would come on frame 12.
TEST_F(PuxEffectCatalogueTest, AShellTrailShowsNothingAndCallsBackAfterItsWait) {
    int called = 0;
    int frame = 0;
    int calledAt = 0;
    manager->ShowBlockTrail(proto::BLOCK_TYPE_HELP_SHELL, {0, 0, 0}, {0, 300, 0}, 0.25f, 0.5f, [&] {
        ++called;
        calledAt = frame;
    });
    for (frame = 1; frame <= 30; ++frame) {
        // Looked at before every frame, so that not even a brief effect can slip by unseen.
        EXPECT_TRUE(Playing().empty());
        Frame();
    }
    EXPECT_EQ(called, 1);
    EXPECT_EQ(calledAt, 4);
    EXPECT_TRUE(Playing().empty()) << "no arrival effect either";
}

TEST_F(PuxEffectCatalogueTest, AMissionTrailPaintsItsPictureAndArrivesAtItsTarget) {
    const engine::Sprite picture = engine::Sprite::Create("Gimmick_MissionCoinBrick");
    int called = 0;
    manager->ShowBlockTrail(proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK, {0, 0, 0}, {40, 80, 0}, 0.0f, 0.125f,
                            [&] { ++called; }, picture);
    // A failed match stops the test here, since the next line takes the first child for granted.
    ASSERT_EQ(Playing(), Names{"GIMMICK_TRAIL"});
    auto* trail = layer->GetChild(0)->GetComponent<PoolableEffect>();
    // The trail template is shared by the mission kinds, so its picture has to be painted in for
    // each flight.
    EXPECT_EQ(trail->changeImg->sprite.name(), "Gimmick_MissionCoinBrick");
    RunUntil([&] { return called > 0; });
    EXPECT_EQ(Playing(), Names{"MISSION_COIN_GET"});
}

TEST_F(PuxEffectCatalogueTest, CoinAndMailTrailsMoveUnderThePoolAndEndInTheirGetEffect) {
    std::vector<std::string> atAction;
    // No parent is passed, so the trail plays where the pool keeps it and Playing(), which reads
    // the layer, can't see it.
    manager->ShowTrailCoin({0, 0, 0}, {500, 1200, 0}, 0.0f, 0.125f, [&] { atAction = Playing(); });
    EXPECT_TRUE(Playing().empty()) << "no parent: the trail stays under the pool";
    PoolableParticle* coinTrail = nullptr;
    for (engine::Transform* t : manager->trPool->children()) {
        auto* p = t->GetComponent<PoolableParticle>();
        // Free copies lie under the same parent, so the in-use flag is what tells the flying trail
        // from the waiting ones.
        if (p && p->IsUsing()) coinTrail = p;
    }
    ASSERT_NE(coinTrail, nullptr);
    EXPECT_EQ(coinTrail->gameObject().name(), "GNB_COIN_TRAIL(Clone)");
    RunUntil([&] { return !coinTrail->IsUsing(); });
    EXPECT_TRUE(atAction.empty());
    // The get effect has to be searched for in the same way: in use, with the right name and at
    // the trail's end point, all three together.
    bool getShown = false;
    for (engine::Transform* t : manager->trPool->children()) {
        auto* p = t->GetComponent<PoolableParticle>();
        if (p && p->IsUsing() && p->gameObject().name() == "GNB_COIN_GET_EFFECT(Clone)") {
            getShown = p->transform().position() == Vector3(500, 1200, 0);
        }
    }
    EXPECT_TRUE(getShown) << "the get effect plays at the end, also without parent";
}

TEST_F(PuxEffectCatalogueTest, PointEffectsWithoutAParentStayUnderThePool) {
    manager->GetDiamondEffect({1, 1, 0});
    manager->GetCoinEffect_StageBase({1, 1, 0});
    manager->GetMailBoxEffect({1, 1, 0});
    // These three effects were given no parent, so they are playing under the pool and the layer
    // is still empty.
    EXPECT_TRUE(Playing().empty());
    // The flag picks between two effects: true shows the collision and false the destruction of
    // the shell.
    manager->ShowShellCollisionEffect(true, {});
    manager->ShowShellCollisionEffect(false, {});
    manager->AttackHitEffect({});
    manager->BombInfluenceEffect({});
    // The four calls from here to GetAnimator for a virus add only two names to the list. A block
    // type without an effect is passed over and doesn't disturb the order of the others.
    manager->GetAnimation({}, 1.0f, proto::BLOCK_TYPE_HELP_FLOWER);
    manager->GetAnimation({}, 1.0f, proto::BLOCK_TYPE_HELP_SHELL);
    manager->GetAnimator({}, 1.0f, proto::BLOCK_TYPE_SPECIAL_BIG_COIN);
    manager->GetAnimator({}, 1.0f, proto::BLOCK_TYPE_VIRUS);
    manager->ShowBlockDownEffect({}, 1.0f, engine::Color{1, 0, 0, 1});
    manager->ShowBlockDownGuideEffect({}, 1.0f, false);
    EXPECT_EQ(Playing(), (Names{"SHELL_COLLISION", "SHELL_DESTROY", "ATTACK_HIT_EFFECT", "BOMB_INFLUENCE",
                                "ANI_BOMB_DESTROY", "ANI_HIDDEN_COIN_FIND", "BLOCK_DOWN_EFFECT",
                                "MULTI_REGEN_GUIDE_LOSE"}));
    // Child 6 is the seventh name in the list above, BLOCK_DOWN_EFFECT. The children stand in the
    // order in which they were played.
    const auto* down = layer->GetChild(6)->GetComponent<PoolableEffect>();
    EXPECT_EQ(down->changeImg->color, (engine::Color{1, 0, 0, 1}));
}

// Reads the static table alone, so it needs neither a manager nor an engine fixture.
TEST(EffectCatalogueTableTest, EveryBlockTrailHasItsArrival) {
    EXPECT_EQ(EffectCatalogue::BlockTrail(proto::BLOCK_TYPE_VIRUS).arrival, P::VIRUS_GET);
    EXPECT_EQ(EffectCatalogue::BlockTrail(proto::BLOCK_STATUS_HELMET_OFF).arrival, P::VIRUS_GET);
    // The light bulb flies the same trail as a virus and differs from it by the material index, so
    // both entries are checked.
    EXPECT_EQ(EffectCatalogue::BlockTrail(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB).material, 1);
    EXPECT_EQ(EffectCatalogue::BlockTrail(proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB).trail.particle, P::VIRUS_TRAIL);
    EXPECT_EQ(EffectCatalogue::BlockTrail(proto::BLOCK_TYPE_SPECIAL_BIG_COIN).trail.particle, P::HIDDEN_COIN_TRAIL);
    // A mushroom has no arrival effect, and NONE states this explicitly instead of leaving a
    // caller with some default particle.
    EXPECT_EQ(EffectCatalogue::BlockTrail(proto::BLOCK_TYPE_HELP_MUSHROOM).arrival, P::NONE);
    // An ordinary pill has no trail of any kind. Any() is what tells a caller so before it asks
    // for an object.
    EXPECT_FALSE(EffectCatalogue::BlockTrail(proto::BLOCK_TYPE_PILL_ONE).trail.Any());
    EXPECT_FALSE(EffectCatalogue::BlockTrail(proto::BLOCK_TYPE_NONE).trail.Any());
}

}  // namespace
}  // namespace tavor::testing
