/*
 * Shows progress towards the current bonus reward and previews the next one. A successful claim
 * spends the pieces, moves the preview up and takes the server's answer as the new preview, so
 * several rewards can be claimed in one opening. The popup works on its own copies and hands the
 * final state to its opener on closing, but only if something was claimed.
 */
#include "events/world/PopupEventWorldBonusReward.h"

#include <algorithm>
#include <utility>

#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

void ShowFirstItem(const engine::Ref<EventRewardItemInfo>& info, const proto::StarPieceReward& reward) {
    if (!info) return;
    // Without an item (no next reward from the server) the view is hidden.
    const bool has = !reward.itemdatalist().empty();
    info->gameObject().SetActive(has);
    if (has) info->SetReward(reward.itemdatalist(0));
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// The count, the rewards, the dirty flag, the click subscription and the alive token are left out,
// so a copy does not take over the source's running state.
PopupEventWorldBonusReward::PopupEventWorldBonusReward(const PopupEventWorldBonusReward& other)
    : PopupBase(other),
      HookOwner(other),
      _progressBar(other._progressBar),
      _progressText(other._progressText),
      _currentRewardInfo(other._currentRewardInfo),
      _nextRewardInfo(other._nextRewardInfo),
      _normalState(other._normalState),
      _completedState(other._completedState),
      _receiveButton(other._receiveButton),
      _services(other._services) {}

void PopupEventWorldBonusReward::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    _progressBar = Remap(map, _progressBar);
    _progressText = Remap(map, _progressText);
    _currentRewardInfo = Remap(map, _currentRewardInfo);
    _nextRewardInfo = Remap(map, _nextRewardInfo);
    _normalState = Remap(map, _normalState);
    _completedState = Remap(map, _completedState);
    _receiveButton = Remap(map, _receiveButton);
}

// Without arguments of the expected type, the values already held are shown again.
void PopupEventWorldBonusReward::OnShow(const PopupParam& param) {
    if (const Args* args = ParamAs<Args>(param)) {
        _currentBonusPieceCount = args->CurrentBonusPieceCount;
        _currentReward = args->CurrentReward;
        _nextReward = args->NextReward;
    }
    Refresh();
    _isDirty = false;
    // Ends the subscription of an earlier show, so one click cannot claim twice through two
    // handlers.
    _receiveClick.Dispose();
    if (_receiveButton) _receiveClick = _receiveButton->onClick.Subscribe([this] { OnClickReceive(); });
}

// Redraws everything from the count and the two rewards, so it must run after any change to them.
void PopupEventWorldBonusReward::Refresh() {
    const std::int32_t condition = _currentReward.rewardcondition();
    if (_progressText) {
        _progressText->text = std::to_string(_currentBonusPieceCount) + "/" + std::to_string(condition);
    }
    // A reward without a condition (none sent by the server) is never reached.
    const bool reached = condition > 0 && _currentBonusPieceCount >= condition;
    if (_progressBar) {
        const float ratio = condition > 0 ? static_cast<float>(_currentBonusPieceCount) / static_cast<float>(condition)
                                          : 0.0f;
        // The bar stops at full while the text keeps the real numbers: 7 pieces for a condition of
        // 5 read "7/5" with the bar at 1.0.
        _progressBar->SetValue(std::min(ratio, 1.0f));
    }
    ShowFirstItem(_currentRewardInfo, _currentReward);
    ShowFirstItem(_nextRewardInfo, _nextReward);
    SetShown(_normalState, !reached);
    SetShown(_completedState, reached);
}

void PopupEventWorldBonusReward::OnClickReceive() {
    const std::int32_t condition = _currentReward.rewardcondition();
    // Repeats the test for the completed state, so a click before the condition is met sends
    // nothing.
    if (condition <= 0 || _currentBonusPieceCount < condition || !_services || !_services->receiveBonusReward) return;
    const std::weak_ptr<bool> alive = _alive;
    // A separate copy, because the success callback overwrites the current reward.
    const proto::StarPieceReward received = _currentReward;
    _services->receiveBonusReward(
        received,
        [this, alive, condition](const proto::StarPieceReward& next) {
            // The answer can arrive after the popup is gone; this check must come before any
            // member is touched.
            if (alive.expired()) return;
            // Takes off the condition captured at the click, and the surplus counts towards the
            // next reward: 7 pieces less 5 leave 2.
            _currentBonusPieceCount -= condition;
            // The preview has to move up before the next line replaces it.
            _currentReward = std::move(_nextReward);
            _nextReward = next;
            Refresh();
            _isDirty = true;
        },
        // The roles outlive the popup.
        [sounds = &_services->sounds] { sounds->Effect("SOUND_EVENT_COMMON", "Event_Reward_Check"); });
}

void PopupEventWorldBonusReward::OnClose() {
    // With nothing claimed, the return value stays untouched, so the opener can tell that its
    // state still holds.
    if (!_isDirty) return;
    proto::RichEventInfoRes state;
    // The count is what remains after all claims. The rewards are added current first, then next,
    // so a reader can tell them apart by position.
    state.set_currentuserbonusstarpiece(_currentBonusPieceCount);
    *state.add_bonusstarpiecerewardlist() = _currentReward;
    *state.add_bonusstarpiecerewardlist() = _nextReward;
    PopupManager* stack = PopupManager::Inst();
    if (const auto handle = stack ? stack->GetPopupHandle(this) : nullptr) handle->ReturnValue = std::move(state);
}

}  // namespace tavor
