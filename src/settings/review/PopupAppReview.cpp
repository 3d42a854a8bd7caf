/*
 * Leads the player through a two-step question and records the outcome in the preferences.
 * `AppReviewPrompt::Show` opens the popup and `OnShow` starts it at `InduceReview`; from there yes
 * moves it to `StoreReview` and no to `Feedback`, and the next click ends it. `phase` decides both
 * the text that `Refresh` shows and what the buttons do. Everything outside the popup is reached
 * through the hooks of the one installed `AppReviewServices`.
 */
#include "settings/review/PopupAppReview.h"

#include <utility>

#include "assets/text/Localization.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "foundation/ServicesSlot.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

ServicesSlot<AppReviewServices>& AppReviewSlot() {
    static ServicesSlot<AppReviewServices> slot;
    return slot;
}

const AppReviewServices* Services() { return AppReviewSlot().Get(); }

void Sound(std::string_view key) {
    if (const AppReviewServices* s = Services()) s->sounds.Effect(key);
}

void SetRich(const engine::Ref<engine::Text>& label, std::string_view key) {
    engine::Text* text = label.Get();
    if (text == nullptr) return;
    const AppReviewServices* s = Services();
    const std::string plain = s ? s->texts.Text(MS_FILE_TYPE::Popup_AppReview, key) : std::string();
    text->text = Localization::ConvertToRichText(plain, text->fontSize);
}

}  // namespace

// `openStoreReview`, `openFeedback` and `reserveNext` are called below with no test for being set,
// and calling an empty `std::function` throws, so they have to be filled before the prompt is
// used.
void AppReviewServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("openStoreReview", openStoreReview)
        .Need("openFeedback", openFeedback)
        .Need("reserveNext", reserveNext)
        .Need("setWaiting", setWaiting);
}

void AppReviewServices::Set(AppReviewServices services) { AppReviewSlot().Install(std::move(services)); }
void AppReviewServices::Clear() { AppReviewSlot().Clear(); }
const AppReviewServices* AppReviewServices::Get() { return Services(); }
void AppReviewServices::DeclareInstalled(RequiredHooks& hooks) { AppReviewSlot().DeclareRequired(hooks, "services"); }

void PopupAppReview::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtMessage = Remap(map, txtMessage);
    btnCancel = Remap(map, btnCancel);
    btnOk = Remap(map, btnOk);
    btnSkip = Remap(map, btnSkip);
    txtCancel = Remap(map, txtCancel);
    txtOk = Remap(map, txtOk);
}

void PopupAppReview::OnAwake() {
    _clicks.On(btnOk, [this] { OnClickOk(); });
    _clicks.On(btnCancel, [this] { OnClickCancel(); });
    _clicks.On(btnSkip, [this] { OnClickSkip(); });
}

// `phase` is reset on every showing, so a popup shown again starts at the first question.
// MARKET_REVIEW_FIRST turns false as soon as the prompt appears, whatever the answer will be.
void PopupAppReview::OnShow(const PopupParam&) {
    AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_FIRST, false);
    phase = EReviewPhase::InduceReview;
    Refresh();
}

void PopupAppReview::Refresh() {
    SetRich(txtMessage, phase == EReviewPhase::InduceReview  ? "AppReview_Aos_Main_Desc"
                        : phase == EReviewPhase::StoreReview ? "AppReview_Aos_Yes_Desc"
                                                             : "AppReview_Aos_No_Desc");
    SetRich(txtCancel, "AppReview_No");
    SetRich(txtOk, "AppReview_Yes");
    // Skip is offered only after the first answer, so the first question can be answered only with
    // yes or no.
    if (engine::Button* skip = btnSkip.Get()) skip->gameObject().SetActive(phase != EReviewPhase::InduceReview);
}

void PopupAppReview::OnClickOk() {
    Sound("Click_1");
    switch (phase) {
        case EReviewPhase::InduceReview:
            phase = EReviewPhase::StoreReview;
            Refresh();
            break;
        case EReviewPhase::StoreReview:
            // The blocker goes up before the store opens and `CoCloseAfterStore` takes it down
            // half a second later; the two calls have to stay paired.
            if (PopupManager* stack = PopupManager::Inst()) stack->ShowBlocker();
            if (const AppReviewServices* s = Services()) s->openStoreReview();
            AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_DONE, true);
            StartTask(CoCloseAfterStore());
            break;
        case EReviewPhase::Feedback:
            AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_DONE, true);
            if (const AppReviewServices* s = Services()) s->openFeedback();
            Close(POPUP_RESULT_ID::EXIT);
            break;
    }
}

engine::Task PopupAppReview::CoCloseAfterStore() {
    co_await engine::WaitForSeconds(kStoreCloseSeconds);
    if (PopupManager* stack = PopupManager::Inst()) stack->HideBlocker();
    Close(POPUP_RESULT_ID::EXIT);
}

// A no to the first question only moves on to the feedback question. A no to the second one ends
// the prompt as done without opening either page.
void PopupAppReview::OnClickCancel() {
    Sound("Click_1");
    if (phase == EReviewPhase::InduceReview) {
        phase = EReviewPhase::Feedback;
        Refresh();
        return;
    }
    AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_DONE, true);
    Close(POPUP_RESULT_ID::EXIT);
}

void PopupAppReview::OnClickSkip() {
    // An empty next date means that no skip has been made yet. `reserveNext` then stores a date,
    // which is what sends the next skip into the other branch, where the prompt is marked done.
    if (AdvancedPlayerPrefs::GetString(PrefKeys::MARKET_REVIEW_NEXT_DATE, "").empty()) {
        AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_DONE, false);
        if (const AppReviewServices* s = Services()) s->reserveNext();
    } else {
        AdvancedPlayerPrefs::SetBool(PrefKeys::MARKET_REVIEW_DONE, true);
    }
    Close(POPUP_RESULT_ID::CANCEL);
}

void AppReviewPrompt::Show() {
    const AppReviewServices* s = Services();
    PopupManager* stack = PopupManager::Inst();
    // Checked before the wait begins: the popup's close callback is what ends the wait, so a wait
    // begun without a popup would not be lifted from here.
    if (stack == nullptr || s == nullptr || !s->setWaiting) return;
    s->setWaiting(true);
    stack->ForceClose(PopupNameOf<PopupAppReview>());
    Sound("SFX_Button_in01");
    // Any close ends the lobby's wait: answers, skip, the back key or a
    // forced close alike.
    stack->Open(
        PopupNameOf<PopupAppReview>(), {},
        [](PopupHandle&) {
            // Looked up again rather than captured, because the services may have been replaced or
            // cleared while the prompt was open.
            const AppReviewServices* now = Services();
            if (now && now->setWaiting) now->setWaiting(false);
        },
        true, POPUP_DEPTH::DEFAULT);
}

}  // namespace tavor
