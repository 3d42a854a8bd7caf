#pragma once
// Event rows for the registry's tests: running from kStart (moved by `shift`)
// for a day, open for a second day.
#include <cstdint>
#include <string>

#include "Event.pb.h"

namespace tavor::test {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

inline constexpr std::int64_t kStart = 1'700'000'000'000;  // epoch milliseconds
inline constexpr std::int64_t kDay = 86'400'000;

inline proto::EventInfo Info(std::int32_t id, const char* type, std::string details = {}, std::int64_t shift = 0) {
    proto::EventInfo info;
    info.set_eventid(id);
    info.set_eventtype(type);
    info.set_starttime(kStart + shift);
    info.set_endtime(kStart + kDay + shift);
    info.set_closetime(kStart + 2 * kDay + shift);
    info.set_details(std::move(details));
    return info;
}

}  // namespace tavor::test
