/*
 * Holds preferences in one map whose values are either an integer or a text, and tracks unsaved
 * changes in `_dirty`, which the setters and deletion raise and `Save` clears.
 */
#include "platform/preferences/MemoryPreferenceStore.h"

namespace tavor::platform {

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::optional<int> MemoryPreferenceStore::GetInt(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    // A text under the key reads as absent, so "5" is not converted to 5.
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::string> MemoryPreferenceStore::GetString(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), value);
    } else {
        // Replaces a text too: after "abc" becomes 7, `GetString` finds nothing.
        it->second = value;
    }
    _dirty = true;
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::string(value));
    } else {
        it->second = std::string(value);
    }
    _dirty = true;
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // An absent key leaves `_dirty` alone; `FilePreferenceStore::DeleteKey` raises it itself when
    // only an unread member was dropped.
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [k, v] : _values) keys.push_back(k);
    return keys;
}

// Writes nothing. `FilePreferenceStore::Save` calls this first, so failed saves count too, and
// `FailSave` raises `_dirty` again.
bool MemoryPreferenceStore::Save() {
    ++_saveCount;
    _dirty = false;
    return true;
}

}  // namespace tavor::platform
