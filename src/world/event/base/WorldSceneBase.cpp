/*
 * Prepares a world scene for play: it gathers the stage map, hands it to the scene's world and
 * tells the loader when both are ready. `Start` launches `CoInitialize`, which waits for
 * `RequestStageMap`, passes the result to the world and then polls the world's own flag.
 * `RequestStageMap` has `BuildStageMap` lay the server's progress over the master data's
 * event-world maps; on failure it copies the map kept in `WorldProgressState`, or builds one with
 * no progress. The services should be installed before the scene starts, since the request and the
 * build both read them.
 */
#include "world/event/base/WorldSceneBase.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "proto/messages/ReplyErrors.h"
#include "world/event/base/WorldBase.h"

namespace tavor {

bool WorldSceneBase::Initialized() const {
    // A scene without its world reports itself ready rather than holding the
    // loader (its start logged the fault).
    if (!_initialized) return false;
    const WorldBase* world = _world.Get();
    return world == nullptr || world->Initialized;
}

void WorldSceneBase::Awake() { SetInitialized(false); }

void WorldSceneBase::Start() { Initialize(); }

void WorldSceneBase::Initialize() { StartTask(CoInitialize()); }

engine::Task WorldSceneBase::CoInitialize() {
    // Cleared again because `Initialize` is public: a repeated start has to hold the loader until
    // the new run ends.
    _initialized = false;
    WorldStageMapPtr stageMap;
    // The callback writes to a local of this coroutine, which stays alive in its frame while the
    // request is awaited. Each path of `RequestStageMap` yields a map, so the world gets a
    // non-null one even after a failure.
    auto request = RequestStageMap([&stageMap](WorldStageMapPtr map) { stageMap = std::move(map); });
    co_await request;
    WorldBase* world = _world.Get();
    if (world == nullptr) {
        CLog::ERR("world scene ", gameObject().name(), " has no world; it starts empty");
        _initialized = true;
        co_return;
    }
    world->Initialize(stageMap);
    // The wait spans frames, so it holds a `Ref` instead of the raw pointer and also ends if the
    // world is destroyed meanwhile.
    const engine::Ref<WorldBase> worldRef(world);
    auto wait = engine::WaitUntil([worldRef] { return !worldRef || worldRef->Initialized; });
    co_await wait;
    _initialized = true;
}

engine::Task WorldSceneBase::RequestStageMap(std::function<void(WorldStageMapPtr)> onStageMap) {
    struct Answer {
        bool answered = false;
        std::optional<proto::RichEventStageProgressRes> reply;
    };
    // Shared with the reply callback, which may run after the timeout when this coroutine has
    // finished. A late reply then still has somewhere to write, and nobody reads it.
    auto answer = std::make_shared<Answer>();
    if (_services && _services->requestStageProgress) {
        proto::RichEventStageProgressReq request;
        request.set_eventid(_stageProgressEventId);
        _services->requestStageProgress(request, [answer](std::optional<proto::RichEventStageProgressRes> reply) {
            answer->answered = true;
            answer->reply = std::move(reply);
        });
        const double start = engine::Engine::Instance().time().time();
        // Ends on the first check that finds an answer or the limit reached: started at 12.0 with
        // no reply, it gives up at 42.0 or just after.
        auto wait = engine::WaitUntil([answer, start] {
            return answer->answered ||
                   engine::Engine::Instance().time().time() - start >= StageProgressWaitSeconds;
        });
        co_await wait;
    }
    const ErrorCode code = ReplyError(answer->reply);
    WorldStageMapPtr map;
    // This branch dereferences the reply, so `ReplyError` must not give NONE for an empty one.
    if (code == proto::NONE) {
        map = BuildStageMap(&*answer->reply);
    } else {
        CLog::ERR("event world progress: no answer (code ", static_cast<int>(code), ")");
        if (_services) _services->boxes.OpenErrorBox(Error(code));
        // What this run already knew of the world, else no progress.
        const WorldBase* world = _world.Get();
        const WorldStageMapPtr& known = WorldProgressState::StageMap();
        if (world != nullptr && known && WorldProgressState::WorldID() == world->_worldId) {
            // A copy of the stages, so writes to the new map do not reach the one
            // `WorldProgressState` still holds.
            map = std::make_shared<WorldStageMap>(*known);
        } else {
            map = BuildStageMap(nullptr);
        }
    }
    if (onStageMap) onStageMap(std::move(map));
}

WorldStageMapPtr WorldSceneBase::BuildStageMap(const proto::RichEventStageProgressRes* progress) const {
    auto map = std::make_shared<WorldStageMap>();
    std::unordered_map<std::string, const proto::Stage*> byId;
    if (progress != nullptr) {
        for (const proto::RichEventStageProgressStateInfo& info : progress->stageprogressinfo()) {
            for (const auto& [key, stage] : info.stagemap()) {
                // The map key serves only when the stage carries no id of its own. The pointers
                // lead into `progress`, so they are good only while the caller keeps it alive.
                byId.emplace(stage.mapid().empty() ? key : stage.mapid(), &stage);
            }
        }
    }
    if (!_services || _services->master == nullptr) return map;
    for (const auto& [id, mapInfo] : _services->master->MapInfoFromMasterData()) {
        if (!mapInfo || mapInfo->mapType != proto::GAME_MAP_TYPE_EVENT_WORLD) continue;
        auto& inner = (*map)[mapInfo->mainIndex];
        if (inner.contains(mapInfo->subIndex)) continue;
        proto::Stage stage = ConvertMapInfoToStage(*mapInfo);
        if (const auto it = byId.find(stage.mapid()); it != byId.end()) ApplyProgress(stage, *it->second, *mapInfo);
        inner.emplace(mapInfo->subIndex, std::move(stage));
    }
    return map;
}

proto::Stage WorldSceneBase::ConvertMapInfoToStage(const MapInfo& mapInfo) {
    proto::Stage stage;
    stage.set_mapid(mapInfo.id);
    stage.set_maptype(mapInfo.mapType);
    stage.set_mainindex(mapInfo.mainIndex);
    stage.set_subindex(mapInfo.subIndex);
    stage.set_worldindex(mapInfo.worldIndex);
    stage.set_chapterindex(mapInfo.chapterIndex);
    stage.set_worldrelationtype(mapInfo.worldRelationType);
    stage.set_difficulty(static_cast<proto::PlayDifficulty>(mapInfo.rule.playDifficulty));
    stage.set_chapternumber(1);
    stage.set_star(0);
    stage.set_clear(false);
    stage.set_increasecleanlevel(false);
    for (int i = 0; i < kMissionCount; ++i) stage.add_missionlist()->set_cleared(false);
    return stage;
}

void WorldSceneBase::ApplyProgress(proto::Stage& stage, const proto::Stage& progress, const MapInfo& mapInfo) {
    stage.set_clear(progress.clear());
    stage.set_star(progress.star());
    // The master stage fixes the number of slots; missions the server leaves out count as
    // uncleared. With three slots and one cleared mission in the answer, the result is true,
    // false, false.
    for (int i = 0; i < stage.missionlist_size(); ++i) {
        stage.mutable_missionlist(i)->set_cleared(i < progress.missionlist_size() && progress.missionlist(i).cleared());
    }
    // Only a cleared stage counts towards its chapter's clean level.
    stage.set_increasecleanlevel(progress.clear() && (progress.increasecleanlevel() || mapInfo.isIncreaseCleanLevel));
}

}  // namespace tavor
