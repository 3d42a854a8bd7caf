#pragma once
// A preference store held in memory only: the default store of the process and
// the recording store of tests (it counts commits).
//
// Threading: main thread only, like every preference store.
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/preferences/PreferenceStore.h"

namespace tavor::platform {

// One stored value: an integer or a text, never both.
using PreferenceValue = std::variant<int, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

class MemoryPreferenceStore : public IPreferenceStore {
public:
    MemoryPreferenceStore() = default;
    explicit MemoryPreferenceStore(PreferenceMap values) : _values(std::move(values)) {}

    bool HasKey(std::string_view key) const override;
    std::optional<int> GetInt(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    std::vector<std::string> Keys() const override;
    bool Save() override;

    // Number of `Save()` calls so far.
    int SaveCount() const { return _saveCount; }
    // Whether a setter or delete has run since the last `Save()`.
    bool HasUnsavedChanges() const { return _dirty; }
    const PreferenceMap& Values() const { return _values; }

protected:
    PreferenceMap _values;
    bool _dirty = false;

private:
    int _saveCount = 0;
};

}  // namespace tavor::platform
