// The top area's two 3D characters: my main character in my costume, the
// opponent's without one, and the versus-mode parts of the one doctor that
// has them.
#include "versus/game/hud/PuxmGameCharacterModel.h"

#include <gtest/gtest.h>

#include "app/play/GlobalPlayInfo.h"
#include "skills/characters/CharacterFixture.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

constexpr auto kPartsDoctor = PuxmGameCharacterModel::kMultiPartsCharacter;

// Sets up a model with a player and an enemy controller that share one character pool. Tests
// choose both doctors in playInfo, call InitCharacterModel and inspect what each controller shows.
class CharacterModelTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        // All three doctors get a part that starts hidden, also those that must not show it. A
        // visible part therefore means the model switched it on, and a hidden one on another
        // doctor means the code was checked.
        for (proto::CharacterCode code : {proto::CHARACTER_CODE_DR_01, proto::CHARACTER_CODE_DR_02, kPartsDoctor}) {
            engine::GameObject& doctor = AddDoctor(code);
            engine::GameObject* part = engine::GameObject::Create("VersusPart", &doctor.transform());
            part->SetActive(false);
            doctor.GetComponent<Pux3DModelSkin>()->multiParts.emplace_back(part);
        }
        pool = MakePool();
        // Runs the pool's set-up to its end before any controller can ask for it. A failure here
        // keeps the test body from running.
        ASSERT_TRUE(RunToEnd(*pool, pool->Init()));
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();

        auto* obj = engine::GameObject::Create("CharacterModel");
        model = obj->AddComponent<PuxmGameCharacterModel>();
        PuxmGameCharacterModel::Services services;
        services.playInfo = playInfo.get();
        // Answers rare for every doctor, so an opponent without a costume proves that mine was not
        // applied to both sides.
        services.myCostume = [](proto::CharacterCode) { return proto::COSTUME_TYPE_RARE; };
        model->SetServices(services);
        for (int side = 0; side < 2; ++side) {
            auto* slot = engine::GameObject::Create(side == 0 ? "Player" : "Enemy", &obj->transform());
            // The slots start hidden, so finding them active later shows that InitCharacterModel
            // switched them on.
            slot->SetActive(false);
            auto* controller = slot->AddComponent<Pux3DModelController>();
            Pux3DModelController::Services s{.indicator = NoBusyIndicator()};
            s.pool = [this] { return pool; };
            s.characterSetting = [](proto::CharacterCode) { return CharacterSettingData{}; };
            controller->SetServices(std::move(s));
            (side == 0 ? model->playerController : model->enemyController) = controller;
        }
    }
    // playInfo goes last because the model was given its raw pointer.
    void TearDown() override {
        CharacterFixture::TearDown();
        playInfo.reset();
    }
    void Doctors(proto::CharacterCode mine, proto::CharacterCode theirs) {
        playInfo->User[0].characterInfo[0].characterCode.SetValue(mine);
        playInfo->User[1].characterInfo[0].characterCode.SetValue(theirs);
    }
    // False has three possible causes: no model yet, a model without parts, or a part that is
    // switched off.
    static bool PartShown(const Pux3DModelController& c) {
        const Pux3DModelSkin* skin = c.Model.Get();
        return skin && !skin->multiParts.empty() && skin->multiParts[0]->activeSelf();
    }

    // Declared before playInfo, which is built on it. Members are destroyed in reverse order, so
    // the server outlives it.
    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    CharacterObject* pool = nullptr;
    PuxmGameCharacterModel* model = nullptr;
};

TEST_F(CharacterModelTest, MineInMyCostumeTheirsWithout) {
    Doctors(proto::CHARACTER_CODE_DR_01, proto::CHARACTER_CODE_DR_02);
    model->InitCharacterModel();
    const Pux3DModelController& mine = *model->playerController;
    const Pux3DModelController& theirs = *model->enemyController;
    EXPECT_TRUE(mine.gameObject().activeSelf());
    EXPECT_TRUE(theirs.gameObject().activeSelf());
    EXPECT_EQ(mine.CharacterCode, proto::CHARACTER_CODE_DR_01);
    EXPECT_EQ(mine.CostumeType, proto::COSTUME_TYPE_RARE);
    EXPECT_EQ(theirs.CharacterCode, proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(theirs.CostumeType, proto::COSTUME_TYPE_NONE);
    EXPECT_FALSE(PartShown(mine));
}

TEST_F(CharacterModelTest, OnlyMyPartsDoctorShowsItsVersusParts) {
    // The same doctor on both sides leaves the side as the only difference between the two
    // results.
    Doctors(kPartsDoctor, kPartsDoctor);
    model->InitCharacterModel();
    // Neither is pooled: both load over frames.
    for (int i = 0; i < 120 && !(model->playerController->Model && model->enemyController->Model); ++i) Frame();
    // The wait above gives up after 120 frames, and PartShown is false without a model. Unless
    // both are known to be loaded, the enemy check below could pass for the wrong reason.
    ASSERT_TRUE(model->playerController->Model);
    ASSERT_TRUE(model->enemyController->Model);
    EXPECT_TRUE(PartShown(*model->playerController));
    EXPECT_FALSE(PartShown(*model->enemyController));
}

}  // namespace
}  // namespace tavor::test
