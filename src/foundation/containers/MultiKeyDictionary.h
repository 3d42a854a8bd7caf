#pragma once
// A two-level map: T1 -> (T2 -> T3). It is itself the outer map.
//
// Threading: main thread only; no lock.
#include <map>

namespace tavor {

template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
public:
    using Inner = std::map<T2, T3>;
    using Outer = std::map<T1, Inner>;
    using Outer::Outer;

    // The inner map of `key1`; a new key gets an empty inner map, which is
    // stored, so reading a new key grows the outer map by one.
    Inner& operator[](const T1& key1) { return Outer::operator[](key1); }

    using Outer::contains;

    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto found = this->find(key1);
        return found != this->end() && found->second.contains(key2);
    }
};

}  // namespace tavor
