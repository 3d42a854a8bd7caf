#pragma once
// Typed front of the device's preference store (platform::Preferences()).
//
// Booleans are stored as the integers 1 and 0, and any non-zero integer reads
// as true. Secure strings are stored exactly like plain strings, so either pair
// of getter and setter reads the other's values. Reads never fail: an absent
// key, or one holding the other kind of value, gives the caller's default.
// Setters do not commit; `DeleteAll` does.
//
// Threading: main thread only.
#include <array>
#include <string>
#include <string_view>

namespace tavor {

class AdvancedPlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    static std::string GetSecureString(std::string_view key, std::string_view defaultValue = {});
    static void SetSecureString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // Removes the client's keys (`DeleteAllKeys`) and commits the store; the
    // user number, the accepted agreement and the privacy choices (opt-out,
    // GDPR) stay, so the next start keeps the trackers off as decided. False when the commit failed
    // (the keys are gone from the store all the same).
    static bool DeleteAll();

    // The keys `DeleteAll` removes, in the order it removes them.
    static const std::array<const char*, 26> DeleteAllKeys;
};

}  // namespace tavor
