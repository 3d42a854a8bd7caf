/*
 * Tests the message boxes and the flows built on them: texts, button styles, error codes,
 * quitting, login refusals and the asset restart box. Most tests fill an Args value, open a box
 * through OpenBox and then press a button or the back key. The effects are read from `results`,
 * filled by the close callbacks, and from the counters for quits and restarts, which hooks raise
 * in place of the real actions. A frame has to run after a close before its result is there.
 */
#include "ui/popup/msgbox/PopupMsgBox.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popup/GameRestart.h"
#include "ui/popup/MsgBoxFixture.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "ui/popup/login/LoginRefusal.h"
#include "ui/popup/msgbox/PopupAssetBundleErrorUi.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor::test {
namespace {

class PopupMsgBoxTest : public MsgBoxFixture {
protected:
    void SetUp() override {
        MsgBoxFixture::SetUp();
        // Small tables with texts unlike their keys, such as "Okay" for OK and "Nope" for Cancel,
        // so a check can tell a looked-up text from a raw key.
        AddBuiltInMessages("Base_Common", {{"Notice", "Notice!"}, {"OK", "Okay"}, {"Cancel", "Nope"}});
        AddBuiltInMessages("Base_Error", {{"ErrorCode_CodeFormat", "Code {0}"}});
        AddBuiltInMessages("Scene_Lobby", {{"ApplicationQuit", "Quit the game?"}});
        AddBuiltInMessages("Popup_Login", {{"Maintenance", "Under maintenance"}});
        Register<PopupMsgBox>();
        Register<PopupMsgErrorBox>();
        Register<PopupMsgNetworkErrorBox>();
        // Counts quit requests instead of ending the process. The fixture drops the hook with the
        // others.
        hooks.push_back(PopupHooks::applicationQuit.Install([this] { ++quits; }));
    }
    template <class T>
    T* OpenBox(PopupMsgBox::Args args, POPUP_DEPTH depth = POPUP_DEPTH::DEFAULT) {
        // Every box opened here appends its result to the shared `results`, in the order in which
        // the callbacks run. The pointer returned is that of the active popup after one frame and
        // is null if no T came up.
        stack->Open<T>(std::move(args), [this](PopupHandle& h) { results.push_back(h.ResultId()); }, true, depth);
        Frame();
        return Active<T>();
    }
    // Which of ok, cancel, exit show.
    static std::vector<bool> Buttons(const PopupMsgBox& box) {
        return {box.okButton->gameObject().activeSelf(), box.cancelButton->gameObject().activeSelf(),
                box.exitButton->gameObject().activeSelf()};
    }
    static PopupMsgBox::Args WithError(ErrorCode code) {
        PopupMsgBox::Args args;
        args.Error = Error(code);
        return args;
    }

    std::vector<std::optional<POPUP_RESULT_ID>> results;
    int quits = 0;
};

TEST_F(PopupMsgBoxTest, AnErrorSetsTheMessageAndOnlyTheOkButton) {
    errorTexts.texts["DuplicatedLogin"] = "Logged in elsewhere";
    PopupMsgBox::Args args = WithError(ErrorCode::NOT_ENOUGH_COIN);
    // The next three settings contradict the error on purpose. The box must ignore them and show
    // its single ok button, the error's own message and the default label.
    args.Style = PopupMsgBox::Style::OkCancel;
    args.Message = "ignored";
    args.OkButtonText = "ignored too";
    PopupMsgBox* box = OpenBox<PopupMsgBox>(args);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Buttons(*box), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(box->messageText->text, Error(ErrorCode::NOT_ENOUGH_COIN).Message());
    EXPECT_EQ(box->okText->text, "Okay");
    EXPECT_EQ(box->titleText->text, "Notice!");
    EXPECT_FALSE(box->messageCostText->gameObject().activeSelf());
}

TEST_F(PopupMsgBoxTest, TitleTexts) {
    PopupMsgBox* box = OpenBox<PopupMsgBox>({});
    ASSERT_NE(box, nullptr);
    // The file decides how a title is read: None takes it as it stands, a named file looks it up
    // as a key, and MAX gives the default notice. An empty title gives the default with either of
    // the first two.
    struct Case {
        MS_FILE_TYPE file;
        std::string title;
        std::string expected;
    };
    const Case cases[] = {
        {MS_FILE_TYPE::None, "Maintenance", "Maintenance"},
        {MS_FILE_TYPE::Popup_Login, "Maintenance", "Under maintenance"},
        {MS_FILE_TYPE::MAX, "Maintenance", "Notice!"},
        {MS_FILE_TYPE::None, "", "Notice!"},
        {MS_FILE_TYPE::Popup_Login, "", "Notice!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box->GetTitleText(c.file, c.title), c.expected) << c.title << " in " << static_cast<int>(c.file);
    }
    // SetTitle does not fall back to the default as GetTitleText does: an empty text hides the
    // title object, and a later text shows it again.
    box->SetTitle("");
    EXPECT_FALSE(box->titleObj->activeSelf());
    box->SetTitle("Back");
    EXPECT_TRUE(box->titleObj->activeSelf());
    EXPECT_EQ(box->titleText->text, "Back");
}

TEST_F(PopupMsgBoxTest, MessageTexts) {
    PopupMsgBox::Args none;
    PopupMsgBox* box = OpenBox<PopupMsgBox>(none);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->messageText->text, "template text");  // no message: the template's stays
    const std::string marked = "<size=150%>Big</size>";
    // MAX hands the text back untouched, while None passes it through the rich text conversion.
    // The check that the converted text differs makes sure the two cases are really told apart.
    EXPECT_EQ(box->GetMessage(MS_FILE_TYPE::MAX, marked), marked);
    EXPECT_EQ(box->GetMessage(MS_FILE_TYPE::None, marked), Localization::ConvertToRichText(marked, 30));
    EXPECT_NE(box->GetMessage(MS_FILE_TYPE::None, marked), marked);
    EXPECT_EQ(box->GetMessage(MS_FILE_TYPE::Scene_Lobby, "ApplicationQuit"), "Quit the game?");
    // An empty key gives an empty message and not an error text.
    EXPECT_EQ(box->GetMessage(MS_FILE_TYPE::Scene_Lobby, ""), "");
}

TEST_F(PopupMsgBoxTest, StylesShowTheirButtonsAndLabels) {
    struct Case {
        PopupMsgBox::Style style;
        std::vector<bool> shown;  // ok, cancel, exit
    };
    const Case cases[] = {
        {PopupMsgBox::Style::Ok, {true, false, false}},
        {PopupMsgBox::Style::OkCancel, {true, true, false}},
        {PopupMsgBox::Style::OkExit, {true, false, true}},
        {PopupMsgBox::Style::OkCancelExit, {true, true, true}},
        {PopupMsgBox::Style::Exit, {false, false, true}},
    };
    for (const Case& c : cases) {
        PopupMsgBox::Args args;
        args.Style = c.style;
        // Set for every style, also for those without a cancel button. The label is written
        // whether or not its button shows, and the ok label falls back to "Okay" because no text
        // is given.
        args.CancelButtonText = "Later";
        PopupMsgBox* box = OpenBox<PopupMsgBox>(args);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Buttons(*box), c.shown) << static_cast<int>(c.style);
        EXPECT_EQ(box->okText->text, "Okay");
        EXPECT_EQ(box->cancelText->text, "Later");
        // Each box is closed and a frame run before the next round, so that Active finds the box
        // of the current style.
        box->Close(POPUP_RESULT_ID::NONE);
        Frame();
    }
    // An unknown style leaves the buttons as the box had them.
    PopupMsgBox::Args odd;
    // The cast gives a value outside the styles in the table above.
    odd.Style = static_cast<PopupMsgBox::Style>(9);
    PopupMsgBox* box = OpenBox<PopupMsgBox>(odd);
    EXPECT_EQ(Buttons(*box), (std::vector<bool>{false, false, true}));
}

TEST_F(PopupMsgBoxTest, ButtonsAndBackKeyGiveTheirResults) {
    PopupMsgBox::Args args;
    args.Style = PopupMsgBox::Style::OkCancel;
    // A frame after each click lets the callback run, which fixes the order of the results
    // compared at the end.
    OpenBox<PopupMsgBox>(args)->cancelButton->Click();
    Frame();
    OpenBox<PopupMsgBox>(args)->okButton->Click();
    Frame();
    args.Style = PopupMsgBox::Style::Exit;
    OpenBox<PopupMsgBox>(args);
    // With the frame in OpenBox this makes 1.1 s, past the second in which the stack swallows the
    // back key. Exit is the only button showing, so the key gives EXIT.
    Frame(10);
    EXPECT_TRUE(stack->OnBackButtonClicked());
    Frame();
    EXPECT_EQ(results, (std::vector<std::optional<POPUP_RESULT_ID>>{POPUP_RESULT_ID::CANCEL, POPUP_RESULT_ID::OK,
                                                                     POPUP_RESULT_ID::EXIT}));
}

TEST_F(PopupMsgBoxTest, ErrorBoxCodeAndFrameHeight) {
    errorTexts.texts["NotEnoughCoin"] = "a";
    PopupMsgErrorBox* box = OpenBox<PopupMsgErrorBox>(WithError(ErrorCode::TIMEOUT));
    ASSERT_NE(box, nullptr);
    // The code is padded to four digits before it goes into the "Code {0}" text: 7 becomes 0007.
    EXPECT_EQ(box->errorCodeText->text, "Code 0007");
    EXPECT_EQ(box->errorCode(), ErrorCode::TIMEOUT);
    const float oneLine = PopupMsgErrorBox::PreferredHeight(*box->messageText);
    // The frame is 400 high plus the height the message needs. The width stays at 600 whatever the
    // message.
    EXPECT_EQ(box->parent->sizeDelta.y, 400.0f + oneLine);
    EXPECT_EQ(box->parent->sizeDelta.x, 600.0f);
    box->okButton->Click();
    Frame();

    // A message of three lines grows the frame by three lines of its font size.
    PopupMsgBox::Args longer;
    longer.Message = "one\ntwo\nthree";
    box = OpenBox<PopupMsgErrorBox>(longer);
    ASSERT_NE(box, nullptr);
    // Three lines of 30 make 90, and the frame becomes 400 + 90 = 490.
    EXPECT_EQ(PopupMsgErrorBox::PreferredHeight(*box->messageText), 90.0f);
    EXPECT_EQ(box->parent->sizeDelta.y, 490.0f);
    // Without an error: 9999, and OK closes normally.
    EXPECT_EQ(box->errorCodeText->text, "Code 9999");
    box->okButton->Click();
    Frame();
    // The 9999 shown for a missing error is not a restart code, so OK is an ordinary close.
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(results.back(), POPUP_RESULT_ID::OK);
}

TEST_F(PopupMsgBoxTest, ErrorBoxOkRestartsExactlyForItsCodes) {
    struct Case {
        int code;
        bool restarts;
    };
    // The restart codes form a list and not a range: 3008 and 3012 lie between codes that restart
    // and do not restart themselves.
    const Case cases[] = {{1000, true},  {1001, true},  {3007, true},  {3009, true},  {3010, true},
                          {3011, true},  {3013, true},  {5002, true},  {3008, false}, {3012, false},
                          {5026, false}, {1002, false}, {9999, false}, {4242, false}};
    for (const Case& c : cases) {
        // Cleared for each code, so the checks below see the effect of this round alone.
        results.clear();
        restarts = 0;
        PopupMsgErrorBox* box = OpenBox<PopupMsgErrorBox>(WithError(static_cast<ErrorCode>(c.code)));
        ASSERT_NE(box, nullptr) << c.code;
        box->okButton->Click();
        Frame();
        EXPECT_EQ(restarts, c.restarts ? 1 : 0) << c.code;
        // A restart closes every popup with FORCE; the opener never sees OK.
        EXPECT_EQ(results, (std::vector<std::optional<POPUP_RESULT_ID>>{c.restarts ? POPUP_RESULT_ID::FORCE
                                                                                     : POPUP_RESULT_ID::OK}))
            << c.code;
        // The stack is empty either way, after the ordinary close as well as after the restart, so
        // the next round starts from nothing.
        EXPECT_TRUE(stack->Handles().empty());
    }
}

TEST_F(PopupMsgBoxTest, TheBackKeyReachesTheRestartThroughOk) {
    OpenBox<PopupMsgBox>({});
    // Opened above a plain box, so the test can see that the restart also closes what lies
    // beneath.
    OpenBox<PopupMsgErrorBox>(WithError(ErrorCode::DUPLICATED_LOGIN), POPUP_DEPTH::OVER_THE_TUTORIAL);
    Frame(10);
    EXPECT_TRUE(stack->OnBackButtonClicked());
    Frame();
    EXPECT_EQ(restarts, 1);
    // Two FORCE results, one for each box. The error box does not report OK although the key
    // pressed its ok button.
    EXPECT_EQ(results, (std::vector<std::optional<POPUP_RESULT_ID>>(2, POPUP_RESULT_ID::FORCE)));
}

TEST_F(PopupMsgBoxTest, RestartWithoutASystemManagerStillClosesEveryPopup) {
    // Takes out every hook of the fixture, the one that counts restarts among them, so nothing
    // answers the restart request.
    hooks.clear();
    OpenBox<PopupMsgBox>({});
    GameRestart::RestartGame();
    // Checked before a frame runs: RestartGame has emptied the stack by the time it returns. Only
    // the callback waits for the next frame.
    EXPECT_TRUE(stack->Handles().empty());
    Frame();
    EXPECT_EQ(results, (std::vector<std::optional<POPUP_RESULT_ID>>{POPUP_RESULT_ID::FORCE}));
}

TEST_F(PopupMsgBoxTest, TheQuitBoxQuitsOnOkOnly) {
    PopupManager::OpenExitPopup();
    Frame();
    PopupMsgBox* box = Active<PopupMsgBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->messageText->text, "Quit the game?");
    EXPECT_EQ(Buttons(*box), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(box->cancelText->text, "Nope");
    box->cancelButton->Click();
    Frame();
    // Cancel closes the box without a quit request. The same counter is read again after OK, so
    // the final 1 comes from that press alone.
    EXPECT_EQ(quits, 0);
    PopupManager::OpenExitPopup();
    Frame();
    Active<PopupMsgBox>()->okButton->Click();
    Frame();
    EXPECT_EQ(quits, 1);
}

TEST_F(PopupMsgBoxTest, NetworkErrorBoxesAreForceClosedByTheirClass) {
    OpenBox<PopupMsgBox>({});
    OpenBox<PopupMsgNetworkErrorBox>({}, POPUP_DEPTH::OVER_THE_TUTORIAL);
    // Only the network error box on top is closed; the plain box beneath it stays.
    stack->ForceClose<PopupMsgNetworkErrorBox>();
    ASSERT_EQ(stack->Handles().size(), 1u);
    EXPECT_NE(Active<PopupMsgBox>(), nullptr);
}

// Simple popups under the names of the two refusal screens. The class name sets the template path,
// so a renamed class would no longer be found by the code that opens the screen.
class PopupUserBanned : public RecordingPopup {};
class PopupDeactivatedHalvernAccount : public RecordingPopup {};

TEST_F(PopupMsgBoxTest, LoginRefusalsOpenTheirScreensAndRestartWhenClosed) {
    RegisterPopup<PopupUserBanned>();
    RegisterPopup<PopupDeactivatedHalvernAccount>();
    LoginRefusal::OnLoginResultError(ErrorCode::NOT_ALLOWED_USER);
    Frame();
    auto banned = stack->GetCurrentPopupHandle();
    ASSERT_NE(banned, nullptr);
    ASSERT_NE(dynamic_cast<PopupUserBanned*>(banned->Popup.Get()), nullptr);
    // The refusal screen opens dimmed and at the default depth, unlike the error box further down,
    // which goes above the tutorial.
    EXPECT_TRUE(banned->Dimmed);
    EXPECT_EQ(banned->SortingOrder, POPUP_DEPTH::DEFAULT);
    // This screen closes with CANCEL and the next with OK. Both restart the game, so the restart
    // hangs on the close and not on its result.
    stack->Close<PopupUserBanned>(POPUP_RESULT_ID::CANCEL);
    Frame();
    EXPECT_EQ(restarts, 1);

    LoginRefusal::OnLoginResultError(ErrorCode::USER_ALREADY_DEACTIVATED);
    Frame();
    auto deactivated = stack->GetCurrentPopupHandle();
    ASSERT_NE(deactivated, nullptr);
    EXPECT_NE(dynamic_cast<PopupDeactivatedHalvernAccount*>(deactivated->Popup.Get()), nullptr);
    deactivated->Popup->Close(POPUP_RESULT_ID::OK);
    Frame();
    // The counter is not reset in this test; each step must add exactly one to it.
    EXPECT_EQ(restarts, 2);

    // Any other code: an error box above the tutorial; OK closes it, the close restarts.
    LoginRefusal::OnLoginResultError(ErrorCode::SERVICE_UNAVAILABLE);
    Frame();
    auto* box = Active<PopupMsgErrorBox>();
    ASSERT_NE(box, nullptr);
    // The box is alone on the stack: 55 + 10 * 0.
    EXPECT_EQ(OrderOf(box), 55);
    EXPECT_EQ(box->errorCodeText->text, "Code 2001");
    box->okButton->Click();
    Frame();
    EXPECT_EQ(restarts, 3);
    // A restart code restarts through the box; its FORCE close does not restart again.
    LoginRefusal::OnLoginResultError(ErrorCode::DB_ERROR);
    Frame();
    Active<PopupMsgErrorBox>()->okButton->Click();
    Frame();
    // Two paths could restart here, the ok button of the box and the close callback of the
    // refusal. The count goes from 3 to 4 and not to 5, so only one of them did.
    EXPECT_EQ(restarts, 4);
    EXPECT_TRUE(stack->Handles().empty());
}

TEST_F(PopupMsgBoxTest, TheAssetRestartBoxIsAnErrorBoxAboveTheTutorial) {
    // The asset utilities keep static state. It is reset before the test so that nothing is left
    // over from an earlier one, and again at the end so that this error UI does not stay
    // installed.
    AssetBundleUtils::ResetForTests();
    AssetBundleUtils::SetErrorUi(std::make_shared<PopupAssetBundleErrorUi>());
    AssetBundleUtils::OpenRestartPopup(ErrorCode::ASSET_BUNDLE_ERROR);
    Frame();
    auto* box = Active<PopupMsgErrorBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(OrderOf(box), 55);
    // The same padding to four digits: 10 becomes 0010.
    EXPECT_EQ(box->errorCodeText->text, "Code 0010");
    EXPECT_TRUE(AssetBundleUtils::IsErrorPopoupOpened());
    box->okButton->Click();
    Frame();
    // The flag is cleared once the box has closed and a frame has run.
    EXPECT_FALSE(AssetBundleUtils::IsErrorPopoupOpened());
    EXPECT_EQ(restarts, 1);
    AssetBundleUtils::ResetForTests();
}

}  // namespace
}  // namespace tavor::test
