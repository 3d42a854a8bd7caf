#pragma once
// The rules of the mission popup's rows over `MissionData` and the reward
// reply: which missions take a row, when a reward can be claimed, when a row
// opens and what its countdown shows, and what a claimed reward adds.
//
// Plain functions; the server clock and the device's UTC offset are passed
// in, nothing reads a clock here.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "Mission.pb.h"
#include "foundation/Result.h"
#include "proto/rules/ServerClockText.h"
#include "proto/rules/WalletRules.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// Only missions of category 0 (`EMissionCategory` Normal) take a row.
bool IsMissionListed(const proto::MissionData& mission);

// The receive button shows once progress has reached the condition.
bool IsMissionRewardClaimable(const proto::MissionData& mission);

struct MissionOpening {
    bool open = true;
    // For a closed row: enabledAt minus the server's now (never negative);
    // none while the server clock has no value.
    std::optional<Ticks> timeLeft;
};

// A row with an empty `enabledAt` is open at once; otherwise it is open once
// the server clock is later than `enabledAt` (a text without a zone is device
// time, turned to UTC with localUtcOffset), and closed while the server clock
// has no value. A text that is no date and time is an error naming
// "enabledAt".
Result<MissionOpening> MissionRowOpening(std::string_view enabledAt, std::optional<ServerTime> serverNow,
                                          std::chrono::seconds localUtcOffset);

// The closed row's countdown, "{0:D2}:{1:D2}:{2:D2}": whole hours of the time
// left (all of them: 25 hours show "25:00:00"), then minutes and seconds,
// each truncated; a negative time shows as zero.
std::string MissionCountdownText(Ticks timeLeft);

// Applies a successful `ReceiveMissionRewardRes`: `propertyData`, when
// present, replaces the wallet; then `rewardData`, when present with an item
// type other than ITEM_TYPE_NONE, is added unless it would pass the inventory
// limit of 99 (`GrantFits`), in which case nothing is added. Returns whether
// the reward was added.
bool ApplyMissionReward(Holdings& holdings, const proto::ReceiveMissionRewardRes& reply, double unscaledSeconds,
                        const RankRowLookup& rankRow);

}  // namespace tavor
