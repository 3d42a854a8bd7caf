/*
 * Chained calls edit one MapInfo in place, and the header's Build and Bytes read the result out.
 * Cells are addressed column first, with y counted up from the bottom row, and a coordinate
 * outside the grid throws std::invalid_argument. Cell, Rows and RegenCell also move the map's
 * virus counts, while writes through At leave them alone. Rows replaces whole blocks, so statuses,
 * rotations and second colours have to be set after it.
 */
#include "support/StageMapBuilder.h"

#include <cctype>
#include <stdexcept>

namespace tavor::test {

namespace {

// Bounds come from the grid passed in, so layouts and edge grids of different sizes are each
// checked against their own extent.
template <class T>
T& GridAt(MapGrid<T>& grid, std::int32_t x, std::int32_t y) {
    // x is proved in range before grid[x] is read for its height; the sign tests keep negative
    // values away from the unsigned casts.
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= grid.size() ||
        static_cast<std::size_t>(y) >= grid[static_cast<std::size_t>(x)].size())
        throw std::invalid_argument("StageMapBuilder: cell off the layout");
    return grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

// Expects the upper-case form. LetterBlock folds the case first and handles '.', '#', '%', '*' and
// '?' itself, since they would throw here.
proto::ColorType LetterColor(char upper) {
    switch (upper) {
        case 'R': return proto::COLOR_TYPE_RED;
        case 'B': return proto::COLOR_TYPE_BLUE;
        case 'Y': return proto::COLOR_TYPE_YELLOW;
        case 'G': return proto::COLOR_TYPE_GREEN;
        case 'S': return proto::COLOR_TYPE_SKY;
        case 'P': return proto::COLOR_TYPE_PINK;
        case 'U': return proto::COLOR_TYPE_PURPLE;
        case 'W': return proto::COLOR_TYPE_WHITE;
        case 'K': return proto::COLOR_TYPE_BLACK;
        default: throw std::invalid_argument(std::string("StageMapBuilder: unknown layout letter ") + upper);
    }
}

}  // namespace

StageMapBuilder::StageMapBuilder(std::int32_t width, std::int32_t height, std::int32_t regenLine) {
    _map.width = width;
    _map.height = height;
    _map.regenLine = regenLine;
    // Takes its dimensions from the fields set above, so it has to run after them.
    _map.MakeEmptyLayouts();
}

StageMapBuilder& StageMapBuilder::Id(std::string id) {
    _map.id = std::move(id);
    return *this;
}

StageMapBuilder& StageMapBuilder::Type(proto::GameMapType type, std::int32_t mainIndex, std::int32_t subIndex) {
    _map.mapType = type;
    _map.mainIndex = mainIndex;
    _map.subIndex = subIndex;
    // Generated from the type and indices just stored, and only when no id is present: an earlier
    // id stays, even if a second Type call changes the indices. A later Id call still replaces it.
    if (_map.id.empty()) _map.id = _map.GetMapID();
    return *this;
}

StageMapBuilder& StageMapBuilder::Title(std::string title) {
    _map.title = std::move(title);
    return *this;
}

MapInfo::Block& StageMapBuilder::At(std::int32_t x, std::int32_t y) { return GridAt(_map.startMap, x, y); }

// Overwrites the type and both colours; the cell's point, rotation and statuses stay as they were.
StageMapBuilder& StageMapBuilder::Cell(std::int32_t x, std::int32_t y, proto::BlockType type, proto::ColorType color1,
                                       proto::ColorType color2) {
    auto& b = At(x, y);
    b.blockType = type;
    b.colorType1 = color1;
    b.colorType2 = color2;
    if (b.IsVirus()) ++_map.mapVirusCount;
    return *this;
}

StageMapBuilder& StageMapBuilder::Virus(std::int32_t x, std::int32_t y, proto::ColorType color) {
    return Cell(x, y, proto::BLOCK_TYPE_VIRUS, color);
}

StageMapBuilder& StageMapBuilder::Pill(std::int32_t x, std::int32_t y, proto::RotationType rot,
                                       proto::ColorType color1, proto::ColorType color2) {
    const bool upright = rot == proto::ROTATION_TYPE_90 || rot == proto::ROTATION_TYPE_270;
    // An upright pill at (2, 0) takes (2, 0) and (2, 1), a flat one (2, 0) and (3, 0). The first
    // cell is already written when the second turns out to be off the layout and throws.
    for (const auto& [cx, cy] : {std::pair{x, y}, upright ? std::pair{x, y + 1} : std::pair{x + 1, y}}) {
        auto& b = At(cx, cy);
        b.blockType = proto::BLOCK_TYPE_PILL_TWO;
        b.colorType1 = color1;
        b.colorType2 = color2;
        b.rotType = rot;
    }
    return *this;
}

StageMapBuilder& StageMapBuilder::Status(std::int32_t x, std::int32_t y, proto::BlockStatus status, std::int32_t value) {
    auto& b = At(x, y);
    // The list is created with the first status; later calls append, so statuses keep the order of
    // the calls.
    if (!b.statusInfoList) b.statusInfoList = std::make_shared<MapInfo::StatusList>();
    b.statusInfoList->push_back({status, value});
    return *this;
}

// Writes to the regen layout, which has a virus count separate from the start layout's.
StageMapBuilder& StageMapBuilder::RegenCell(std::int32_t x, std::int32_t y, proto::BlockType type,
                                            proto::ColorType color1) {
    auto& b = GridAt(_map.regenMap, x, y);
    b.blockType = type;
    b.colorType1 = color1;
    if (b.IsVirus()) ++_map.regenVirusCount;
    return *this;
}

// The limits are those of the edge grid, not of the cell layout. A second call for the same slot
// replaces its type and uid.
StageMapBuilder& StageMapBuilder::HEdge(std::int32_t x, std::int32_t y, proto::EdgeType type, std::int32_t uid) {
    auto& e = GridAt(_map.startMapHEdge, x, y);
    e.edgeType = type;
    e.uid = uid;
    return *this;
}

StageMapBuilder& StageMapBuilder::VEdge(std::int32_t x, std::int32_t y, proto::EdgeType type, std::int32_t uid) {
    auto& e = GridAt(_map.startMapVEdge, x, y);
    e.edgeType = type;
    e.uid = uid;
    return *this;
}

// Builds a fresh block without touching the map or its counts. The point is set before the early
// returns, so an empty cell carries its position too.
MapInfo::Block StageMapBuilder::LetterBlock(char letter, std::int32_t x, std::int32_t y) {
    MapInfo::Block b;
    b.point = {x, y};
    if (letter == '.') return b;
    if (letter == '#') {
        b.blockType = proto::BLOCK_TYPE_GIMMICK_WALL;
        return b;
    }
    if (letter == '%') {
        b.blockType = proto::BLOCK_TYPE_GIMMICK_ROCK;
        return b;
    }
    const bool pill = std::islower(static_cast<unsigned char>(letter)) != 0;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // These two have no case to tell pill from virus, so they are always viruses; they must be
    // caught before LetterColor, which rejects them.
    if (letter == '*' || letter == '?') {
        b.colorType1 = letter == '*' ? proto::COLOR_TYPE_RAINBOW : proto::COLOR_TYPE_RANDOM;
        b.blockType = proto::BLOCK_TYPE_VIRUS;
        return b;
    }
    // 'R' gives a red virus and 'r' a red one-cell pill.
    b.colorType1 = LetterColor(upper);
    b.blockType = pill ? proto::BLOCK_TYPE_PILL_ONE : proto::BLOCK_TYPE_VIRUS;
    return b;
}

StageMapBuilder& StageMapBuilder::Rows(const std::vector<std::string>& rowsTopDown) {
    if (static_cast<std::int32_t>(rowsTopDown.size()) != _map.height)
        throw std::invalid_argument("StageMapBuilder: row count differs from height");
    for (std::size_t i = 0; i < rowsTopDown.size(); ++i) {
        const auto& row = rowsTopDown[i];
        if (static_cast<std::int32_t>(row.size()) != _map.width)
            throw std::invalid_argument("StageMapBuilder: row length differs from width");
        // Flips text order into grid order: with height 2, row 0 lands on y = 1 and row 1 on y =
        // 0.
        const auto y = _map.height - 1 - static_cast<std::int32_t>(i);
        for (std::int32_t x = 0; x < _map.width; ++x) {
            auto& cell = At(x, y);
            // The old block leaves the count before the new one enters it, so a second Rows call
            // does not count replaced viruses twice.
            if (cell.IsVirus()) --_map.mapVirusCount;
            cell = LetterBlock(row[static_cast<std::size_t>(x)], x, y);
            if (cell.IsVirus()) ++_map.mapVirusCount;
        }
    }
    return *this;
}

StageMapBuilder& StageMapBuilder::Mission(proto::MissionType type, std::vector<MapInfo::MissionBlock> blocks) {
    _map.mission.push_back({type, std::move(blocks)});
    return *this;
}

// Appends, so the pills are listed in call order.
StageMapBuilder& StageMapBuilder::FixedPill(proto::ColorType left, proto::ColorType right) {
    _map.rule.fixedPills.push_back({left, right});
    return *this;
}

}  // namespace tavor::test
