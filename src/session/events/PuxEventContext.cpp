#include "session/events/PuxEventContext.h"

#include <chrono>
#include <limits>

namespace tavor {

std::unique_ptr<PuxEventContext> PuxEventContext::Make(std::string_view eventType) {
    std::unique_ptr<PuxEventContext> context;
    if (eventType == "CollectStars") {
        context = std::make_unique<PuxEventCollectStarsContext>();
    } else if (eventType == "VirusRemoval") {
        context = std::make_unique<PuxEventVirusRemovalContext>();
    } else if (eventType == "LoginBonus") {
        context = std::make_unique<PuxEventLoginBonusContext>();
    } else if (eventType == "FreeContinue") {
        context = std::make_unique<PuxEventFreeContinueContext>();
    } else if (eventType == "LeagueBoxInitCoolTimeDiscount") {
        context = std::make_unique<PuxEventLeagueBoxInitCoolTimeDiscountContext>();
    } else if (eventType == "EventStage") {
        context = std::make_unique<PuxEventEventStageContext>();
    } else {
        context = std::make_unique<PuxEventContext>();
    }
    context->EventType = std::string(eventType);
    return context;
}

void PuxEventContext::SetRemainTimeToNextInSec(std::int32_t seconds, std::optional<ServerTime>) {
    _remainTimeToNextInSec = seconds;
}

void PuxEventContext::Apply(const proto::EventProgressInfo& info, std::optional<ServerTime> now) {
    EventId = info.eventid();
    Progress = info.progress();
    RewardReceivedMap = {info.rewardreceivedmap().begin(), info.rewardreceivedmap().end()};
    SetRemainTimeToNextInSec(info.remaintimetonextinsec(), now);
}

void PuxEventContext::Apply(const proto::EventStageProgressStateInfo& info) { EventId = info.eventid(); }

// ---- Counting ----

bool PuxEventCountingContext::CanReceive(std::int32_t rewardCondition) const {
    const auto taken = RewardReceivedMap.find(rewardCondition);
    return rewardCondition <= Progress && (taken == RewardReceivedMap.end() || !taken->second);
}

bool PuxEventCountingContext::AnyReward(const PuxEventCounting& event) const {
    for (const auto& step : event.RewardInfos()) {
        if (CanReceive(step.Condition)) return true;
    }
    return false;
}

// ---- Login bonus ----

void PuxEventLoginBonusContext::SetRemainTimeToNextInSec(std::int32_t seconds, std::optional<ServerTime> now) {
    // Two seconds of margin, so that the server agrees once the time is up.
    const std::int64_t kept = static_cast<std::int64_t>(seconds) + 2;
    _remainTimeToNextInSec = kept > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                            : static_cast<std::int32_t>(kept);
    _nextStamp.reset();
    if (now) _nextStamp = *now + std::chrono::duration_cast<Ticks>(std::chrono::seconds(_remainTimeToNextInSec));
}

std::optional<Ticks> PuxEventLoginBonusContext::RemainTime(std::optional<ServerTime> now) const {
    if (!now || !_nextStamp) return std::nullopt;
    return *_nextStamp - *now;
}

bool PuxEventLoginBonusContext::CanRewardLoginBonus(std::optional<ServerTime> now) const {
    if (!now) return false;
    return _remainTimeToNextInSec < 1 || (_nextStamp && *now >= *_nextStamp);
}

// ---- Free continue ----

bool PuxEventFreeContinueContext::CanFreeContinue(const PuxEventFreeContinue* event,
                                                  std::optional<ServerTime> now) const {
    if (event == nullptr || !event->CanParticipates(now)) return false;
    return static_cast<std::int64_t>(event->DailyFreeContinueCount) - Progress >= 1;
}

// ---- Event stage ----

void PuxEventEventStageContext::Apply(const proto::EventStageProgressStateInfo& info) {
    EventId = info.eventid();
    StageMap = {info.stagemap().begin(), info.stagemap().end()};
}

const proto::Stage* PuxEventEventStageContext::GetStage(const PuxEventEventStage::RoundInfo& round,
                                                        std::int32_t index) const {
    const auto stage = StageMap.find(round.GetStageId(index));
    return stage == StageMap.end() ? nullptr : &stage->second;
}

}  // namespace tavor
