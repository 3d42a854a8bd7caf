// Cost of mirroring a versus board: the frames' reports of both boards (two
// reporters) against the same frames' rules steps of both boards. Each board
// is busy: a full list of resting pills that every step re-examines, iced
// viruses, and four pills dropped fast enough to leave a cell every step, so
// that steps make drop and add records. Reported as report time over step
// time: the reports of the steps' own records ("vs_rules_step"), and the
// same with a fixed load of a break, a landed pill, drops, moving viruses and
// changed blocks on top of every frame ("vs_rules_step_busy"); with or
// without encoding each message into a reused buffer; and the heap
// allocations of a steady busy frame's reports ("allocs/frame").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "BenchRatio.h"
#include "BusyStage.h"
#include "rules/logic/PuxGameLogic.h"
#include "rules/records/BreakBlockSig.h"
#include "rules/records/MultiBoardReports.h"

#include "CountedAllocations.h"

using tavor::bench::allocations;

namespace {

using tavor::BlockPtr;
using tavor::MapInfo;
using tavor::MultiBoardLastLines;
using tavor::MultiBoardReporter;
using tavor::Point;
using tavor::PuxGameBlock;
using tavor::PuxGameLogic;
using tavor::PuxUpdateBase;
using MOVE = tavor::PuxGameBlockState::MOVE_TYPE;
using CHANGE = PuxUpdateBase::CHANGE_TYPE;
namespace proto = tavor::proto;

constexpr std::int32_t kWidth = tavor::bench::kBusyWidth;
constexpr std::int32_t kHeight = tavor::bench::kBusyHeight;

std::shared_ptr<MapInfo> BusyStage() { return tavor::bench::BusyStage(0.02f /* a row a step */, true); }

BlockPtr NewBlock(PuxGameLogic& logic, proto::BlockType type, Point cell, proto::ColorType c1, proto::ColorType c2,
                  proto::RotationType rot = proto::ROTATION_TYPE_0) {
    auto block = std::make_shared<PuxGameBlock>();
    block->Init(logic);
    block->blockData.blockType = type;
    block->blockData.colorType1 = c1;
    block->blockData.colorType2 = c2;
    block->blockData.rotType = rot;
    block->SetCell(cell);
    return block;
}

// One versus board: a stepping rules engine with pills travelling through
// free rows (drop and add records every few steps), its reporter, and a
// fixed load of records of the kinds a busy frame brings.
class VersusBoard {
public:
    explicit VersusBoard(std::uint32_t seed)
        : reporter([this](const google::protobuf::Message& m) { Send(m); },
                   [this] { return lastLines; },
                   [this](std::int32_t uid) -> const PuxGameBlock* {
                       return uid == survivingHalf->blockData.uid ? survivingHalf.get() : nullptr;
                   }) {
        logic.Init(BusyStage(), seed);
        // Resting pills in rows 4 to 8, in two colours no virus has; a wall
        // row at 3 stops the travellers after rows 0 to 2.
        for (std::int32_t y = 4; y <= 8; ++y) {
            for (std::int32_t x = 0; x < kWidth; ++x) {
                if (!logic.IsEnableDropCell(x, y)) continue;
                const auto colour = (x + y) % 2 ? proto::COLOR_TYPE_PINK : proto::COLOR_TYPE_PURPLE;
                logic.AddCellData(NewBlock(logic, proto::BLOCK_TYPE_PILL_ONE, {x, y}, colour, proto::COLOR_TYPE_NONE),
                                  PuxGameLogic::ADDCELL_TYPE::BLOCK_SPAWNED);
            }
        }
        for (std::int32_t x = 0; x < kWidth; ++x) {
            logic.AddCellData(NewBlock(logic, proto::BLOCK_TYPE_GIMMICK_WALL, {x, 3}, proto::COLOR_TYPE_NONE,
                                       proto::COLOR_TYPE_NONE),
                              PuxGameLogic::ADDCELL_TYPE::BLOCK_SPAWNED);
        }
        for (std::int32_t i = 0; i < 4; ++i) {
            BlockPtr pill = logic.GetNextSpawnPill(false);
            pill->blockState.MoveType(MOVE::SPAWN);
            logic.AddGameBlock(pill, pill->GetMainPos(Point(i * 2, 0)), false);
            logic.EventLaunch();
            travellers.push_back(pill);
        }
        logic.UpdateResult().Clear();
        BuildLoad();
        wire.resize(64 * 1024);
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
    }

    // The frame's reports: the step's own records, then with `busy` the
    // fixed load.
    void Report() {
        for (const auto& record : logic.UpdateResult().resultList) Dispatch(*record);
        if (!busy) return;
        reporter.ReportBreak(broken, edges, 3, 2, 30, *breakRecord);
        reporter.ReportAddCell(*landed);
        for (const auto& drop : drops) reporter.ReportDropCell(*drop);
        reporter.ReportMoveCell(*moved);
        reporter.ReportChangeBlockType(*changed);
    }

    void EndFrame() { logic.UpdateResult().Clear(); }

    PuxGameLogic logic;
    bool encode = false;
    bool busy = true;
    std::int64_t messages = 0;
    std::int64_t bytes = 0;

private:
    void Send(const google::protobuf::Message& m) {
        ++messages;
        if (!encode) return;
        const std::size_t size = m.ByteSizeLong();
        if (size <= wire.size()) {
            m.SerializeWithCachedSizesToArray(wire.data());
            bytes += static_cast<std::int64_t>(size);
        }
    }

    void Dispatch(const PuxUpdateBase& record) {
        switch (record.changeType) {
            case CHANGE::AddCell: reporter.ReportAddCell(static_cast<const tavor::PuxUpdateAddCell&>(record)); break;
            case CHANGE::DropCell: reporter.ReportDropCell(static_cast<const tavor::PuxUpdateDropCell&>(record)); break;
            case CHANGE::MoveCell:
            case CHANGE::RegenCell:
                reporter.ReportMoveCell(static_cast<const tavor::PuxUpdateMoveBlock&>(record));
                break;
            case CHANGE::ChangeBlockType:
                reporter.ReportChangeBlockType(static_cast<const tavor::PuxUpdateChangeBlock&>(record));
                break;
            default: break;
        }
    }

    // A break of six cells (a two-cell pill's half among them, iced viruses,
    // a chain edge), a landed two-cell pill with a bubble virus, two drops,
    // four moving viruses and two changed blocks.
    void BuildLoad() {
        tavor::PuxUpdatePriority order;
        breakRecord = std::make_unique<tavor::PuxUpdateBreak>(order, tavor::PuxUpdateBreak::BREAK_TYPE::Match);
        breakRecord->chainCount = 2;
        BlockPtr pill = NewBlock(logic, proto::BLOCK_TYPE_PILL_TWO, {2, 1}, proto::COLOR_TYPE_RED,
                                 proto::COLOR_TYPE_BLUE);
        survivingHalf = NewBlock(logic, proto::BLOCK_TYPE_PILL_ONE, {3, 1}, proto::COLOR_TYPE_BLUE,
                                 proto::COLOR_TYPE_NONE);
        survivingHalf->blockData.uid = pill->blockData.uid;
        breakRecord->data.emplace_back(*pill, true);
        for (std::int32_t y = 2; y < 7; ++y) {
            BlockPtr virus = NewBlock(logic, proto::BLOCK_TYPE_VIRUS, {2, y}, proto::COLOR_TYPE_RED,
                                      proto::COLOR_TYPE_NONE);
            if (y % 2 == 0) virus->blockData.AddStatus(proto::BLOCK_STATUS_ICE, 2);
            breakRecord->data.emplace_back(*virus, true);
            keep.push_back(virus);
        }
        for (const auto& data : breakRecord->data) broken.push_back(tavor::BrokenBlockInfo(data));
        proto::EdgeInfo edge;
        edge.set_uid(900);
        edge.set_edgetype(proto::EDGE_TYPE_CHAIN_GOLD);
        edges.push_back(edge);

        landed = std::make_unique<tavor::PuxUpdateAddCell>(order);
        BlockPtr lay = NewBlock(logic, proto::BLOCK_TYPE_PILL_TWO, {4, 0}, proto::COLOR_TYPE_YELLOW,
                                proto::COLOR_TYPE_RED);
        landed->Add(*lay, {4, 0}, proto::COLOR_TYPE_YELLOW, false);
        landed->Add(*lay, {5, 0}, proto::COLOR_TYPE_RED, false);
        BlockPtr bubble = NewBlock(logic, proto::BLOCK_TYPE_VIRUS, {6, 0}, proto::COLOR_TYPE_BLUE,
                                   proto::COLOR_TYPE_NONE);
        bubble->blockData.AddStatus(proto::BLOCK_STATUS_BUBBLE, 1);
        landed->Add(*bubble, {6, 0}, proto::COLOR_TYPE_BLUE, false);

        drops.push_back(std::make_unique<tavor::PuxUpdateDropCell>(order, *lay, Point(4, 0)));
        drops.push_back(std::make_unique<tavor::PuxUpdateDropCell>(order, *lay, Point(5, 0)));

        moved = std::make_unique<tavor::PuxUpdateMoveBlock>(order);
        changed = std::make_unique<tavor::PuxUpdateChangeBlock>(order);
        for (std::int32_t x = 0; x < 4; ++x) {
            BlockPtr mover = NewBlock(logic, proto::BLOCK_TYPE_MOVE_VIRUS, {x * 2 + 1, 10}, proto::COLOR_TYPE_GREEN,
                                      proto::COLOR_TYPE_NONE);
            moved->Add(*mover, {x * 2, 10}, {x * 2 + 1, 10}, proto::COLOR_TYPE_GREEN, CHANGE::MoveCell);
            if (x < 2) changed->Add(*mover);
            keep.push_back(mover);
        }
        keep.push_back(pill);
        keep.push_back(lay);
        keep.push_back(bubble);
    }

    MultiBoardLastLines lastLines{5, 12};
    MultiBoardReporter reporter;
    std::vector<BlockPtr> travellers;
    std::vector<BlockPtr> keep;
    BlockPtr survivingHalf;
    std::unique_ptr<tavor::PuxUpdateBreak> breakRecord;
    std::vector<proto::BlockInfo> broken;
    std::vector<proto::EdgeInfo> edges;
    std::unique_ptr<tavor::PuxUpdateAddCell> landed;
    std::vector<std::unique_ptr<tavor::PuxUpdateDropCell>> drops;
    std::unique_ptr<tavor::PuxUpdateMoveBlock> moved;
    std::unique_ptr<tavor::PuxUpdateChangeBlock> changed;
    std::vector<std::uint8_t> wire;
};

// Both boards of one process (the two ends of an exchange), a frame apart by seed.
struct Exchange {
    VersusBoard a{7};
    VersusBoard b{8};
    void Step() {
        a.Step();
        b.Step();
    }
    void Report() {
        a.Report();
        b.Report();
    }
    void EndFrame() {
        a.EndFrame();
        b.EndFrame();
    }
    void Encode(bool on) { a.encode = b.encode = on; }
    void Busy(bool on) { a.busy = b.busy = on; }
};

void BM_VersusMirrorFrame(benchmark::State& state) {
    const bool encoded = state.range(0) != 0;
    Exchange exchange;
    exchange.Encode(encoded);
    // Warm frames: the messages' storage grows to the frame's largest lists.
    for (int i = 0; i < 200; ++i) {
        exchange.Step();
        exchange.Report();
        exchange.EndFrame();
    }
    // Steady busy frames: the reports of each stepped frame, counted alone.
    std::int64_t reportAllocations = 0;
    std::int64_t frames = 0;
    std::int64_t stepRecords = 0;
    const std::int64_t messagesBefore = exchange.a.messages + exchange.b.messages;
    for (auto _ : state) {
        state.PauseTiming();
        exchange.Step();
        stepRecords += static_cast<std::int64_t>(exchange.a.logic.UpdateResult().resultList.size() +
                                                 exchange.b.logic.UpdateResult().resultList.size());
        state.ResumeTiming();
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        exchange.Report();
        reportAllocations += allocations.load(std::memory_order_relaxed) - before;
        state.PauseTiming();
        exchange.EndFrame();
        state.ResumeTiming();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(reportAllocations) / static_cast<double>(frames);
    state.counters["msgs/frame"] =
        static_cast<double>(exchange.a.messages + exchange.b.messages - messagesBefore) / static_cast<double>(frames);
    state.counters["stepRecords/frame"] = static_cast<double>(stepRecords) / static_cast<double>(frames);

    // Ratios of the frames' reports to the frames' rules steps: twin
    // exchanges run the same frames side by side (each batch pair makes the
    // same number of frames), one stepping and reporting, the other only
    // stepping; the report's share is the ratio of the two less one, with
    // its quartiles over the rounds. Averaged over whole frames, those whose
    // step made no record included.
    tavor::bench::RatioOptions twins;
    twins.sameCalls = true;
    for (const bool busy : {false, true}) {
        Exchange reported;
        Exchange reference;
        reported.Encode(encoded);
        reported.Busy(busy);
        const tavor::bench::Ratio r = tavor::bench::MeasureRatio(
            [&] {
                reported.Step();
                reported.Report();
                reported.EndFrame();
            },
            [&] {
                reference.Step();
                reference.EndFrame();
            },
            twins);
        tavor::bench::SetRatioCounters(state, busy ? "vs_rules_step_busy" : "vs_rules_step", r, 1.0);
        benchmark::DoNotOptimize(reported.a.bytes);
    }
    benchmark::DoNotOptimize(exchange.a.bytes);
}
BENCHMARK(BM_VersusMirrorFrame)->ArgName("encoded")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
