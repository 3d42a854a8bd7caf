#pragma once
// Loads the whole master data after the first game login of a run: one
// one-way request for the map part (code 0, version 0), whose answer comes
// as a series of pushes ending with the marker part (code 18); then the 18
// blocking requests for the codes 1 to 18 (each announcing version 0), queued
// at once and answered in turn. Every part is handed to `save` as it comes;
// the login completes (`onComplete`, once) when part 18 of the requests has
// been saved.
//
// Failure: a missing answer reports 1006 "master data is null" and restarts
// the game. So that a server that stops sending never leaves the login
// waiting, no new part for 30 s (engine time, unscaled) also reports 1006
// and restarts the game; later parts are then ignored.
//
// Threading and re-entrancy: main thread only. Parts arrive inside the
// request API's pump; the stall check runs as a task on the engine's task
// runner. `Reset` (a restart of the game) stops everything; no callback of
// an earlier run reaches a later one.
#include <functional>
#include <memory>
#include <string>

#include "GameBase.pb.h"
#include "app/root/GameServerRequests.h"
#include "engine/tasks/TaskRunner.h"

namespace tavor {

namespace masterproto = com::ostrum::brisa::kvend::common::model::protocol;

class MasterDataLoader {
public:
    static constexpr double StallSeconds = 30.0;
    static constexpr int InvalidBaseData = 1006;

    struct Hooks {
        std::function<void(const masterproto::MasterDataRes& part)> save;
        // Part 18 was saved: the login is complete.
        std::function<void()> onComplete;
        // A missing part or a stall: reported with `code` and `text`; the
        // game restarts.
        std::function<void(int code, const std::string& text)> onFailure;
    };

    MasterDataLoader(GameServerRequests& requests, engine::TaskRunner& tasks, Hooks hooks);
    ~MasterDataLoader();
    MasterDataLoader(const MasterDataLoader&) = delete;
    MasterDataLoader& operator=(const MasterDataLoader&) = delete;

    // Starts a load (a running one is dropped first).
    void RequestMapMasterData();
    // Forgets the loaded state (`setMasterData`) and drops a running load.
    void ResetMasterData();

    bool IsLoading() const { return run != nullptr; }
    // `setMasterData`: the last load completed.
    bool IsLoaded() const { return loaded; }

private:
    struct Run;
    void OnGameMapMasterData(const std::shared_ptr<Run>& current, const masterproto::MasterDataRes& part);
    void OnGameMasterData(const std::shared_ptr<Run>& current, const std::optional<masterproto::MasterDataRes>& part);
    void Fail(const std::string& text);
    void Stop();
    engine::Task WatchStall(std::shared_ptr<Run> current);

    GameServerRequests& requests;
    engine::TaskRunner& tasks;
    std::weak_ptr<const bool> tasksAlive;  // the runner may end first
    Hooks hooks;
    std::shared_ptr<Run> run;
    engine::TaskHandle watch;
    bool loaded = false;
};

}  // namespace tavor
