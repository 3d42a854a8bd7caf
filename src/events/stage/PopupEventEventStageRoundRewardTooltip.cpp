/*
 * Fills a tooltip from the round it is opened with and animates its body in and out. Opening
 * stores a scale tween, and the same pointer serves as the lock that makes the exit handler wait
 * its turn. The exit button and the optional timer share that handler, so both end in one
 * shrinking tween whose completion closes the popup.
 */
#include "events/stage/PopupEventEventStageRoundRewardTooltip.h"

#include <algorithm>

#include "engine/animation/Tweens.h"

namespace tavor {

void PopupEventEventStageRoundRewardTooltip::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (!args) return;
    const std::vector<PuxEventRewardItem>& items = args->RoundInfo.ClearReward;
    // The last entry is kept for the badge: with four slots and five items, the first three items
    // are shown.
    const std::size_t itemSlots = _rewards.empty() ? 0 : _rewards.size() - 1;
    const std::size_t count = std::min(itemSlots, items.size());
    for (std::size_t i = 0; i < itemSlots; ++i) {
        _rewards[i].SetShown(i < count);
        if (i < count) _rewards[i].SetReward(items[i]);
    }
    if (!_rewards.empty()) {
        _rewards.back().SetReward(args->RoundInfo.BadgeReward);
        _rewards.back().SetShown(true);
    }
    if (engine::RectTransform* body = _contents.Get()) {
        // For example, two items give (2 + 1) × 84 + 71 = 323.
        body->sizeDelta.x = BodyWidth(items.size());
        body->anchoredPosition = {args->Position.x, args->Position.y};
        body->gameObject().transform().localScale = {0, 0, 0};
        _tooltipTweener = engine::Tweens::Scale(body->gameObject().transform(), 1.0f, 0.35);
        // Clearing the pointer on completion is what lets the exit handler run again.
        _tooltipTweener->SetEase(engine::Ease::OutBounce).SetLink(*this).OnComplete([this] { _tooltipTweener.reset(); });
    }
    if (args->AutoCloseTime > 0) StartTask(AutoClose(args->AutoCloseTime));
    if (_services) _services->sounds.Effect("SOUND_COMMON", "Click_1");
}

engine::Task PopupEventEventStageRoundRewardTooltip::AutoClose(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    OnExitButtonClicked();
}

void PopupEventEventStageRoundRewardTooltip::OnExitButtonClicked() {
    if (_tooltipTweener) return;
    if (_services) _services->sounds.Effect("SOUND_COMMON", "Click_1");
    engine::RectTransform* body = _contents.Get();
    if (!body) {
        // With no body to shrink, no tween would complete, so the popup closes directly.
        Close({});
        return;
    }
    _tooltipTweener = engine::Tweens::Scale(body->gameObject().transform(), 0.0f, 0.2);
    _tooltipTweener->SetEase(engine::Ease::InQuad).SetLink(*this).OnComplete([this] {
        _tooltipTweener.reset();
        Close({});
    });
}

void PopupEventEventStageRoundRewardTooltip::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    _contents = Remap(map, _contents);
    for (EventStageRewardSlot& slot : _rewards) slot.Remap(map);
}

}  // namespace tavor
