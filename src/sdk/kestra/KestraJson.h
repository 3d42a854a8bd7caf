#pragma once
// Reading the native half's JSON values into record fields. Every number is
// read as a double and truncated toward zero to the field's width; a key is
// present when the object has it and its value is not null. A value of the
// wrong JSON type, or a number outside the field's range, is an error that
// names the key, never a throw: the native half's texts are outside data.
//
// Threading: none (pure functions).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Result.h"

namespace tavor::kestra {

// Objects keep their members in document order.
using Json = nlohmann::ordered_json;

class JsonUtil {
public:
    // The key exists and its value is not null; false for anything that is
    // not an object.
    static bool HasField(const Json& json, std::string_view field);
    // Every named key is present; stops at the first missing one.
    static bool HasFields(const Json& json, const std::vector<std::string_view>& fields);

    // Conversions of one present value; `field` names the key in the error.
    static Result<std::string> ToText(const Json& value, std::string_view field);
    static Result<std::int32_t> ToInt32(const Json& value, std::string_view field);
    static Result<std::int64_t> ToInt64(const Json& value, std::string_view field);
    static Result<double> ToDouble(const Json& value, std::string_view field);
    static Result<bool> ToBool(const Json& value, std::string_view field);
    // A string of decimal digits (an optional leading minus) as a 64-bit integer.
    static Result<std::int64_t> ParseInt64Text(const Json& value, std::string_view field);

    // Parses a whole message text; the error says where it stopped and never
    // quotes the text.
    static Result<Json> Parse(std::string_view text);
};

// Reads optional keys into fields, remembering the first failure; a key that
// is not present leaves the field as it is.
class FieldReader {
public:
    explicit FieldReader(const Json& object) : _object(object) {}

    bool Has(std::string_view key) const { return JsonUtil::HasField(_object, key); }
    const Json& At(std::string_view key) const { return _object.find(key).value(); }

    void Text(std::string_view key, std::optional<std::string>& out);
    // Texts where the record keeps the empty text rather than none.
    void Text(std::string_view key, std::string& out);
    void Int32(std::string_view key, std::int32_t& out);
    void Int64(std::string_view key, std::int64_t& out);
    void Double(std::string_view key, double& out);
    void Bool(std::string_view key, bool& out);
    void Int64Text(std::string_view key, std::int64_t& out);

    // Records a failure of the caller's own conversion.
    void Fail(ResultError error);
    template <class T>
    bool Take(Result<T> result, T& out) {
        if (!result) {
            Fail(result.Error());
            return false;
        }
        out = std::move(result).Value();
        return true;
    }

    bool Ok() const { return !_error.has_value(); }
    const ResultError& Error() const { return *_error; }

    // The record, or the first failure.
    template <class T>
    Result<T> Finish(T record) const {
        if (_error) return *_error;
        return record;
    }

private:
    const Json& _object;
    std::optional<ResultError> _error;
};

}  // namespace tavor::kestra
