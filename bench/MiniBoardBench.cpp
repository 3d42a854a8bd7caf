// The opponent's mini-board on a busy exchange: one frame is what a lively
// match sends in a frame (the opponent's broadcast cells written with
// SetBlock, a break of several cells with BreakBlock, the short SetBlock of
// a skill result) and the one upload that follows (ApplyTexture). The
// board is 8 x 16 cells of 12 x 12 pixels, the cell pictures and overlays
// are solid pixel textures, and the frames cycle through colours, statuses
// and hit points so each frame repaints different pictures.
//
// Reported: time per frame and the heap allocations of a steady frame (the
// first frames warm the cell model's status lists and the upload buffer and
// are left out). The target, no allocation in a steady frame, is reported
// as a counter and in the label, never enforced.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "rules/map/MapInfo.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"

#include "CountedAllocations.h"

using tavor::bench::allocations;

namespace tavor {
namespace {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

constexpr int kWidth = 8;
constexpr int kHeight = 16;
constexpr int kBroadcastCells = 48;
constexpr int kBrokenCells = 12;
constexpr int kSkillCells = 8;
constexpr int kWarmFrames = 8;

engine::Texture Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return engine::Texture::CreateWithPixels("cell", 12, 12, engine::Color32(r, g, b, a));
}

void FillPictures(SpriteResource& sprites) {
    sprites.miniBlocks_BlockType.resize(4);
    for (int type = 1; type <= 3; ++type) {
        MiniBlock& block = sprites.miniBlocks_BlockType[static_cast<std::size_t>(type)];
        const auto shade = static_cast<std::uint8_t>(60 * type);
        block.red = Solid(255, shade, shade);
        block.blue = Solid(shade, shade, 255);
        block.yellow = Solid(255, 255, shade);
        block.green = Solid(shade, 255, shade);
        block.hp = {Solid(shade, 0, 0), Solid(0, shade, 0)};
    }
    sprites.miniBlockStatus.resize(10);
    for (int status = 1; status < 10; ++status)
        sprites.miniBlockStatus[static_cast<std::size_t>(status)] = Solid(200, 220, 255, static_cast<std::uint8_t>(20 * status));
}

struct Exchange {
    // Per cell of a frame, the cell and its statuses, built once.
    struct Cell {
        proto::BlockInfo info;
        StatusInfoList statuses;
    };
    std::vector<Cell> broadcast;
    std::vector<Cell> broken;
    std::vector<Point> skill;
    StatusInfoList skillStatuses;

    void Build() {
        const proto::ColorType colours[] = {proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_YELLOW,
                                            proto::COLOR_TYPE_GREEN};
        const proto::BlockStatus statuses[] = {proto::BLOCK_STATUS_NONE, proto::BLOCK_STATUS_ICE,
                                               proto::BLOCK_STATUS_BUBBLE, proto::BLOCK_STATUS_CLOUD};
        for (int i = 0; i < kBroadcastCells; ++i) {
            Cell c;
            c.info.set_posx(i % kWidth);
            c.info.set_posy((i * 5) % kHeight);
            c.info.set_blocktype(static_cast<proto::BlockType>(1 + i % 3));
            c.info.set_colortype1(colours[i % 4]);
            c.info.set_hp(1 + i % 3);
            if (statuses[i % 4] != proto::BLOCK_STATUS_NONE) {
                proto::BlockStatusInfo* s = c.statuses.Add();
                s->set_status(statuses[i % 4]);
                s->set_value(2);
            }
            broadcast.push_back(std::move(c));
        }
        for (int i = 0; i < kBrokenCells; ++i) {
            Cell c;
            c.info.set_posx((i * 3) % kWidth);
            c.info.set_posy((i * 7) % kHeight);
            c.info.set_blocktype(static_cast<proto::BlockType>(1 + i % 3));
            c.info.set_colortype1(colours[(i + 1) % 4]);
            c.info.set_hp(1 + i % 2);
            if (i % 3 == 0) {
                proto::BlockStatusInfo* s = c.statuses.Add();
                s->set_status(proto::BLOCK_STATUS_ICE);
                s->set_value(1);
            }
            broken.push_back(std::move(c));
        }
        for (int i = 0; i < kSkillCells; ++i) skill.push_back(Point(i, (i * 3) % kHeight));
        skillStatuses.Add()->set_status(proto::BLOCK_STATUS_ICE);
    }
};

void BM_MiniBoardFrame(benchmark::State& state) {
    engine::Engine::ResetForTests();
    auto& e = engine::Engine::Instance();
    auto* sprites = e.CreateObject("SpriteResource")->AddComponent<SpriteResource>();
    FillPictures(*sprites);
    auto* root = e.CreateObject("EnemyGameBoard");
    auto* pictureObject = e.CreateObject("ImageMiniMap", &root->transform());
    auto* picture = pictureObject->AddComponent<engine::Image>();
    pictureObject->AddComponent<engine::RectTransform>()->sizeDelta = {96.0f, 192.0f};
    auto* miniMap = root->AddComponent<PuxmGameBoardMiniMap>();
    miniMap->imageMiniMap = picture;
    MiniMapDoors doors;
    doors.sprites = sprites;
    int lowest = 0;
    doors.reportLowestLine = [&lowest](int line) { lowest = line; };
    miniMap->SetDoors(doors);
    miniMap->InitImageCaches();

    MapInfo map;
    map.width = kWidth;
    map.height = kHeight;
    map.startMap.assign(kWidth, std::vector<MapInfo::Block>(kHeight));
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight / 2; ++y) {
            map.startMap[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].blockType = proto::BLOCK_TYPE_VIRUS;
            map.startMap[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].colorType1 = proto::COLOR_TYPE_RED;
        }
    }
    miniMap->OnGameReady(std::make_shared<const MapInfo>(std::move(map)));

    Exchange exchange;
    exchange.Build();
    const auto frame = [&] {
        for (const Exchange::Cell& c : exchange.broadcast) {
            miniMap->SetBlock(Point(c.info.posx(), c.info.posy()), c.info.blocktype(), c.statuses,
                              c.info.colortype1(), c.info.colortype2(), c.info.hp());
        }
        for (Exchange::Cell& c : exchange.broken) {
            // The break uses statuses of value 1 up; give them back.
            for (proto::BlockStatusInfo& s : c.statuses) s.set_status(proto::BLOCK_STATUS_ICE);
            miniMap->BreakBlock(0, Point(c.info.posx(), c.info.posy()), c.info.blocktype(), c.statuses,
                                c.info.colortype1(), c.info.hp());
        }
        for (const Point& p : exchange.skill) miniMap->SetBlock(p, proto::BLOCK_TYPE_VIRUS, exchange.skillStatuses);
        miniMap->ApplyTexture();
    };
    for (int i = 0; i < kWarmFrames; ++i) frame();

    std::int64_t frames = 0;
    std::int64_t allocated = 0;
    std::int64_t allocatingFrames = 0;
    for (auto _ : state) {
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        frame();
        const std::int64_t made = allocations.load(std::memory_order_relaxed) - before;
        allocated += made;
        if (made > 0) ++allocatingFrames;
        ++frames;
        benchmark::DoNotOptimize(lowest);
    }
    const double perFrame = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["allocating_frames"] =
        frames > 0 ? static_cast<double>(allocatingFrames) / static_cast<double>(frames) : 0.0;
    state.counters["uploads"] = static_cast<double>(miniMap->texture().uploadCount());
    state.SetItemsProcessed(frames * (kBroadcastCells + kBrokenCells + kSkillCells));
    state.SetLabel(perFrame == 0.0 ? "target met: no allocation in a steady frame"
                                   : "target missed: a steady frame allocates");
}
BENCHMARK(BM_MiniBoardFrame);

}  // namespace
}  // namespace tavor

BENCHMARK_MAIN();
