#pragma once
// The virus parts of the shipped piece templates: the virus and moving-virus
// views (with the root of their images and the grey material) and the
// coloured skins of both, the moving one with its animator and hit-point
// marks.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/PuxGameBlockResource.h"

namespace tavor {

class PuxVirusTemplate {
public:
    // Hit-point marks on a moving-virus skin.
    static constexpr int kMarks = 5;

    // The view of a virus kind added to the template, or none for any other
    // kind.
    static PuxGameBlockObj* AddView(BlockObjectTypes kind, engine::GameObject& proto);
    // The virus parts of a view made by AddView once the block parts are in
    // place; nothing for any other view.
    static void AddParts(PuxGameBlockObj& view);
    // The skin of the kind, added to its template.
    static void AddSkin(ColoredVirusSkinObjectTypes kind, engine::GameObject& proto);
};

}  // namespace tavor
