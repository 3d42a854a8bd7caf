// One client frame of a busy single-player stage: the single-player board
// with its piece views on the play-field layout over the rules engine, the
// heads-up pieces that run per frame (mission panel, play limit, score
// panel), the stage's skill manager and the effect manager's pools. Pills
// are launched on a schedule (every launcher pill as soon as it is ready,
// each to the next column of a sweep), so viruses break, pieces fall and
// new lines come up. BM_StageClientFrameWithSkills plays the same frames
// with the doctor's skill (Dr01's 1001 behind its cut-in) pressed whenever
// its gauge is full. Beside it, the bare rules step of the same stage with
// the same launch schedule.
//
// Each benchmark iteration is one frame (engine frame of 20 ms, one fixed
// step); its thread CPU time and the heap allocations made inside it are
// recorded. A stage that ends (cleared, out of time, board full) is built
// again outside the timing. Reported: p50 and p99 CPU time per frame, the
// mean allocations per frame and the share of frames that allocate, over
// steady frames (the first frames after each build warm the pools and are
// left out). The targets (p99 under 1 ms, no allocation in a steady frame,
// a client frame's p50 at most 60 bare steps in BM_StageFrameVsBareRules,
// which runs both side by side) are only reported, as counters and in the
// label, never enforced. The two single benchmarks also report the heap their
// stage holds, the process's resident memory and the engine's coroutine-frame
// pool at their end.
//
// TAVOR_ALLOC_TRACE=N (N > 0) prints a backtrace of the first N
// allocations made in steady frames of each benchmark (one of them with
// --benchmark_filter), to find their sources. TAVOR_STAGE_DEBUG=1 prints how each stage ended, its board and
// the first errors its engine log holds.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/EffectTypes.h"
#include "app/master/GlobalMaster.h"
#include "app/master/GlobalTable.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GameServerRequests.h"
#include "app/root/PlayerDataAccess.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "assets/resources/AssetSource.h"
#include "assets/text/NumberExtensions.h"
#include "board/field/PuxGameField.h"
#include "board/field/PuxPlayFieldLayout.h"
#include "board/game/MissionCountLogicValidator.h"
#include "board/game/PuxGameCombo.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/PuxPieceTemplates.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/tasks/FramePool.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/animation/TweenComponents.h"
#include "PillPlacer.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "rules/logic/PuxGameLogic.h"
#include "skills/characters/Pux3DModelController.h"
#include "skills/characters/PuxCharacterManager.h"
#include "skills/characters/PuxSkillAnimationManager.h"
#include "skills/effects/PooledBoardEffects.h"
#include "skills/effects/PoolableParticle.h"
#include "skills/effects/PuxEffectManager.h"
#include "stage/board/PuxsBoardEffectDoors.h"
#include "stage/board/PuxsGameBoard.h"
#include "stage/characters/PuxsStageSkills.h"
#include "stage/limits/PuxGamePlayLimit.h"
#include "stage/missions/MissionBoardStage.h"
#include "stage/missions/PuxGameMissionBlock.h"
#include "stage/missions/PuxsGameMission.h"
#include "stage/missions/StageBoardDoor.h"
#include "stage/score/PuxsGameScore.h"
#include "stage/score/ScorePanelTemplate.h"

#include "BenchRatio.h"

// ---- Counting allocator ----------------------------------------------------
#include "CountedAllocations.h"

using tavor::bench::allocations;

namespace {
// While positive, each allocation prints its backtrace and counts this down.
std::atomic<int> traceBudget{0};
std::atomic<bool> tracing{false};
// The stage build and its frame, printed with each traced allocation.
std::atomic<long long> traceBuild{0};
std::atomic<int> traceFrame{0};
thread_local bool inTrace = false;

void TraceAllocation(std::size_t size) {
    if (inTrace || !tracing.load(std::memory_order_relaxed)) return;
    if (traceBudget.fetch_sub(1) <= 0) return;
    inTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "---- allocation of %zu bytes (build %lld frame %d)\n", size, traceBuild.load(),
                 traceFrame.load());
    backtrace_symbols_fd(frames, n, 2);
    inTrace = false;
}

// The tracer sees every allocation from the program's start.
const bool kTracerSet = [] {
    tavor::bench::onAllocation.store(&TraceAllocation);
    return true;
}();
}  // namespace

namespace {

using namespace tavor;
using MOVE = PuxGameBlockState::MOVE_TYPE;

constexpr std::int32_t kWidth = 8;
constexpr std::int32_t kHeight = 14;
constexpr std::int32_t kRegenLines = 6;
// Frames after each stage build that warm pools and are not counted.
constexpr int kWarmFrames = 150;
constexpr double kFrameSeconds = 0.02;
// A pill is let go every 0.5 s of play.
constexpr int kLaunchFrames = 25;

using tavor::bench::ThreadCpuSeconds;

// Bytes of the heap in use now.
std::size_t HeapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// The process's resident memory and the heap the engine's coroutine-frame
// pool keeps, when the benchmark ends (its last stage still built):
// reported beside the frame costs.
void ReportMemory(benchmark::State& state) {
    long pages = 0;
    long resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    state.counters["rss_kb"] = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
    const engine::TaskFramePoolStats pool = engine::KeptTaskFrames();
    state.counters["task_frames_kept"] = static_cast<double>(pool.frames);
    state.counters["task_frame_pool_kb"] = static_cast<double>(pool.bytes) / 1024.0;
}

// The game server as a sink: one-way messages counted, requests never
// answered, no pushes. Nothing is encoded, so the frame pays only for what
// the stage builds itself.
class SinkServer final : public GameServerRequests {
public:
    void Send(const google::protobuf::Message&) override { ++sent; }
    using GameServerRequests::Request;
    void Request(const google::protobuf::Message&, std::string_view, ResponseCallback, bool) override { ++requests; }
    using GameServerRequests::Subscribe;
    SubscriptionId Subscribe(std::string_view, PushHandler) override { return ++_nextId; }
    void Unsubscribe(SubscriptionId) override {}
    using GameServerRequests::HasSubscriber;
    bool HasSubscriber(std::string_view) const override { return false; }

    std::int64_t sent = 0;
    std::int64_t requests = 0;

private:
    SubscriptionId _nextId = 0;
};

// A player without characters: the skill manager sets up with empty slots.
// The player's characters: none, or a doctor in the single-play main slot
// at rank 1.
class BenchPlayer final : public PlayerDataAccess {
public:
    void EquipDoctor(proto::CharacterCode doctor) {
        _doctor = doctor;
        _equip[proto::GAME_MODE_SINGLE].code[0].SetValue(doctor);
    }
    std::int64_t GetRemainingHeartFullTimeMilliseconds() const override { return 0; }
    bool IsEnableAppReview() const override { return false; }
    bool IsConditionAppReviewMultiWinCount() const override { return false; }
    bool IsVisiableReviewPopup() const override { return false; }
    const CharacterEquip* GetAllCharacter(proto::GameMode mode) const override {
        return mode >= 0 && mode < 3 ? &_equip[static_cast<std::size_t>(mode)] : nullptr;
    }
    std::int32_t GetCharacterRank(proto::CharacterCode code) const override {
        return code != proto::CHARACTER_CODE_NONE && code == _doctor ? 1 : 0;
    }
    const proto::ItemData* GetItem(proto::ItemCode) const override { return nullptr; }
    void AddItem(proto::ItemCode, const proto::ItemData&) override {}
    void SetMmrPoints(std::int32_t) override {}
    void AddDiamonds(std::int32_t) override {}
    void AddHearts(std::int32_t) override {}
    void AddDoctorMedals(std::int32_t) override {}
    void AddGainBadge(const proto::UserBadgeData&) override {}
    void SetLeagueGrade(std::int32_t) override {}

private:
    std::array<CharacterEquip, 3> _equip;
    proto::CharacterCode _doctor = proto::CHARACTER_CODE_NONE;
};

// Dr01's skill in single play: one row of 1001 (the lowermost line), a
// gauge of 20 points, and its cut-in's timings as the client ships them.
constexpr proto::CharacterCode kSkillDoctor = proto::CHARACTER_CODE_DR_01;

proto::MasterDataRes DoctorSkillMaster() {
    proto::MasterDataRes master;
    auto& doctor = (*master.mutable_characterbasedata())[1];
    doctor.set_charactercode(kSkillDoctor);
    doctor.set_adventureskill(101);
    doctor.set_adventuresp(10);
    auto& row = (*master.mutable_skillbasedata())[1];
    row.set_idx(1);
    row.set_skillno(101);
    row.set_level(1);
    row.set_rewardtype(proto::A_REMOVE_LINE_WIDTH);
    row.set_rewardvalue(1.0f);
    auto& sp = (*master.mutable_skillpointbasedata())[1];
    sp.set_spno(10);
    sp.set_characterrank(1);
    sp.set_skillpointmax(20);
    return master;
}

SkillAnimationInfo DoctorCutInTimings() {
    SkillAnimationInfo info;
    info.delayTimeToCharacterAniPlay = 0.1f;
    info.delayTimeToSkillAniPlay = 0.2f;
    info.delayTimeToSkillActive = 0.6f;
    return info;
}

// A time stage (60 s) of 8 × 14 cells: viruses of four colours in the upper
// six rows, in a pattern where a dropped pill soon lines three up; six
// regeneration lines of viruses that come down every four pills; an
// all-virus mission.
std::shared_ptr<MapInfo> BusyStage() {
    auto map = std::make_shared<MapInfo>();
    map->id = "1-1-0";
    map->mapType = proto::GAME_MAP_TYPE_STAGE;
    map->mainIndex = 1;
    map->width = kWidth;
    map->height = kHeight;
    map->regenLine = kRegenLines;
    map->MakeEmptyLayouts();
    const proto::ColorType colours[4] = {proto::COLOR_TYPE_RED, proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_YELLOW,
                                         proto::COLOR_TYPE_GREEN};
    std::int32_t viruses = 0;
    for (std::int32_t x = 0; x < kWidth; ++x) {
        for (std::int32_t y = kHeight - 6; y < kHeight; ++y) {
            if ((x + y) % 3 == 0) continue;
            auto& cell = map->startMap[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            cell.blockType = proto::BLOCK_TYPE_VIRUS;
            cell.colorType1 = colours[static_cast<std::size_t>((x / 2 + y / 2) % 4)];
            ++viruses;
        }
        for (std::int32_t y = 0; y < kRegenLines; ++y) {
            if ((x + y) % 2 == 0) continue;
            auto& cell = map->regenMap[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            cell.blockType = proto::BLOCK_TYPE_VIRUS;
            cell.colorType1 = colours[static_cast<std::size_t>((x + y / 2) % 4)];
        }
    }
    map->mapVirusCount = viruses;
    std::int32_t regenViruses = 0;
    for (const auto& column : map->regenMap)
        for (const auto& cell : column) regenViruses += cell.blockType == proto::BLOCK_TYPE_VIRUS;
    map->regenVirusCount = regenViruses;
    map->rule.pillMoveLineTime = 0.1f;
    map->rule.pillBreakAfterSpeed = 0.05f;
    map->rule.pillCreateCoolTime = 0.1f;
    map->rule.regenUsePillCount = 4;
    map->rule.regenDownLineCount = 1;
    map->rule.playType = 1;
    map->rule.gameTimeLimit = 60;
    map->rule.goalScore = {1000, 2000, 3000};
    map->mission.push_back(MapInfo::Mission{});
    return map;
}

void DumpBoard(const PuxGameLogic& logic) {
    for (std::int32_t y = logic.Height() - 1; y >= 0; --y) {
        std::string row;
        for (std::int32_t x = 0; x < logic.Width(); ++x) {
            const BlockPtr& b = logic.MainCellData.At(x, y).block;
            row += !b ? '.' : b->IsPill() ? 'p' : b->blockData.IsVirus() ? static_cast<char>('0' + b->blockData.colorType1) : '?';
        }
        std::fprintf(stderr, "  %s\n", row.c_str());
    }
}

// Per-frame samples of one kind of frame.
struct FrameSamples {
    std::vector<double> cpuSeconds;
    std::vector<std::int64_t> allocations;
    // No launch and nothing for the server or in the rules' result list.
    std::vector<bool> quiet;

    void Reserve(std::size_t n) {
        cpuSeconds.reserve(n);
        allocations.reserve(n);
        quiet.reserve(n);
    }
    void Add(double seconds, std::int64_t made, bool quietFrame) {
        if (cpuSeconds.size() == cpuSeconds.capacity()) return;
        cpuSeconds.push_back(seconds);
        allocations.push_back(made);
        quiet.push_back(quietFrame);
    }
    bool AnyAllocation() const {
        return std::any_of(allocations.begin(), allocations.end(), [](std::int64_t a) { return a > 0; });
    }
    void Report(benchmark::State& state) {
        if (cpuSeconds.empty()) return;
        std::vector<double> sorted = cpuSeconds;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]; };
        std::int64_t made = 0;
        std::int64_t allocating = 0;
        std::int64_t quietFrames = 0;
        std::int64_t quietMade = 0;
        std::int64_t quietAllocating = 0;
        for (std::size_t i = 0; i < allocations.size(); ++i) {
            const std::int64_t a = allocations[i];
            made += a;
            allocating += a > 0;
            if (!quiet[i]) continue;
            ++quietFrames;
            quietMade += a;
            quietAllocating += a > 0;
        }
        const double q = static_cast<double>(std::max<std::int64_t>(quietFrames, 1));
        state.counters["quiet_frames_%"] = 100.0 * static_cast<double>(quietFrames) / static_cast<double>(allocations.size());
        state.counters["quiet_allocs/frame"] = static_cast<double>(quietMade) / q;
        state.counters["quiet_allocating_%"] = 100.0 * static_cast<double>(quietAllocating) / q;
        const double n = static_cast<double>(allocations.size());
        const double p99 = at(0.99);
        state.counters["p50_us"] = at(0.50) * 1e6;
        state.counters["p99_us"] = p99 * 1e6;
        state.counters["max_us"] = sorted.back() * 1e6;
        state.counters["allocs/frame"] = static_cast<double>(made) / n;
        state.counters["allocating_frames_%"] = 100.0 * static_cast<double>(allocating) / n;
        state.counters["steady_frames"] = n;
        std::string label = p99 < 1e-3 ? "p99<1ms:yes" : "p99<1ms:NO";
        label += made == 0 ? " no-alloc:yes" : " no-alloc:NO";
        state.SetLabel(label);
    }
};

// An asset request answered at once with a template.
class ReadyTemplate final : public AssetRequest {
public:
    explicit ReadyTemplate(TemplateAsset asset) : _asset(std::move(asset)) {}
    bool KeepWaiting() override { return false; }
    bool IsDone() const override { return true; }
    const std::string& Error() const override { return _error; }
    LoadedAsset Asset() const override { return _asset; }

private:
    TemplateAsset _asset;
    std::string _error;
};

// Every load answered at once with one template; nothing downloads.
class ReadyTemplateAssets final : public GameAssets {
public:
    std::unique_ptr<AssetRequest> Load(AssetKind, std::string, std::string) override {
        return std::make_unique<ReadyTemplate>(asset);
    }
    void DownloadTexture(const std::string&, std::function<void(engine::Texture)> onTexture) override {
        onTexture(engine::Texture());
    }

    TemplateAsset asset;
};

// The client frame's pieces, assembled as the game scene holds them.
class StageFrame {
public:
    // `withSkill`: the doctor's skill with its cut-in, pressed whenever the
    // gauge is full.
    explicit StageFrame(bool withSkill = false) : _withSkill(withSkill) {
        Fresh();
        PuxPieceTemplates::RegisterBuiltIn();
        // As the client sets it from the account SDK (the score texts).
        NumberExtensions::SetPlatformLanguageSource([] { return std::string("en-US"); });
        auto& e = engine::Engine::Instance();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
        playInfo->InitData();
        playInfo->gameMode.SetValue(proto::GAME_MODE_SINGLE);
        master.mutable_drquillobasedata()->mutable_score()->set_scorepervirus(100);

        BuildEffectManager();

        layout.Build([this](engine::GameObject& on) {
            board = on.AddComponent<PuxsGameBoard>();
            return board;
        });
        combo = e.CreateObject("Combo")->AddComponent<PuxGameCombo>();
        combo->Bind(playInfo.get(), &sound);
        // The trail watchdog, as the stage scene has it: it drains the trails' deadlines.
        e.CreateObject("MissionCountLogicValidator")->AddComponent<MissionCountLogicValidator>();

        // Skills: the stage's manager, without characters.
        PuxSkillManagerServices ss{.sounds = NoSounds(), .connection = skillLink};
        ss.playInfo = playInfo.get();
        ss.master = &globalMaster;
        ss.player = &player;
        ss.random = [](std::int32_t min, std::int32_t) { return min; };
        ss.effects = &stageSkills.Effects();
        ss.server = &server;
        ss.table = [this] { return &table; };
        if (_withSkill) {
            player.EquipDoctor(kSkillDoctor);
            globalMaster.SaveFile = false;
            globalMaster.SaveMaster(DoctorSkillMaster());
            playInfo->User[0].characterInfo[0].characterCode.SetValue(kSkillDoctor);
            BuildCutIn();
            stageSkills.animationManager = [this] { return cutIn; };
        } else {
            stageSkills.animationManager = [] { return static_cast<PuxSkillAnimationManager*>(nullptr); };
        }
        skillManager = stageSkills.Build(*e.CreateObject("StageSkills"), ss);

        PuxGameBoardServices bs;
        bs.playInfo = playInfo.get();
        bs.master = &master;
        bs.server = &server;
        bs.link = &link;
        bs.stage = &missionStage;
        bs.effects = &boardEffects;
        bs.combo = combo;
        bs.sound = &sound;
        bs.playStageSound = [](SOUND_GAME_PUXS) {};
        bs.table = &table;
        stageSkills.FillBoardServices(bs);
        board->SetServices(bs);
        board->SetSeedSource([] { return 7; });

        BuildMissionPanel();
        BuildPlayLimit();
        MakeScorePanel();

        PuxsBoardDoors doors;
        FillEffectDoors(doors);
        doors.checkMissionCount = [this](proto::BlockType type, proto::BlockStatus status, proto::ColorType color,
                                         PuxGameBaseObj* piece,
                                         std::int32_t hp) -> std::optional<PuxsMissionTarget> {
            PuxGameMissionBlock* block = mission->CheckMissionCount(type, status, color, piece, hp);
            if (!block) return std::nullopt;
            const engine::Vector3 at = block->transform().position();
            return PuxsMissionTarget{block->missionType(), {at.x, at.y}};
        };
        doors.hideMissionBlock = [this] { mission->HideMissionBlock(); };
        doors.isBonusStageMission = [] { return false; };
        doors.isGoToNextRoundRunning = [] { return false; };
        doors.endRegenArrow = [] {};
        doors.skillIconPosition = [] { return std::optional<engine::Vector2>(engine::Vector2(500.0f, 900.0f)); };
        doors.showLiquidArrow = [](bool) {};
        doors.hudGameReady = [] {};
        doors.hidePlayLimit = [] {};
        doors.hideHiddenStageReward = [] {};
        doors.showPauseMenu = [] {};
        doors.getPauseInteractable = [] { return true; };
        doors.isPauseMenuLoadingOrOpen = [] { return false; };
        doors.eventConditionType = [] { return 0; };
        doors.setEventConditionType = [](std::int32_t) {};
        doors.setUserLocation = [](proto::UserLocationCode) {};
        doors.useMainSkill = [this](std::function<void()> onEnd) { return stageSkills.UseMainSkill(std::move(onEnd)); };
        doors.showBlocker = [](bool) {};
        board->SetDoors(doors);
        board->OnStart();

        auto* fieldObj = e.CreateObject("Field");
        fieldObj->SetActive(false);
        field = fieldObj->AddComponent<PuxGameField>();
        field->SetPlayInfo(playInfo.get());
        field->gameBoard = engine::Ref<PuxGameBoard>(board);
        boardDoor.SetField(field);

        // Ready: the stage, the board, the HUD pieces, the skills.
        auto map = BusyStage();
        layout.Size(map->width, map->height);
        playInfo->PuxMapData = map;
        playInfo->SetGameTime(map->rule.gameTimeLimit * 1000);
        playInfo->SetGameState(GameState::Play);
        combo->OnGameReady();
        board->OnGameReady(map);
        board->SetAllowedSpawnOfPill();
        skillManager->InitSkillManager(*board);
        mission->OnInit(field);
        limit->OnStart();
        limit->OnGameReady(field);
        score->OnInit(350.0f);
        scoreWatch = playInfo->User[0].score.Subscribe(
            [this](const float& value) { score->AddScore(static_cast<std::int32_t>(value)); });
    }
    ~StageFrame() {
        scoreWatch = {};
        NumberExtensions::SetPlatformLanguageSource(nullptr);
        Fresh();
    }
    StageFrame(const StageFrame&) = delete;
    StageFrame& operator=(const StageFrame&) = delete;

    // The player's part, not timed: on the schedule, once the launcher holds
    // a pill, where the placer lets go of it.
    void Prepare(bool launchDue) {
        move.reset();
        PuxGameBaseObj* spawn = board->SpawnBlockObj();
        if (!launchDue || !spawn || !spawn->Block()) return;
        move = play::ChooseMove(board->gameLogic, *spawn->Block());
    }
    // One client frame: the launch the player made (as a drag that ends in
    // the placer's cell), then the engine's frame (fixed step with the rules
    // step and the drain, the components' updates, tasks and tweens).
    void Frame() {
        PressSkillWhenFull();
        if (move) {
            PuxGameBaseObj* spawn = board->SpawnBlockObj();
            const BlockPtr pill = spawn->Block();
            pill->blockData.rotType = pill->Type() == proto::BLOCK_TYPE_PILL_TWO ? move->rotation : proto::ROTATION_TYPE_0;
            pill->blockState.MoveType(MOVE::SPAWN);
            const Point at = pill->GetMainPos(Point(move->column, move->row));
            pill->position = at;
            board->EventLaunch(*spawn, at);
            // The launch counts the pill for the regeneration lines.
            if (board->gameLogic.AddGameBlock(pill, at, false)) ++launched;
        }
        engine::Engine::Instance().Frame(kFrameSeconds);
    }
    // The player's tap on the full gauge, as the stage's button takes it:
    // the gauge emptied and the board's skill switched on for its next step.
    void PressSkillWhenFull() {
        if (!_withSkill || playInfo->gameState.Value() != GameState::Play) return;
        CharacterInfo& main = playInfo->User[0].characterInfo[0];
        if (main.maxSp.Value() <= 0.0f || main.sp.Value() < main.maxSp.Value()) return;
        main.sp.SetValue(0.0f);
        board->isSkillOn(true);
        ++skillPresses;
    }
    bool Launched() const { return move.has_value(); }
    // Grows with every launch and every message to the server (breaks,
    // changes and pills are reported as they are drained).
    std::int64_t Events() const { return launched + server.sent + server.requests; }
    // Errors and exceptions the engine log holds (each stage starts with an
    // empty log); the first texts go to stderr when `print`.
    std::int64_t LoggedErrors(bool print) const {
        std::int64_t n = 0;
        for (const auto& e : engine::Debug::Entries()) {
            if (e.kind != engine::LogKind::Error && e.kind != engine::LogKind::Exception) continue;
            if (print && n < 5) std::fprintf(stderr, "logged: %s\n", e.text.c_str());
            ++n;
        }
        return n;
    }
    // The size of what the engine walks every pass.
    void CountScene(benchmark::State& state) const {
        auto& e = engine::Engine::Instance();
        state.counters["active_objects"] = static_cast<double>(e.FindObjectsOfType<engine::Transform>().size());
        state.counters["active_components"] = static_cast<double>(e.FindObjectsOfType<engine::Component>().size());
        // Pill views in use and idle in the piece pool (the pool grows by a
        // new view whenever none is idle).
        state.counters["pill_views_active"] =
            static_cast<double>(PuxGameBlockResource::ActiveCount(BlockObjectTypes::BlockPill));
        state.counters["pill_views_idle"] =
            static_cast<double>(PuxGameBlockResource::IdleCount(BlockObjectTypes::BlockPill));
        state.counters["pill_blocks_on_board"] = static_cast<double>(PillsOnBoard());
    }
    std::int64_t PillsOnBoard() const {
        std::int64_t n = 0;
        const PuxGameLogic& logic = board->gameLogic;
        for (std::int32_t x = 0; x < logic.Width(); ++x)
            for (std::int32_t y = 0; y < logic.Height(); ++y) {
                const BlockPtr& b = logic.MainCellData.At(x, y).block;
                n += b && b->IsPill();
            }
        return n;
    }
    void Describe(int frames) const {
        std::fprintf(stderr, "frames %d end %d state %d launched %lld sent %lld viruses %d\n", frames,
                     static_cast<int>(playInfo->gameEndType.Value()), static_cast<int>(playInfo->gameState.Value()),
                     static_cast<long long>(launched), static_cast<long long>(server.sent),
                     board->gameLogic.GetNumOfVirusesInMap());
        DumpBoard(board->gameLogic);
    }
    bool Over() const {
        return playInfo->gameEndType.Value() != proto::GAME_END_TYPE_NONE ||
               playInfo->gameState.Value() != GameState::Play;
    }

    static void Fresh() {
        PuxGameBlockResource::ReleaseAllObjects();
        engine::Engine::ResetForTests();
        MissionCountLogicValidator::ResetForTests();
        AssetBundleUtils::ResetForTests();
        AssetBundleLoader::ResetForTests();
        engine::Debug::Clear();
    }

    SinkServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    proto::MasterDataRes master;
    GlobalMaster globalMaster{"/nonexistent/tavor-stage-bench", [] { return std::optional<std::string>(); }};
    GlobalTable table{[](std::string_view) { return std::optional<std::string>(); }};
    BenchPlayer player;
    // Up, as in a stage played online.
    RecordingConnection skillLink;
    engine::ReactiveProperty<SCENE_TYPE> mainScene{SCENE_TYPE::PuxsGameScene};
    FixedBoardLink link;
    PuxBoardStage hudStage;
    MissionBoardStage missionStage{&hudStage};
    PooledBoardEffects boardEffects;
    PuxSound sound;
    PuxPlayFieldLayout layout;
    PuxsStageSkills stageSkills;
    PuxSkillManager* skillManager = nullptr;
    PuxsGameBoard* board = nullptr;
    PuxGameCombo* combo = nullptr;
    PuxGameField* field = nullptr;
    PuxGameBoardDoor boardDoor;
    PuxEffectManager* effects = nullptr;
    PuxsGameMission* mission = nullptr;
    PuxGamePlayLimit* limit = nullptr;
    PuxsGameScore* score = nullptr;
    engine::Subscription scoreWatch;
    std::int64_t launched = 0;
    std::int64_t skillPresses = 0;
    std::optional<play::PlayMove> move;
    PuxSkillAnimationManager* cutIn = nullptr;
    PuxCharacterManager* characters = nullptr;

private:
    ReadyTemplateAssets _cutInAssets;

    // The cut-in player as the stage builds it and starts it at the scene's
    // load: the doctor's main controller without a 3D model (the motion ends
    // at once; the actions wait for the doctor's delay), and the doctor's
    // background, an empty template that its bundle gives at once, as a
    // downloaded bundle does, loaded by the cut-in's start.
    void BuildCutIn() {
        auto& e = engine::Engine::Instance();
        engine::GameObject& background = e.resources().CreateDetachedPrototype("CutInBackground");
        characters = e.CreateObject("PuxCharacterManager")->AddComponent<PuxCharacterManager>();
        auto* doctorModel = e.CreateObject("MainCharacter")->AddComponent<Pux3DModelController>();
        doctorModel->CharacterCode = kSkillDoctor;
        characters->mainCharacterModelController = engine::Ref<Pux3DModelController>(doctorModel);
        engine::GameObject* object = engine::GameObject::Create("PuxSkillAnimationManager");
        object->SetActive(false);
        cutIn = object->AddComponent<PuxSkillAnimationManager>();
        cutIn->AdventureSkillAnimationInfo.assign(1, DoctorCutInTimings());
        _cutInAssets.asset = TemplateAsset(&background);
        PuxSkillAnimationManager::Services s{.assets = _cutInAssets};
        s.characterManager = [this] { return characters; };
        s.singleDoctor = [] { return kSkillDoctor; };
        s.gameMode = [] { return proto::GAME_MODE_SINGLE; };
        s.gameState = [this] { return playInfo->gameState.Value(); };
        s.playSkillSound = [](proto::CharacterCode, SKILL_SOUND_TYPE) {};
        s.setSkillEffectBgShiftColor = [this](ImageSelector* selector) {
            stageSkills.Effects().SetBackgroundShiftColor(selector);
        };
        s.watchMainScene = [this](std::function<void(SCENE_TYPE)> onScene) {
            return mainScene.Subscribe([onScene = std::move(onScene)](const SCENE_TYPE& scene) { onScene(scene); });
        };
        cutIn->SetServices(std::move(s));
        object->SetActive(true);
        cutIn->StartTask(cutIn->Init(&e.CreateObject("SkillAnimationParent")->transform()));
    }
    bool _withSkill = false;

    void BuildEffectManager() {
        auto& e = engine::Engine::Instance();
        engine::GameObject* object = engine::GameObject::Create("PuxEffectManager");
        object->SetActive(false);
        effects = object->AddComponent<PuxEffectManager>();
        effects->trPool = &engine::GameObject::Create("Pool", &object->transform())->transform();
        // Every particle type of the single-player mode, each from a
        // template of one short-lived particle system.
        for (int i = 0; i < PuxEffectManager::kParticleTypes; ++i) {
            const auto type = static_cast<Effect_Particle_Type>(i);
            const std::string name(EffectParticleTypeName(type));
            if (name.empty()) continue;
            table.tableEffectParticle.listData.push_back({type, false, true, false, name});
            engine::GameObject& proto = e.resources().CreateDetachedPrototype(name);
            auto* system = proto.AddComponent<engine::ParticleSystem>();
            system->main.duration = 0.5;
            system->main.loop = false;
            system->main.playOnAwake = false;
            auto* particle = proto.AddComponent<PoolableParticle>();
            particle->particleSystem = system;
            particle->objActive = engine::GameObject::Create("Active", &proto.transform());
            particle->changeImg = engine::GameObject::Create("Picture", &proto.transform())->AddComponent<engine::Image>();
            effects->particleEffect.push_back(particle);
        }
        EffectManagerServices s{.sounds = NoSounds(), .tutorials = NoTutorials()};
        s.table = [this] { return &table; };
        s.watchMainScene = [this](std::function<void(SCENE_TYPE)> onScene) {
            return mainScene.Subscribe(std::move(onScene));
        };
        s.gameMode = [] { return proto::GAME_MODE_SINGLE; };
        effects->SetServices(std::move(s));
        object->SetActive(true);
        effects->InitEffect(&engine::GameObject::Create("EffectLayer")->transform());
    }

    static PuxGameMissionBlock* MissionBlock(const std::string& name, engine::Transform* parent) {
        return PuxGameMissionBlock::MakeWidget(name, parent);
    }

    void BuildMissionPanel() {
        auto& e = engine::Engine::Instance();
        auto* root = e.CreateObject("Mission");
        root->AddComponent<engine::RectTransform>();
        mission = root->AddComponent<PuxsGameMission>();
        auto* blocks = e.CreateObject("Layout", &root->transform());
        mission->layoutRect = blocks->AddComponent<engine::RectTransform>();
        mission->missionBlock = MissionBlock("Single", &root->transform());
        for (int i = 0; i < 4; ++i)
            mission->missionBlocks.emplace_back(MissionBlock("Block" + std::to_string(i), &blocks->transform()));
        PuxsGameMissionServices s;
        s.playInfo = playInfo.get();
        s.board = &boardDoor;
        s.lockPlayButtons = [] {};
        mission->SetServices(s);
        missionStage.SetMission(mission);
    }

    void BuildPlayLimit() {
        auto& e = engine::Engine::Instance();
        limit = e.CreateObject("PlayLimit")->AddComponent<PuxGamePlayLimit>();
        limit->timeLimit = e.CreateObject("Time", &limit->transform());
        limit->textTime = limit->timeLimit.Get()->AddComponent<engine::Text>();
        PuxGamePlayLimitServices s{
            .sounds = NoSounds(), .indicator = NoBusyIndicator(), .popups = NoPopups(), .tutorials = NoTutorials()};
        s.playInfo = playInfo.get();
        s.board = &boardDoor;
        s.showWarning = [] {};
        s.hideWarning = [] {};
        s.isMissionAllClear = [this] { return mission->IsMissionAllClear(); };
        limit->SetServices(s);
    }

    void MakeScorePanel() {
        engine::GameObject* panel = BuildScorePanel(ScorePanelKind::Stage);
        score = panel->GetComponent<PuxsGameScore>();
        PuxsGameScoreServices s{.sounds = NoSounds()};
        s.playInfo = playInfo.get();
        score->SetServices(s);
    }
};

// The same stage's rules engine stepping alone, pills launched on the same
// schedule: as soon as the last one has come to rest, the next one at the
// next column of the sweep.
class BareRules {
public:
    BareRules() {
        logic.Init(BusyStage(), 7);
        logic.UpdateResult().Clear();
    }
    void Prepare(bool launchDue) {
        move.reset();
        if (!launchDue) return;
        pill = logic.GetNextSpawnPill(false);
        move = play::ChooseMove(logic, *pill);
    }
    void Frame() {
        if (move) {
            pill->blockData.rotType = pill->Type() == proto::BLOCK_TYPE_PILL_TWO ? move->rotation : proto::ROTATION_TYPE_0;
            pill->blockState.MoveType(MOVE::SPAWN);
            if (logic.AddGameBlock(pill, pill->GetMainPos(Point(move->column, move->row)), false)) ++launched;
            logic.EventLaunch();
        }
        logic.OnFixedUpdate(static_cast<float>(kFrameSeconds));
        over = logic.UpdateResult().gameEndType != proto::GAME_END_TYPE_NONE;
        records += static_cast<std::int64_t>(logic.UpdateResult().resultList.size());
        logic.UpdateResult().Clear();
    }
    bool Launched() const { return move.has_value(); }
    std::int64_t Events() const { return launched + records; }
    std::int64_t LoggedErrors(bool) const { return 0; }
    void CountScene(benchmark::State&) const {}
    bool Over() const { return over; }
    void Describe(int frames) const {
        std::fprintf(stderr, "bare frames %d launched %lld viruses %d\n", frames, static_cast<long long>(launched),
                     logic.GetNumOfVirusesInMap());
        DumpBoard(logic);
    }

    PuxGameLogic logic;
    BlockPtr pill;
    std::optional<play::PlayMove> move;
    std::int64_t launched = 0;
    std::int64_t records = 0;
    bool over = false;
};

// Frames of one kind of stage, rebuilt whenever it ends (outside the
// timing), each frame timed with the thread's CPU time and its allocations
// counted; steady frames are recorded in `samples`.
template <class Stage>
class FrameRun {
public:
    FrameRun() {
        samples.Reserve(1 << 20);
        _heapBefore = HeapInUse();
        _stage = std::make_unique<Stage>();
        const char* trace = std::getenv("TAVOR_ALLOC_TRACE");
        _traceCount = trace ? std::atoi(trace) : 0;
        traceBudget = _traceCount;
    }

    // One frame; `Paused` is called around a rebuild.
    template <class Paused>
    void Next(Paused&& paused) {
        if (_stage->Over() || _sinceBuild >= 3000) {
            if (std::getenv("TAVOR_STAGE_DEBUG")) _stage->Describe(_sinceBuild);
            paused(true);
            launched += _stage->launched;
            if constexpr (requires { _stage->skillPresses; }) skillPresses += _stage->skillPresses;
            loggedErrors += _stage->LoggedErrors(loggedErrors == 0 && std::getenv("TAVOR_STAGE_DEBUG"));
            _stage.reset();
            _stage = std::make_unique<Stage>();
            _sinceBuild = 0;
            _launchDue = false;
            ++builds;
            paused(false);
        }
        // A pill is due every kLaunchFrames frames; one not taken (the
        // launcher still empty) stays due.
        if (_sinceBuild % kLaunchFrames == 0) _launchDue = true;
        _stage->Prepare(_launchDue);
        if (_stage->Launched()) _launchDue = false;
        const bool steady = _sinceBuild >= kWarmFrames;
        tracing = steady && _traceCount > 0;
        traceBuild = builds;
        traceFrame = _sinceBuild;
        const std::int64_t eventsBefore = _stage->Events();
        const bool launching = _stage->Launched();
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        const double start = ThreadCpuSeconds();
        _stage->Frame();
        const double took = ThreadCpuSeconds() - start;
        const std::int64_t made = allocations.load(std::memory_order_relaxed) - before;
        tracing = false;
        if (steady) samples.Add(took, made, !launching && _stage->Events() == eventsBefore);
        ++_sinceBuild;
        ++frames;
    }
    void Finish(benchmark::State& state) {
        launched += _stage->launched;
        if constexpr (requires { _stage->skillPresses; }) {
            skillPresses += _stage->skillPresses;
            state.counters["skills_pressed"] = static_cast<double>(skillPresses);
        }
        loggedErrors += _stage->LoggedErrors(false);
        _stage->CountScene(state);
        state.counters["logged_errors"] = static_cast<double>(loggedErrors);
        state.counters["stage_builds"] = static_cast<double>(builds);
        state.counters["pills/frame"] = static_cast<double>(launched) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    }
    // The heap the stage holds (its last build, the pools it grew and what
    // earlier builds left), against the heap before the first build.
    void ReportStageHeap(benchmark::State& state) const {
        const std::size_t now = HeapInUse();
        state.counters["stage_heap_kb"] = now > _heapBefore ? static_cast<double>(now - _heapBefore) / 1024.0 : 0.0;
    }

    FrameSamples samples;
    std::int64_t loggedErrors = 0;
    std::int64_t builds = 1;
    std::int64_t launched = 0;
    std::int64_t skillPresses = 0;
    std::int64_t frames = 0;

private:
    std::unique_ptr<Stage> _stage;
    std::size_t _heapBefore = 0;
    int _sinceBuild = 0;
    bool _launchDue = false;
    int _traceCount = 0;
};

template <class Stage>
void RunFrames(benchmark::State& state) {
    FrameRun<Stage> run;
    for (auto _ : state) {
        run.Next([&](bool pause) {
            if (pause) {
                state.PauseTiming();
            } else {
                state.ResumeTiming();
            }
        });
    }
    run.Finish(state);
    run.samples.Report(state);
    run.ReportStageHeap(state);
    ReportMemory(state);
}

void BM_StageClientFrame(benchmark::State& state) {
    RunFrames<StageFrame>(state);
}
BENCHMARK(BM_StageClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The same frames with the doctor's skill pressed whenever its gauge is
// full: the cut-in's tasks, the line break and its drain.
class SkilledStageFrame final : public StageFrame {
public:
    SkilledStageFrame() : StageFrame(true) {}
};

void BM_StageClientFrameWithSkills(benchmark::State& state) {
    RunFrames<SkilledStageFrame>(state);
}
BENCHMARK(BM_StageClientFrameWithSkills)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_StageBareRulesStep(benchmark::State& state) {
    RunFrames<BareRules>(state);
}
BENCHMARK(BM_StageBareRulesStep)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The client frame against the bare rules step of the same stage, side by
// side in one run: rounds of kRoundFrames frames of each, taking turns (the
// first of each round alternating), so that a shared machine's load falls on
// both alike. Each round gives the ratio of its client frames' median CPU
// time to its bare steps' median; reported are the median of those ratios
// ("p50_vs_bare", the target being at most 60) with its quartiles, and both
// kinds' p50 and p99 over all rounds. One benchmark iteration is one round.
constexpr int kRoundFrames = 500;

double MedianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_StageFrameVsBareRules(benchmark::State& state) {
    FrameRun<StageFrame> client;
    FrameRun<BareRules> bare;
    auto noPause = [](bool) {};
    std::vector<double> ratios;
    std::vector<double> clientRound;
    std::vector<double> bareRound;
    clientRound.reserve(kRoundFrames);
    bareRound.reserve(kRoundFrames);
    std::int64_t round = 0;
    for (auto _ : state) {
        // Only the steady frames of the round count.
        auto runClient = [&] {
            const std::size_t from = client.samples.cpuSeconds.size();
            for (int i = 0; i < kRoundFrames; ++i) client.Next(noPause);
            clientRound.assign(client.samples.cpuSeconds.begin() + static_cast<std::ptrdiff_t>(from),
                               client.samples.cpuSeconds.end());
        };
        auto runBare = [&] {
            const std::size_t from = bare.samples.cpuSeconds.size();
            for (int i = 0; i < kRoundFrames; ++i) bare.Next(noPause);
            bareRound.assign(bare.samples.cpuSeconds.begin() + static_cast<std::ptrdiff_t>(from),
                             bare.samples.cpuSeconds.end());
        };
        if (round++ % 2 == 0) {
            runClient();
            runBare();
        } else {
            runBare();
            runClient();
        }
        const double b = MedianOf(bareRound);
        if (!clientRound.empty() && b > 0) ratios.push_back(MedianOf(clientRound) / b);
    }
    client.Finish(state);
    client.samples.Report(state);
    auto quantile = [](std::vector<double> v, double q) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    };
    state.counters["bare_p50_us"] = quantile(bare.samples.cpuSeconds, 0.5) * 1e6;
    state.counters["bare_p99_us"] = quantile(bare.samples.cpuSeconds, 0.99) * 1e6;
    if (!ratios.empty()) {
        const tavor::bench::Ratio r = tavor::bench::RatioOf(ratios);
        tavor::bench::SetRatioCounters(state, "p50_vs_bare", r);
        state.SetLabel(std::string(r.median <= 60 ? "p50<=60bare:yes" : "p50<=60bare:NO") +
                       (client.samples.AnyAllocation() ? " no-alloc:NO" : " no-alloc:yes"));
    }
}
BENCHMARK(BM_StageFrameVsBareRules)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
