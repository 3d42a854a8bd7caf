#pragma once
// The mission panel of a hidden stage: it counts down like the ordinary
// panel, with a gauge of the targets cleared (full once every target is
// done) and the stage's reward box, shown as still to be won until the
// stage has been cleared once.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Object.h"
#include "stage/missions/HiddenStageRewardBoxController.h"
#include "stage/missions/PuxsGameLeftVirus.h"
#include "stage/missions/PuxsGameMission_Base.h"

namespace tavor {

struct PuxsGameMissionHiddenServices {
    // Whether the player's hidden-stage entry of a main index is cleared;
    // none when the progress has no entry for it. Required.
    std::function<std::optional<bool>(std::int32_t mainIndex)> hiddenStageCleared;

    void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("hiddenStageCleared", hiddenStageCleared); }
};

class PuxsGameMission_HiddenStage : public PuxsGameMission_Base {
public:
    PuxsGameMission_HiddenStage() = default;
    PuxsGameMission_HiddenStage(const PuxsGameMission_HiddenStage& other);

    void SetHiddenServices(PuxsGameMissionHiddenServices services) { _hidden = std::move(services); }

    std::string HookOwnerName() const override { return "PuxsGameMission_HiddenStage"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnInit(PuxGameField* field) override;
    PuxGameMissionBlock* CheckMissionCount(proto::BlockType blockType, proto::BlockStatus statusType,
                                           proto::ColorType colorType, const PuxGameBaseObj* gameBlockObj,
                                           std::int32_t hp) override;
    void AddMissionCount(proto::BlockType blockType, proto::BlockStatus statusType,
                         proto::ColorType colorType) override;
    void HideMissionBlock() override;
    using PuxsGameMission_Base::CurMissionBlocks;
    void CurMissionBlocks(std::vector<PuxGameMissionBlock*>& out) override;

    std::vector<engine::Ref<PuxGameMissionBlock>> _multipleMissionBlocks;
    engine::Ref<PuxsGameLeftVirus> _leftVirus;
    engine::Ref<HiddenStageRewardBoxController> _hiddenStageRewardBoxController;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    // The gauge's left count: the sum of the shown blocks' counts (above 0
    // only, when `positiveOnly`).
    void SetGaugeLeft(bool positiveOnly);

    PuxsGameMissionHiddenServices _hidden;
};

}  // namespace tavor
