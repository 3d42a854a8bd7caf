#pragma once
// The player's single-player stage records, rebuilt at each login once the
// master data is complete: one record per stage map of map type 1, 2, 5 or
// 6 whose id reads as "<type>-<main>-<sub>" (not cleared, no stars, the
// map's world and chapter), with the login's progress laid over them: each
// server stage of type 1, 2 or 5 replaces the record with its type, main
// and sub index; a server stage without such a record is dropped. A stage
// the server does not list stays not cleared with 0 stars. The login's
// question-box stage is kept by its map id.
//
// The player's world records (`World`, by world index) are the login's too:
// replaced whole by each rebuild, and changed since only by a claimed
// hidden-stage reward.
//
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Common.pb.h"
#include "User.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class MapInfo;

class StageRecords {
public:
    using Maps = std::vector<std::pair<std::string, std::shared_ptr<const MapInfo>>>;

    // Replaces every record.
    void SetStageMap(const Maps& maps, const proto::SingleProgessStateData& progress);
    void Clear();

    // By map id.
    const std::map<std::string, proto::Stage>& Records() const { return _records; }
    // None when no record has that place.
    const proto::Stage* GetStage(proto::GameMapType type, std::int32_t mainIndex, std::int32_t subIndex) const;
    // The main index of the last stage the server says was cleared; 0 when none.
    std::int32_t GetHighestStageMainIndex() const { return _highestMainIndex; }
    // The map id of the stage that holds the question box; empty when none does.
    const std::string& QuestionBoxStageId() const { return _questionBoxStageId; }

    // ---- Worlds ----
    const std::map<std::int32_t, proto::World>& Worlds() const { return _worlds; }
    // The hidden stage's reward of the world has been received: its record's
    // flag, and true for a world the player has no record of (no box to
    // claim).
    bool HiddenStageRewardReceived(std::int32_t worldIndex) const;
    // A claimed hidden-stage reward: sets the flag of the world's record;
    // false (nothing changed) when the player has no record of the world.
    bool MarkHiddenStageRewardReceived(std::int32_t worldIndex);

private:
    std::map<std::string, proto::Stage> _records;
    // (type, main, sub) -> map id.
    std::map<std::tuple<int, std::int32_t, std::int32_t>, std::string> _byPlace;
    std::int32_t _highestMainIndex = 0;
    std::string _questionBoxStageId;
    std::map<std::int32_t, proto::World> _worlds;
};

}  // namespace tavor
