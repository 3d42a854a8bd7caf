#pragma once
// The user agent's command ids and the result codes of the user commands.
// A reply's result code is passed on unchanged as a number, so a value the
// enum does not list stays that number.
#include <cstdint>

namespace Skarn::Defines {

enum class ResultCodeLogin : std::int32_t {
    LOGIN_SUCCESS = 0,
    LOGIN_FAIL_CONTENT = 1,
    LOGIN_FAIL_LOGINED_OTHER_SERVICE = 2,
    LOGIN_FAIL_LOGINED_SAME_SERVICE = 3,
    LOGIN_FAIL_INVALID_SERVICEID = 4,
    LOGIN_FAIL_INVALID_USERTYPE = 5,
    LOGIN_FAIL_LOGINED_OTHER_CHANNEL = 6,
    LOGIN_FAIL_NOT_EXIST_NODE = 7,
    LOGIN_FAIL_MAINTENANCE = 8,
};
enum class ResultCodeLogout : std::int32_t { LOGOUT_SUCCESS = 0, LOGOUT_FAIL_CONTENT = 1 };
enum class ResultCodeSnapshot : std::int32_t { SNAPSHOT_SUCCESS = 0, SNAPSHOT_FAIL_CONTENT = 1 };
enum class ResultCodeCreateRoom : std::int32_t {
    CREATE_ROOM_SUCCESS = 0,
    CREATE_ROOM_FAIL_CONTENT = 1,
    CREATE_ROOM_FAIL_ROOM_DOES_NOT_EXIST = 2,
    CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM = 3,
};
enum class ResultCodeJoinRoom : std::int32_t {
    JOIN_ROOM_SUCCESS = 0,
    JOIN_ROOM_FAIL_CONTENT = 1,
    JOIN_ROOM_FAIL_ROOM_DOES_NOT_EXIST = 2,
    JOIN_ROOM_FAIL_ALREADY_JOINED_ROOM = 3,
};
enum class ResultCodeLeaveRoom : std::int32_t { LEAVE_ROOM_SUCCESS = 0, LEAVE_ROOM_FAIL_CONTENT = 1 };
enum class ResultCodeMatchRoom : std::int32_t {
    MATCH_ROOM_SUCCESS = 0,
    MATCH_ROOM_FAIL_CONTENT = 1,
    MATCH_ROOM_FAIL_ROOM_DOES_NOT_EXIST = 2,
    MATCH_ROOM_FAIL_ALREADY_JOINED_ROOM = 3,
    MATCH_ROOM_FAIL_LEAVE_ROOM = 4,
};
enum class ResultCodeNamedRoom : std::int32_t {
    NAMED_ROOM_SUCCESS = 0,
    NAMED_ROOM_FAIL_CONTENT = 1,
    NAMED_ROOM_FAIL_ROOM_DOES_NOT_EXIST = 2,
    NAMED_ROOM_FAIL_ALREADY_JOINED_ROOM = 3,
};
enum class ResultCodeMatchUserStart : std::int32_t {
    MATCH_USER_START_SUCCESS = 0,
    MATCH_USER_START_FAIL_CONTENT = 1,
    MATCH_USER_START_FAIL_ROOM_DOES_NOT_EXIST = 2,
    MATCH_USER_START_FAIL_ALREADY_JOINED_ROOM = 3,
    MATCH_USER_START_FAIL_MATCH_UNKNOWN_ERROR = 4,
};
enum class ResultCodeMatchPartyStart : std::int32_t {
    MATCH_PARTY_START_SUCCESS = 0,
    MATCH_PARTY_START_FAIL_CONTENT = 1,
    MATCH_PARTY_START_FAIL_MATCH_UNKNOWN_ERROR = 2,
    MATCH_PARTY_START_FAIL_PARTY_MATCH_WEIRD = 3,
};
enum class ResultCodeMatchPartyCancel : std::int32_t {
    MATCH_PARTY_CANCEL_SUCCESS = 0,
    MATCH_PARTY_CANCEL_FAIL_CONTENT = 1,
    MATCH_PARTY_CANCEL_FAIL_MATCH_UNKNOWN_ERROR = 2,
    MATCH_PARTY_CANCEL_FAIL_PARTY_MATCH_WEIRD = 3,
};
enum class ResultCodeMatchUserDone : std::int32_t {
    MATCH_USER_DONE_SUCCESS = 0,
    MATCH_USER_DONE_FAIL_CONTENT = 1,
    MATCH_USER_DONE_FAIL_ROOM_DOES_NOT_EXIST = 2,
    MATCH_USER_DONE_FAIL_ALREADY_JOINED_ROOM = 3,
};
enum class ResultCodeMatchUserCancel : std::int32_t {
    MATCH_USER_CANCEL_SUCCESS = 0,
    MATCH_USER_CANCEL_FAIL_CONTENT = 1,
    MATCH_USER_CANCEL_FAIL_ROOM_DOES_NOT_EXIST = 2,
    MATCH_USER_CANCEL_FAIL_ALREADY_JOINED_ROOM = 3,
    MATCH_USER_CANCEL_FAIL_MATCH_UNKNOWN_ERROR = 4,
};
enum class ResultCodeMoveChannel : std::int32_t { MOVE_CHANNEL_SUCCESS = 0, MOVE_CHANNEL_FAIL_CONTENT = 1 };
enum class ResultCodeMoveService : std::int32_t {
    MOVE_SERVICE_SUCCESS = 0,
    MOVE_SERVICE_FAIL_CONTENT = 1,
    MOVE_SERVICE_FAIL_ALREADY_JOINED_ROOM = 2,
    MOVE_SERVICE_FAIL_ALREADY_JOINED_SERVICE = 3,
    MOVE_SERVICE_FAIL_SERVICE_DOES_NOT_EXIST = 4,
};

}  // namespace Skarn::Defines

namespace Skarn::User::Defines {

enum class Commands : std::int32_t {
    LOGIN = 0,
    CREATE_ROOM = 1,
    JOIN_ROOM = 2,
    MATCH_ROOM = 3,
    NAMED_ROOM = 4,
    MATCH_USER_START = 5,
    MATCH_USER_DONE = 6,
    MATCH_USER_TIMEOUT = 7,
    MATCH_USER_CANCEL = 8,
    MATCH_PARTY_START = 9,
    MATCH_PARTY_CANCEL = 10,
    LEAVE_ROOM = 11,
    MOVE_CHANNEL = 12,
    MOVE_SERVICE = 13,
    SNAPSHOT = 14,
    LOGOUT = 15,
    FORCE_LEAVE_ROOM = 16,
    FORCE_LOGOUT_NOTI = 17,
    MOVE_CHANNEL_NOTI = 18,
    MOVE_SERVICE_NOTI = 19,
    CLIENT_STATE = 20,
    NOTICE = 21,
};

}  // namespace Skarn::User::Defines
