/*
 * Maps device language codes onto a fixed table of game codes, looks up display names and shortens
 * nicknames. A code is matched exactly first, then by its region for Chinese and Spanish, then by
 * its language part against the table in order. The choice of a language runs through the
 * preferences and the hooks, while the static helpers keep no state of their own.
 */
#include "app/root/GameLanguages.h"

#include <algorithm>
#include <array>

#include "app/Error.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"

namespace tavor {

namespace {

struct LanguageCode {
    std::string_view code;
    std::int32_t textLanguage;
};

// In the order of enumeration.
constexpr std::array<LanguageCode, 11> kCodes = {{
    {"en-US", 2},
    {"ja-JP", 1},
    {"ko-KR", 0},
    {"zh-CN", 3},
    {"zh-TW", 4},
    {"fr-FR", 5},
    {"de-DE", 6},
    {"it-IT", 7},
    {"pt-PT", 8},
    {"es-ES", 9},
    {"es-MX", 10},
}};

// Cuts at each hyphen, so "ko-KR" gives "ko" and "KR". Empty text gives one empty part, so callers
// may read parts[0] without a check.
std::vector<std::string_view> Split(std::string_view code) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = code.find('-', from);
        parts.push_back(code.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

const LanguageCode* FindCode(std::string_view code) {
    const auto it = std::find_if(kCodes.begin(), kCodes.end(), [code](const auto& c) { return c.code == code; });
    return it == kCodes.end() ? nullptr : &*it;
}

// The first game code that contains the text.
const LanguageCode* FirstContaining(std::string_view part) {
    const auto it = std::find_if(kCodes.begin(), kCodes.end(),
                                 [part](const auto& c) { return c.code.find(part) != std::string_view::npos; });
    return it == kCodes.end() ? nullptr : &*it;
}

std::string Lookup(int file, std::string label) {
    ITextLookup* lookup = Error::TextLookup();
    return lookup != nullptr ? lookup->GetText(file, label) : label;
}

// The byte length and UTF-16 length of the UTF-8 sequence at `at`; a byte
// that starts no valid sequence counts alone, as one unit.
std::pair<std::size_t, std::int32_t> NextCharacter(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // 0xC0, 0xC1 and bytes above 0xF4 start no UTF-8 sequence and keep length 1, as ASCII does.
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
        length = 2;
    }
    // A sequence cut off by the end of the text counts as a single byte, which keeps the reads
    // below inside the text.
    if (at + length > text.size()) return {1, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return {1, 1};
    }
    // Four-byte sequences lie above U+FFFF and take a surrogate pair in UTF-16, hence two units.
    return {length, length == 4 ? 2 : 1};
}

}  // namespace

GameLanguages::GameLanguages(Hooks hooks) : _hooks(std::move(hooks)) {}

const std::vector<std::pair<std::string, std::string>>& GameLanguages::GetSupportedLanguages() {
    // An empty list means not built yet. Names stay as first looked up until SetSupportedLanguages
    // runs again.
    if (_supportedLanguages.empty()) SetSupportedLanguages();
    return _supportedLanguages;
}

void GameLanguages::SetSupportedLanguages() {
    _supportedLanguages.clear();
    for (const auto& c : kCodes) _supportedLanguages.emplace_back(std::string(c.code), GetLanguageDisplayName(c.code));
}

std::string GameLanguages::GetLanguageDisplayName(std::string_view code) {
    return Lookup(kGlossaryLanguage, "Language_" + std::string(code));
}

bool GameLanguages::IsSupportedLanguage(std::string_view code) {
    const auto parts = Split(code);
    const std::string_view language = parts[0];
    // Every code contains the empty text, so "-US" would count otherwise.
    if (language.empty()) return false;
    if (language == "es") return parts.size() > 1 && (parts[1] == "ES" || parts[1] == "MX");
    return FirstContaining(language) != nullptr;
}

std::string GameLanguages::ConvertSupportedLanguageCode(std::string_view code) {
    if (FindCode(code) != nullptr) return std::string(code);
    const auto parts = Split(code);
    if (parts.size() == 2 && parts[0] == "zh") {
        return parts[1] == "HK" || parts[1] == "TW" || parts[1] == "MO" ? "zh-TW" : "zh-CN";
    }
    if (parts.size() == 2 && parts[0] == "es") return parts[1] == "MX" ? "es-MX" : "es-ES";
    if (!parts[0].empty()) {
        // Table order decides between several matches: a bare "zh" gives "zh-CN" and a bare "es"
        // gives "es-ES". "pt-BR" becomes "pt-PT".
        if (const auto* found = FirstContaining(parts[0])) return std::string(found->code);
    }
    return std::string(kDefaultCode);
}

std::int32_t GameLanguages::TextLanguageOf(std::string_view code) {
    const auto* found = FindCode(code);
    // Only exact codes match: "fr-CA" gives English (2), though ConvertSupportedLanguageCode would
    // turn it into "fr-FR" (5). Convert a device code before passing it on.
    return found != nullptr ? found->textLanguage : kEnglish;
}

void GameLanguages::SetGameLanguage(std::string_view code) {
    AdvancedPlayerPrefs::SetString(PrefKeys::SAVED_LOCAL_GAME_LANGUAGE, code);
    if (_hooks.setPlatformLanguage) _hooks.setPlatformLanguage(code);
    if (_hooks.setTextLanguage) _hooks.setTextLanguage(TextLanguageOf(code));
}

std::string GameLanguages::GetGameLanguage() const {
    return _hooks.getPlatformLanguage ? _hooks.getPlatformLanguage() : std::string();
}

std::string GameLanguages::GetCountryDisplayName(std::string_view code) {
    return Lookup(kGlossaryCountry, "Country_" + std::string(code));
}

bool GameLanguages::IsSupportedCountry(std::string_view code) const {
    return std::find(_supportedCountryList.begin(), _supportedCountryList.end(), code) != _supportedCountryList.end();
}

std::string GameLanguages::GetNickNameSplit(std::string_view nickname, std::int32_t count) {
    std::size_t cut = 0;
    std::int32_t units = 0;
    for (std::size_t at = 0; at < nickname.size();) {
        const auto [bytes, width] = NextCharacter(nickname, at);
        // With count 3, two letters followed by a four-byte emoji stop here, since 2 + 2 > 3, and
        // give the two letters and "...". A count of 0 turns a non-empty name into "..." alone.
        if (units + width > count) {
            return std::string(nickname.substr(0, cut)) + "...";
        }
        units += width;
        at += bytes;
        // Moves only past whole characters, so the cut never splits a UTF-8 sequence.
        cut = at;
    }
    return std::string(nickname);
}

}  // namespace tavor
