/*
 * Checks how a popup's cancel, exit and ok buttons and the back key turn into close results. The
 * tests build PopupOwnButtons with a chosen set of buttons, open it on the stack from PopupFixture
 * and read the result in the close callback. That callback runs on a later frame, so a frame
 * follows a close before its result is read.
 */
#include "ui/popup/PopupBase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundPanel.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

// Counts its exit presses; its OK press keeps it open.
class PopupOwnButtons : public RecordingPopup {
public:
    int exits = 0;
    int oks = 0;
    void OnExitButtonClicked() override {
        ++exits;
        PopupBase::OnExitButtonClicked();
    }
    void OnOkButtonClicked() override { ++oks; }
};

class PopupBaseTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // The base set-up resets the engine, so this registration has to come after it.
        SoundPanel::RegisterTemplate(engine().resources(), 1);
    }
    // Opens the popup, presses the back key and returns what the close callback saw, or nullopt if
    // the popup did not close. The 11 frames of 0.1 s make 1.1 s, past the first second in which
    // the stack swallows the key.
    std::optional<POPUP_RESULT_ID> BackKeyResult() {
        std::optional<POPUP_RESULT_ID> result;
        stack->Open<PopupOwnButtons>({}, [&](PopupHandle& h) { result = h.ResultId(); });
        Frame(11);
        EXPECT_TRUE(stack->OnBackButtonClicked());
        Frame();
        return result;
    }
    bool ButtonSoundPlayed() {
        const auto key = AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_COMMON::SFX_Button_Out01);
        return SoundManager::Inst()->soundPanel()->lastPlayedTime().contains(key);
    }
};

TEST_F(PopupBaseTest, BackKeyWithoutButtonsClosesWithBackAndPlaysTheSound) {
    RegisterPopup<PopupOwnButtons>();
    EXPECT_EQ(BackKeyResult(), POPUP_RESULT_ID::BACK);
    EXPECT_TRUE(ButtonSoundPlayed());
}

TEST_F(PopupBaseTest, BackKeySkipsAnInactiveOrDisabledCancelForTheExitOverride) {
    // Each round registers the template again with a different way of making cancel unusable. The
    // expected EXIT also shows that exit goes before ok.
    for (bool hideCancel : {true, false}) {
        RegisterPopup<PopupOwnButtons>({"cancel", "exit", "ok"}, [hideCancel](PopupOwnButtons& p) {
            if (hideCancel) {
                p.cancelButton->gameObject().SetActive(false);
            } else {
                p.cancelButton->interactable = false;
            }
        });
        EXPECT_EQ(BackKeyResult(), POPUP_RESULT_ID::EXIT) << hideCancel;
    }
}

TEST_F(PopupBaseTest, AnOkOverrideWithoutTheBaseKeepsThePopupOpen) {
    RegisterPopup<PopupOwnButtons>({"ok"});
    stack->Open<PopupOwnButtons>();
    Frame(11);
    auto* popup = Active<PopupOwnButtons>();
    ASSERT_NE(popup, nullptr);
    popup->okButton->Click();
    EXPECT_TRUE(stack->OnBackButtonClicked());
    // The click and the back key both end in OnOkButtonClicked, hence two. The key counts as
    // handled although nothing closed.
    EXPECT_EQ(popup->oks, 2);
    EXPECT_EQ(Active<PopupOwnButtons>(), popup);
}

TEST_F(PopupBaseTest, StandardButtonsCloseWithTheirResults) {
    RegisterPopup<PopupOwnButtons>({"cancel", "exit", "ok"});
    std::vector<std::optional<POPUP_RESULT_ID>> results;
    auto record = [&](PopupHandle& h) { results.push_back(h.ResultId()); };
    stack->Open<PopupOwnButtons>({}, record);
    Frame();
    Active<PopupOwnButtons>()->exitButton->Click();
    Frame();
    stack->Open<PopupOwnButtons>({}, record);
    Frame();
    Active<PopupOwnButtons>()->cancelButton->Click();
    Frame();
    EXPECT_EQ(results, (std::vector<std::optional<POPUP_RESULT_ID>>{POPUP_RESULT_ID::EXIT, POPUP_RESULT_ID::CANCEL}));
}

}  // namespace
}  // namespace tavor::test
