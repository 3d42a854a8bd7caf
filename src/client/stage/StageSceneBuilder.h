#pragma once
// The single-player game scene's objects: the stage session (`PuxsGameField`)
// on the scene root, the board (`PuxsGameBoard`) laid out under the scene's
// canvas with its launcher, combo counter, skill manager and mission-count
// watchdog, and the heads-up display (`PuxsPanelPlay`) with its widgets
// (mission panel, play limit, score panel, skill button, characters,
// regeneration arrows, liquid background), and the result panel
// (`PuxsPanelResult`) with its last bonus. Every door whose owner the client
// has is filled from the application root, the game-server facade, the popup
// stack, the effect manager and the sprite resources; the doors of parts
// still to come (stage-ready popup, tutorial engine, events, world map) keep
// their quiet defaults.
//
// The board's cell area is laid out as `PuxPlayFieldLayout` lays out a
// board (cells of 70 pixels centred on the canvas's middle); the board is
// sized for each play's map before the board takes it.
//
// Main thread only: the builder runs inside the engine's scene load. What
// the builder makes that is no component lives on the scene root's
// `StageSceneParts` and ends with the scene.
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/animation/Math.h"

namespace tavor {

struct ClientLogin;
class PuxsGameBoard;
class PuxsGameField;
class PuxsPanelPlay;
class PuxsPanelResult;
class PuxsGameLauncher;

// The stage scene's pieces, for hosts and tests that drive the scene.
class StageSceneParts final : public engine::Component {
public:
    struct Owned;

    StageSceneParts();
    ~StageSceneParts() override;

    PuxsGameField* Field() const;
    PuxsGameBoard* Board() const;
    PuxsPanelPlay* Panel() const;
    // The result panel, whose buttons the result popups press.
    PuxsPanelResult* ResultPanel() const;
    PuxsGameLauncher* Launcher() const;
    // The canvas point of a cell's centre of the current play's board.
    engine::Vector2 CellCentre(float column, float row) const;
    // The canvas point where the launcher's pill waits.
    engine::Vector2 LauncherPoint() const;

    // The scene's live parts, or null outside the stage scene.
    static StageSceneParts* Current();

    std::unique_ptr<Owned> owned;
};

// Adds the stage's objects below its root (which has no root component yet:
// the field becomes it). `login` (may be null: no purchase confirmation)
// must outlive the scene.
void BuildStageScene(engine::GameObject& sceneRoot, ClientLogin* login);

}  // namespace tavor
