/*
 * Loads in two phases over the request API: a subscription takes the pushed parts, and the marker
 * part among them queues the blocking requests whose last answer ends the load. Both phases and
 * the stall task work on one shared Run, which callbacks and task reach through weak pointers.
 * Stop, the common way out for a restart, reset, failure or destruction, marks that Run ended
 * before letting it go, and so does a completed load.
 */
#include "session/login/MasterDataLoader.h"

#include <utility>

#include "engine/Engine.h"

namespace tavor {

// One load. Callbacks of the request API hold it weakly, so an answer of a
// dropped load finds it gone (or no longer current) and does nothing.
struct MasterDataLoader::Run {
    // 0 stands for no live subscription, and Stop then leaves the request API alone.
    GameServerRequests::SubscriptionId pushes = 0;
    bool requested = false;  // the 18 requests are queued
    // Checked beside the weak pointer, because another holder can keep a stopped Run alive a
    // little longer.
    bool ended = false;
    double lastPart = 0;     // unscaled engine time of the last part (or the start)
};

namespace {
double Now() { return engine::Engine::Instance().time().unscaledTime(); }

masterproto::MasterDataReq RequestFor(int code) {
    masterproto::MasterDataReq request;
    request.set_datacode(static_cast<masterproto::DataCode>(code));
    (*request.mutable_masterdataversion())[code] = 0;
    return request;
}
}  // namespace

MasterDataLoader::MasterDataLoader(GameServerRequests& requestApi, engine::TaskRunner& runner, Hooks value)
    : requests(requestApi), tasks(runner), tasksAlive(runner.AliveToken()), hooks(std::move(value)) {}

MasterDataLoader::~MasterDataLoader() { Stop(); }

void MasterDataLoader::Stop() {
    if (run) {
        run->ended = true;
        if (run->pushes != 0) requests.Unsubscribe(run->pushes);
        run.reset();
    }
    // `tasks` is a plain reference, so it is used only while the runner's token shows that it
    // still exists.
    if (watch.valid() && !tasksAlive.expired()) tasks.Stop(watch);
    watch = {};
}

void MasterDataLoader::ResetMasterData() {
    Stop();
    loaded = false;
}

void MasterDataLoader::RequestMapMasterData() {
    Stop();
    auto current = std::make_shared<Run>();
    current->lastPart = Now();
    run = current;
    std::weak_ptr<Run> weak = current;
    // Subscribed before the request is sent, so that no part of the answer can arrive unheard.
    current->pushes = requests.Subscribe<masterproto::MasterDataRes>(
        [this, weak](const masterproto::MasterDataRes& part) {
            if (auto r = weak.lock(); r && !r->ended) OnGameMapMasterData(r, part);
        });
    requests.Send(RequestFor(masterproto::MAP_DATA));
    watch = tasks.Start(WatchStall(current), this);
}

void MasterDataLoader::OnGameMapMasterData(const std::shared_ptr<Run>& current, const masterproto::MasterDataRes& part) {
    if (current->requested) return;
    current->lastPart = Now();
    if (hooks.save) hooks.save(part);
    if (part.datacode() != masterproto::DATA_CODE_MAX) return;
    current->requested = true;
    // Further pushes are no longer taken.
    requests.Unsubscribe(current->pushes);
    // Zeroed so that a later Stop does not unsubscribe the same id again.
    current->pushes = 0;
    std::weak_ptr<Run> weak = current;
    for (int code = 1; code <= masterproto::DATA_CODE_MAX; ++code) {
        requests.Request<masterproto::MasterDataRes>(
            RequestFor(code),
            [this, weak](std::optional<masterproto::MasterDataRes> response) {
                if (auto r = weak.lock(); r && !r->ended) OnGameMasterData(r, response);
            },
            true);
    }
}

void MasterDataLoader::OnGameMasterData(const std::shared_ptr<Run>& current,
                                        const std::optional<masterproto::MasterDataRes>& part) {
    if (!part) {
        Fail("master data is null");
        return;
    }
    // Each answer restarts the stall window: answers 20 s apart never count as a stall, however
    // long the whole load takes.
    current->lastPart = Now();
    if (hooks.save) hooks.save(*part);
    if (part->datacode() != masterproto::DATA_CODE_MAX) return;
    current->ended = true;
    // The load is fully closed before `onComplete` runs, so the handler sees IsLoaded true and
    // IsLoading false and may start another load.
    run.reset();
    if (watch.valid() && !tasksAlive.expired()) tasks.Stop(watch);
    watch = {};
    loaded = true;
    if (hooks.onComplete) hooks.onComplete();
}

void MasterDataLoader::Fail(const std::string& text) {
    Stop();
    if (hooks.onFailure) hooks.onFailure(InvalidBaseData, text);
}

engine::Task MasterDataLoader::WatchStall(std::shared_ptr<Run> current) {
    std::weak_ptr<Run> weak = current;
    current.reset();  // the task must not keep a dropped load alive
    auto stalled = engine::WaitUntil([weak] {
        auto r = weak.lock();
        return !r || r->ended || Now() - r->lastPart > StallSeconds;
    });
    co_await stalled;
    auto r = weak.lock();
    if (!r || r->ended) co_return;
    // Fail calls Stop, which would otherwise stop this very task while it is still running.
    watch = {};
    Fail("no master data for " + std::to_string(static_cast<int>(StallSeconds)) + " s");
}

}  // namespace tavor
