#pragma once
// The member names of the board's sound keys, `SOUND_GAME_PUX`: every key of
// the sound table, also those the enum does not spell out (the character
// skill sounds, and keys above the marker `Max`). Tables name sounds by
// these names, letter case included.
#include <optional>
#include <string_view>

#include "rules/PuxSound.h"

namespace tavor {

// The key of that exact name, or none.
std::optional<SOUND_GAME_PUX> SoundGamePuxFromName(std::string_view name);
// The key's name; empty for a value that names no key.
std::string_view SoundGamePuxName(SOUND_GAME_PUX key);

}  // namespace tavor
