#pragma once
// The device's key-value preference store: integers and texts kept between runs.
//
// Threading: main thread only. Setters do not commit by themselves; `Save()`
// commits (a file-backed store writes its file then), and the store may also
// commit on its own schedule.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavor::platform {

class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    // The value when the key holds one of that kind; none otherwise.
    virtual std::optional<int> GetInt(std::string_view key) const = 0;
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Every key, in ascending order.
    virtual std::vector<std::string> Keys() const = 0;
    // Commits pending changes; false when they could not be written.
    virtual bool Save() = 0;
};

// The process-wide store: an in-memory one until a host installs another.
IPreferenceStore& Preferences();
void SetPreferences(std::shared_ptr<IPreferenceStore> store);

}  // namespace tavor::platform
