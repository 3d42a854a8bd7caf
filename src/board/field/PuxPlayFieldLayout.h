#pragma once
// A board laid out as on a phone screen without pixels: an overlay canvas
// on a 1000 × 1000 screen (a screen pixel is its world point), the board
// centred at (500, 500) with its cell area (cells of 70 pixels), the
// launcher anchor one cell below the board, the preview anchors and the
// launcher view. Hosts and tests that drive a board by pointer input build
// it with this.
//
// Cell (c, r) of a w × h board is centred at
//   x = 500 + 70 (c − (w − 1) / 2),  y = 500 + 70 (r − (h − 1) / 2),
// and the launcher anchor at (500, 500 − 35 h − 70).
//
// Threading: main thread only.
#include <functional>

#include "board/game/PuxGameBoard.h"
#include "board/field/PuxGameLauncher.h"
#include "board/pieces/PuxGameCellArea.h"
#include "engine/animation/Math.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

struct PuxPlayFieldLayout {
    static constexpr int kScreenPixels = 1000;
    static constexpr float kCentre = 500.0f;
    static constexpr float kCell = 70.0f;

    // The board component put on the board object (a board that derives
    // from PuxGameBoard); unset, a PuxGameBoard.
    using BoardFactory = std::function<PuxGameBoard*(engine::GameObject& boardObj)>;

    // Builds the objects in the current engine and sets its screen; false
    // when the screen cannot be set.
    bool Build(const BoardFactory& makeBoard = nullptr);
    // Sizes the board's rectangles and places the launcher anchor for a
    // board of width × height cells (call before the game is prepared).
    void Size(int width, int height);

    static engine::Vector2 CellCentre(int width, int height, float column, float row);
    static engine::Vector2 LauncherPoint(int height);

    engine::GameObject* canvas = nullptr;
    engine::GameObject* boardObj = nullptr;
    engine::RectTransform* boardRect = nullptr;
    engine::RectTransform* areaRect = nullptr;
    engine::GameObject* spawnObj = nullptr;
    engine::RectTransform* spawnRect = nullptr;
    PuxGameBoard* board = nullptr;
    PuxGameCellArea* area = nullptr;
    PuxGameLauncher* launcher = nullptr;
};

}  // namespace tavor
