// The review prompt over the real preference store and recorded services:
// its phases and texts, what each answer records and how it closes, the
// once-only reservation of a skip, and the lobby's wait ending on any close.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "settings/review/PopupAppReview.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

// The prompt finds its services through a static holder, and the lambdas set here capture the
// fixture, so TearDown has to clear the holder before the fixture goes away.
class AppReviewTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Preferences are static and would carry over from one test to the next, so they are wiped
        // both before and after each test.
        AdvancedPlayerPrefs::DeleteAll();
        AppReviewServices s{.sounds = sounds, .texts = texts};
        s.openStoreReview = [this] { ++storeOpened; };
        s.openFeedback = [this] { ++feedbackOpened; };
        // Counts the call and also stores a date, so a later prompt in the same test runs with a
        // reservation in the preferences.
        s.reserveNext = [this] {
            ++reserved;
            AdvancedPlayerPrefs::SetString(PrefKeys::MARKET_REVIEW_NEXT_DATE, "2027-01-07T03:00:00Z");
        };
        s.setWaiting = [this](bool on) { waiting = on; };
        AppReviewServices::Set(std::move(s));
        // The builder gives the popup the buttons and labels it works on, since no prefab is
        // loaded. The helper lambdas hold root by reference and are used only inside this call.
        RegisterPopup<PopupAppReview>({}, [](PopupAppReview& p) {
            engine::Transform& root = p.gameObject().transform();
            auto button = [&root](const char* name) {
                return engine::GameObject::Create(name, &root)->AddComponent<engine::Button>();
            };
            auto label = [&root](const char* name) {
                return engine::GameObject::Create(name, &root)->AddComponent<engine::Text>();
            };
            p.btnOk = button("Ok");
            p.btnCancel = button("Cancel");
            p.btnSkip = button("Skip");
            p.txtMessage = label("Message");
            p.txtOk = label("OkText");
            p.txtCancel = label("CancelText");
        });
    }
    void TearDown() override {
        AppReviewServices::Clear();
        AdvancedPlayerPrefs::DeleteAll();
        PopupFixture::TearDown();
    }
    // Opens the prompt as the lobby does and records how it closes.
    PopupAppReview* Show() {
        result.reset();
        // Opening goes through the prompt's own entry point and not the popup stack, so its side
        // effects, the cleared first flag and the wait, are tested too.
        AppReviewPrompt::Show();
        Frame();
        PopupAppReview* p = Active<PopupAppReview>();
        // The handle is kept because the result is read after the popup is no longer active.
        if (p) handle = stack->GetPopupHandle(p);
        return p;
    }
    // Runs eight frames so that the close can finish. A popup still active, or a missing handle,
    // gives nullopt, which makes the comparison with an expected result fail.
    std::optional<POPUP_RESULT_ID> Closed() {
        Frame(8);
        return Active<PopupAppReview>() == nullptr && handle ? handle->ResultId() : std::nullopt;
    }
    // Searches for a part of the text, so a test fixes which label was used and not what surrounds
    // it.
    static bool Has(const engine::Text* text, const char* label) {
        return text->text.find(label) != std::string::npos;
    }
    // A missing key reads as false, so wiped preferences mean not done.
    static bool Done() { return AdvancedPlayerPrefs::GetBool(PrefKeys::MARKET_REVIEW_DONE, false); }

    RecordingSounds sounds;
    RecordingTexts texts;
    int storeOpened = 0;
    int feedbackOpened = 0;
    int reserved = 0;
    bool waiting = false;
    std::optional<POPUP_RESULT_ID> result;
    std::shared_ptr<PopupHandle> handle;
};

TEST_F(AppReviewTest, OpeningClearsTheFirstPromptHoldsTheWaitAndAsksFirst) {
    PopupAppReview* p = Show();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(waiting);
    // The default is true, so reading false proves that the key was written.
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(PrefKeys::MARKET_REVIEW_FIRST, true));
    EXPECT_EQ(sounds.played, (std::vector<RecordingSounds::Played>{
                                 {"SFX_Button_in01", SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}}));
    EXPECT_EQ(p->Phase(), PopupAppReview::EReviewPhase::InduceReview);
    EXPECT_TRUE(Has(p->txtMessage.Get(), "Popup_AppReview.AppReview_Aos_Main_Desc"));
    EXPECT_TRUE(Has(p->txtOk.Get(), "Popup_AppReview.AppReview_Yes"));
    EXPECT_TRUE(Has(p->txtCancel.Get(), "Popup_AppReview.AppReview_No"));
    // Skip is hidden at the first question and appears with the second.
    EXPECT_FALSE(p->btnSkip->gameObject().activeSelf());
}

TEST_F(AppReviewTest, EachAnswerRecordsTheChoiceAndClosesWithExit) {
    struct Case {
        const char* name;
        bool firstYes;   // the first question answered yes (store) or no (feedback)
        bool secondOk;   // the second question's OK, else its cancel
        PopupAppReview::EReviewPhase second;
        const char* message;
        int store, feedback;
    };
    // The last two numbers are the expected calls to the store and to the feedback page. For "no
    // then ok", Cancel leads to the Feedback phase and OK there opens feedback, giving 0 and 1; a
    // cancel at the second question opens neither.
    const Case cases[] = {
        {"yes then ok", true, true, PopupAppReview::EReviewPhase::StoreReview, "AppReview_Aos_Yes_Desc", 1, 0},
        {"yes then cancel", true, false, PopupAppReview::EReviewPhase::StoreReview, "AppReview_Aos_Yes_Desc", 0, 0},
        {"no then ok", false, true, PopupAppReview::EReviewPhase::Feedback, "AppReview_Aos_No_Desc", 0, 1},
        {"no then cancel", false, false, PopupAppReview::EReviewPhase::Feedback, "AppReview_Aos_No_Desc", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before leaves the done flag set and its counters raised; without this reset the
        // check that the first answer alone records nothing would fail.
        AdvancedPlayerPrefs::DeleteAll();
        storeOpened = feedbackOpened = 0;
        PopupAppReview* p = Show();
        ASSERT_NE(p, nullptr);
        (c.firstYes ? p->btnOk : p->btnCancel)->Click();
        // The second question replaces the first in the same popup, at once and without a frame in
        // between.
        EXPECT_EQ(p->Phase(), c.second);
        EXPECT_TRUE(Has(p->txtMessage.Get(), c.message));
        EXPECT_TRUE(p->btnSkip->gameObject().activeSelf());
        EXPECT_FALSE(Done());
        (c.secondOk ? p->btnOk : p->btnCancel)->Click();
        // The flag is already set by the click, before any frame of the close runs, and a cancel
        // at the second question sets it as well.
        EXPECT_TRUE(Done());
        EXPECT_EQ(Closed(), POPUP_RESULT_ID::EXIT);
        EXPECT_EQ(storeOpened, c.store);
        EXPECT_EQ(feedbackOpened, c.feedback);
        EXPECT_FALSE(waiting);
        EXPECT_FALSE(stack->IsBlocking());
    }
}

TEST_F(AppReviewTest, TheFirstSkipReservesOnceAndTheSecondEndsThePrompt) {
    PopupAppReview* p = Show();
    ASSERT_NE(p, nullptr);
    // The first question has no skip button, so it must be answered before skipping.
    p->btnOk->Click();
    p->btnSkip->Click();
    EXPECT_EQ(Closed(), POPUP_RESULT_ID::CANCEL);
    EXPECT_EQ(reserved, 1);
    EXPECT_FALSE(Done());
    EXPECT_FALSE(waiting);

    // The preferences are deliberately not wiped between the two rounds: the second skip depends
    // on what the first one left behind.
    p = Show();
    ASSERT_NE(p, nullptr);
    p->btnCancel->Click();
    p->btnSkip->Click();
    EXPECT_EQ(Closed(), POPUP_RESULT_ID::CANCEL);
    // The count stays at 1: the second skip makes no new reservation and sets the done flag
    // instead. The rounds skip from different phases, store review and then feedback, and both
    // close with CANCEL.
    EXPECT_EQ(reserved, 1);
    EXPECT_TRUE(Done());
}

TEST_F(AppReviewTest, TheBackKeyOrAForcedCloseAlsoEndsTheLobbysWait) {
    ASSERT_NE(Show(), nullptr);
    ASSERT_TRUE(waiting);
    // No button is pressed here, so the wait has to end with the close itself and not in a click
    // handler.
    stack->ForceClose(PopupNameOf<PopupAppReview>());
    Frame(3);
    EXPECT_FALSE(waiting);

    ASSERT_NE(Show(), nullptr);
    ASSERT_TRUE(waiting);
    // The guard time is divided by the 0.1 second frame. The cast drops any fraction, and the two
    // extra frames make sure the guard is over before the back key is sent.
    Frame(static_cast<int>(PopupManager::BackKeyGuardSeconds / 0.1) + 2);  // past the stack's guard
    EXPECT_TRUE(stack->OnBackButtonClicked());
    EXPECT_EQ(Closed(), POPUP_RESULT_ID::BACK);
    EXPECT_FALSE(waiting);
}

}  // namespace
}  // namespace tavor::test
