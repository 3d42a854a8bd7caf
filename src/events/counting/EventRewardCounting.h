#pragma once
// One reward step of a counting event's popup: the step's items and
// condition, its state (normal, reached, taken) with the reached sound, the
// claim button and the tooltip button. `EventRewardCollectStars` and
// `EventRewardVirusRemoval` differ only in their event class and tooltip.
//
// The row reads the context its popup holds (a copy of the registry's, so a
// later progress push does not reach an open popup); a claim writes its
// taken flag there too.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "events/counting/CountingEventServices.h"
#include "events/counting/EventRewardItemInfo.h"
#include "foundation/MonoBehaviourUI.h"
#include "session/events/PuxEventContext.h"

namespace tavor {

// The points in which the two counting events' screens differ.
struct CountingEventLooks {
    std::string_view popupName;
    std::string_view tooltipName;
    std::string_view openSound;
    std::string_view countLabel;
    std::string_view runningDetail;
    std::string_view rewardPeriodDetail;
    std::string_view tooltipLabel;
    float tooltipLift = 0;
    float lastTooltipLift = 0;
    bool hasDescription = false;
    // The analytics category of the event.
    std::int32_t analyticsCategory = 0;
};
extern const CountingEventLooks kCollectStarsLooks;
extern const CountingEventLooks kVirusRemovalLooks;

class EventRewardCounting : public MonoBehaviourUI {
public:
    std::vector<engine::Ref<EventRewardItemInfo>> _rewards;
    std::vector<engine::Ref<engine::Text>> _conditions;
    engine::Ref<engine::GameObject> _effect;
    engine::Ref<engine::GameObject> _rewardNormal, _rewardCompleted, _rewardReceived;
    engine::Ref<engine::GameObject> _rewardNormalText, _rewardCompletedText, _rewardReceivedText;
    engine::Ref<engine::GameObject> _receiveEffect;
    engine::Ref<engine::Button> _requestRewardButton;
    engine::Ref<engine::Button> _tooltipToggleButton;

    void SetServices(const CountingEventServices& services) { _services.emplace(services); }
    // Binds the step `index` of the context; `isShowing` while the gauge has
    // not passed it yet.
    void SetContext(std::shared_ptr<PuxEventCountingContext> context, std::int32_t index, bool isShowing);
    void SetRewardState(PuxEventRewardState state);

    void OnRequestRewardButtonClicked();
    void OnTooltipButtonClicked();

    PuxEventRewardState RewardState() const { return _rewardState; }
    std::int32_t Index() const { return _index; }

protected:
    explicit EventRewardCounting(const CountingEventLooks& looks) : _looks(&looks) {}
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;
    // The context's event when it is of the row's event class.
    virtual const PuxEventCounting* EventOf(const PuxEventContext& context) const = 0;

private:
    void OnRewardGranted(std::int32_t condition);
    void OpenRewardPopupClosed();
    engine::Task ReceiveTask();

    const CountingEventLooks* _looks;
    std::optional<CountingEventServices> _services;
    std::shared_ptr<PuxEventCountingContext> _context;
    std::int32_t _index = -1;
    std::int32_t _condition = 0;
    PuxEventRewardState _rewardState = PuxEventRewardState::None;
};

class EventRewardCollectStars final : public EventRewardCounting {
public:
    EventRewardCollectStars() : EventRewardCounting(kCollectStarsLooks) {}

protected:
    const PuxEventCounting* EventOf(const PuxEventContext& context) const override {
        return dynamic_cast<const PuxEventCollectStars*>(context.Event());
    }
};

class EventRewardVirusRemoval final : public EventRewardCounting {
public:
    EventRewardVirusRemoval() : EventRewardCounting(kVirusRemovalLooks) {}

protected:
    const PuxEventCounting* EventOf(const PuxEventContext& context) const override {
        return dynamic_cast<const PuxEventVirusRemoval*>(context.Event());
    }
};

}  // namespace tavor
