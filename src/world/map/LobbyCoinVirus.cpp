#include "world/map/LobbyCoinVirus.h"

// Plain data read by the chapter; no behaviour of its own.
