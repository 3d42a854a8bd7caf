/*
 * Drives one reward icon through three states, derived from the panel's piece count and the
 * reward's received flag. Initialize stores the reward, closes the detail, then sets the look and
 * fills the item views. A tap acts on the stored state: it toggles the detail, asks the panel's
 * services to collect, or does nothing. The callbacks given to the services and the UI manager
 * hold a Ref to the icon and test it first, since they may run after the icon is gone.
 */
#include "world/event/astrine/MainStarPieceRewardIconController.h"

#include <utility>

#include "assets/text/NumberExtensions.h"
#include "engine/Engine.h"
#include "ui/util/UIUtilities.h"
#include "ui/v2/UIManager.h"
#include "world/event/astrine/AstrineEventProgressInfo.h"

namespace tavor {

// Copies only the references to the parts. The item views, panel, reward and state keep their
// defaults, so a copy needs its own Initialize.
MainStarPieceRewardIconController::MainStarPieceRewardIconController(const MainStarPieceRewardIconController& other)
    : MonoBehaviourUI(other),
      _countForReward(other._countForReward),
      _off(other._off),
      _on(other._on),
      _checked(other._checked),
      _detail(other._detail),
      _openDetailAnimation(other._openDetailAnimation),
      _rewardItemContainer(other._rewardItemContainer),
      _itemOrigin(other._itemOrigin),
      _button(other._button) {}

// The copy constructor leaves the references as the source had them; this step passes each through
// the copy map. A new reference to a part needs a line both here and in the constructor.
void MainStarPieceRewardIconController::OnCopied(const engine::CopyMap& map) {
    _countForReward = Remap(map, _countForReward);
    _off = Remap(map, _off);
    _on = Remap(map, _on);
    _checked = Remap(map, _checked);
    _detail = Remap(map, _detail);
    _openDetailAnimation = Remap(map, _openDetailAnimation);
    _rewardItemContainer = Remap(map, _rewardItemContainer);
    _itemOrigin = Remap(map, _itemOrigin);
    _button = Remap(map, _button);
}

void MainStarPieceRewardIconController::Awake() {
    // The handler captures this, so the subscription is bound to the icon's lifetime.
    if (_button) _button->onClick.Subscribe([this] { OnClick(); }).AddTo(lifetime());
}

void MainStarPieceRewardIconController::Initialize(int index, const proto::StarPieceReward& reward,
                                                   AstrineEventProgressInfo* panel) {
    _index = index;
    _rewardInfo = reward;
    _astrineEventProgressInfo = panel;
    _isDetailOpen = false;
    if (_countForReward) _countForReward->text = NumberExtensions::ToLocalizedString(reward.rewardcondition());
    if (_detail) {
        _detail->SetEnabled(false);
        const UIManager* manager = UIManager::GetInstance();
        // One above the manager's order: 10 gives 11, and without a manager -1 + 1 gives 0.
        _detail->sortingOrder = (manager != nullptr ? manager->SortingOrder() : -1) + 1;
    }
    InitIconState();
    InitItems();
}

void MainStarPieceRewardIconController::InitIconState() {
    const AstrineEventProgressInfo* panel = _astrineEventProgressInfo.Get();
    const std::int32_t count = panel != nullptr ? panel->CurrentMainStarPieceCount() : 0;
    // For a condition of 10, a count of 9 gives Off whatever the received flag says; a count of 10
    // gives On, or Checked once received. Without a panel the count is 0.
    if (count < _rewardInfo.rewardcondition()) {
        _state = State::Off;
    } else if (!_rewardInfo.received()) {
        _state = State::On;
    } else {
        _state = State::Checked;
    }
    SetObjectActive(_off, _state == State::Off);
    SetObjectActive(_on, _state == State::On);
    SetObjectActive(_checked, _state == State::Checked);
}

void MainStarPieceRewardIconController::InitItems() {
    // Views are reused between calls: all are hidden first, then one per item is shown again. With
    // three views and two items, the third stays hidden.
    for (const auto& item : _rewardItemList) {
        if (item) SetObjectActive(&item->gameObject(), false);
    }
    if (!_itemOrigin) return;
    const auto& items = _rewardInfo.itemdatalist();
    for (int i = 0; i < items.size(); ++i) {
        // The index rises by one a turn, so the list is at most one short and the new entry lands
        // at index i. A null entry is stored too when no view was made, which keeps later indexes
        // aligned with the items.
        if (static_cast<int>(_rewardItemList.size()) < i + 1) {
            engine::Transform* parent = _rewardItemContainer ? _rewardItemContainer.Get() : &transform();
            engine::GameObject* made = engine::Engine::Instance().Instantiate(_itemOrigin->gameObject(), parent);
            _rewardItemList.emplace_back(made != nullptr ? made->GetComponent<MainStarPieceRewardItemController>()
                                                         : nullptr);
        }
        MainStarPieceRewardItemController* view = _rewardItemList[static_cast<std::size_t>(i)].Get();
        if (view == nullptr) continue;
        if (_rewardItemContainer) view->transform().SetParent(_rewardItemContainer.Get());
        SetObjectActive(&view->gameObject(), true);
        view->Initialize(items.Get(i).itemid(), items.Get(i).quantity());
    }
}

void MainStarPieceRewardIconController::OnClick() {
    switch (_state) {
        case State::Off:
            ToggleDetail();
            break;
        case State::On: {
            AstrineEventProgressInfo* panel = _astrineEventProgressInfo.Get();
            const AstrineEventProgressInfo::Services* services = panel ? panel->GetServices() : nullptr;
            if (services == nullptr || !services->receiveMainReward) return;
            engine::Ref<MainStarPieceRewardIconController> self(this);
            services->receiveMainReward(_rewardInfo, [self] {
                if (!self) return;
                // Panel and services are looked up again, as either may have gone since the
                // request; the sound is then left out but the reward is still marked received.
                const AstrineEventProgressInfo* owner = self->_astrineEventProgressInfo.Get();
                const AstrineEventProgressInfo::Services* ownerServices = owner ? owner->GetServices() : nullptr;
                if (ownerServices) ownerServices->sounds.Effect("SOUND_EVENT_COMMON", "Event_Reward_Check");
                self->OnRewardReceived();
            });
            break;
        }
        case State::Checked:
            break;
    }
}

void MainStarPieceRewardIconController::ToggleDetail() {
    // Flipped before anything else, because both the delayed opening and the blocker's callback
    // rely on the new value. Closing 0.1 s after opening leaves it false, so the task waking at
    // 0.15 s opens nothing.
    _isDetailOpen = !_isDetailOpen;
    UIManager* manager = UIManager::GetInstance();
    if (_isDetailOpen) {
        if (_openDetailAnimation) _openDetailAnimation->Play();
        if (gameObject().activeInHierarchy()) StartTask([](MainStarPieceRewardIconController* self) -> engine::Task {
            co_await engine::WaitForSeconds(OpenDetailDelaySeconds);
            // Closed again meanwhile: the detail stays shut.
            if (self->_isDetailOpen) self->OpenDetail();
        }(this));
        engine::Ref<MainStarPieceRewardIconController> self(this);
        if (manager != nullptr) {
            // A tap on the blocker calls this method again, which takes the closing branch and
            // lifts the block through AllowInput.
            manager->BlockInput([self] {
                if (self) self->ToggleDetail();
            });
        }
    } else {
        if (_detail) _detail->SetEnabled(false);
        if (_openDetailAnimation) AnimationExtensions::ResetToBeginning(*_openDetailAnimation);
        if (manager != nullptr) manager->AllowInput();
    }
}

void MainStarPieceRewardIconController::OpenDetail() {
    // The canvas is enabled before the tweens start. Pooled views left hidden by InitItems are
    // skipped.
    if (_detail) _detail->SetEnabled(true);
    for (const auto& item : _rewardItemList) {
        if (item && item->gameObject().activeSelf()) item->DoTween();
    }
}

void MainStarPieceRewardIconController::OnRewardReceived() {
    // Changes the icon's own copy of the reward, so InitIconState can reach Checked without fresh
    // data from the panel.
    _rewardInfo.set_received(true);
    // A hidden icon has no tasks; its next showing starts from the answer.
    if (!gameObject().activeInHierarchy()) {
        InitIconState();
        return;
    }
    StartTask([](MainStarPieceRewardIconController* self) -> engine::Task {
        co_await engine::WaitForSeconds(CheckedDelaySeconds);
        self->InitIconState();
    }(this));
}

}  // namespace tavor
