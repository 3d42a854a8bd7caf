#pragma once
// The benchmarks' busy stage: an 8 × 14 board whose last five rows hold
// viruses of four colours in a pattern that never lines three up, so
// nothing breaks on its own; optionally every third of them under ice 2.
#include <cstdint>
#include <memory>
#include <vector>

#include "rules/map/MapInfo.h"

namespace tavor::bench {

inline constexpr std::int32_t kBusyWidth = 8;
inline constexpr std::int32_t kBusyHeight = 14;

inline std::shared_ptr<MapInfo> BusyStage(float pillMoveLineTime, bool iced) {
    namespace proto = tavor::proto;
    auto map = std::make_shared<MapInfo>();
    map->width = kBusyWidth;
    map->height = kBusyHeight;
    map->rule.pillMoveLineTime = pillMoveLineTime;
    map->startMap.assign(kBusyWidth, std::vector<MapInfo::Block>(kBusyHeight));
    const proto::ColorType colours[4] = {proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_YELLOW,
                                         proto::COLOR_TYPE_GREEN};
    for (std::int32_t x = 0; x < kBusyWidth; ++x) {
        for (std::int32_t y = 0; y < kBusyHeight; ++y) {
            auto& cell = map->startMap[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            cell.point = Point(x, y);
            if (y < kBusyHeight - 5) continue;
            cell.blockType = proto::BLOCK_TYPE_VIRUS;
            cell.colorType1 = colours[static_cast<std::size_t>((x / 2 + y) % 4)];
            if (iced && (x + y) % 3 == 0) cell.AddStatus(proto::BLOCK_STATUS_ICE, 2);
        }
    }
    return map;
}

}  // namespace tavor::bench
