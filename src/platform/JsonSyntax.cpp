#include "platform/JsonSyntax.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace tavor::platform {

namespace {

// Follows the parse only as far as needed to name the top-level member being
// read; keeps nothing else.
class SyntaxProbe final : public nlohmann::json::json_sax_t {
public:
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        if (_depth == 0) _topIsObject = true;
        ++_depth;
        return true;
    }
    bool key(string_t& name) override {
        if (_depth == 1 && _topIsObject) _member = name;
        return true;
    }
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override {
        ++_depth;
        return true;
    }
    bool end_array() override { return End(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
        _failedAt = position;
        return false;
    }

    // Characters read when the parse failed, counting the failing one; 0
    // when it did not fail.
    std::size_t failedAt() const { return _failedAt; }
    const std::string& member() const { return _member; }

private:
    // A value of the current member is complete: a later failure lies outside it.
    bool Value() {
        if (_depth == 1) _member.clear();
        return true;
    }
    bool End() {
        --_depth;
        return Value();
    }

    std::size_t _depth = 0;
    bool _topIsObject = false;
    std::string _member;
    std::size_t _failedAt = 0;
};

}  // namespace

ResultError JsonSyntaxError(std::string_view text) {
    SyntaxProbe probe;
    nlohmann::json::sax_parse(text.begin(), text.end(), &probe);
    if (probe.failedAt() == 0) return MakeError(ResultCode::Malformed, "is valid JSON");
    const std::size_t offset = probe.failedAt() - 1;
    if (offset >= text.size()) {
        return MakeError(ResultCode::Truncated, "ends before the JSON text is complete", probe.member(), text.size());
    }
    return MakeError(ResultCode::Malformed, "is not valid JSON", probe.member(), offset);
}

}  // namespace tavor::platform
