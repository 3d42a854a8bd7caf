/*
 * Forwards clicks on the start buttons to the action stored by the popup, and keeps the bonus
 * stage's free and paid looks in step with the store. RefreshUI is the one place that draws the
 * bonus button; stage setup, the store's notice and the delayed task after a daily reset all end
 * there. The reset handler disables the buttons and starts that task, and _delayPending tells
 * whether its handle may still be stopped.
 */
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"

#include <memory>

#include "app/BusMessages.h"
#include "app/PubSubSystem.h"
#include "app/stores/GlobalBonusStage.h"
#include "assets/text/NumberExtensions.h"
#include "popups/stage/ready/views/StageReadyViewServices.h"

namespace tavor {

// ---- PopupStageReady_StartButton ----

void PopupStageReady_StartButton::Awake() {
    if (engine::Button* button = btnStart.Get()) {
        // The action is read at click time, so it may be stored before or after Awake, and storing
        // another replaces the first.
        _click = button->onClick.Subscribe([this] {
            if (_startCallback) _startCallback();
        });
    }
}

void PopupStageReady_StartButton::OnCopied(const engine::CopyMap& map) {
    PopupStageReady_StartButton_Base::OnCopied(map);
    btnStart = Remap(map, btnStart);
}

// ---- PopupStageReady_StartButton_BonusStage ----

PopupStageReady_StartButton_BonusStage::PopupStageReady_StartButton_BonusStage(
    const PopupStageReady_StartButton_BonusStage& other)
    : PopupStageReady_StartButton_Base(other),
      objFree(other.objFree),
      objPaid(other.objPaid),
      txtPrice(other.txtPrice),
      paidTag(other.paidTag),
      btnFreeStart(other.btnFreeStart),
      btnPaidStart(other.btnPaidStart) {}

// The copy constructor and this method list the same six references; a new one belongs in both.
// The start action is not copied, so a copy does nothing through it until AddStartListener is
// called.
void PopupStageReady_StartButton_BonusStage::OnCopied(const engine::CopyMap& map) {
    PopupStageReady_StartButton_Base::OnCopied(map);
    objFree = Remap(map, objFree);
    objPaid = Remap(map, objPaid);
    txtPrice = Remap(map, txtPrice);
    paidTag = Remap(map, paidTag);
    btnFreeStart = Remap(map, btnFreeStart);
    btnPaidStart = Remap(map, btnPaidStart);
}

void PopupStageReady_StartButton_BonusStage::Awake() {
    if (engine::Button* button = btnFreeStart.Get()) _freeClick = button->onClick.Subscribe([this] { OnClickStart(); });
    if (engine::Button* button = btnPaidStart.Get()) _paidClick = button->onClick.Subscribe([this] { OnClickStart(); });
    GlobalBonusStage* bonusStage = StageReadyViewServices::Get().bonusStage;
    if (!bonusStage) return;
    // Starts from the current value, so a notice that is already true at awake is not taken for a
    // change.
    auto seen = std::make_shared<bool>(bonusStage->OnNotifyBonusStage.Value());
    _notice = bonusStage->OnNotifyBonusStage.SubscribeChanges([this, seen](const bool& on) {
        if (on == *seen) return;
        *seen = on;
        if (on) RefreshUI();
    });
}

void PopupStageReady_StartButton_BonusStage::OnEnable() {
    PubSubSystem::AddListener<EventDailyLimitResetMessage>(
        this, &PopupStageReady_StartButton_BonusStage::OnEventDailyLimitResetMessage);
}

void PopupStageReady_StartButton_BonusStage::OnDisable() {
    PubSubSystem::RemoveAllListeners(this);
    // The component's tasks stop with its object; forget the handle too.
    CancelDelay();
}

void PopupStageReady_StartButton_BonusStage::OnDestroy() {
    PubSubSystem::RemoveAllListeners(this);
    CancelDelay();
}

void PopupStageReady_StartButton_BonusStage::OnClickStart() {
    // The popup's action runs before the store is told of the start. The store is looked up
    // afterwards, and the click is reported even if no action is stored.
    if (_startCallback) _startCallback();
    if (GlobalBonusStage* bonusStage = StageReadyViewServices::Get().bonusStage) {
        bonusStage->StageInfo().OnClickStartBonusStage();
    }
}

void PopupStageReady_StartButton_BonusStage::SetStageInfo(const MapInfo& mapInfo) {
    (void)mapInfo;
    RefreshUI();
}

void PopupStageReady_StartButton_BonusStage::RefreshUI() {
    GlobalBonusStage* bonusStage = StageReadyViewServices::Get().bonusStage;
    const BonusStageSatus status = bonusStage ? bonusStage->StageInfo().BonusStageStatus() : BonusStageSatus::Invalid;
    // Free and Paid exclude each other, and with any other status both looks are hidden.
    SetObjectActive(objFree, status == BonusStageSatus::Free);
    SetObjectActive(objPaid, status == BonusStageSatus::Paid);
    // Without a store the price and ratio keep their last values.
    if (bonusStage) {
        if (engine::Text* price = txtPrice.Get()) {
            price->text = NumberExtensions::ToLocalizedString(static_cast<int>(bonusStage->StageInfo().Price));
        }
        // The cast gives null both for an absent component and for one that does not implement the
        // interface, and the ratio is then skipped.
        if (auto* tag = dynamic_cast<IBonusStageIconPaidTag*>(paidTag.Get())) tag->SetBonusRatio(bonusStage->BonusRatio());
    }
    // Ends the lock set by a daily reset. Every caller of RefreshUI lifts it, not only the delayed
    // task.
    SetButtonsInteractable(true);
}

void PopupStageReady_StartButton_BonusStage::OnEventDailyLimitResetMessage(const EventDailyLimitResetMessage& message) {
    (void)message;
    // A repeated reset restarts the wait: resets at 0 s and 0.6 s lead to a single refresh at
    // about 1.6 s.
    CancelDelay();
    SetButtonsInteractable(false);
    if (!isActiveAndEnabled()) return;
    delayDisposable = StartTask(DelayedRefresh());
    _delayPending = true;
}

engine::Task PopupStageReady_StartButton_BonusStage::DelayedRefresh() {
    auto wait = engine::WaitForSeconds(kResetRefreshDelay);
    co_await wait;
    // Cleared once the wait is over, so that a later CancelDelay does not try to stop this task
    // through its old handle.
    _delayPending = false;
    RefreshUI();
}

void PopupStageReady_StartButton_BonusStage::CancelDelay() {
    if (_delayPending) StopTask(delayDisposable);
    _delayPending = false;
}

void PopupStageReady_StartButton_BonusStage::SetButtonsInteractable(bool interactable) {
    if (engine::Button* button = btnFreeStart.Get()) button->interactable = interactable;
    if (engine::Button* button = btnPaidStart.Get()) button->interactable = interactable;
}

}  // namespace tavor
