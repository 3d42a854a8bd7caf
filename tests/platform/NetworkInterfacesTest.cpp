/*
 * Checks the text form of hardware addresses, the parser for the colon-separated form, the list
 * read from the running machine and the swapping of the process-wide source. The machine test
 * holds for any set of adapters, even none, because it checks only the entries it gets.
 */
#include "platform/device/NetworkInterfaces.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tavor::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(NetworkInterfacesTest, HardwareAddressTextIsUpperHexWithoutSeparators) {
    EXPECT_EQ(HardwareAddressText({0x02, 0x42, 0xac, 0x11, 0x00, 0x0f}), "0242AC11000F");
    EXPECT_EQ(HardwareAddressText({}), "");
}

TEST(NetworkInterfacesTest, ParsesOnlyColonSeparatedHexPairs) {
    struct Case {
        const char* text;
        // Empty means the text was refused. There is no separate error, so an all-zero address
        // gives the same result.
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"02:42:ac:11:00:02\n", {0x02, 0x42, 0xac, 0x11, 0x00, 0x02}},
        {"AA:bb", {0xaa, 0xbb}},
        {"00:00:00:00:00:00", {}},  // loopback: no adapter
        {"", {}},
        {"02:42:ac:", {}},
        {"02:42:a", {}},
        {"02-42-ac", {}},
        {"0g:42", {}},
        {"02::42", {}},
    };
    // A closing newline is accepted, but one bad pair empties the whole result: "02:42:a" does not
    // give {0x02, 0x42}.
    for (const auto& c : cases) {
        EXPECT_EQ(LinuxNetworkInterfaces::ParseHardwareAddress(c.text), c.bytes) << c.text;
    }
    // Longer than any hardware address.
    std::string tooLong = "01";
    // Makes 33 well-formed pairs, so only the length can be the reason for refusal.
    for (int i = 0; i < 32; ++i) tooLong += ":01";
    EXPECT_TRUE(LinuxNetworkInterfaces::ParseHardwareAddress(tooLong).empty());
}

TEST(NetworkInterfacesTest, LinuxListHasOnlyRealAddresses) {
    for (const auto& entry : LinuxNetworkInterfaces().List()) {
        EXPECT_FALSE(entry.name.empty());
        EXPECT_FALSE(entry.hardwareAddress.empty()) << entry.name;
        EXPECT_TRUE(std::any_of(entry.hardwareAddress.begin(), entry.hardwareAddress.end(),
                                [](std::uint8_t b) { return b != 0; }))
            << entry.name;
    }
}

TEST(NetworkInterfacesTest, ProcessWideListCanBeReplacedAndRestored) {
    SetNetworkInterfaces(std::make_shared<FixedNetworkInterfaces>(
        std::vector<NetworkInterface>{{"wlan0", {0x01, 0x02}}, {"eth0", {0x03}}}));
    ASSERT_EQ(NetworkInterfaces().List().size(), 2u);
    EXPECT_EQ(NetworkInterfaces().List().front().name, "wlan0");
    // Null brings back the Linux source, so later tests do not see the fixed list.
    SetNetworkInterfaces(nullptr);
    EXPECT_NE(dynamic_cast<LinuxNetworkInterfaces*>(&NetworkInterfaces()), nullptr);
}

}  // namespace
}  // namespace tavor::platform
