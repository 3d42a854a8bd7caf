/*
 * Plays a timed reward opening: OnShow stores the rewards, resets the views and containers, and
 * starts CoOpen, which waits twice and then calls OpenBox. OpenBox moves the pooled views into one
 * container and credits the list, while OnClose credits whatever is still open. Both go through
 * CreditFrom, and `_credited` tells OnClose what is already done. The pool is filled in OnAwake,
 * and ResetItems brings its views back between showings.
 */
#include "popups/rewards/PopupCrosswayReward.h"

#include <algorithm>
#include <span>

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Engine.h"
#include "stage/rewards/PuxRewardHelper.h"

namespace tavor {

void PopupCrosswayReward::DeclareRequired(RequiredHooks& hooks) const {
    if (!_services) {
        // Reported as missing here, because the check below reads through `_services` and needs it
        // set.
        hooks.NeedIf("services", false);
        return;
    }
    hooks.Need("rewards", _services->rewards);
}

void PopupCrosswayReward::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    itemRoot = Remap(map, itemRoot);
    itemTemplate = Remap(map, itemTemplate);
    for (engine::GameObject*& container : boxContainers) container = Remap(map, container);
    boxAnimation = Remap(map, boxAnimation);
    // The views made by the original were copied with it.
    RemapAll(map, _itemViews);
}

void PopupCrosswayReward::OnAwake() { MakeItemViews(); }

void PopupCrosswayReward::MakeItemViews() {
    // A copied popup already holds its remapped views, so a non-empty list must stop a second set
    // from being made.
    if (!_itemViews.empty() || !itemTemplate || !itemRoot) return;
    for (int i = 0; i < kItemViewCount; ++i) {
        CrosswayRewardItem* view = engine::Instantiate(*itemTemplate, itemRoot);
        // A failed copy adds no entry, which lowers the number of rewards OpenBox can show.
        if (!view) continue;
        view->gameObject().SetActive(false);
        _itemViews.emplace_back(view);
    }
}

void PopupCrosswayReward::ResetItems() {
    for (const auto& ref : _itemViews) {
        CrosswayRewardItem* view = ref.Get();
        if (!view) continue;
        if (itemRoot) view->transform().SetParent(itemRoot);
        view->gameObject().SetActive(false);
    }
}

void PopupCrosswayReward::OnOkButtonClicked() {
    ResetItems();
    PopupBase::OnOkButtonClicked();
}

void PopupCrosswayReward::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    // Without arguments of the right type the list is empty: the animation and sounds still run,
    // but OpenBox returns at once.
    _items = args ? args->Items : std::vector<proto::RewardData>{};
    _credited = 0;
    // OK also resets the views, but a popup closed another way still has them in its slots.
    ResetItems();
    for (engine::GameObject* container : boxContainers) SetObjectActive(container, false);
    if (boxAnimation) boxAnimation->Play(kBoxAnimationState);
    // A task left from an earlier showing would reach OpenBox as well and credit the new list a
    // second time.
    StopTask(_opening);
    _opening = StartTask(CoOpen());
}

void PopupCrosswayReward::PlayLobbySound(bool open) {
    if (!_services) return;
    const SOUND_LOBBY key = open ? SOUND_LOBBY::Reward_Box_Open : SOUND_LOBBY::Reward_Box_Appear;
    _services->sounds.Effect(key);
}

engine::Task PopupCrosswayReward::CoOpen() {
    PlayLobbySound(false);
    co_await engine::WaitForSeconds(kAppearSeconds);
    PlayLobbySound(true);
    co_await engine::WaitForSeconds(kOpenSeconds);
    OpenBox();
}

void PopupCrosswayReward::OnClose() {
    // Closed before the box opened: the rewards are the player's all the same.
    StopTask(_opening);
    // After OpenBox `_credited` equals the list size and the loop does nothing; before it, the
    // value is 0 and the whole list is credited. The task is stopped first since OpenBox would
    // credit from 0 again.
    CreditFrom(_credited);
}

void PopupCrosswayReward::Credit(const proto::RewardData& reward) {
    if (reward.itemtype() == proto::ITEM_TYPE_NONE || !_services || !_services->rewards) return;
    _services->rewards->ApplyRewardItem(std::span<const proto::RewardData>(&reward, 1), true);
}

void PopupCrosswayReward::CreditFrom(std::size_t first) {
    for (std::size_t i = first; i < _items.size(); ++i) Credit(_items[i]);
    _credited = _items.size();
}

void PopupCrosswayReward::OpenBox() {
    if (_items.empty()) return;
    // One item view per reward, within the containers there are.
    const std::size_t shown = std::min({_items.size(), _itemViews.size(), boxContainers.size()});
    // The container is picked by count: 2 rewards use index 1, and 8 rewards with six views and
    // six containers use index 5.
    engine::GameObject* container = shown > 0 ? boxContainers[shown - 1] : nullptr;
    if (container) {
        SetObjectActive(container, true);
        for (std::size_t i = 0; i < shown; ++i) {
            const proto::RewardData& reward = _items[i];
            if (reward.itemtype() == proto::ITEM_TYPE_NONE) continue;
            // Reward, view and slot share the index `i`, so a skipped reward leaves a gap and the
            // later ones don't move up.
            CrosswayRewardItem* view = _itemViews[i].Get();
            if (engine::Transform* slot = container->transform().GetChild(static_cast<int>(i)); view && slot) {
                view->transform().SetParent(slot);
                // Position and scale are set after the parent change, since they are relative to
                // the slot.
                view->transform().localPosition = {0, 0, 0};
                view->transform().localScale = {1, 1, 1};
                view->gameObject().SetActive(true);
                view->GetBoxItemCrossway(reward);
            }
        }
    }
    // Shown or not (beyond the six views), every reward is credited once.
    CreditFrom(0);
}

}  // namespace tavor
