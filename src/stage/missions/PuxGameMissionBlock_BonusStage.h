#pragma once
// The mission block of the bonus stage: it counts up and writes its count in
// plain decimal ("12", "0"), without the "x" of the ordinary block.
//
// Threading: main thread only.
#include <string>

#include "stage/missions/PuxGameMissionBlock.h"

namespace tavor {

class PuxGameMissionBlock_BonusStage : public PuxGameMissionBlock {
public:
    PuxGameMissionBlock_BonusStage() = default;
    PuxGameMissionBlock_BonusStage(const PuxGameMissionBlock_BonusStage& other) = default;

    // The block's widgets as PuxGameMissionBlock::MakeWidget makes them,
    // with this block's component.
    static PuxGameMissionBlock_BonusStage* MakeWidget(const std::string& name, engine::Transform* parent);

    void RefreshTextCount() override {
        if (engine::Text* text = textCount.Get()) text->text = std::to_string(missionCount());
    }
};

}  // namespace tavor
