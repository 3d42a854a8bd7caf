#pragma once
// What failed in a value read from outside (a JSON text, a date text from the
// server) and where, and the value-or-error that readers return instead of
// throwing. The members and accessors follow the shared error value of the
// foundation library (text, field; HasValue, Value, Error), so callers keep
// working when these become that type.
//
// Header-only; plain values.
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace tavor {

struct DecodeError {
    // What failed, in words ("not a whole number: 1.5").
    std::string text;
    // The field or member that failed ("details.Rewards.10[0].Amount").
    std::string field;

    // "field: text", leaving out an empty field.
    std::string Describe() const { return field.empty() ? text : field + ": " + text; }

    friend bool operator==(const DecodeError&, const DecodeError&) = default;
};

template <class T>
class [[nodiscard]] Decoded {
public:
    Decoded(T value) : _state(std::in_place_index<0>, std::move(value)) {}
    Decoded(DecodeError error) : _state(std::in_place_index<1>, std::move(error)) {}

    bool HasValue() const { return _state.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    // Reading the value of an error (or the error of a value) is a
    // programming error.
    const T& Value() const& {
        if (!HasValue()) throw std::logic_error("no value: " + std::get<1>(_state).Describe());
        return std::get<0>(_state);
    }
    T&& Value() && {
        if (!HasValue()) throw std::logic_error("no value: " + std::get<1>(_state).Describe());
        return std::get<0>(std::move(_state));
    }
    const T* operator->() const { return &Value(); }
    const DecodeError& Error() const {
        if (HasValue()) throw std::logic_error("holds a value, not an error");
        return std::get<1>(_state);
    }

private:
    std::variant<T, DecodeError> _state;
};

}  // namespace tavor
