#pragma once
// The overlays of a tutorial controller, built under its object the way the
// controller's layout holds them: the tutorial camera, the blocker and the
// dim layer, the two hands and the arrow (all hidden), the speech bubble
// guide with its tap area, one bubble and its picture boxes, and the two
// focusing templates. Each shown overlay replays a short entry tween.
//
// The focusing templates are prototypes outside the scenes; they are
// destroyed with the controller.
//
// Threading: main thread only.
#include "tutorial/runner/TutorialBase.h"

namespace tavor {

// Fills the controller's layout fields that are still empty. The guide
// character's model controller gets `modelServices` (the client's model pool
// and effects; its hooks are declared to the seam check); without a pool the
// bubble has no character model (nor spinner).
void BuildTutorialLayout(TutorialBase& controller,
                         Pux3DModelController::Services modelServices = {.indicator = NoBusyIndicator()});

}  // namespace tavor
