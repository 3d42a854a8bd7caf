#pragma once
// The one error value for data from outside (bytes from a server, files,
// JSON, stored preferences): a Result<T> holds either a T or a ResultError
// that says what failed and where. Readers return it instead of throwing, so
// bad input never unwinds through the caller and the caller decides how to
// report it.
//
//   Result<MapInfo> r = MapInfoParser::ReadMap(bytes);
//   if (!r) std::cerr << "stage map: " << r.Error().Describe() << "\n";
//   // "stage map: blockColorWeight count 13 above 12 at offset 1234"
//
// A ResultError carries a code (the kind of failure, for code that branches
// on it), a text for people, and for byte formats the offset and the field
// that failed. Result<void> is the form for operations that only succeed or
// fail.
//
// Reading the value of a Result that holds an error, or the error of one that
// holds a value, is a programming error and throws BadResultAccess.
//
// Header-only; no state; a Result is a plain value (copyable when T is).
// It lives at the platform layer, the lowest one that reads outside data
// (preference files), so every library above sees the same type; code above
// the platform includes it as "foundation/Result.h".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tavor {

// Kinds of failure. New kinds are added at the end; values are never reused.
enum class ResultCode : std::int32_t {
    // The data ends before the value (a cut-off file or message).
    Truncated = 1,
    // A value, count or size outside what the format or the system allows.
    OutOfRange = 2,
    // Text or structure that does not parse (bad JSON, an unknown key).
    Malformed = 3,
    // No such file, key or entry.
    NotFound = 4,
    // A value stored or sent with another type than the one asked for.
    WrongType = 5,
    // A version or variant this build does not handle.
    Unsupported = 6,
    // Reading or writing outside storage failed.
    IoFailed = 7,
};

inline const char* ResultCodeName(ResultCode code) {
    switch (code) {
        case ResultCode::Truncated: return "truncated";
        case ResultCode::OutOfRange: return "out of range";
        case ResultCode::Malformed: return "malformed";
        case ResultCode::NotFound: return "not found";
        case ResultCode::WrongType: return "wrong type";
        case ResultCode::Unsupported: return "unsupported";
        case ResultCode::IoFailed: return "i/o failed";
    }
    return "unknown";
}

struct ResultError {
    ResultCode code = ResultCode::Malformed;
    // What failed, in words, without the field and the offset
    // ("count 13 above 12").
    std::string text;
    // The field or element that failed ("blockColorWeight",
    // "startMap[3][2].colorType1"); empty when the failure has none.
    std::string field;
    // For byte formats: where the failing value starts.
    std::optional<std::size_t> offset;

    // "field text at offset N", leaving out what is absent.
    std::string Describe() const {
        std::string out = field;
        if (!text.empty()) {
            if (!out.empty()) out += ' ';
            out += text;
        }
        if (offset) {
            if (!out.empty()) out += ' ';
            out += "at offset " + std::to_string(*offset);
        }
        return out.empty() ? ResultCodeName(code) : out;
    }

    friend bool operator==(const ResultError&, const ResultError&) = default;
};

inline ResultError MakeError(ResultCode code, std::string text, std::string field = {},
                             std::optional<std::size_t> offset = std::nullopt) {
    return ResultError{code, std::move(text), std::move(field), offset};
}

class BadResultAccess : public std::logic_error {
public:
    explicit BadResultAccess(const std::string& what) : std::logic_error(what) {}
};

template <class T>
class [[nodiscard]] Result {
    static_assert(!std::is_same_v<std::remove_cv_t<T>, ResultError>, "a Result cannot hold an error as its value");
    static_assert(!std::is_reference_v<T>, "a Result holds its value");

public:
    using value_type = T;

    Result(T value) : _state(std::in_place_index<0>, std::move(value)) {}
    Result(ResultError error) : _state(std::in_place_index<1>, std::move(error)) {}

    bool HasValue() const { return _state.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    T& Value() & { return std::get<0>(Checked()); }
    const T& Value() const& { return std::get<0>(Checked()); }
    T&& Value() && { return std::get<0>(std::move(Checked())); }

    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    // The value, or `fallback` when this holds an error.
    template <class U>
    T ValueOr(U&& fallback) const& {
        return HasValue() ? std::get<0>(_state) : static_cast<T>(std::forward<U>(fallback));
    }
    template <class U>
    T ValueOr(U&& fallback) && {
        return HasValue() ? std::get<0>(std::move(_state)) : static_cast<T>(std::forward<U>(fallback));
    }

    const ResultError& Error() const {
        if (HasValue()) throw BadResultAccess("Result holds a value, not an error");
        return std::get<1>(_state);
    }

private:
    std::variant<T, ResultError>& Checked() {
        if (!HasValue()) throw BadResultAccess("Result holds an error: " + std::get<1>(_state).Describe());
        return _state;
    }
    const std::variant<T, ResultError>& Checked() const { return const_cast<Result*>(this)->Checked(); }

    std::variant<T, ResultError> _state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    using value_type = void;

    // Success.
    Result() = default;
    Result(ResultError error) : _error(std::move(error)) {}

    bool HasValue() const { return !_error.has_value(); }
    explicit operator bool() const { return HasValue(); }

    const ResultError& Error() const {
        if (!_error) throw BadResultAccess("Result holds success, not an error");
        return *_error;
    }

private:
    std::optional<ResultError> _error;
};

}  // namespace tavor
