// The effect manager in the running client: made by the login from its
// template, its pools built for each main scene's effect mode and logged,
// and dropped by the game's restart until the next scene with a mode.
#include <gtest/gtest.h>

#include <string>

#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "skills/effects/PuxEffectManager.h"
#include "ui/system/SystemManager.h"

namespace tavor {
namespace {

constexpr const char* kLoginLine = "effects: LoginScene mode none, 0 pools (0 particle, 0 animation, 0 animator)";
constexpr const char* kLobbyLine = "effects: LobbyScene mode COMMON, 9 pools (9 particle, 0 animation, 0 animator)";

class EffectsRoadTest : public LoginRoadFixture {
protected:
    void TearDown() override {
        if (host) host->Shutdown();
        LoginRoadFixture::TearDown();
    }
};

TEST_F(EffectsRoadTest, TheLobbyPoolsTheCommonEffectsAndARestartBuildsThemAgain) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby()) << All();
    ASSERT_TRUE(RunUntil([&] { return Logged(kLobbyLine); })) << All();
    EXPECT_LT(LineOf(kLoginLine), LineOf(kLobbyLine)) << All();

    PuxEffectManager* effects = PuxEffectManager::Inst();
    ASSERT_NE(effects, nullptr) << "the login makes the manager";
    EXPECT_EQ(effects->Mode(), static_cast<int>(EFFECT_USE_MODE::COMMON));
    // The lobby's own effects come from their pools; a stage's have none here.
    EXPECT_NE(effects->GetParticle(Effect_Particle_Type::GNB_COIN_TRAIL), nullptr);
    EXPECT_EQ(effects->GetParticle(Effect_Particle_Type::VIRUS_BREAK), nullptr);
    EXPECT_EQ(effects->GetParticle(Effect_Particle_Type::NONE), nullptr);

    ASSERT_NE(SystemManager::Inst(), nullptr);
    SystemManager::Inst()->RestartGame();
    ASSERT_TRUE(RunUntil([&] { return Count(lines, "scene LoginScene") == 2; })) << All();
    ASSERT_EQ(PuxEffectManager::Inst(), effects) << "the manager outlives the restart";
    EXPECT_EQ(effects->Mode(), kNoEffectMode);
    EXPECT_EQ(effects->PoolCount(), 0) << "the restart drops every pool";

    ASSERT_TRUE(ReachTheLobby(2)) << All();
    ASSERT_TRUE(RunUntil([&] { return Count(lines, kLobbyLine) == 2; })) << All();
    EXPECT_EQ(Count(lines, kLoginLine), 2) << All();
    EXPECT_EQ(effects->Mode(), static_cast<int>(EFFECT_USE_MODE::COMMON));
    EXPECT_EQ(effects->ParticlePoolSize(Effect_Particle_Type::GNB_COIN_TRAIL), 0) << "pools start empty again";
}

}  // namespace
}  // namespace tavor
