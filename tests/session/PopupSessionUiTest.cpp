// The session's boxes and blocker on the real popup stack: the time-out box
// of the request API opens as an error box over the tutorial, its OK restarts
// the game through the stack's restart, and the blocker is shown and taken
// down by the stack's counted shares.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "User.pb.h"
#include "session/BrisaNet.h"
#include "session/PopupSessionUi.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor::test {
namespace {

namespace game = com::ostrum::brisa::kvend::common::model::protocol;

// Makes a named child under the parent and puts a text on it; the engine's object tree holds it,
// and the caller just gets a pointer.
engine::Text* Label(engine::GameObject& parent, const std::string& name) {
    auto* text = engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Text>();
    text->fontSize = 30;
    return text;
}

// The error box's built-in template: title, message, an OK button, the frame
// and the code line.
engine::GameObject* BuildErrorBox(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupMsgErrorBox>(), parent);
    // Stays inactive until the fields below are wired, so that nothing the box does on activation
    // meets an unset one.
    go->SetActive(false);
    auto* box = go->AddComponent<PopupMsgErrorBox>();
    auto* title = engine::GameObject::Create("Title", &go->transform());
    box->titleObj = title;
    box->titleText = Label(*title, "TitleText");
    auto* message = engine::GameObject::Create("Message", &go->transform());
    box->messageObj = message;
    box->messageText = Label(*message, "MessageText");
    auto* ok = engine::GameObject::Create("ok", &go->transform());
    box->okButton = ok->AddComponent<engine::Button>();
    box->okText = Label(*ok, "Label");
    auto* frame = engine::GameObject::Create("Frame", &go->transform());
    box->parent = frame->AddComponent<engine::RectTransform>();
    box->errorCodeText = Label(*go, "Code");
    go->SetActive(true);
    return go;
}

// Puts the real popup stack under the facade and replaces just its surroundings: preferences,
// bundle loading and the game restart, which is counted instead of carried out.
class PopupSessionUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        // Held in memory, so a run neither reads nor leaves behind stored preferences.
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        // Reports the bundle loader as ready at once, as no bundles are loaded here.
        hooks.push_back(PopupHooks::bundleLoaderReady.Install([] { return true; }));
        hooks.push_back(PopupHooks::restartGame.Install([this] { ++restarts; }));
        // The key is the built-in folder followed by the popup's name. It has to be registered
        // before a box is opened, since the stack builds the box from this template.
        engine::Engine::Instance().resources().RegisterTemplate(
            std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupMsgErrorBox>(), BuildErrorBox);
        stack = PopupManager::Inst();
        ASSERT_NE(stack, nullptr);
        net = BrisaNet::Inst();
        BrisaNetServices services;
        // No account or socket is supplied, and no test here logs in; the refused request below
        // relies on that.
        services.ui = &ui;
        net->SetServices(std::move(services));
        engine::Engine::Instance().RunFrames(1);
    }
    void TearDown() override {
        // The engine ends while the hooks are still installed, so popup code running during the
        // reset still finds them. The hooks capture this fixture and must be gone before it is.
        engine::Engine::ResetForTests();
        hooks.clear();
        platform::SetPreferences(nullptr);
    }

    PopupSessionUi ui;
    std::vector<engine::Subscription> hooks;
    PopupManager* stack = nullptr;
    BrisaNet* net = nullptr;
    int restarts = 0;
};

TEST_F(PopupSessionUiTest, TheTimeOutBoxRestartsTheGameOnOk) {
    // Despite its name this does not restart at once: it opens the box, and the restart waits for
    // OK. That is why `restarts` is still 0 further down.
    net->User().RestartGame(Skarn::Defines::ErrorCode::TIMEOUT);
    engine::Engine::Instance().RunFrames(2, 0.1);
    auto* box = stack->GetActivePopup<PopupMsgErrorBox>();
    ASSERT_NE(box, nullptr) << "no error box opened";
    EXPECT_EQ(box->errorCode(), ErrorCode::TIMEOUT);
    auto handle = stack->GetPopupHandle(box);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->SortingOrder, POPUP_DEPTH::OVER_THE_TUTORIAL);
    EXPECT_TRUE(handle->Dimmed);
    EXPECT_EQ(restarts, 0);
    box->OnOkButtonClicked();
    engine::Engine::Instance().RunFrames(2, 0.1);
    EXPECT_EQ(restarts, 1);
}

// Shows and hides the blocker once by hand first, so that the later "not blocking" result comes
// from a stack known to report blocking.
TEST_F(PopupSessionUiTest, ARefusedBlockingRequestGivesTheBlockerBack) {
    ui.ShowBlocker();
    EXPECT_TRUE(stack->IsBlocking());
    ui.HideBlocker();
    EXPECT_FALSE(stack->IsBlocking());

    // No game login yet: the request cannot go.
    bool answered = false;
    // The final `true` asks for the blocker during the request. `answered` becomes true just for
    // an empty result, so a reply with a value would fail the test.
    net->User().Request<game::EditNicknameRes>(
        game::EditNicknameReq(), [&](std::optional<game::EditNicknameRes> res) { answered = !res; }, true);
    // Checked before another frame runs: the blocker must be gone as soon as the call returns,
    // while the callback is given one frame to arrive.
    EXPECT_FALSE(stack->IsBlocking()) << "the screen was left frozen";
    engine::Engine::Instance().RunFrames(1);
    EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace tavor::test
