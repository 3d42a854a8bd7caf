#pragma once
// The small tooltip beside a round slot: the round's reward items, as many
// as its item slots hold, and the round's badge in its last slot. Its body
// is (items + 1) × 84 + 71 wide, counting every item even those that do not
// fit. It scales in with a bounce, closes by its exit button or after
// `AutoCloseTime` seconds, and ignores the exit while a scale tween runs.
//
// Threading: main thread only.
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/animation/Tween.h"
#include "engine/ui/RectTransform.h"
#include "events/stage/EventStageRewardSlot.h"
#include "events/stage/EventStageServices.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupEventEventStageRoundRewardTooltip : public PopupBase {
public:
    static constexpr float kSlotWidth = 84.0f;
    static constexpr float kBodyMargin = 71.0f;

    struct Args {
        engine::Vector3 Position;
        PuxEventEventStage::RoundInfo RoundInfo;
        float AutoCloseTime = 0.0f;
    };

    PopupEventEventStageRoundRewardTooltip() = default;
    PopupEventEventStageRoundRewardTooltip(const PopupEventEventStageRoundRewardTooltip& other)
        : PopupBase(other), _contents(other._contents), _rewards(other._rewards), _services(other._services) {}

    engine::Ref<engine::RectTransform> _contents;
    // The last entry is the badge slot.
    std::vector<EventStageRewardSlot> _rewards;

    void SetServices(EventStageServicesPtr services) { _services = std::move(services); }
    bool IsTweening() const { return _tooltipTweener != nullptr; }

    static float BodyWidth(std::size_t items) { return static_cast<float>(items + 1) * kSlotWidth + kBodyMargin; }

    void OnShow(const PopupParam& param) override;
    void OnExitButtonClicked() override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task AutoClose(float seconds);

    EventStageServicesPtr _services;
    std::shared_ptr<engine::Tween> _tooltipTweener;
};

}  // namespace tavor
