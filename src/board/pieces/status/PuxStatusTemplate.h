#pragma once
// The status overlay parts of the shipped piece templates: each kind's
// overlay class with its picture, its animator and the states it plays,
// its clip and its own parts (bubble idle effect, brick tween, ice images,
// padlock, box pictures).
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockResource.h"
#include "engine/GameObject.h"

namespace tavor {

class PuxGameBlockStatusObj;

class PuxStatusTemplate {
public:
    // Box pictures, lowest level first.
    static constexpr int kBoxSkins = 3;

    // The overlay of the kind, added to its template with its parts.
    static PuxGameBlockStatusObj* AddOverlay(BlockStatusObjectTypes kind, engine::GameObject& proto);
};

}  // namespace tavor
