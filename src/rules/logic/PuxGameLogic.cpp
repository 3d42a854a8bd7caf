// The board model of PuxGameLogic. Sections, in this order: loading a stage;
// kinds; construction; colour draws; grid writes and registration; list
// upkeep; queries. The rules (matches and breaking, statuses, motion,
// gimmicks, new lines, targeting) are in the PuxGameLogic*.cpp files beside
// this one.
#include "rules/logic/PuxGameLogic.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "proto/messages/EnumNames.h"
#include "rules/PuxCalc.h"
#include "rules/map/PuxRandomMapGenerator.h"
#include "rules/records/PuxUpdateCellData.h"

namespace tavor {

namespace {

// Compares identity, not content: two blocks with equal data are different entries. The scan is
// linear in the list's length.
bool HoldsBlock(const BlockList& list, const PuxGameBlock* block) {
    return std::any_of(list.begin(), list.end(), [&](const BlockPtr& b) { return b.get() == block; });
}

void AddOnce(BlockList& list, const BlockPtr& block) {
    if (!HoldsBlock(list, block.get())) list.push_back(block);
}

// Keeps the order of the remaining blocks and does nothing when the block is not listed.
void RemoveBlock(BlockList& list, const PuxGameBlock* block) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const BlockPtr& b) { return b.get() == block; }),
               list.end());
}

// Both helmet states count, so a block whose helmet is switched off still belongs in
// listMaskVirus.
bool IsMaskStatus(proto::BlockStatus s) {
    return s == proto::BLOCK_STATUS_HELMET || s == proto::BLOCK_STATUS_HELMET_OFF;
}

}  // namespace

// ---- Loading a stage -------------------------------------------------------------

void PuxGameLogic::Init(std::shared_ptr<MapInfo> map, std::int32_t seed) {
    OnLaunchPill = false;
    EnableOnSpwanPill = EnableOnDrag = EnableOnClick = EnableOnLogicFixedUpdate = true;
    EnableBlockDrop = EnableAddCellData = EnableDraghThreshold = EnableClearMission = true;
    possibleRandomVirusList = std::vector<MapInfo::ColorCount>{};
    // Seeding has to come before GameMapLoader: the random layout, the missing colours and the
    // random asteroid places all draw from rand, so the seed fixes them only if nothing has drawn
    // before.
    rand.Seed(seed);
    // The sizes are read here because the map pointer is moved away further down.
    updateResult.Init(map ? map->width : 0, map ? map->height : 0);
    gameID.Init();
    gameChain.Init();
    ClearLists();
    GameMapLoader(std::move(map));
    // Room for two boards of blocks and the lists that hold them, made now
    // rather than during play.
    const auto cells = static_cast<std::size_t>(MainCellData.Width()) * static_cast<std::size_t>(MainCellData.Height());
    PuxGameBlock::PrimeStorage(2 * cells);
    listBlock.reserve(2 * cells);
    listUseBlock.reserve(cells);
    _restMemos.reserve(cells);
    _helpBonusBlocks.reserve(2 * cells);
    _rectBroken.reserve(static_cast<std::size_t>(MainCellData.Width() + MainCellData.Height()));
    // The drag's snapshots of a launch and of the pushes it makes.
    while (_dragSnapshots.size() < kDragSnapshotsMade) _dragSnapshots.push_back(std::make_unique<BlockList>());
    for (const auto& snapshot : _dragSnapshots) snapshot->reserve(cells);
    _dropTargets.Reserve(cells, MainCellData.Width(), MainCellData.Height());
    updateResult.Reserve(cells);
}

// Loads a layout into the running play. Unlike Init it does not seed rand, restart the ids and
// chains or set the Enable flags, so later draws continue the sequence.
void PuxGameLogic::RegenerateMap(std::shared_ptr<MapInfo> map) {
    ClearLists();
    GameMapLoader(std::move(map));
}

// Leaves out listUseBlock, listMovableBlock, listAsteroid and listRegenAsteroid, which
// GameMapLoader empties itself once it has a stage.
void PuxGameLogic::ClearLists() {
    listBlock.clear();
    listAvailableColor.clear();
    listMaskVirus.clear();
    listAllGimmickLock.clear();
    listDust.clear();
    listBigCoin.clear();
    listRegenBigCoin.clear();
    listLockCoinData.clear();
    listMaskBlock.clear();
    listMovingShell.clear();
}

// The order inside matters. Colours are collected before blocks are made, because NewPuxGameBlock
// draws missing colours from playColor. Blocks come before light bulbs, which look up block ids in
// the grid, and the virus count comes last, since it is taken from the grid.
void PuxGameLogic::GameMapLoader(std::shared_ptr<MapInfo> map) {
    mapData = std::move(map);
    // A null stage ends the load here: the grids keep their old cells, and only what the caller
    // cleared is gone.
    if (!mapData) return;
    MapInfo& m = *mapData;
    // A stage that asks for a random start layout gets it before any other
    // draw of the load; the stage keeps the generated layout.
    if (m.rule.mapGeneration.randomInfo.blockNumMin > 0) {
        PuxRandomMapGenerator generator(m.rule.mapGeneration.randomInfo, rand, m.width, m.height);
        m.startMap = generator.GenerateRandomMap(m.startMap);
    }
    // The asteroid rules expect these to hold this layout's asteroids only,
    // also after a direct call (the versus continue), which keeps the other
    // lists that ClearLists empties.
    listAsteroid.clear();
    listRegenAsteroid.clear();

    playColor.clear();
    colorHistory.clear();
    playColorCount.clear();

    // A stage without columns has no board; its height is taken as read and
    // may be anything, so it must not size the grids (the vertical edges
    // have width + 1 columns).
    const std::int32_t w = std::max(m.width, 0);
    const std::int32_t h = w == 0 ? 0 : std::max(m.height, 0);
    MainCellData = CellGrid(w, h);
    BehindCellData = CellGrid(w, h);
    AsteroidCellData = CellGrid(w, h);
    // Edges lie on both sides of every cell, so a 9 x 9 board has 9 x 10 horizontal slots and 10 x
    // 9 vertical ones.
    edgeHData = EdgeGrid(w, h + 1);
    edgeVData = EdgeGrid(w + 1, h);

    possibleRandomVirusList = std::vector<MapInfo::ColorCount>{};
    listUseBlock.clear();
    listMovableBlock.clear();
    listDust.clear();
    // A block held from the previous layout would stand in no cell of the new grids.
    dragBlock.reset();

    // The stock is a copy, since GetRandomVirusColor uses it up while drawing and the stage's rule
    // has to stay whole.
    if (!m.rule.possibleRandomVirus.empty()) {
        *possibleRandomVirusList = m.rule.possibleRandomVirus;
        for (const auto& c : m.rule.possibleRandomVirus) SetAvailableColor(c.colorType);
    }
    // The scan order is part of the seeded result: listAvailableColor keeps colours in the order
    // first seen, and GetRandomColor picks by index. Scanning by columns instead would give other
    // colours for the same seed.
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const auto b = m.GetStartMap(x, y);
            if (b && b->blockType == proto::BLOCK_TYPE_SPECIAL_BIG_COIN) continue;
            if (b && b->blockType != proto::BLOCK_TYPE_NONE) {
                SetAvailableColor(b->colorType1);
                SetAvailableColor(b->colorType2);
            }
            const auto r = m.GetRegenMap(x, y);
            if (r && r->blockType != proto::BLOCK_TYPE_NONE) {
                SetAvailableColor(r->colorType1);
                SetAvailableColor(r->colorType2);
            }
        }
    }
    // Copied before the blocks are made. SetAvailableColor extends listAvailableColor alone, so
    // colours registered from here on do not widen the draws of this play.
    playColor = listAvailableColor;
    playColorCount.assign(static_cast<std::size_t>(proto::COLOR_TYPE_MAX), 0);
    colorHistory.clear();

    // One record gathers the cells of all four readers and a second one the edges. Both are added
    // after the last reader is done, cells first.
    auto addCell = updateResult.Make<PuxUpdateAddCell>();
    ReadMapDataBlock(*addCell);
    ReadMapDataLightBulb(*addCell);
    ReadMapDataBigCoin(*addCell);
    ReadMapDataAsteroid(*addCell);
    auto addEdge = updateResult.Make<PuxUpdateAddEdge>();
    ReadMapDataEdge(*addEdge);
    updateResult.Add(addCell);
    updateResult.Add(addEdge);

    // Counts what stands in the grid, so a virus of the stage that was refused a cell is not
    // included.
    m.mapVirusCount = GetNumOfVirusesInMap();
}

// A two-cell pill appears in the stage as two entries, one per half. The scan meets its left or
// lower half first and makes the whole pill there; the second entry then finds its cell taken. The
// first half's entry supplies both colours, whichever way the pill is turned.
void PuxGameLogic::ReadMapDataBlock(PuxUpdateAddCell& record) {
    MapInfo& m = *mapData;
    for (std::int32_t y = 0; y < MainCellData.Height(); ++y) {
        for (std::int32_t x = 0; x < MainCellData.Width(); ++x) {
            const auto b = m.GetStartMap(x, y);
            if (!b) continue;
            const auto type = b->blockType;
            if (type == proto::BLOCK_TYPE_SPECIAL_BIG_COIN || type == proto::BLOCK_TYPE_SPECIAL_ASTEROID) {
                // Big coins and asteroids are placed later from lists of their own; here the cell
                // is only emptied for them.
                EmptyCellData(type, Point(x, y));
                continue;
            }
            if (type == proto::BLOCK_TYPE_NONE) {
                EmptyCellData(proto::BLOCK_TYPE_NONE, Point(x, y));
            } else {
                std::optional<MapInfo::Block> src;
                Point main(x, y);
                proto::ColorType c1 = b->colorType1;
                proto::ColorType c2 = b->colorType2;
                if (type == proto::BLOCK_TYPE_PILL_TWO) {
                    // A cell already filled belongs to the pill made from the other half; src then
                    // stays empty and no second pill is made.
                    if (!MainCellData.At(x, y).block) {
                        if (b->rotType == proto::ROTATION_TYPE_90 || b->rotType == proto::ROTATION_TYPE_270) {
                            // An upright pill's main cell is the one in the higher row, while the
                            // scan reaches the lower one first. A pill over rows 3 and 4 is met at
                            // row 3 and made with main cell row 4.
                            main = Point(x, y + 1);
                            src = m.GetStartMap(x, y + 1);
                            // At 270 degrees the first half lies in the lower cell, which is b; at
                            // 90 it lies in the higher one, which is src. WriteBlockCells assigns
                            // the halves by the same rule.
                            const auto& colours = b->rotType == proto::ROTATION_TYPE_270 ? b : src;
                            if (colours) {
                                c1 = colours->colorType1;
                                c2 = colours->colorType2;
                            }
                        } else if (b->rotType == proto::ROTATION_TYPE_180) {
                            // Turned by 180 degrees the first half lies on the right, so the
                            // colours come from x + 1 while the main cell stays the left one.
                            src = m.GetStartMap(x + 1, y);
                            if (src) {
                                c1 = src->colorType1;
                                c2 = src->colorType2;
                            }
                        } else {
                            src = b;
                        }
                    }
                } else {
                    src = b;
                }
                // A pill whose other half lies off the stage is not made.
                if (src) {
                    auto block = NewPuxGameBlock(main, src->blockType, c1, c2, src->statusInfoList, src->rotType,
                                                 src->hp, src->attribute, src->size, src->uid);
                    // Listed before the cells are written, so the block stays in listBlock even if
                    // AddCellData refuses its cell.
                    AddOnce(listBlock, block);
                    AddCellData(block, ADDCELL_TYPE::BLOCK_IN_STARTMAP, record);
                    // Taken from the block rather than from b, because NewPuxGameBlock has by now
                    // replaced random colours with drawn ones.
                    SetAvailableColor(block->blockData.colorType1);
                    SetAvailableColor(block->blockData.colorType2);
                }
            }
            const auto r = m.GetRegenMap(x, y);
            if (r && r->blockType == proto::BLOCK_TYPE_GIMMICK_LOCK) {
                // Announces a lock colour that new lines will bring.
                auto bare = PuxGameBlock::New();
                // This block gets no cell and does not enter listBlock. It stands in
                // listAllGimmickLock for its colour, unless a lock of that colour is already
                // there.
                bare->blockData.blockType = proto::BLOCK_TYPE_GIMMICK_LOCK;
                bare->blockData.colorType1 = r->colorType1;
                AddGimmickLockBlock(bare);
            }
        }
    }
}

// Reads block ids from the main grid, so ReadMapDataBlock must have run. A position off the board
// or without a block gets -1, which keeps idList in step with positionList.
void PuxGameLogic::ReadMapDataLightBulb(PuxUpdateAddCell& /*record*/) {
    for (const auto& group : mapData->lightBulb) {
        LockCoinData data;
        for (const Point p : group.positionList) {
            const BlockPtr b = MainCellData.Contains(p) ? MainCellData.At(p).block : nullptr;
            data.idList.push_back(b ? b->ID : -1);
        }
        data.positionList = group.positionList;
        listLockCoinData.push_back(std::move(data));
    }
}

// These blocks are made without NewPuxGameBlock, so neither a colour nor a cloud time is drawn for
// them and rand does not advance.
void PuxGameLogic::ReadMapDataBigCoin(PuxUpdateAddCell& record) {
    for (auto& entry : mapData->bigCoin) {
        if (entry.isStartMap) {
            auto block = PuxGameBlock::New();
            block->Init(*this);
            block->blockData.blockType = proto::BLOCK_TYPE_SPECIAL_BIG_COIN;
            block->blockData.point = entry.position;
            block->blockData.size = entry.size;
            block->SetCell(entry.position);
            AddCellData(block, ADDCELL_TYPE::BLOCK_IN_STARTMAP, record);
            listBigCoin.push_back(entry);
        } else {
            // Rows of later lines count from the first row past the board: with height 9, row 2 of
            // the entry becomes row 11.
            entry.position.y += MainCellData.Height();
            listRegenBigCoin.push_back(entry);
        }
    }
}

void PuxGameLogic::ReadMapDataAsteroid(PuxUpdateAddCell& record) {
    // Registers the asteroid and lists it in one step, for fixed and random ones alike. The block
    // itself goes into listAsteroid, whereas listBigCoin takes the stage entry.
    auto place = [&](Point position, Point size) {
        auto block = PuxGameBlock::New();
        block->Init(*this);
        block->blockData.blockType = proto::BLOCK_TYPE_SPECIAL_ASTEROID;
        block->blockData.point = position;
        block->blockData.hp = 3;
        block->blockData.size = size;
        block->SetCell(position);
        AddCellData(block, ADDCELL_TYPE::BLOCK_IN_STARTMAP, record);
        listAsteroid.push_back(block);
    };
    for (auto& entry : mapData->specialAsteroid) {
        if (entry.isStartMap) {
            place(entry.position, entry.size);
        } else {
            entry.position.y += MainCellData.Height();
            listRegenAsteroid.push_back(entry);
        }
    }
    const auto& table = mapData->rule.asteroidCreationTable;
    if (table.empty()) return;
    const auto& counts = mapData->specialAsteroidRandomCount;
    // Index i stands for squares of side i + 1, and the largest are placed first, while there is
    // still room for them. Counts of {4, 2} place up to two of 2 x 2 and then up to four of 1 x 1.
    for (std::size_t i = counts.size(); i-- > 0;) {
        const Point size(static_cast<std::int32_t>(i) + 1, static_cast<std::int32_t>(i) + 1);
        // Counts come from outside; more placements than cells can never succeed.
        const std::int32_t times = std::min(counts[i], MainCellData.Width() * MainCellData.Height());
        for (std::int32_t n = 0; n < times; ++n) {
            std::optional<Point> at;
            // Each placement draws a new order of row ranges and takes the first with room. When
            // none has room this asteroid is left out, though its draws have already advanced
            // rand.
            for (const RowRange& range : GetWeightedList(rand, table)) {
                // Searches the asteroid grid alone, so a random asteroid may come to lie over a
                // cell that holds a block in the main grid.
                at = GetRandomEmptyPoint(AsteroidCellData, range, size, nullptr);
                if (at) break;
            }
            if (at && IsEmptyPos(&AsteroidCellData, *at)) place(*at, size);
        }
    }
}

void PuxGameLogic::ReadMapDataEdge(PuxUpdateAddEdge& record) {
    const MapInfo& m = *mapData;
    // The stage's edge columns may be shorter or fewer than the board's. A slot missing there
    // yields null and is emptied, just like one of type None.
    auto edgeAt = [](const MapGrid<MapInfo::Edge>& grid, std::int32_t x, std::int32_t y) -> const MapInfo::Edge* {
        if (x < 0 || static_cast<std::size_t>(x) >= grid.size()) return nullptr;
        const auto& column = grid[static_cast<std::size_t>(x)];
        if (y < 0 || static_cast<std::size_t>(y) >= column.size()) return nullptr;
        return &column[static_cast<std::size_t>(y)];
    };
    auto read = [&](const MapGrid<MapInfo::Edge>& source, EdgeGrid& target, proto::EdgeDirType dir) {
        for (std::int32_t y = 0; y < target.Height(); ++y) {
            for (std::int32_t x = 0; x < target.Width(); ++x) {
                const MapInfo::Edge* e = edgeAt(source, x, y);
                if (e && e->edgeType != proto::EDGE_TYPE_NONE) {
                    AddEdgeData(NewPuxGameEdge(dir, Point(x, y), e->edgeType), Point(x, y),
                                ADDCELL_TYPE::BLOCK_IN_STARTMAP, record);
                } else {
                    EmptyEdgeData(dir, Point(x, y));
                }
            }
        }
    };
    read(m.startMapHEdge, edgeHData, proto::EDGE_DIR_TYPE_HORIZONTAL);
    read(m.startMapVEdge, edgeVData, proto::EDGE_DIR_TYPE_VERTICAL);
}

// Weighted draw without replacement: returns the ranges in random order, heavier ones more likely
// in front. With weights 1 and 3 the sum is 4 and c runs from 0 to 3; 0 picks the first entry, 1
// to 3 the second. The picked entry leaves the copy, so the next round weighs only the rest.
std::vector<RowRange> PuxGameLogic::GetWeightedList(PuxRand& rand,
                                                    const std::vector<MapInfo::ProbabilityTable>& table) {
    std::vector<RowRange> result;
    auto copy = table;
    while (!copy.empty()) {
        std::int64_t sum = 0;
        for (const auto& e : copy) sum += e.probability;
        // The 64-bit sum is checked before it is narrowed for Range. Once the remaining weights
        // add up to 0 the loop ends, so an entry of weight 0 never reaches the result.
        if (sum <= 0 || sum > std::numeric_limits<std::int32_t>::max()) break;
        const std::int32_t c = rand.Range(0, static_cast<std::int32_t>(sum));
        std::int64_t running = 0;
        std::size_t pick = copy.size();
        for (std::size_t i = 0; i < copy.size(); ++i) {
            running += copy[i].probability;
            if (running > c) {
                pick = i;
                break;
            }
        }
        if (pick == copy.size()) break;
        // The upper row is exclusive where GetEmptyPointList reads it: lowY 2 and y 5 mean rows 2,
        // 3 and 4.
        result.emplace_back(copy[pick].lowY, copy[pick].y);
        copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return result;
}

// ---- Kinds -----------------------------------------------------------------------

bool PuxGameLogic::IsPillBlock(proto::BlockType type) {
    return type == proto::BLOCK_TYPE_PILL_TWO || type == proto::BLOCK_TYPE_PILL_ONE;
}

bool PuxGameLogic::IsVirusBlock(proto::BlockType type) {
    return type == proto::BLOCK_TYPE_VIRUS || type == proto::BLOCK_TYPE_MOVE_VIRUS;
}

bool PuxGameLogic::IsCoinBrick(proto::BlockType type) {
    return type == proto::BLOCK_TYPE_GIMMICK_COIN_BRICK || type == proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK;
}

bool PuxGameLogic::IsGimmick(proto::BlockType type) {
    // Works on the enum's numbers, so a kind added to the enum counts as a gimmick only if its
    // number falls into one of these ranges.
    const int t = static_cast<int>(type);
    return (t >= 101 && t <= 118) || (t >= 1101 && t <= 1104);
}

bool PuxGameLogic::IsBlockWithColor(proto::BlockType type) {
    // NewPuxGameBlock draws colours for these kinds alone; a kind not listed keeps whatever colour
    // it was given, None and random included.
    const int t = static_cast<int>(type);
    return t == 1 || t == 2 || t == 3 || t == 8 || t == 106 || t == 112 || (t >= 1001 && t <= 1004) ||
           (t >= 1102 && t <= 1104);
}

// A bubble on top makes any kind movable. Without one only the mission key moves, and only while
// its top status is none, dust or cloud. The answer changes with the top status, so it holds only
// for the moment it is asked.
bool PuxGameLogic::IsMovableBlock(const MapInfo::Block& blockData) {
    const auto top = blockData.TopStatus().status;
    if (top == proto::BLOCK_STATUS_BUBBLE) return true;
    return blockData.blockType == proto::BLOCK_TYPE_GIMMICK_MISSION_KEY &&
           (top == proto::BLOCK_STATUS_NONE || top == proto::BLOCK_STATUS_DUST || top == proto::BLOCK_STATUS_CLOUD);
}

// ---- Construction -------------------------------------------------------------

PuxGameLogic::PuxGameLogic(RulesServices* services, PuxGameRuleHooks* hooks)
    : _services(services ? services : &_ownServices), _hooks(hooks ? hooks : &_ownHooks) {}

// Returns a block that is in no grid and no list yet; AddCellData does both. Colours left open are
// settled here, so the order in which blocks are made decides which colours they get from the
// seeded sequence.
BlockPtr PuxGameLogic::NewPuxGameBlock(Point point, proto::BlockType type, proto::ColorType color1,
                                       proto::ColorType color2, std::shared_ptr<MapInfo::StatusList> statusInfoList,
                                       proto::RotationType rotType, std::int32_t hp, std::int32_t attribute,
                                       Point size, std::int32_t uid) {
    auto block = PuxGameBlock::New();
    block->Init(*this);
    block->blockData.blockType = type;
    block->blockData.rotType = rotType;
    block->SetCell(point);
    block->blockData.point = point;
    block->blockData.colorType1 = color1;
    block->blockData.colorType2 = color2;
    block->blockData.statusInfoList = std::move(statusInfoList);

    DrawCloudTimes(block->blockData);

    block->blockData.hp = hp;
    block->blockData.attribute = attribute;
    // A size of 0 or less would cover nothing; the floor of 1 makes each block cover at least its
    // main cell.
    block->blockData.size = Point(std::max(size.x, 1), std::max(size.y, 1));
    block->SetUid(type, uid);

    if (IsBlockWithColor(type)) {
        auto& d = block->blockData;
        // The first colour is drawn when it is None or random, the second only when it is random,
        // so a second colour of None stays None. Two random colours cost two draws, the first
        // colour's before the second's.
        if (d.colorType1 == proto::COLOR_TYPE_NONE) d.colorType1 = DrawColorFor(type);
        if (d.colorType1 == proto::COLOR_TYPE_RANDOM) d.colorType1 = DrawColorFor(type);
        if (d.colorType2 == proto::COLOR_TYPE_RANDOM) d.colorType2 = DrawColorFor(type);
    }

    // These three kinds start with 3 whatever the stage gives. Other kinds keep the stage's value
    // with a floor of 1, so an hp of 0 becomes 1.
    if (type == proto::BLOCK_TYPE_MOVE_VIRUS || type == proto::BLOCK_TYPE_GIMMICK_COIN_BRICK ||
        type == proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK) {
        block->blockData.hp = 3;
    } else if (block->blockData.hp < 1) {
        block->blockData.hp = 1;
    }
    return block;
}

EdgePtr PuxGameLogic::NewPuxGameEdge(proto::EdgeDirType dir, Point slot, proto::EdgeType edgeType) {
    auto edge = std::make_shared<PuxGameEdge>();
    edge->Init(*this);
    edge->SetEdge(dir, slot);
    edge->edgeData.uid = edge->ID;
    edge->edgeData.edgeType = edgeType;
    edge->edgeData.edgeDirType = dir;
    return edge;
}

// Cloud timings come from the platform's source so that they do not shift the
// board's seeded sequence; 0 (no stage, or a range of 0) means the defaults 1 s and 3 s.
void PuxGameLogic::DrawCloudTimes(MapInfo::Block& data) {
    float show = 0.0f;
    float hide = 0.0f;
    if (mapData) {
        const auto& rule = mapData->rule;
        show = _services->UniformFloat(rule.statusCloudShowMin, rule.statusCloudShowMax);
        hide = _services->UniformFloat(rule.statusCloudHideMin, rule.statusCloudHideMax);
    }
    // The exact comparison with 0 works because the base UniformFloat returns min itself, without
    // a calculation, when both bounds are equal.
    data.cloudShowTime = show == 0.0f ? 1.0f : show;
    data.cloudHideTime = hide == 0.0f ? 3.0f : hide;
}

// ---- Colour draws ------------------------------------------------------------------

proto::ColorType PuxGameLogic::GetRandomColor() {
    if (!playColor.empty()) {
        return playColor[static_cast<std::size_t>(rand.Range(0, static_cast<std::int32_t>(playColor.size())))];
    }
    // With no stage colours the draw falls on numbers 1 to 6; Range excludes its upper bound, as
    // the index draw above relies on.
    return static_cast<proto::ColorType>(rand.Range(1, 7));
}

// Picks among the stock's entries with equal chance, whatever their counts, and uses up one of the
// picked colour. An entry of count 2 is lowered to 1 by the first pick and removed by the second.
// Once the stock is empty, viruses draw from the play's colours like other blocks.
proto::ColorType PuxGameLogic::GetRandomVirusColor() {
    if (possibleRandomVirusList && !possibleRandomVirusList->empty()) {
        auto& stock = *possibleRandomVirusList;
        const auto index = static_cast<std::size_t>(rand.Range(0, static_cast<std::int32_t>(stock.size())));
        const proto::ColorType color = stock[index].colorType;
        if (stock[index].count >= 2) {
            --stock[index].count;
        } else {
            stock.erase(stock.begin() + static_cast<std::ptrdiff_t>(index));
        }
        // An entry of colour None has been used up at this point, and the colour then comes from
        // GetRandomColor at the cost of a second draw.
        if (color != proto::COLOR_TYPE_NONE) return color;
    }
    return GetRandomColor();
}

// Viruses use up the stage's stock first; other kinds leave it untouched.
proto::ColorType PuxGameLogic::DrawColorFor(proto::BlockType type) {
    return IsVirusBlock(type) ? GetRandomVirusColor() : GetRandomColor();
}

// Keeps one entry per colour in the order first seen. None, rainbow and random are turned away,
// because GetRandomColor would otherwise hand them out as drawn colours.
void PuxGameLogic::SetAvailableColor(proto::ColorType color) {
    if (color == proto::COLOR_TYPE_NONE || color == proto::COLOR_TYPE_RAINBOW || color == proto::COLOR_TYPE_RANDOM) {
        return;
    }
    if (std::find(listAvailableColor.begin(), listAvailableColor.end(), color) == listAvailableColor.end()) {
        listAvailableColor.push_back(color);
    }
}

// ---- Grid writes and registration ------------------------------------------------

void PuxGameLogic::WriteCell(CellGrid& grid, Point cell, const BlockPtr& block, std::int32_t myData, Point linkData,
                             proto::ColorType color) {
    // Cells off the grid are passed over silently, so a large block may reach past the edge and
    // still have its inner cells written.
    if (!grid.Contains(cell)) return;
    CellData& c = grid.At(cell);
    c.block = block;
    c.myData = myData;
    c.linkData = linkData;
    c.color = color;
}

// Covers the box that extends right and up from the anchor: anchor (2, 3) with size 2 x 2 fills
// (2, 3), (2, 4), (3, 3) and (3, 4). All of them get the same link, by which EmptyCellData finds
// the anchor from any covered cell.
void PuxGameLogic::FillCells(CellGrid& grid, Point anchor, Point size, const BlockPtr& block, Point link,
                             proto::ColorType color) {
    for (std::int32_t x = anchor.x; x < anchor.x + std::max(size.x, 1); ++x) {
        for (std::int32_t y = anchor.y; y < anchor.y + std::max(size.y, 1); ++y) {
            WriteCell(grid, Point(x, y), block, 1, link, color);
        }
    }
}

void PuxGameLogic::SetFailIfNone() {
    // The first result stands: an end type already set is not overwritten by a later fail.
    if (updateResult.gameEndType == proto::GAME_END_TYPE_NONE) updateResult.gameEndType = proto::GAME_END_TYPE_FAIL;
}

// Registers the block at its current main cell: first the refusals, then the lists, the cells, the
// effects of a landing and at last the stop. True means that cells were written. On false the
// record has gained nothing, though the block may have been stopped or the play ended.
bool PuxGameLogic::AddCellData(const BlockPtr& block, ADDCELL_TYPE addCellType, PuxUpdateAddCell& record) {
    if (!EnableAddCellData || !block) return false;
    const Point m = block->GetCurMainCell();
    CellGrid& grid = GetCellData(block->Type());
    // The main cell must lie on the board; a row below 0 is a block still
    // entering, refused without change.
    if (m.y < 0 || !grid.Contains(m)) return false;
    // Registering a block again where it already stands only stops its motion; no cell is written
    // and nothing is recorded.
    if (grid.At(m).block.get() == block.get()) {
        block->blockState.MoveType(PuxGameBlockState::MOVE_TYPE::STOP);
        return false;
    }
    // A landing into cells another block holds registers nothing: the block
    // is neither listed nor stopped while it sits in no cell, and the play
    // ends (Fail).
    if (!HasRoomAt(grid, *block, m)) {
        SetFailIfNone();
        return false;
    }

    // Set before the landing steps, since ApplyLandingEffects finds the block's main cell through
    // this point.
    block->blockData.point = m;
    AddBlockDataList(block);
    WriteBlockCells(grid, block, m, addCellType == ADDCELL_TYPE::BLOCK_IN_STARTMAP, record);

    // Only a drop or an overlap looks for breaks. Blocks of a start layout are placed without the
    // check, so a match already present in the layout does not break while loading.
    if (addCellType == ADDCELL_TYPE::BLOCK_DROP || addCellType == ADDCELL_TYPE::BLOCK_OVERLAP) {
        // When CheckBreak answers true the landing effects are skipped: chainID is not reset here,
        // the masks do not switch and the flasks gain nothing.
        if (!_hooks->CheckBreak(*this, *block)) ApplyLandingEffects(block);
    }

    block->blockState.MoveType(PuxGameBlockState::MOVE_TYPE::STOP);
    block->newBlock = false;
    // Read again after the landing steps, because a destroyed block has kind None and must not be
    // handled as a key or door.
    const auto type = block->blockData.blockType;
    if (type == proto::BLOCK_TYPE_GIMMICK_MISSION_KEY || type == proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR) {
        _hooks->UpdateMissionKey(*this, *block);
    }
    if (!_services->OnTutorial() && block->blockData.blockType == proto::BLOCK_TYPE_HELP_MUSHROOM) {
        _services->SetNeedConditionData(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_SPAWN_MUSHROOM, true, m);
    }
    return true;
}

// Tests both cells of a pill and the main cell alone for other kinds. IsEmptyPos is false off the
// grid, so a horizontal pill in the last column has no room.
bool PuxGameLogic::HasRoomAt(const CellGrid& grid, const PuxGameBlock& block, Point m) {
    // An upright pill in row 0 has its second half still outside the board.
    if (block.IsHorizontalPill()) return IsEmptyPos(&grid, m) && IsEmptyPos(&grid, m + Point(1, 0));
    if (block.IsUprightPill()) return IsEmptyPos(&grid, m) && (m.y == 0 || IsEmptyPos(&grid, m + Point(0, -1)));
    return IsEmptyPos(&grid, m);
}

void PuxGameLogic::WriteBlockCells(CellGrid& grid, const BlockPtr& block, Point m, bool inStartMap,
                                   PuxUpdateAddCell& record) {
    const auto& data = block->blockData;
    if (!block->IsHorizontalPill() && !block->IsUprightPill()) {
        FillCells(grid, m, data.size, block, m, data.colorType1);
        record.Add(*block, m, data.colorType1, inStartMap);
        if (data.blockType == proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB) _hooks->AddLockCoinBlock(*this, *block);
        return;
    }
    // At 0 and 90 degrees the first half lies in the main cell, at 180 and 270 the second. A pill
    // with colours A and B turned by 270 gets B with myData 2 in the main cell and A with myData 1
    // in the row below.
    const bool firstInMain = data.rotType == proto::ROTATION_TYPE_0 || data.rotType == proto::ROTATION_TYPE_90;
    const proto::ColorType mainColor = firstInMain ? data.colorType1 : data.colorType2;
    const proto::ColorType otherColor = firstInMain ? data.colorType2 : data.colorType1;
    const std::int32_t mainMy = firstInMain ? 1 : 2;
    const std::int32_t otherMy = firstInMain ? 2 : 1;
    auto write = [&](Point cell, std::int32_t my, Point link, proto::ColorType color) {
        WriteCell(grid, cell, block, my, link, color);
        record.Add(*block, cell, color, inStartMap);
    };
    const Point other = block->IsHorizontalPill() ? m + Point(1, 0) : m + Point(0, -1);
    // A landing's own record takes both halves in one allocation.
    if (record.data.empty()) record.data.reserve(2);
    write(m, mainMy, other, mainColor);
    // An upright pill in row 0 gets its main cell only. That cell still links to row -1, by which
    // ApplyLandingEffects recognises it.
    if (block->IsHorizontalPill() || m.y != 0) write(other, otherMy, m, otherColor);
}

void PuxGameLogic::ApplyLandingEffects(const BlockPtr& block) {
    // Done before the early return, so blocks of every kind leave their chain here and a later
    // match does not count towards it.
    block->chainID = 0;
    if (_services->IsPillStateChangeSkill() || !block->IsPill()) return;

    if (block->IsUprightPill()) {
        // A link below row 0 means the second half found no cell on the board, which ends the
        // play. The cell must still hold this block, or the link would be another block's.
        const CellData& main = MainCellData.At(block->blockData.point);
        if (main.block.get() == block.get() && main.linkData.y < 0) SetFailIfNone();
    }
    // A pill made by a skill stops here: it neither switches the masks nor raises the flasks.
    if (block->SpawnedBySkill()) return;

    // The hook runs before the flag flips, so it sees the value from before this landing.
    _hooks->SwitchMaskGimmickBlock(*this);
    switchMask = !switchMask;
    _flaskBlockIdSet.clear();
    auto record = updateResult.Make<PuxUpdateCellData>();
    const std::int32_t height = MainCellData.Height();
    for (std::int32_t x = 0; x < MainCellData.Width(); ++x) {
        for (std::int32_t y = 0; y < height; ++y) {
            const BlockPtr& b = MainCellData.At(x, y).block;
            if (!b) continue;
            const auto type = b->Type();
            if (type != proto::BLOCK_TYPE_GIMMICK_VIRUS_FLASK && type != proto::BLOCK_TYPE_GIMMICK_GIMMICK_FLASK) {
                continue;
            }
            const auto top = b->blockData.TopStatus().status;
            // A flask with any top status other than a cloud gains nothing from the landing.
            if (top != proto::BLOCK_STATUS_NONE && top != proto::BLOCK_STATUS_CLOUD) continue;
            // A flask that reaches past the last row does not count yet. With height 9 and size 2,
            // row 8 gives 10 and is skipped, while row 7 gives 9 and counts.
            if (y + b->blockData.size.y > height) continue;
            // A large flask is met once per covered cell; the id set lets it gain 1 per landing. A
            // 2 x 2 flask is found up to four times and raised once.
            if (!_flaskBlockIdSet.insert(b->ID).second) continue;
            ++b->blockData.hp;
            record->Add(PuxUpdateCellData::UPDATE_TYPE::NONE, b->ID, 0);
        }
    }
    updateResult.Add(record);
}

bool PuxGameLogic::AddCellData(const BlockPtr& block, ADDCELL_TYPE addCellType) {
    auto record = updateResult.Make<PuxUpdateAddCell>();
    if (!AddCellData(block, addCellType, *record)) return false;
    // Added only after the inner call, so the record made by ApplyLandingEffects goes into
    // updateResult before this one.
    updateResult.Add(record);
    return true;
}

// Clears cells only; the block's lists, its point and its state stay as they are. The kind given
// selects the grid and also limits what may be cleared.
void PuxGameLogic::EmptyCellData(proto::BlockType blockType, Point point) {
    CellGrid& grid = GetCellData(blockType);
    if (!grid.Contains(point)) return;
    // Held by value, because clearing resets the cells' pointers and one of those may be the last
    // other owner of the block.
    const BlockPtr b = grid.At(point).block;

    // An emptied cell keeps myData 1 and links to point; it is the null block that marks it as
    // empty, and IsEmptyPos tests nothing else.
    auto clear = [&](Point anchor, Point size) { FillCells(grid, anchor, size, nullptr, point, proto::COLOR_TYPE_NONE); };

    if (!b) {
        clear(point, Point(1, 1));
        return;
    }
    if (b->Type() == proto::BLOCK_TYPE_SPECIAL_ASTEROID) {
        clear(b->blockData.point, b->blockData.size);
        return;
    }
    // A block of another kind than the one asked for is left alone. Pills are the exception and
    // are cleared under any kind that leads to their grid.
    if (b->Type() != proto::BLOCK_TYPE_NONE && b->Type() != blockType && !b->IsPill()) return;
    // A pill's halves are one cell each; any other block is anchored at its
    // main cell, which every covered cell links to.
    const Point anchor = b->IsPill() ? point : grid.At(point).linkData;
    // For a pill only the half at point goes; the other half's cell needs a call of its own.
    clear(anchor, b->IsPill() ? Point(1, 1) : b->blockData.size);
}

bool PuxGameLogic::AddEdgeData(const EdgePtr& edge, Point slot, ADDCELL_TYPE addCellType, PuxUpdateAddEdge& record) {
    if (!EnableAddCellData || !edge) return false;
    EdgeGrid& grid = GetEdgeData(edge->edgeData.edgeDirType);
    // A slot off the edge grid is refused rather than written out of bounds.
    if (!grid.Contains(slot)) return false;
    // An edge already in the slot is replaced without a check.
    grid.At(slot).edge = edge;
    record.Add(*edge, slot, addCellType == ADDCELL_TYPE::BLOCK_IN_STARTMAP);
    return true;
}

void PuxGameLogic::EmptyEdgeData(proto::EdgeDirType dir, Point slot) {
    EdgeGrid& grid = GetEdgeData(dir);
    if (grid.Contains(slot)) grid.At(slot).edge.reset();
}

// ---- List upkeep ---------------------------------------------------------------------

void PuxGameLogic::AddBlockDataList(const BlockPtr& block) {
    // A destroyed block (kind None) never comes back into the lists.
    if (!block || block->Type() == proto::BLOCK_TYPE_NONE) return;
    const auto& data = block->blockData;
    const auto top = data.TopStatus().status;
    AddOnce(listBlock, block);
    if (data.blockType == proto::BLOCK_TYPE_GIMMICK_LOCK) AddGimmickLockBlock(block);
    if (IsMaskStatus(top)) AddOnce(listMaskVirus, block);
    // A pill in a bubble passes both this test and the next one; AddOnce keeps it from being
    // listed twice and so stepped twice.
    if (data.IsPill()) AddOnce(listUseBlock, block);
    if (IsMovableBlock(data)) {
        AddOnce(listMovableBlock, block);
        AddOnce(listUseBlock, block);
    }
    if (top == proto::BLOCK_STATUS_DUST) AddOnce(listDust, block);
    if (data.blockType == proto::BLOCK_TYPE_GIMMICK_OX) AddOnce(listMaskBlock, block);
}

void PuxGameLogic::RemoveBlockDataList(const BlockPtr& block) {
    if (!block) return;
    const auto& data = block->blockData;
    // The lists to leave are chosen by the present kind and top status, so call this before either
    // is changed. A block whose dust has already been taken off would remain in listDust.
    const auto top = data.TopStatus().status;
    RemoveBlock(listBlock, block.get());
    if (data.blockType == proto::BLOCK_TYPE_GIMMICK_LOCK) RemoveGimmickLockBlock(block);
    if (IsMaskStatus(top)) RemoveBlock(listMaskVirus, block.get());
    if (IsMovableBlock(data)) {
        RemoveBlock(listMovableBlock, block.get());
        RemoveBlock(listUseBlock, block.get());
    }
    if (top == proto::BLOCK_STATUS_DUST) RemoveBlock(listDust, block.get());
    if (data.blockType == proto::BLOCK_TYPE_GIMMICK_OX) RemoveBlock(listMaskBlock, block.get());
}

void PuxGameLogic::AddGimmickLockBlock(const BlockPtr& block) {
    if (!block || block->Type() != proto::BLOCK_TYPE_GIMMICK_LOCK) return;
    const auto color = block->blockData.colorType1;
    // Compared by colour, not identity: a second lock of a listed colour changes nothing.
    const bool listed = std::any_of(listAllGimmickLock.begin(), listAllGimmickLock.end(),
                                    [&](const BlockPtr& b) { return b->blockData.colorType1 == color; });
    if (!listed) listAllGimmickLock.push_back(block);
}

void PuxGameLogic::RemoveGimmickLockBlock(const BlockPtr& block) {
    if (!block || block->Type() != proto::BLOCK_TYPE_GIMMICK_LOCK) return;
    // One entry stands for every lock of its colour. Only when the entry is
    // this very block does the colour lose it, and then another standing lock
    // of the colour takes its place; breaking an unlisted lock leaves the
    // listed one (which still stands) alone.
    const auto color = block->blockData.colorType1;
    const auto it = std::find_if(listAllGimmickLock.begin(), listAllGimmickLock.end(),
                                 [&](const BlockPtr& b) { return b.get() == block.get(); });
    if (it == listAllGimmickLock.end()) return;
    listAllGimmickLock.erase(it);
    for (const BlockPtr& other : listBlock) {
        // RemoveBlockDataList has already taken the block out of listBlock, but on a direct call
        // it is still there and must not become its own successor.
        if (other.get() != block.get() && other->Type() == proto::BLOCK_TYPE_GIMMICK_LOCK &&
            other->blockData.colorType1 == color) {
            listAllGimmickLock.push_back(other);
            break;
        }
    }
}

void PuxGameLogic::ForceToReturnUseBlock(const BlockPtr& block) {
    if (!block) return;
    // Both halves, as for a drag: a half left behind would match, block and
    // be found already registered when the pill is put back.
    EmptyBlockCells(block);
    // Only this list loses the block. It stays in listBlock, and AddBlockDataList lists it here
    // again when the pill is put back.
    RemoveBlock(listUseBlock, block.get());
}

// ---- Queries ---------------------------------------------------------------------------

EdgeGrid& PuxGameLogic::GetEdgeData(proto::EdgeDirType dir) {
    return dir == proto::EDGE_DIR_TYPE_HORIZONTAL ? edgeHData : edgeVData;
}

bool PuxGameLogic::IsEmptyPos(const CellGrid* grid, Point point) {
    // A point off the grid counts as not empty, so callers may probe neighbouring cells without
    // testing the bounds first.
    if (!grid || !grid->Contains(point)) return false;
    return !grid->At(point).block;
}

// A single taken or off-board cell makes the whole box fail. A size of 0 in either direction tests
// no cell and returns true.
bool PuxGameLogic::IsEmptyPos(const CellGrid* grid, Point point, Point size) {
    if (!grid) return false;
    for (std::int32_t x = point.x; x < point.x + size.x; ++x) {
        for (std::int32_t y = point.y; y < point.y + size.y; ++y) {
            if (!IsEmptyPos(grid, Point(x, y))) return false;
        }
    }
    return true;
}

bool PuxGameLogic::IsEnableDropCell(std::int32_t x, std::int32_t y) const {
    // Asteroids live in a grid of their own, so a free main cell alone does not let a block
    // through.
    return IsEmptyPos(&MainCellData, Point(x, y)) && IsEmptyPos(&AsteroidCellData, Point(x, y));
}

// Lists possible lower left cells, row by row. Places may overlap: size 2 x 1 in an empty row of
// three cells gives x 0 and x 1. The range bounds that corner only, so with rows 2 and 3 allowed,
// a place of height 2 may also cover row 4.
std::vector<Point> PuxGameLogic::GetEmptyPointList(const CellGrid& grid, RowRange rangeY, Point size,
                                                   const std::vector<Point>* excluded) const {
    std::vector<Point> points;
    // Rows beyond the grid can hold no empty place; clamping keeps a wild
    // table from looping over millions of rows.
    const std::int32_t from = std::max(rangeY.first, 0);
    const std::int32_t to = std::min(rangeY.second, grid.Height());
    for (std::int32_t y = from; y < to; ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            const Point p(x, y);
            if (excluded && std::find(excluded->begin(), excluded->end(), p) != excluded->end()) continue;
            if (IsEmptyPos(&grid, p, size)) points.push_back(p);
        }
    }
    return points;
}

std::optional<Point> PuxGameLogic::GetRandomEmptyPoint(const CellGrid& grid, RowRange rangeY, Point size,
                                                       const std::vector<Point>* excluded) {
    const auto points = GetEmptyPointList(grid, rangeY, size, excluded);
    // With no place to choose from, rand is not advanced; otherwise one draw is made, however many
    // places there are.
    if (points.empty()) return std::nullopt;
    return points[static_cast<std::size_t>(rand.Range(0, static_cast<std::int32_t>(points.size())))];
}

BlockPtr PuxGameLogic::GetBlockInMainCellData(Point point, const PuxGameBlock* objForReport) {
    // Null can mean an empty cell as well as a point off the board; only the second case goes on
    // to send a report with the whole board as text.
    if (MainCellData.Contains(point)) return MainCellData.At(point).block;
    const int type = objForReport ? static_cast<int>(objForReport->Type()) : 0;
    const int rot = objForReport ? static_cast<int>(objForReport->blockData.rotType) : 0;
    std::string text = "PuxGameLogic.GetMainCellData, Invalid point. x:" + std::to_string(point.x) +
                       ", y:" + std::to_string(point.y) +
                       ", blockType:" + EnumName(static_cast<proto::BlockType>(type)) +
                       ", rotType:" + EnumName(static_cast<proto::RotationType>(rot)) +
                       ", mapId:" + (mapData ? mapData->id : std::string()) + ", \n" + MainCellDataToString();
    _services->SendReportWithMessage(9999, text, true);
    return nullptr;
}

// Returns cells, not blocks: a 2 x 2 block that fits appears with four points. Both lists must
// match, so an empty list of statuses finds nothing.
std::vector<Point> PuxGameLogic::FindBlock(const std::vector<proto::BlockType>* types,
                                           const std::vector<proto::BlockStatus>& statuses) const {
    std::vector<Point> found;
    if (!types) return found;
    for (std::int32_t x = 0; x < MainCellData.Width(); ++x) {
        for (std::int32_t y = 0; y < MainCellData.Height(); ++y) {
            const BlockPtr& b = MainCellData.At(x, y).block;
            if (!b) continue;
            if (std::find(types->begin(), types->end(), b->Type()) == types->end()) continue;
            const auto top = b->blockData.TopStatus().status;
            if (std::find(statuses.begin(), statuses.end(), top) == statuses.end()) continue;
            found.emplace_back(x, y);
        }
    }
    return found;
}

// Counts covered cells, so a block of 2 x 2 adds 4 to the result.
std::int32_t PuxGameLogic::GetBlockCount(proto::BlockType type) const {
    const CellGrid& grid = GetCellData(type);
    std::int32_t count = 0;
    for (std::int32_t x = 0; x < grid.Width(); ++x) {
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const BlockPtr& b = grid.At(x, y).block;
            if (b && b->Type() == type) ++count;
        }
    }
    return count;
}

std::int32_t PuxGameLogic::GetNumOfVirusesInMap() const {
    return GetBlockCount(proto::BLOCK_TYPE_VIRUS) + GetBlockCount(proto::BLOCK_TYPE_MOVE_VIRUS);
}

std::string PuxGameLogic::MainCellDataToString() const {
    if (MainCellData.Empty()) return {};
    const std::string dashes(53, '-');
    std::string out = dashes + "\n" + "MainCellData\n";
    // Starts at the highest row so that the text stands the same way up as the board.
    for (std::int32_t y = MainCellData.Height() - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < MainCellData.Width(); ++x) {
            const BlockPtr& b = MainCellData.At(x, y).block;
            std::string name = b ? EnumName(b->Type()) : std::string("X");
            // Names are cut or padded to 15 characters, which keeps the columns of the text
            // aligned.
            if (name.size() > 15) name.resize(15);
            name.resize(15, ' ');
            out += name;
            out += ", ";
        }
        out += "\n";
    }
    out += dashes + "\n";
    return out;
}

}  // namespace tavor
