#include "client/PendingHooks.h"

#include <initializer_list>
#include <string>

namespace tavor {

namespace {

struct HookGap {
    const char* hook;          // as the hook check names it ("" for a seam only)
    const char* requiredHook;  // as the seam check names it ("" when not required)
    const char* feature;
};

// A list, not an array: the file may hold no entry.
constexpr std::initializer_list<HookGap> kHookGaps = {
#include "client/HookGaps.inc"
};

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
    "LobbyMenu.isTutorialCleared",
    "LobbyGNBNotificationBadge.highestClearedMainIndex",
    "ServerClockSynchronizer.networkRecovery",
    "ServerClockSynchronizer.sessionReady",
    "SystemManager.resetMasterDataMark",
    "SystemManager.resetNetworkRecovery",
};

}  // namespace

void ExpectPendingHooks(SeamCheck& seams) {
    for (const HookGap& gap : kHookGaps) {
        if (*gap.requiredHook != '\0') seams.Expect(gap.requiredHook, std::string("waits for ") + gap.feature);
    }
}

void ExpectNoLoginRoad(SeamCheck& seams) {
    for (const char* hook : kLoginRoadHooks) seams.Expect(hook, "the run has no login");
}

}  // namespace tavor
