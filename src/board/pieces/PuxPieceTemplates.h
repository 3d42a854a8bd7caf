#pragma once
// The piece templates this client ships: one prototype per view kind of
// PuxGameBlockResource, each in its own built-in bundle ("block.<kind>",
// asset "<Kind>") and carrying its family's view class with the parts that
// view drives.
//
// Register them before the asset-bundle loader first asks for its built-in
// bundles (it reads that list once per run): the host does it at start-up,
// tests after each engine reset.
//
// Threading: main thread only.
#include "engine/Transform.h"

namespace tavor {

class PuxGameChainObj;

class PuxPieceTemplates {
public:
    // Adds every template and names its bundles in the built-in list; a
    // second call in the same engine replaces the templates.
    static void RegisterBuiltIn();
    // A chain display under parent: one grade object per STEP_TYPE below Max,
    // each with its label and a one-second clip that plays when it is shown.
    static PuxGameChainObj* BuildChainDisplay(engine::Transform* parent);
};

}  // namespace tavor
