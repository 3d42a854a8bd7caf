// The stage's character display over the shared character manager.
#include "stage/characters/PuxsGameCharacters.h"

#include <gtest/gtest.h>

#include "app/play/GlobalPlayInfo.h"
#include "engine/render/Camera.h"
#include "skills/characters/CharacterFixture.h"
#include "skills/characters/PuxCharacterManager.h"
#include "support/FakeGameServer.h"

namespace tavor::test {
namespace {

using Location = PuxCharacterManager::Location;

// Sets up a PuxCharacterManager with a main model controller and a camera that draws to a render
// texture, then checks what PuxsGameCharacters makes of them in OnGameReady. The character code
// comes from playInfo and the costume from the characterInfo callback. The outcome is read back
// from the manager's controller and from the RawImage that shows the texture.
class PuxsGameCharactersTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        engine::GameObject* root = engine::GameObject::Create("PuxCharacterManager");
        // The object stays inactive until the controller, camera and location table are filled in,
        // so anything that runs on activation finds them set.
        root->SetActive(false);
        manager = root->AddComponent<PuxCharacterManager>();
        engine::GameObject* main = engine::GameObject::Create("Main", &root->transform());
        manager->mainCharacterModelController = main->AddComponent<Pux3DModelController>();
        engine::GameObject* camera = engine::GameObject::Create("MainCamera", &root->transform());
        camera->SetActive(false);
        manager->mainCharacterCamera = camera->AddComponent<engine::Camera>();
        manager->mainCharacterCamera->targetTexture = engine::Texture::CreateRenderTarget("MainCharacterTexture", 256, 256);
        // The table has a single entry, for the location the test expects the manager to be at
        // afterwards.
        manager->mainModelControllerInfo = {{Location::PuxsCharSkill, {4, 5, 0}, {1, 1, 1}}};
        root->SetActive(true);

        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->User[0].characterInfo[0].characterCode.SetValue(proto::CHARACTER_CODE_DR_02);
        owned.set_charactercode(proto::CHARACTER_CODE_DR_02);
        // Of the test's data only this record carries the costume, so a RARE model shows that the
        // callback's answer was used.
        owned.set_charactercostumetype(proto::COSTUME_TYPE_RARE);

        engine::GameObject* go = engine::GameObject::Create("Characters");
        characters = go->AddComponent<PuxsGameCharacters>();
        canvas = engine::GameObject::Create("Canvas", &go->transform())->AddComponent<engine::Canvas>();
        characters->modelTextureCanvas = engine::Ref<engine::Canvas>(canvas);
        texture = engine::GameObject::Create("Texture", &go->transform())->AddComponent<engine::RawImage>();
        characters->mainCharacterModelTexture = engine::Ref<engine::RawImage>(texture);
        PuxsGameCharacters::Services s;
        s.playInfo = playInfo.get();
        // Records each code asked for and returns a pointer to the fixture's own record, or null
        // for a character that is not owned.
        s.characterInfo = [this](proto::CharacterCode code) {
            asked.push_back(code);
            return code == owned.charactercode() ? &owned : nullptr;
        };
        characters->SetServices(s);
    }
    void TearDown() override {
        // playInfo goes before the base teardown and before server, which it was constructed with.
        playInfo.reset();
        CharacterFixture::TearDown();
    }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    proto::CharacterData owned;
    std::vector<proto::CharacterCode> asked;
    PuxCharacterManager* manager = nullptr;
    PuxsGameCharacters* characters = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RawImage* texture = nullptr;
};

TEST_F(PuxsGameCharactersTest, GameReadyPlacesTheMainCharacterWithItsCostumeAndShowsItsTexture) {
    characters->OnGameReady();
    EXPECT_FALSE(canvas->enabled());
    // Comparing the whole list also proves that the lookup happened exactly once.
    EXPECT_EQ(asked, std::vector<proto::CharacterCode>{proto::CHARACTER_CODE_DR_02});
    EXPECT_EQ(manager->currLocation.Value(), Location::PuxsCharSkill);
    Pux3DModelController* main = manager->mainCharacterModelController.Get();
    EXPECT_EQ(main->CharacterCode, proto::CHARACTER_CODE_DR_02);
    EXPECT_EQ(main->CostumeType, proto::COSTUME_TYPE_RARE);
    EXPECT_EQ(main->State, Pux3DModelController::CharacterState::IDLE);
    EXPECT_FALSE(main->gameObject().activeSelf()) << "the Main controller stays off until a skill";
    // Must hold before the comparison below, which two empty textures would also satisfy.
    ASSERT_TRUE(static_cast<bool>(manager->GetModelRenderTexture(PuxCharacterManager::ControllerType::Main)));
    EXPECT_EQ(texture->texture, manager->GetModelRenderTexture(PuxCharacterManager::ControllerType::Main));
}

}  // namespace
}  // namespace tavor::test
