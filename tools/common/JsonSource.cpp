/*
 * Parses JSON text and picks checked values out of it. ParseJsonSource returns its own error,
 * while the checks on parsed values record theirs in a JsonSource and give back a default, so a
 * caller can make several reads in a row and ask Failed() afterwards. An error's path joins the
 * segments pushed by the live Element objects with the key passed to Fail.
 */
#include "JsonSource.h"

#include <cmath>

namespace tavor::tools {

void JsonSource::Fail(ResultCode code, std::string text, const std::string& key) {
    // The path is built now, while the enclosing Elements are alive; once they pop their segments
    // the place would be lost.
    if (!_error) _error = MakeError(code, std::move(text), Path(key));
}

std::string JsonSource::Path(const std::string& key) const {
    std::string path;
    auto add = [&path](const std::string& segment) {
        // An index sticks to the list before it: segments children and [1] with key name give
        // children[1].name.
        if (!path.empty() && segment[0] != '[') path += '.';
        path += segment;
    };
    for (const auto& segment : _path) add(segment);
    if (!key.empty()) add(key);
    return path;
}

bool JsonObject(JsonSource& in, const json& v, JsonKeys allowed, const std::string& key) {
    if (!v.is_object()) {
        in.Fail(ResultCode::WrongType, "is not an object", key);
        return false;
    }
    for (const auto& item : v.items()) {
        bool known = false;
        for (const char* k : allowed) known = known || item.key() == k;
        // An unknown key does not change the result: true says only that v is an object, so
        // callers see the refusal through Failed(). Of several unknown keys the first is reported.
        if (!known) in.Fail(ResultCode::Malformed, "is an unknown key", key.empty() ? item.key() : key + "." + item.key());
    }
    return true;
}

const json* JsonField(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    // Points into object, so it must not outlive that value or a change to it.
    return it == object.end() ? nullptr : &*it;
}

std::int64_t JsonInteger(JsonSource& in, const json& v, const std::string& key, std::int64_t min, std::int64_t max,
                         const std::string& range) {
    // Whole numbers beyond 64 bits arrive as doubles.
    if (v.is_number_float() && std::isfinite(v.get<double>()) && std::floor(v.get<double>()) == v.get<double>()) {
        in.Fail(ResultCode::OutOfRange, v.dump() + " " + range, key);
        return 0;
    }
    if (!v.is_number_integer()) {
        in.Fail(ResultCode::WrongType, "is not a whole number", key);
        return 0;
    }
    // A parsed number above the signed 64-bit range is held unsigned; read as signed,
    // 9223372036854775808 would turn negative and slip under max.
    const bool above = v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                                              : v.get<std::int64_t>() > max;
    if (above || (!v.is_number_unsigned() && v.get<std::int64_t>() < min)) {
        in.Fail(ResultCode::OutOfRange, v.dump() + " " + range, key);
        return 0;
    }
    return v.get<std::int64_t>();
}

std::int32_t JsonInt32(JsonSource& in, const json& v, const std::string& key) {
    // The bounds make the narrowing cast lossless; a failed read gives 0.
    return static_cast<std::int32_t>(
        JsonInteger(in, v, key, INT32_MIN, INT32_MAX, "is outside the 32-bit range"));
}

const json* JsonList(JsonSource& in, const json& o, const char* key) {
    const auto* v = JsonField(o, key);
    if (!v) return nullptr;
    if (!v->is_array()) {
        in.Fail(ResultCode::WrongType, "is not a list", key);
        return nullptr;
    }
    return v;
}

Result<json> ParseJsonSource(std::string_view text, std::string_view what) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return MakeError(ResultCode::Malformed, "empty file, not a " + std::string(what));
    }
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // The library reports bad text (syntax, a number beyond a double)
        // only by exception; it ends here. Its text reads "[json.exception.
        // parse_error.101] parse error at line 2, column 1: syntax error ...".
        std::string message = e.what();
        if (const auto end = message.find("] "); message.starts_with("[json.") && end != std::string::npos) {
            message = message.substr(end + 2);
        }
        if (message.starts_with("parse error ")) message = message.substr(12);
        return MakeError(ResultCode::Malformed,
                         (message.starts_with("at ") ? "not valid JSON " : "not valid JSON: ") + message);
    }
}

}  // namespace tavor::tools
