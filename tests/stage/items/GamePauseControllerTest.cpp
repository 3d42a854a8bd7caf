/*
 * Opens and closes popups by name on a real popup stack and checks what GamePauseController makes
 * of it: the GamePause messages sent to the server and the state of the game. The stack, the
 * server and the session come from ItemsFixture, and Pauses() lists the messages in order, true
 * for a pause and false for a resume. The tests rest on the pairing of the two: a resume is due
 * only for a pause that was sent, and only once the last pausing popup is closed.
 */
#include "stage/items/GamePauseController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/items/ItemsFixture.h"

namespace tavor::test {
namespace {

class GamePauseControllerTest : public ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        controller = engine().CreateObject("Pause")->AddComponent<GamePauseController>();
        controller->SetServices({playInfo.get(), &server, stack});
        Frame();
        SetState(GameState::Play);
    }
    void Open(const std::string& name) {
        stack->Open(name);
        Frame();
        ASSERT_NE(stack->GetActivePopup(name), nullptr) << name;
    }
    void Close(const std::string& name) {
        stack->Close(name);
        Frame();
    }

    GamePauseController* controller = nullptr;
};

TEST_F(GamePauseControllerTest, EachPausingPopupPausesAndItsCloseResumes) {
    for (const std::string name :
         {"PopupMsgBox", "PopupMsgErrorBox", "PopupPauseMenu", "PopupShop", "PopupActiveItemScene"}) {
        SCOPED_TRACE(name);
        // The messages pile up over the loop, so each round looks only at its own two: the first
        // at 0 and 1, the second at 2 and 3.
        const auto before = Pauses().size();
        Open(name);
        EXPECT_EQ(State(), GameState::Pause);
        Close(name);
        const auto sent = Pauses();
        ASSERT_EQ(sent.size(), before + 2);
        EXPECT_TRUE(sent[before]);
        EXPECT_FALSE(sent[before + 1]);
        EXPECT_EQ(State(), GameState::Play);
    }
}

TEST_F(GamePauseControllerTest, AShopOverThePauseMenuSendsNothing) {
    Open("PopupPauseMenu");
    Open("PopupShop");
    Close("PopupShop");
    // The menu below still holds the pause, so closing the shop may not resume.
    EXPECT_EQ(Pauses(), (std::vector<bool>{true}));
    EXPECT_EQ(State(), GameState::Pause);
    Close("PopupPauseMenu");
    EXPECT_EQ(Pauses(), (std::vector<bool>{true, false}));
    EXPECT_EQ(State(), GameState::Play);
}

TEST_F(GamePauseControllerTest, ABoxOutsidePlaySendsNothingAndLeavesTheState) {
    SetState(GameState::CountDown);
    Open("PopupMsgBox");
    EXPECT_EQ(State(), GameState::CountDown);
    Close("PopupMsgBox");
    // No pause went out on opening, so the close owes no resume.
    EXPECT_TRUE(Pauses().empty());
    EXPECT_EQ(State(), GameState::CountDown);
    EXPECT_FALSE(controller->PauseOutstanding());
}

TEST_F(GamePauseControllerTest, ADerivedBoxNeitherPausesNorResumes) {
    Open("PopupMsgNetworkErrorBox");
    EXPECT_EQ(State(), GameState::Play);
    EXPECT_TRUE(Pauses().empty());
    // The derived box still open does not hold the pause.
    Open("PopupPauseMenu");
    Close("PopupPauseMenu");
    EXPECT_EQ(Pauses(), (std::vector<bool>{true, false}));
    Close("PopupMsgNetworkErrorBox");
    EXPECT_EQ(Pauses(), (std::vector<bool>{true, false}));
    EXPECT_EQ(State(), GameState::Play);
}

TEST_F(GamePauseControllerTest, AGameEndedBehindABoxIsResumedButKeepsItsState) {
    Open("PopupMsgBox");
    // The pause is already sent, so the server still gets its resume, but the state is put back to
    // Play only from Pause.
    SetState(GameState::GameEnd);
    Close("PopupMsgBox");
    EXPECT_EQ(Pauses(), (std::vector<bool>{true, false}));
    EXPECT_EQ(State(), GameState::GameEnd);
}

TEST_F(GamePauseControllerTest, NothingIsHeardOnceTheControllerIsGone) {
    engine().Destroy(&controller->gameObject());
    // Gives the destruction a frame to take effect before popups open; `controller` must not be
    // used from here on.
    Frame();
    Open("PopupMsgBox");
    Close("PopupMsgBox");
    EXPECT_TRUE(Pauses().empty());
    EXPECT_EQ(State(), GameState::Play);
}

}  // namespace
}  // namespace tavor::test
