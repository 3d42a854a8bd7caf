/*
 * Checks the texts that DeviceSystemInfo derives from the installed device info, such as locale
 * codes and the UTC offset. The fixture installs a FixedDeviceInfo and keeps a pointer to it, so a
 * test changes its fields through Mutable() and then reads the static getters. The offset table
 * calls the formatter directly and needs no device.
 */
#include "foundation/prefs/DeviceSystemInfo.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/device/DeviceInfo.h"

namespace tavor {

class DeviceSystemInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        _device = std::make_shared<platform::FixedDeviceInfo>();
        platform::SetDeviceInfo(_device);
    }
    void TearDown() override { platform::SetDeviceInfo(nullptr); }

    std::shared_ptr<platform::FixedDeviceInfo> _device;
};

TEST_F(DeviceSystemInfoTest, LocaleValues) {
    _device->Mutable().locale = platform::DeviceLocale{"ja", "JP", "日本語"};
    EXPECT_EQ(DeviceSystemInfo::LanguageCode(), "ja-JP");
    EXPECT_EQ(DeviceSystemInfo::CountryCode(), "JP");
    EXPECT_EQ(DeviceSystemInfo::DisplayLanguage(), "日本語");

    _device->Mutable().locale = platform::DeviceLocale{"en", "", "English"};
    EXPECT_EQ(DeviceSystemInfo::LanguageCode(), "en") << "no trailing hyphen";
    EXPECT_EQ(DeviceSystemInfo::CountryCode(), "");

    // No locale at all gives nullopt, which callers can tell apart from the empty country of a
    // locale without a region.
    _device->Mutable().locale = std::nullopt;
    EXPECT_EQ(DeviceSystemInfo::LanguageCode(), std::nullopt);
    EXPECT_EQ(DeviceSystemInfo::CountryCode(), std::nullopt);
    EXPECT_EQ(DeviceSystemInfo::DisplayLanguage(), std::nullopt);
}

TEST_F(DeviceSystemInfoTest, DeviceFactsAndPlatform) {
    _device->Mutable().uniqueDeviceId = "id-1";
    _device->Mutable().deviceModel = "Model X";
    _device->Mutable().operatingSystem = "Linux 6.1";
    _device->Mutable().localOffsetSeconds = 9 * 3600;
    EXPECT_EQ(DeviceSystemInfo::UniqueDeviceId(), "id-1");
    EXPECT_EQ(DeviceSystemInfo::DeviceModel(), "Model X");
    EXPECT_EQ(DeviceSystemInfo::OSVersion(), "Linux 6.1");
    EXPECT_EQ(DeviceSystemInfo::UtcOffset(), "09:00:00");
    EXPECT_EQ(DeviceSystemInfo::Platform(), "Android");
}

TEST(DeviceSystemInfoFormatTest, UtcOffsetText) {
    struct Case {
        int seconds;
        const char* text;
    };
    // One minus sign leads the whole text: -3661 seconds gives -01:01:01. Hours may exceed two
    // digits, as INT_MIN shows with 596523 hours, 14 minutes and 8 seconds; its magnitude does not
    // fit in an int, so negating it as one would overflow.
    const Case cases[] = {
        {0, "00:00:00"},           {9 * 3600, "09:00:00"},       {-5 * 3600, "-05:00:00"},
        {19800, "05:30:00"},       {-12600, "-03:30:00"},        {20700, "05:45:00"},
        {14 * 3600, "14:00:00"},   {-(3600 + 61), "-01:01:01"},  {INT_MIN, "-596523:14:08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DeviceSystemInfo::FormatUtcOffset(c.seconds), c.text);
    }
}

}  // namespace tavor
