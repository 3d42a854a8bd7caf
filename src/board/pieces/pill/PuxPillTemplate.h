#pragma once
// The parts of the shipped pill template: both half sets with their
// pictures per colour, ghosts, selection frames and particles, the lock and
// speed effect holders with their part templates, and the landing effects.
//
// Threading: main thread only.
#include <string>

#include "board/pieces/pill/PuxGameBlockPillObj.h"

namespace tavor {

class PuxPillTemplate {
public:
    // Builds the pill parts into a template that already carries the piece
    // parts (regen holder, arrow, marker) and the block art; the half sets
    // take the art's place.
    static void AddPillParts(engine::GameObject& proto, PuxGameBlockPillObj& view);
    // Name of the shipped picture: kind "idle", "move" or "select" of colour
    // index i of the one- or two-cell set.
    static std::string SpriteName(bool two, const char* kind, int i);
};

}  // namespace tavor
