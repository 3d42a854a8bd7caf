#pragma once
// The items of a completed event-stage round: the round's description, one
// slot per item (the rest hidden), the virus picture for round 1 and the
// round's character for the others. The opener applies the items once it
// has closed.
//
// Threading: main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "events/stage/EventStageRewardSlot.h"
#include "events/stage/EventStageServices.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupEventStageRoundReward : public PopupBase {
public:
    struct Args {
        std::string EventName;
        std::int32_t Round = 0;
        std::vector<PuxEventRewardItem> RewardItems;
    };

    PopupEventStageRoundReward() = default;
    PopupEventStageRoundReward(const PopupEventStageRoundReward& other)
        : PopupBase(other),
          _description(other._description),
          _rewards(other._rewards),
          _virus(other._virus),
          _characterHolder(other._characterHolder),
          _services(other._services) {}

    engine::Ref<engine::Text> _description;
    std::vector<EventStageRewardSlot> _rewards;
    engine::Ref<engine::GameObject> _virus;
    engine::Ref<engine::GameObject> _characterHolder;

    void SetServices(EventStageServicesPtr services) { _services = std::move(services); }

    void OnShow(const PopupParam& param) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    EventStageServicesPtr _services;
};

}  // namespace tavor
