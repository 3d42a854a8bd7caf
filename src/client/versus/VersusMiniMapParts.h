#pragma once
// The opponent's mini-board of the versus game scene as the client builds
// it: the widget's objects (the picture, the helper rectangle over a cell,
// the attack-skill icons and effects, the soon-win pulse, the pinch
// animator, the disconnected marker) and its doors over the application
// root (the sprite store's mini pictures, the colour resource's attack-line
// colours, the effect manager's new-line effects).
//
// The versus scene calls BuildMiniMap once; the field then sets the
// lowest-line report (its enemy-condition marker) with
// SetMiniMapLowestLineReport and drives the widget (OnStart, OnGameReady,
// SetBlock ... ApplyTexture). The skills reach it through a
// PuxmMiniMapSkillWidgets over the widget.
//
// Main thread only: runs inside the versus scene's build.
#include <functional>

#include "engine/Transform.h"
#include "engine/animation/Math.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"

namespace tavor {

class Global;
class PuxEffectManager;

inline constexpr const char* kMiniMapObject = "EnemyGameBoard";

struct MiniMapLooks {
    int blockSizeX = 12;
    int blockSizeY = 12;
    // The picture's on-screen size; the widget keeps it whatever the board.
    engine::Vector2 size{96.0f, 192.0f};
    engine::Vector3 position;
};

// Builds the widget's objects under `parent` and sets its doors from
// `root`'s shared resources and the running effect manager.
PuxmGameBoardMiniMap* BuildMiniMap(engine::Transform* parent, const MiniMapLooks& looks, const Global* root);

// The doors over the shared resource objects and the effect manager; an
// absent one leaves its door empty (the sprite store is the one the seam
// check names).
MiniMapDoors MiniMapDoorsOf(const SpriteResource* sprites, ColorResource* colors, PuxEffectManager* effects);
MiniMapDoors MiniMapDoorsOf(const Global* root);

// The enemy-condition marker's SetCondition, given after every upload.
void SetMiniMapLowestLineReport(PuxmGameBoardMiniMap& miniMap, std::function<void(int)> report);

}  // namespace tavor
