#pragma once
// Result codes of the session agent's events. A server reply's result code
// passes to the three protocol enums unchanged as a number, so a value the
// enum does not list stays that number.
#include <cstdint>

namespace Skarn::Defines {

enum class ResultCodeConnect : std::int32_t {
    CONNECT_SUCCESS = 0,
    CONNECT_FAIL = 1,
    CONNECT_ALREADY_CONNECTED = 2,
    CONNECT_ALREADY_REQUEST = 3,
};

enum class ResultCodeAuth : std::int32_t {
    AUTH_SUCCESS = 0,
    AUTH_FAIL_CONTENT = 1,
    AUTH_FAIL_MAINTENANCE = 2,
};

enum class ResultCodeChannelList : std::int32_t {
    CHANNEL_LIST_SUCCESS = 0,
    CHANNEL_LIST_FAIL_CONTENT = 1,
    CHANNEL_LIST_FAIL_INVALID_SERVICEID = 2,
};

enum class ResultCodeChannelInfo : std::int32_t {
    CHANNEL_INFO_SUCCESS = 0,
    CHANNEL_INFO_FAIL_CONTENT = 1,
    CHANNEL_INFO_FAIL_INVALID_SERVICEID = 2,
};

}  // namespace Skarn::Defines

namespace Skarn::Session::Defines {

// The session's command ids.
enum class Commands : std::int32_t {
    CONNECT = 0,
    AUTHENTICATE = 1,
    CHANNEL_LIST = 2,
    CHANNEL_INFO = 3,
    SOCKET_CLOSED = 4,
    PING = 5,
    FORCE_DISCONNECT = 6,
};

}  // namespace Skarn::Session::Defines
