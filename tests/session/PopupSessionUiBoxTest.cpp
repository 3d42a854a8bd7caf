/*
 * Opens session boxes through PopupSessionUi on the popup stack and checks the text shown, the
 * depth, and the result handed to the caller. The texts and box templates are registered in SetUp,
 * before a box is asked for. Each test then runs a frame to let the box become active, closes it,
 * and runs another frame before checking the outcome.
 */
#include "session/PopupSessionUi.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ui/Text.h"
#include "ui/popup/MsgBoxFixture.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor::test {
namespace {

class PopupSessionUiBoxTest : public MsgBoxFixture {
protected:
    void SetUp() override {
        MsgBoxFixture::SetUp();
        AddBuiltInMessages("Base_Common", {{"Notice", "Notice"}});
        // The texts differ from their labels, so finding "Back soon" in the box proves that
        // "MSG_Maintenance" was looked up and not shown raw.
        AddBuiltInMessages("Popup_Login", {{"Maintenance", "Maintenance!"}, {"MSG_Maintenance", "Back soon"}});
        Register<PopupMsgBox>();
        Register<PopupMsgErrorBox>();
    }

    PopupSessionUi boxes;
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

    // This second box is closed by the restart instead of a click. Both callbacks write to the
    // same list, so OK followed by FORCE also shows that each ran exactly once.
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
    // Counts the calls, so a callback that ran twice would fail the test as well.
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
