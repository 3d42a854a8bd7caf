#include "sdk/kestra/KestraJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/JsonSyntax.h"

namespace tavor::kestra {
namespace {

const char* TypeWord(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a text";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        default: return "not a value";
    }
}

ResultError WrongType(const Json& value, std::string_view field, const char* wanted) {
    return MakeError(ResultCode::WrongType, std::string("is ") + TypeWord(value) + ", not " + wanted,
                     std::string(field));
}

// The double truncated toward zero, when it fits [lo, hi].
template <class I>
Result<I> Truncated(const Json& value, std::string_view field) {
    if (!value.is_number()) return WrongType(value, field, "a number");
    const double d = std::trunc(value.get<double>());
    // Both bounds are exact powers of two (or their negatives) as doubles.
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hi = -lo;
    if (!std::isfinite(d) || d < lo || d >= hi) {
        return MakeError(ResultCode::OutOfRange, "number outside the field's range", std::string(field));
    }
    return static_cast<I>(d);
}

}  // namespace

bool JsonUtil::HasField(const Json& json, std::string_view field) {
    if (!json.is_object()) return false;
    auto it = json.find(field);
    return it != json.end() && !it->is_null();
}

bool JsonUtil::HasFields(const Json& json, const std::vector<std::string_view>& fields) {
    for (std::string_view f : fields) {
        if (!HasField(json, f)) return false;
    }
    return true;
}

Result<std::string> JsonUtil::ToText(const Json& value, std::string_view field) {
    if (!value.is_string()) return WrongType(value, field, "a text");
    return value.get<std::string>();
}

Result<std::int32_t> JsonUtil::ToInt32(const Json& value, std::string_view field) {
    return Truncated<std::int32_t>(value, field);
}

Result<std::int64_t> JsonUtil::ToInt64(const Json& value, std::string_view field) {
    return Truncated<std::int64_t>(value, field);
}

Result<double> JsonUtil::ToDouble(const Json& value, std::string_view field) {
    if (!value.is_number()) return WrongType(value, field, "a number");
    return value.get<double>();
}

Result<bool> JsonUtil::ToBool(const Json& value, std::string_view field) {
    if (!value.is_boolean()) return WrongType(value, field, "a boolean");
    return value.get<bool>();
}

Result<std::int64_t> JsonUtil::ParseInt64Text(const Json& value, std::string_view field) {
    if (!value.is_string()) return WrongType(value, field, "a text of digits");
    const std::string& text = value.get_ref<const std::string&>();
    std::int64_t out = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec == std::errc::result_out_of_range) {
        return MakeError(ResultCode::OutOfRange, "number outside the field's range", std::string(field));
    }
    if (ec != std::errc() || ptr != end || text.empty()) {
        return MakeError(ResultCode::Malformed, "is not a decimal integer", std::string(field));
    }
    return out;
}

Result<Json> JsonUtil::Parse(std::string_view text) {
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return platform::JsonSyntaxError(text);
    return parsed;
}

void FieldReader::Fail(ResultError error) {
    if (!_error) _error = std::move(error);
}

void FieldReader::Text(std::string_view key, std::optional<std::string>& out) {
    if (!Has(key)) return;
    std::string value;
    if (Take(JsonUtil::ToText(At(key), key), value)) out = std::move(value);
}

void FieldReader::Text(std::string_view key, std::string& out) {
    if (Has(key)) Take(JsonUtil::ToText(At(key), key), out);
}

void FieldReader::Int32(std::string_view key, std::int32_t& out) {
    if (Has(key)) Take(JsonUtil::ToInt32(At(key), key), out);
}

void FieldReader::Int64(std::string_view key, std::int64_t& out) {
    if (Has(key)) Take(JsonUtil::ToInt64(At(key), key), out);
}

void FieldReader::Double(std::string_view key, double& out) {
    if (Has(key)) Take(JsonUtil::ToDouble(At(key), key), out);
}

void FieldReader::Bool(std::string_view key, bool& out) {
    if (Has(key)) Take(JsonUtil::ToBool(At(key), key), out);
}

void FieldReader::Int64Text(std::string_view key, std::int64_t& out) {
    if (Has(key)) Take(JsonUtil::ParseInt64Text(At(key), key), out);
}

}  // namespace tavor::kestra
