/*
 * Works through one list of phases at a time, each phase in a task of its own that the run's task
 * waits for, and leaves the failed phase and its code in the members from which the closing step
 * picks a prompt. Disconnects, account errors and returns from the background enter through the
 * callbacks, which either start a run or go straight to a prompt. The answer to a prompt can lead
 * back into a new run. Two flags, one for a run in progress and one for a prompt awaiting its
 * answer, keep these entries from overlapping, and `Reset` clears both.
 */
#include "session/recovery/NetworkRecovery.h"

#include <utility>

namespace tavor {

using Phase = NetworkRecovery::ERecoveryPhase;
using Type = NetworkRecovery::ERecoveryType;

// `requestRetryCount` and `requestTimeout` are left out because `RuleOf` has defaults for them.
void NetworkRecoveryServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("loadServiceState", loadServiceState)
        .Need("retryAuthenticate", retryAuthenticate)
        .Need("getWalletBalance", getWalletBalance)
        .Need("reconnect", reconnect)
        .Need("requestServerClock", requestServerClock)
        .Need("isAvailableServiceState", isAvailableServiceState)
        .Need("isMatchingInVersusLobby", isMatchingInVersusLobby)
        .Need("isLoginScene", isLoginScene)
        .Need("isGameServerLoggedIn", isGameServerLoggedIn)
        .Need("canHideIndicator", canHideIndicator)
        .Need("hideBlocker", hideBlocker)
        .Need("setShowNetworkRetry", setShowNetworkRetry)
        .Need("setReloggedIn", setReloggedIn)
        .Need("sendUserLocation", sendUserLocation)
        .Need("report", report)
        .Need("popupRetryNetworkError", popupRetryNetworkError)
        .Need("popupGotoLoginErrorCode", popupGotoLoginErrorCode)
        .Need("popupApplicationQuit", popupApplicationQuit)
        .Need("checkServiceState", checkServiceState)
        .Need("popupAuthenticationRetry", popupAuthenticationRetry)
        .Need("restartGame", restartGame);
}

NetworkRecovery::NetworkRecovery(engine::TaskRunner& runner, NetworkRecoveryServices value)
    : tasks(runner), tasksAlive(runner.AliveToken()), services(std::move(value)) {}

NetworkRecovery::~NetworkRecovery() {
    *alive = false;
    // `tasks` is a plain reference, so it may only be used while the runner's token shows that the
    // runner still exists.
    if (!tasksAlive.expired()) tasks.StopAll(this);
}

// Each list that isn't empty ends in `Completed`, which is how `OnCompletedRecovery` tells a
// finished run from a failed one. A list without that end would be handled as a failure of its
// last phase.
std::vector<Phase> NetworkRecovery::PhasesOf(Type type) {
    switch (type) {
        case Type::InGame: return {Phase::HalvernWallet, Phase::GameServerLogin, Phase::Completed};
        case Type::BackToForeground_Disconnected:
            return {Phase::ManagementServiceInfo, Phase::HalvernAuthorize, Phase::HalvernWallet,
                    Phase::GameServerLogin, Phase::Completed};
        case Type::BackToForeground_Connected:
            return {Phase::ManagementServiceInfo, Phase::HalvernWallet, Phase::GameServerClock, Phase::Completed};
        case Type::None: break;
    }
    return {};
}

// Turns a phase into the settings `RunPhase` works from. Fields not set here keep the defaults of
// `PhaseRule`: one attempt, no time limit, no retry, and a time-out that ends the phase.
NetworkRecovery::PhaseRule NetworkRecovery::RuleOf(Phase phase) const {
    // The game-server connection's settings, or 2 retries and 5 s without one.
    const int retries = services.requestRetryCount ? services.requestRetryCount() : 2;
    const double timeout = services.requestTimeout ? services.requestTimeout() : 5.0;
    PhaseRule rule;
    switch (phase) {
        case Phase::ManagementServiceInfo:
            rule.operation = services.loadServiceState;
            // Code 0 only says that the request worked; the phase also needs a usable service
            // state.
            rule.judgeServiceState = true;
            break;
        case Phase::HalvernAuthorize:
        case Phase::HalvernWallet:
            rule.operation = phase == Phase::HalvernAuthorize ? services.retryAuthenticate : services.getWalletBalance;
            rule.attempts = phase == Phase::HalvernAuthorize ? 3 : 4;
            rule.timeout = 30.0;
            // Only 9018 is tried again, after the pause below. `timeoutEndsPhase` stays true here,
            // so a single time-out of 30 s ends the phase whatever attempts are left.
            rule.retryOnVrkOnly = true;
            rule.retryWait = 1.0;
            break;
        case Phase::GameServerLogin:
        case Phase::GameServerClock:
            rule.operation = phase == Phase::GameServerLogin ? services.reconnect : services.requestServerClock;
            // The first try comes on top of the retries: 2 retries make 3 attempts, so a clock
            // request that stays silent at 5 s each fails after about 15 s.
            rule.attempts = retries + 1;
            rule.timeout = timeout;
            rule.retryOnAnyFailure = true;
            // A silent re-login ends the phase; a silent clock request is sent again.
            rule.timeoutEndsPhase = phase == Phase::GameServerLogin;
            break;
        case Phase::None:
        case Phase::Completed: break;
    }
    return rule;
}

// The matchmaking check comes before `Reset`, so a refused call leaves a running recovery and its
// state untouched. Otherwise the earlier run is stopped first, which keeps it to one run at a
// time.
void NetworkRecovery::StartRecovery(Type type) {
    if (Ask(services.isMatchingInVersusLobby)) return;
    Reset();
    recoveryType = type;
    recoveryPhase = Phase::None;
    bRunningRecovery = true;
    _recoveryCourutine = tasks.Start(CoRecoveryNetwork(type), this);
}

// Stops both tasks and returns the run's state to its start values. It also clears the type, phase
// and result code, so callers that still need one of them must copy it before the call or set it
// afterwards.
void NetworkRecovery::Reset() {
    bRunningRecovery = false;
    bShowNetowrkRetryPopup = false;
    if (services.setShowNetworkRetry) services.setShowNetworkRetry(false);
    if (services.setReloggedIn) services.setReloggedIn(false);
    ++attemptToken;  // whatever is still on its way answers no one
    if (_phaseCourutine.valid()) tasks.Stop(_phaseCourutine);
    if (_recoveryCourutine.valid()) tasks.Stop(_recoveryCourutine);
    _phaseCourutine = {};
    _recoveryCourutine = {};
    recoveryType = Type::None;
    recoveryPhase = Phase::None;
    _result = ERecoveryResult::None;
    _resultCode = 0;
    DeviceStatus.SetValue(EDeviceStatus::None);
    HideIndicatorWhenAllowed();
}

void NetworkRecovery::HideIndicatorWhenAllowed() {
    // An unset query counts as permission here, whereas `Ask` would read it as false.
    if (services.canHideIndicator && !services.canHideIndicator()) return;
    services.indicator.Hide();
}

void NetworkRecovery::SetShowRetry(bool shown) {
    bShowNetowrkRetryPopup = shown;
    if (services.setShowNetworkRetry) services.setShowNetworkRetry(shown);
}

// Runs the phases in order and stops at the first failure. `recoveryPhase` then still names the
// failed phase, and `OnCompletedRecovery` reads it to choose between the success steps and a
// prompt.
engine::Task NetworkRecovery::CoRecoveryNetwork(Type type) {
    const auto phases = PhasesOf(type);
    if (phases.empty()) {
        Reset();
        co_return;
    }
    DeviceStatus.SetValue(EDeviceStatus::Unavailable);
    services.indicator.Show(INDICATOR_TYPE::MINI);
    for (Phase phase : phases) {
        if (!bRunningRecovery) break;
        recoveryPhase = phase;
        _result = ERecoveryResult::None;
        // `Completed` has no operation; reaching it only marks the run as successful.
        if (phase == Phase::Completed) break;
        _phaseCourutine = tasks.Start(RunPhase(RuleOf(phase)), this);
        auto ended = engine::WaitWhile([this] { return tasks.IsRunning(_phaseCourutine); });
        co_await ended;
        _phaseCourutine = {};
        if (_result == ERecoveryResult::Failed) break;
    }
    bRunningRecovery = false;
    co_await OnCompletedRecovery();
}

// Makes the attempts of one phase and reports through `_result` and `_resultCode`. For example, a
// wallet request answered with 9018 each time is sent four times with three pauses of 1 s, and the
// phase ends as `Failed` with 9018.
engine::Task NetworkRecovery::RunPhase(PhaseRule rule) {
    for (int attempt = 1; attempt <= rule.attempts; ++attempt) {
        const std::uint64_t token = ++attemptToken;
        // Cleared before the operation is called, because the answer may arrive inside that call
        // and would be lost if this came later.
        bReceived = false;
        reconnectTimer = 0;
        _result = ERecoveryResult::None;
        const bool judge = rule.judgeServiceState;
        std::weak_ptr<bool> weak = alive;
        NetworkRecoveryServices::Done done = [this, weak, token, judge](int code) {
            // The `weak` test must stay first: the other two read members, which are gone once the
            // object is destroyed. `bReceived` lets only the first answer of an attempt count.
            if (weak.expired() || token != attemptToken || bReceived) return;
            _resultCode = code;
            if (code != 0) {
                _result = ERecoveryResult::Failed;
            } else if (judge) {
                // An unusable state fails with `_resultCode` still 0, and
                // `OnProcessErrorManagementServiceInfo` relies on that 0.
                _result = Ask(services.isAvailableServiceState) ? ERecoveryResult::Successed : ERecoveryResult::Failed;
            } else {
                _result = ERecoveryResult::Successed;
            }
            bReceived = true;
        };
        if (rule.operation) {
            rule.operation(done);
        } else {
            done(NETWORK_ERROR);
        }
        bool timedOut = false;
        // An answer given inside the call skips this loop, so it costs no frame. With a `timeout`
        // of 0 the wait has no limit.
        while (!bReceived) {
            co_await engine::NextFrame();
            reconnectTimer += tasks.time().deltaTime();
            if (rule.timeout > 0 && reconnectTimer > rule.timeout && !bReceived) {
                ++attemptToken;  // its answer no longer counts
                _resultCode = TIMEOUT;
                _result = ERecoveryResult::Failed;
                timedOut = true;
                break;
            }
        }
        if (_result == ERecoveryResult::Successed) co_return;
        if (timedOut && rule.timeoutEndsPhase) co_return;
        // A time-out gets this far only when the rule lets the phase go on after one, as for the
        // server clock.
        const bool retry = timedOut || rule.retryOnAnyFailure || (rule.retryOnVrkOnly && _resultCode == VRK_NETWORK_ERROR);
        if (!retry || attempt == rule.attempts) co_return;
        if (rule.retryWait > 0) {
            auto pause = engine::WaitForSecondsRealtime(rule.retryWait);
            co_await pause;
        }
    }
}

engine::Task NetworkRecovery::OnCompletedRecovery() {
    if (recoveryPhase == Phase::Completed || recoveryPhase == Phase::None) {
        if (services.setReloggedIn) services.setReloggedIn(true);
        Reset();
        // `Reset` sets the status to `None`, so `Available` has to follow it.
        DeviceStatus.SetValue(EDeviceStatus::Available);
        if (services.hideBlocker) services.hideBlocker();
        HideIndicatorWhenAllowed();
        if (services.sendUserLocation) services.sendUserLocation();
        co_return;
    }
    if (Ask(services.isMatchingInVersusLobby)) {
        // No prompt during matchmaking; the run still ends in a known state.
        DeviceStatus.SetValue(EDeviceStatus::Unavailable);
        HideIndicatorWhenAllowed();
        co_return;
    }
    if (services.report) services.report(_resultCode, "Failed to reconnect to server");
    // Set before the frame's wait: `bRunningRecovery` is already false, and this flag now keeps a
    // disconnect or a return from the background in that frame from starting another run.
    SetShowRetry(true);
    co_await engine::NextFrame();
    DeviceStatus.SetValue(EDeviceStatus::Unavailable);
    switch (recoveryPhase) {
        case Phase::ManagementServiceInfo: OnProcessErrorManagementServiceInfo(); break;
        case Phase::GameServerLogin:
        case Phase::GameServerClock: ShowRetryPopup(); break;
        case Phase::HalvernAuthorize:
        case Phase::HalvernWallet: OnProcessErrorHalvern(); break;
        default: break;
    }
    services.indicator.Hide();
    if (services.hideBlocker) services.hideBlocker();
}

void NetworkRecovery::ShowRetryPopup() {
    // The prompt can outlive this object, so its answer checks `weak` before touching any member.
    std::weak_ptr<bool> weak = alive;
    if (!services.popupRetryNetworkError) return;
    services.popupRetryNetworkError([this, weak](bool ok) {
        if (!weak.expired()) OnRetryAnswer(ok, false);
    });
}

// OK starts a new run, Cancel restarts the game. An in-game run that failed at the game-server
// login is repeated as `InGame`; if it failed at the wallet, `platformStep` is true and the longer
// disconnected list runs, which includes the account sign-in.
void NetworkRecovery::OnRetryAnswer(bool ok, bool platformStep) {
    SetShowRetry(false);
    if (!ok) {
        if (services.restartGame) services.restartGame();
        return;
    }
    // Copied because `Reset` sets the type to `None`.
    const Type was = recoveryType;
    Reset();
    StartRecovery(!platformStep && was == Type::InGame ? Type::InGame : Type::BackToForeground_Disconnected);
}

void NetworkRecovery::OnProcessErrorManagementServiceInfo() {
    // Code 0 means the server did answer but its state is not usable, so the state's notice is
    // shown instead of an offer to retry.
    if (_resultCode == 0) {
        SetShowRetry(false);
        if (services.checkServiceState) services.checkServiceState();
        return;
    }
    ShowRetryPopup();
}

void NetworkRecovery::OnProcessErrorHalvern() {
    std::weak_ptr<bool> weak = alive;
    // These three codes stand for connection trouble and offer a retry. Any other code gets the
    // error box, and closing it restarts the game.
    if (_resultCode == TIMEOUT || _resultCode == NETWORK_ERROR || _resultCode == VRK_NETWORK_ERROR) {
        if (!services.popupRetryNetworkError) return;
        services.popupRetryNetworkError([this, weak](bool ok) {
            if (!weak.expired()) OnRetryAnswer(ok, true);
        });
        return;
    }
    if (!services.popupGotoLoginErrorCode) return;
    services.popupGotoLoginErrorCode(_resultCode, [this, weak] {
        if (weak.expired()) return;
        SetShowRetry(false);
        if (services.restartGame) services.restartGame();
    });
}

// Going to the background only marks the device unavailable. On return a new run replaces one
// still in progress, except in the login scene or while a retry prompt is open.
void NetworkRecovery::OnApplicationPause(bool paused) {
    if (paused) {
        DeviceStatus.SetValue(EDeviceStatus::Unavailable);
        return;
    }
    if (Ask(services.isLoginScene) || bShowNetowrkRetryPopup) return;
    StartRecovery(Ask(services.isGameServerLoggedIn) ? Type::BackToForeground_Connected
                                                     : Type::BackToForeground_Disconnected);
}

void NetworkRecovery::OnCallbackNetworkDisconnect(int code, bool force) {
    if (code == 0) return;
    if (force) {
        Reset();
        // Set after `Reset`, which would put it back to 0.
        _resultCode = code;
        DeviceStatus.SetValue(EDeviceStatus::Unavailable);
        if (services.report) services.report(code, "Disconnected from server");
        if (services.popupGotoLoginErrorCode) {
            // Captures a copy of the hook rather than `this`, so closing the box works even after
            // this object is gone.
            services.popupGotoLoginErrorCode(code, [restart = services.restartGame] {
                if (restart) restart();
            });
        }
        return;
    }
    if (Ask(services.isLoginScene)) {
        ShowAuthenticationRetryPopup();
        return;
    }
    // A run in progress or an open prompt already deals with the lost connection.
    if (bRunningRecovery || bShowNetowrkRetryPopup) return;
    StartRecovery(Type::InGame);
}

void NetworkRecovery::OnCallbackForceNetworkDisconnect() {
    if (IsRunningRecovery()) Reset();
    if (services.popupApplicationQuit) services.popupApplicationQuit();
}

void NetworkRecovery::OnCallbackHalvernError(int code) {
    if (code == 0 || Ask(services.isLoginScene) || bShowNetowrkRetryPopup) return;
    if (IsRunningRecovery()) Reset();
    // Both values must follow `Reset`, which clears them, and the code must be in place before
    // `OnProcessErrorHalvern` picks the prompt by it.
    _result = ERecoveryResult::Failed;
    _resultCode = code;
    DeviceStatus.SetValue(EDeviceStatus::Unavailable);
    if (services.report) services.report(code, "Kestra error occurred while reconnecting to server");
    bShowNetowrkRetryPopup = true;
    OnProcessErrorHalvern();
}

void NetworkRecovery::ShowAuthenticationRetryPopup() {
    // Repeated disconnects in the login scene would otherwise stack several boxes.
    if (bShowAuthenticationRetryPopup || !services.popupAuthenticationRetry) return;
    bShowAuthenticationRetryPopup = true;
    std::weak_ptr<bool> weak = alive;
    services.popupAuthenticationRetry([this, weak](bool closed) {
        if (weak.expired() || !closed) return;
        bShowAuthenticationRetryPopup = false;
        if (services.restartGame) services.restartGame();
    });
}

}  // namespace tavor
