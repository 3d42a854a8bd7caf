#include "platform/device/DeviceInfo.h"

#include <sys/statvfs.h>

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/WallClock.h"

namespace tavor::platform {

namespace {

// The first line of a small system file, trimmed; empty when unreadable.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    std::string line;
    std::getline(in, line);
    if (line.size() > 256) line.resize(256);
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    while (!line.empty() && !notSpace(static_cast<unsigned char>(line.back()))) line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && !notSpace(static_cast<unsigned char>(line[start]))) ++start;
    return line.substr(start);
}

std::string OsReleasePrettyName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    constexpr std::string_view prefix = "PRETTY_NAME=";
    for (int i = 0; i < 100 && std::getline(in, line); ++i) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::string value = line.substr(prefix.size());
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return {};
}

// ASCII ranges on purpose: the process locale must not widen what is accepted.
bool AllIn(std::string_view s, char first, char last) {
    for (char c : s) {
        if (c < first || c > last) return false;
    }
    return true;
}

}  // namespace

std::string LinuxDeviceInfo::UniqueDeviceId() const {
    std::string id = ReadFirstLine("/etc/machine-id");
    if (id.empty()) id = ReadFirstLine("/var/lib/dbus/machine-id");
    return id;
}

std::string LinuxDeviceInfo::DeviceModel() const {
    std::string vendor = ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
    utsname u{};
    if (uname(&u) == 0) return u.machine;
    return {};
}

std::string LinuxDeviceInfo::OperatingSystem() const {
    std::string text;
    utsname u{};
    if (uname(&u) == 0) text = std::string(u.sysname) + " " + u.release;
    std::string pretty = OsReleasePrettyName();
    if (!pretty.empty()) text = text.empty() ? pretty : text + " (" + pretty + ")";
    return text;
}

int LinuxDeviceInfo::LocalOffsetSeconds() const { return WallClock().LocalOffsetSeconds(); }

std::int64_t LinuxDeviceInfo::FreeStorageMegabytes() const {
    struct statvfs fs {};
    if (statvfs(".", &fs) != 0) return 0;
    return static_cast<std::int64_t>((static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize) >> 20);
}

std::optional<DeviceLocale> LinuxDeviceInfo::Locale() const {
    // The first one set decides, as for the C library: "LC_ALL=C" with a
    // "LANG" of a language still reads as the default.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') return ParseLocaleName(value).value_or(DefaultLocale());
    }
    return DefaultLocale();
}

DeviceLocale LinuxDeviceInfo::DefaultLocale() { return DeviceLocale{"en", "", NativeLanguageName("en")}; }

std::optional<DeviceLocale> LinuxDeviceInfo::ParseLocaleName(std::string_view name) {
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    std::string_view language = name.substr(0, name.find('_'));
    std::string_view country = language.size() < name.size() ? name.substr(language.size() + 1) : std::string_view{};
    if (language.size() < 2 || language.size() > 3 || !AllIn(language, 'a', 'z')) return std::nullopt;
    if (!country.empty() && !((country.size() == 2 && AllIn(country, 'A', 'Z')) ||
                              (country.size() == 3 && AllIn(country, '0', '9')))) {
        return std::nullopt;
    }
    DeviceLocale locale{std::string(language), std::string(country), {}};
    locale.displayLanguage = NativeLanguageName(locale.language);
    return locale;
}

std::string NativeLanguageName(std::string_view languageCode) {
    struct Entry {
        std::string_view code;
        std::string_view name;
    };
    static constexpr Entry kNames[] = {
        {"en", "English"}, {"fr", "français"}, {"es", "español"},  {"pt", "português"},
        {"de", "Deutsch"}, {"it", "italiano"}, {"ja", "日本語"},    {"ko", "한국어"},
        {"zh", "中文"},
    };
    for (const Entry& e : kNames) {
        if (e.code == languageCode) return std::string(e.name);
    }
    return std::string(languageCode);
}

namespace {
std::shared_ptr<IDeviceInfo>& CurrentDeviceInfo() {
    static std::shared_ptr<IDeviceInfo> info = std::make_shared<LinuxDeviceInfo>();
    return info;
}
}  // namespace

IDeviceInfo& DeviceInfo() { return *CurrentDeviceInfo(); }

void SetDeviceInfo(std::shared_ptr<IDeviceInfo> info) {
    CurrentDeviceInfo() = info ? std::move(info) : std::make_shared<LinuxDeviceInfo>();
}

}  // namespace tavor::platform
