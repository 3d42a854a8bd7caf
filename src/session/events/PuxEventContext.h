#pragma once
// The player's progress in one timed event: one context class per event type
// ("PuxEvent" + type + "Context"), made by the registry from each progress
// push. A push entry (`EventProgressInfo`, or `EventStageProgressStateInfo`
// for an event stage) is written out as JSON (PuxEventJsonHelper::Encode)
// and decoded onto a new context by member names, `EventId` first, so a
// context can reach its event while the rest is stored. Members a context
// does not have are ignored.
//
// A context reaches its event, the server clock and the engine's unscaled
// time through the registry alive (PuxEventManager::GetInstance()); without
// one it has no event and no clock.
//
// Plain objects owned by the event registry; main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/message.h>

#include "Common.pb.h"
#include "Event.pb.h"
#include "proto/rules/PuxEvent.h"
#include "proto/rules/PuxEventJsonHelper.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

class PuxEventContext : public PuxEventJsonTarget {
public:
    ~PuxEventContext() override = default;

    std::int32_t EventId = 0;
    // The event registered under EventId, or null.
    const PuxEvent* Event() const;

    // The share of the event completed, 0 to 1.
    virtual float GetProgress() const { return 0.0f; }
    // The index of the player's current step.
    virtual std::int32_t GetCurrentIndex() const { return 0; }

    // Whether the type name has a context class.
    static bool GetEventContextType(std::string_view typeName);
    // A context of the type with one JSON object decoded onto it; none for
    // an empty text, an object without a member named exactly "EventId", or
    // a type without a context class.
    static std::unique_ptr<PuxEventContext> Parse(std::string_view json, std::string_view typeName);
    // The message written out (PuxEventJsonHelper::Encode) and parsed so.
    static std::unique_ptr<PuxEventContext> Parse(const google::protobuf::Message& message, std::string_view typeName);
    // A context of the event's type with only its id.
    static std::unique_ptr<PuxEventContext> CreateDummy(const PuxEvent& event);

    std::string JsonClassName() const override;
    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;

protected:
    PuxEventContext() = default;

    // Through the registry alive; none / 0 without one.
    static std::optional<ServerTime> ServerNow();
    static double UnscaledNow();
};

// Counting events: a count and the reward steps taken.
class PuxEventCountingContext : public PuxEventContext {
public:
    std::int32_t Progress = 0;
    // Step condition -> taken; present in every context made from progress.
    std::optional<std::map<std::int32_t, bool>> RewardReceivedMap;

    // min(Progress, MaxCount) / MaxCount; 0 without a counting event or
    // without steps.
    float GetProgress() const override;
    std::int32_t GetCurrentIndex() const override { return GetIndexByCount(Progress); }
    // The number of steps the count reaches; 0 without a counting event.
    std::int32_t GetIndexByCount(std::int32_t count) const;
    // The width of the step after the current one; asked only while one is
    // left (0 otherwise).
    std::int32_t GetCountForNext() const;
    PuxEventRewardState GetRewardState(std::int32_t index) const;
    // A reached step whose reward is not taken.
    bool AnyReward() const;
    // Every entry of the map is taken (an empty map too); false without one.
    bool IsCleared() const;
    // The step of that condition is reached and not taken.
    bool CanReceive(std::int32_t rewardCondition) const;
    void MarkReceived(std::int32_t rewardCondition);

    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;

private:
    const PuxEventCounting* CountingEvent() const;
};

class PuxEventCollectStarsContext final : public PuxEventCountingContext {};
class PuxEventVirusRemovalContext final : public PuxEventCountingContext {};

// Event stages: the server's stage records built into rounds of five.
class PuxEventEventStageContext final : public PuxEventContext {
public:
    static constexpr std::int32_t StagePerRound = 5;

    enum class RoundState { Lock = 0, Open = 1, Complete = 2 };

    struct RoundInfo {
        std::int32_t Round = 0;
        std::map<std::string, proto::Stage> StageMap;
        RoundState State = RoundState::Lock;
        PuxEventEventStage::RoundInfo MetaData;

        // The stage at that index (1 to 5) may be started.
        bool CanPlay(std::int32_t index) const;
        // The first stage from 1 on that is not cleared; 6 when all are.
        std::int32_t CurrentIndex() const;
        // The record of stage `index`; null outside the round.
        const proto::Stage* Stage(std::int32_t index) const;
    };

    // Stores the records and builds the rounds from the event's round
    // descriptions; ids of no round are dropped.
    void StageMap(const std::map<std::string, proto::Stage>& stages);

    const std::vector<RoundInfo>& RoundInfos() const { return _roundInfos; }
    // The last round that is not locked; null when none.
    const RoundInfo* CurrentRoundInfo() const;
    const RoundInfo* GetRoundInfo(std::int32_t round) const;
    // The round's cleared (mission 1) or three-star (mission 2) stages / 5.
    float GetRoundProgressPercentage(std::int32_t round) const;

    // Shared slots carrying the last played event stage through the stage
    // scene and back to the popup.
    static std::shared_ptr<PuxEventEventStageContext> LastPlayedContext;
    static std::vector<proto::UserBadgeData> RoundClearBadgeReward;
    static bool IsGoToNextStage;

    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;

private:
    std::int32_t GetRoundProgress(std::int32_t round) const;
    bool CheckRoundClear(std::int32_t round) const { return GetRoundProgress(round) >= StagePerRound; }

    std::vector<RoundInfo> _roundInfos;
};

// The daily login bonus: stamps taken and the time to the next one.
class PuxEventLoginBonusContext final : public PuxEventContext {
public:
    std::int32_t Progress = 0;
    std::optional<std::map<std::int32_t, bool>> RewardReceivedMap;

    // The kept seconds: the value stored plus 2.
    std::int32_t RemainTimeToNextInSec() const { return remainTimeToNextInSec; }
    // Keeps `seconds` + 2 and the unscaled second it came at; with a server
    // clock the next stamp's instant is fixed at now plus those.
    void SetRemainTimeToNextInSec(std::int32_t seconds, std::optional<ServerTime> now, double unscaledSeconds);
    // The same with the unscaled time of the registry.
    void SetRemainTimeToNextInSec(std::int32_t seconds, std::optional<ServerTime> now);

    // Time left until the next stamp (negative once due); none without a
    // clock.
    std::optional<Ticks> RemainTime(std::optional<ServerTime> now, double unscaledSeconds) const;
    std::optional<Ticks> RemainTime(std::optional<ServerTime> now) const;
    // The next stamp may be taken now.
    bool CanRewardLoginBonus(std::optional<ServerTime> now, double unscaledSeconds) const;
    bool CanRewardLoginBonus(std::optional<ServerTime> now) const;

    std::int32_t GetCurrentIndex() const override { return Progress; }
    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;

private:
    // A clock that came after the seconds were stored: the instant is
    // completed from the unscaled time elapsed since.
    void CompleteNextTime(ServerTime now, double unscaledSeconds) const;

    std::int32_t remainTimeToNextInSec = 0;
    std::int32_t passToTime = 0;
    mutable std::optional<ServerTime> _remainTimeToNextTime;
};

// Free continues per day: `Progress` is today's used count.
class PuxEventFreeContinueContext final : public PuxEventContext {
public:
    std::int32_t Progress = 0;

    // The event's daily count minus Progress; without the event, -Progress.
    std::int32_t RemainCount() const;
    // The event is registered, start <= now < end, and a continue is left.
    bool CanFreeContinue(std::optional<ServerTime> now) const;

    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;
};

// Made for a registered heart-interval event, it pulls the next heart's due
// time in to now plus the event's interval when that is sooner.
class PuxEventHeartTimeIntervalContext final : public PuxEventContext {
public:
    bool DecodeMember(std::string_view name, EventDetailsMember& member) override;
};

class PuxEventContinueDiscountContext final : public PuxEventContext {};
class PuxEventReadyItemDiscountContext final : public PuxEventContext {};
class PuxEventInGameItemDiscountContext final : public PuxEventContext {};
class PuxEventHeartBonusContext final : public PuxEventContext {};
class PuxEventHeartDiscountContext final : public PuxEventContext {};
class PuxEventSpotDiamondContext final : public PuxEventContext {};
class PuxEventScoutPriceDownContext final : public PuxEventContext {};
class PuxEventScoutProbUpContext final : public PuxEventContext {};
class PuxEventLeagueBoxInitCoolTimeDiscountContext final : public PuxEventContext {};
class PuxEventQuestionBoxContext final : public PuxEventContext {};

}  // namespace tavor
