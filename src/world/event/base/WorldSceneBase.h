#pragma once
// The scene object of a 3D world scene (the root object named after the
// scene): builds the world's stage map and starts its world; the scene
// loader waits on `Initialized`.
//
// The stage map is made from the master data's event-world maps (map type
// 6) merged with the player's progress from the game server's answer to
// `RichEventStageProgressReq` (clear, star and missions of each stage the
// answer holds). Without an answer (no reply, an error code, or none within
// `StageProgressWaitSeconds`) the error box shows the code and the world
// starts from the map it had for this world in this run, else from the
// master maps with no progress.
//
// Threading: main thread only. The start runs as a task on this object; the
// progress answer arrives from the request API's pump.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "Event.pb.h"
#include "app/Error.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Boxes.h"
#include "rules/map/MapInfo.h"
#include "ui/v2/SceneLoader.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {

class GlobalMaster;
class WorldBase;

class WorldSceneBase : public V2::Scene::SceneBase, public HookOwner {
public:
    static constexpr int kMissionCount = 3;
    static constexpr double StageProgressWaitSeconds = 30.0;

    struct Services {
        // The error box of a failed progress request (no action after it).
        Boxes& boxes;
        // The master data (its map table).
        const GlobalMaster* master = nullptr;
        // Sends `request` and calls back once with the answer, or none.
        std::function<void(const proto::RichEventStageProgressReq& request,
                            std::function<void(std::optional<proto::RichEventStageProgressRes>)> onReply)>
            requestStageProgress{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("master", master).Need("requestStageProgress", requestStageProgress);
        }
    };

    // Set with the scene.
    engine::Ref<WorldBase> _world;
    // The event id sent with the progress request (0: every event).
    std::int32_t _stageProgressEventId = 0;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "WorldSceneBase"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // True once the world and the scene's own start are done.
    bool Initialized() const override;
    // Starts `CoInitialize` (done when the scene starts).
    void Initialize();

    // Asks the server and answers the merged stage map (Services above).
    engine::Task RequestStageMap(std::function<void(WorldStageMapPtr)> onStageMap);
    // The master map table's event-world maps merged with `progress` (none:
    // no progress). The first map of a main and sub index wins.
    WorldStageMapPtr BuildStageMap(const proto::RichEventStageProgressRes* progress) const;
    // A master map as a stage with no progress.
    static proto::Stage ConvertMapInfoToStage(const MapInfo& mapInfo);
    // Takes the server's clear, star and missions of the same stage.
    static void ApplyProgress(proto::Stage& stage, const proto::Stage& progress, const MapInfo& mapInfo);

protected:
    void Awake() override;
    // The start waits for the scene's first frame, so that its builder may
    // set the services and fields after adding the component.
    void Start() override;
    virtual engine::Task CoInitialize();

    std::optional<Services> _services;
    bool _initialized = false;
};

}  // namespace tavor
