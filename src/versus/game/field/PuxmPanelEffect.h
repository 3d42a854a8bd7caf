#pragma once
// The versus game scene's effect panel: the shared one as it stands.
//
// Threading: main thread only.
#include "skills/effects/PuxPanelEffect.h"

namespace tavor {

class PuxmPanelEffect : public PuxPanelEffect {};

}  // namespace tavor
