#pragma once
// Doctors (main characters) and assistants (sub characters) by code.
#include <cstdint>

#include "rules/Define.h"

namespace tavor {

struct CharacterHelper {
    static constexpr std::int32_t MainFirst = 1;
    static constexpr std::int32_t MainLast = 35;
    static constexpr std::int32_t SubFirst = Define::SubCharacterStart;
    // 1058 is the end marker, not a character.
    static constexpr std::int32_t SubLast = 1057;

    static constexpr bool IsMainCharacter(std::int32_t code) { return code >= MainFirst && code <= MainLast; }
    static constexpr bool IsSubCharacter(std::int32_t code) { return code >= SubFirst && code <= SubLast; }
};

}  // namespace tavor
