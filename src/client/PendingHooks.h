#pragma once
// The required hooks a run may leave empty, each with why: a run without the
// login sequence (no server is asked) has no login road, so the hooks only
// the road's pieces fill stay empty. The assembly expects them missing, so
// they are logged once as pending instead of as errors; one found set is an
// unmet expectation, which the client's seam test reports.
#include "client/SeamCheck.h"

namespace tavor {

void ExpectNoLoginRoad(SeamCheck& seams);

}  // namespace tavor
