#pragma once
// The connector's settings; times in whole seconds. Mutable at any time on the
// pump thread; each value takes effect at its next use.
#include <cstdint>

namespace Skarn {

struct ConnectorConfig {
    static constexpr std::int32_t DEFAULT_TIMEOUT = 15;

    // Time-out of a request whose packet sets none. Values below 1 are taken
    // as 1: a request must always be able to expire.
    std::int32_t defaultReqestTimeout = DEFAULT_TIMEOUT;
    // Resends of a request whose packet sets none.
    std::int32_t defaultRetryCount = 0;
    // Pings that may go out without any received byte before the socket closes.
    std::int32_t pingDisconnectCount = 5;
    // Seconds between pings; 0 switches pinging off.
    std::int32_t pingInterval = 3;
    // Automatic reconnection (0 or less: off).
    std::int32_t autoReconnectCount = 0;
    std::int32_t autoReconnectDelay = 3;
    std::int32_t autoReconnectTimeout = 15;
    bool flushOnAutoReconnect = true;
};

}  // namespace Skarn
