#pragma once
// The stage scene's mission panels beyond the ordinary one: the built-in
// bonus-stage and hidden-stage panels served to the display's
// `loadMissionWidget`, and the slot every door that reaches the panel reads,
// so that the doors follow the loaded panel once it replaces the default.
//
// Threading: main thread only.
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "stage/hud/PuxsPanelPlayDoors.h"
#include "stage/missions/PuxsGameMission_Base.h"

namespace tavor {

class Global;
class PuxsGameBoard;
class PuxsGameMission;
class MissionBoardStage;
struct PuxsPanelPlayServices;

// The most targets a stage's ordinary panel shows (as many blocks as the
// mission notice has).
inline constexpr int kStageMissionBlockSlots = 4;

// The ordinary mission panel "Mission" under `parent`: the single block for a
// stage with one target and, in the layout "MissionBlocks", one block per
// target of a stage with several.
PuxsGameMission* BuildStageMissionPanel(engine::GameObject& parent);

// The display's door over a mission panel.
class MissionWidget final : public PuxsPanelMission {
public:
    explicit MissionWidget(PuxsGameMission_Base* widget);
    engine::GameObject* MissionObject() const override;
    void OnInit(PuxGameField& field) override;
    bool IsMissionAllClear() const override;
    std::vector<engine::GameObject*> CurMissionBlocks() const override;

private:
    engine::Ref<PuxsGameMission_Base> _widget;
};

// The panel in use (copies share it); empty once its object is gone.
class StageMissionSlot {
public:
    explicit StageMissionSlot(PuxsGameMission_Base* panel);

    PuxsGameMission_Base* Get() const { return _state->current.Get(); }
    void Set(PuxsGameMission_Base* panel) const { _state->current = engine::Ref<PuxsGameMission_Base>(panel); }
    // Keeps the display's door over a loaded panel as long as the slot.
    PuxsPanelMission* Keep(std::unique_ptr<PuxsPanelMission> widget) const;

private:
    struct State {
        engine::Ref<PuxsGameMission_Base> current;
        // The display keeps a pointer to the last one it was given and
        // destroys its object when the next loads: none is dropped.
        std::vector<std::unique_ptr<PuxsPanelMission>> widgets;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

// Fills the display's `loadMissionWidget` with the built-in panels (their
// services copied from the panel in use when they load) and the board's
// bonus-round doors; a loaded panel becomes the slot's and the mission
// door's. The board's doors must be set already; the panels read the root's
// master data and stores, which outlive the stage scene.
void WireStageMissions(Global& root, const StageMissionSlot& slot, PuxsPanelPlayServices& panelServices,
                       PuxsGameBoard& board, MissionBoardStage& missionStage);

}  // namespace tavor
