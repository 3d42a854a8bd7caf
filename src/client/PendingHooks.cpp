#include "client/PendingHooks.h"

#include <string>

namespace tavor {

namespace {

struct Pending {
    const char* hook;
    const char* feature;
};

constexpr Pending kPending[] = {
    // Versus.
    {"Global.loadSceneAssetBundle", "the versus scenes' bundle"},
    // Stage, effects, tutorials, events, shop.
    {"TutorialManager.loadScoutScene", "the scout screen"},
    {"TutorialManager.loadBuddyScene", "the buddy screen"},
    {"TutorialManager.openSnsPopup", "the social-link tutorial popup"},
    {"PostLoginCalls.onCredited", "the shop's special-offer sales"},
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
    for (const Pending& pending : kPending) seams.Expect(pending.hook, std::string("waits for ") + pending.feature);
}

void ExpectNoLoginRoad(SeamCheck& seams) {
    for (const char* hook : kLoginRoadHooks) seams.Expect(hook, "the run has no login");
}

}  // namespace tavor
