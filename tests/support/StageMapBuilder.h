#pragma once
// Builds stage definitions and their stage-map bytes for tests in a few
// lines. Every cell of the layouts starts empty with its own grid position
// as `point`; edge grids are sized as the format has them.
//
//   auto map = StageMapBuilder(3, 2)
//                  .Rows({"R.B",
//                         "..Y"})              // top row first: y = height - 1
//                  .Status(0, 1, proto::BLOCK_STATUS_ICE, 2)
//                  .Build();
//
// Layout letters: '.' empty; an upper-case colour letter is a virus of that
// colour, the lower-case letter a one-cell pill (R red, B blue, Y yellow,
// G green, S sky, P pink, U purple, W white, K black, '*' rainbow, '?'
// random); '#' a wall, '%' a rock. Unknown letters and rows of the wrong
// length are test programming errors and throw std::invalid_argument.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/map/MapInfo.h"
#include "rules/map/MapInfoParser.h"

namespace tavor::test {

class StageMapBuilder {
public:
    StageMapBuilder(std::int32_t width, std::int32_t height, std::int32_t regenLine = 0);

    StageMapBuilder& Id(std::string id);
    StageMapBuilder& Type(proto::GameMapType type, std::int32_t mainIndex, std::int32_t subIndex = 0);
    StageMapBuilder& Title(std::string title);

    StageMapBuilder& Cell(std::int32_t x, std::int32_t y, proto::BlockType type,
                          proto::ColorType color1 = proto::COLOR_TYPE_NONE,
                          proto::ColorType color2 = proto::COLOR_TYPE_NONE);
    StageMapBuilder& Virus(std::int32_t x, std::int32_t y, proto::ColorType color);
    // A two-cell pill from (x, y): the right cell for _0/_180, the cell above
    // for _90/_270; both cells carry the same record.
    StageMapBuilder& Pill(std::int32_t x, std::int32_t y, proto::RotationType rot, proto::ColorType color1,
                          proto::ColorType color2);
    // Pushes a status on the start-map cell's stack.
    StageMapBuilder& Status(std::int32_t x, std::int32_t y, proto::BlockStatus status, std::int32_t value = 0);
    StageMapBuilder& RegenCell(std::int32_t x, std::int32_t y, proto::BlockType type,
                               proto::ColorType color1 = proto::COLOR_TYPE_NONE);
    // Start-layout edge slots (horizontal: between (x, y-1) and (x, y);
    // vertical: between (x-1, y) and (x, y)).
    StageMapBuilder& HEdge(std::int32_t x, std::int32_t y, proto::EdgeType type, std::int32_t uid = 0);
    StageMapBuilder& VEdge(std::int32_t x, std::int32_t y, proto::EdgeType type, std::int32_t uid = 0);
    // Start layout from text, top row first.
    StageMapBuilder& Rows(const std::vector<std::string>& rowsTopDown);
    StageMapBuilder& Mission(proto::MissionType type, std::vector<MapInfo::MissionBlock> blocks = {});
    StageMapBuilder& FixedPill(proto::ColorType left, proto::ColorType right);

    // Direct access for anything the shortcuts do not cover.
    MapInfo& Map() { return _map; }
    MapInfo::Rule& Rule() { return _map.rule; }
    MapInfo::Block& At(std::int32_t x, std::int32_t y);

    // A deep copy, so the builder can go on.
    MapInfo Build() const { return _map.Clone(); }
    // The stage map written by the map writer.
    std::vector<std::uint8_t> Bytes() const { return MapInfoParser::WriteMapToBytes(_map); }

    static MapInfo::Block LetterBlock(char letter, std::int32_t x, std::int32_t y);

private:
    MapInfo _map;
};

}  // namespace tavor::test
