#pragma once
// The text languages: the keys of text lookup, fonts and the language
// preference. `Max` means that no language has been chosen yet.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavor {

enum class MS_LANG_TYPE : std::int32_t {
    Korean = 0,
    Japanese = 1,
    English = 2,
    SimplifiedChinese = 3,
    TraditionalChinese = 4,
    French = 5,
    German = 6,
    Italian = 7,
    Portuguese = 8,
    Spanish = 9,
    SpanishMx = 10,
    Max = 11,
};

// The language used when none is chosen or the stored one names none.
inline constexpr MS_LANG_TYPE LANG_DEFAULT_TYPE = MS_LANG_TYPE::English;
inline constexpr std::int32_t kLanguageCount = static_cast<std::int32_t>(MS_LANG_TYPE::Max);

// The member's name ("Japanese", "Max"); empty for a value that names no
// member.
std::string_view LanguageTypeName(MS_LANG_TYPE language);
// The member of that exact name ("Max" included); none for any other text.
std::optional<MS_LANG_TYPE> ParseLanguageType(std::string_view name);

}  // namespace tavor
