#pragma once
// The event world's admission record (`RichEventAdmissionInfo`) and state
// (`RichEventInfoRes`) as the lobby and the event world read them. The record
// comes from the game server's answer to `RichEventAdmissionInfoReq`; its
// moments are server times and are compared with the server clock only.
//
// Plain functions; the server's now is passed in.
#include <optional>

#include "Event.pb.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The id of the event world the client knows.
inline constexpr const char* kAstrineEventId = "AstrineEvent";

// Whether the server clock is strictly past `finishAt` (no new plays) /
// `closeAt` (only paid admissions still play). False without a record or
// while the server clock has no value.
bool IsFinished(const proto::RichEventAdmissionInfo* record, std::optional<ServerTime> serverNow);
bool IsClosed(const proto::RichEventAdmissionInfo* record, std::optional<ServerTime> serverNow);

// Choosing a closed event world offers buying admission for PAID_ONLY and BOTH.
bool OffersAdmissionPurchase(proto::RichEventAdmissionType type);

// A main star-piece step is waiting: its condition is reached and it is not
// received.
bool IsRewardToReceiveExist(const proto::RichEventInfoRes& info);

}  // namespace tavor
