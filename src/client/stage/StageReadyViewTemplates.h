#pragma once
// The stage-ready views as built-in assets of bundle "popup" (one per view
// name the asset helper chooses by map type), the character figures and box
// icons of that bundle, and the built-in templates of the star-piece mission
// description and the locked hidden stage's star popup.
//
// The figures carry no character manager (they show nothing until the
// assembly gives them one) and the box icons are bare pictures: the world's
// icon components are not attached. The event world's title is registered
// in "popup" and in the event world's own bundle ("<world id in lower
// case>.popup"), which also holds its background and its figures by
// difficulty.
//
// Main thread only.
#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace tavor {

class StarPieceSetter;

void RegisterStageReadyViewTemplates(engine::Resources& resources);

// The event world's star-piece mission rows under `parent`, with the
// description button when asked.
StarPieceSetter* AddStarPieceRows(engine::GameObject& parent, bool withButton);

}  // namespace tavor
