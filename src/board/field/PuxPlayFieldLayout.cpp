/*
 * Builds a canvas, board, cell area and launcher by hand and wires them into the board component,
 * so pointer input can drive a board. Build must succeed before Size, which writes through the
 * pointers Build stores. The two static functions repeat the layout arithmetic without touching
 * any object, so callers can work out where to press; they have to stay in step with Size.
 */
#include "board/field/PuxPlayFieldLayout.h"

#include "engine/ui/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace tavor {

bool PuxPlayFieldLayout::Build(const BoardFactory& makeBoard) {
    engine::Engine& e = engine::Engine::Instance();
    // Comes first, so a refused resolution leaves no objects behind.
    if (!e.screen().SetResolution(kScreenPixels, kScreenPixels)) return false;
    canvas = e.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    boardObj = e.CreateObject("Board", &canvas->transform());
    boardObj->transform().localPosition = {kCentre, kCentre, 0.0f};
    boardRect = boardObj->AddComponent<engine::RectTransform>();
    board = makeBoard ? makeBoard(*boardObj) : boardObj->AddComponent<PuxGameBoard>();
    // A factory may return null; the canvas and board object exist by then and stay in the engine.
    if (!board) return false;
    engine::GameObject* areaObj = e.CreateObject("CellArea", &boardObj->transform());
    areaRect = areaObj->AddComponent<engine::RectTransform>();
    // The area's own picture takes the touches on the board.
    areaObj->AddComponent<engine::Image>();
    area = areaObj->AddComponent<PuxGameCellArea>();
    // Makes an empty child of the cell area, to serve as the parent transform of one kind of
    // piece.
    auto layer = [&](const char* name) {
        return engine::Ref<engine::Transform>(&e.CreateObject(name, &areaObj->transform())->transform());
    };
    area->specialBigCoin = layer("specialBigCoin");
    area->normalBlock = layer("normalBlock");
    area->normalEdge = layer("normalEdge");
    area->specialUfo = layer("specialUfo");
    // Under the area, so that a touch on the launcher reaches the area.
    spawnObj = e.CreateObject("SpawnAnchor", &areaObj->transform());
    spawnRect = spawnObj->AddComponent<engine::RectTransform>();
    // Two cells wide and one high, 140 × 70 pixels.
    spawnRect->sizeDelta = {2.0f * kCell, kCell};
    spawnObj->AddComponent<engine::Image>();
    board->spawnTr = engine::Ref<engine::Transform>(&spawnObj->transform());
    // The preview anchors all share one spot, (700, 100) when the canvas sits at the origin.
    for (auto& anchor : board->nextPillTr) {
        engine::GameObject* a = e.CreateObject("NextPill", &canvas->transform());
        a->transform().localPosition = {kCentre + 200.0f, 100.0f, 0.0f};
        anchor = engine::Ref<engine::Transform>(&a->transform());
    }
    board->cellArea = engine::Ref<PuxGameCellArea>(area);
    board->objectPoolTr = engine::Ref<engine::Transform>(&e.CreateObject("Pool", &boardObj->transform())->transform());
    launcher = e.CreateObject("Launcher")->AddComponent<PuxGameLauncher>();
    board->launcher = engine::Ref<PuxGameLauncher>(launcher);
    return true;
}

void PuxPlayFieldLayout::Size(int width, int height) {
    const float w = kCell * static_cast<float>(width);
    const float h = kCell * static_cast<float>(height);
    boardRect->sizeDelta = {w, h};
    areaRect->sizeDelta = {w, h};
    // Measured from the board's centre: half the height down to the edge, then one cell more. For
    // 10 rows h is 700, so y is −420, which is 80 on the screen, as LauncherPoint(10) gives.
    const engine::Vector2 spawnAt{0.0f, -h / 2.0f - kCell};
    spawnRect->anchoredPosition = spawnAt;
    spawnObj->transform().localPosition = {spawnAt.x, spawnAt.y, 0.0f};
}

// Column and row may be fractions, for points between cells. With 8 columns, column 0 lies at 500
// + 70 × (0 − 3.5) = 255.
engine::Vector2 PuxPlayFieldLayout::CellCentre(int width, int height, float column, float row) {
    return {kCentre + kCell * (column - static_cast<float>(width - 1) / 2.0f),
            kCentre + kCell * (row - static_cast<float>(height - 1) / 2.0f)};
}

// Needs no width, since the launcher is centred under the board.
engine::Vector2 PuxPlayFieldLayout::LauncherPoint(int height) {
    return {kCentre, kCentre - kCell * static_cast<float>(height) / 2.0f - kCell};
}

}  // namespace tavor
