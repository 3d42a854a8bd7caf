#pragma once
// The mission panel of ordinary stages: one block (`missionBlock`) for a
// stage with exactly one target, else the blocks of `missionBlocks`; after
// each OnInit the single block and the layout are placed (x 183 for a count
// up to 9, 163 from 10; the layout 430 wide), and on an event stage with an
// event-stage context by its round.
//
// Threading: main thread only.
#include <vector>

#include "engine/animation/Math.h"
#include "engine/ui/RectTransform.h"
#include "stage/missions/PuxsGameMission_Base.h"

namespace tavor {

class PuxsGameMission : public PuxsGameMission_Base {
public:
    static constexpr float kNarrowCountX = 183.0f;
    static constexpr float kWideCountX = 163.0f;
    static constexpr float kLayoutWidth = 430.0f;

    PuxsGameMission() = default;
    PuxsGameMission(const PuxsGameMission& other);

    void OnInit(PuxGameField* field) override;
    void HideMissionBlock() override;
    using PuxsGameMission_Base::CurMissionBlocks;
    void CurMissionBlocks(std::vector<PuxGameMissionBlock*>& out) override;

    std::vector<engine::Ref<PuxGameMissionBlock>> missionBlocks;
    engine::Vector2 oneBlockWithoutGauge_EventStagePos;
    engine::Vector2 otherBlockWithoutGauge_EventStagePos;
    engine::Ref<engine::RectTransform> layoutRect;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Layout(const MapInfo& map);
};

}  // namespace tavor
