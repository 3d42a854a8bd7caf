#pragma once
// The game server's clock as the root keeps it: set from a `ServerClockReq`
// reply (the server's time plus half the round trip) and advanced from then
// on by the engine's monotonic unscaled clock, so that a change of the
// device's clock or time zone never moves it. Empty until the first
// successful synchronisation and after `Clear`.
//
// `Synchronize` waits, frame by frame, until the game-server session exists,
// then asks; a failed attempt (no reply, an error reply or a clock text that
// cannot be read) is retried after a pause that doubles from 1 s to at most
// 30 s, each pause stretched by a random 0..25 %, and never more than one
// attempt per frame. After `MaxFailures` failures in a row it stops and
// hands over to network recovery; its callbacks are then dropped (recovery
// synchronises again itself, and `OnServerClockSynchronized` tells when). A call while a synchronisation is under way
// joins it: its callback is called with the others on success.
//
// Threading and re-entrancy: main thread only. Callbacks and the
// synchronised event run from the server's answer or from the engine's task
// pass, never inside `Synchronize` or `Request`. Answers that arrive after
// the synchroniser is destroyed are dropped.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "GameBase.pb.h"
#include "Result.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/root/RandomSource.h"
#include "engine/tasks/Observable.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/RequiredHooks.h"
#include "proto/rules/ServerClockText.h"

namespace tavor {

class ServerClockSynchronizer final : public HookOwner {
public:
    static constexpr int MaxFailures = 8;
    static constexpr std::chrono::milliseconds FirstPause{1000};
    static constexpr std::chrono::milliseconds LongestPause{30000};

    struct Services {
        // The request API; must outlive the synchroniser. Required.
        GameServerRequests* server = nullptr;
        // The session exists (the game-server user has its user agent);
        // required.
        std::function<bool()> sessionReady;
        // Draws the pauses' jitter; unset: no jitter.
        RandomSource random;
        // Called once when `Synchronize` gives up; required.
        std::function<void()> networkRecovery;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("server", server).Need("sessionReady", sessionReady).Need("networkRecovery", networkRecovery);
        }
    };

    using SyncCallback = std::function<void(std::optional<ServerTime> clock)>;
    using RequestCallback = std::function<void(proto::ErrorCode error)>;

    explicit ServerClockSynchronizer(Services services);
    ~ServerClockSynchronizer();
    ServerClockSynchronizer(const ServerClockSynchronizer&) = delete;
    ServerClockSynchronizer& operator=(const ServerClockSynchronizer&) = delete;

    std::string HookOwnerName() const override { return "ServerClockSynchronizer"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // The server's time now, or nothing.
    std::optional<ServerTime> ServerClock() const;
    void Synchronize(SyncCallback callback);
    // One attempt: NONE, NETWORK_ERROR for no reply, the reply's error, or
    // INVALID_RESPONSE for a clock text that cannot be read; on failure the
    // clock keeps its value.
    void Request(RequestCallback callback);
    void Clear();

    bool IsSynchronizing() const;
    // Failed attempts of the synchronisation under way.
    int Failures() const;

    // Raised with the new server time each time a reply sets the clock: a
    // synchronisation's success (after its callbacks) and a successful
    // `Request` (after its callback), so that a waiter whose synchronisation
    // was handed over hears network recovery's.
    engine::Subject<ServerTime>& OnServerClockSynchronized() { return _synchronized; }

    // The pause after `failures` failed attempts (1 or more): 1 s doubling
    // per failure to at most 30 s, times 1 + draw / 4000 for a draw in
    // [0, 1000] from `random`.
    static std::chrono::milliseconds RetryPause(int failures, const RandomSource& random);

    // The engine's monotonic unscaled time since start, in ticks.
    static Ticks LocalNow();

private:
    struct State;
    void StartAttempt(std::chrono::milliseconds pause);
    void OnAttemptDone(proto::ErrorCode error);
    // Sends one request; `done` gets the outcome when the answer comes.
    void Send(std::function<void(proto::ErrorCode)> done);
    void Store(ServerTime utc, Ticks at);

    Services _services;
    std::shared_ptr<State> _state;
    engine::Subject<ServerTime> _synchronized;
};

}  // namespace tavor
