#pragma once
// The play interruptions of the running client: the popup stack's blocker
// and its open popups (no popup stack: neither).
//
// Threading: main thread only; the queries call nothing back.
#include "stage/limits/PuxGamePlayLimit.h"

namespace tavor {

PlayInterruptions PopupStackInterruptions();

}  // namespace tavor
