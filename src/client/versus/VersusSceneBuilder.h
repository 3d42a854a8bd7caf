#pragma once
// The versus game scene's objects: the versus field (`PuxmGameField`) on the
// scene root, my board (`PuxmGameBoard`) laid out under the scene's canvas
// as the stage's board is, with its launcher, combo counter and skill
// manager, the play panel (`PuxmPanelPlay`) and the opponent's mini-map
// (`PuxmGameBoardMiniMap`). The field's doors are filled from the root,
// the game-server facade, the popup stack, the tutorial manager and the
// sound manager. The banners (VersusBannerParts: the ready sequence and its
// cut-ins, hurry-up, end banners, pause panel) run the field's start and are
// its HUD door's banner calls; the rest of the HUD and the result screen
// keep their defaults (nothing shown, the end logged).
//
// Main thread only: the builder runs inside the engine's scene load. What
// the builder makes that is no component lives on the scene root's
// `VersusSceneParts` and ends with the scene.
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/animation/Math.h"

namespace tavor {

struct ClientLogin;
class PuxmGameBoard;
class PuxmGameBoardMiniMap;
class PuxmGameField;
struct VersusBanners;

class VersusSceneParts final : public engine::Component {
public:
    struct Owned;

    VersusSceneParts();
    ~VersusSceneParts() override;

    PuxmGameField* Field() const;
    PuxmGameBoard* Board() const;
    PuxmGameBoardMiniMap* MiniMap() const;
    // The ready sequence, still cuts, hurry-up, end banners and pause panel.
    const VersusBanners& Banners() const;
    // The canvas point of a cell's centre of my board.
    engine::Vector2 CellCentre(float column, float row) const;
    // The canvas point where the launcher's pill waits.
    engine::Vector2 LauncherPoint() const;

    // The scene's live parts, or null outside the versus game scene.
    static VersusSceneParts* Current();

    std::unique_ptr<Owned> owned;
};

// Adds the versus game's objects below its root (which has no root
// component yet: the field becomes it). `login` (may be null: no network
// recovery) must outlive the scene.
void BuildVersusScene(engine::GameObject& sceneRoot, ClientLogin* login);

}  // namespace tavor
