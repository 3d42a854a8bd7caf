#pragma once
// The rules engine of one board: a plain model with no drawing, no input and
// no clock of its own. It holds three cell grids (main blocks; big coins
// behind them; asteroids), two edge grids, the blocks indexed by role, the
// switches that tutorials turn, the board's seeded generator, its id counter
// and the change records of the current step.
//
// Coordinates: x is the column, y the row; blocks travel toward larger y
// ("up"); row 0 is where pills enter. Grids are indexed [x, y]. Positions are
// in 1/1000 cell (PuxCalc).
//
// Everything that numbers things is per board: the generator, the id counter
// (PuxGameID) and the record order (PuxGameUpdateResult), so two boards in
// one process (versus) never share or reset each other's state.
//
// Threading: main thread only; nothing is locked. Calls into RulesServices
// and PuxGameRuleHooks happen synchronously inside the calls below.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <span>
#include <vector>

#include "foundation/RequiredHooks.h"
#include "foundation/containers/Point.h"
#include "rules/PuxPlaySession.h"
#include "rules/PuxRand.h"
#include "rules/PuxSound.h"
#include "rules/RulesProto.h"
#include "rules/RulesServices.h"
#include "rules/logic/PuxDropTargetIndex.h"
#include "rules/logic/PuxGameChain.h"
#include "rules/logic/PuxMatchRect.h"
#include "rules/map/MapInfo.h"
#include "rules/model/CellData.h"
#include "rules/model/PuxGameBlock.h"
#include "rules/model/PuxGameEdge.h"
#include "rules/model/PuxGameID.h"
#include "rules/records/PuxGameUpdateResult.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateAddEdge.h"
#include "rules/records/PuxUpdateBreak.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateMoveBlock.h"
#include "rules/records/PuxUpdateMoveEdge.h"

namespace tavor {

class PuxGameLogic;

// Rules of later stages that registration triggers: the match check on a
// landing, the mask gimmicks' switch, the mission key and door, and the light
// bulbs' groups. Each board's rule set installs its implementation; the base
// runs the board's own rules (PuxGameLogic::CheckBreak,
// SwitchMaskGimmickBlock, UpdateMissionKey, AddLockCoinBlock).
class PuxGameRuleHooks {
public:
    virtual ~PuxGameRuleHooks() = default;
    // True when the block's landing broke something (no landing effects then).
    virtual bool CheckBreak(PuxGameLogic& logic, PuxGameBlock& block);
    virtual void SwitchMaskGimmickBlock(PuxGameLogic& logic);
    virtual void UpdateMissionKey(PuxGameLogic& logic, PuxGameBlock& block);
    virtual void AddLockCoinBlock(PuxGameLogic& logic, PuxGameBlock& block);
};

// A light-bulb group: per position the id of the block found there at load
// (−1 where none), and the positions as the stage gives them.
struct LockCoinData {
    std::vector<std::int32_t> idList;
    std::vector<Point> positionList;
};

using BlockPtr = std::shared_ptr<PuxGameBlock>;
using EdgePtr = std::shared_ptr<PuxGameEdge>;
using BlockList = std::vector<BlockPtr>;
// Rows first ≤ row < second.
using RowRange = std::pair<std::int32_t, std::int32_t>;

class PuxGameLogic {
public:
    enum class ADDCELL_TYPE : std::int32_t {
        BLOCK_DROP = 0,
        BLOCK_OVERLAP = 1,
        BLOCK_REGEN = 2,
        BLOCK_SPAWNED = 3,
        BLOCK_IN_STARTMAP = 4,
    };

    // services and hooks are not owned and must outlive the logic; none
    // means the logic's own neutral instances.
    explicit PuxGameLogic(RulesServices* services = nullptr, PuxGameRuleHooks* hooks = nullptr);
    PuxGameLogic(const PuxGameLogic&) = delete;
    PuxGameLogic& operator=(const PuxGameLogic&) = delete;

    RulesServices& Services() { return *_services; }
    PuxGameRuleHooks& Hooks() { return *_hooks; }
    void SetServices(RulesServices* services) { _services = services ? services : &_ownServices; }
    // The services are required in a game: the neutral instance answers as if
    // no tutorial showed and no skill acted. The rule hooks' base is the
    // board's own rules.
    void DeclareRequired(RequiredHooks& hooks) const { hooks.NeedIf("services", _services != &_ownServices); }
    void SetHooks(PuxGameRuleHooks* hooks) { _hooks = hooks ? hooks : &_ownHooks; }

    // ---- Loading a stage --------------------------------------------------------
    // Starts a play: switches on (launch request off), generator seeded, records,
    // ids and lists reset, then the stage loaded.
    void Init(std::shared_ptr<MapInfo> map, std::int32_t seed);
    // Lays the stage out again without reseeding or resetting ids and records.
    void RegenerateMap(std::shared_ptr<MapInfo> map);
    void ClearLists();
    // Builds the board from the stage (kept by reference and written to: the
    // regen outsize positions are shifted and mapVirusCount set). Of the
    // previous layout's lists it empties the use, movable, dust and random
    // virus lists and both asteroid lists (the asteroid rules expect those
    // to hold this layout's asteroids only); the others are ClearLists' job,
    // so a direct call (the versus continue) keeps them.
    void GameMapLoader(std::shared_ptr<MapInfo> map);
    void ReadMapDataBlock(PuxUpdateAddCell& record);
    void ReadMapDataLightBulb(PuxUpdateAddCell& record);
    void ReadMapDataBigCoin(PuxUpdateAddCell& record);
    void ReadMapDataAsteroid(PuxUpdateAddCell& record);
    void ReadMapDataEdge(PuxUpdateAddEdge& record);

    // Row ranges of a probability table in weighted random order, each once;
    // entries of weight 0 never appear.
    static std::vector<RowRange> GetWeightedList(PuxRand& rand, const std::vector<MapInfo::ProbabilityTable>& table);

    // ---- Kinds of block ---------------------------------------------------------
    static bool IsPillBlock(proto::BlockType type);
    static bool IsVirusBlock(proto::BlockType type);
    static bool IsCoinBrick(proto::BlockType type);
    static bool IsGimmick(proto::BlockType type);
    static bool IsBlockWithColor(proto::BlockType type);
    // In a bubble, or a mission key that nothing holds (no status, dust or cloud).
    static bool IsMovableBlock(const MapInfo::Block& blockData);

    // ---- Construction of blocks and edges ------------------------------------
    // A new block at `point` (not registered): stage data from the arguments,
    // colours drawn where the kind carries one and none or Random was given,
    // cloud timings from the platform's random source.
    BlockPtr NewPuxGameBlock(Point point, proto::BlockType type, proto::ColorType color1, proto::ColorType color2,
                             std::shared_ptr<MapInfo::StatusList> statusInfoList, proto::RotationType rotType, std::int32_t hp,
                             std::int32_t attribute, Point size, std::int32_t uid);
    EdgePtr NewPuxGameEdge(proto::EdgeDirType dir, Point slot, proto::EdgeType edgeType);

    // ---- Colour draws ----------------------------------------------------------
    // One of the play colours, or Red..Pink when the stage has none.
    proto::ColorType GetRandomColor();
    // From the stage's finite stock of random virus colours while it lasts.
    proto::ColorType GetRandomVirusColor();
    // Ignores None, Rainbow and Random; keeps the order of first sight.
    void SetAvailableColor(proto::ColorType color);

    // ---- Grid writes ----------------------------------------------------------
    // Registers a block in its cells (appending entries to `record`); false
    // when nothing was registered.
    bool AddCellData(const BlockPtr& block, ADDCELL_TYPE addCellType, PuxUpdateAddCell& record);
    // The same with a fresh record, appended to the step's result on success.
    bool AddCellData(const BlockPtr& block, ADDCELL_TYPE addCellType);
    void EmptyCellData(proto::BlockType blockType, Point point);
    bool AddEdgeData(const EdgePtr& edge, Point slot, ADDCELL_TYPE addCellType, PuxUpdateAddEdge& record);
    void EmptyEdgeData(proto::EdgeDirType dir, Point slot);

    // ---- List upkeep ----------------------------------------------------------
    void AddBlockDataList(const BlockPtr& block);
    void RemoveBlockDataList(const BlockPtr& block);
    void AddGimmickLockBlock(const BlockPtr& block);
    void RemoveGimmickLockBlock(const BlockPtr& block);
    // Takes the block out of its cells (both halves of a two-cell pill) and
    // out of listUseBlock.
    void ForceToReturnUseBlock(const BlockPtr& block);

    // ---- Queries --------------------------------------------------------------
    CellGrid& GetCellData(proto::BlockType blockType) {
        if (blockType == proto::BLOCK_TYPE_SPECIAL_ASTEROID) return AsteroidCellData;
        if (blockType == proto::BLOCK_TYPE_SPECIAL_BIG_COIN) return BehindCellData;
        return MainCellData;
    }
    const CellGrid& GetCellData(proto::BlockType blockType) const {
        return const_cast<PuxGameLogic*>(this)->GetCellData(blockType);
    }
    EdgeGrid& GetEdgeData(proto::EdgeDirType dir);
    static bool IsEmptyPos(const CellGrid* grid, Point point);
    static bool IsEmptyPos(const CellGrid* grid, Point point, Point size);
    bool IsCellData(std::int32_t x, std::int32_t y) const { return MainCellData.Contains(x, y); }
    bool IsEnableDropCell(std::int32_t x, std::int32_t y) const;
    std::vector<Point> GetEmptyPointList(const CellGrid& grid, RowRange rangeY, Point size,
                                         const std::vector<Point>* excluded) const;
    std::optional<Point> GetRandomEmptyPoint(const CellGrid& grid, RowRange rangeY, Point size,
                                             const std::vector<Point>* excluded);
    // The block of the main cell, or none; a point off the board is reported
    // (code 9999) with the reporting object's block and the board's layout.
    BlockPtr GetBlockInMainCellData(Point point, const PuxGameBlock* objForReport);
    // Cells (x outer, y inner) whose block has one of the types and whose top
    // status is one of the statuses.
    std::vector<Point> FindBlock(const std::vector<proto::BlockType>* types,
                                 const std::vector<proto::BlockStatus>& statuses) const;
    std::int32_t GetBlockCount(proto::BlockType type) const;
    std::int32_t GetNumOfVirusesInMap() const;
    std::string MainCellDataToString() const;

    // ---- Properties -----------------------------------------------------------
    PuxRand& puxRand() { return rand; }
    PuxGameID& GameID() { return gameID; }
    PuxGameUpdateResult& UpdateResult() { return updateResult; }
    const std::shared_ptr<MapInfo>& MapData() const { return mapData; }
    void MapData(std::shared_ptr<MapInfo> value) { mapData = std::move(value); }
    std::int32_t Width() const { return MainCellData.Width(); }
    std::int32_t Height() const { return MainCellData.Height(); }

    const std::vector<proto::ColorType>& PlayColor() const { return playColor; }
    BlockList& ListUseBlock() { return listUseBlock; }
    std::vector<proto::ColorType>& ListAvailableColor() { return listAvailableColor; }
    BlockList& ListMovingShell() { return listMovingShell; }
    BlockList& ListMaskVirus() { return listMaskVirus; }
    BlockList& ListAllGimmickLock() { return listAllGimmickLock; }
    BlockList& ListBlock() { return listBlock; }
    BlockList& ListMovableBlock() { return listMovableBlock; }
    BlockList& ListDust() { return listDust; }
    std::vector<MapInfo::OutsizeData>& ListBigCoin() { return listBigCoin; }
    std::vector<MapInfo::OutsizeData>& ListRegenBigCoin() { return listRegenBigCoin; }
    BlockList& ListAsteroid() { return listAsteroid; }
    std::vector<MapInfo::OutsizeData>& ListRegenAsteroid() { return listRegenAsteroid; }
    std::vector<LockCoinData>& ListLockCoinData() { return listLockCoinData; }
    BlockList& ListMaskBlock() { return listMaskBlock; }

    // ---- State (public like the model's other readers expect) ----------------
    PuxRand rand;
    std::shared_ptr<MapInfo> mapData;
    std::vector<proto::ColorType> colorHistory;
    std::vector<std::int32_t> playColorCount;  // 12 entries, indexed by ColorType, once loaded
    std::vector<proto::ColorType> playColor;
    EdgeGrid edgeHData;
    EdgeGrid edgeVData;
    CellGrid MainCellData;
    CellGrid BehindCellData;
    CellGrid AsteroidCellData;
    BlockList listUseBlock;
    BlockPtr dragBlock;
    PuxGameUpdateResult updateResult;
    std::vector<proto::ColorType> listAvailableColor;
    BlockList listMovingShell;
    BlockList listMaskVirus;
    BlockList listAllGimmickLock;
    BlockList listBlock;
    bool switchMask = false;
    BlockList listMovableBlock;
    BlockList listDust;
    std::vector<MapInfo::OutsizeData> listBigCoin;
    std::vector<MapInfo::OutsizeData> listRegenBigCoin;
    BlockList listAsteroid;
    std::vector<MapInfo::OutsizeData> listRegenAsteroid;
    std::vector<LockCoinData> listLockCoinData;
    BlockList listMaskBlock;

    // Switches: Init turns them all on except OnLaunchPill (a request the
    // launcher consumes).
    bool EnableOnSpwanPill = true;
    bool EnableOnDrag = true;
    bool EnableOnClick = true;
    bool EnableOnLogicFixedUpdate = true;
    bool EnableBlockDrop = true;
    bool EnableAddCellData = true;
    bool EnableDraghThreshold = true;
    bool EnableClearMission = true;
    bool OnLaunchPill = false;
    // The fixed step's short ways (resting blocks stepped in place, drop
    // targets found through the index) give the outcome of the long ways;
    // off, every block takes the long way. Not touched by Init; for checks
    // that both ways agree.
    bool EnableStepShortcuts = true;

    std::optional<std::vector<MapInfo::ColorCount>> possibleRandomVirusList;
    std::set<std::int32_t> _flaskBlockIdSet;
    float checkHiddenCoinTimer = 0.0f;
    PuxGameID gameID;

    // ---- Matches, breaking and its causes, statuses, virus chains ---------------
    // Break records: every hit appends one PuxUpdateBreak::Data to the
    // record of its cause; a block is hit at most once per record (a pill
    // once per half). Records the breaking makes itself (block changes,
    // status and cell-data changes) are constructed after the cause's record
    // and so are drained after it.

    // Thorn directions (flags); TOP is larger y, RIGHT larger x.
    enum class DIRECTION_TYPE : std::int32_t { NONE = 0, LEFT = 1, RIGHT = 2, TOP = 4, BOTTOM = 8 };

    // Match check of a block that came to rest: breaks the runs it completes
    // (one Match record, chain counted) or the pill half a charged thorn
    // points at. True when anything was hit.
    bool CheckBreak(PuxGameBlock& gameBlock);
    // The runs of `checkColor` through `cell` for a block of kind
    // `checkType`; a direction is kept only when its run holds a pill.
    PuxMatchRect FindSameColor(Point cell, proto::BlockType checkType, proto::ColorType checkColor) const;
    // Breaks the row and/or column of `rect` through `point` that span three
    // cells or more; `chainID` (the landing block's) receives a new chain id
    // when it is 0. True when a cell was hit.
    bool CheckRectBreak(const PuxMatchRect& rect, Point point, std::int32_t& chainID, PuxUpdateBreak& updateBreak);
    // Hits the cell when a charged thorn next to it points at it.
    bool CheckPositionBreak(Point point, PuxUpdateBreak& updateBreak);
    bool IsActiveGimmickThorn(Point point, DIRECTION_TYPE dir) const;
    static bool IsEnableMatchBlock(const PuxGameBlock* block);
    // No asteroid over the cell (false off the board).
    bool IsEnableMatchPos(Point point) const;
    // No chain edge between two cells of one row or column.
    bool IsEnableConnectPos(Point standPoint, Point checkPoint) const;
    // The colour a run sees in the cell; None for an empty or hidden cell.
    proto::ColorType GetCellColor(std::int32_t x, std::int32_t y) const;
    static bool IsEnableBreakColor(proto::ColorType color1, proto::ColorType color2);

    // One hit on the block of a main-grid cell: statuses first, then the
    // block's kind; `checkGimmick` (a match run) spreads the break to the
    // gimmicks and chain edges around. True when the cell held a block not
    // yet hit by this record (also when a status took the hit).
    bool OnBreak(std::int32_t x, std::int32_t y, bool checkGimmick, std::int32_t chainID, PuxUpdateBreak& updateBreak,
                 bool checkShell);
    // A gimmick (or random help block) hit by a break next to it.
    void OnBreak_GimmicBlock(std::int32_t x, std::int32_t y, PuxUpdateBreak& updateBreak,
                             proto::ColorType adjacentColor);
    // A silver chain edge in an edge slot breaks; gold never does.
    void OnBreak_GimmicEdge(proto::EdgeDirType dirType, std::int32_t x, std::int32_t y, PuxUpdateBreak& updateBreak);
    // Two more cells of `colorType` near `standPoint` (the colour-brick test).
    bool IsMatchedColor(proto::ColorType colorType, Point standPoint, const PuxUpdateBreak& updateBreak) const;
    void OnBreak_FromSkill(std::int32_t x, std::int32_t y, std::int32_t chainID, PuxUpdateBreak& updateBreak);
    // `totalBreak` counts the records of one item use that found entries;
    // the first of them earns the use's combo step.
    void OnBreak_FromItem(std::int32_t x, std::int32_t y, std::int32_t chainID, PuxUpdateBreak& updateBreak,
                          std::int32_t& totalBreak);
    void OnBreak_FromFlower(std::int32_t x, std::int32_t y, PuxUpdateBreak& updateBreak);
    void OnBreak_FromShell(std::int32_t x, std::int32_t y, std::int32_t chainID, PuxUpdateBreak& updateBreak);
    void UseItemToBreak_AllPills(bool onBreakDraggingPill, std::int32_t breakTypeIdx);
    // Removes every block without breaking it (Destroy records).
    void BreakAllBlock();
    // The stage-clear sweep of pills and viruses (one ClearBreak record each).
    void OnBreak_StageClear();
    // Blocks of the listed kinds, column by column; stops once `num` are
    // collected (a multi-cell block once per cell).
    BlockList GetBreachableBlock(std::int32_t num, const std::vector<proto::BlockType>& types) const;
    BlockList GetBreachableBlock_ExcludeStatus(std::int32_t num, const std::vector<proto::BlockType>& types,
                                               proto::BlockStatus excludeStatus) const;
    // Walks the cells until one can be broken by `colorType` (true) or one
    // stops the walk; `count` ends at the index reached.
    bool IsBreakable(const std::vector<CellData>& cellData, proto::ColorType colorType, std::int32_t& count) const;

    // Block statuses. True when a hit goes through to the block, false when
    // its top status takes it.
    bool OnBreakStatus(const BlockPtr& block, PuxUpdateBreak& updateBreak);
    // Puts a status on top of the block during play (records it); none
    // without a block.
    BlockPtr SetBlockStatus(const BlockPtr& block, proto::BlockStatus newBlockStatus);
    // HelmetOff, Dust and Cloud: statuses that let a hit through and go with
    // their block.
    static bool BreakBlockWithStatus(proto::BlockStatus status);
    // No status, or one of those: the block acts as a bare one would (a
    // thorn stays charged, a key or door still opens).
    static bool IsUnhinderedStatus(proto::BlockStatus status);
    // Every number below Max, 0 to 19.
    static std::vector<proto::BlockStatus> GetAllStatus();
    static std::vector<proto::BlockStatus> GetBreakableStatus();
    // 1 or 2 for Ice and Box, 0 otherwise.
    static std::int32_t GetRandomStatusValue(proto::BlockStatus blockStatus, PuxRand& rand);

    // Virus chains: the blocks that will move into cells a break emptied
    // take its chain id (passes over listUseBlock until nothing changes).
    void SetMoveBlockChainID(std::int32_t chainID);
    PuxGameChain& GameChain() { return gameChain; }
    PuxGameChain gameChain{[this](std::int32_t sound) {
        Sound().PlaySound(static_cast<SOUND_GAME_PUX>(sound), SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    }};

    // Entry points of the gimmick reactions that breaking calls (see the
    // gimmick section below).
    void UpdateDust(Point point);
    void UpdateSpecialUfo(std::span<const Point> breakList, bool isSkill, PuxUpdateBreak& updateBreak);
    void UpdateLockCoinBlock();
    void SetRandomHelpBlock(const BlockPtr& block);
    void AddShell(const BlockPtr& gameBlock);
    void UpdateBigCoin(PuxUpdateBreak& updateBreak);
    // Appends a Match record of its own with the big coins UpdateBigCoin
    // frees; an empty one only when keepEmpty.
    void AddFreedBigCoinRecord(bool keepEmpty);

    // ---- Motion, the fixed step, pill spawn, drag and placement -----------------

    // Play-session values and sound requests. Not owned; must outlive the
    // logic. Without a session the logic's own stage gives the travel time
    // and RulesServices the speed-up and fixed pills; without a sound door
    // nothing plays.
    void SetPlaySession(PuxPlaySession* session) { _playSession = session; }
    PuxPlaySession* PlaySession() const { return _playSession; }
    void SetSound(PuxSound* sound) { _sound = sound ? sound : &_ownSound; }
    PuxSound& Sound() { return *_sound; }

    // One fixed step of the whole board (called by the board controller only).
    void OnFixedUpdate(float dt);
    // A new pill, on no list and in no grid: a one-half rainbow pill on a
    // combo event, else the next fixed pill or two colour draws.
    BlockPtr GetNextSpawnPill(bool comboEvent);
    // One pill colour, balanced over the last eight draws.
    proto::ColorType GetRandomPillColor();
    void EventLaunch();
    void OnPlayTimeDown();

    // The units a moving block is asked to travel in one step of dt: the
    // stage's speed with the skills' and the play's changes, at least 1 when
    // dt > 0.
    std::int32_t StepAdvance(float dt) const;
    // The same, read once for a stretch of the fixed step's pass that wrote
    // no record and left the list as it was (the values it is made of change
    // only between steps or through such records).
    std::int32_t StepAdvanceInStep(float dt) const;
    // The largest y not above maxY that the block can reach now. Inside the
    // fixed step the listed blocks are found through the drop-target index
    // (only those near the block's path can set a limit); elsewhere the
    // whole list is walked. Both give the same answer.
    std::int32_t GetEnableDropY(const PuxGameBlock& block, std::int32_t maxY) const;
    // The limit that `checkBlock` puts on the block's travel.
    static std::int32_t GetColliderDropY(const PuxGameBlock& block, const PuxGameBlock& checkBlock, std::int32_t maxY);

    // Drag and placement.
    void DragStart(const BlockPtr& block);
    // Pushes moving blocks that `block` at enablePos would cover; returns
    // enablePos.
    Point DragBlock(const PuxGameBlock& block, Point enablePos);
    bool ValidateBlockPosition(const BlockPtr& target, std::int32_t amountY);
    // Blocks of another grid first, then by y, then by ID.
    std::int32_t BlockHightSort(const PuxGameBlock& block1, const PuxGameBlock& block2);
    // Puts a dragged or launched block onto the board; false (and the block
    // moved to the refused row) when its column has no room.
    bool AddGameBlock(const BlockPtr& block, Point position, bool fixPos);
    static std::int32_t CalculateValidPositionY(const PuxGameBlock& target, std::int32_t pivotY);

    // Entry points of the gimmick reactions the step calls (see the gimmick
    // section below).
    void DestroyShell(const BlockPtr& shell);
    void SwitchMaskGimmickStatus();
    void EventHelpBonusCount();

    // The play session's values, with the fallbacks described above.
    const MapInfo* PlayMapData() const;
    float CapsuleSpeedUpValue() const;
    std::optional<MapInfo::FixedPill> TakeFixedPill();

    // ---- Gimmick reactions ------------------------------------------------------
    // UpdateDust: blows the dust off the four neighbours of a broken or
    // landed cell. UpdateSpecialUfo: one hit point per event off every
    // asteroid at (skill) or beside (match) the broken cells.
    // UpdateLockCoinBlock: once the lit light-bulb group is used up, lights
    // the next. SetRandomHelpBlock: a hit random help block becomes a shell,
    // mushroom or flower with hp 1. AddShell / DestroyShell: a broken shell
    // leaves its cell to travel; one that ends is destroyed.
    // SwitchMaskGimmickStatus: the helmet viruses switch face.
    // EventHelpBonusCount: bonus count boxes count down or break.
    // UpdateBigCoin: collects every big coin nothing covers into the record.

    // Ox gimmicks flip their face (hp 1 <-> 2) after a landing without a match.
    void SwitchMaskGimmickBlock();
    // A key directly below a door opens both (one Mission break record).
    void UpdateMissionKey(PuxGameBlock& block);
    // Ties a light bulb placed into the grid to its group entry (by id, or
    // by cell while the entry has none) and tells its object whether it is lit.
    void AddLockCoinBlock(PuxGameBlock& lockCoinBlock);
    // One draw: mushroom, flower or (unless noShell) shell.
    proto::BlockType GetRandomBlockType(bool noShell);

    // ---- New lines --------------------------------------------------------------
    // OnGameNewLineSig inserts (blockList size) div width lines
    // at the top row: every block moves down as many rows (a block pushed
    // below row 0 ends the play with Fail, once; the insertion still
    // completes), walls stay unless the first incoming line brings a wall
    // in their column, and no block is ever written into an occupied cell
    // (one held above a staying wall stops on it). blockList holds width
    // entries per line, line 0 first, null for an empty cell; entries past
    // the last whole line are ignored. The incoming edges are not placed.
    void OnGameNewLineSig(const BlockList& blockList, const std::vector<EdgePtr>& listHEdge,
                          const std::vector<EdgePtr>& listVEdge);
    // Moves a placed single-cell or multi-cell block so that its main cell
    // becomes movePoint (cells off the board are left out); one entry in
    // the record.
    void MoveCellData(Point movePoint, const BlockPtr& block, PuxUpdateMoveBlock& updateMoveBlock,
                      PuxUpdateBase::CHANGE_TYPE changeType, bool updateBigCoin);
    // Shifts one edge grid down by `line` rows; edges pushed below row 0 are
    // cleared and their ids appended to destroyEdge.
    void RegenEdgeData(EdgeGrid& edgeData, std::int32_t line, std::vector<std::int32_t>& destroyEdge,
                       PuxUpdateMoveEdge& updateMoveEdge);

    // ---- Targeting and random placement -----------------------------------------
    // Random choices of cells for gimmicks, skills and items. Every draw goes
    // through `rand` in the order the operations list them, except the
    // type, status and colour choices of AddRandomBlock (platform draws).
    // Queries never change the board.

    // Up to `num` main-grid cells whose block has one of the types, top
    // statuses and top-status values (no status reads as None, 0). Entry i
    // of the table is the band of rows [y of entry i-1 (0 for the first), y
    // of entry i); bands are drawn by weight, each once, until `num` points
    // are found; a surplus is thinned at random.
    std::vector<Point> GetPointInTargetingTable(std::int32_t num,
                                                const std::vector<MapInfo::ProbabilityTable>& targetingTable,
                                                const std::vector<proto::BlockType>& blockType,
                                                const std::vector<proto::BlockStatus>& blockStatus,
                                                const std::vector<std::int32_t>& blockStatusValue,
                                                const std::vector<Point>* exclusionPosList,
                                                const BlockList* exclusionBlockList);
    // Empty places of `size` (row by row, columns ascending) where a block of
    // `colorType` could still complete a line of three.
    std::vector<Point> GetBreakableEmptyPointListWithColor(const CellGrid& cellData, RowRange rangeY, Point size,
                                                           const std::vector<Point>* excludedPointList,
                                                           proto::ColorType colorType) const;
    bool CanBreakCellPoint(const CellGrid& cellData, proto::ColorType colorType, Point point) const;
    // One of those places, weighted 1 + the blocks of `colorType` in the
    // 3 x 3 square around it.
    std::optional<Point> GetRandomBreakableEmptyPointWithColorWeight(const CellGrid& cellData, RowRange rangeY,
                                                                     Point size,
                                                                     const std::vector<Point>* excludedPointList,
                                                                     proto::ColorType colorType);
    // The ranges in order, then rows 2.., then rows 0 and 1, then any empty
    // place at all.
    std::optional<Point> GetEmptyPointWithFallback(const CellGrid& cellData, const std::vector<RowRange>& rangeYList,
                                                   Point size, const std::vector<Point>* excludedPointList,
                                                   proto::ColorType colorType);
    // Cells around every block of listUseBlock that is not at rest (cells off
    // the board included), each once.
    std::vector<Point> GetFloatingBlocksPos() const;
    // Move the block to a random place of its creation table (one MoveCell
    // record); the block's main cell afterwards. Without a table nothing
    // changes and no record is appended.
    Point MoveVirusToRandom(const BlockPtr& block);
    Point MoveRandomAsteroidPos(const BlockPtr& block);
    // Places a new 1 x 1 block of one of the kinds at a random place (add
    // record appended); none when the type is None or nothing fits.
    BlockPtr AddRandomBlock(const std::vector<proto::BlockType>& blockType,
                            const std::vector<proto::BlockStatus>& blockStatus,
                            const std::vector<proto::ColorType>& colorType,
                            const std::vector<MapInfo::ProbabilityTable>& creationTable, float autoBreakCheckTime);
    static std::int32_t GetRandomHp(proto::BlockType blockType, PuxRand& rand);
    static std::int32_t GetRandomAttribute(proto::BlockType blockType, PuxRand& rand);
    // Replaces the block at `point` (keeping its colours, hp, attribute, ID
    // and uid); nothing without a block there. The caller appends
    // updateChange; an empty-or-not Match record with the big coins freed is
    // appended here.
    void ChangeBlock(Point point, proto::BlockType blockType, std::shared_ptr<MapInfo::StatusList> statusInfoList,
                     PuxUpdateChangeBlock& updateChange);
    void ChangeBlock(Point point, const BlockPtr& block, PuxUpdateChangeBlock& updateChange);
    // A block made by a skill, not placed; its ID and uid are `id`.
    BlockPtr NewPuxGameBlock_FromSkill(Point point, proto::BlockType type, proto::ColorType color1,
                                       proto::ColorType color2, std::shared_ptr<MapInfo::StatusList> statusInfoList,
                                       proto::RotationType rotType, std::int32_t hp, std::int32_t attribute,
                                       Point size, std::int32_t id, bool isNewBlock, bool isSpawnedBySkill);

private:
    // Scratch lists kept between calls: the pill colours to draw from, the
    // drag's snapshots by depth, the cells a match run broke (taken by a
    // call and put back at its end, so a nested call gets a list of its own).
    std::vector<proto::ColorType> _colorCandidates;
    std::vector<Point> _rectBroken;
    // The blocks a play-time count walks over (empty between calls).
    BlockList _helpBonusBlocks;
    std::vector<std::unique_ptr<BlockList>> _dragSnapshots;
    static constexpr std::size_t kDragSnapshotsMade = 2;
    std::size_t _dragDepth = 0;
    // The fixed step's walk over listUseBlock, one block at a time.
    void StepUseBlocks(float dt);
    // The travel and the skill switch of the pass, read at the current key.
    void ReadStepValues(float dt);
    PuxDropTargetIndex::Key DropTargetKey() const;
    // The limit listUseBlock sets on the block (the first part of
    // GetEnableDropY).
    std::int32_t ListedBlocksDropY(const PuxGameBlock& block, std::int32_t maxY) const;

    // Empties the cells of its grid that hold the block: the cell of its
    // position and, for a pill, both halves.
    void EmptyBlockCells(const BlockPtr& block);
    // Draws a block's cloud show and hide times.
    void DrawCloudTimes(MapInfo::Block& data);
    void WriteCell(CellGrid& grid, Point cell, const BlockPtr& block, std::int32_t myData, Point linkData,
                   proto::ColorType color);
    // Writes every cell of the footprint anchored at `anchor` (a side of 0
    // counts as 1) as a one-cell entry of `block` linked to `link`.
    void FillCells(CellGrid& grid, Point anchor, Point size, const BlockPtr& block, Point link,
                   proto::ColorType color);
    void SetFailIfNone();
    // Steps of a registration (AddCellData): whether every cell the block
    // takes at main cell m is empty, and the writes with their entries.
    static bool HasRoomAt(const CellGrid& grid, const PuxGameBlock& block, Point m);
    void WriteBlockCells(CellGrid& grid, const BlockPtr& block, Point m, bool inStartMap, PuxUpdateAddCell& record);
    void ApplyLandingEffects(const BlockPtr& block);
    // A colour draw for a block of the kind: from the virus stock for
    // viruses, else a play colour.
    proto::ColorType DrawColorFor(proto::BlockType type);

    // Steps of a new line (OnGameNewLineSig). The big coins, light-bulb
    // groups and travelling shells move down with the board.
    void ShiftRememberedPositions(std::int32_t lines);
    void ShiftCellsForNewLines(CellGrid& grid, const BlockList& blockList, std::int32_t lines,
                               PuxUpdateMoveBlock& moveRecord);
    // A block that is not a two-cell pill, at its main cell `at`, towards
    // row `want` (below 0: pushed off, the play fails).
    void ShiftBlockDown(CellGrid& grid, const BlockPtr& b, Point at, std::int32_t want,
                        PuxUpdateMoveBlock& moveRecord);
    // A two-cell pill moves both its cells itself.
    void ShiftTwoCellPillDown(CellGrid& grid, const BlockPtr& b, Point at, std::int32_t want,
                              PuxUpdateMoveBlock& moveRecord);
    // Both edge grids, with a Destroy record for each edge pushed off.
    void ShiftEdgesForNewLines(std::int32_t lines);
    void PlaceIncomingBlocks(const BlockList& blockList, std::int32_t lines, PuxUpdateAddCell& record);
    // The row a block of incoming line `line` enters in column x: counted
    // from the highest row that holds no wall; a wall enters the top row.
    std::int32_t IncomingRow(std::int32_t x, std::int32_t line, bool wall) const;
    // An incoming Locked status comes off when no lock gimmick of its colour
    // is listed.
    void DropLockWithoutGimmick(MapInfo::Block& data);
    // A reserve big coin or asteroid registered at its entry; none when the
    // registration was refused.
    BlockPtr PlaceReserveObject(const MapInfo::OutsizeData& entry, proto::BlockType type);
    void BringInReserveObjects(std::int32_t lines);

    // Steps of the match check (CheckBreak), each true when it hit anything.
    bool CheckBreakOnePill(PuxGameBlock& gameBlock, PuxUpdateBreak& updateBreak);
    // Also sets the tutorial conditions of the one-cell pill a break left.
    bool CheckBreakTwoPill(PuxGameBlock& gameBlock, PuxUpdateBreak& updateBreak, bool onTutorial);
    // Viruses, bubbles, locks and help blocks: no run through a hidden
    // colour or a locked block.
    bool CheckBreakColorBlock(PuxGameBlock& gameBlock, PuxUpdateBreak& updateBreak);
    // Breaks every rectangle (all searched before the first breaks), the
    // landing block's chain id taking the new chain.
    bool BreakRuns(const PuxMatchRects& rects, Point at, PuxGameBlock& gameBlock,
                   PuxUpdateBreak& updateBreak);
    // One search per play colour, each rectangle passed to adjust(rect, colour).
    template <class Adjust>
    PuxMatchRects FindSameColorPerPlayColor(Point at, proto::BlockType kind, Adjust adjust) const;
    // The runs of one colour; of every play colour for Rainbow.
    PuxMatchRects FindRunsOfColor(Point at, proto::BlockType kind, proto::ColorType colour) const;
    void SetOnePillConditions(const PuxGameBlock& pill);
    // Appends the landing's match record: chain counted when a virus broke,
    // one combo step.
    void AddMatchRecord(const PuxGameBlock& gameBlock, const std::shared_ptr<PuxUpdateBreak>& record);
    void SetBreakOnlyPillCondition(const PuxUpdateBreak& updateBreak);

    // Steps of one hit (OnBreak). The kind's answer to a hit the statuses let
    // through; adjacentColor becomes the colour of a pill's second half when
    // that half is hit. `cell` is the hit cell as it was before the hit.
    void HitBlockByKind(const CellData& cell, Point here, std::int32_t chainID, bool checkShell,
                        PuxUpdateBreak& updateBreak, proto::ColorType& adjacentColor);
    // One half of a two-cell pill goes; the other stays as a one-cell pill.
    void SplitHitPill(const CellData& cell, Point here, std::int32_t chainID, PuxUpdateBreak& updateBreak,
                      proto::ColorType& adjacentColor);
    // A block the hit finished: big coins checked, out of the lists, kind None.
    void RetireHitBlock(const BlockPtr& b, PuxUpdateBreak& updateBreak);
    // A match hit reaches the adjacency gimmicks of its cell and of the four
    // cells beside it, and the chain edges on the cell's four sides.
    void SpreadBreakAround(const PuxGameBlock& b, Point here, proto::ColorType adjacentColor,
                           PuxUpdateBreak& updateBreak);

    // Steps of a gimmick hit (OnBreak_GimmicBlock). The kind's answer; false
    // when the hit passes the gimmick by altogether (ColorBrickLinesUp).
    bool HitGimmickByKind(const BlockPtr& b, Point here, proto::ColorType adjacentColor,
                          PuxUpdateBreak& updateBreak);
    // A worn-out coin brick becomes a rock (hp 1), shown by a change record.
    void TurnCoinBrickIntoRock(const BlockPtr& b);
    // Only a bulb of the lit group can break: takes it out of the group,
    // false when it is not in it.
    bool TakeFromLitLightBulbGroup(const PuxGameBlock& bulb);
    // A Rainbow match hits a colour brick only when the brick's colour lines
    // up (IsMatchedColor) with the pill that broke beside it.
    bool ColorBrickLinesUp(Point here, proto::ColorType brickColor, proto::ColorType adjacentColor,
                           const PuxUpdateBreak& updateBreak) const;

    RulesServices _ownServices;
    PuxGameRuleHooks _ownHooks;
    RulesServices* _services;
    PuxGameRuleHooks* _hooks;
    PuxPlaySession* _playSession = nullptr;
    PuxSound _ownSound;
    PuxSound* _sound = &_ownSound;

    // Valid only while StepUseBlocks runs; a cache, hence mutable.
    mutable PuxDropTargetIndex _dropTargets;
    bool _steppingUseBlocks = false;
    // The step's travel and skill switch, and the key they were read at.
    struct StepValues {
        PuxDropTargetIndex::Key key;
        float dt = 0.0f;
        std::int32_t advance = 0;
        bool pillStateChange = false;
    };
    StepValues _stepValues;

    // The three grids' generations summed: it rises whenever any of them
    // may have changed.
    std::uint64_t GridGeneration() const {
        return MainCellData.Generation() + BehindCellData.Generation() + AsteroidCellData.Generation();
    }
    // A block of listUseBlock found at rest in place (RestsInPlace) and what
    // that verdict was worked out from: the block's own fields it reads, the
    // grids' generation and the travel. While all of them are as they were,
    // the block is still at rest in place.
    struct RestMemo {
        const PuxGameBlock* block = nullptr;
        Point position;
        proto::BlockType type = proto::BLOCK_TYPE_NONE;
        proto::RotationType rot = proto::ROTATION_TYPE_0;
        std::int32_t advance = 0;
        std::uint64_t grids = 0;
    };
    bool RestMemoHolds(std::size_t i, const PuxGameBlock& block) const;
    void KeepRestMemo(std::size_t i, const PuxGameBlock& block);
    // By list index; an entry of another block or stale fields is no verdict.
    std::vector<RestMemo> _restMemos;

    // The delayed-match sweep over MainCellData found no block with a check
    // to count down or a flag to clear, at this grid generation and this
    // count of armings (PuxGameBlock::AutoBreakArmings): until either
    // changes, a sweep would change nothing.
    struct IdleSweep {
        bool idle = false;
        std::uint64_t grid = 0;
        std::uint64_t armings = 0;
    };
    void SweepAutoBreakChecks();
    IdleSweep _idleSweep;
};

}  // namespace tavor
