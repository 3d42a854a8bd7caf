#pragma once
// Brings the client back to a working session after a lost game-server
// connection, a platform-account error or a return from the background: a
// fixed list of phases per kind of run (service state, account sign-in,
// wallet, game-server re-login, server clock), each tried a set number of
// times with a time-out on the engine clock, then the success steps (one
// `UserLocationSigC`) or the prompt of the failed phase.
//
// Every attempt gets a token; an answer to an older attempt (or an older
// run) is ignored, so a late callback never completes a later phase. A
// failed run during matchmaking in the versus lobby shows no prompt: it
// hides the indicator (where its rule allows) and leaves the device status
// `Unavailable`.
//
// What it calls of the session, the platform account, the management server
// and the screens comes through `NetworkRecoveryServices`, every member
// required but the retry count and time-out: an unset operation would answer
// at once with 9 (NETWORK_ERROR), an unset query false.
//
// Threading and re-entrancy: main thread only. Phases run as tasks on the
// engine's task runner; operation callbacks may run inside the call or
// later. Destroying the object stops its tasks; callbacks arriving later do
// nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tasks/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/RequiredHooks.h"
#include "roles/BusyIndicator.h"

namespace tavor {

struct NetworkRecoveryServices {
    using Done = std::function<void(int code)>;
    // The small spinner over the run; hidden where `canHideIndicator` allows.
    BusyIndicator& indicator;
    // ---- Operations, each answering with a code (0: success) ----
    std::function<void(Done)> loadServiceState{};      // the management server's service state
    std::function<void(Done)> retryAuthenticate{};     // the platform account's sign-in
    std::function<void(Done)> getWalletBalance{};      // the platform wallet
    std::function<void(Done)> reconnect{};             // the game server's re-login
    std::function<void(Done)> requestServerClock{};
    // ---- Queries ----
    std::function<bool()> isAvailableServiceState{};  // 200, 201, 202 or 499
    std::function<bool()> isMatchingInVersusLobby{};  // Matching in PuxmMainScene
    std::function<bool()> isLoginScene{};
    std::function<bool()> isGameServerLoggedIn{};
    // The indicator rule: no purchase running (or at its server check) and
    // no account link running.
    std::function<bool()> canHideIndicator{};
    // The game-server connection's retry count and request time-out; unset:
    // 2 and 5 s.
    std::function<int()> requestRetryCount{};
    std::function<double()> requestTimeout{};
    // ---- Effects ----
    std::function<void()> hideBlocker{};
    std::function<void(bool)> setShowNetworkRetry{};  // BrisaNet.IsShowNetworkRetry
    std::function<void(bool)> setReloggedIn{};        // BrisaNet.IsReloggedIn
    std::function<void()> sendUserLocation{};         // UserLocationSigC with the player's location
    std::function<void(int code, const char* text)> report{};
    // ---- Prompts ----
    // OK and Cancel; the answer is true for OK.
    std::function<void(std::function<void(bool ok)>)> popupRetryNetworkError{};
    // The error box of a code; `onClose` runs when it closes.
    std::function<void(int code, std::function<void()> onClose)> popupGotoLoginErrorCode{};
    std::function<void()> popupApplicationQuit{};
    // The notice of the current service state (state not usable).
    std::function<void()> checkServiceState{};
    // The login scene's network box (code 9); `onClose(true)` unless it was
    // closed without a result.
    std::function<void(std::function<void(bool closed)>)> popupAuthenticationRetry{};
    std::function<void()> restartGame{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

class NetworkRecovery final : public HookOwner {
public:
    enum class ERecoveryType { None = 0, InGame = 1, BackToForeground_Disconnected = 2, BackToForeground_Connected = 3 };
    enum class ERecoveryPhase {
        None = 0,
        ManagementServiceInfo = 1,
        HalvernAuthorize = 2,
        HalvernWallet = 3,
        GameServerLogin = 4,
        GameServerClock = 5,
        Completed = 6,
    };
    enum class ERecoveryResult { None = 0, Successed = 1, Failed = 2 };
    enum class EDeviceStatus { None = 0, Available = 1, Unavailable = 2 };

    static constexpr int TIMEOUT = 7;
    static constexpr int NETWORK_ERROR = 9;
    static constexpr int VRK_NETWORK_ERROR = 9018;

    NetworkRecovery(engine::TaskRunner& tasks, NetworkRecoveryServices services);
    ~NetworkRecovery();
    NetworkRecovery(const NetworkRecovery&) = delete;
    NetworkRecovery& operator=(const NetworkRecovery&) = delete;

    std::string HookOwnerName() const override { return "NetworkRecovery"; }
    void DeclareRequired(RequiredHooks& hooks) const override { services.DeclareRequired(hooks); }

    // The phases of a kind of run, in order (`None`: none).
    static std::vector<ERecoveryPhase> PhasesOf(ERecoveryType type);

    void StartRecovery(ERecoveryType type);
    void Reset();
    void OnApplicationPause(bool paused);
    void OnCallbackNetworkDisconnect(int code, bool force);
    void OnCallbackForceNetworkDisconnect();
    void OnCallbackHalvernError(int code);
    void ShowRetryPopup();
    void ShowAuthenticationRetryPopup();

    ERecoveryType RecoveryType() const { return recoveryType; }
    ERecoveryPhase RecoveryPhase() const { return recoveryPhase; }
    bool IsRunningRecovery() const { return bRunningRecovery; }
    bool IsShowingRetryPopup() const { return bShowNetowrkRetryPopup; }
    int ResultCode() const { return _resultCode; }
    engine::ReactiveProperty<EDeviceStatus> DeviceStatus{EDeviceStatus::None};

private:
    struct PhaseRule {
        std::function<void(NetworkRecoveryServices::Done)> operation;
        int attempts = 1;
        double timeout = 0;          // 0: none
        bool retryOnAnyFailure = false;
        bool retryOnVrkOnly = false;  // 9018, after `retryWait`
        double retryWait = 0;
        bool timeoutEndsPhase = true;
        bool judgeServiceState = false;
    };
    PhaseRule RuleOf(ERecoveryPhase phase) const;
    engine::Task CoRecoveryNetwork(ERecoveryType type);
    engine::Task RunPhase(PhaseRule rule);
    engine::Task OnCompletedRecovery();
    void OnRetryAnswer(bool ok, bool platformStep);
    void OnProcessErrorManagementServiceInfo();
    void OnProcessErrorHalvern();
    void HideIndicatorWhenAllowed();
    void SetShowRetry(bool shown);
    bool Ask(const std::function<bool()>& query) const { return query && query(); }

    engine::TaskRunner& tasks;
    std::weak_ptr<const bool> tasksAlive;
    NetworkRecoveryServices services;
    ERecoveryType recoveryType = ERecoveryType::None;
    ERecoveryPhase recoveryPhase = ERecoveryPhase::None;
    ERecoveryResult _result = ERecoveryResult::None;
    int _resultCode = 0;
    engine::TaskHandle _recoveryCourutine;
    engine::TaskHandle _phaseCourutine;
    bool bRunningRecovery = false;
    bool bShowNetowrkRetryPopup = false;
    bool bShowAuthenticationRetryPopup = false;
    bool bReceived = false;
    double reconnectTimer = 0;
    // The attempt whose answer counts; answers carrying another are ignored.
    std::uint64_t attemptToken = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace tavor
