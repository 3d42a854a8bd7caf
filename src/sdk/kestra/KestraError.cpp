#include "sdk/kestra/KestraError.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace tavor::kestra {
namespace {

using Type = KestraError::KestraErrorType;

// The order in which "errorType" texts are compared.
constexpr std::array<std::pair<const char*, Type>, 8> kTypeNames = {{
    {"USER_CANCEL", Type::USER_CANCEL},
    {"PROCESS_CANCEL", Type::PROCESS_CANCEL},
    {"INVALID_VEXA_TOKEN", Type::INVALID_VEXA_TOKEN},
    {"INVALID_VEXA_USER", Type::INVALID_VEXA_USER},
    {"VEXA_EULA_UPDATE", Type::VEXA_EULA_UPDATE},
    {"MISMATCHED_VEXA_USER", Type::MISMATCHED_VEXA_USER},
    {"NETWORK_ERROR", Type::NETWORK_ERROR},
    {"KESTRA_ERROR", Type::KESTRA_ERROR},
}};

Result<std::int32_t> ReadErrorCode(const Json& value) {
    if (value.is_null()) return 0;
    if (value.is_string()) {
        auto parsed = JsonUtil::ParseInt64Text(value, "errorCode");
        if (!parsed) return parsed.Error();
        if (*parsed < std::numeric_limits<std::int32_t>::min() || *parsed > std::numeric_limits<std::int32_t>::max()) {
            return MakeError(ResultCode::OutOfRange, "number outside the field's range", "errorCode");
        }
        return static_cast<std::int32_t>(*parsed);
    }
    if (!value.is_number()) {
        return MakeError(ResultCode::WrongType, "is neither a number nor a decimal text", "errorCode");
    }
    // The default rounding mode rounds halves to the even neighbour.
    const double rounded = std::nearbyint(value.get<double>());
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())) {
        return MakeError(ResultCode::OutOfRange, "number outside the field's range", "errorCode");
    }
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

const char* KestraErrorTypeName(Type type) {
    for (const auto& [name, t] : kTypeNames) {
        if (t == type) return name;
    }
    return "NETWORK_ERROR";
}

KestraErrorImpl::KestraErrorImpl(KestraErrorType type, std::int32_t errorCode, std::optional<std::string> errorMessage) {
    ErrorType = type;
    ErrorCode = errorCode;
    ErrorMessage = std::move(errorMessage);
}

Result<KestraErrorImpl> KestraErrorImpl::FromJson(const Json& jsonObject) {
    if (!jsonObject.is_object()) {
        return MakeError(ResultCode::WrongType, "error is not an object");
    }
    KestraErrorImpl error(Type::NETWORK_ERROR, 0, std::nullopt);
    FieldReader reader(jsonObject);
    if (reader.Has("errorType")) {
        std::string name;
        if (reader.Take(JsonUtil::ToText(reader.At("errorType"), "errorType"), name)) {
            for (const auto& [text, t] : kTypeNames) {
                if (name == text) {
                    error.ErrorType = t;
                    break;
                }
            }
        }
    }
    if (auto it = jsonObject.find("errorCode"); it != jsonObject.end()) {
        reader.Take(ReadErrorCode(*it), error.ErrorCode);
    }
    reader.Text("errorMessage", error.ErrorMessage);
    return reader.Finish(std::move(error));
}

KestraErrorImpl KestraErrorImpl::FromJsonOrFault(const Json& jsonObject) {
    auto parsed = FromJson(jsonObject);
    if (parsed) return std::move(parsed).Value();
    return KestraErrorImpl(Type::NETWORK_ERROR, 0, "unreadable error object: " + parsed.Error().Describe());
}

}  // namespace tavor::kestra
