// The hooks that the session's services structs, and the root's and the
// interface's they are used with, declare required.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/stores/ContentManagement.h"
#include "app/stores/GlobalFriend.h"
#include "app/stores/GlobalServerNotification.h"
#include "engine/Engine.h"
#include "platform/http/RecordingHttpClient.h"
#include "session/BrisaNet.h"
#include "session/SessionUi.h"
#include "session/management/ServiceManagement.h"
#include "session/recovery/NetworkRecovery.h"
#include "session/shop/PurchaseVerification.h"
#include "support/RequiredHooksRows.h"
#include "ui/system/SystemManager.h"

namespace tavor::test {
namespace {

using Names = std::vector<std::string>;

// Each test gets a fresh set of these objects. Their main use is their addresses: the table's
// pointer hooks need something real to point at, so the lambdas that set those hooks capture the
// fixture and take the address of a member. Members are constructed in declaration order and
// destroyed in reverse, so an object that another one is built from must stand above it.
class RequiredHooksTableTest : public ::testing::Test {
protected:
    // Must stay above myInfo, whose initializer takes it. The callback answers an empty optional,
    // so it supplies no text here.
    GlobalMaster master{"/nonexistent/tavor-required-hooks-test", [] { return std::optional<std::string>(); }};
    // Built with an empty services struct. That is enough, because the table only stores its
    // address in the BrisaNet row's myInfo hook.
    GlobalMyInfo myInfo{master, {}};
    ContentManagement contents;
    // Takes contents, so it has to follow it. Like myInfo, it is here to be pointed at.
    GlobalServerNotification notices{contents, {}};
    platform::RecordingHttpClient http;
    RecordingSessionUi ui;
};

// Each row gives a component name, the hooks expected of its services struct and, for each hook, a
// way to fill it. When a struct's set of required hooks changes, its row has to change with it.
// The order inside a row follows the listing here and carries no other meaning in this test's own
// code.
TEST_F(RequiredHooksTableTest, EachStructDeclaresExactlyItsRequiredHooks) {
    using Recovery = NetworkRecoveryServices;
    using Management = ServiceManagementServices;
    using Verification = PurchaseVerification::Services;
    using MyInfo = GlobalMyInfo::Services;
    using Friend = GlobalFriend::Services;
    // Recovery and Management pass a function that builds the struct, because some of their fields
    // (indicator; clock and texts) are given a value at creation. The other rows use the shorter
    // form without one. Hooks that are plain pointers to fixture objects are written out as a name
    // and a setter, for example "http" with a lambda storing &http. Names with a dot, such as
    // rooms.socialLinks or facebook.init, reach into a nested struct. The setters capture this, so
    // the rows must not outlive the fixture.
    const std::vector<RequiredHooksRow> rows = {
        MakeRequiredHooksRow<Recovery>(
            "NetworkRecovery", [] { return Recovery{.indicator = NoBusyIndicator()}; },
            {TAVOR_HOOK(Recovery, loadServiceState),        TAVOR_HOOK(Recovery, retryAuthenticate),
             TAVOR_HOOK(Recovery, getWalletBalance),        TAVOR_HOOK(Recovery, reconnect),
             TAVOR_HOOK(Recovery, requestServerClock),      TAVOR_HOOK(Recovery, isAvailableServiceState),
             TAVOR_HOOK(Recovery, isMatchingInVersusLobby), TAVOR_HOOK(Recovery, isLoginScene),
             TAVOR_HOOK(Recovery, isGameServerLoggedIn),    TAVOR_HOOK(Recovery, canHideIndicator),
             TAVOR_HOOK(Recovery, hideBlocker),             TAVOR_HOOK(Recovery, setShowNetworkRetry),
             TAVOR_HOOK(Recovery, setReloggedIn),           TAVOR_HOOK(Recovery, sendUserLocation),
             TAVOR_HOOK(Recovery, report),                  TAVOR_HOOK(Recovery, popupRetryNetworkError),
             TAVOR_HOOK(Recovery, popupGotoLoginErrorCode), TAVOR_HOOK(Recovery, popupApplicationQuit),
             TAVOR_HOOK(Recovery, checkServiceState),       TAVOR_HOOK(Recovery, popupAuthenticationRetry),
             TAVOR_HOOK(Recovery, restartGame)}),
        MakeRequiredHooksRow<Management>(
            "ServiceManagement", [] { return Management{.clock = NoClock(), .texts = NoTexts()}; },
            {{"http", [this](Management& s) { s.http = &http; }}, TAVOR_HOOK(Management, platform),
             TAVOR_HOOK(Management, market), TAVOR_HOOK(Management, appVersion), TAVOR_HOOK(Management, deviceId),
             TAVOR_HOOK(Management, setSupportedCountries), TAVOR_HOOK(Management, setContentsVersion),
             TAVOR_HOOK(Management, setSupportInfo)}),
        MakeRequiredHooksRow<BrisaNetServices>(
            "BrisaNet",
            {TAVOR_HOOK(BrisaNetServices, account),
             TAVOR_HOOK(BrisaNetServices, onNetworkDisconnect),
             TAVOR_HOOK(BrisaNetServices, onForceNetworkDisconnect),
             {"myInfo", [this](BrisaNetServices& s) { s.myInfo = &myInfo; }},
             {"notices", [this](BrisaNetServices& s) { s.notices = &notices; }},
             TAVOR_HOOK(BrisaNetServices, synchronizeServerClock),
             TAVOR_HOOK(BrisaNetServices, restoreSceneAfterReconnect),
             TAVOR_HOOK(BrisaNetServices, returnToLobby),
             TAVOR_HOOK(BrisaNetServices, restartListening),
             TAVOR_HOOK(BrisaNetServices, afterLogin),
             TAVOR_HOOK(BrisaNetServices, saveMasterData),
             TAVOR_HOOK(BrisaNetServices, onMasterDataLoaded),
             TAVOR_HOOK(BrisaNetServices, rooms.socialLinks),
             TAVOR_HOOK(BrisaNetServices, rooms.isFriendBattleRequestOpen),
             TAVOR_HOOK(BrisaNetServices, rooms.openFriendBattleRequest),
             TAVOR_HOOK(BrisaNetServices, rooms.closeFriendBattleRequest),
             TAVOR_HOOK(BrisaNetServices, rooms.isFriendBattlePopupOpen)}),
        MakeRequiredHooksRow<Verification>(
            "PurchaseVerification",
            {TAVOR_HOOK(Verification, isReady), TAVOR_HOOK(Verification, trackCredited),
             TAVOR_HOOK(Verification, setPurchasePhase),
             TAVOR_HOOK(Verification, clearPendingPurchase),
             {"boxes", [this](Verification& s) { s.boxes = &ui; }}}),
        MakeRequiredHooksRow<MyInfo>(
            "GlobalMyInfo",
            {TAVOR_HOOK(MyInfo, userAgent), TAVOR_HOOK(MyInfo, setDisplayedValue),
             TAVOR_HOOK(MyInfo, addDisplayedValue), TAVOR_HOOK(MyInfo, locationView), TAVOR_HOOK(MyInfo, serverClock),
             TAVOR_HOOK(MyInfo, isClearTutorial), TAVOR_HOOK(MyInfo, heartIntervalEvent),
             TAVOR_HOOK(MyInfo, waitingIndicator)}),
        MakeRequiredHooksRow<Friend>(
            "GlobalFriend",
            {TAVOR_HOOK(Friend, facebook.init), TAVOR_HOOK(Friend, facebook.verifyAccessToken),
             TAVOR_HOOK(Friend, facebook.logout), TAVOR_HOOK(Friend, facebook.onApplicationPause),
             TAVOR_HOOK(Friend, zinnet.init), TAVOR_HOOK(Friend, zinnet.verifyAccessToken),
             TAVOR_HOOK(Friend, zinnet.logout), TAVOR_HOOK(Friend, deleteSnsFriends),
             TAVOR_HOOK(Friend, syncSnsFriends), TAVOR_HOOK(Friend, inviteTokenFriendRequest),
             TAVOR_HOOK(Friend, loadSingleFriendsLeaderboard), TAVOR_HOOK(Friend, loadMultiFriendsLeaderboard),
             TAVOR_HOOK(Friend, isTutorialEventCleared), TAVOR_HOOK(Friend, isGameServerLoggedIn),
             TAVOR_HOOK(Friend, myUserNo), TAVOR_HOOK(Friend, resetInviteToken),
             TAVOR_HOOK(Friend, isInvitePopupOpen), TAVOR_HOOK(Friend, openInvitePopup)}),
        MakeRequiredHooksRow<SystemServices>(
            "SystemManager",
            {TAVOR_HOOK(SystemServices, getInviteToken),          TAVOR_HOOK(SystemServices, resetInviteToken),
             TAVOR_HOOK(SystemServices, getDeepLink),             TAVOR_HOOK(SystemServices, resetDeepLink),
             TAVOR_HOOK(SystemServices, openUrl),                 TAVOR_HOOK(SystemServices, analyticsStart),
             TAVOR_HOOK(SystemServices, analyticsStop),           TAVOR_HOOK(SystemServices, trackFunnelEvent),
             TAVOR_HOOK(SystemServices, backEndUserId),           TAVOR_HOOK(SystemServices, sdkLanguage),
             TAVOR_HOOK(SystemServices, userCountry),             TAVOR_HOOK(SystemServices, serviceState),
             TAVOR_HOOK(SystemServices, maintenance),             TAVOR_HOOK(SystemServices, installUrl),
             TAVOR_HOOK(SystemServices, pushFriendInvitationToken), TAVOR_HOOK(SystemServices, hasNotification),
             TAVOR_HOOK(SystemServices, pauseLoginController),    TAVOR_HOOK(SystemServices, resetEffectManager),
             TAVOR_HOOK(SystemServices, resetTutorialManager),    TAVOR_HOOK(SystemServices, clearReceivedRewardList),
             TAVOR_HOOK(SystemServices, resetMasterDataMark),     TAVOR_HOOK(SystemServices, resetNetworkRecovery),
             TAVOR_HOOK(SystemServices, webviewInit),             TAVOR_HOOK(SystemServices, webviewLoad),
             TAVOR_HOOK(SystemServices, webviewClose),            TAVOR_HOOK(SystemServices, webviewGoBack),
             TAVOR_HOOK(SystemServices, webviewCanGoBack)}),
    };
    for (const RequiredHooksRow& row : rows) ExpectDeclaresExactly(row);
}

// Checks the path through a live component, where the first test looks at bare structs. Two
// required hooks are filled, and the report must carry the component's own name and list the rest.
TEST_F(RequiredHooksTableTest, AComponentReportsWhatItsServicesLackUnderItsName) {
    // The engine is one shared instance for the whole process, so it is reset before its task
    // runner is taken, to keep what an earlier test did to it out of this one.
    engine::Engine::ResetForTests();
    NetworkRecoveryServices services{.indicator = NoBusyIndicator()};
    // Both required hooks given here answer 0 through their callback at once. What counts below is
    // that they are set at all.
    services.loadServiceState = [](NetworkRecoveryServices::Done done) { done(0); };
    services.reconnect = [](NetworkRecoveryServices::Done done) { done(0); };
    // The optional ones change nothing.
    services.requestRetryCount = [] { return 2; };
    // Neither this hook nor requestRetryCount appears in the NetworkRecovery row of the table
    // above, so setting them must leave the report as it was.
    services.requestTimeout = [] { return 5.0; };
    const NetworkRecovery recovery(engine::Engine::Instance().tasks(), services);

    // Asks the component itself, with no name passed in, so the name checked next has to come from
    // the component. The call further down uses the other form, which takes the name and a bare
    // struct.
    const RequiredHooks hooks = CheckRequired(recovery);
    EXPECT_EQ(hooks.Component(), "NetworkRecovery");
    // The expected list starts from a struct with nothing but its indicator, so it follows the
    // declaration and needs no second copy of the names. By the table above that is 21 names, and
    // 19 remain after the two erasures.
    Names expected = CheckRequired("NetworkRecovery", NetworkRecoveryServices{.indicator = NoBusyIndicator()}).Missing();
    // std::erase does nothing when the name is not in the list. If the reported name differed from
    // this text, the entry would stay in the expected list and the final comparison would fail.
    std::erase(expected, "loadServiceState");
    std::erase(expected, "reconnect");
    // Comparing vectors also compares order, so the component has to report its names in the same
    // sequence as the bare struct does.
    EXPECT_EQ(hooks.Missing(), expected);
}

}  // namespace
}  // namespace tavor::test
