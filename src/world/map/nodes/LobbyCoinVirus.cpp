#include "world/map/nodes/LobbyCoinVirus.h"

// Plain data read by the chapter; no behaviour of its own.
