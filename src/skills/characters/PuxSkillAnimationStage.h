#pragma once
// The board's stage door (PuxBoardStage) with the skill cut-in's stop: when
// the board sends its game end, the running cut-in is stopped and its end
// callback runs once (PuxSkillAnimationManager::ForceStop). Every other
// question goes to the stage it wraps, or gets the board's default answer
// without one. The single-player field hands the board this door around its
// own.
//
// Threading: main thread only. The wrapped stage must outlive the door.
#include "board/game/PuxBoardServices.h"

namespace tavor {

class PuxSkillAnimationStage final : public PuxBoardStage {
public:
    explicit PuxSkillAnimationStage(PuxBoardStage* stage = nullptr) : _stage(stage ? stage : &_none) {}

    bool HasGameEndResult() const override { return _stage->HasGameEndResult(); }
    bool IsMissionAllClear() const override { return _stage->IsMissionAllClear(); }
    void ShowResultPanel(bool show) override { _stage->ShowResultPanel(show); }
    void ForceToClearAllMission() override { _stage->ForceToClearAllMission(); }
    // The cut-in that exists (none is made for the game end).
    void ForceStopSkillAnimation() override;
    void ShowFinishLine(bool show) override { _stage->ShowFinishLine(show); }
    void HideWarning() override { _stage->HideWarning(); }
    void AddMissionCount(proto::BlockType blockType, proto::BlockStatus status, proto::ColorType color) override {
        _stage->AddMissionCount(blockType, status, color);
    }
    void RefreshMissionCount() override { _stage->RefreshMissionCount(); }

private:
    PuxBoardStage _none;
    PuxBoardStage* _stage;
};

}  // namespace tavor
