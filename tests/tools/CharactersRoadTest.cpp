// The 3D characters in the running client, over the development server
// in-process: the new player's starter doctor has its models ready in the
// lobby, the login made the character manager, and a restart of the game
// keeps one pool and one manager with the doctor's models ready again.
#include <gtest/gtest.h>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalObject.h"
#include "engine/Engine.h"
#include "skills/characters/CharacterObject.h"
#include "skills/characters/Pux3DModelSkin.h"
#include "skills/characters/PuxCharacterManager.h"
#include "app/scene/GlobalScene.h"
#include "client/characters/CharacterCards.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "platform/analytics/CrashReporter.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "sdk/LogReportHelper.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/services/CrashReporter.h"
#include "ui/system/SystemManager.h"

namespace tavor {
namespace {

class CharactersRoadTest : public LoginRoadFixture {
protected:
    static CharacterObject* Pool() {
        GlobalObject* object = Global::globalObject.Get();
        return object ? object->gameObject().GetComponent<CharacterObject>() : nullptr;
    }
    static int Managers() {
        int n = 0;
        for (auto* m : engine::Engine::Instance().FindObjectsOfType<PuxCharacterManager>()) n += m ? 1 : 0;
        return n;
    }
};

TEST_F(CharactersRoadTest, TheLobbyHasTwoModelsOfTheStarterDoctorAndARestartKeepsThem) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return Logged("characters: "); }, 400)) << All();
    EXPECT_EQ(Count("characters: 2 models of Dr01 ready"), 1) << All();

    // Equipped in both modes: the doctor and two assistants.
    const auto* info = dynamic_cast<const GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(info, nullptr);
    for (proto::GameMode mode : {proto::GAME_MODE_SINGLE, proto::GAME_MODE_MULTI}) {
        EXPECT_EQ(info->GetCharacter(mode, proto::SLOT_TYPE_1).charactercode(), proto::CHARACTER_CODE_DR_01);
        EXPECT_EQ(info->GetCharacter(mode, proto::SLOT_TYPE_2).charactercode(), proto::CHARACTER_CODE_SUB_01);
        EXPECT_EQ(info->GetCharacter(mode, proto::SLOT_TYPE_3).charactercode(), proto::CHARACTER_CODE_SUB_02);
    }

    // The models come from the built-in character bundles: skin, animator,
    // costume material; parked inactive under the pool.
    CharacterObject* pool = Pool();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->modelList.size(), 2u);
    for (const auto& model : pool->modelList) {
        ASSERT_TRUE(model);
        EXPECT_EQ(model->CharacterCode, proto::CHARACTER_CODE_DR_01);
        EXPECT_TRUE(pool->IsFree(*model));
        EXPECT_FALSE(model->gameObject().activeSelf());
        ASSERT_NE(model->animator(), nullptr);
        ASSERT_FALSE(model->meshRenderers.empty());
        ASSERT_TRUE(model->meshRenderers[0]);
        EXPECT_EQ(model->meshRenderers[0]->materials.at(0).name(), "Dr01_Normal_1");
    }
    ASSERT_TRUE(pool->tutorialModel);
    EXPECT_EQ(pool->tutorialModel->CharacterCode, proto::CHARACTER_CODE_DR_06);
    EXPECT_EQ(Managers(), 1);
    PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->mainCharacterModelController.Get(), nullptr);

    // The Main controller shows the doctor from the pool, in the player's way.
    manager->ShowCharacter(PuxCharacterManager::ControllerType::Main, proto::CHARACTER_CODE_DR_01,
                           proto::COSTUME_TYPE_NONE, Pux3DModelController::CharacterState::IDLE, false, nullptr);
    ASSERT_TRUE(manager->mainCharacterModelController->Model);
    EXPECT_EQ(pool->FreeModelCount(proto::CHARACTER_CODE_DR_01), 1);
    ASSERT_TRUE(RunUntil([&] { return manager->mainCharacterCamera->gameObject().activeSelf(); }, 5));
    // Placed from the resource table; the position check a second later finds it in place.
    ASSERT_FALSE(manager->mainModelControllerInfo.empty());
    manager->SetInfoToMainModelController(PuxCharacterManager::Location::CharacterInfo);
    EXPECT_EQ(manager->currLocation.Value(), PuxCharacterManager::Location::CharacterInfo);
    EXPECT_FLOAT_EQ(manager->mainCharacterModelController->transform().localScale.x, 1.1f);
    ASSERT_TRUE(RunUntil([&] { return !manager->IsCheckingPosition(); }, 60));
    EXPECT_FALSE(Logged("Character position is not correct"));

    // A restart: through the login again to the lobby.
    const int lobbies = Count("scene LobbyScene");
    SystemManager::Inst()->RestartGame();
    ASSERT_TRUE(ReachTheLobby(lobbies + 1));
    ASSERT_TRUE(RunUntil([&] { return Count("characters: 2 models of Dr01 ready") == 2; }, 400)) << All();
    EXPECT_EQ(Pool(), pool);
    EXPECT_EQ(pool->modelList.size(), 2u) << "the login cleared the manager and the pool, then two were made";
    EXPECT_EQ(pool->FreeModelCount(proto::CHARACTER_CODE_DR_01), 2);
    EXPECT_EQ(Managers(), 1);
    EXPECT_FALSE(Logged("characters: no doctor equipped"));
}

// The card template of lists and slots, filled from the player's records
// that the development server gave: the starter doctor at its rank with its
// rank-up gauge, a doctor the player lacks greyed and locked, and a tap
// that passes the card's code.
TEST_F(CharactersRoadTest, TheCardTemplateShowsTheStarterDoctorAndADoctorThePlayerLacks) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    auto& resources = engine::Engine::Instance().resources();
    ASSERT_TRUE(resources.HasTemplate(CharacterCardTemplate));

    engine::GameObject* made = resources.Instantiate(CharacterCardTemplate);
    ASSERT_NE(made, nullptr);
    auto* card = made->GetComponent<PuxGameCharacterCard>();
    ASSERT_NE(card, nullptr);
    std::vector<proto::CharacterCode> taps;
    card->SetCharacterCard(proto::CHARACTER_CODE_DR_01, false, proto::GAME_MODE_SINGLE,
                           [&](proto::CharacterCode code) { taps.push_back(code); });
    ASSERT_TRUE(card->txtBasicName);
    EXPECT_NE(card->txtBasicName->text.find("Doctor 01"), std::string::npos) << card->txtBasicName->text;
    EXPECT_TRUE(card->basicCardObj->activeSelf());
    EXPECT_FALSE(card->lockObj->activeSelf());
    EXPECT_FALSE(card->emptyObj->activeSelf());
    EXPECT_EQ(card->txtMainRankLevel->text, "1");
    // Rank 1 of the rank-up table's first gauge (100), none of it filled.
    EXPECT_EQ(card->txtRankGauge->text, "0/100");
    EXPECT_FLOAT_EQ(card->imgRankGauge->fillAmount(), 0.0f);
    host->RunFrame(0.05);
    ASSERT_TRUE(card->btnCard->Click());
    EXPECT_EQ(taps, std::vector<proto::CharacterCode>{proto::CHARACTER_CODE_DR_01});

    // A doctor the player lacks, as a list of every doctor gives it (rank
    // 0), with the ownership check on: greyed, with the lock.
    proto::CharacterData lacked;
    lacked.set_charactercode(proto::CHARACTER_CODE_DR_06);
    lacked.set_rank(0);
    card->SetCharacterCard(&lacked, false, proto::GAME_MODE_SINGLE, nullptr, true);
    EXPECT_TRUE(card->lockObj->activeSelf());
    EXPECT_TRUE(card->disableCardObj->activeSelf());
    EXPECT_FALSE(card->basicCardObj->activeSelf());
    EXPECT_NE(card->txtBasicName->text.find("Doctor 06"), std::string::npos) << card->txtBasicName->text;
    engine::Destroy(made);
}

// The crash reports carry the character manager's equipped characters: none
// in the lobby, the player's three in a single-player game.
TEST_F(CharactersRoadTest, CrashReportsCarryTheEquippedCharactersOfTheGameInPlay) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    // A returning player's agreement: the crash reports start with the login.
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    ASSERT_TRUE(ReachTheLobby()) << All();
    auto* reports = dynamic_cast<platform::RecordingCrashReporter*>(&CrashReporter::Inst().Client());
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(CrashReporter::Inst().IsInitialized()) << All();

    LogReportHelper::SendReportWithMessage(ErrorCode::UNKNOWN, "in the lobby");
    ASSERT_FALSE(reports->Reports().empty());
    EXPECT_EQ(reports->Reports().back().metadata.count(CrashReporter::KEY_CATEGORY_CHARACTER), 0u);
    EXPECT_EQ(reports->Reports().back().metadata.at(CrashReporter::KEY_CATEGORY_ERROR).at(CrashReporter::KEY_ERROR_SCENE), "LobbyScene");

    Global::Inst().Scene().GoToScene(SCENE_TYPE::PuxsGameScene);
    ASSERT_TRUE(RunUntil([] { return Global::Inst().Scene().CurrentMainScene() == SCENE_TYPE::PuxsGameScene; }))
        << All();
    LogReportHelper::SendReportWithMessage(ErrorCode::UNKNOWN, "in a stage");
    const platform::CrashReportTab& tab = reports->Reports().back().metadata.at(CrashReporter::KEY_CATEGORY_CHARACTER);
    EXPECT_EQ(tab, (platform::CrashReportTab{{"mainCharacter", "Dr01"},
                                             {"mainSub1", "Sub01"},
                                             {"mainSub2", "Sub02"}}));
}

}  // namespace
}  // namespace tavor
