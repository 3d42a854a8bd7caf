#pragma once
// What the device says about itself: a stable unique id, its model and
// operating-system texts, its locale, its local time-zone offset and whether
// it can reach the network.
//
// Threading: main thread only. Queries are cheap enough to call per request but
// may touch the file system; none calls back.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavor::platform {

// The device's default locale, as language and country codes ("ja", "JP").
struct DeviceLocale {
    std::string language;         // ISO 639 code, lower case
    std::string country;          // ISO 3166 code, upper case; empty when the locale names none
    std::string displayLanguage;  // the language's name in its own language
};

class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;
    // Stable identifier of this device; empty when the device has none to give.
    virtual std::string UniqueDeviceId() const = 0;
    virtual std::string DeviceModel() const = 0;
    virtual std::string OperatingSystem() const = 0;
    // Offset of local time from UTC, in seconds (east positive).
    virtual int LocalOffsetSeconds() const = 0;
    // None when the device has no usable locale.
    virtual std::optional<DeviceLocale> Locale() const = 0;
    // False while the device has no network connection at all.
    virtual bool IsNetworkReachable() const = 0;
    // Whole megabytes (2^20 bytes) free on the external storage.
    virtual std::int64_t FreeStorageMegabytes() const = 0;
};

// A Linux machine: /etc/machine-id, DMI and uname, the locale environment
// (LC_ALL, LC_MESSAGES, LANG) and the process-wide wall clock's offset.
// A locale environment that names no language ("C", "C.UTF-8", "POSIX", or
// nothing set) reads as `DefaultLocale`, as a phone always has a language.
// The machine reaches the servers it is given (the loopback ones included),
// so it is always network-reachable.
class LinuxDeviceInfo final : public IDeviceInfo {
public:
    std::string UniqueDeviceId() const override;
    std::string DeviceModel() const override;
    std::string OperatingSystem() const override;
    int LocalOffsetSeconds() const override;
    std::optional<DeviceLocale> Locale() const override;
    bool IsNetworkReachable() const override { return true; }
    // The file system of the working folder (0 when it cannot be read).
    std::int64_t FreeStorageMegabytes() const override;

    // English, no country.
    static DeviceLocale DefaultLocale();

    // Reads a POSIX locale name such as "ja_JP.UTF-8" or "de_DE@euro"; none for
    // "C", "POSIX" and anything that is not letters in that shape.
    static std::optional<DeviceLocale> ParseLocaleName(std::string_view name);
};

// Facts set by hand; for tests and deterministic hosts.
class FixedDeviceInfo final : public IDeviceInfo {
public:
    struct Facts {
        std::string uniqueDeviceId = "fixed-device-id";
        std::string deviceModel = "Fixed Model";
        std::string operatingSystem = "Fixed OS 1.0";
        int localOffsetSeconds = 0;
        std::optional<DeviceLocale> locale = DeviceLocale{"en", "US", "English"};
        bool networkReachable = true;
        std::int64_t freeStorageMegabytes = 4096;
    };

    FixedDeviceInfo() = default;
    explicit FixedDeviceInfo(Facts facts) : _facts(std::move(facts)) {}

    std::string UniqueDeviceId() const override { return _facts.uniqueDeviceId; }
    std::string DeviceModel() const override { return _facts.deviceModel; }
    std::string OperatingSystem() const override { return _facts.operatingSystem; }
    int LocalOffsetSeconds() const override { return _facts.localOffsetSeconds; }
    std::optional<DeviceLocale> Locale() const override { return _facts.locale; }
    bool IsNetworkReachable() const override { return _facts.networkReachable; }
    std::int64_t FreeStorageMegabytes() const override { return _facts.freeStorageMegabytes; }

    Facts& Mutable() { return _facts; }

private:
    Facts _facts;
};

// The language's name in its own language for the codes the game knows; the
// code itself for any other.
std::string NativeLanguageName(std::string_view languageCode);

// The process-wide device: the Linux one unless a host or test installs another.
IDeviceInfo& DeviceInfo();
void SetDeviceInfo(std::shared_ptr<IDeviceInfo> info);

}  // namespace tavor::platform
