/*
 * Checks how locale names are parsed, how the environment picks the machine's locale, and how
 * another device can be installed in place of the real one. Both the environment variables and the
 * installed device are shared by the whole process, so the tests that change them also put them
 * back.
 */
#include "platform/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tavor::platform {

TEST(DeviceInfoTest, LocaleNamesParse) {
    struct Case {
        const char* name;
        // Empty when the name must be refused.
        std::optional<DeviceLocale> expected;
    };
    // What follows "." or "@" is cut off. The language is two or three small letters, the country
    // two capitals or three digits, as in "es_419"; "en_USA" fits neither. A language without a
    // known display name, such as "ast", shows its code.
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

// The first locale variable set decides; one that names no language reads
// as English without a country, as does an environment without any.
TEST(DeviceInfoTest, TheMachinesLocaleFallsBackToEnglish) {
    // In order of precedence; `saved` and `values` below use the same indexes.
    const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Copies, because setenv and unsetenv may invalidate the pointers getenv returned. An empty
    // optional marks a variable that was not set.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i) {
        if (const char* value = std::getenv(names[i])) saved[i] = value;
    }
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* language;
        const char* country;
    };
    // Being set is what ends the search, not naming a language: with "C" in LC_ALL the German LANG
    // is not consulted and the result is plain English.
    const Case cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", "ja", "JP"}, {"C.UTF-8", nullptr, nullptr, "en", ""},
        {nullptr, nullptr, nullptr, "en", ""},          {"C", nullptr, "de_DE.UTF-8", "en", ""},
        {nullptr, "fr_FR", "de_DE", "fr", "FR"},        {"", "POSIX", "ja_JP", "en", ""},
    };
    // One object serves all the cases, so Locale has to read the environment anew on each call.
    LinuxDeviceInfo device;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.messages ? c.messages : "-") + " " +
                     (c.lang ? c.lang : "-"));
        const char* values[] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i) {
            // Null stands for an unset variable, which differs from one set to "".
            if (values[i]) {
                ::setenv(names[i], values[i], 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
        const auto locale = device.Locale();
        ASSERT_TRUE(locale.has_value());
        EXPECT_EQ(locale->language, c.language);
        EXPECT_EQ(locale->country, c.country);
        EXPECT_FALSE(locale->displayLanguage.empty());
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) {
            ::setenv(names[i], saved[i]->c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

TEST(DeviceInfoTest, InstalledDeviceServesAndNullRestoresTheMachine) {
    auto fixed = std::make_shared<FixedDeviceInfo>();
    fixed->Mutable().uniqueDeviceId = "abc";
    fixed->Mutable().localOffsetSeconds = -18000;
    SetDeviceInfo(fixed);
    EXPECT_EQ(DeviceInfo().UniqueDeviceId(), "abc");
    EXPECT_EQ(DeviceInfo().LocalOffsetSeconds(), -18000);
    // Null takes the fixed device out again and puts the Linux one in its place; otherwise its id
    // and offset would leak into later tests.
    SetDeviceInfo(nullptr);
    EXPECT_NE(dynamic_cast<LinuxDeviceInfo*>(&DeviceInfo()), nullptr);
}

}  // namespace tavor::platform
