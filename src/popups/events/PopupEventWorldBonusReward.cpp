/*
 * Shows the held bonus state and lets the player collect its current reward. OnShow builds that
 * state from the arguments, a click hands it to the service, and the reply replaces it and
 * redraws. The exit, OK and back handlers first try to close with the state, and fall back to the
 * base popup when nothing was received.
 */
#include "popups/events/PopupEventWorldBonusReward.h"

#include <memory>
#include <utility>

#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

// Leaves out _held, _received and _alive, so a copy starts with no receipt and its own alive flag.
// A shared flag would outlive the first popup and let a late reply reach a destroyed object.
PopupEventWorldBonusReward::PopupEventWorldBonusReward(const PopupEventWorldBonusReward& other)
    : PopupBase(other),
      HookOwner(other),
      countText(other.countText),
      rewardText(other.rewardText),
      receiveButton(other.receiveButton),
      _services(other._services) {}

void PopupEventWorldBonusReward::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    countText = Remap(map, countText);
    rewardText = Remap(map, rewardText);
    receiveButton = Remap(map, receiveButton);
}

void PopupEventWorldBonusReward::OnAwake() {
    if (receiveButton) receiveButton->onClick.Subscribe([this] { OnClickReceive(); }).AddTo(lifetime());
}

void PopupEventWorldBonusReward::OnShow(const PopupParam& param) {
    // Drops what an earlier showing left, including its receipt. The list then holds the current
    // reward at index 0 and the next at index 1.
    _held = proto::RichEventInfoRes();
    _received = false;
    if (const Args* args = ParamAs<Args>(param)) {
        _held.set_currentuserbonusstarpiece(args->CurrentBonusPieceCount);
        *_held.add_bonusstarpiecerewardlist() = args->CurrentReward;
        *_held.add_bonusstarpiecerewardlist() = args->NextReward;
    }
    Refresh();
}

void PopupEventWorldBonusReward::Refresh() {
    const bool hasReward = !_held.bonusstarpiecerewardlist().empty();
    // With no reward the condition reads 0, and the button needs a condition above 0, so it stays
    // off. With 12 pieces and a condition of 10 the text is "12 / 10" and the button is on.
    const std::int32_t condition = hasReward ? _held.bonusstarpiecerewardlist(0).rewardcondition() : 0;
    if (countText) countText->text = std::to_string(_held.currentuserbonusstarpiece()) + " / " + std::to_string(condition);
    if (rewardText) {
        std::string items;
        if (hasReward) {
            for (const proto::ItemData& item : _held.bonusstarpiecerewardlist(0).itemdatalist()) {
                if (!items.empty()) items += ", ";
                items += reward_looks::RewardName(item.itemtype(), item.itemid(), rewardText->fontSize) + " x" +
                         std::to_string(item.quantity());
            }
        }
        rewardText->text = items;
    }
    if (receiveButton) {
        receiveButton->interactable = hasReward && condition > 0 && _held.currentuserbonusstarpiece() >= condition;
    }
}

void PopupEventWorldBonusReward::OnClickReceive() {
    if (!_services.receiveBonusReward) return;
    // The reply may come after the popup is destroyed; the weak pointer has expired by then, so
    // the callback returns before touching any member.
    const std::weak_ptr<bool> alive = _alive;
    _services.receiveBonusReward(_held, [this, alive](const proto::RichEventInfoRes& after) {
        if (alive.expired()) return;
        _held = after;
        _received = true;
        Refresh();
    });
}

bool PopupEventWorldBonusReward::CloseWithHeld() {
    // False tells the caller that nothing was closed and the base handling must run.
    if (!_received) return false;
    PlayButtonSound();
    Close(std::any(_held));
    return true;
}

void PopupEventWorldBonusReward::OnExitButtonClicked() {
    if (!CloseWithHeld()) PopupBase::OnExitButtonClicked();
}

void PopupEventWorldBonusReward::OnOkButtonClicked() {
    if (!CloseWithHeld()) PopupBase::OnOkButtonClicked();
}

bool PopupEventWorldBonusReward::OnBackButtonClicked() {
    if (CloseWithHeld()) return true;
    return PopupBase::OnBackButtonClicked();
}

}  // namespace tavor
