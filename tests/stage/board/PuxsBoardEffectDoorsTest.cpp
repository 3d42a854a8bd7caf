// The board's effect doors over the live effect manager.
#include "stage/board/PuxsBoardEffectDoors.h"

#include <gtest/gtest.h>

#include "board/game/PuxBoardEffectKinds.h"
#include "skills/effects/EffectFixture.h"

namespace tavor::testing {
namespace {

// Adds nothing to EffectTest; the empty class just gives these tests a suite name of their own.
class BoardEffectDoorsTest : public EffectTest {};

TEST_F(BoardEffectDoorsTest, ATrailFliesOnTheLiveManagersClockAndLandsAtOnceWithoutOne) {
    PuxsBoardDoors doors;
    PuxEffectManager* live = nullptr;
    // The first function captures live by reference, so the doors are filled once and still see
    // the manager assigned later. The second hands out a null sprite resource throughout the test.
    FillEffectDoors(doors, {[&] { return live; }, [] { return static_cast<SpriteResource*>(nullptr); }});
    int landed = 0;
    // With live still null the landing callback runs inside the call itself, so the count is 1
    // without a single frame.
    doors.showBlockTrail(proto::BLOCK_TYPE_VIRUS, {0, 0}, {100, 100}, 0.25f, 0.5f, {}, [&] { ++landed; });
    EXPECT_EQ(landed, 1);

    live = MakeManager();
    doors.showBlockTrail(proto::BLOCK_TYPE_VIRUS, {0, 0}, {100, 100}, 0.25f, 0.5f, {}, [&] { ++landed; });
    EXPECT_EQ(landed, 1) << "landed before its flight";
    // The loop leaves as soon as the second landing is counted; 40 frames is just the bound that
    // keeps a trail that never lands from hanging the test.
    for (int i = 0; i < 40 && landed < 2; ++i) engine::Engine::Instance().Frame(kFrame);
    EXPECT_EQ(landed, 2);
    // Without sprite resources a trail takes its type's own picture.
    EXPECT_FALSE(static_cast<bool>(doors.missionVirusSprite(proto::COLOR_TYPE_RED)));
    EXPECT_FALSE(static_cast<bool>(doors.missionHiddenCoinSprite()));
    EXPECT_FALSE(static_cast<bool>(doors.missionGimmickSprite(proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR)));
}

TEST_F(BoardEffectDoorsTest, APreloadFillsTheBreakPoolsOfTheBlockTypesAndIsSkippedWithoutAManager) {
    PuxsBoardDoors doors;
    PuxEffectManager* live = nullptr;
    FillEffectDoors(doors, {[&] { return live; }, [] { return static_cast<SpriteResource*>(nullptr); }});
    doors.preloadBlockEffects({proto::BLOCK_TYPE_VIRUS}, 4);  // no manager: nothing to fill

    const Effect_Particle_Type virus = PuxBoardEffectKinds::BreakBlock(proto::BLOCK_TYPE_VIRUS);
    const Effect_Particle_Type pill = PuxBoardEffectKinds::BreakBlock(proto::BLOCK_TYPE_PILL_TWO);
    const Effect_Particle_Type rainbow = Effect_Particle_Type::PILL_RAINBOW_CREATION_02;
    // The rainbow type gets its row and particle template like the other two, although it is never
    // passed to the preload by name; the pill block type brings it in.
    for (const Effect_Particle_Type type : {virus, pill, rainbow}) {
        Row(type, false, true, false);
        builtInParticles.emplace_back(ParticleTemplate(std::string(EffectParticleTypeName(type))));
    }
    live = MakeManager();
    mainScene.SetValue(SCENE_TYPE::PuxsGameScene);
    doors.preloadBlockEffects({proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_PILL_TWO}, 4);
    ASSERT_TRUE(live->HasParticlePool(virus));
    EXPECT_EQ(live->ParticlePoolSize(virus), 4);
    ASSERT_TRUE(live->HasParticlePool(pill));
    EXPECT_EQ(live->ParticlePoolSize(pill), 4);
    // With pills on the board the launcher's rainbow effect is made too, a few copies only.
    ASSERT_TRUE(live->HasParticlePool(rainbow));
    EXPECT_EQ(live->ParticlePoolSize(rainbow), 4);
    // The pool of the pill grows from 4 to the requested 40, while the rainbow pool stays at 4.
    // Its size therefore does not follow the requested count.
    doors.preloadBlockEffects({proto::BLOCK_TYPE_PILL_TWO}, 40);
    EXPECT_EQ(live->ParticlePoolSize(rainbow), 4);
    EXPECT_EQ(live->ParticlePoolSize(pill), 40);
}

}  // namespace
}  // namespace tavor::testing
