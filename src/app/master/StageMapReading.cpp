/*
 * Gives the store a captureless callback that forwards a map's bytes to `MapInfoParser` and
 * returns its result.
 */
#include "app/master/StageMapReading.h"

#include "rules/map/MapInfoParser.h"

namespace tavor {

void InstallStageMapReader(GlobalMaster& master) {
    master.SetStageMapReader([](std::span<const std::uint8_t> mapData) -> std::shared_ptr<const MapInfo> {
        return MapInfoParser::ReadMapFromBytes(mapData);
    });
}

}  // namespace tavor
