/*
 * Links board and stage code to the running game and builds the scene objects a board is made of.
 * The link classes look up the root or the game-server facade at each call and have a quiet answer
 * when there is none. `BuildBoardObjects` creates the board, cell area and launcher and records
 * their rectangles in a `BoardRects`. `SizeFor` comes after it, to size and place them for a map,
 * and before `CellCentre` and `LauncherPoint`, which use the size and centre it stores.
 */
#include "client/GameSceneLinks.h"

#include <algorithm>

#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "board/field/PuxPlayFieldLayout.h"
#include "board/game/PuxGameBoard.h"
#include "board/pieces/PuxGameCellArea.h"
#include "client/ClientRoles.h"
#include "engine/Engine.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "session/BrisaNet.h"
#include "skills/button/PuxGameCharacterSkill.h"
#include "stage/field/PuxsStageLink.h"

namespace tavor {

// The caller gets a usable object either way: `_quiet` takes the requests while there is no root.
// Ask again for each request, since a kept reference would not follow a change of root.
GameServerRequests& LiveRootRequests::Target() {
    Global* root = Global::GetInstance();
    return root ? root->Server() : _quiet;
}

bool LiveStageLink::IsConnected() const {
    BrisaNet* net = BrisaNet::GetInstance();
    return net && BrisaStageLink(*net).IsConnected();
}

bool LiveStageLink::IsLoggedIn() const {
    BrisaNet* net = BrisaNet::GetInstance();
    return net && BrisaStageLink(*net).IsLoggedIn();
}

bool LiveStageLink::ReadySingleStage(const std::string& stage, const std::vector<proto::UseItemData>& items,
                                     OnRoom onRoom) {
    BrisaNet* net = BrisaNet::GetInstance();
    // Without a facade this is false and `onRoom` is neither moved nor called, so the caller must
    // act on the return value.
    return net && BrisaStageLink(*net).ReadySingleStage(stage, items, std::move(onRoom));
}

void LiveStageLink::LeaveRoom(std::function<void(LeaveRoomResult)> onLeft) {
    // Without a facade `onLeft` is not called, and no return value says so. A caller must not make
    // its only way out of the stage depend on it.
    if (BrisaNet* net = BrisaNet::GetInstance()) BrisaStageLink(*net).LeaveRoom(std::move(onLeft));
}

GameServerRequests& LiveStageLink::Requests() {
    BrisaNet* net = BrisaNet::GetInstance();
    return net ? BrisaStageLink(*net).Requests() : _quiet;
}

// Asks for the main scene and not the one in front, because the scout and cut-scene scenes are
// loaded on top of a main scene.
SCENE_TYPE SceneFlowBoardScenes::CurrentMainScene() const {
    Global* root = Global::GetInstance();
    return root ? root->Scene().CurrentMainScene() : SCENE_TYPE::NONE;
}

void SceneFlowBoardScenes::GoToScene(SCENE_TYPE type) { Roles().scenes.GoToScene(type); }

// Goes to the root's indicator directly, so `BindIndicatorRole` has no effect on it. Unlike the
// role it can show a value, which `SetValue` then updates.
void RootIndicator::Show(INDICATOR_TYPE type, bool showValue) {
    if (Global* root = Global::GetInstance()) root->Indicator().Show(type, showValue);
}

void RootIndicator::Hide() {
    if (Global* root = Global::GetInstance()) root->Indicator().Hide();
}

void RootIndicator::SetValue(float progress) {
    if (Global* root = Global::GetInstance()) root->Indicator().SetValue(progress);
}

bool RootIndicator::IsShow() const {
    Global* root = Global::GetInstance();
    return root && root->Indicator().IsShow();
}

// Stores the size and centre even when the rectangles are unset; only the object updates are
// skipped then. The point helpers below therefore work without any scene objects.
void BoardRects::SizeFor(const MapInfo& map) {
    width = map.width;
    height = map.height;
    const float w = PuxPlayFieldLayout::kCell * static_cast<float>(width);
    const float h = PuxPlayFieldLayout::kCell * static_cast<float>(height);
    centreY = PuxPlayFieldLayout::kCentre;
    if (liftTallBoards && height > liftRowsAbove) {
        // The launcher a cell below the board, and half a cell of room.
        const float below = h / 2.0f + 1.5f * PuxPlayFieldLayout::kCell;
        // `below` is the room needed under the board's centre: 10 rows need 5 + 1.5 = 6.5 cells.
        // If the usual centre were 6 cells up, the board would rise by half a cell, which puts the
        // end of that room exactly at y = 0. The `max` keeps a board that already fits from being
        // moved down.
        centreY += std::max(0.0f, below - PuxPlayFieldLayout::kCentre);
    }
    if (engine::RectTransform* r = boardRect.Get()) {
        // The anchored and the local position are set together so that the rectangle and its
        // transform agree.
        r->anchoredPosition = {PuxPlayFieldLayout::kCentre, centreY};
        r->gameObject().transform().localPosition = {PuxPlayFieldLayout::kCentre, centreY, 0.0f};
    }
    if (engine::RectTransform* r = boardRect.Get()) r->sizeDelta = {w, h};
    if (engine::RectTransform* r = areaRect.Get()) r->sizeDelta = {w, h};
    if (engine::RectTransform* r = spawnRect.Get()) {
        // Measured from the area's centre: half the board down to its lower edge, then one more
        // cell. For 10 rows that is 6 cells down. Being a child, the launcher follows any lift of
        // the board without adding it here.
        const engine::Vector2 at{0.0f, -h / 2.0f - PuxPlayFieldLayout::kCell};
        r->anchoredPosition = at;
        r->gameObject().transform().localPosition = {at.x, at.y, 0.0f};
    }
}

engine::Vector2 BoardRects::CellCentre(float column, float row) const {
    const engine::Vector2 at = PuxPlayFieldLayout::CellCentre(width, height, column, row);
    // The layout computes points for a board at the usual centre, so the lift is added to y.
    // Without it, cells would be off by that lift on a raised board; x does not change.
    return {at.x, at.y + centreY - PuxPlayFieldLayout::kCentre};
}

engine::Vector2 BoardRects::LauncherPoint() const {
    const engine::Vector2 at = PuxPlayFieldLayout::LauncherPoint(height);
    return {at.x, at.y + centreY - PuxPlayFieldLayout::kCentre};
}

engine::GameObject* SceneChild(const char* name, engine::GameObject& parent) {
    return engine::Engine::Instance().CreateObject(name, &parent.transform());
}

void LayOutSkillButtonParts(PuxGameCharacterSkill& skill, engine::GameObject& holder) {
    // Makes one child with its rectangle already in place, so callers add only what draws. Parts
    // made with `false` start switched off.
    const auto part = [&holder](const char* name, bool active) {
        engine::GameObject* obj = SceneChild(name, holder);
        obj->AddComponent<engine::RectTransform>();
        obj->SetActive(active);
        return obj;
    };
    skill.imgSlot = part("Slot", true)->AddComponent<engine::Image>();
    skill.imgSkillGauge = part("SkillGauge", true)->AddComponent<engine::Image>();
    skill.btnSkill = holder.AddComponent<engine::Button>();
    skill.spGainParticle = part("SpGain", false)->AddComponent<engine::ParticleSystem>();
    skill.maxSpParticle = part("MaxSp", false)->AddComponent<engine::ParticleSystem>();
    skill.maxSpGainEffect = part("MaxSpGain", false);
    // `part` has already added the rectangle, so it is fetched here and not added a second time.
    skill.rtGaugeEdge = part("GaugeEdge", true)->GetComponent<engine::RectTransform>();
}

PuxGameBoard* BuildBoardObjects(engine::GameObject& canvas, BoardRects& rects,
                                const std::function<PuxGameBoard*(engine::GameObject&)>& addBoard) {
    engine::GameObject* boardObj = SceneChild("Board", canvas);
    boardObj->transform().localPosition = {PuxPlayFieldLayout::kCentre, PuxPlayFieldLayout::kCentre, 0.0f};
    rects.boardRect = boardObj->AddComponent<engine::RectTransform>();
    // Anchored at the canvas's lower left, so that its rectangle lies where
    // its transform does whatever the screen's size (a screen pixel is a
    // world point on the overlay canvas).
    rects.boardRect.Get()->anchorMin = {0.0f, 0.0f};
    rects.boardRect.Get()->anchorMax = {0.0f, 0.0f};
    rects.boardRect.Get()->anchoredPosition = {PuxPlayFieldLayout::kCentre, PuxPlayFieldLayout::kCentre};
    // The callback must return a board, as the result is used below without a test. It runs before
    // the cell area, launcher, next-pill anchors and pool are linked, so it must not rely on them.
    PuxGameBoard* board = addBoard(*boardObj);
    engine::GameObject* areaObj = SceneChild("CellArea", *boardObj);
    // No size is set here for the area or the board; both stay as created until `SizeFor` runs.
    rects.areaRect = areaObj->AddComponent<engine::RectTransform>();
    // The area's own picture takes the touches on the board.
    areaObj->AddComponent<engine::Image>();
    auto* area = areaObj->AddComponent<PuxGameCellArea>();
    auto layer = [&](const char* name) {
        return engine::Ref<engine::Transform>(&SceneChild(name, *areaObj)->transform());
    };
    area->specialBigCoin = layer("specialBigCoin");
    area->normalBlock = layer("normalBlock");
    area->normalEdge = layer("normalEdge");
    area->specialUfo = layer("specialUfo");
    // Under the area, so that a touch on the launcher reaches the area.
    engine::GameObject* spawnObj = SceneChild("SpawnAnchor", *areaObj);
    rects.spawnRect = spawnObj->AddComponent<engine::RectTransform>();
    rects.spawnRect.Get()->sizeDelta = {2.0f * PuxPlayFieldLayout::kCell, PuxPlayFieldLayout::kCell};
    spawnObj->AddComponent<engine::Image>();
    board->spawnTr = engine::Ref<engine::Transform>(&spawnObj->transform());
    // These anchors hang from the canvas and not the board, so lifting a tall board does not move
    // them. All of them start at the same point.
    for (auto& anchor : board->nextPillTr) {
        engine::GameObject* a = SceneChild("NextPill", canvas);
        a->transform().localPosition = {PuxPlayFieldLayout::kCentre + 200.0f, 100.0f, 0.0f};
        anchor = engine::Ref<engine::Transform>(&a->transform());
    }
    board->cellArea = engine::Ref<PuxGameCellArea>(area);
    board->objectPoolTr = engine::Ref<engine::Transform>(&SceneChild("Pool", *boardObj)->transform());
    return board;
}

}  // namespace tavor
