#pragma once
// The master-data exchange of a game login.
//
// Phase 1 (stage maps, pushed): registers the push handler for
// `MasterDataRes` unless one is registered already (a handler left by an
// earlier login keeps receiving the pushes), sends the one-way
// `MasterDataReq {MAP_DATA, {0: 0}}`, and merges every push. The push with
// `DATA_CODE_MAX` ends the phase: the phase-2 requests are queued, then the
// handler is removed. If that push does not come within
// `phase1TimeoutSeconds` (unscaled engine time) the exchange fails with
// `TIMEOUT`.
//
// Phase 2 (the other tables, requested): eighteen blocking requests
// `MasterDataReq {N, {N: 0}}` for N = 1..18, queued at once and answered in
// order; each response is merged as it arrives, and the one with
// `DATA_CODE_MAX` completes the exchange. A callback without a response fails
// the exchange with `INVALID_BASE_DATA` "master data is null"; nothing of it
// is merged.
//
// Failure: `onReport(code, text)`, then `onRestart()`. After a failure, or
// once a new exchange has started, the answers still queued for the old run
// are dropped, so a run never completes after it has failed.
//
// Threading: main thread only. Callbacks run from the server's pump or the
// task runner's tick, never from inside `RequestMapMasterData`. The exchange
// must outlive neither the server nor the runner; destroying it removes its
// handler and its timer, and answers arriving later are dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Result.pb.h"
#include "app/root/GameServerRequests.h"
#include "app/master/GlobalMaster.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor {

struct MasterDataExchangeSettings {
    // Bound on the wait for the push that ends phase 1, in seconds.
    double phase1TimeoutSeconds = 60.0;
};

class MasterDataExchange {
public:
    struct Callbacks {
        std::function<void()> onComplete;
        std::function<void(gameproto::ErrorCode code, const std::string& message)> onReport;
        std::function<void()> onRestart;
    };

    enum class State { Idle, Phase1, Phase2, Complete, Failed };

    MasterDataExchange(GameServerRequests& server, GlobalMaster& master, engine::TaskRunner& runner,
                       Callbacks callbacks, MasterDataExchangeSettings settings = {});
    ~MasterDataExchange();
    MasterDataExchange(const MasterDataExchange&) = delete;
    MasterDataExchange& operator=(const MasterDataExchange&) = delete;

    // Starts a new exchange (phase 1); an exchange still running is dropped.
    void RequestMapMasterData();

    State state() const { return _state; }

private:
    void OnGameMapMasterData(GameServerRequests::Bytes body);
    void OnGameMasterData(std::uint64_t run, std::optional<GameServerRequests::Bytes> body);
    void QueuePhase2();
    void RemovePushHandler();
    void Fail(gameproto::ErrorCode code, const std::string& message);
    engine::Task Phase1Timer(std::uint64_t run, double seconds);

    GameServerRequests& _server;
    GlobalMaster& _master;
    engine::TaskRunner& _runner;
    Callbacks _callbacks;
    MasterDataExchangeSettings _settings;
    State _state = State::Idle;
    std::uint64_t _run = 0;  // bumped by every new exchange and every failure
    GameServerRequests::SubscriptionId _pushHandler = 0;
    engine::TaskHandle _timer;
    // Read by queued callbacks to tell whether the exchange still exists.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
