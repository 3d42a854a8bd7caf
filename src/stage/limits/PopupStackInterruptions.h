#pragma once
// The play interruptions of the running client: the popup stack's blocker
// and its open popups (no popup stack: neither) and the root's loading
// indicator (none given: never shown).
//
// Threading: main thread only; the queries call nothing back.
#include "stage/limits/PuxGamePlayLimit.h"

namespace tavor {

class GlobalIndicator;

// The indicator store must outlive the queries.
PlayInterruptions PopupStackInterruptions(const GlobalIndicator* indicator);

}  // namespace tavor
