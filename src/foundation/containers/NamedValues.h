#pragma once
// A fixed table of enum members by name, for enums whose member names are
// data (keys in text tables and resources). Names compare exactly, letter
// case included. Header-only, no state.
#include <optional>
#include <span>
#include <string_view>

namespace tavor {

template <class E>
struct NamedValue {
    std::string_view name;
    E value;
};

// The first member of that name, or none.
template <class E>
std::optional<E> ValueOfName(std::span<const NamedValue<E>> table, std::string_view name) {
    for (const auto& entry : table) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

// The name of the first member with that value; empty when none has it.
template <class E>
std::string_view NameOfValue(std::span<const NamedValue<E>> table, E value) {
    for (const auto& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

}  // namespace tavor
