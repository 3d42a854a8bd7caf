#pragma once
// What the device says about itself: a stable unique id, its model and
// operating-system texts, its locale and its local time-zone offset.
//
// Threading: main thread only. Queries are cheap enough to call per request but
// may touch the file system; none calls back.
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
};

// A Linux machine: /etc/machine-id, DMI and uname, the locale environment
// (LC_ALL, LC_MESSAGES, LANG) and the process-wide wall clock's offset.
class LinuxDeviceInfo final : public IDeviceInfo {
public:
    std::string UniqueDeviceId() const override;
    std::string DeviceModel() const override;
    std::string OperatingSystem() const override;
    int LocalOffsetSeconds() const override;
    std::optional<DeviceLocale> Locale() const override;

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
    };

    FixedDeviceInfo() = default;
    explicit FixedDeviceInfo(Facts facts) : _facts(std::move(facts)) {}

    std::string UniqueDeviceId() const override { return _facts.uniqueDeviceId; }
    std::string DeviceModel() const override { return _facts.deviceModel; }
    std::string OperatingSystem() const override { return _facts.operatingSystem; }
    int LocalOffsetSeconds() const override { return _facts.localOffsetSeconds; }
    std::optional<DeviceLocale> Locale() const override { return _facts.locale; }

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
