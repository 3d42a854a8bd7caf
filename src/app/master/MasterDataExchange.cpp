/*
 * Drives the two-phase download of master data as a small state machine fed by server pushes,
 * request callbacks and one timer. Each readable part goes into the shared GlobalMaster, and the
 * part marked DATA_CODE_MAX moves the state on. `_run` ties timers and queued answers to the
 * exchange that started them, so late ones can be recognised and dropped.
 */
#include "app/master/MasterDataExchange.h"

#include "foundation/logging/ErrorReport.h"

#include <utility>

#include "GameBase.pb.h"

namespace tavor {

namespace {

// The same code is sent as the wanted table and as the key of its version entry, whose value is 0.
gameproto::MasterDataReq MakeRequest(gameproto::DataCode code) {
    gameproto::MasterDataReq request;
    request.set_datacode(code);
    (*request.mutable_masterdataversion())[static_cast<std::int32_t>(code)] = 0;
    return request;
}

const std::string& MasterDataResName() { return gameproto::MasterDataRes::descriptor()->full_name(); }

}  // namespace

MasterDataExchange::MasterDataExchange(GameServerRequests& server, GlobalMaster& master, engine::TaskRunner& runner,
                                       Callbacks callbacks, MasterDataExchangeSettings settings)
    : _server(server), _master(master), _runner(runner), _callbacks(std::move(callbacks)), _settings(settings) {}

MasterDataExchange::~MasterDataExchange() {
    *_alive = false;
    RemovePushHandler();
    _runner.StopAll(this);
}

void MasterDataExchange::RequestMapMasterData() {
    // Outdates the answers still queued for an earlier run: they carry the old number and fail the
    // check in OnGameMasterData.
    ++_run;
    _runner.StopAll(this);
    _state = State::Phase1;
    // The handler holds no run number, so one left by a dropped run of this object serves the new
    // run as well.
    if (!_server.HasSubscriber(MasterDataResName())) {
        _pushHandler = _server.Subscribe(MasterDataResName(),
                                         [this](GameServerRequests::Bytes body) { OnGameMapMasterData(body); });
    }
    _timer = _runner.Start(Phase1Timer(_run, _settings.phase1TimeoutSeconds), this);
    _server.Send(MakeRequest(gameproto::MAP_DATA));
}

void MasterDataExchange::OnGameMapMasterData(GameServerRequests::Bytes body) {
    auto part = GlobalMaster::DecodePart(body);
    if (!part) return;  // a push without a readable message is ignored
    // Read before the part is moved into the master.
    const bool last = part->message.datacode() == gameproto::DATA_CODE_MAX;
    _master.SaveMaster(std::move(*part));
    // The part is merged in any state, but only the closing push of phase 1 starts phase 2.
    if (!last || _state != State::Phase1) return;
    _runner.Stop(_timer);
    QueuePhase2();
    RemovePushHandler();
}

void MasterDataExchange::QueuePhase2() {
    // Set before the requests go out, because OnGameMasterData ignores answers in any other state.
    _state = State::Phase2;
    const std::uint64_t run = _run;
    for (int code = gameproto::CHARACTER_DATA; code <= gameproto::DATA_CODE_MAX; ++code) {
        _server.Request(MakeRequest(static_cast<gameproto::DataCode>(code)), MasterDataResName(),
                        [this, alive = std::weak_ptr<bool>(_alive), run](std::optional<GameServerRequests::Bytes> body) {
                            // Must come before any use of `this`, which may be gone by the time
                            // the answer arrives.
                            if (alive.expired()) return;
                            OnGameMasterData(run, body);
                        },
                        /*blocking=*/true);
    }
}

void MasterDataExchange::OnGameMasterData(std::uint64_t run, std::optional<GameServerRequests::Bytes> body) {
    if (run != _run || _state != State::Phase2) return;
    auto part = body ? GlobalMaster::DecodePart(*body) : std::nullopt;
    if (!part) {
        Fail(gameproto::INVALID_BASE_DATA, "master data is null");
        return;
    }
    const bool last = part->message.datacode() == gameproto::DATA_CODE_MAX;
    _master.SaveMaster(std::move(*part));
    if (!last) return;
    // The state is final before the callback runs, so the callback may start a new exchange
    // without having it overwritten.
    _state = State::Complete;
    if (_callbacks.onComplete) _callbacks.onComplete();
}

void MasterDataExchange::RemovePushHandler() {
    if (_pushHandler == 0) return;
    // The id is zeroed before Unsubscribe is entered, so a repeated call does nothing.
    _server.Unsubscribe(std::exchange(_pushHandler, 0));
}

void MasterDataExchange::Fail(gameproto::ErrorCode code, const std::string& message) {
    // Drops the rest of the queue: if answer 4 is missing, answers 5 to 18 no longer match the
    // run.
    ++_run;
    _state = State::Failed;
    if (_callbacks.onReport)
        _callbacks.onReport(code, message);
    else
        ErrorReport::Send(static_cast<int>(code), message);
    if (_callbacks.onRestart) _callbacks.onRestart();
}

// The arguments are taken by value since the coroutine outlives the call that started it.
engine::Task MasterDataExchange::Phase1Timer(std::uint64_t run, double seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (run != _run || _state != State::Phase1) co_return;
    // Done before Fail, whose restart callback may begin a new exchange that looks for a
    // subscriber.
    RemovePushHandler();
    Fail(gameproto::TIMEOUT, "master data push timed out");
}

}  // namespace tavor
