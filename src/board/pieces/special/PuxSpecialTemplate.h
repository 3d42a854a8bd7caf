#pragma once
// The mission and special parts of the shipped piece templates: the key,
// door and light-bulb views (block views) and the asteroid and big-coin
// views (plain piece views over several cells), with the parts each drives.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/PuxGameBlockResource.h"

namespace tavor {

class PuxSpecialTemplate {
public:
    // Asteroid sprites, one per level of hit points.
    static constexpr int kAsteroidSprites = 3;

    // The block view of a mission kind added to the template; none for any
    // other kind.
    static PuxGameBlockObj* AddView(BlockObjectTypes kind, engine::GameObject& proto);
    // Its parts, once the block parts are in place; nothing for other views.
    static void AddParts(PuxGameBlockObj& view);
    // The plain view of a special kind (asteroid, big coin) with its parts,
    // added to a template that carries the piece parts; none for any other
    // kind.
    static PuxGameBaseObj* AddPlainView(BlockObjectTypes kind, engine::GameObject& proto);
    static void AddPlainParts(PuxGameBaseObj& view);
};

}  // namespace tavor
