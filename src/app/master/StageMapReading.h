#pragma once
// Connects the master-data store to the stage-map reader of the rules
// engine: every held stage map is read with MapInfoParser, and a map the
// reader rejects is skipped and reported by the store.
//
// Main thread only, like the store.
#include "app/master/GlobalMaster.h"

namespace tavor {

// Sets the store's stage-map reader seam; the held maps are read at once.
void InstallStageMapReader(GlobalMaster& master);

}  // namespace tavor
