/*
 * Runs the About page: it opens legal texts and small popups, leads account deletion through a
 * chain of confirmations, and recovers unfinished purchases. Deletion moves from popup to popup
 * through OpenStep, each step naming the next, and ends in a request whose answer no longer needs
 * the page. Recovery does depend on the page: a run number and a liveness flag decide whether a
 * late answer still counts, and _recoveryShowsIndicator records whether the page has an indicator
 * to take down. OnDisable ends whatever recovery is still under way.
 */
#include "settings/hub/PopupSettingAbout.h"

#include <any>
#include <utility>

#include "engine/Engine.h"
#include "settings/hub/SettingHubServices.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

using setting_hub::kClick;

using setting_hub::S;

// Asked afresh on each call and empty when the hook is unset, so callers must cope with an empty
// currency.
std::string Currency() { return S().marketCurrency ? S().marketCurrency() : std::string(); }

}  // namespace

// ---- The first confirmation ----

void PopupSettingDeleteUserData::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    txtMessage = Remap(map, txtMessage);
}

void PopupSettingDeleteUserData::OnShow(const PopupParam& param) {
    // With a parameter of another type the label keeps the text it already has.
    if (const auto* args = std::any_cast<Args>(&param)) SetData(args->Message);
}

void PopupSettingDeleteUserData::SetData(const std::string& message) {
    if (engine::Text* label = txtMessage.Get()) label->text = message;
}

// ---- About ----

void PopupSettingAbout::DeclareRequired(RequiredHooks& hooks) const {
    const SettingHubServices& s = S();
    hooks.Need("marketCurrency", s.marketCurrency)
        .Need("isVisibleCommercialLaw", s.isVisibleCommercialLaw)
        .Need("commercialLawTitle", s.commercialLawTitle)
        .Need("openWebPage", s.openWebPage)
        .Need("deactivateAccount", s.deactivateAccount)
        .Need("sendVexaLinkEvent", s.sendVexaLinkEvent)
        .Need("deleteUserData", s.deleteUserData)
        .Need("applicationQuit", s.applicationQuit)
        .Need("resetPendingRecovery", s.resetPendingRecovery)
        .Need("recoverUnprocessedPurchase", s.recoverUnprocessedPurchase)
        .Need("isGameServerReady", s.isGameServerReady)
        .Need("setPurchasePhaseVerify", s.setPurchasePhaseVerify)
        .Need("notifyPurchaseRecovered", s.notifyPurchaseRecovered);
}

void PopupSettingAbout::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    btnUserAgreement = Remap(map, btnUserAgreement);
    btnPrivacyPolicy = Remap(map, btnPrivacyPolicy);
    btnCopyright = Remap(map, btnCopyright);
    btnHealthAndSafety = Remap(map, btnHealthAndSafety);
    btnSharingUsageData = Remap(map, btnSharingUsageData);
    btnDeleteUserData = Remap(map, btnDeleteUserData);
    btnDiamondBalance = Remap(map, btnDiamondBalance);
    btnFundingAct = Remap(map, btnFundingAct);
    btnSpecificCommercialLaw = Remap(map, btnSpecificCommercialLaw);
    txtSpecificCommercialLaw = Remap(map, txtSpecificCommercialLaw);
    btnPurchaseRecovery = Remap(map, btnPurchaseRecovery);
}

// Cleared before the base teardown, so recovery answers that arrive from here on fail
// IsCurrentRecovery.
void PopupSettingAbout::OnDestroy() {
    *_alive = false;
    PopupBase::OnDestroy();
}

void PopupSettingAbout::OpenWeb(int page) {
    // Every page opened here gets the currency, including those whose text may not depend on it.
    if (S().openWebPage) S().openWebPage(static_cast<SettingWebPage>(page), Currency());
    S().Sound(kClick);
}

void PopupSettingAbout::OnAwake() {
    // Clearing first leaves one subscription per button even if this runs again.
    _clicks.Clear();
    _clicks.On(btnUserAgreement, [this] { OpenWeb(static_cast<int>(SettingWebPage::TermsOfService)); });
    _clicks.On(btnPrivacyPolicy, [this] { OpenWeb(static_cast<int>(SettingWebPage::PrivacyPolicy)); });
    _clicks.On(btnCopyright, [this] { OpenWeb(static_cast<int>(SettingWebPage::Copyright)); });
    _clicks.On(btnHealthAndSafety, [this] { OpenWeb(static_cast<int>(SettingWebPage::HealthAndSafety)); });
    _clicks.On(btnFundingAct, [this] { OpenWeb(static_cast<int>(SettingWebPage::PaymentService)); });
    _clicks.On(btnSpecificCommercialLaw, [this] { OpenWeb(static_cast<int>(SettingWebPage::CommercialLaw)); });
    _clicks.On(btnSharingUsageData, [this] { OnClickSharingUsageData(); });
    _clicks.On(btnDeleteUserData, [this] { OnClickDeleteUserData(); });
    _clicks.On(btnDiamondBalance, [this] { OnClickDiamondBalance(); });
    _clicks.On(btnPurchaseRecovery, [this] { OnClickPurchaseRecovery(); });
}

void PopupSettingAbout::OnShow(const PopupParam&) {
    if (S().resetPendingRecovery) S().resetPendingRecovery();
    RefreshStatus();
}

// Stopping the task ends a wait for the game server, but a request already sent cannot be called
// back. DropRecovery handles that case by making its answer out of date, so both calls are needed.
void PopupSettingAbout::OnDisable() {
    if (S().resetPendingRecovery) S().resetPendingRecovery();
    StopRecovery();
    DropRecovery();
}

void PopupSettingAbout::RefreshStatus() {
    const SettingHubServices& s = S();
    const std::string currency = Currency();
    // Shown for exactly "JPY"; any other currency, or an empty one, hides the button.
    if (btnFundingAct) SetObjectActive(&btnFundingAct->gameObject(), currency == "JPY");
    const bool law = s.isVisibleCommercialLaw && s.isVisibleCommercialLaw(currency);
    if (btnSpecificCommercialLaw) SetObjectActive(&btnSpecificCommercialLaw->gameObject(), law);
    // The title is asked for only when its button is visible, so a hidden button keeps its former
    // text.
    if (law && txtSpecificCommercialLaw && s.commercialLawTitle) txtSpecificCommercialLaw->text = s.commercialLawTitle(currency);
}

// Opens one popup of a chain and goes on to `next` only when it closes with OK; any other result
// ends the chain with nothing to undo. The Ref also ends it when this page has gone in the
// meantime.
void PopupSettingAbout::OpenStep(const std::string& name, PopupParam param, void (PopupSettingAbout::*next)()) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    stack->ForceClose(name);
    stack->Open(
        name, std::move(param),
        [next, self = engine::Ref<PopupSettingAbout>(this)](PopupHandle& handle) {
            if (handle.ResultId() != POPUP_RESULT_ID::OK) return;
            if (PopupSettingAbout* popup = self.Get()) (popup->*next)();
        },
        true, POPUP_DEPTH::DEFAULT);
}

void PopupSettingAbout::OnClickSharingUsageData() {
    if (PopupManager* stack = PopupManager::Inst()) {
        stack->ForceClose("PopupSettingSharingData");
        // The empty callback means the page refreshes nothing when this popup closes.
        stack->Open("PopupSettingSharingData", {}, {}, true, POPUP_DEPTH::DEFAULT);
    }
    S().Sound(kClick);
}

void PopupSettingAbout::OnClickDiamondBalance() {
    if (PopupManager* stack = PopupManager::Inst()) {
        stack->ForceClose("PopupDiamondBalance");
        stack->Open("PopupDiamondBalance", {}, {}, true, POPUP_DEPTH::DEFAULT);
    }
    S().Sound(kClick);
}

void PopupSettingAbout::OnClickDeleteUserData() {
    ShowPopupDeleteStoredData();
    S().Sound(kClick);
}

// First of three confirmations: this one, then the warning, then the final popup. Only OK in all
// three reaches Deactivate, so a step added or removed must keep the `next` links unbroken.
void PopupSettingAbout::ShowPopupDeleteStoredData() {
    PopupSettingDeleteUserData::Args args;
    args.Message = S().texts.Text(MS_FILE_TYPE::Popup_Setting, "Setting_Warning_0");
    OpenStep(PopupNameOf<PopupSettingDeleteUserData>(), std::move(args), &PopupSettingAbout::ShowPopupWarnDeleteStoredData);
}

void PopupSettingAbout::ShowPopupWarnDeleteStoredData() {
    OpenStep(PopupNameOf<PopupSettingDeleteUserDataWarning>(), {}, &PopupSettingAbout::ShowPopupConfirmDeleteStoredData);
}

void PopupSettingAbout::ShowPopupConfirmDeleteStoredData() {
    OpenStep(PopupNameOf<PopupConfirmDeleteUserData>(), {}, &PopupSettingAbout::Deactivate);
}

// Nothing is wiped until the deactivation has succeeded: an error shows its box and returns with
// the stored data untouched. The callback captures nothing, so leaving the page does not interrupt
// the steps after the answer.
void PopupSettingAbout::Deactivate() {
    const SettingHubServices& s = S();
    if (!s.deactivateAccount) return;
    s.Indicator(true);
    s.deactivateAccount([](const Error& error) {
        const SettingHubServices& s = S();
        // Lowered before the result is examined, so both the error path and the success path are
        // covered.
        s.Indicator(false);
        if (error.Type() != ErrorCode::NONE) {
            s.ErrorBox(error);
            return;
        }
        if (s.sendVexaLinkEvent) s.sendVexaLinkEvent(false);
        if (s.deleteUserData) s.deleteUserData();
        // The wipe is done: the quit follows even when this page is gone.
        ShowPopupQuitGame();
    });
}

// Called from a callback without `this`, so it must stay static. The popup's result is ignored:
// however the message is closed, the application quits.
void PopupSettingAbout::ShowPopupQuitGame() {
    const SettingHubServices& s = S();
    s.Message(MS_FILE_TYPE::Popup_Setting, {}, s.texts.Text(MS_FILE_TYPE::Popup_Setting, "Setting_ShoutdownApp"),
              [](POPUP_RESULT_ID) {
                  if (S().applicationQuit) S().applicationQuit();
              });
}

// ---- Purchase recovery ----

void PopupSettingAbout::StopRecovery() {
    if (_coPurchaseRecovery.valid()) StopTask(_coPurchaseRecovery);
    _coPurchaseRecovery = {};
}

// A recovery under way when the page goes takes its indicator with it (the
// hub would keep swallowing the back key under it), and its later answers
// reach nobody: the platform SDK keeps what was not delivered for the next
// recovery.
void PopupSettingAbout::DropRecovery() {
    // Answers carry the run they were started with. If a click made the run 5, this makes it 6,
    // and the answer for 5 no longer matches and is dropped.
    ++_recoveryRun;
    // exchange reads and clears the flag in one step, so the indicator is lowered only if a
    // recovery here raised it, and only once. An unconditional call could take down one shown for
    // other work.
    if (std::exchange(_recoveryShowsIndicator, false)) S().Indicator(false);
}

// Clears the flag along with the indicator; were it left set, a later OnDisable would lower the
// indicator a second time.
void PopupSettingAbout::EndRecovery() {
    _recoveryShowsIndicator = false;
    S().Indicator(false);
}

// The order of the tests matters: `page` may point to an object that no longer exists, so it is
// read only after the flag has proved the page alive.
bool PopupSettingAbout::IsCurrentRecovery(const std::weak_ptr<bool>& alive, const PopupSettingAbout* page,
                                          std::uint64_t run) {
    const auto live = alive.lock();
    return live && *live && run == page->_recoveryRun;
}

void PopupSettingAbout::OnClickPurchaseRecovery() {
    const SettingHubServices& s = S();
    s.Sound(kClick);
    if (!s.recoverUnprocessedPurchase) return;
    // Raising the run at each click also makes answers to an earlier click out of date, so only
    // the latest one can report a result.
    const std::uint64_t run = ++_recoveryRun;
    _recoveryShowsIndicator = true;
    s.Indicator(true);
    s.recoverUnprocessedPurchase([alive = std::weak_ptr<bool>(_alive), this, run](ErrorCode code) {
        if (!IsCurrentRecovery(alive, this, run)) return;
        if (code != ErrorCode::NONE) {
            // Ends the recovery before the message appears, so the result is not shown under a
            // raised indicator.
            EndRecovery();
            if (S().resetPendingRecovery) S().resetPendingRecovery();
            ShowResultPurchaseRecovery(code);
            return;
        }
        // Success is not the end yet: the purchase still has to be notified, which a task does
        // once the game server is ready. A wait left from an earlier run is stopped first, because
        // the handle holds only one task.
        StopRecovery();
        _coPurchaseRecovery = StartTask(CoNotifyPurchaseRecovered(run));
    });
}

// Readiness is tested before the first wait, so a server that is already ready costs one frame
// rather than a full check interval.
engine::Task PopupSettingAbout::CoNotifyPurchaseRecovered(std::uint64_t run) {
    while (!(S().isGameServerReady && S().isGameServerReady())) co_await engine::WaitForSeconds(kRecoveryCheckSeconds);
    co_await engine::NextFrame();
    // The task forgets its own handle before it finishes, so StopRecovery will not try to stop it.
    // From here on the run number alone guards the answer.
    _coPurchaseRecovery = {};
    const SettingHubServices& s = S();
    if (s.setPurchasePhaseVerify) s.setPurchasePhaseVerify();
    // The indicator shown at the click stays up meanwhile.
    if (!s.notifyPurchaseRecovered) co_return;
    s.notifyPurchaseRecovered([alive = std::weak_ptr<bool>(_alive), this, run](const Error& error) {
        if (!IsCurrentRecovery(alive, this, run)) return;
        if (S().resetPendingRecovery) S().resetPendingRecovery();
        EndRecovery();
        ShowResultPurchaseRecovery(error.Type());
    });
}

// Code 0 reports completion, and 4002 gets a message of its own instead of the error box. 4015
// ends with no message at all, so the player only sees the indicator go. Every other code goes to
// the error box.
void PopupSettingAbout::ShowResultPurchaseRecovery(ErrorCode code) {
    const SettingHubServices& s = S();
    switch (static_cast<int>(code)) {
        case 0: s.Message(MS_FILE_TYPE::Popup_Setting, {}, s.texts.Text(MS_FILE_TYPE::Popup_Setting, "PurchaseRecovery_Complete")); return;
        case 4002: s.Message(MS_FILE_TYPE::Popup_Setting, {}, s.texts.Text(MS_FILE_TYPE::Popup_Setting, "PurchaseRecovery_Empty")); return;
        case 4015: return;
        default: s.ErrorBox(Error(code)); return;
    }
}

}  // namespace tavor
