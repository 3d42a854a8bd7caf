// Throughput of the stage-map reader and writer on a large stage: a full
// 9 × 16 board with statuses on every other cell, 40 reserve rows, edges,
// missions and tables. Each reports its time against memcpy of the same
// bytes into a buffer, measured side by side (vs_memcpy).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "rules/map/MapInfoParser.h"

namespace {

using tavor::MapInfo;
using tavor::MapInfoParser;
namespace proto = tavor::proto;

// Builds a grid indexed [x][y], one inner vector per column, with each cell filled from its
// coordinates alone, so every run encodes the same map.
tavor::MapGrid<MapInfo::Block> Cells(std::int32_t columns, std::int32_t rows) {
    tavor::MapGrid<MapInfo::Block> grid(static_cast<std::size_t>(columns),
                                        std::vector<MapInfo::Block>(static_cast<std::size_t>(rows)));
    for (std::int32_t x = 0; x < columns; ++x) {
        for (std::int32_t y = 0; y < rows; ++y) {
            auto& b = grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            b.point = {x, y};
            // Distinct within a grid as long as it has at most 100 rows: x = 8, y = 39 gives 839.
            // The start and reserve grids number their cells alike, so the two share uids.
            b.uid = x * 100 + y;
            b.blockType = proto::BLOCK_TYPE_VIRUS;
            // Values 1 to 4 along each row and column, so direct neighbours always differ: (2, 3)
            // gives 1 + 5 % 4 = 2.
            b.colorType1 = static_cast<proto::ColorType>(1 + (x + y) % 4);
            b.hp = 1;
            b.size = {1, 1};
            // Each cell gets a list of its own, empty on odd cells; it must exist before the push
            // below dereferences it.
            b.statusInfoList = std::make_shared<MapInfo::StatusList>();
            if ((x + y) % 2 == 0) b.statusInfoList->push_back({proto::BLOCK_STATUS_ICE, 2});
        }
    }
    return grid;
}

// Default-made edges, indexed [x][y] like the cells.
tavor::MapGrid<MapInfo::Edge> Edges(std::int32_t columns, std::int32_t rows) {
    return tavor::MapGrid<MapInfo::Edge>(static_cast<std::size_t>(columns),
                                         std::vector<MapInfo::Edge>(static_cast<std::size_t>(rows)));
}

// The reference: the same bytes copied into a buffer of their size.
void SetMemcpyRatio(benchmark::State& state, const std::vector<std::uint8_t>& bytes, auto&& subject) {
    // Allocated and zeroed once, before any timing, so the reference pays for the copy alone.
    std::vector<std::uint8_t> copy(bytes.size());
    tavor::bench::SetRatioCounter(state, "vs_memcpy", subject, [&] {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        // With the clobber below, this makes the copied bytes count as used; otherwise the
        // compiler could drop the memcpy and the ratio would lose its base.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    });
}

MapInfo LargeMap() {
    MapInfo m;
    m.id = "1-120-0";
    m.mapType = proto::GAME_MAP_TYPE_STAGE;
    m.mainIndex = 120;
    m.title = "large";
    m.width = 9;
    m.height = 16;
    // Equal to the row count of the reserve grids below; change them together.
    m.regenLine = 40;
    m.startMap = Cells(9, 16);
    m.regenMap = Cells(9, 40);
    // Borders outnumber cells by one across their direction: 16 rows have 17 horizontal lines, and
    // 9 columns have 10 vertical ones. The reserve's horizontal edges have just its 40 rows.
    m.startMapHEdge = Edges(9, 17);
    m.startMapVEdge = Edges(10, 16);
    m.regenMapHEdge = Edges(9, 40);
    m.regenMapVEdge = Edges(10, 40);
    m.rule.goalScore = {1000, 2000, 3000};
    for (int i = 0; i < 20; ++i) m.rule.fixedPills.push_back({proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE});
    m.rule.moveVirusCreationTable = {{0, 5, 50}, {6, 15, 50}};
    m.mission = {{proto::MISSION_TYPE_ALL_VIRUS, {}}};
    return m;
}

void BM_ReadMapFromBytes(benchmark::State& state) {
    // Encoded once outside the loop, so only reading is timed.
    const auto bytes = MapInfoParser::WriteMapToBytes(LargeMap());
    for (auto _ : state) {
        auto map = MapInfoParser::ReadMapFromBytes(bytes);
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    state.counters["map_bytes"] = static_cast<double>(bytes.size());
    // Runs after the timed loop, so its batches add nothing to the benchmark's own time.
    SetMemcpyRatio(state, bytes, [&] { benchmark::DoNotOptimize(MapInfoParser::ReadMapFromBytes(bytes)); });
}
BENCHMARK(BM_ReadMapFromBytes);

// A map rejected at its last byte: the cost of reading everything for nothing.
void BM_ReadTruncatedMap(benchmark::State& state) {
    auto bytes = MapInfoParser::WriteMapToBytes(LargeMap());
    bytes.pop_back();
    for (auto _ : state) {
        auto map = MapInfoParser::ReadMapFromBytes(bytes);
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    // The reference copies the shortened bytes too, so both sides handle the same length.
    SetMemcpyRatio(state, bytes, [&] { benchmark::DoNotOptimize(MapInfoParser::ReadMapFromBytes(bytes)); });
}
BENCHMARK(BM_ReadTruncatedMap);

void BM_WriteMapToBytes(benchmark::State& state) {
    const auto map = LargeMap();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = MapInfoParser::WriteMapToBytes(map);
        // The map never changes, so the last iteration's size stands for all of them.
        size = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    // One more write, untimed, supplies the bytes the reference copies.
    SetMemcpyRatio(state, MapInfoParser::WriteMapToBytes(map),
                   [&] { benchmark::DoNotOptimize(MapInfoParser::WriteMapToBytes(map)); });
}
BENCHMARK(BM_WriteMapToBytes);

}  // namespace

BENCHMARK_MAIN();
