#pragma once
// The versus league's reward box as the last replies left it: keys toward
// the next box, the cool-down after a box was opened, and today's paid
// cool-down resets. A reply with an error changes nothing.
//
// The cool-down is judged on the time the caller passes, the root's server
// clock, never the device clock.
//
// Threading: main thread only.
#include <cstdint>
#include <optional>

#include "User.pb.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

class LeagueBoxData {
public:
    // Milliseconds since 1970-01-01 00:00 UTC; 0 when no cool-down runs.
    std::int64_t boxCoolTimeEndTime() const { return _boxCoolTimeEndTime; }
    void SetBoxCoolTimeEndTime(std::int64_t milliseconds);
    ServerTime boxCoolTime() const { return _boxCoolTime; }

    const std::optional<proto::BoxInitCoolTimeData1_2>& cooltimeData() const { return _cooltimeData; }
    std::int32_t currentLeagueKey = 0;
    std::int32_t leageKeyMax = 0;
    bool openBoxReward = false;

    // A cool-down is set and the time is before its end.
    bool IsLeagueBoxCooldown(std::optional<ServerTime> time) const;
    // No paid reset is left today (or none is known yet).
    bool IsSoldOutResetBoxCooltime() const;
    // A box is ready: offered outright, or the keys have reached a maximum of 1 or more.
    bool IsOpenLeagueBox() const;

    void Update(const proto::LeagueBoxRewardTimeRes1_2& res);
    // After a paid reset: no cool-down, the keys, and today's count of resets.
    void Update(const proto::LeagueBoxInitCoolTimeRes1_2& res);
    void Update(const proto::OpenLeagueBoxRes1_2& res);

private:
    ServerTime _boxCoolTime = ServerTimeFromEpochMilliseconds(0);
    std::int64_t _boxCoolTimeEndTime = 0;
    std::optional<proto::BoxInitCoolTimeData1_2> _cooltimeData;
};

}  // namespace tavor
