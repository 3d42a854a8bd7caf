#include "app/root/GameLanguages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Error.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

class EchoLookup final : public ITextLookup {
public:
    std::string GetText(int msFileType, std::string_view label) override {
        return std::to_string(msFileType) + ":" + std::string(label);
    }
};

TEST(GameLanguagesTest, SupportedCodesByTheLanguageAndRegionRules) {
    const std::pair<const char*, bool> cases[] = {
        {"en-US", true}, {"en-GB", true},  {"pt-BR", true},  {"de-AT", true}, {"ja", true},
        {"es-MX", true}, {"es-ES", true},  {"es-AR", false}, {"es", false},   {"ru-RU", false},
        {"", false},     {"-US", false},   {"-", false},
    };
    for (const auto& [code, supported] : cases) EXPECT_EQ(GameLanguages::IsSupportedLanguage(code), supported) << code;
}

TEST(GameLanguagesTest, ConversionFallsBackByRegionThenLanguageThenEnglish) {
    const std::pair<const char*, const char*> cases[] = {
        {"ko-KR", "ko-KR"}, {"zh-HK", "zh-TW"}, {"zh-MO", "zh-TW"}, {"zh-TW", "zh-TW"}, {"zh-SG", "zh-CN"},
        {"es-AR", "es-ES"}, {"es-MX", "es-MX"}, {"fr-CA", "fr-FR"}, {"ja", "ja-JP"},     {"ru-RU", "en-US"},
        {"zh-Hant-TW", "zh-CN"},  // not two parts: by the language part
        {"", "en-US"},      {"-US", "en-US"},
    };
    for (const auto& [code, converted] : cases) {
        EXPECT_EQ(GameLanguages::ConvertSupportedLanguageCode(code), converted) << code;
    }
}

TEST(GameLanguagesTest, ElevenCodesInOrderWithTheirDisplayNames) {
    GameLanguages languages;
    EchoLookup lookup;
    Error::SetTextLookup(&lookup);
    std::vector<std::string> codes;
    for (const auto& [code, name] : languages.GetSupportedLanguages()) codes.push_back(code);
    Error::SetTextLookup(nullptr);
    EXPECT_THAT(codes, ElementsAre("en-US", "ja-JP", "ko-KR", "zh-CN", "zh-TW", "fr-FR", "de-DE", "it-IT", "pt-PT",
                                   "es-ES", "es-MX"));
    EXPECT_EQ(languages.GetSupportedLanguages()[1].second, "9:Language_ja-JP");
    EXPECT_EQ(GameLanguages::GetCountryDisplayName("KR"), "Country_KR") << "no lookup: the label";
}

TEST(GameLanguagesTest, SetGameLanguageStoresTheCodeAndSwitchesTheTextLanguage) {
    auto prefs = std::make_shared<platform::MemoryPreferenceStore>();
    platform::SetPreferences(prefs);
    std::vector<std::string> platform;
    std::vector<int> text;
    GameLanguages languages({[&](std::string_view code) { platform.emplace_back(code); },
                             [&] { return platform.empty() ? std::string() : platform.back(); },
                             [&](std::int32_t language) { text.push_back(language); }});
    const std::pair<const char*, int> cases[] = {{"ja-JP", 1}, {"ko-KR", 0}, {"es-MX", 10}, {"xx-YY", 2}, {"", 2}};
    for (const auto& [code, language] : cases) {
        languages.SetGameLanguage(code);
        EXPECT_EQ(AdvancedPlayerPrefs::GetString(PrefKeys::SAVED_LOCAL_GAME_LANGUAGE, "unset"), code);
        EXPECT_EQ(text.back(), language) << code;
        EXPECT_EQ(languages.GetGameLanguage(), code);
    }
    EXPECT_EQ(GameLanguages().GetGameLanguage(), "") << "no platform SDK";
    platform::SetPreferences(nullptr);
}

TEST(GameLanguagesTest, CountriesAreExactCodesOfTheListSet) {
    GameLanguages languages;
    EXPECT_FALSE(languages.IsSupportedCountry("KR"));
    languages.SetSupportedCountryList({"KR", "JP"});
    EXPECT_TRUE(languages.IsSupportedCountry("JP"));
    EXPECT_FALSE(languages.IsSupportedCountry("jp"));
    EXPECT_FALSE(languages.IsSupportedCountry("K"));
    EXPECT_THAT(languages.GetSupportedCountryList(), ElementsAre("KR", "JP"));
}

TEST(GameLanguagesTest, NicknamesAreCutByUtf16Units) {
    EXPECT_EQ(GameLanguages::GetNickNameSplit("abcdefghijkl", 10), "abcdefghij...");
    EXPECT_EQ(GameLanguages::GetNickNameSplit("abcdefghijkl", 12), "abcdefghijkl");
    // Three-byte characters are one unit each; a four-byte one is two.
    EXPECT_EQ(GameLanguages::GetNickNameSplit("\xED\x95\x9C\xEA\xB8\x80\xEB\xA7\x90", 2), "\xED\x95\x9C\xEA\xB8\x80...");
    EXPECT_EQ(GameLanguages::GetNickNameSplit("a\xF0\x9F\x98\x80", 3), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(GameLanguages::GetNickNameSplit("a\xF0\x9F\x98\x80z", 2), "a...") << "the pair stays whole";
    EXPECT_EQ(GameLanguages::GetNickNameSplit("ab\xFF", 2), "ab...") << "a stray byte counts as a unit";
}

}  // namespace
}  // namespace tavor
