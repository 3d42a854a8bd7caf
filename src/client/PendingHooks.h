#pragma once
// The required hooks whose feature this client does not have yet, each with
// the feature it waits for: the entries of the known gaps (HookGaps.inc, which
// the hook check reads too) that name a required hook. The assembly expects
// them missing, so they are logged once as pending instead of as errors; a
// hook that gets set while still listed is an unmet expectation, which the
// client's seam test reports, so the list shrinks as the features arrive.
#include "client/SeamCheck.h"

namespace tavor {

void ExpectPendingHooks(SeamCheck& seams);
// A run without the login sequence (no server is asked) has no login road:
// the hooks that only the road's pieces fill.
void ExpectNoLoginRoad(SeamCheck& seams);

}  // namespace tavor
