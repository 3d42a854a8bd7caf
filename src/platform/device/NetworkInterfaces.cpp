#include "platform/device/NetworkInterfaces.h"

#include <net/if.h>

#include <algorithm>
#include <fstream>
#include <string_view>

#include "platform/codec/Checksums.h"

namespace tavor::platform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Longest hardware address Linux reports (MAX_ADDR_LEN).
constexpr std::size_t kMaxAddressBytes = 32;

}  // namespace

std::vector<std::uint8_t> LinuxNetworkInterfaces::ParseHardwareAddress(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    // Pairs of hex digits separated by single colons: 3n - 1 characters.
    if ((text.size() + 1) % 3 != 0 || (text.size() + 1) / 3 > kMaxAddressBytes) return {};
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0 || (i + 2 < text.size() && text[i + 2] != ':')) return {};
        bytes.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) return {};
    return bytes;
}

std::vector<NetworkInterface> LinuxNetworkInterfaces::List() const {
    std::vector<NetworkInterface> list;
    struct if_nameindex* names = if_nameindex();
    if (names == nullptr) return list;
    for (const struct if_nameindex* it = names; it->if_index != 0 && it->if_name != nullptr; ++it) {
        const std::string name = it->if_name;
        // The name comes from the kernel, but it still must not climb out of
        // the folder.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") continue;
        std::ifstream in("/sys/class/net/" + name + "/address");
        std::string text;
        if (!in || !std::getline(in, text)) continue;
        auto address = ParseHardwareAddress(text);
        if (!address.empty()) list.push_back({name, std::move(address)});
    }
    if_freenameindex(names);
    return list;
}

std::string HardwareAddressText(const std::vector<std::uint8_t>& address) {
    std::string text = ToHex(address);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

namespace {
std::shared_ptr<INetworkInterfaces>& CurrentNetworkInterfaces() {
    static std::shared_ptr<INetworkInterfaces> interfaces = std::make_shared<LinuxNetworkInterfaces>();
    return interfaces;
}
}  // namespace

INetworkInterfaces& NetworkInterfaces() { return *CurrentNetworkInterfaces(); }

void SetNetworkInterfaces(std::shared_ptr<INetworkInterfaces> interfaces) {
    CurrentNetworkInterfaces() = interfaces ? std::move(interfaces) : std::make_shared<LinuxNetworkInterfaces>();
}

}  // namespace tavor::platform
