/*
 * Puts block and edge views on the board, pairs them with the models of gameLogic, and later
 * finds, converts for and releases them. SetBlock and SetEdge look up or make the model, take a
 * view from the pool, anchor it and give it its skin; SetBlock then wires locks, bulbs, walls and
 * thorns to their neighbours. Two lists are kept apart: _blockObjectList is what ClearAllObj
 * releases from, while _listUseBlock is what searches by ID, touch and cell walk, with its end
 * treated as topmost. The screen conversions depend on the geometry stored by InitBoardInfo, so
 * that has to run before them.
 */
#include "board/pieces/PuxGameBoardPieces.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/PuxGameBlockStatusObj.h"
#include "board/pieces/PuxGameCellArea.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

namespace {

// Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t RoundHalfEven(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

template <class List, class Obj>
void Erase(List& list, const Obj* obj) {
    // Compares raw pointers and removes each match, so an object listed more than once disappears
    // completely and one that isn't listed changes nothing.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return r.Raw() == obj; }), list.end());
}

// The anchored position in the layer, kept in the transform as well so that
// world positions read what the layout shows.
void Anchor(PuxGameBaseObj& obj, engine::Vector2 anchored) {
    if (engine::RectTransform* rect = obj.RectTransform()) rect->anchoredPosition = anchored;
    obj.transform().localPosition = engine::Vector3(anchored.x, anchored.y, 0.0f);
}

}  // namespace

// ---- Geometry ------------------------------------------------------------------

std::int32_t PuxBoardGeometry::BorderUnit(float pos, float centre, float half, std::int32_t cell) {
    // Guards the division below when the geometry hasn't been measured yet.
    if (cell == 0) return 0;
    const float c = static_cast<float>(cell);
    // The result is in thousandths of a cell, with 0 at the middle of the first cell. With centre
    // 0, half 300 and cell 60, position -270 gives (300 - 270 - 30) / 60 * 1000 = 0, and -210
    // gives 1000.
    return RoundHalfEven((half + (pos - centre) - 0.5f * c) / c * 1000.0f);
}

// Inverse of BorderUnit, up to its rounding: with centre 0, half 300 and cell 60, 1000 units give
// 60 - 300 + 30 = -210.
float PuxBoardGeometry::ScreenCoord(std::int32_t units, float centre, float half, std::int32_t cell) {
    const float c = static_cast<float>(cell);
    return static_cast<float>(units) / 1000.0f * c + centre - half + 0.5f * c;
}

// Measures without storing anything. A missing rect or cell area leaves the matching fields at
// their defaults instead of failing.
PuxBoardGeometry PuxGameBoardPieces::MeasureGeometry(float blockWidth, float blockHeight) const {
    PuxBoardGeometry g;
    if (const engine::RectTransform* rect = GetComponent<engine::RectTransform>()) g.boardSizeHalf = rect->sizeDelta * 0.5f;
    g.cellSize = Point(RoundHalfEven(blockWidth), RoundHalfEven(blockHeight));
    if (const PuxGameCellArea* area = cellArea.Get()) {
        const engine::RectTransform* rect = area->GetComponent<engine::RectTransform>();
        const engine::Vector2 size = rect ? rect->sizeDelta : engine::Vector2();
        const engine::Vector3 at = area->transform().position();
        // The area's position is taken as the middle of the rectangle: at (100, 50) with size 40
        // by 20, the corner passed is (80, 40).
        g.enableRect = engine::Rect(at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y);
    }
    return g;
}

// The conversions read these stored copies, not the live layout, so a change of size or position
// reaches them only after another call.
void PuxGameBoardPieces::InitBoardInfo() {
    const PuxBoardGeometry g = MeasureGeometry(BLOCK_SIZE.x, BLOCK_SIZE.y);
    _boardSizeHalf = g.boardSizeHalf;
    _cellSize = g.cellSize;
    _enableRect = g.enableRect;
}

// ---- Hooks ---------------------------------------------------------------------

bool PuxGameBoardPieces::IsPillStateChangeSkill() const {
    return const_cast<PuxGameLogic&>(gameLogic).Services().IsPillStateChangeSkill();
}

float PuxGameBoardPieces::PillMoveLineTime() const {
    const PuxPlaySession* session = gameLogic.PlaySession();
    // The play session's map takes precedence; the logic's own map is used only when there is no
    // session map, and 0 is returned when neither exists.
    if (const MapInfo* map = session ? session->PuxMapData() : nullptr) return map->rule.pillMoveLineTime;
    return gameLogic.MapData() ? gameLogic.MapData()->rule.pillMoveLineTime : 0.0f;
}

// ---- Placement -----------------------------------------------------------------

engine::Transform* PuxGameBoardPieces::LayerOf(proto::BlockType blockType) const {
    const PuxGameCellArea* area = cellArea.Get();
    if (!area) return nullptr;
    if (blockType == proto::BLOCK_TYPE_SPECIAL_BIG_COIN) return area->specialBigCoin.Get();
    if (blockType == proto::BLOCK_TYPE_SPECIAL_ASTEROID) return area->specialUfo.Get();
    // Every other block type shares this layer, so drawing order among those blocks is decided by
    // sibling order.
    return area->normalBlock.Get();
}

void PuxGameBoardPieces::Park(engine::Component& obj) {
    obj.gameObject().SetActive(false);
    // Without a pool transform the object stays under its present parent, but it is already
    // inactive by then.
    if (engine::Transform* home = objectPoolTr.Get()) obj.transform().SetParent(home);
}

// Hands out a view that is in use and recorded for release but not yet placed: it has no entry in
// _listUseBlock until SetBlock adds one. Null means the pool gave no view, and nothing was
// recorded.
PuxGameBaseObj* PuxGameBoardPieces::PopEmptyBlockObj(proto::BlockType blockType) {
    PuxGameBaseObj* obj = PuxGameBlockResource::GetBlockObject(blockType);
    if (!obj) return nullptr;
    obj->Init(*this, BLOCK_SIZE.x, BLOCK_SIZE.y);
    if (engine::Transform* layer = LayerOf(blockType)) obj->transform().SetParent(layer);
    // Set after the parent, so whatever local scale the move left behind is replaced by 1.
    obj->transform().localScale = engine::Vector3(1, 1, 1);
    obj->IsUsing(true);
    _blockObjectList.emplace_back(obj);
    return obj;
}

PuxGameEdgeBaseObj* PuxGameBoardPieces::PopEmptyEdgeObj(proto::EdgeType edgeType) {
    PuxGameEdgeBaseObj* obj = PuxGameBlockResource::GetEdgeObject(edgeType);
    if (!obj) return nullptr;
    obj->Init(*this, BLOCK_SIZE.x, BLOCK_SIZE.y);
    const PuxGameCellArea* area = cellArea.Get();
    if (engine::Transform* layer = area ? area->normalEdge.Get() : nullptr) obj->transform().SetParent(layer);
    obj->transform().localScale = engine::Vector3(1, 1, 1);
    obj->IsUsing(true);
    _edgeObjectList.emplace_back(obj);
    return obj;
}

// Reuses an existing model where it can, so the view and the logic share one block instead of two
// with the same uid. The logic's list is tried first, by uid and type, then the placed views, by
// ID alone. The status list is used only for a newly made model; a found one keeps its own.
std::shared_ptr<PuxGameBlock> PuxGameBoardPieces::FindOrMakeModel(const proto::BlockInfo& info,
                                                                  std::shared_ptr<MapInfo::StatusList> statusInfoList) {
    for (const BlockPtr& b : gameLogic.ListBlock()) {
        if (b && b->blockData.uid == info.uid() && b->Type() == info.blocktype()) return b;
    }
    for (const BlockObjRef& r : _listUseBlock) {
        const PuxGameBaseObj* obj = r.Get();
        if (obj && obj->Block() && obj->Block()->ID == info.uid()) return obj->Block();
    }
    BlockPtr made = gameLogic.NewPuxGameBlock(Point(info.posx(), info.posy()), info.blocktype(), info.colortype1(),
                                              info.colortype2(), std::move(statusInfoList), proto::ROTATION_TYPE_0,
                                              info.hp(), info.attribute(), Point(1, 1), info.uid());
    // Both fields are needed: the view searches compare ID, while the search of the logic's list
    // compares blockData.uid.
    made->ID = info.uid();
    made->blockData.uid = info.uid();
    return made;
}

PuxGameBaseObj* PuxGameBoardPieces::SetBlock(const proto::BlockInfo& blockInfo,
                                             std::shared_ptr<MapInfo::StatusList> statusInfoList, bool creationEffect) {
    std::shared_ptr<PuxGameBlock> model = FindOrMakeModel(blockInfo, std::move(statusInfoList));
    PuxGameBaseObj* obj = PopEmptyBlockObj(blockInfo.blocktype());
    if (!obj) return nullptr;
    const float w = static_cast<float>(gameLogic.Width());
    const float h = static_cast<float>(gameLogic.Height());
    // Cell middles are measured from the board's middle. On a board 7 wide, column 0 lands at 0 +
    // 0.5 - 3.5 = -3 block widths and column 3 at 0.
    const engine::Vector2 anchored(BLOCK_SIZE.x * (static_cast<float>(blockInfo.posx()) + 0.5f - w / 2.0f),
                                   BLOCK_SIZE.y * (static_cast<float>(blockInfo.posy()) + 0.5f - h / 2.0f));
    Anchor(*obj, anchored);
    // A view that broke earlier in the same drain may be handed out again
    // while its old entry is still listed: it is listed once, as new.
    Erase(_listUseBlock, obj);
    _listUseBlock.emplace_back(obj);
    obj->SetSkin(model);
    if (creationEffect) {
        if (auto* blockObj = dynamic_cast<PuxGameBlockObj*>(obj)) {
            if (engine::GameObject* effect = blockObj->creationEffect.Get()) {
                // Switching it off first makes the next line a real activation even if the effect
                // was left on by an earlier use.
                effect->SetActive(false);
                effect->SetActive(true);
            }
        }
    }
    // Has to follow the listing and the skin: the wiring searches _listUseBlock and returns at
    // once for a view without a block.
    WirePlacedBlock(*obj);
    if (model->isContinueGamePillBlock && model->IsPill()) {
        obj->OnUpdateDrop();
        model->blockState.MoveType(PuxGameBlockState::MOVE_TYPE::STOP);
    }
    return obj;
}

// Links a newly placed view to the ones already there. Locks and locked blocks may be placed in
// either order, because both branches look for the other side and whichever arrives second makes
// the link.
void PuxGameBoardPieces::WirePlacedBlock(PuxGameBaseObj& obj) {
    const std::shared_ptr<PuxGameBlock>& block = obj.Block();
    if (!block) return;
    const MapInfo::BlockStatusInfo top = block->blockData.TopStatus();
    const auto isLockOf = [](const PuxGameBlock* b, proto::ColorType c) {
        return b && b->Type() == proto::BLOCK_TYPE_GIMMICK_LOCK && b->blockData.colorType1 == c;
    };
    if (block->Type() == proto::BLOCK_TYPE_GIMMICK_LOCK) {
        // A lock placed after the blocks it locks takes them all.
        if (auto* lock = dynamic_cast<IPuxLockGimmickView*>(&obj)) {
            for (const BlockObjRef& r : _listUseBlock) {
                PuxGameBaseObj* other = r.Get();
                if (!other || other == &obj || !other->Block()) continue;
                const MapInfo::BlockStatusInfo& s = other->Block()->blockData.TopStatus();
                // For a locked status, value holds the lock's colour, so only blocks of this
                // lock's colour are handed to it.
                if (s.status == proto::BLOCK_STATUS_LOCKED && s.value == block->blockData.colorType1) lock->Lock(*other);
            }
        }
    } else if (top.status == proto::BLOCK_STATUS_LOCKED) {
        const auto colour = static_cast<proto::ColorType>(top.value);
        const auto& locks = gameLogic.ListAllGimmickLock();
        // The logic's locks are asked, not the views. A lock that exists but has no view yet still
        // counts, so the block stays locked and is picked up by the lock branch above when that
        // view is placed.
        const bool listed =
            std::any_of(locks.begin(), locks.end(), [&](const BlockPtr& b) { return isLockOf(b.get(), colour); });
        if (listed) {
            for (const BlockObjRef& r : _listUseBlock) {
                PuxGameBaseObj* other = r.Get();
                if (!other || !isLockOf(other->Block().get(), colour)) continue;
                if (auto* lock = dynamic_cast<IPuxLockGimmickView*>(other)) lock->Lock(obj);
                // One lock view is enough; later ones of the same colour aren't told.
                break;
            }
        } else {
            // No lock of its colour on the board: the block is free.
            block->blockData.RemoveTopStatus();
            // The skin was set while the locked status was still on top, so it is applied again
            // now that the status is gone.
            obj.SetSkin(block);
        }
    }
    switch (block->Type()) {
        case proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB:
            if (auto* bulb = dynamic_cast<IPuxLightBulbView*>(&obj)) {
                // Off is the starting state; the bulb is lit only if its main cell is among the
                // positions of the first lock coin group. Further groups aren't looked at.
                bulb->TurnOff();
                const auto& groups = gameLogic.ListLockCoinData();
                if (!groups.empty()) {
                    const auto& positions = groups.front().positionList;
                    if (std::find(positions.begin(), positions.end(), block->GetCurMainCell()) != positions.end()) {
                        bulb->TurnOn(false);
                    }
                }
            }
            break;
        case proto::BLOCK_TYPE_GIMMICK_WALL:
            if (block->IsRegenVirus) {
                if (auto* wall = dynamic_cast<IPuxWallTweenView*>(&obj)) wall->WallTweenPlay();
                // What the wall pushes down its column arrives with it.
                const Point cell = block->GetCurMainCell();
                const CellGrid& grid = gameLogic.GetCellData(block->Type());
                // Runs from the wall's own cell down to row 0: a wall at y = 3 visits 3, 2, 1 and
                // 0. The wall itself is skipped, since its tween has already been started.
                for (std::int32_t y = cell.y; y >= 0; --y) {
                    if (!grid.Contains(cell.x, y)) continue;
                    const PuxGameBlock* below = grid.At(cell.x, y).block.get();
                    if (!below || below == block.get()) continue;
                    for (const BlockObjRef& r : _listUseBlock) {
                        PuxGameBaseObj* other = r.Get();
                        if (!other || other->Block().get() != below) continue;
                        if (auto* tween = dynamic_cast<IPuxWallTweenView*>(other)) tween->WallTweenPlay();
                    }
                }
            }
            break;
        case proto::BLOCK_TYPE_GIMMICK_THORN:
            // Overwrites whatever attribute the block info brought, so a placed thorn starts from
            // 1 even when its model already existed.
            block->blockData.attribute = 1;
            if (auto* thorn = dynamic_cast<IPuxThornView*>(&obj)) thorn->SetThornActive();
            break;
        default:
            break;
    }
}

// Finds the edge by uid among those of its own direction, or makes one at pos. The view is
// anchored by pos in both cases, not by where the found edge lies in the grid.
PuxGameEdgeBaseObj* PuxGameBoardPieces::SetEdge(const proto::EdgeInfo& edgeInfo, Point pos) {
    const proto::EdgeDirType dir = edgeInfo.edgedirtype();
    std::shared_ptr<PuxGameEdge> edge;
    const EdgeGrid& grid = gameLogic.GetEdgeData(dir);
    // The break below leaves only the inner loop; the test on edge here is what ends the outer
    // one.
    for (std::int32_t y = 0; y < grid.Height() && !edge; ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            const std::shared_ptr<PuxGameEdge>& e = grid.At(x, y).edge;
            if (e && e->edgeData.uid == edgeInfo.uid()) {
                edge = e;
                break;
            }
        }
    }
    if (!edge) {
        edge = gameLogic.NewPuxGameEdge(dir, pos, edgeInfo.edgetype());
        edge->ID = edgeInfo.uid();
        edge->edgeData.uid = edgeInfo.uid();
    }
    PuxGameEdgeBaseObj* obj = PopEmptyEdgeObj(edgeInfo.edgetype());
    if (!obj) return nullptr;
    const float w = static_cast<float>(gameLogic.Width());
    const float h = static_cast<float>(gameLogic.Height());
    const float x = static_cast<float>(pos.x);
    const float y = static_cast<float>(pos.y);
    const bool horizontal = dir == proto::EDGE_DIR_TYPE_HORIZONTAL;
    // An edge is centred along its own direction and sits on the grid line across it. On a 6 by 6
    // board at (0, 0), a horizontal edge lands at (-2.5, -3) blocks and a vertical one at (-3,
    // -2.5).
    const engine::Vector2 anchored(BLOCK_SIZE.x * (x + (horizontal ? 0.5f : 0.0f) - w / 2.0f),
                                   BLOCK_SIZE.y * (y + (horizontal ? 0.0f : 0.5f) - h / 2.0f));
    Anchor(*obj, anchored);
    // As with blocks, a view handed out again while still listed must end up with a single entry.
    Erase(_listUseEdge, obj);
    _listUseEdge.emplace_back(obj);
    obj->SetSkin(edge, dir);
    return obj;
}

// Detaches the model and takes the view off the used list, so searches no longer find it. Its
// _blockObjectList entry stays, and ClearAllObj passes over it while it has no block.
void PuxGameBoardPieces::ForceToReturnUseBlock(PuxGameBaseObj& obj) {
    obj.Block(nullptr);
    obj.IsUsing(false);
    Erase(_listUseBlock, &obj);
}

// Releases the placed views. With isIncludeSpawnPill false, a spawn view that holds a block
// survives and is listed again at the end; otherwise the spawn reference is dropped and the
// preview is emptied.
void PuxGameBoardPieces::ClearAllObj(bool isIncludeSpawnPill) {
    const PuxGameBaseObj* spawn = _spawnBlockObj.Get();
    const bool keepSpawn = !isIncludeSpawnPill && spawn && spawn->Block();
    // Walks backwards so that erasing entry i doesn't shift the entries still to be visited.
    for (size_t i = _blockObjectList.size(); i-- > 0;) {
        PuxGameBaseObj* obj = _blockObjectList[i].Get();
        if (!obj) {
            // Destroyed with the pools: nothing left to release.
            _blockObjectList.erase(_blockObjectList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!obj->Block()) continue;
        // Matched by the block's uid, not by view, so a second view showing the same block is kept
        // too.
        if (keepSpawn && obj->Block()->blockData.uid == spawn->Block()->blockData.uid) continue;
        Park(*obj);
        obj->IsUsing(false);
        _blockObjectList.erase(_blockObjectList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const EdgeObjRef& r : _edgeObjectList) {
        if (PuxGameEdgeBaseObj* edge = r.Get()) {
            Park(*edge);
            edge->IsUsing(false);
        }
    }
    _edgeObjectList.clear();
    _listUseBlock.clear();
    _listUseEdge.clear();
    if (isIncludeSpawnPill) {
        _spawnBlockObj.Reset();
        if (PuxGameBaseObj* preview = _nextBlockObj.Get()) {
            preview->Hide();
            // The preview only loses its block; _nextBlockObj still refers to the view, which can
            // be filled again.
            preview->Block(nullptr);
        }
    }
    // The used list was emptied above, so without this the kept spawn view couldn't be found by ID
    // or by touch.
    if (PuxGameBaseObj* kept = _spawnBlockObj.Get()) _listUseBlock.emplace_back(kept);
}

void PuxGameBoardPieces::HideSpawnBlock() {
    if (PuxGameBaseObj* spawn = _spawnBlockObj.Get()) spawn->Hide();
    if (PuxGameBaseObj* preview = _nextBlockObj.Get()) preview->Hide();
}

PuxGameBaseObj* PuxGameBoardPieces::FindBlockOrNull(std::int32_t id) const {
    for (const BlockObjRef& r : _listUseBlock) {
        PuxGameBaseObj* obj = r.Get();
        if (obj && obj->Block() && obj->Block()->ID == id) return obj;
    }
    return nullptr;
}

// For callers that count on the view being there: a missing ID throws NotFoundBlockException. Use
// FindBlockOrNull where absence is normal.
PuxGameBaseObj& PuxGameBoardPieces::FindBlock(std::int32_t id) const {
    if (PuxGameBaseObj* obj = FindBlockOrNull(id)) return *obj;
    throw NotFoundBlockException("Couldn't find block with given ID: " + std::to_string(id));
}

// A view whose touch area contains pos wins at once, even over a nearer candidate already noted.
// Otherwise the closest view within 1.5 half cells is returned if near search is on, or null.
PuxGameBaseObj* PuxGameBoardPieces::GetTouchObject(engine::Vector2 pos, bool onlyPill, bool onNearByBlock) {
    float best = 1.5f * static_cast<float>(PuxCalc::CELL_SIZE_HALF);
    PuxGameBaseObj* candidate = nullptr;
    const bool nearSearch = onNearByBlock && !IsSelectObjectBySkill();
    // Goes from the end because touched views are moved there and drawn last, so the topmost of
    // overlapping views is tested first.
    for (size_t i = _listUseBlock.size(); i-- > 0;) {
        PuxGameBaseObj* obj = _listUseBlock[i].Get();
        if (!obj) continue;
        // With onlyPill, only views that accept touch count. Without it other blocks count as
        // well, except the big coin, which still has to accept touch itself.
        const bool considered =
            obj->IsEnableTouchObject() ||
            (!onlyPill && obj->Block() && obj->Block()->Type() != proto::BLOCK_TYPE_SPECIAL_BIG_COIN);
        if (!considered) continue;
        if (obj->IsTouchArea(pos)) {
            // Copied before the erase, which shifts or destroys the element in the list. Changing
            // the list inside the loop is fine here because the method returns straight after.
            BlockObjRef taken = _listUseBlock[i];
            _listUseBlock.erase(_listUseBlock.begin() + static_cast<std::ptrdiff_t>(i));
            _listUseBlock.push_back(taken);
            obj->transform().SetAsLastSibling();
            return obj;
        }
        if (nearSearch) {
            const float d = obj->GetPointLength(pos);
            // The strict comparison lets the view nearer the top keep its place when two are
            // equally far. A candidate found this way isn't moved to the front.
            if (d < best) {
                candidate = obj;
                best = d;
            }
        }
    }
    return candidate;
}

// Returns true only when the hit finishes the brick. With data.hp at 3 the brick stands and a coin
// brick pays out; at 1 or less it becomes a rock, without a call to OnGainBrickCoin.
bool PuxGameBoardPieces::BreakBonusBrick(PuxGameBaseObj& blockObj, const PuxUpdateBreak::Data& data) {
    const std::shared_ptr<PuxGameBlock>& block = blockObj.Block();
    if (!block) return false;
    if (data.hp > 1) {
        if (block->Type() == proto::BLOCK_TYPE_GIMMICK_COIN_BRICK) OnGainBrickCoin();
        return false;
    }
    // The model's type changes before SetSkin so that the new skin is chosen for a rock.
    block->blockData.blockType = proto::BLOCK_TYPE_GIMMICK_ROCK;
    blockObj.SetSkin(block);
    const engine::Vector3 at = blockObj.transform().position();
    PlayBreakBrickEffect(engine::Vector2(at.x, at.y));
    return true;
}

// Draws nothing here and returns null in every case; it only delivers onArrive after the time a
// trail would take.
engine::Transform* PuxGameBoardPieces::ShowParticleTrail(Effect_Particle_Type type, engine::Vector2 from,
                                                        engine::Vector2 to, float waitTime, float animTime,
                                                        std::function<void()> onArrive, float slope) {
    (void)type;
    (void)from;
    (void)to;
    (void)slope;
    if (!onArrive) return nullptr;
    // An inactive board reports the arrival at once, so whatever waits for it doesn't depend on a
    // task started on an inactive object.
    if (!gameObject().activeInHierarchy()) {
        onArrive();
        return nullptr;
    }
    // Each time is clamped by itself: a wait of -1 with an animation of 0.5 gives 0.5 seconds, not
    // -0.5.
    const double seconds = static_cast<double>(std::max(0.0f, waitTime) + std::max(0.0f, animTime));
    // The callback is a parameter, not a capture. Parameters are kept in the coroutine's frame,
    // whereas captures would die with this temporary lambda while the wait is still running.
    StartTask([](double s, std::function<void()> arrive) -> engine::Task {
        co_await engine::WaitForSeconds(s);
        arrive();
    }(seconds, std::move(onArrive)));
    return nullptr;
}

void PuxGameBoardPieces::ShowBlockTrail(proto::BlockType blockType, engine::Vector2 from, engine::Vector2 to,
                                        float waitTime, float animTime, std::function<void()> onArrive) {
    (void)blockType;
    // The qualified name fixes the call to the version above, so even with an override in a
    // derived class this only times the arrival.
    PuxGameBoardPieces::ShowParticleTrail(Effect_Particle_Type::NONE, from, to, waitTime, animTime,
                                          std::move(onArrive), 0.0f);
}

void PuxGameBoardPieces::ShowSelectObject_By_Skill(bool isShow) { SetObjectActive(selectObjectSkillEff, isShow); }

// ---- Conversions ---------------------------------------------------------------

engine::Vector2 PuxGameBoardPieces::GetScreenPosByBorderPos(POS_TYPE posType, Point cell) const {
    const engine::Vector2 centre = _enableRect.center();
    const float cw = static_cast<float>(_cellSize.x);
    const float ch = static_cast<float>(_cellSize.y);
    // Starts at the cell's lower corner; the lines below add half a cell where the type needs it.
    // With centre 0, half 300 and cell 100, cell (2, 1) starts at (-100, -200): BLOCK gives (-50,
    // -150), EDGE_H (-50, -200) and EDGE_V (-100, -150).
    engine::Vector2 out(centre.x - _boardSizeHalf.x + static_cast<float>(cell.x) * cw,
                        centre.y - _boardSizeHalf.y + static_cast<float>(cell.y) * ch);
    if (posType == POS_TYPE::BLOCK || posType == POS_TYPE::EDGE_H) out.x += 0.5f * cw;
    if (posType == POS_TYPE::BLOCK || posType == POS_TYPE::EDGE_V) out.y += 0.5f * ch;
    return out;
}

std::int32_t PuxGameBoardPieces::GetBorderPosByScreenPosX(float pos) const {
    return PuxBoardGeometry::BorderUnit(pos, _enableRect.center().x, _boardSizeHalf.x, _cellSize.x);
}

std::int32_t PuxGameBoardPieces::GetBorderPosByScreenPosY(float pos) const {
    return PuxBoardGeometry::BorderUnit(pos, _enableRect.center().y, _boardSizeHalf.y, _cellSize.y);
}

// Goes through thousandths of a cell on each axis, then lets PuxCalc::GetCell turn them into a
// cell. The result isn't checked against the board's bounds.
Point PuxGameBoardPieces::GetBorderPosByScreenPos(engine::Vector2 vecPos) const {
    return PuxCalc::GetCell(Point(GetBorderPosByScreenPosX(vecPos.x), GetBorderPosByScreenPosY(vecPos.y)));
}

// Compares main cells only, and returns the zero vector when no listed block has that one.
engine::Vector3 PuxGameBoardPieces::GetWorldSpacePosOfBlockByCellPos(Point cellPos) const {
    for (const BlockObjRef& r : _listUseBlock) {
        const PuxGameBaseObj* obj = r.Get();
        if (obj && obj->Block() && obj->Block()->GetCurMainCell() == cellPos) return obj->transform().position();
    }
    return engine::Vector3();
}

// ---- Pools -----------------------------------------------------------------------

void PuxGameBoardPieces::ReturnPoolObject(PoolableBase& obj) {
    auto* overlay = dynamic_cast<PuxGameBlockStatusObj*>(&obj);
    // Clear comes first, while the overlay still knows its owner and can make it forget the
    // overlay.
    if (overlay) overlay->Clear();
    obj.SetIsUsing(false);
    if (engine::Transform* home = objectPoolTr.Get()) obj.transform().SetParent(home);
    if (overlay) {
        PuxGameBlockResource::ReturnBlockStatusObject(overlay);
    } else {
        // Whatever isn't a status overlay is filed as a colour virus skin, so a new kind of pooled
        // object needs its own branch before it may be passed here.
        PuxGameBlockResource::ReturnColorVirusSkinObject(&obj);
    }
}

}  // namespace tavor
