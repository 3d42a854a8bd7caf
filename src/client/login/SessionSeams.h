#pragma once
// The login road's hooks on the root, the system manager, the device and the
// SDK wrappers: network recovery's indicator, blocker, reports, notices and
// connection settings; the management client's device facts and contents
// version; the account link's tracking opt-out and event; the content
// rewards' badges; the login scene's reachability, service notices and full
// screen; the game-server facade's way back to the lobby.
//
// Each function fills the members named below and leaves the others as they
// are; the assembly calls it right after it set the struct's own members.
// Every hook looks the root, the system manager and the popup stack up when
// it runs (absent: it does nothing), so none holds a pointer that could
// outlive its object.
//
// Main thread only.
#include "session/BrisaNet.h"
#include "session/SessionUi.h"
#include "session/account/AccountManager.h"
#include "session/management/ServiceManagement.h"
#include "session/recovery/NetworkRecovery.h"
#include "session/user/TutorialRewardRequests.h"
#include "sdk/login/AuthenticationController.h"

namespace tavor {

// isMatchingInVersusLobby, canHideIndicator, requestRetryCount,
// requestTimeout, showIndicator, hideIndicator, hideBlocker, report,
// popupApplicationQuit, checkServiceState, popupAuthenticationRetry.
// The login-scene box opens on the login controller's boxes, else on
// `fallbackUi` (which must outlive the recovery).
void AddRecoverySeams(NetworkRecoveryServices& recovery, SessionUi* fallbackUi);

// deviceId, localUtcOffset, setContentsVersion.
void AddManagementSeams(ServiceManagementServices& management);

// disableAttribution, optOutCrashReports, sendLinkEvent.
void AddAccountSeams(AccountManager::Services& account);

// Both badge refreshes.
TutorialRewardRequests::Services TutorialRewardSeams();

// networkReachable, serviceNotice, hasDisplayCutoutInterface, enableFullScreen.
void AddLoginSeams(AuthenticationServices& login);

// The service-state notice of the login sequence on the system manager's
// boxes: 201 the optional update (CANCEL answers CANCEL), 202 and 301 the
// maintenance notice (OK answers OK), 300 the mandatory update (never
// answers), any other the service-unavailable box (OK answers OK).
void ShowServiceNotice(ServiceStates state, std::function<void(int result)> onClose);

// returnToLobby.
void AddNetSeams(BrisaNetServices& net);

}  // namespace tavor
