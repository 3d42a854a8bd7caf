#pragma once
// The server clock: reading the clock text of `ServerClockRes` and the stored
// value that reads as server time from then on.
//
// No wall clock is read here. "Local" times are the caller's monotonic clock
// (the engine's real time since start) in ticks of 100 ns; the device's
// offset from UTC is passed in by the caller.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "GameBase.pb.h"
#include "Result.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using ServerTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

// Reads a date and time text: "yyyy-MM-dd", "yyyy/MM/dd" or "M/d/yyyy", then
// optionally "T" or spaces and "HH:mm[:ss[.fffffff]]" (a 12-hour time with
// "AM"/"PM" for the M/d/yyyy form), then optionally "Z", "UTC", "GMT" or an
// offset "+HH:mm", "+HHmm", "+HH". A text with a zone gives that instant; one
// without is device-local time, turned to UTC with localUtcOffset. None for any
// other text or an impossible date or time.
std::optional<ServerTime> ParseClockText(std::string_view text, std::chrono::seconds localUtcOffset);

// A protocol time (milliseconds since 1970-01-01 00:00 UTC) as a server time.
// Values beyond what the tick count can hold saturate at its ends.
ServerTime ServerTimeFromEpochMilliseconds(std::int64_t milliseconds);

class ServerClock {
public:
    // Stores the server's UTC time as of the local time storedAt.
    void Store(ServerTime utc, Ticks storedAt);

    // Stored value + local time elapsed since it was stored; none before the
    // first store.
    std::optional<ServerTime> Now(Ticks localNow) const;

    bool IsSynchronised() const { return _stored.has_value(); }

private:
    std::optional<ServerTime> _stored;
    Ticks _storedAt{0};
};

// Applies an answer to a clock request sent at local time requestedAt and
// answered at answeredAt: the parsed clock plus half the round trip (halved
// toward zero), stored as of answeredAt. Gives NETWORK_ERROR for no answer,
// the answer's error when it is not NONE, and INVALID_RESPONSE for a clock
// text that cannot be read; in all three the clock stays as it was.
proto::ErrorCode ApplyServerClockRes(ServerClock& clock, const proto::ServerClockRes* response, Ticks requestedAt,
                                     Ticks answeredAt, std::chrono::seconds localUtcOffset);

}  // namespace tavor
