#include "platform/DeviceInfo.h"

#include <gtest/gtest.h>

namespace tavor::platform {

TEST(DeviceInfoTest, LocaleNamesParse) {
    struct Case {
        const char* name;
        std::optional<DeviceLocale> expected;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", DeviceLocale{"ja", "JP", "日本語"}},
        {"de_DE@euro", DeviceLocale{"de", "DE", "Deutsch"}},
        {"en_US", DeviceLocale{"en", "US", "English"}},
        {"es_419.UTF-8", DeviceLocale{"es", "419", "español"}},
        {"fr", DeviceLocale{"fr", "", "français"}},
        {"ast_ES", DeviceLocale{"ast", "ES", "ast"}},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"EN_us", std::nullopt},
        {"en_USA", std::nullopt},
        {"e", std::nullopt},
        {"en_U$", std::nullopt},
        {"../../etc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = LinuxDeviceInfo::ParseLocaleName(c.name);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_EQ(got->language, c.expected->language);
        EXPECT_EQ(got->country, c.expected->country);
        EXPECT_EQ(got->displayLanguage, c.expected->displayLanguage);
    }
}

TEST(DeviceInfoTest, InstalledDeviceServesAndNullRestoresTheMachine) {
    auto fixed = std::make_shared<FixedDeviceInfo>();
    fixed->Mutable().uniqueDeviceId = "abc";
    fixed->Mutable().localOffsetSeconds = -18000;
    SetDeviceInfo(fixed);
    EXPECT_EQ(DeviceInfo().UniqueDeviceId(), "abc");
    EXPECT_EQ(DeviceInfo().LocalOffsetSeconds(), -18000);
    SetDeviceInfo(nullptr);
    EXPECT_NE(dynamic_cast<LinuxDeviceInfo*>(&DeviceInfo()), nullptr);
}

}  // namespace tavor::platform
