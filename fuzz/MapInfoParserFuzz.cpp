// Feeds arbitrary bytes to the stage-map reader and checks what must hold
// for any input:
// - nothing crashes, throws, reads out of bounds or allocates without bound;
// - a map that reads, written again and read back, writes the same bytes
//   (one pass normalises flags to 1 and invalid UTF-8 to U+FFFD);
// - a failure names its field and an offset inside the data;
// - every value that indexes a table downstream is within its table;
// - reading a list of maps from the same bytes ends, with no more entries
//   than the data can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "rules/map/MapInfoParser.h"

namespace {

using tavor::MapInfo;
using tavor::MapInfoParser;

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckBlocks(const tavor::MapGrid<MapInfo::Block>& grid) {
    for (const auto& column : grid) {
        for (const auto& b : column) {
            Require(tavor::IsMapColorType(b.colorType1) && tavor::IsMapColorType(b.colorType2));
            Require(tavor::IsMapBlockType(b.blockType));
            Require(b.size.x >= 0 && b.size.x <= MapInfo::MaxBoardSide);
            Require(b.size.y >= 0 && b.size.y <= MapInfo::MaxBoardSide);
            if (b.statusInfoList) {
                for (const auto& s : *b.statusInfoList) Require(tavor::IsMapBlockStatus(s.status));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto read = MapInfoParser::ReadMap(bytes);
    // A failure says what failed and where, inside the data.
    if (!read) {
        Require(!read.Error().field.empty() && !read.Error().text.empty());
        Require(read.Error().offset.has_value() && *read.Error().offset <= size);
    }
    if (const auto map = MapInfoParser::ReadMapFromBytes(bytes)) {
        Require(read.HasValue());
        Require(map->width >= 0 && map->width <= MapInfo::MaxBoardSide);
        // Without columns the other sides are taken as read and no grid is.
        if (map->width != 0) {
            Require(map->height >= 0 && map->height <= MapInfo::MaxBoardSide);
            Require(map->regenLine >= 0 && map->regenLine <= MapInfo::MaxRegenLine);
        } else {
            Require(map->startMap.empty() && map->regenMap.empty());
        }
        CheckBlocks(map->startMap);
        CheckBlocks(map->regenMap);
        Require(map->rule.mapGeneration.randomInfo.blockColorWeight.size() <= tavor::proto::COLOR_TYPE_MAX);
        (void)map->GetAllColors();

        const auto written = MapInfoParser::WriteMapToBytes(*map);
        const auto again = MapInfoParser::ReadMapFromBytes(written);
        Require(again != nullptr);
        Require(MapInfoParser::WriteMapToBytes(*again) == written);
    }
    tavor::MapInfoReader reader(bytes);
    const auto maps = MapInfoParser::ReadAllMap(reader);
    // Every record read takes at least 4 bytes but the last, and the count
    // takes 4: no entry is made that the data does not hold.
    Require(maps.size() <= size / 4);
    return 0;
}
