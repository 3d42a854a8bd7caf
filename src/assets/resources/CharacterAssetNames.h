#pragma once
// Character codes as asset names: main characters (doctors) 1..35,
// assistants 1000..1057, and the member name of a code's `CharacterCode`
// value ("Dr01"), which names the character's bundle ("character.dr01"),
// pictures ("Dr01_Card") and materials.
//
// Plain functions.
#include <cstdint>
#include <string>

namespace tavor {

bool IsMainCharacterCode(std::int32_t code);
bool IsSubCharacterCode(std::int32_t code);

// The member name; the code in decimal for a value the roster lacks.
std::string CharacterMemberName(std::int32_t code);
// ASCII lower case of the member name.
std::string CharacterMemberNameLower(std::int32_t code);

}  // namespace tavor
