#pragma once
// The character card of lists and slots as a template ("PuxGameCharacterCard"):
// the card's frames, name texts, portrait, lock, rank frame and gauge, badge,
// tap button and its shaking and select animations. An instance reads the
// player's records and the master's rank-up rows of the root, and the
// pictures of the root's sprite resource, when it is made.
//
// Threading: main thread only.
#include "engine/Resources.h"

namespace tavor {

inline constexpr const char* CharacterCardTemplate = "PuxGameCharacterCard";

void RegisterCharacterCardTemplate(engine::Resources& resources);

}  // namespace tavor
