// The board's Timeout box on the real popup stack (the board's default when
// no boxes are given).
#include "board/game/PopupBoardBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/game/BoardFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor::test {
namespace {

// Builds the error box that the popup stack asks for by name. The object stays inactive until its
// message and button are in place, so the box is never active half wired.
engine::GameObject* MakeErrorBox(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupMsgErrorBox>(), parent);
    go->SetActive(false);
    auto* box = go->AddComponent<PopupMsgErrorBox>();
    box->messageObj = engine::GameObject::Create("Message", &go->transform());
    box->messageText = box->messageObj->AddComponent<engine::Text>();
    box->okButton = engine::GameObject::Create("ok", &go->transform())->AddComponent<engine::Button>();
    go->SetActive(true);
    return go;
}

// Adds the real popup stack to the board fixture, with a template for the error box, so that boxes
// open as popup objects and not in a recorder.
class PopupBoardBoxesTest : public BoardFixture {
protected:
    void SetUp() override {
        // The base resets the engine, so the template has to be registered after it.
        BoardFixture::SetUp();
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        engine::Engine::Instance().resources().RegisterTemplate(
            std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupMsgErrorBox>(), MakeErrorBox);
        stack = PopupManager::Inst();
        ASSERT_NE(stack, nullptr);
    }
    void TearDown() override {
        // The engine and its objects go first, while the preference store is still in place.
        BoardFixture::TearDown();
        platform::SetPreferences(nullptr);
    }
    PopupMsgErrorBox* Shown() const { return stack->GetActivePopup<PopupMsgErrorBox>(); }

    PopupManager* stack = nullptr;
};

TEST_F(PopupBoardBoxesTest, TheTimeoutBoxOpensOverTheTutorialAndItsOkLeavesForTheLobby) {
    // The base has already wired the board to the recorder; wiring it again without boxes makes it
    // open them on the stack.
    Wire(false);
    Ready(StageMapBuilder(3, 4).Rows({"...", "...", "R..", "..B"}).Build());
    board->SendGameEnd(proto::GAME_END_TYPE_GIVEUP);
    // No answer to the game end comes in. The box is still absent after 745 frames of 0.02 s and
    // is there 15 frames later, which puts the wait at about 15 s.
    Seconds(14.9);
    EXPECT_EQ(Shown(), nullptr);
    Seconds(0.3);
    PopupMsgErrorBox* shown = Shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->errorCode(), proto::TIMEOUT);
    ASSERT_FALSE(stack->Handles().empty());
    EXPECT_EQ(stack->Handles().back()->SortingOrder, POPUP_DEPTH::OVER_THE_TUTORIAL);
    EXPECT_TRUE(stack->Handles().back()->Dimmed);
    // The box alone does not end the game state; that happens only when OK is clicked.
    EXPECT_EQ(playInfo->gameState.Value(), GameState::GameEnd);

    shown->okButton->Click();
    Frames(2);
    EXPECT_EQ(Shown(), nullptr);
    // The recorder must stay empty, which shows that the box really took the way over the stack.
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(playInfo->gameState.Value(), GameState::None);
    EXPECT_EQ(scenes.requested, std::vector<SCENE_TYPE>{SCENE_TYPE::LobbyScene});
}

TEST_F(PopupBoardBoxesTest, ABoxTheStackClosesWithoutAResultReadsAsNone) {
    // Collects every result, so a callback made twice would show up as a second entry.
    std::vector<PopupResult> closes;
    PopupBoardBoxes popupBoxes;
    // Called without a board. The false leaves the box at the default depth and undimmed, unlike
    // the board's own Timeout box above.
    popupBoxes.OpenErrorBox(proto::TIMEOUT, 20, false, [&](PopupResult r) { closes.push_back(r); });
    Frames(1);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(stack->Handles().back()->SortingOrder, POPUP_DEPTH::DEFAULT);
    EXPECT_FALSE(stack->Handles().back()->Dimmed);
    stack->Close<PopupMsgErrorBox>();
    Frames(1);
    EXPECT_EQ(closes, std::vector<PopupResult>{PopupResult::NONE});
}

}  // namespace
}  // namespace tavor::test
