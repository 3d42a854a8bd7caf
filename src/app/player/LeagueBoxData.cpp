/*
 * Folds server replies into the box's state and answers yes-or-no questions from it. The end of
 * the cool-down is written through SetBoxCoolTimeEndTime alone, so the raw milliseconds and the
 * ServerTime used for comparing stay in step.
 */
#include "app/player/LeagueBoxData.h"

namespace tavor {

void LeagueBoxData::SetBoxCoolTimeEndTime(std::int64_t milliseconds) {
    _boxCoolTimeEndTime = milliseconds;
    _boxCoolTime = ServerTimeFromEpochMilliseconds(milliseconds);
}

bool LeagueBoxData::IsLeagueBoxCooldown(std::optional<ServerTime> time) const {
    // Without a time the answer is false, and at the exact end the cool-down already counts as
    // over.
    return _boxCoolTimeEndTime >= 1 && time && *time < _boxCoolTime;
}

bool LeagueBoxData::IsSoldOutResetBoxCooltime() const {
    // With 3 resets allowed, a count of 2 gives false and 3 gives true.
    return !_cooltimeData || _cooltimeData->currentinitcount() >= _cooltimeData->todayinitcout();
}

bool LeagueBoxData::IsOpenLeagueBox() const {
    return openBoxReward || (leageKeyMax >= 1 && currentLeagueKey >= leageKeyMax);
}

void LeagueBoxData::Update(const proto::LeagueBoxRewardTimeRes1_2& res) {
    if (res.error() != proto::NONE) return;
    SetBoxCoolTimeEndTime(res.boxcooltimeendtime());
    _cooltimeData = res.has_boxinitcooltimedata1_2() ? std::optional(res.boxinitcooltimedata1_2()) : std::nullopt;
    currentLeagueKey = res.currentleaguekey();
    leageKeyMax = res.leagekeymax();
    openBoxReward = res.openboxreward();
}

void LeagueBoxData::Update(const proto::LeagueBoxInitCoolTimeRes1_2& res) {
    if (res.error() != proto::NONE) return;
    SetBoxCoolTimeEndTime(0);
    currentLeagueKey = res.currentleaguekey();
    leageKeyMax = res.leagekeymax();
    // Only the count is patched; the day's limit stays from the last reward-time reply.
    if (_cooltimeData) _cooltimeData->set_currentinitcount(res.currentinitcount());
}

void LeagueBoxData::Update(const proto::OpenLeagueBoxRes1_2&) {}

}  // namespace tavor
