// Cost of the rules engine's fixed step: steps per second on a busy board
// (many registered pills that every step re-examines, viruses, and pills
// travelling), and one whole scripted stage from loading to the last pill.
// Each reports its time against the long way of the same work
// (EnableStepShortcuts off: every block takes its full step and walks the
// whole list for its limit), measured side by side, and the heap
// allocations per step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "BenchRatio.h"
#include "BusyStage.h"
#include "rules/logic/PuxGameLogic.h"

#include "CountedAllocations.h"

using tavor::bench::allocations;

namespace {

using tavor::BlockPtr;
using tavor::MapInfo;
using tavor::Point;
using tavor::PuxGameBlock;
using tavor::PuxGameLogic;
using MOVE = tavor::PuxGameBlockState::MOVE_TYPE;
namespace proto = tavor::proto;

constexpr std::int32_t kWidth = tavor::bench::kBusyWidth;
constexpr std::int32_t kHeight = tavor::bench::kBusyHeight;

std::shared_ptr<MapInfo> BusyStage() { return tavor::bench::BusyStage(0.5f, false); }

BlockPtr LaunchPill(PuxGameLogic& logic, std::int32_t column) {
    BlockPtr pill = logic.GetNextSpawnPill(false);
    pill->blockState.MoveType(MOVE::SPAWN);
    logic.AddGameBlock(pill, pill->GetMainPos(Point(column, 0)), false);
    logic.EventLaunch();
    return pill;
}

// A full listUseBlock: pills resting in the cells left below the viruses
// are still stepped every step, and four pills keep travelling (each is sent
// back to row 0 when it has registered).
class BusyBoard {
public:
    explicit BusyBoard(bool shortcuts) {
        logic.Init(BusyStage(), 99);
        logic.EnableStepShortcuts = shortcuts;
        // Resting pills fill rows 4 to 8 (one-cell pills registered in place,
        // in a checkerboard of two colours no virus has, so they never match).
        for (std::int32_t y = 4; y <= 8; ++y) {
            for (std::int32_t x = 0; x < kWidth; ++x) {
                if (!logic.IsEnableDropCell(x, y)) continue;
                auto pill = std::make_shared<PuxGameBlock>();
                pill->Init(logic);
                pill->blockData.blockType = proto::BLOCK_TYPE_PILL_ONE;
                pill->blockData.colorType1 = (x + y) % 2 ? proto::COLOR_TYPE_PINK : proto::COLOR_TYPE_PURPLE;
                pill->SetCell(Point(x, y));
                logic.AddCellData(pill, PuxGameLogic::ADDCELL_TYPE::BLOCK_SPAWNED);
            }
        }
        // Rows 0 to 2 stay free for the travellers; a wall row at 3 stops them.
        for (std::int32_t x = 0; x < kWidth; ++x) {
            auto wall = std::make_shared<PuxGameBlock>();
            wall->Init(logic);
            wall->blockData.blockType = proto::BLOCK_TYPE_GIMMICK_WALL;
            wall->SetCell(Point(x, 3));
            logic.AddCellData(wall, PuxGameLogic::ADDCELL_TYPE::BLOCK_SPAWNED);
        }
        for (std::int32_t i = 0; i < 4; ++i) travellers.push_back(LaunchPill(logic, i * 2));
        logic.UpdateResult().Clear();
    }

    void Step() {
        logic.OnFixedUpdate(0.02f);
        for (auto& t : travellers) {
            if (t->blockState.MoveType() != MOVE::STOP) continue;
            logic.EmptyCellData(t->Type(), t->GetCurMainCell());
            logic.EmptyCellData(t->Type(), t->GetCurSubCell());
            t->position.y = 0;
            t->blockState.MoveType(MOVE::MOVE);
        }
        logic.UpdateResult().Clear();
        benchmark::DoNotOptimize(logic.ListUseBlock().data());
    }

    PuxGameLogic logic;
    std::vector<BlockPtr> travellers;
};

void BM_FixedStepBusyBoard(benchmark::State& state) {
    BusyBoard board(true);
    const std::int64_t allocationsBefore = allocations.load();
    for (auto _ : state) board.Step();
    const std::int64_t made = allocations.load() - allocationsBefore;
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["movingBlocks"] = static_cast<double>(board.logic.ListUseBlock().size());
    state.counters["allocs/step"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    BusyBoard longWay(false);
    // Twin boards: both make the same steps.
    tavor::bench::RatioOptions twins;
    twins.sameCalls = true;
    tavor::bench::SetRatioCounter(state, "vs_long_way", [&] { board.Step(); }, [&] { longWay.Step(); }, twins);
}
BENCHMARK(BM_FixedStepBusyBoard);

// One stage: load, then 40 drawn pills launched across the columns, each
// stepped until it has come to rest (or the play has ended). Returns the
// steps taken.
std::int64_t PlayScriptedStage(const MapInfo& stage, bool shortcuts) {
    std::int64_t steps = 0;
    auto map = std::make_shared<MapInfo>(stage.Clone());
    PuxGameLogic logic;
    logic.Init(map, 2024);
    logic.EnableStepShortcuts = shortcuts;
    logic.UpdateResult().Clear();
    for (std::int32_t n = 0; n < 40 && logic.UpdateResult().gameEndType == proto::GAME_END_TYPE_NONE; ++n) {
        BlockPtr pill = LaunchPill(logic, (n * 3) % (kWidth - 1));
        for (int i = 0; i < 2000 && pill->blockState.MoveType() != MOVE::STOP && pill->Type() != proto::BLOCK_TYPE_NONE;
             ++i) {
            logic.OnFixedUpdate(0.02f);
            ++steps;
            if (logic.UpdateResult().gameEndType != proto::GAME_END_TYPE_NONE) break;
            logic.UpdateResult().Clear();
        }
    }
    benchmark::DoNotOptimize(logic.GetNumOfVirusesInMap());
    return steps;
}

void BM_ScriptedStage(benchmark::State& state) {
    const auto stage = BusyStage();
    std::int64_t steps = 0;
    const std::int64_t allocationsBefore = allocations.load();
    for (auto _ : state) steps += PlayScriptedStage(*stage, true);
    const std::int64_t made = allocations.load() - allocationsBefore;
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["allocs/step"] = static_cast<double>(made) / static_cast<double>(std::max<std::int64_t>(steps, 1));
    tavor::bench::SetRatioCounter(
        state, "vs_long_way", [&] { PlayScriptedStage(*stage, true); }, [&] { PlayScriptedStage(*stage, false); });
}
BENCHMARK(BM_ScriptedStage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
