#pragma once
// The board's stage door with the mission calls served by the mission panel
// (all clear, the forced clear, added targets, the refresh) and every other
// call passed on to `rest` (the field and the heads-up display). Without a
// panel the mission calls answer as a stage without missions; without
// `rest` the others answer as the base door does.
//
// Threading: main thread only; each call runs the panel's or rest's at once.
#include "board/game/PuxBoardServices.h"
#include "engine/Object.h"
#include "stage/missions/PuxsGameMission_Base.h"

namespace tavor {

class MissionBoardStage final : public PuxBoardStage {
public:
    // `rest` must outlive this door.
    explicit MissionBoardStage(PuxBoardStage* rest = nullptr) : _rest(rest) {}

    void SetMission(PuxsGameMission_Base* panel) { _panel = engine::Ref<PuxsGameMission_Base>(panel); }
    void SetRest(PuxBoardStage* rest) { _rest = rest; }

    bool HasGameEndResult() const override { return _rest ? _rest->HasGameEndResult() : false; }
    bool IsMissionAllClear() const override {
        const PuxsGameMission_Base* panel = _panel.Get();
        return panel && panel->IsMissionAllClear();
    }
    void ShowResultPanel(bool show) override {
        if (_rest) _rest->ShowResultPanel(show);
    }
    void ForceToClearAllMission() override {
        if (PuxsGameMission_Base* panel = _panel.Get()) panel->ForceToClearAllMission();
    }
    void ForceStopSkillAnimation() override {
        if (_rest) _rest->ForceStopSkillAnimation();
    }
    void ShowFinishLine(bool show) override {
        if (_rest) _rest->ShowFinishLine(show);
    }
    void HideWarning() override {
        if (_rest) _rest->HideWarning();
    }
    void AddMissionCount(proto::BlockType blockType, proto::BlockStatus status, proto::ColorType color) override {
        if (PuxsGameMission_Base* panel = _panel.Get()) panel->AddMissionCount(blockType, status, color);
    }
    void RefreshMissionCount() override {
        if (PuxsGameMission_Base* panel = _panel.Get()) panel->RefreshMissionCount();
    }

private:
    engine::Ref<PuxsGameMission_Base> _panel;
    PuxBoardStage* _rest = nullptr;
};

}  // namespace tavor
