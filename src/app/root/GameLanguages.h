#pragma once
// The root's languages and countries: the eleven game language codes with
// their display names, the rules that map a device language code to one of
// them, the game language choice, the countries the service is offered in,
// and the shortening of nicknames for list rows.
//
// Language codes select the message-tool text languages by number (the
// values of the text service's MS_LANG_TYPE, Korean 0 .. SpanishMx 10).
// Display names come from the installed text lookup (`Error::TextLookup`);
// without one a name reads as its label.
//
// The platform account SDK keeps the game language (its GetLanguage and
// SetLanguage) and the text service switches language; both are reached
// through `Hooks`, all three required (an unset hook would do nothing, an
// unset language source answer the empty code).
//
// Threading: main thread only. Hooks run inside SetGameLanguage.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/RequiredHooks.h"

namespace tavor {

class GameLanguages {
public:
    static constexpr std::string_view kDefaultCode = "en-US";
    static constexpr std::int32_t kEnglish = 2;
    static constexpr int kGlossaryCountry = 5;
    static constexpr int kGlossaryLanguage = 9;

    struct Hooks {
        // The platform SDK's game language: keep one / the one kept.
        std::function<void(std::string_view code)> setPlatformLanguage;
        std::function<std::string()> getPlatformLanguage;
        // The text lookup's language (an MS_LANG_TYPE value).
        std::function<void(std::int32_t textLanguage)> setTextLanguage;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("setPlatformLanguage", setPlatformLanguage)
                .Need("getPlatformLanguage", getPlatformLanguage)
                .Need("setTextLanguage", setTextLanguage);
        }
    };

    explicit GameLanguages(Hooks hooks = {});

    // The codes in their fixed order with their display names, built again.
    void SetSupportedLanguages();
    // Built on first use, so that the names come from the lookup installed
    // by then (the root is made before the texts are).
    const std::vector<std::pair<std::string, std::string>>& GetSupportedLanguages();
    // "Language_<code>" of "Glossary_Language".
    static std::string GetLanguageDisplayName(std::string_view code);
    // A code with a non-empty language part: for "es", only the regions ES
    // and MX; otherwise a language part that some game code contains.
    static bool IsSupportedLanguage(std::string_view code);
    // A game code for any code: itself when it is one; "zh" by region (HK,
    // TW, MO to "zh-TW", else "zh-CN"); "es" by region (MX, else "es-ES");
    // else the first game code containing the language part; else "en-US".
    static std::string ConvertSupportedLanguageCode(std::string_view code);
    // The text language of a game code; English for any other code.
    static std::int32_t TextLanguageOf(std::string_view code);

    // Keeps the code as given in "tavor.local-game-language", hands it to
    // the platform SDK and switches the text language (English for a code
    // that is no game code).
    void SetGameLanguage(std::string_view code);
    std::string GetGameLanguage() const;

    void SetSupportedCountryList(std::vector<std::string> countries) { _supportedCountryList = std::move(countries); }
    const std::vector<std::string>& GetSupportedCountryList() const { return _supportedCountryList; }
    // "Country_<code>" of "Glossary_Country".
    static std::string GetCountryDisplayName(std::string_view code);
    // The list holds exactly that code; false before the list is set.
    bool IsSupportedCountry(std::string_view code) const;

    // The first `count` UTF-16 units and "..." when the name is longer,
    // else the name. A character of two units is not cut in half: it goes
    // whole to the "..." side.
    static std::string GetNickNameSplit(std::string_view nickname, std::int32_t count);

private:
    Hooks _hooks;
    std::vector<std::pair<std::string, std::string>> _supportedLanguages;
    std::vector<std::string> _supportedCountryList;
};

}  // namespace tavor
