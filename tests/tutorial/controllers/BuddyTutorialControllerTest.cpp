/*
 * Plays the assistant-picking walkthrough on a real buddy popup and checks what each tap enables,
 * sends and reports. SetUp works in a fixed order: the shared BuddyServices go in first, then the
 * popup opens over the player's data, and last the controller is initialised with that popup. The
 * test starts the run, lets frames pass through Until until the expected control is enabled,
 * clicks it and goes on to the next. Slot changes pass through changeSlot, which records them in
 * sent and also applies them to my, so the screen and the assertions see the same change.
 */
#include "tutorial/controllers/ScoutTutorialController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "characters/BuddyLayout.h"
#include "characters/list/CharListScrollerController.h"
#include "engine/GameObject.h"
#include "tutorial/controllers/ScreenControllerFixture.h"

namespace tavor {
namespace {

using ::testing::Contains;

// The co_return turns this into a coroutine, which gives loadAsset an engine::Task to return
// although its callback has already run.
engine::Task Nothing() { co_return; }

// The equip walkthrough on a buddy screen laid out as its scene file would,
// over a player who holds doctor 1 and assistants 1000 and 1001.
class BuddyWalkthroughTest : public test::ScreenControllerFixture {
protected:
    void SetUp() override {
        ScreenControllerFixture::SetUp();
        BuddyCharacterList::ResetForTests();
        my = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
        BuddyServices s{.sounds = NoSounds(), .indicator = NoBusyIndicator(), .list = {.texts = NoTexts()}};
        // Looks up my at the time of the call, so the pointer is current whenever the screen asks
        // for it.
        s.myInfo = [this] { return my.get(); };
        s.changeSlot = [this](proto::GameMode mode, proto::CharacterSlotType slot, proto::CharacterCode code) {
            // Recorded first, then really applied, with the result of SetSlot passed back to the
            // caller. The enums are stored as ints so that a test can compare them with plain
            // numbers.
            sent.emplace_back(mode, static_cast<int>(slot), static_cast<int>(code));
            return my->SetSlot(mode, slot, code);
        };
        s.list.cardDoors = [this] { return PuxGameCharacterCard::FromStores(*my, master, nullptr); };
        s.playGameMode = [] { return proto::GAME_MODE_SINGLE; };
        s.multiDefaultSetting = [] { return proto::GAME_MODE_MULTI; };
        s.userWorldNumber = [] { return 1; };
        s.loadAsset = [](std::string, std::string, AssetHelper::TemplateCallback done) {
            done(nullptr);
            return Nothing();
        };
        s.mainScene = [] { return SCENE_TYPE::LobbyScene; };
        s.updateCharacterDataIfAvailable = [](std::function<void()> action) { action(); };
        BuddyServices::Set(std::move(s));
        RegisterPopup<BuddyPopup>({}, [](BuddyPopup& p) {
            test::Lay(p);
            engine::GameObject* overlay = test::BuddyChild(p.characterList->gameObject(), "TutorialSubButton");
            overlay->AddComponent<engine::RectTransform>();
            overlay->AddComponent<engine::Button>();
            // Hidden at first, so that seeing it active later proves the walkthrough switched it
            // on.
            overlay->SetActive(false);
            p.characterList->tutorialSubFungrelBtn = overlay;
        });
        for (int code : {1, 1000, 1001}) {
            my->SetCharacterProgress(static_cast<proto::CharacterCode>(code), 1, 0, proto::COSTUME_TYPE_NONE);
        }
        // Set before the popup opens, so the screen comes up with the doctor already in place.
        my->SetSlot(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1, proto::CHARACTER_CODE_DR_01);
        stack->Open<BuddyPopup>();
        Frame(10);
        popup = Active<BuddyPopup>();
        ASSERT_TRUE(popup && popup->IsInitialized());

        auto* root = engine::GameObject::Create("TutorialCanvas");
        controller = root->AddComponent<BuddyTutorialController>();
        // Each slot is the address of a controller field, so assigning through it fills the field
        // itself.
        for (auto* slot : {&controller->Blocker, &controller->Dimmed, &controller->ClickHandEffect}) {
            *slot = engine::GameObject::Create("Overlay", &root->transform());
            (*slot)->SetActive(false);
        }
        auto* holder = engine::GameObject::Create("Templates", &root->transform());
        // A child of an inactive object is inactive in the hierarchy, which keeps the ring
        // template itself off the screen.
        holder->SetActive(false);
        controller->ringTemplate = engine::GameObject::Create("Ring", &holder->transform());
        controller->Init(&popup->gameObject());
    }
    void TearDown() override {
        // The services capture this and reach into my, so they go before my is reset.
        BuddyServices::Clear();
        my.reset();
        ScreenControllerFixture::TearDown();
    }
    // Frames until `done`, failing after `bound`.
    void Until(const std::function<bool()>& done, int bound = 100) {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // runs once more in the assertion below and therefore must have no side effects.
        for (int i = 0; i < bound && !done(); ++i) Frame();
        ASSERT_TRUE(done());
    }

    // Declared before my, which is built on it, so that my is destroyed first.
    GlobalMaster master{"/nonexistent/tavor-buddy-tutorial-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> my;
    std::vector<std::tuple<proto::GameMode, int, int>> sent;
    BuddyPopup* popup = nullptr;
    BuddyTutorialController* controller = nullptr;
};

TEST_F(BuddyWalkthroughTest, TheFirstAssistantIsPickedThroughTheSlotAndTheListThenTheBackButton) {
    EXPECT_EQ(controller->lobbyButton.Get(), popup->_btnBack);
    Entry(10071, proto::TUTORIAL_TYPE_DEMO, 8, "Buddy_", 0.2f);
    controller->StartTutorial(info);
    Frame();
    // Both rings exist after the first frame but become active later, each with its own line.
    ASSERT_NE(controller->Ring(0), nullptr);
    ASSERT_NE(controller->Ring(1), nullptr);
    // The second line rings the doctor card; the fourth both assistant cards.
    Until([&] { return controller->Ring(0)->activeSelf(); });
    EXPECT_EQ(controller->Ring(0)->transform().position(), popup->characterSlot->equipMainCard[0]->transform().position());
    EXPECT_TRUE(controller->Blocker->activeSelf());
    Until([&] { return controller->Ring(1)->activeSelf(); });
    // The first ring is destroyed, not just hidden, once its line has passed.
    Until([&] { return controller->Ring(0) == nullptr; });

    // The first assistant slot: the list's scrolling is locked, other
    // controls are off.
    PuxGameCharacterCard* slot = popup->characterSlot->equipSubCard[0];
    // Waits for both conditions, because the button can be interactable while the blocker is still
    // up.
    Until([&] { return slot->btnCard->IsInteractable() && !controller->Blocker->activeSelf(); });
    EXPECT_TRUE(popup->characterList->ScrollLocked());
    EXPECT_FALSE(popup->_btnBack->IsInteractable());
    ASSERT_TRUE(slot->btnCard->Click());
    Frame();

    // The tutorial button lies over the first assistant's row; its tap picks
    // that assistant as the row's own tap would.
    engine::Button* overlay = popup->characterList->tutorialSubFungrelBtn->GetComponent<engine::Button>();
    Until([&] { return overlay->gameObject().activeInHierarchy() && overlay->IsInteractable(); });
    CharacterListSlot* row = popup->characterList->FindCharacterSlot(static_cast<proto::CharacterCode>(1000));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(overlay->transform().parent(), &row->selectBtn->transform());
    ASSERT_TRUE(overlay->Click());
    Frame();
    EXPECT_THAT(sent, Contains(std::make_tuple(proto::GAME_MODE_SINGLE, 1, 1000)));
    // The earlier id 10070 goes out in the same report as this entry's own id.
    EXPECT_THAT(server.reports, Contains(std::vector<std::int32_t>{10070, 10071}));
    EXPECT_THAT(manager->ClearedTutorialEvenIdList(), Contains(10071));

    Until([&] { return popup->_btnBack->IsInteractable() && !controller->Blocker->activeSelf(); });
    // The back button leaves the screen, and its locked list with it.
    const engine::Ref<BuddyCharacterList> list(popup->characterList);
    ASSERT_TRUE(popup->_btnBack->Click());
    Until([&] { return !controller->RunningTask().valid(); });
    // The Ref was taken before the click, because popup must not be read once its screen is gone.
    EXPECT_FALSE(list) << "the buddy screen closed";
    EXPECT_TRUE(info.isClear);
}

}  // namespace
}  // namespace tavor
