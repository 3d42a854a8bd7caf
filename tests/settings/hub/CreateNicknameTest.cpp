// The simple nickname panel: its start state, the field cleared when it is
// selected (and only then), the placeholder following the focus, and the
// previous button clearing the explanation and the profile panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "settings/hub/CreateNickname.h"

namespace tavor::test {
namespace {

// Runs the panel alone in the engine, without a popup stack. The engine is a singleton, so it is
// reset before and after each test to leave no objects behind.
class CreateNicknameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::GameObject* root = engine::GameObject::Create("CreateNickname");
        // The root stays inactive until every field is wired, so that the panel starts with all
        // its references set when the root is activated below.
        root->SetActive(false);
        panel = root->AddComponent<CreateNickname>();
        const auto child = [root](const char* name) { return engine::GameObject::Create(name, &root->transform()); };
        panel->nickname = child("Nickname")->AddComponent<engine::Text>();
        panel->explain = child("Explain")->AddComponent<engine::Text>();
        // Given a text on purpose, so that the start test can see it being cleared.
        panel->explain->text = "explained";
        panel->okButton = child("Ok")->AddComponent<engine::Button>();
        panel->nextButton = child("Next")->AddComponent<engine::Button>();
        panel->prevButton = child("Prev")->AddComponent<engine::Button>();
        panel->profileObj = child("Profile");
        panel->nicknameInput = child("Input")->AddComponent<engine::InputField>();
        // Sets the text without a change notification, and gives the field something to lose when
        // it is selected.
        panel->nicknameInput->SetTextWithoutNotify("Typed");
        panel->nicknamePlaceholder = child("Placeholder");
        panel->firstThumbNail = child("FirstThumbnail")->AddComponent<engine::Toggle>();
        root->SetActive(true);
        Frame();
    }
    void TearDown() override { engine::Engine::ResetForTests(); }
    static void Frame() { engine::Engine::Instance().RunFrames(1, 0.1); }

    CreateNickname* panel = nullptr;
};

TEST_F(CreateNicknameTest, StartsWithTheProfileHiddenNoExplanationAndTheFirstThumbnailOn) {
    EXPECT_FALSE(panel->profileObj->activeSelf());
    EXPECT_EQ(panel->explain->text, "");
    EXPECT_TRUE(panel->firstThumbNail->isOn());
    EXPECT_TRUE(panel->nicknamePlaceholder->activeSelf()) << "no focus: the placeholder shows";
    EXPECT_EQ(panel->nicknameInput->text(), "Typed") << "nothing cleared before a selection";
}

TEST_F(CreateNicknameTest, SelectingTheFieldClearsItOnceAndThePlaceholderFollowsTheFocus) {
    panel->nicknameInput->SetFocus(true);
    // The panel notices a focus change during a frame, so each SetFocus is followed by one before
    // anything is checked.
    Frame();
    EXPECT_EQ(panel->nicknameInput->text(), "");
    EXPECT_FALSE(panel->nicknamePlaceholder->activeSelf());

    // Typing while it keeps the focus is not cleared again.
    panel->nicknameInput->SetText("Mika");
    // The field is cleared on the change from unfocused to focused, not for as long as the focus
    // lasts, or each frame would wipe what the player types.
    Frame();
    EXPECT_EQ(panel->nicknameInput->text(), "Mika");

    panel->nicknameInput->SetFocus(false);
    Frame();
    EXPECT_EQ(panel->nicknameInput->text(), "Mika");
    // The placeholder shows although the field holds "Mika": it follows the focus and not whether
    // the field is empty.
    EXPECT_TRUE(panel->nicknamePlaceholder->activeSelf());

    // Selected again: cleared again.
    panel->nicknameInput->SetFocus(true);
    Frame();
    EXPECT_EQ(panel->nicknameInput->text(), "");
}

TEST_F(CreateNicknameTest, PrevClearsTheExplanationAndHidesTheProfileWhileNextAndOkChangeNothing) {
    panel->explain->text = "A name for you";
    panel->profileObj->SetActive(true);
    // The result of Click is asserted so that an ignored click cannot pass for a button that
    // changes nothing.
    ASSERT_TRUE(panel->nextButton->Click());
    ASSERT_TRUE(panel->okButton->Click());
    EXPECT_EQ(panel->explain->text, "A name for you");
    EXPECT_TRUE(panel->profileObj->activeSelf());
    EXPECT_EQ(panel->nicknameInput->text(), "Typed");

    // Takes effect within the click, with no frame run before the checks.
    ASSERT_TRUE(panel->prevButton->Click());
    EXPECT_EQ(panel->explain->text, "");
    EXPECT_FALSE(panel->profileObj->activeSelf());
}

}  // namespace
}  // namespace tavor::test
