#pragma once
// The text languages: the keys of text lookup, fonts and the language
// preference. `Max` means that no language has been chosen yet.
#include <cstdint>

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

}  // namespace tavor
