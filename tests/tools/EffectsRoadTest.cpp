// The effect manager in the running client: made by the login from its
// template, its pools built for each main scene's effect mode and logged,
// and dropped by the game's restart until the next scene with a mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LoginRoadFixture.h"
#include "sdk/login/AuthenticationController.h"
#include "support/DevGameServer.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "skills/characters/PuxCharacterManager.h"
#include "skills/effects/PuxEffectManager.h"
#include "ui/system/SystemManager.h"
#include "support/TestPaths.h"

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

// Once the download tutorial is cleared the effect bundles fill the pools of
// each mode's rows: the versus lobby's (MULTI), a stage's (SINGLE); a change
// keeps only the pools of the rows every mode shares, so the lobby is back
// to those. A second stage scene is the same mode and changes nothing.
TEST_F(EffectsRoadTest, AfterTheDownloadTutorialEachModePoolsItsRowsFromTheEffectBundles) {
    serverOptions.contentFolder = std::filesystem::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    test::DevGameServerScript script;
    script.loginTutorials = {AuthenticationController::DownloadTutorialId};
    server.Game()->SetScript(script);
    StartHost([&](ClientHostOptions& o) {
        o.contentUrl = server.ContentUrl();
        o.bundles = {PuxEffectManager::PARTICLE_BUNDLE_NAME, PuxEffectManager::ANIMATION_BUNDLE_NAME,
                     PuxEffectManager::ANIMATOR_BUNDLE_NAME};
    });
    ASSERT_TRUE(ReachTheLobby()) << All();
    ASSERT_TRUE(RunUntil([&] { return Count(" bundles downloaded and verified") == 1 && Logged(kLobbyLine); }))
        << All();
    PuxEffectManager* effects = PuxEffectManager::Inst();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->GetParticle(Effect_Particle_Type::VIRUS_BREAK), nullptr) << "a stage's effect";

    struct Step {
        SCENE_TYPE scene;
        const char* line;
    };
    const Step steps[] = {
        {SCENE_TYPE::PuxmMainScene, "effects: PuxmMainScene mode MULTI, 105 pools (84 particle, 21 animation, 0 animator)"},
        {SCENE_TYPE::PuxsGameScene, "effects: PuxsGameScene mode SINGLE, 141 pools (118 particle, 22 animation, 1 animator)"},
        {SCENE_TYPE::LobbyScene, kLobbyLine},
    };
    for (const Step& step : steps) {
        const int before = Count(step.line);
        Global::Inst().Scene().GoToScene(step.scene);
        ASSERT_TRUE(RunUntil([&] { return Count(step.line) == before + 1; }))
            << GlobalScene::GetSceneName(step.scene) << "\n" << All();
        if (step.scene == SCENE_TYPE::PuxsGameScene) {
            PoolableParticle* virus = effects->GetParticle(Effect_Particle_Type::VIRUS_BREAK);
            ASSERT_NE(virus, nullptr) << "a stage's effect comes from the particle bundle";
            EXPECT_EQ(virus->gameObject().name(), "PT_VIRUS_BREAK(Clone)");
            EXPECT_NE(effects->GetAnimator(Effect_Animator_Type::ANI_HIDDEN_COIN_FIND), nullptr);

            // A model's jump plays its action effect from the live manager's pool.
            PuxCharacterManager* characters = PuxCharacterManager::GetInstance();
            ASSERT_NE(characters, nullptr);
            characters->ShowCharacter(PuxCharacterManager::ControllerType::Main, proto::CHARACTER_CODE_DR_01,
                                      proto::COSTUME_TYPE_NONE, Pux3DModelController::CharacterState::IDLE, false,
                                      nullptr);
            Pux3DModelController* main = characters->mainCharacterModelController.Get();
            ASSERT_TRUE(main && main->Model);
            PoolableParticle* action = effects->GetParticle(Effect_Particle_Type::SKILL_ACTION_EFFECT);
            ASSERT_NE(action, nullptr);
            ASSERT_FALSE(action->IsUsing());
            main->SetState_WithEffect(Pux3DModelController::CharacterState::JUMP, 0, {}, true);
            ASSERT_TRUE(RunUntil([&] { return action->IsUsing(); }, 5)) << All();
        }
    }
    EXPECT_EQ(effects->Mode(), static_cast<int>(EFFECT_USE_MODE::COMMON));
    EXPECT_FALSE(effects->HasParticlePool(Effect_Particle_Type::VIRUS_BREAK));
    // Every effect template built whole and loaded.
    EXPECT_FALSE(Logged("BundleName: poolableeffect")) << All();
    EXPECT_FALSE(Logged("bundle poolableeffect")) << All();
}

}  // namespace
}  // namespace tavor
