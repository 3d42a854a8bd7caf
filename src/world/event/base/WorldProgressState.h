#pragma once
// The process-wide record of the 3D world being visited, kept across scene
// changes: the world's id and stage map, the stage chosen for play, the
// stage being played, the stage played last (as it was before the play) and
// the reservation that opens the next stage's ready popup when the world is
// shown again.
//
// The stage map is shared with the world that built it: the world writes a
// played stage's fresh state back into it, and `GetStageClone` reads it.
//
// The single-player stage's start and end events are heard from the first
// `SetCurrentWorld` that changes the world on; a play's end takes the copy
// made at its start whatever the result, so the change a world replays after
// a play is always the difference between that copy and the server's fresh
// progress (a failed play changes nothing there).
//
// Threading: main thread only; the stage events arrive on it. No call calls
// back.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "Single.pb.h"
#include "rules/map/MapInfo.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// Main index -> sub index -> stage.
using WorldStageMap = std::map<std::int32_t, std::map<std::int32_t, proto::Stage>>;
using WorldStageMapPtr = std::shared_ptr<WorldStageMap>;

// Field by field (the protocol's value comparison).
bool StageEquals(const proto::Stage& a, const proto::Stage& b);

class WorldProgressState {
public:
    WorldProgressState() = delete;

    // A new id takes the map (none: no map), forgets the played stage and
    // the reservation. The same id keeps them and takes the fresh map when
    // one is given (progress comes from the server on each visit).
    static void SetCurrentWorld(const std::string& worldId, WorldStageMapPtr stageMap);
    static void SelectStage(const std::string& stageId);
    // "type-main-sub": a copy of the map's stage there when its map type is
    // `type`; none for a malformed id, another type or an absent stage.
    static std::optional<proto::Stage> GetStageClone(const std::string& stageId);

    // The single-player stage's start and end (also called by the stage
    // events once they are heard).
    static void OnGameStarted(const MapInfo* mapInfo);
    static void OnGameEnded(const MapInfo* mapInfo);

    static const std::string& WorldID();
    static const WorldStageMapPtr& StageMap();
    static const std::optional<proto::Stage>& CurrentPlayingStage();
    static const std::optional<proto::Stage>& RecentPlayedStage();
    static const std::optional<proto::Stage>& SelectedStage();
    static bool IsNextStageReservedToOpen();
    static void SetIsNextStageReservedToOpen(bool reserved);
    // The master definition of the selected stage; none when nothing is
    // selected or the master data lacks it.
    static std::shared_ptr<const MapInfo> SelectedMapInfo();
    // The stage events are heard.
    static bool IsEventRegistered();

    // Back to the start of a process run (the stage events unheard).
    static void ResetForTests();
};

}  // namespace tavor
