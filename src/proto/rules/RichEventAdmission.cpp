/*
 * Answers yes-or-no questions about an admission record and the event's state, from the arguments
 * alone.
 */
#include "proto/rules/RichEventAdmission.h"

namespace tavor {
namespace {

bool IsPast(std::int64_t epochMilliseconds, std::optional<ServerTime> serverNow) {
    // The unset clock is tested first, so it's never dereferenced; a moment equal to now isn't
    // past yet.
    return serverNow && *serverNow > ServerTimeFromEpochMilliseconds(epochMilliseconds);
}

}  // namespace

bool IsFinished(const proto::RichEventAdmissionInfo* record, std::optional<ServerTime> serverNow) {
    return record != nullptr && IsPast(record->finishat(), serverNow);
}

bool IsClosed(const proto::RichEventAdmissionInfo* record, std::optional<ServerTime> serverNow) {
    return record != nullptr && IsPast(record->closeat(), serverNow);
}

bool OffersAdmissionPurchase(proto::RichEventAdmissionType type) {
    return type == proto::RICH_EVENT_ADMISSION_TYPE_PAID_ONLY || type == proto::RICH_EVENT_ADMISSION_TYPE_BOTH;
}

bool IsRewardToReceiveExist(const proto::RichEventInfoRes& info) {
    for (const proto::StarPieceReward& step : info.mainstarpiecerewardlist()) {
        // With 30 star pieces, an unreceived step at 30 counts and one at 31 doesn't.
        if (step.rewardcondition() <= info.currentusermainstarpiece() && !step.received()) return true;
    }
    return false;
}

}  // namespace tavor
