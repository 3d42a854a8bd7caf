#pragma once
// The helper parts of the shipped piece templates: the view class of each
// helper kind and the parts it drives.
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/PuxGameBlockResource.h"

namespace tavor {

class PuxHelperTemplates {
public:
    // Seconds of the shell trail's start-up state.
    static constexpr double kShellStartUpSeconds = 0.6;

    // The kind's view class on the template, or none for a kind of another
    // family.
    static PuxGameBlockObj* AddView(BlockObjectTypes kind, engine::GameObject& proto);
    // The kind's own parts, once the piece and block parts are in place.
    static void AddParts(PuxGameBlockObj& view);
};

}  // namespace tavor
