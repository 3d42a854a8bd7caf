#pragma once
// The SDK's error value, as the native half reports it at an error position
// of an answer or in an error event.
//
// Threading: none (plain values).
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/Result.h"
#include "sdk/kestra/KestraJson.h"

namespace tavor::kestra {

class KestraError {
public:
    enum class KestraErrorType : std::int32_t {
        PROCESS_CANCEL = -2,
        USER_CANCEL = -1,
        NETWORK_ERROR = 0,
        KESTRA_ERROR = 1,
        INVALID_VEXA_TOKEN = 2,
        VEXA_EULA_UPDATE = 3,
        INVALID_VEXA_USER = 4,
        MISMATCHED_VEXA_USER = 5,
    };

    KestraErrorType ErrorType = KestraErrorType::NETWORK_ERROR;
    std::int32_t ErrorCode = 0;
    // The native half's message; not shown to players.
    std::optional<std::string> ErrorMessage;

    friend bool operator==(const KestraError&, const KestraError&) = default;
};

const char* KestraErrorTypeName(KestraError::KestraErrorType type);

class KestraErrorImpl : public KestraError {
public:
    KestraErrorImpl(KestraErrorType type, std::int32_t errorCode, std::optional<std::string> errorMessage);

    // Reads an error object: an unknown or missing "errorType" gives
    // NETWORK_ERROR; "errorCode" a number rounded half to even, a decimal
    // text, or null for 0. A value of the wrong type or out of range is an
    // error naming its key.
    static Result<KestraErrorImpl> FromJson(const Json& jsonObject);

    // What the bridge hands on for an error position holding an object: the
    // parsed error, or for an object that cannot be read a NETWORK_ERROR
    // whose message says which key failed, so a failure is never lost.
    static KestraErrorImpl FromJsonOrFault(const Json& jsonObject);
};

}  // namespace tavor::kestra
