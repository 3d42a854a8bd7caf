/*
 * Gives the stage definition its behaviour. Status calls on a block work on the last entry of a
 * list that may be null and that copies share, and the breakability predicates combine the top of
 * that list with the block's kind, hp and attribute. Map-level methods build id texts, derive
 * chapter numbers, gather colours over the start and reserve layouts, and create or deep-copy
 * those layouts. Grid lookups and plain copies still share status lists with their source;
 * DeepClone and Clone are what separate them. The membership checks at the end decide which
 * enumeration values the map reader accepts.
 */
#include "rules/map/MapInfo.h"

#include <algorithm>

#include "proto/messages/EnumNames.h"

namespace tavor {

// Needs static lifetime, because TopStatus returns a reference to it for blocks that have no
// status.
const MapInfo::BlockStatusInfo MapInfo::emptyStatus{};

proto::BlockStatusInfo MapInfo::BlockStatusInfo::ToProto() const {
    proto::BlockStatusInfo out;
    out.set_status(status);
    out.set_value(value);
    return out;
}

// ---- Block: status stack ----------------------------------------------------

MapInfo::StatusList& MapInfo::Block::EnsureList() {
    // Created on first use, so a block that never had a status keeps a null pointer. The setters
    // test for None before coming here, so setting None does not create a list. Two copies made
    // while the pointer was null get separate lists later; copies made afterwards share one.
    if (!statusInfoList) statusInfoList = std::make_shared<StatusList>();
    return *statusInfoList;
}

const MapInfo::BlockStatusInfo& MapInfo::Block::TopStatus() const {
    // A null list and an empty one give the same answer. Otherwise the reference points into the
    // vector, so it must not be kept across a call that pushes or pops.
    if (!statusInfoList || statusInfoList->empty()) return emptyStatus;
    return statusInfoList->back();
}

void MapInfo::Block::SetTopStatus(proto::BlockStatus status, std::int32_t value) {
    if (status == proto::BLOCK_STATUS_NONE) return;
    auto& list = EnsureList();
    // Pop and push keep the depth of a filled stack; only an empty one grows, to one entry.
    // Entries below the top are untouched.
    if (!list.empty()) list.pop_back();
    list.push_back({status, value});
}

void MapInfo::Block::SetTopStatus(proto::BlockStatus status) {
    if (status == proto::BLOCK_STATUS_NONE) return;
    auto& list = EnsureList();
    if (list.empty()) {
        list.push_back({status, 0});
    } else {
        list.back().status = status;
    }
}

void MapInfo::Block::AddStatus(proto::BlockStatus status, std::int32_t value) {
    if (status == proto::BLOCK_STATUS_NONE) return;
    auto& list = EnsureList();
    // Only the top entry is compared. With Box below Locked, adding Box gives three entries, Box,
    // Locked, Box; adding Locked again leaves two and replaces the value.
    if (!list.empty() && list.back().status == status) list.pop_back();
    list.push_back({status, value});
}

void MapInfo::Block::AddStatus(proto::BlockStatus status) {
    if (status == proto::BLOCK_STATUS_NONE) return;
    auto& list = EnsureList();
    std::int32_t value = 0;
    if (!list.empty() && list.back().status == status) {
        // The value has to be read before the pop, which destroys the entry that holds it.
        value = list.back().value;
        list.pop_back();
    }
    list.push_back({status, value});
}

bool MapInfo::Block::RemoveTopStatus() {
    if (!statusInfoList || statusInfoList->empty()) return false;
    statusInfoList->pop_back();
    return true;
}

bool MapInfo::Block::TopStatusValueCountdown() {
    if (!statusInfoList || statusInfoList->empty()) return false;
    auto& top = statusInfoList->back();
    // Subtracts as unsigned, because lowering the smallest int32 would be a signed overflow. The
    // entry stays on the stack whatever value it reaches; the result only says that there was an
    // entry to lower.
    top.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(top.value) - 1u);
    return true;
}

void MapInfo::Block::ClearStatus() {
    // Empties the list in place, so copies that share it lose their statuses too.
    if (statusInfoList) statusInfoList->clear();
}

// ---- Block: kinds -------------------------------------------------------------

bool MapInfo::Block::IsPill() const {
    return blockType == proto::BLOCK_TYPE_PILL_TWO || blockType == proto::BLOCK_TYPE_PILL_ONE;
}

bool MapInfo::Block::IsVirus() const {
    return blockType == proto::BLOCK_TYPE_VIRUS || blockType == proto::BLOCK_TYPE_MOVE_VIRUS;
}

// The ranges are wider than the named kinds on purpose; they are the
// rules' own bounds.
bool MapInfo::Block::IsHelpBlock() const { return blockType >= 120 && blockType <= 1004; }

// Kind 1005 lies between this range and that of IsHelpBlock and belongs to neither.
bool MapInfo::Block::IsHelpRandomBlock() const { return blockType >= 1006 && blockType <= 1104; }

bool MapInfo::Block::IsUnbreakableGimmickType(proto::BlockType type) {
    switch (type) {
        case proto::BLOCK_TYPE_GIMMICK_WALL:
        case proto::BLOCK_TYPE_GIMMICK_ROCK:
        case proto::BLOCK_TYPE_GIMMICK_VIRUS_FLASK:
        case proto::BLOCK_TYPE_GIMMICK_GIMMICK_FLASK:
        case proto::BLOCK_TYPE_GIMMICK_ICE_CUBE:
        case proto::BLOCK_TYPE_GIMMICK_MISSION_KEY:
        case proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR:
        case proto::BLOCK_TYPE_GIMMICK_SOAP:
        case proto::BLOCK_TYPE_GIMMICK_THORN:
            return true;
        // A kind not listed above counts as breakable, so a new unbreakable gimmick has to be
        // added to the cases.
        default:
            return false;
    }
}

bool MapInfo::Block::IsBreakableBlockType() const {
    return !IsUnbreakableGimmickType(blockType) && blockType != proto::BLOCK_TYPE_SPECIAL_BIG_COIN;
}

// A status on top shields the kind: a bare wall makes this true, a wall under a Box does not, and
// the break is then decided by the status.
bool MapInfo::Block::IsUnbreakableKindWithoutStatus() const {
    return !IsBreakableBlockType() && TopStatus().status == proto::BLOCK_STATUS_NONE;
}

bool MapInfo::Block::IsDarkBulb() const {
    return blockType == proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB && TopStatus().status == proto::BLOCK_STATUS_NONE &&
           attribute == 0;
}

bool MapInfo::Block::IsFreshOx() const {
    // Needs an hp of exactly 2; an ox with hp 1, or with any status on top, is not fresh.
    return blockType == proto::BLOCK_TYPE_GIMMICK_OX && TopStatus().status == proto::BLOCK_STATUS_NONE && hp == 2;
}

BREAKABLE_TYPE MapInfo::Block::GetBreakableBlockStatus() const {
    // Only the top entry counts. A Locked entry under another status goes unnoticed until it
    // becomes the top.
    const auto status = TopStatus().status;
    if (status == proto::BLOCK_STATUS_NONE) return BREAKABLE_TYPE::None;
    if (status == proto::BLOCK_STATUS_LOCKED) return BREAKABLE_TYPE::NonBreakable;
    return BREAKABLE_TYPE::Breakable;
}

bool MapInfo::Block::IsBreakableBlock() const {
    // A bare wall ends here, while a wall under a Box goes on and comes out breakable. Locked then
    // refuses whatever the kind is.
    if (IsUnbreakableKindWithoutStatus()) return false;
    if (TopStatus().status == proto::BLOCK_STATUS_LOCKED) return false;
    return !IsDarkBulb() && !IsFreshOx();
}

bool MapInfo::Block::IsBreakableGimmickBlock() const {
    if (IsUnbreakableKindWithoutStatus() || IsDarkBulb() || IsFreshOx()) return false;
    // Ice cubes and soap are refused here even with a status on top, where IsBreakableBlock would
    // accept them.
    return blockType >= 103 && blockType <= 118 && blockType != proto::BLOCK_TYPE_GIMMICK_ICE_CUBE &&
           blockType != proto::BLOCK_TYPE_GIMMICK_SOAP && TopStatus().status != proto::BLOCK_STATUS_LOCKED;
}

// Takes the gimmicks that IsBreakableGimmickBlock accepts and leaves out the two coin bricks.
bool MapInfo::Block::IsBreakableByShellBlock() const {
    return blockType != proto::BLOCK_TYPE_GIMMICK_COIN_BRICK && blockType != proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK &&
           IsBreakableGimmickBlock() && !(blockType >= 1006 && blockType <= 1104);
}

bool MapInfo::Block::IsBreakableByBreakingOfAdjacentBlocks() const {
    if (IsDarkBulb() || IsFreshOx()) return false;
    const auto status = TopStatus().status;
    // These two statuses answer before the kind is looked at, so even a plain pill under a Box
    // breaks along with its neighbours. With any other top status, Locked included, the kind
    // decides.
    if (status == proto::BLOCK_STATUS_VIRUS_BRICK || status == proto::BLOCK_STATUS_BOX) return true;
    if (blockType >= 1006 && blockType <= 1104) return true;
    // Starts at 101, two kinds lower than the range in IsBreakableGimmickBlock.
    if (blockType >= 101 && blockType <= 118)
        return blockType != proto::BLOCK_TYPE_GIMMICK_LOCK && blockType != proto::BLOCK_TYPE_GIMMICK_STAR_PIECE;
    return false;
}

// ---- Block: conversions -------------------------------------------------------

MapInfo::Block MapInfo::Block::DeepClone() const {
    Block copy = *this;
    // The plain copy above still points at the source's list; this gives it a list of its own. A
    // null list stays null.
    if (statusInfoList) copy.statusInfoList = std::make_shared<StatusList>(*statusInfoList);
    return copy;
}

proto::BlockInfo MapInfo::Block::ToBlockInfo() const {
    proto::BlockInfo info;
    info.set_attribute(attribute);
    info.set_blocktype(blockType);
    info.set_colortype1(colorType1);
    info.set_colortype2(colorType2);
    info.set_hp(hp);
    info.set_posx(point.x);
    info.set_posy(point.y);
    info.set_rotationtype(rotType);
    // The top status is sent twice: alone in the two single fields and again as the last entry of
    // the list. Without statuses the single fields hold None and 0 and the list is empty.
    const auto& top = TopStatus();
    info.set_statustype(top.status);
    info.set_statusvalue(top.value);
    info.set_uid(uid);
    if (statusInfoList) {
        for (const auto& s : *statusInfoList) *info.add_statusinfolist() = s.ToProto();
    }
    return info;
}

bool operator==(const MapInfo::Block& a, const MapInfo::Block& b) {
    // Stands in for a null list, which makes null equal to empty. The two cloud times are compared
    // exactly, so a block holding a NaN time is not equal even to itself.
    static const MapInfo::StatusList none;
    const auto& sa = a.statusInfoList ? *a.statusInfoList : none;
    const auto& sb = b.statusInfoList ? *b.statusInfoList : none;
    return a.colorType1 == b.colorType1 && a.colorType2 == b.colorType2 && a.uid == b.uid && a.point == b.point &&
           a.blockType == b.blockType && a.rotType == b.rotType && sa == sb && a.hp == b.hp &&
           a.attribute == b.attribute && a.cloudShowTime == b.cloudShowTime && a.cloudHideTime == b.cloudHideTime &&
           a.size == b.size;
}

// ---- Other nested values --------------------------------------------------------

std::string MapInfo::FixedPill::ToString() const { return EnumName(leftColor) + "\t" + EnumName(rightColor); }

std::string MapInfo::ProbabilityTable::ToString() const {
    return std::to_string(lowY) + " ~ " + std::to_string(y) + "\t" + std::to_string(probability) + "%";
}

// ---- MapInfo ----------------------------------------------------------------------

std::string MapInfo::MakeMapID(std::int32_t type, std::int32_t main, std::int32_t sub) {
    return std::to_string(type) + "-" + std::to_string(main) + "-" + std::to_string(sub);
}

std::string MapInfo::GetMapID() const { return MakeMapID(mapType, mainIndex, subIndex); }

std::string MapInfo::GetSubMapID(std::int32_t index) const { return MakeMapID(mapType, mainIndex, index); }

std::string MapInfo::GetNextMainMapID() const {
    // Stays 0 for types not named in the switch. For a hidden stage with mainIndex 12 the result
    // is "1-13-0".
    std::int32_t type = 0;
    switch (mapType) {
        case proto::GAME_MAP_TYPE_STAGE:
        case proto::GAME_MAP_TYPE_HIDDEN_STAGE:
        case proto::GAME_MAP_TYPE_TUTORIAL:
            type = 1;
            break;
        case proto::GAME_MAP_TYPE_MULTI:
            type = 3;
            break;
        default:
            break;
    }
    // Adds as unsigned, so the largest mainIndex wraps round instead of overflowing.
    const auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(mainIndex) + 1u);
    return MakeMapID(type, next, 0);
}

void MapInfo::SetMapIndex() {
    if (mapType != proto::GAME_MAP_TYPE_STAGE && mapType != proto::GAME_MAP_TYPE_HIDDEN_STAGE) {
        worldIndex = chapterIndex = chapterNumber = 0;
        return;
    }
    // 64-bit so that the smallest mainIndex does not overflow.
    const std::int64_t n = static_cast<std::int64_t>(mainIndex) - 1;
    // A world has 40 stages in two chapters of 20, and chapterNumber counts chapters across
    // worlds. For mainIndex 61, n is 60: world 2, chapter 2 (60 % 40 is 20) and chapter number 4.
    // A mainIndex of 0 gives n = -1, which truncates to world 1, chapter 1, number 1, the same as
    // stage 1.
    worldIndex = static_cast<std::int32_t>(n / 40 + 1);
    chapterIndex = n % 40 <= 19 ? 1 : 2;
    chapterNumber = static_cast<std::int32_t>(n / 20 + 1);
}

namespace {

void AddColor(std::vector<proto::ColorType>& set, proto::ColorType color) {
    // None marks an unused colour slot, such as the second colour of a block that has one.
    if (color == proto::COLOR_TYPE_NONE) return;
    if (std::find(set.begin(), set.end(), color) == set.end()) set.push_back(color);
}

void CollectColors(const MapGrid<MapInfo::Block>& grid, std::span<const proto::BlockType> kinds,
                   std::vector<proto::ColorType>& set) {
    for (const auto& column : grid) {
        for (const auto& block : column) {
            if (std::find(kinds.begin(), kinds.end(), block.blockType) == kinds.end()) continue;
            AddColor(set, block.colorType1);
            AddColor(set, block.colorType2);
        }
    }
}

}  // namespace

std::vector<proto::ColorType> MapInfo::GetAllColors(std::span<const proto::BlockType> blockTypes) const {
    std::vector<proto::ColorType> set;
    CollectColors(startMap, blockTypes, set);
    CollectColors(regenMap, blockTypes, set);
    if (!rule.possibleRandomVirus.empty()) {
        // Random gives way to the concrete colours of the rule. These are added even when no block
        // was Random, and their counts are not looked at. With an empty rule list, Random stays in
        // the result.
        std::erase(set, proto::COLOR_TYPE_RANDOM);
        for (const auto& entry : rule.possibleRandomVirus) AddColor(set, entry.colorType);
    }
    // Makes the result independent of where the blocks lie in the layouts.
    std::sort(set.begin(), set.end());
    return set;
}

std::vector<proto::ColorType> MapInfo::GetAllColors() const {
    std::vector<proto::BlockType> kinds;
    const auto* descriptor = proto::BlockType_descriptor();
    // Walks the enumeration's descriptor, so a kind added to the protocol is covered without a
    // change here.
    for (int i = 0; i < descriptor->value_count(); ++i) {
        const int number = descriptor->value(i)->number();
        if (number != proto::BLOCK_TYPE_NONE) kinds.push_back(static_cast<proto::BlockType>(number));
    }
    return GetAllColors(kinds);
}

namespace {

std::optional<MapInfo::Block> GridAt(const MapGrid<MapInfo::Block>& grid, std::int32_t x, std::int32_t y) {
    // Negative values are refused before the casts, which would turn them into huge indices. The
    // block returned is a copy that shares its status list with the map, so changing a status
    // through it changes the map as well.
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= grid.size()) return std::nullopt;
    const auto& column = grid[static_cast<std::size_t>(x)];
    if (static_cast<std::size_t>(y) >= column.size()) return std::nullopt;
    return column[static_cast<std::size_t>(y)];
}

}  // namespace

std::optional<MapInfo::Block> MapInfo::GetStartMap(std::int32_t x, std::int32_t y) const { return GridAt(startMap, x, y); }

std::optional<MapInfo::Block> MapInfo::GetRegenMap(std::int32_t x, std::int32_t y) const { return GridAt(regenMap, x, y); }

namespace {

template <class T>
MapGrid<T> SizedGrid(std::int32_t columns, std::int32_t rows) {
    // A side of 0 or less gives the absent grid, never a grid of empty columns.
    if (columns <= 0 || rows <= 0) return {};
    return MapGrid<T>(static_cast<std::size_t>(columns), std::vector<T>(static_cast<std::size_t>(rows)));
}

MapGrid<MapInfo::Block> EmptyCells(std::int32_t columns, std::int32_t rows) {
    auto grid = SizedGrid<MapInfo::Block>(columns, rows);
    for (std::size_t x = 0; x < grid.size(); ++x) {
        for (std::size_t y = 0; y < grid[x].size(); ++y)
            grid[x][y].point = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    }
    return grid;
}

MapGrid<MapInfo::Edge> EmptyEdges(std::int32_t columns, std::int32_t rows, proto::EdgeDirType dir) {
    auto grid = SizedGrid<MapInfo::Edge>(columns, rows);
    for (auto& column : grid) {
        for (auto& e : column) e.edgeDirType = dir;
    }
    return grid;
}

}  // namespace

void MapInfo::MakeEmptyLayouts() {
    if (width == 0) return;
    startMap = EmptyCells(width, height);
    regenMap = EmptyCells(width, regenLine);
    // Edges lie between cells, so a board of 8 x 10 has 8 x 11 horizontal and 9 x 10 vertical
    // ones. The reserve has no extra horizontal row. ReadMap and WriteMapInfo use the same sizes,
    // so a change here belongs there too.
    startMapHEdge = EmptyEdges(width, height + 1, proto::EDGE_DIR_TYPE_HORIZONTAL);
    startMapVEdge = EmptyEdges(width + 1, height, proto::EDGE_DIR_TYPE_VERTICAL);
    regenMapHEdge = EmptyEdges(width, regenLine, proto::EDGE_DIR_TYPE_HORIZONTAL);
    regenMapVEdge = EmptyEdges(width + 1, regenLine, proto::EDGE_DIR_TYPE_VERTICAL);
}

MapInfo MapInfo::Clone() const {
    MapInfo copy = *this;
    // Copying the map already copies its vectors and strings by value; only the status lists are
    // held by pointer and need this second pass.
    for (auto* grid : {&copy.startMap, &copy.regenMap}) {
        for (auto& column : *grid) {
            for (auto& block : column) block = block.DeepClone();
        }
    }
    return copy;
}

std::vector<MapInfo::BlockStatusInfo> MapInfo::GetBlockStatusInfoByProto(
    const google::protobuf::RepeatedPtrField<proto::BlockStatusInfo>& list) {
    std::vector<BlockStatusInfo> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const auto& s : list) out.push_back({s.status(), s.value()});
    return out;
}

// ---- Enumeration membership -----------------------------------------------------------

bool IsMapBlockType(std::int32_t v) {
    // The Max markers are named values of the enumeration, so IsValid alone would let them
    // through.
    return proto::BlockType_IsValid(v) && v != proto::BLOCK_TYPE_NORMAL_MAX && v != proto::BLOCK_TYPE_GIMMICK_BLOCK_MAX &&
           v != proto::BLOCK_TYPE_HELP_BLOCK_MAX && v != proto::BLOCK_TYPE_HELP_RANDOM_MAX;
}

// A plain range test: any number from None up to just below the Max marker passes, whether or not
// it has a name.
bool IsMapColorType(std::int32_t v) { return v >= proto::COLOR_TYPE_NONE && v < proto::COLOR_TYPE_MAX; }

bool IsMapBlockStatus(std::int32_t v) { return proto::BlockStatus_IsValid(v) && v != proto::BLOCK_STATUS_MAX; }

bool IsMapRotationType(std::int32_t v) { return proto::RotationType_IsValid(v); }

bool IsMapEdgeType(std::int32_t v) { return proto::EdgeType_IsValid(v); }

bool IsMapEdgeDirType(std::int32_t v) { return proto::EdgeDirType_IsValid(v); }

bool IsMapMissionType(std::int32_t v) { return proto::MissionType_IsValid(v) && v != proto::MISSION_TYPE_MAX; }

}  // namespace tavor
