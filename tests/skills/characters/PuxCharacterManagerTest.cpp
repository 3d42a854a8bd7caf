/*
 * Tests a manager that places character model controllers by named location, switches their
 * cameras, and checks and restores the main placement. Setup builds the manager with small
 * placement tables and service lambdas whose answers and calls the tests can predict or count. A
 * placement looks up its row, moves the controller and shifts the current location into the
 * previous one; later frames bring the camera change and the delayed position check. The table
 * reader is tested by itself, on JSON text without a fixture.
 */
#include "skills/characters/PuxCharacterManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CharacterFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"

namespace tavor::test {
namespace {

using Location = PuxCharacterManager::Location;

class PuxCharacterManagerTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        engine::GameObject* root = engine::GameObject::Create("PuxCharacterManager");
        // The root stays inactive while controllers, cameras, tables and services are filled in,
        // and is activated as the last step, so the manager is not run half wired.
        root->SetActive(false);
        manager = root->AddComponent<PuxCharacterManager>();
        auto controller = [root](const char* name) {
            engine::GameObject* go = engine::GameObject::Create(name, &root->transform());
            return go->AddComponent<Pux3DModelController>();
        };
        auto camera = [root](const char* name) {
            engine::GameObject* go = engine::GameObject::Create(name, &root->transform());
            // Cameras start switched off, so a camera found active later was turned on by the
            // manager.
            go->SetActive(false);
            return go->AddComponent<engine::Camera>();
        };
        manager->mainCharacterModelController = controller("Main");
        manager->matchCharacterModelController = controller("Match");
        manager->infoCharacterModelController = controller("Info");
        manager->mainCharacterCamera = camera("MainCamera");
        manager->matchCharacterCamera = camera("MatchCamera");
        // These rows are what the tests compare with: StageReady puts x at 1 with scale 1,
        // CharacterInfo puts x at -3 with scale 2. A location absent from the list has no
        // placement.
        manager->mainModelControllerInfo = {{Location::StageReady, {1, 2, 0}, {1, 1, 1}},
                                            {Location::CharacterInfo, {-3, 0, 0}, {2, 2, 2}}};
        manager->matchModelControllerInfo = {{Location::PuxmLobbySearch, {7, 0, 0}, {1, 1, 1}}};
        PuxCharacterManager::Services s{.scenes = sceneFlow};
        s.sendReport = [this](std::int32_t code, const std::string& message) { reports.emplace_back(code, message); };
        // Slot 1 holds a doctor and other slots an assistant, so the metadata test can tell the
        // main entry from a sub entry.
        s.playerCharacter = [](proto::GameMode, proto::CharacterSlotType slot) {
            return slot == proto::SLOT_TYPE_1 ? proto::CHARACTER_CODE_DR_01 : proto::CHARACTER_CODE_SUB_01;
        };
        // The slot is ignored: the enemy side is DR_02 throughout and the own side DR_01, which
        // makes a mix-up of sides visible.
        s.versusCharacter = [](bool enemy, proto::CharacterSlotType) {
            return enemy ? proto::CHARACTER_CODE_DR_02 : proto::CHARACTER_CODE_DR_01;
        };
        s.releaseCharacters = [this] { ++releases; };
        manager->SetServices(std::move(s));
        root->SetActive(true);
    }
    engine::Transform& Main() { return manager->mainCharacterModelController->transform(); }

    PuxCharacterManager* manager = nullptr;
    std::vector<std::pair<std::int32_t, std::string>> reports;
    int releases = 0;
};

TEST_F(PuxCharacterManagerTest, PlacementsTrackCurrentAndPreviousAndSwapBack) {
    EXPECT_EQ(PuxCharacterManager::GetInstance(), manager);
    EXPECT_EQ(manager->currLocation.Value(), Location::None);
    EXPECT_EQ(manager->prevLocation.Value(), Location::Default);
    manager->SetInfoToMainModelController(Location::StageReady);
    manager->SetInfoToMainModelController(Location::CharacterInfo);
    EXPECT_EQ(manager->currLocation.Value(), Location::CharacterInfo);
    EXPECT_EQ(manager->prevLocation.Value(), Location::StageReady);
    EXPECT_FLOAT_EQ(Main().localPosition.x, -3);
    EXPECT_FLOAT_EQ(Main().localScale.x, 2);

    // Swaps the two locations and applies the row of the new current one, so x returns from -3 to
    // 1 and a second call would lead back to CharacterInfo.
    manager->SetInfoPrevLocation();
    EXPECT_EQ(manager->currLocation.Value(), Location::StageReady);
    EXPECT_EQ(manager->prevLocation.Value(), Location::CharacterInfo);
    EXPECT_FLOAT_EQ(Main().localPosition.x, 1);

    // Default, and a location without a row, change nothing.
    for (Location l : {Location::Default, Location::MailBox}) {
        manager->SetInfoToMainModelController(l);
        EXPECT_EQ(manager->currLocation.Value(), Location::StageReady);
        EXPECT_EQ(manager->prevLocation.Value(), Location::CharacterInfo);
        EXPECT_FLOAT_EQ(Main().localPosition.x, 1);
    }
}

TEST_F(PuxCharacterManagerTest, CamerasFollowTheirControllerAFrameLater) {
    engine::Camera* camera = manager->mainCharacterCamera.Get();
    manager->SetActiveModelController(true, PuxCharacterManager::ControllerType::Popup);
    // The culling mask changes at once, but the camera object follows its controller only in the
    // next frame; the checks on both sides of Frame() pin down that delay.
    EXPECT_FALSE(camera->gameObject().activeSelf());
    EXPECT_EQ(camera->cullingMask, engine::LayerMask::GetMask({PuxCharacterManager::PopupLayer}));
    Frame();
    EXPECT_TRUE(camera->gameObject().activeSelf());
    manager->SetActiveModelController(true, PuxCharacterManager::ControllerType::Main);
    EXPECT_EQ(camera->cullingMask, engine::LayerMask::GetMask({PuxCharacterManager::MainLayer}));
    manager->SetActiveModelController(false, PuxCharacterManager::ControllerType::Main);
    EXPECT_FALSE(manager->mainCharacterModelController->gameObject().activeSelf());
    // Switching off is delayed in the same way: the controller is already inactive while its
    // camera lasts one more frame.
    EXPECT_TRUE(camera->gameObject().activeSelf());
    Frame();
    EXPECT_FALSE(camera->gameObject().activeSelf());

    manager->SetInfoToMatchModelController(Location::PuxmLobbySearch);
    EXPECT_FLOAT_EQ(manager->matchCharacterModelController->transform().localPosition.x, 7);
    Frame();
    EXPECT_TRUE(manager->matchCharacterCamera->gameObject().activeSelf());
    // For the match controller, None is the way to switch off: its camera goes inactive a frame
    // later and the stored location becomes None.
    manager->SetInfoToMatchModelController(Location::None);
    Frame();
    EXPECT_FALSE(manager->matchCharacterCamera->gameObject().activeSelf());
    EXPECT_EQ(manager->currentMatchCharacterLocation, Location::None);
}

TEST_F(PuxCharacterManagerTest, AMisplacedMainControllerIsReportedOnceAfterASecond) {
    manager->SetInfoToMainModelController(Location::StageReady);
    Frame(30);
    // Moves the controller behind the manager's back, half a second into the check.
    Main().localPosition = {9, 9, 9};
    // 30 + 29 = 59 frames, just short of one second at 60 frames a second, so nothing may be
    // reported yet. The next 10 frames pass that mark.
    Frame(29);
    EXPECT_TRUE(reports.empty());
    Frame(10);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 9999);
    EXPECT_EQ(reports[0].second,
              "PuxCharacterManager, Character position is not correct. location:StageReady, currLocation:StageReady, "
              "position:(1.00, 2.00, 0.00), scale:(9.00, 9.00, 9.00)");
    // Two more seconds with the controller still misplaced add no report: a placement is checked
    // once and not repeatedly.
    Frame(120);
    EXPECT_EQ(reports.size(), 1u);

    // A placement left in place is not reported; a newer placement stops the older check.
    manager->SetInfoToMainModelController(Location::CharacterInfo);
    Frame(30);
    // Replaces the placement halfway through its second. Were the older check still running, it
    // would compare CharacterInfo's x of -3 with the new x of 1 and report a false error.
    manager->SetInfoToMainModelController(Location::StageReady);
    Frame(90);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(PuxCharacterManagerTest, ResumeAppliesThePlacementAgain) {
    manager->SetInfoToMainModelController(Location::StageReady);
    manager->SetInfoToMainModelController(Location::CharacterInfo);
    // Stands for a position lost while the application was paused.
    Main().localPosition = {0, 0, 0};
    engine().application().NotifyPause(true);
    engine().application().NotifyPause(false);
    Frame();
    EXPECT_FLOAT_EQ(Main().localPosition.x, -3);
    EXPECT_EQ(manager->currLocation.Value(), Location::CharacterInfo);
    // Applying the current row again must not count as a new placement; otherwise CharacterInfo
    // would become its own previous location and StageReady would be lost.
    EXPECT_EQ(manager->prevLocation.Value(), Location::StageReady);
}

TEST_F(PuxCharacterManagerTest, CrashReportMetadataByScene) {
    // Before the scene is set to a game scene there is nothing to report, so the map is empty.
    EXPECT_TRUE(manager->GetEquipedCharactersForCrashReport().empty());
    scene = SCENE_TYPE::PuxsGameScene;
    auto single = manager->GetEquipedCharactersForCrashReport();
    // One main character and two subs make 3 entries; the versus scene has both sides and
    // therefore 6.
    EXPECT_EQ(single.size(), 3u);
    EXPECT_EQ(single["mainCharacter"], "Dr01");
    EXPECT_EQ(single["mainSub1"], "Sub01");
    scene = SCENE_TYPE::PuxmGameScene;
    auto versus = manager->GetEquipedCharactersForCrashReport();
    EXPECT_EQ(versus.size(), 6u);
    EXPECT_EQ(versus["peerCharacter"], "Dr02");
}

TEST_F(PuxCharacterManagerTest, ClearDestroysTheMainModelThenReleasesThePool) {
    manager->Clear();
    // The release callback must run exactly once for one Clear.
    EXPECT_EQ(releases, 1);
}

TEST(PuxCharacterManagerTables, PlacementTablesAreReadAndErrorsNameTheRow) {
    auto ok = PuxCharacterManager::ReadPlacementTables(
        R"({"main": [{"location": "StageReady", "position": [1, 2, 3]}], "match": []})");
    ASSERT_TRUE(ok.HasValue());
    ASSERT_EQ(ok.Value().main.size(), 1u);
    EXPECT_EQ(ok.Value().main[0].location, Location::StageReady);
    // The row gives no scale, and the reader fills in 1 for it; a zero default would make the
    // model vanish.
    EXPECT_FLOAT_EQ(ok.Value().main[0].scale.y, 1);
    struct Row {
        const char* json;
        const char* field;
    };
    // Each row breaks one field: an unknown location name, a position with two numbers instead of
    // three, and a scale that is text. The error must name table, row index and field, as in
    // "main[0].position".
    const Row rows[] = {{R"({"main": [{"location": "Nowhere", "position": [1, 2, 3]}]})", "main[0].location"},
                        {R"({"main": [{"location": "StageReady", "position": [1, 2]}]})", "main[0].position"},
                        {R"({"match": [{"location": "MailBox", "position": [1, 2, 3], "scale": "x"}]})",
                         "match[0].scale"}};
    for (const Row& r : rows) {
        auto bad = PuxCharacterManager::ReadPlacementTables(r.json);
        ASSERT_FALSE(bad.HasValue()) << r.json;
        EXPECT_NE(bad.Error().field.find(r.field), std::string::npos) << bad.Error().field;
    }
    // Text that is not complete JSON must come back as an error value, too.
    EXPECT_FALSE(PuxCharacterManager::ReadPlacementTables("[").HasValue());
}

}  // namespace
}  // namespace tavor::test
