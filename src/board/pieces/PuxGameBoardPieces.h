#pragma once
// The piece half of the board controller: the rules engine the pieces show,
// the piece lists, the placement of block and edge views from the pools
// into the cell area's layers, the lookups by id, cell and touch, and the
// conversions between cells, board units and world points that the rest of
// the game uses. The board controller derives from it and fills the hooks.
//
// Geometry: one cell is BLOCK_SIZE (70 × 70) canvas units; a board of w × h
// cells is 70w × 70h, centred on the cell area's world position.
//
// A block view is parked (not in use), in use (listed in ListUseBlock,
// `IsUsing`, in a layer), or released by its own break while still listed
// (the board's step parks it and drops it from the lists).
//
// Threading: main thread only. Hooks run synchronously inside the pieces'
// touch calls and the placement calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/EffectTypes.h"
#include "app/play/GameState.h"
#include "board/pieces/PuxGameBaseObj.h"
#include "board/pieces/PuxGameEdgeBaseObj.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/render/Rect.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/containers/Point.h"
#include "foundation/containers/PoolableBase.h"
#include "rules/PuxSound.h"
#include "rules/RulesProto.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/map/MapInfo.h"
#include "rules/records/PuxUpdateBreak.h"

// The C library's SIZE_WIDTH (stdint.h) and the kernel header's BLOCK_SIZE
// are macros that nothing of ours uses; the board's own constants of those
// names take their place.
#undef BLOCK_SIZE
#undef SIZE_WIDTH

namespace tavor {

class PuxGameCellArea;

// What a piece view and the board both derive from their rectangles.
struct PuxBoardGeometry {
    engine::Vector2 boardSizeHalf;
    Point cellSize;
    // The cell area's rectangle, centred on the cell area's world position.
    engine::Rect enableRect;

    // Board units of a world coordinate: round half to even of
    // (half + (pos − centre) − cell / 2) / cell × 1000.
    static std::int32_t BorderUnit(float pos, float centre, float half, std::int32_t cell);
    // World coordinate of board units: units / 1000 × cell + centre − half + cell / 2.
    static float ScreenCoord(std::int32_t units, float centre, float half, std::int32_t cell);
};

// Views of a later kind that a placed block wires itself to.
class IPuxLockGimmickView {
public:
    virtual ~IPuxLockGimmickView() = default;
    // Holds the locked block's view until the lock breaks.
    virtual void Lock(PuxGameBaseObj& lockedObj) = 0;
};
class IPuxLightBulbView {
public:
    virtual ~IPuxLightBulbView() = default;
    virtual void TurnOff() = 0;
    virtual void TurnOn(bool playEffect) = 0;
};
class IPuxWallTweenView {
public:
    virtual ~IPuxWallTweenView() = default;
    // The arrival of a wall (and of what it pushes) with a new line.
    virtual void WallTweenPlay() = 0;
};
class IPuxThornView {
public:
    virtual ~IPuxThornView() = default;
    virtual void SetThornActive() = 0;
};

class PuxGameBoardPieces : public MonoBehaviourUI {
public:
    enum class POS_TYPE : std::int32_t { BLOCK = 0, EDGE_H = 1, EDGE_V = 2 };

    static constexpr engine::Vector2 BLOCK_SIZE{70.0f, 70.0f};
    static constexpr float SIZE_WIDTH = 530.0f;
    static constexpr float SIZE_HEIGHT = 885.0f;

    PuxGameBoardPieces() = default;
    PuxGameBoardPieces(const PuxGameBoardPieces&) = delete;

    // ---- Parts ------------------------------------------------------------------
    PuxGameLogic gameLogic;
    engine::Ref<PuxGameCellArea> cellArea;
    // Parking place of views not in use.
    engine::Ref<engine::Transform> objectPoolTr;
    // Target marker while a skill waits for the player to pick a piece.
    engine::Ref<engine::GameObject> selectObjectSkillEff;

    // ---- Lists ------------------------------------------------------------------
    // Views are held by handle: the pools are shared between boards, and a
    // view destroyed with another board's pools reads as absent here.
    using BlockObjRef = engine::Ref<PuxGameBaseObj>;
    using EdgeObjRef = engine::Ref<PuxGameEdgeBaseObj>;
    std::vector<BlockObjRef>& ListUseBlock() { return _listUseBlock; }
    std::vector<EdgeObjRef>& ListUseEdge() { return _listUseEdge; }
    const std::vector<BlockObjRef>& BlockObjectList() const { return _blockObjectList; }
    const std::vector<EdgeObjRef>& EdgeObjectList() const { return _edgeObjectList; }
    // The pill waiting in the launcher and the next-pill preview, or none.
    PuxGameBaseObj* SpawnBlockObj() const { return _spawnBlockObj.Get(); }
    void SpawnBlockObj(PuxGameBaseObj* obj) { _spawnBlockObj = BlockObjRef(obj); }
    PuxGameBaseObj* NextBlockObj() const { return _nextBlockObj.Get(); }
    void NextBlockObj(PuxGameBaseObj* obj) { _nextBlockObj = BlockObjRef(obj); }
    bool IsLockRotation() const { return lockRotation; }
    void IsLockRotation(bool value) { lockRotation = value; }

    // ---- Geometry -----------------------------------------------------------------
    // What a board and a view of cell blockWidth × blockHeight read off the
    // board's and the cell area's rectangles now.
    PuxBoardGeometry MeasureGeometry(float blockWidth, float blockHeight) const;
    // Measures the board (cell 70 × 70) into the fields below.
    void InitBoardInfo();
    engine::Vector2 BoardSizeHalf() const { return _boardSizeHalf; }
    Point CellSize() const { return _cellSize; }
    engine::Rect EnableRect() const { return _enableRect; }

    // ---- Placement --------------------------------------------------------------
    // A pooled view for the type, initialised for this board (cell 70 × 70),
    // in its layer, in use and listed as taken; none when its template does
    // not load.
    PuxGameBaseObj* PopEmptyBlockObj(proto::BlockType blockType);
    PuxGameEdgeBaseObj* PopEmptyEdgeObj(proto::EdgeType edgeType);
    // Shows a block of the board: the rules engine's model of that uid and
    // type, else the in-use view's, else a new model; wired by kind. None
    // when no view could be made.
    PuxGameBaseObj* SetBlock(const proto::BlockInfo& blockInfo, std::shared_ptr<MapInfo::StatusList> statusInfoList,
                             bool creationEffect);
    // Shows an edge of the board in slot pos (cells): the rules engine's
    // edge of that uid, else a new one. None when no view could be made.
    PuxGameEdgeBaseObj* SetEdge(const proto::EdgeInfo& edgeInfo, Point pos);
    // A status overlay or a virus skin leaves use and goes back to its pool.
    void ReturnPoolObject(PoolableBase& obj);
    void ForceToReturnUseBlock(PuxGameBaseObj& obj);
    // Releases the views that show a block (all of them, or all but the
    // launcher pill's) and every edge view.
    void ClearAllObj(bool isIncludeSpawnPill);
    void HideSpawnBlock();
    // The in-use view whose block has that id; throws NotFoundBlockException.
    PuxGameBaseObj& FindBlock(std::int32_t id) const;
    // The in-use view whose block has that id, or none.
    PuxGameBaseObj* FindBlockOrNull(std::int32_t id) const;
    // The piece under a touch, else (onNearByBlock) the nearest within 0.75
    // cell, else none. A piece under the touch moves to the top.
    PuxGameBaseObj* GetTouchObject(engine::Vector2 pos, bool onlyPill, bool onNearByBlock);
    // A coin-brick hit: true when the brick turned into a rock.
    bool BreakBonusBrick(PuxGameBaseObj& blockObj, const PuxUpdateBreak::Data& data);
    void ShowSelectObject_By_Skill(bool isShow);

    // ---- Conversions --------------------------------------------------------------
    engine::Vector2 GetScreenPosByBorderPos(POS_TYPE posType, Point cell) const;
    Point GetBorderPosByScreenPos(engine::Vector2 vecPos) const;
    std::int32_t GetBorderPosByScreenPosX(float pos) const;
    std::int32_t GetBorderPosByScreenPosY(float pos) const;
    engine::Vector3 GetWorldSpacePosOfBlockByCellPos(Point cellPos) const;

    // ---- Hooks --------------------------------------------------------------------
    // A piece starts or ends a drag (the launcher's rules).
    virtual void BeginDrag(PuxGameBaseObj& obj) { (void)obj; }
    virtual void DragEnd(PuxGameBaseObj& obj, Point borderPos) {
        (void)obj;
        (void)borderPos;
    }
    // The pill-state-change skill: whether it acts, the piece it takes, and
    // the end of its drag. The query defaults to the rules' services.
    virtual bool IsPillStateChangeSkill() const;
    virtual void ActivePillStateChange(PuxGameBaseObj& obj) { (void)obj; }
    virtual void ClearPillStateChangeDragObj() {}
    // A skill waits for the player to pick a target.
    virtual bool IsSelectObjectBySkill() const { return false; }
    // The active-item popup picks its target with a tap.
    virtual bool IsActiveItemPick() const { return false; }
    // A tap picked a still piece (or, for a waiting skill, an empty cell:
    // piece none) as the target of the item or skill that waits.
    virtual void OnTargetPicked(PuxGameBaseObj* piece, Point cell) {
        (void)piece;
        (void)cell;
    }
    // A click that only ended an aiming gesture: true once, and the aim ends.
    virtual bool ConsumeAimGesture() { return false; }
    // The play state the touch surface obeys; a board without play state
    // is always in play.
    virtual GameState PlayState() const { return GameState::Play; }
    // The launcher anchor: a touch over it addresses the launcher pill.
    virtual engine::Transform* LauncherAnchor() const { return nullptr; }
    // The break effect of a status (a lock's colour as its value) at a
    // world point.
    virtual void BreakStatusEffect(engine::Vector2 worldPos, proto::BlockStatus status, std::int32_t value) {
        (void)worldPos;
        (void)status;
        (void)value;
    }
    // The seconds a pill takes per row on the stage being played.
    virtual float PillMoveLineTime() const;
    // A coin brick gave a coin: the player's coins and the top bar's counter.
    virtual void OnGainBrickCoin() {}
    // The brick-break animation at a world point.
    virtual void PlayBreakBrickEffect(engine::Vector2 worldPos) { (void)worldPos; }
    // The play mode of the board (single-player or versus).
    virtual proto::GameMode PlayGameMode() const { return proto::GAME_MODE_SINGLE; }
    // Whether the board steps in its current state; a board that never steps
    // answers false.
    virtual bool OnFixedUpdate() const { return false; }
    // The drain of the rules engine's change records, for views that change
    // the engine outside the step.
    virtual void UpdatedResultList(float deltaTime) { (void)deltaTime; }
    // A particle effect of the kind at a world point, scaled.
    virtual void ShowParticleEffect(Effect_Particle_Type type, engine::Vector2 worldPos, float scale) {
        (void)type;
        (void)worldPos;
        (void)scale;
    }
    // A board sound, played once through the rules engine's sound door.
    void PlayBoardSound(SOUND_GAME_PUX key, SOUND_DATA_TYPE dataType) {
        gameLogic.Sound().PlaySound(key, dataType, SOUND_PLAY_TYPE::Once);
    }

    // ---- Gimmick and helper pieces: effects and the stage around them ----------
    // Flies a trail from `from` to `to`: it waits waitTime, travels animTime
    // seconds of game time and then calls onArrive once (never when the
    // board goes first). The base flies no particle (answers none) but
    // keeps the timing on the engine clock; an inactive board calls at once.
    virtual engine::Transform* ShowParticleTrail(Effect_Particle_Type type, engine::Vector2 from, engine::Vector2 to,
                                                 float waitTime, float animTime, std::function<void()> onArrive,
                                                 float slope);
    // The trail picture of a block type, timed as a particle trail.
    virtual void ShowBlockTrail(proto::BlockType blockType, engine::Vector2 from, engine::Vector2 to, float waitTime,
                                float animTime, std::function<void()> onArrive);
    virtual void BombInfluenceEffect(engine::Vector2 worldPos) { (void)worldPos; }
    // The pick-up particle of a block type (1001, the shell: SHELL_GET).
    virtual void GetBlockEffect(engine::Vector2 worldPos, std::int32_t blockType) {
        (void)worldPos;
        (void)blockType;
    }
    // A pooled animation (1003, the flower: ANI_BOMB_DESTROY).
    virtual void GetAnimation(engine::Vector2 worldPos, float scale, std::int32_t type) {
        (void)worldPos;
        (void)scale;
        (void)type;
    }
    // Single-player play: pieces report the blocks they make to the mission
    // panel. The base is no single-player board.
    virtual bool IsSingleMode() const { return false; }
    virtual void AddMissionCount(proto::BlockType blockType, proto::BlockStatus status, proto::ColorType color) {
        (void)blockType;
        (void)status;
        (void)color;
    }
    virtual void RefreshMissionCount() {}
    // A broken bonus count box hands its count to the play limit (pills or
    // seconds); false when the board has no such limit to give it to.
    virtual bool GiveBonusCount(std::int32_t bonus, proto::BlockType blockType, engine::Vector2 from) {
        (void)bonus;
        (void)blockType;
        (void)from;
        return false;
    }

protected:
    // Parks a view: inactive, under objectPoolTr.
    void Park(engine::Component& obj);
    // The layer of a block type.
    engine::Transform* LayerOf(proto::BlockType blockType) const;
    // Wiring of a placed block by its kind.
    void WirePlacedBlock(PuxGameBaseObj& obj);
    std::shared_ptr<PuxGameBlock> FindOrMakeModel(const proto::BlockInfo& blockInfo,
                                                  std::shared_ptr<MapInfo::StatusList> statusInfoList);

    std::vector<BlockObjRef> _listUseBlock;
    std::vector<EdgeObjRef> _listUseEdge;
    std::vector<BlockObjRef> _blockObjectList;
    std::vector<EdgeObjRef> _edgeObjectList;
    BlockObjRef _spawnBlockObj;
    BlockObjRef _nextBlockObj;
    bool lockRotation = false;
    engine::Vector2 _boardSizeHalf;
    Point _cellSize;
    engine::Rect _enableRect;
};

}  // namespace tavor
