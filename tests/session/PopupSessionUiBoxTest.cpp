#include "session/PopupSessionUi.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Text.h"
#include "ui/popup/PopupFixture.h"
#include "ui/popup/TextFixture.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor::test {
namespace {

// A box template with its title and message texts and an OK button.
template <class T>
engine::GameObject* MakeBox(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<T>(), parent);
    go->SetActive(false);
    T* box = go->template AddComponent<T>();
    box->titleObj = engine::GameObject::Create("Title", &go->transform());
    box->titleText = box->titleObj->template AddComponent<engine::Text>();
    box->messageObj = engine::GameObject::Create("Message", &go->transform());
    box->messageText = box->messageObj->template AddComponent<engine::Text>();
    box->okButton = engine::GameObject::Create("ok", &go->transform())->template AddComponent<engine::Button>();
    go->SetActive(true);
    return go;
}

class PopupSessionUiBoxTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        Localization::Destroy();
        InstallBuiltInTextSet();
        AddBuiltInMessages("Base_Common", {{"Notice", "Notice"}});
        AddBuiltInMessages("Popup_Login", {{"Maintenance", "Maintenance!"}, {"MSG_Maintenance", "Back soon"}});
        Error::SetTextLookup(&errorTexts);
        Register<PopupMsgBox>();
        Register<PopupMsgErrorBox>();
        hooks.push_back(PopupHooks::restartGame.Install([this] { ++restarts; }));
    }
    void TearDown() override {
        Error::SetTextLookup(nullptr);
        Localization::Destroy();
        SetTextService(nullptr);
        PopupFixture::TearDown();
    }
    template <class T>
    void Register() {
        engine().resources().RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<T>(),
                                              [](engine::Transform* parent) { return MakeBox<T>(parent); });
    }

    MapErrorTexts errorTexts;
    PopupSessionUi boxes;
    int restarts = 0;
};

TEST_F(PopupSessionUiBoxTest, AMessageBoxOnTheStackTellsWhetherItClosedWithOk) {
    std::vector<SessionBoxResult> closes;
    SessionMessageBox box;
    box.titleLabel = "Maintenance";
    box.titleFile = MS_FILE_TYPE::Popup_Login;
    box.messageLabel = "MSG_Maintenance";
    box.messageFile = MS_FILE_TYPE::Popup_Login;
    box.depth = kPopupDepthOverTheTutorial;
    boxes.ShowMessageBox(box, [&](SessionBoxResult closed) { closes.push_back(closed); });
    Frame();
    PopupMsgBox* shown = Active<PopupMsgBox>();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->messageText->text.find("Back soon"), std::string::npos);
    EXPECT_NE(shown->titleText->text.find("Maintenance!"), std::string::npos);
    ASSERT_FALSE(stack->Handles().empty());
    EXPECT_EQ(stack->Handles().back()->SortingOrder, POPUP_DEPTH::OVER_THE_TUTORIAL);
    shown->okButton->Click();
    Frame();
    EXPECT_EQ(Active<PopupMsgBox>(), nullptr);

    boxes.ShowMessageBox({}, [&](SessionBoxResult closed) { closes.push_back(closed); });
    Frame();
    ASSERT_NE(Active<PopupMsgBox>(), nullptr);
    boxes.RestartGame();  // closes every popup (FORCE) and restarts
    Frame();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(closes, (std::vector<SessionBoxResult>{SessionBoxResult::OK, SessionBoxResult::FORCE}));
}

TEST_F(PopupSessionUiBoxTest, AnErrorBoxShowsTheCodesText) {
    int closed = 0;
    boxes.ShowErrorBox(Error(proto::INVALID_RESPONSE), kPopupDepthDefault, [&](SessionBoxResult) { ++closed; });
    Frame();
    PopupMsgErrorBox* shown = Active<PopupMsgErrorBox>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->errorCode(), proto::INVALID_RESPONSE);
    ASSERT_FALSE(stack->Handles().empty());
    EXPECT_EQ(stack->Handles().back()->SortingOrder, POPUP_DEPTH::DEFAULT);
    shown->okButton->Click();
    Frame();
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace tavor::test
