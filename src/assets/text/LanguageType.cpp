/*
 * Maps each language value to its name and back through one table indexed by the enum's number, so
 * the table's order must follow the enum.
 */
#include "assets/text/LanguageType.h"

#include <array>

namespace tavor {

namespace {
constexpr std::array<std::string_view, kLanguageCount + 1> kLanguageNames = {
    "Korean", "Japanese", "English",    "SimplifiedChinese", "TraditionalChinese", "French",
    "German", "Italian",  "Portuguese", "Spanish",           "SpanishMx",          "Max"};
}  // namespace

std::string_view LanguageTypeName(MS_LANG_TYPE language) {
    const auto i = static_cast<std::int32_t>(language);
    // The upper bound is inclusive for the extra last entry: 11 gives "Max", while 12 and -1 give
    // the empty view.
    return i >= 0 && i <= kLanguageCount ? kLanguageNames[static_cast<std::size_t>(i)] : std::string_view();
}

std::optional<MS_LANG_TYPE> ParseLanguageType(std::string_view name) {
    for (std::size_t i = 0; i < kLanguageNames.size(); ++i) {
        if (kLanguageNames[i] == name) return static_cast<MS_LANG_TYPE>(i);
    }
    return std::nullopt;
}

}  // namespace tavor
