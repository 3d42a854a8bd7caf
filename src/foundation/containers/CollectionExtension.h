#pragma once
// Guarded insertion into maps and collections.
//
// "Absent" means a null pointer (raw or smart) or an empty optional; values of
// other types are always present.
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace tavor {

namespace collection_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
bool IsAbsent(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return value == nullptr;
    } else if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (requires { value == nullptr; }) {
        return value == nullptr;  // shared_ptr, unique_ptr, function
    } else {
        return false;
    }
}

}  // namespace collection_detail

struct CollectionExtension {
    // Adds (key, value) only when the key is present and not yet in the map.
    template <class Map, class K, class V>
        requires requires(Map& m, const K& k) { m.find(k); m.end(); }
    static bool TryAdd(Map& map, const K& key, V&& value) {
        if (collection_detail::IsAbsent(key) || map.find(key) != map.end()) {
            return false;
        }
        map.emplace(key, std::forward<V>(value));
        return true;
    }

    // Adds the element only when it is present; an element already in the
    // collection is added again (for sequences; a set keeps one copy).
    template <class Collection, class E>
    static bool TryAdd(Collection& collection, E&& element) {
        if (collection_detail::IsAbsent(element)) {
            return false;
        }
        if constexpr (requires { collection.push_back(std::forward<E>(element)); }) {
            collection.push_back(std::forward<E>(element));
        } else {
            collection.insert(std::forward<E>(element));
        }
        return true;
    }
};

}  // namespace tavor
