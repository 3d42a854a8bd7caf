#pragma once
// The player's progress in one timed event, as the event pushes give it:
// the count, the reward steps taken and the time to the next step
// (`EventProgressInfo`), or, for an event-stage event, the stages played
// (`EventStageProgressStateInfo`). The record's class goes with the event's
// type ("PuxEvent" + type + "Context"); types without rules of their own use
// the base class.
//
// Plain objects owned by the event registry; main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "Event.pb.h"
#include "proto/rules/PuxEvent.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

class PuxEventContext {
public:
    virtual ~PuxEventContext() = default;

    // A new record for an event of the type; the base class for a type
    // without a class of its own.
    static std::unique_ptr<PuxEventContext> Make(std::string_view eventType);

    std::int32_t EventId = 0;
    std::string EventType;
    // The event's count for the player (stars, viruses, stamps).
    std::int32_t Progress = 0;
    // Taken or not, by the step's condition (the count it requires).
    std::map<std::int32_t, bool> RewardReceivedMap;

    std::int32_t RemainTimeToNextInSec() const { return _remainTimeToNextInSec; }
    // Seconds until the next step, counted from `now` (the server clock when
    // the message is handled).
    virtual void SetRemainTimeToNextInSec(std::int32_t seconds, std::optional<ServerTime> now);

    // Takes a progress push's entry: id, count, steps and time.
    void Apply(const proto::EventProgressInfo& info, std::optional<ServerTime> now);
    // Takes an event-stage progress push's entry; nothing but its id for
    // records that keep no stages.
    virtual void Apply(const proto::EventStageProgressStateInfo& info);

protected:
    std::int32_t _remainTimeToNextInSec = 0;
};

// Counting events (stars collected, viruses removed): reward steps at
// counts.
class PuxEventCountingContext : public PuxEventContext {
public:
    // A step the count has reached whose reward is not taken.
    bool AnyReward(const PuxEventCounting& event) const;
    // The step can be taken now: reached and not taken.
    bool CanReceive(std::int32_t rewardCondition) const;
};

class PuxEventCollectStarsContext final : public PuxEventCountingContext {};
class PuxEventVirusRemovalContext final : public PuxEventCountingContext {};

// The daily login bonus: `Progress` is the number of stamps taken.
// The league box's cool-down reset discount: no progress of its own; its
// record tells that the player takes part.
class PuxEventLeagueBoxInitCoolTimeDiscountContext final : public PuxEventContext {};

class PuxEventLoginBonusContext final : public PuxEventContext {
public:
    std::int32_t GetCurrentIndex() const { return Progress; }
    // Keeps the seconds plus 2 and fixes the next stamp's time as `now` plus
    // those; without a clock there is no such time.
    void SetRemainTimeToNextInSec(std::int32_t seconds, std::optional<ServerTime> now) override;
    // Time left until the next stamp; none without a clock or a stamp time.
    std::optional<Ticks> RemainTime(std::optional<ServerTime> now) const;
    // A stamp can be taken: the kept seconds are below 1 or the stamp's time
    // has come; false without a clock.
    bool CanRewardLoginBonus(std::optional<ServerTime> now) const;

private:
    std::optional<ServerTime> _nextStamp;
};

class PuxEventFreeContinueContext final : public PuxEventContext {
public:
    // The event can be taken part in now and its daily free continues are
    // not used up.
    bool CanFreeContinue(const PuxEventFreeContinue* event, std::optional<ServerTime> now) const;
};

// Event stages: the player's stage records of the event, by stage id.
class PuxEventEventStageContext final : public PuxEventContext {
public:
    std::map<std::string, proto::Stage> StageMap;

    void Apply(const proto::EventStageProgressStateInfo& info) override;
    // The record of stage `index` (1 to 5) of a round, under the id
    // "5-{mapGroupId}-{index}"; null for a stage without progress yet.
    const proto::Stage* GetStage(const PuxEventEventStage::RoundInfo& round, std::int32_t index) const;
};

}  // namespace tavor
