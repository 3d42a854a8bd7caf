/*
 * Registers with a SeamCheck the fixed list of hooks that stay empty in a run without a login.
 */
#include "client/PendingHooks.h"

#include <string>

namespace tavor {

namespace {

// Each entry must equal the component name, a dot and the hook name, the key SeamCheck::Report
// builds; a misspelt one excuses nothing.
constexpr const char* kLoginRoadHooks[] = {
    "Global.server",
    "GlobalMyInfo.heartIntervalEvent",
    "PropertyInfoBar.highestClearedMainIndex",
    "Global.hasGameServerSession",
    "Global.highestStageMainIndex",
    "Global.networkRecovery",
    "GlobalBonusStage.highestStageMainIndex",
    "GlobalFriend.isTutorialEventCleared",
    "GlobalMyInfo.isClearTutorial",
    "LobbyGNBNotificationBadge.highestClearedMainIndex",
    "ServerClockSynchronizer.networkRecovery",
    "ServerClockSynchronizer.sessionReady",
    "SystemManager.resetMasterDataMark",
    "SystemManager.resetNetworkRecovery",
};

}  // namespace

void ExpectNoLoginRoad(SeamCheck& seams) {
    for (const char* hook : kLoginRoadHooks) seams.Expect(hook, "the run has no login");
}

}  // namespace tavor
