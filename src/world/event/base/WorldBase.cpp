// Sections: start and stage map; chapters; marker and nodes; after a play;
// popups.
#include "world/event/base/WorldBase.h"

#include <algorithm>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "engine/Engine.h"
#include "foundation/logging/CLog.h"
#include "world/event/base/WorldChapter.h"
#include "world/event/base/WorldMyThumbnail.h"
#include "world/event/base/WorldStageBase.h"

namespace tavor {

namespace {

// Real time, so a wait still runs out while the game time is paused or slowed.
double Now() { return engine::Engine::Instance().time().realtimeSinceStartup(); }

bool IsLastRelation(const proto::Stage& stage) {
    return stage.worldrelationtype() == proto::WORLD_RELATION_TYPE_LAST_WORLD ||
           stage.worldrelationtype() == proto::WORLD_RELATION_TYPE_LAST_CHAPTER;
}

}  // namespace

// ---- Start and stage map ----

void WorldBase::Awake() {
    Initialized = false;
    HookCamera();
}

void WorldBase::OnCopied(const engine::CopyMap& map) {
    _worldCameraHandler = Remap(map, _worldCameraHandler);
    _stageBaseTemplate = Remap(map, _stageBaseTemplate);
    _myThumbnailTemplate = Remap(map, _myThumbnailTemplate);
    RemapAll(map, _chapterTemplates);
}

void WorldBase::HookCamera() {
    WorldCameraHandler* camera = _worldCameraHandler.Get();
    // Both Awake and CoInitialize come here, since the camera may be set after Awake. A camera
    // that is already hooked is left alone, so one drag does not reach the world twice.
    if (camera == nullptr || _hookedCamera.Get() == camera) return;
    _hookedCamera = camera;
    // The handlers hold a reference that tests false once the world is gone, not a bare `this`.
    const engine::Ref<WorldBase> self(this);
    _rightEndEvent = camera->OnDragRightEnd.Subscribe([self] {
        if (self) self->OnDragRightEndOfWorld();
    });
    _leftEndEvent = camera->OnDragLeftEnd.Subscribe([self] {
        if (self) self->OnDragLeftEndOfWorld();
    });
}

void WorldBase::Initialize(WorldStageMapPtr stageMap) { StartTask(CoInitialize(std::move(stageMap))); }

// Runs in a fixed order: put the played stage back to its old state, build the chapter lists, fill
// the node pool, then load the chapter. The lists hold copies, so the old state must be in the map
// before they are built.
engine::Task WorldBase::CoInitialize(WorldStageMapPtr stageMap) {
    HookCamera();
    // The world first shows the played stage as it was before the play; its
    // fresh state waits in `_updatedStage`.
    _updatedStage.reset();
    const std::optional<proto::Stage>& recent = WorldProgressState::RecentPlayedStage();
    if (recent && stageMap) {
        const auto main = stageMap->find(recent->mainindex());
        if (main != stageMap->end()) {
            const auto sub = main->second.find(0);
            // Example: stage 5 was played uncleared and the new map has it cleared. The map entry
            // goes back to uncleared and the cleared one waits in `_updatedStage`. Equal states
            // leave nothing to replay, and just sub index 0 is compared.
            if (sub != main->second.end() && !StageEquals(*recent, sub->second)) {
                _updatedStage = sub->second;
                sub->second = *recent;
            }
        }
    }
    WorldProgressState::SetCurrentWorld(_worldId, stageMap);
    Initialized = false;
    _stageMap = std::move(stageMap);
    // Emptied before the load, because CoLoadChapter returns without its callback for a chapter
    // number that still has a live entry.
    _chapterInstanceMap.clear();
    _stageListByChapterNumber = CreateStageList();
    auto pool = CoCreateStageBasePool();
    co_await pool;
    const engine::Ref<WorldBase> self(this);
    auto load = CoLoadChapter(CalculateChapterNumberToLoad(), false, [self](WorldChapter* chapter) {
        if (self) self->OnPostInitialization(chapter);
    });
    co_await load;
    // Set when the load task ends, also when that task ended with an error box in place of a
    // chapter.
    Initialized = true;
}

// The pointer refers to the entry inside `_stageMap`, not to a copy, so a later write to that
// entry shows through it.
const proto::Stage* WorldBase::MapStage(std::int32_t mainIndex, std::int32_t subIndex) const {
    if (!_stageMap) return nullptr;
    const auto main = _stageMap->find(mainIndex);
    if (main == _stageMap->end()) return nullptr;
    const auto sub = main->second.find(subIndex);
    return sub == main->second.end() ? nullptr : &sub->second;
}

std::map<std::int32_t, std::vector<proto::Stage>> WorldBase::CreateStageList() const {
    std::map<std::int32_t, std::vector<proto::Stage>> lists;
    if (!_stageMap) return lists;
    for (const auto& [main, subs] : *_stageMap) {
        // Stages are copied here; a later change in `_stageMap` does not reach these lists.
        for (const auto& [sub, stage] : subs) lists[stage.chapternumber()].push_back(stage);
    }
    for (auto& [chapter, list] : lists) {
        // The stable sort keeps stages with the same main index in the order in which their sub
        // map listed them.
        std::stable_sort(list.begin(), list.end(), [](const proto::Stage& a, const proto::Stage& b) {
            return a.mainindex() < b.mainindex();
        });
    }
    return lists;
}

// Gaps do not matter: with 1, 2 and 5 cleared the result is 5. Sub stages other than 0 are
// ignored, and -1 means nothing is cleared or there is no map.
std::int32_t WorldBase::GetHighestClearedStageMainIndex() const {
    if (!_stageMap) return -1;
    std::int32_t highest = -1;
    for (const auto& [main, subs] : *_stageMap) {
        const auto sub = subs.find(0);
        if (sub != subs.end() && sub->second.clear()) highest = std::max(highest, main);
    }
    return highest;
}

// Usually the stage after the highest cleared one: with a beginning index of 1, no clear gives 1
// and a highest clear of 4 gives 5. The result is computed from the map on each call, so it
// changes as soon as the map does, and it may name a stage the map lacks.
std::int32_t WorldBase::CalculateCurrentStageMainIndex() const {
    if (!_stageMap) return -1;
    const std::int32_t highest = GetHighestClearedStageMainIndex();
    if (highest < _beginingMainIndex) return _beginingMainIndex;
    const proto::Stage* stage = MapStage(highest, 0);
    if (stage == nullptr || !IsLastRelation(*stage)) return highest + 1;
    // Stays 0 without master data, so a cleared closing stage of any other chapter number then
    // yields the next index. With a last chapter of 3, clearing stage 10 as the closing stage of
    // chapter 3 keeps 10 current; in chapter 2 it gives 11.
    std::int32_t lastChapter = 0;
    if (const GlobalMaster* master = Master()) {
        const auto& data = master->MasterData();
        if (data.has_drquillobasedata()) lastChapter = data.drquillobasedata().game().lastchapternumber();
    }
    // The last stage of the world stays current once cleared.
    return stage->chapternumber() != lastChapter ? highest + 1 : highest;
}

std::int32_t WorldBase::CalculateChapterNumberToLoad() {
    const std::int32_t current = CalculateCurrentStageMainIndex();
    const proto::Stage* stage = MapStage(current, 0);
    if (stage != nullptr && stage->chapternumber() > 0) return stage->chapternumber();
    // The number is still returned after the box opens, and the caller goes on to load it. The
    // callback captures the address of the scenes role itself, so it does not reach through this
    // world.
    OpenErrorPopup("event world: no chapter for the current stage " + std::to_string(current),
                   [scenes = _services ? &_services->scenes : nullptr] {
                       if (scenes) scenes->RestartGame();
                   });
    return stage != nullptr ? stage->chapternumber() : 0;
}

engine::Task WorldBase::CoCreateStageBasePool() {
    // The parent transform is made once and reused, while each call replaces the pool itself.
    if (!_stageBasePool) {
        _stageBasePool = &engine::Engine::Instance().CreateObject("StageBasePool", &transform())->transform();
    }
    StageBasePool =
        Pool<WorldStageBase>::CreatePoolAsync(_stageBaseTemplate.Get(), _stageBasePool.Get(), INITIAL_STAGE_BASE_BUFFER_COUNT);
    Pool<WorldStageBase>* pool = StageBasePool.get();
    const engine::Ref<WorldBase> self(this);
    // The order of the tests matters: `pool` is a bare pointer, so it is used only after the world
    // is known to exist and to still own that same pool. If either fails, the wait ends at once.
    auto wait = WaitBounded([self, pool] { return !self || self->StageBasePool.get() != pool || pool->Initialized(); });
    co_await wait;
}

engine::Task WorldBase::WaitForTask(engine::TaskHandle handle) {
    auto wait = WaitBounded([handle] { return !engine::Engine::Instance().tasks().IsRunning(handle); });
    co_await wait;
}

// Ends the same way on success and on timeout, so a caller that needs to know must check its
// condition again. A wait begun at 100 s gives up at the first check from 130 s on. `done` is
// tested first and may run many times.
engine::Task WorldBase::WaitBounded(std::function<bool()> done) {
    const double start = Now();
    auto wait = engine::WaitUntil([done = std::move(done), start] { return done() || Now() - start >= MaxWaitSeconds; });
    co_await wait;
}

// ---- Chapters ----

engine::Task WorldBase::CoLoadChapter(std::int32_t chapterNumber, bool focus,
                                      std::function<void(WorldChapter*)> onFinished) {
    // Neither early return calls `onFinished`. The second one tests the reference too, so an entry
    // whose chapter was destroyed does not block a new load.
    if (_isLoadingChapter) co_return;
    if (const auto it = _chapterInstanceMap.find(chapterNumber); it != _chapterInstanceMap.end() && it->second) co_return;
    // Set before the first wait, so a second request arriving during the fetch stops at the check
    // above.
    ChangeLoadingState(true);

    struct Fetched {
        engine::Ref<engine::GameObject> chapterTemplate;
    };
    // Shared with the callback, so the result has a place to live however the two tasks end. The
    // reference inside reads null if the template is destroyed in between.
    auto fetched = std::make_shared<Fetched>();
    auto fetch = CoFetchChapterTemplate(chapterNumber, [fetched](engine::GameObject* t) { fetched->chapterTemplate = t; });
    co_await fetch;

    engine::GameObject* copy = nullptr;
    WorldChapter* chapter = nullptr;
    if (engine::GameObject* chapterTemplate = fetched->chapterTemplate.Get()) {
        copy = engine::Engine::Instance().Instantiate(*chapterTemplate, &transform());
        chapter = copy ? copy->GetComponent<WorldChapter>() : nullptr;
        // A template without a WorldChapter counts as no template, and its copy is removed so that
        // it does not linger under the world.
        if (copy && !chapter) engine::Engine::Instance().Destroy(copy);
    }
    if (chapter == nullptr) {
        // Nothing to wait for any more: the camera and the screen are given
        // back before the box.
        ChangeLoadingState(false);
        OpenErrorPopup("event world: no template of chapter " + std::to_string(chapterNumber),
                       [onFinished] {
                           if (onFinished) onFinished(nullptr);
                       });
        co_return;
    }
    copy->SetActive(true);
    const auto list = _stageListByChapterNumber.find(chapterNumber);
    // The list is passed as a pointer into `_stageListByChapterNumber`, or null when the chapter
    // has no stages.
    chapter->Initialize(this, chapterNumber, list == _stageListByChapterNumber.end() ? nullptr : &list->second);
    LocateChapterObject(*chapter);
    const engine::Ref<WorldChapter> chapterRef(chapter);
    // The set-up runs as its own task and the chapter may be destroyed meanwhile, so the wait ends
    // on that as well. After a timeout the load goes on with the chapter as it stands.
    auto setUp = WaitBounded([chapterRef] { return !chapterRef || chapterRef->Initialized; });
    co_await setUp;
    if (!chapterRef) {
        ChangeLoadingState(false);
        co_return;
    }
    ChangeLoadingState(false);
    // Placed after the set-up wait, since the marker looks for its node among the chapter's
    // stages.
    InitializeMyPosition();

    if (focus) {
        const std::int32_t smallest = _chapterInstanceMap.begin()->first;
        // Enters the chapter from the side the player came from. Coming from 3, chapter 2 is the
        // smallest and shows its last stage, while chapter 4 shows its first.
        WorldStageBase* target = chapterNumber == smallest ? chapter->GetLastStage() : chapter->GetFirstStage();
        if (WorldCameraHandler* camera = WorldCamera(); camera && target) {
            auto moved = std::make_shared<bool>(false);
            camera->MoveTo(target->gameObject(), false, [moved] { *moved = true; });
            auto wait = WaitBounded([moved] { return *moved; });
            co_await wait;
        }
    }
    // Trimmed after the camera move, so the old chapter is still there during the move. With 2 and
    // 3 present, loading 3 removes 2 and loading 2 removes 3; the new chapter stays.
    if (static_cast<int>(_chapterInstanceMap.size()) > MAX_CHAPTER_INSTANCE_COUNT) {
        const std::int32_t smallest = _chapterInstanceMap.begin()->first;
        const std::int32_t largest = _chapterInstanceMap.rbegin()->first;
        RemoveChapterObject(chapterNumber == largest ? smallest : largest);
    }
    // Read through the reference again, as the chapter may have gone during the camera wait; the
    // callback must accept null.
    if (onFinished) onFinished(chapterRef.Get());
}

engine::Task WorldBase::CoFetchChapterTemplate(std::int32_t chapterNumber,
                                               std::function<void(engine::GameObject*)> onLoaded) {
    struct Loaded {
        bool answered = false;
        engine::Ref<engine::GameObject> asset;
    };
    auto loaded = std::make_shared<Loaded>();
    if (_services && _services->loadChapterTemplate) {
        _services->loadChapterTemplate(
            _chapterBundleName + std::to_string(chapterNumber), _chapterAssetName + std::to_string(chapterNumber),
            [loaded](engine::GameObject* asset) {
                loaded->answered = true;
                loaded->asset = asset;
            });
        // A loader that answers at once needs no wait. After a timeout the asset is still null,
        // and a late answer writes harmlessly into the shared record.
        if (!loaded->answered) {
            auto wait = WaitBounded([loaded] { return loaded->answered; });
            co_await wait;
        }
    }
    engine::GameObject* result = loaded->asset.Get();
    const auto builtIn = static_cast<std::int32_t>(_chapterTemplates.size());
    // A built-in template takes precedence over the fetched one. With three built in, chapter 2
    // uses index 1, chapter 4 uses the fetched asset, and chapter 0 or below is clamped to index
    // 0. An empty built-in slot gives null even if the fetch succeeded.
    if (chapterNumber <= builtIn && builtIn > 0) {
        result = _chapterTemplates[static_cast<std::size_t>(std::max(0, chapterNumber - 1))].Get();
    }
    if (onLoaded) onLoaded(result);
}

void WorldBase::ChangeLoadingState(bool loading) {
    // The flag changes even without a camera or services. Each path of CoLoadChapter that turns it
    // on must turn it off, or later loads return at once and input stays blocked.
    _isLoadingChapter = loading;
    WorldCameraHandler* camera = WorldCamera();
    if (loading) {
        if (camera) camera->BlockInput();
        if (_services && !_services->indicator.IsShown()) _services->indicator.Show(INDICATOR_TYPE::MINI);
        return;
    }
    if (camera) camera->AllowInput();
    if (_services) _services->indicator.Hide();
}

void WorldBase::LocateChapterObject(WorldChapter& chapter) {
    if (!_chapterParent) {
        _chapterParent = &engine::Engine::Instance().CreateObject("ChapterParent", &transform())->transform();
    }
    chapter.transform().SetParent(_chapterParent.Get());
    // Registered before the placement, so the size and the largest number below already count this
    // chapter.
    _chapterInstanceMap[chapter.ChapterNumber] = &chapter;
    WorldCameraHandler* camera = WorldCamera();
    if (CameraMovementType == tavor::CameraMovementType::LINEAR && _chapterInstanceMap.size() > 1 && camera &&
        camera->GetWorldBounds()) {
        const engine::Bounds b = chapter.GetBounds();
        const engine::Bounds& world = *camera->GetWorldBounds();
        const bool largest = chapter.ChapterNumber == _chapterInstanceMap.rbegin()->first;
        // Sets the chapter flush against the world's outer edge, to the right for the largest
        // number and to the left otherwise. Example: world max x 50, half width 10, centre 4,
        // position 0. The target centre is 60, the position becomes 56, and the left edge lies on
        // 50.
        const float x = largest ? world.max().x + b.extents().x : world.min().x - b.extents().x;
        engine::Vector3 position = chapter.transform().position();
        position.x = position.x - b.center.x + x;
        chapter.transform().SetPosition(position);
    }
    // Comes after the placement, so the camera receives the chapter at its final position.
    if (camera) camera->AddChapter(chapter);
}

void WorldBase::RemoveChapterObject(std::int32_t chapterNumber) {
    const auto it = _chapterInstanceMap.find(chapterNumber);
    if (it == _chapterInstanceMap.end()) return;
    const engine::Ref<WorldChapter> chapter = it->second;
    // The entry goes first, so lookups no longer find the chapter; the local reference still
    // reaches it for the clean-up.
    _chapterInstanceMap.erase(it);
    WorldChapter* c = chapter.Get();
    if (c == nullptr) return;
    // Bounds and stage objects are given back while the chapter still exists, so Destroy has to
    // come last.
    if (WorldCameraHandler* camera = WorldCamera()) camera->RemoveBounds(c->GetBounds());
    c->ReturnStageObjects();
    engine::Engine::Instance().Destroy(&c->gameObject());
}

// ---- Marker and nodes ----

void WorldBase::InitializeMyPosition() {
    // The marker is copied from its template once; later calls just move it to another node or
    // switch it off.
    if (!_myThumbnail) {
        if (WorldMyThumbnail* marker = _myThumbnailTemplate.Get()) {
            engine::GameObject* copy = engine::Engine::Instance().Instantiate(marker->gameObject(), &transform());
            if (copy) {
                copy->SetActive(true);
                _myThumbnail = copy->GetComponent<WorldMyThumbnail>();
            }
        }
    }
    WorldMyThumbnail* marker = _myThumbnail.Get();
    if (!marker) return;
    if (WorldStageBase* node = FindStageBase(CurrentStageMainIndex())) {
        marker->SetOn(node);
    } else {
        marker->SetOff();
    }
}

// Searches the registered chapters from the lowest number up, skipping destroyed ones. Null means
// that no chapter present has a node for the stage.
WorldStageBase* WorldBase::FindStageBase(std::int32_t mainIndex) const {
    for (const auto& [number, chapter] : _chapterInstanceMap) {
        if (const WorldChapter* c = chapter.Get()) {
            if (WorldStageBase* node = c->GetStage(mainIndex)) return node;
        }
    }
    return nullptr;
}

// ---- After a play ----

void WorldBase::OnPostInitialization(WorldChapter*) { _postInitialization = StartTask(CoOnPostInitialized()); }

// Replays a play in order: camera to the marker, node update, the world kind's step, the move to
// the next stage, then the reserved popup. Each step is awaited before the next starts.
engine::Task WorldBase::CoOnPostInitialized() {
    WorldCameraHandler* camera = WorldCamera();
    if (WorldMyThumbnail* marker = _myThumbnail.Get(); camera && marker) camera->MoveTo(marker->gameObject(), true);
    // Without a pending change the reservation flag below is left untouched as well.
    if (!_updatedStage) co_return;
    if (WorldStageBase* node = FindStageBase(_updatedStage->mainindex())) {
        auto update = WaitForTask(node->UpdateStage(*_updatedStage));
        co_await update;
    }
    auto after = OnAfterStageUpdatedRoutine();
    co_await after;
    auto move = CoMoveToNextStage();
    co_await move;
    // Checked after the move, which has written the fresh state to the map, so the popup gets the
    // stage that is current now. The flag is cleared even if the map lacks that stage.
    if (WorldProgressState::IsNextStageReservedToOpen()) {
        if (const proto::Stage* stage = MapStage(CurrentStageMainIndex(), 0)) OpenStageReadyPopup(*stage, {});
        WorldProgressState::SetIsNextStageReservedToOpen(false);
    }
    // Cleared last, because CoMoveToNextStage still reads it.
    _updatedStage.reset();
}

engine::Task WorldBase::CoMoveToNextStage() {
    // The played stage still shows its state before the play.
    const std::int32_t before = CurrentStageMainIndex();
    if (_updatedStage && _stageMap) (*_stageMap)[_updatedStage->mainindex()][0] = *_updatedStage;
    // From here on the current stage follows the fresh state.
    const std::int32_t after = CurrentStageMainIndex();
    const proto::Stage* stage = MapStage(before, 0);
    // A stage that closes a chapter or the world does not move the marker on, even if the index
    // changed; the next node would belong to another chapter.
    if (after != before && !(stage != nullptr && IsLastRelation(*stage))) {
        if (WorldStageBase* node = FindStageBase(after)) {
            node->Activate();
            if (WorldCameraHandler* camera = WorldCamera()) {
                auto moved = std::make_shared<bool>(false);
                camera->MoveTo(node->gameObject(), false, [moved] { *moved = true; });
                auto wait = WaitBounded([moved] { return *moved; });
                co_await wait;
            }
            if (WorldMyThumbnail* marker = _myThumbnail.Get()) {
                // Looked up again, since the node found earlier may have been destroyed during the
                // camera wait.
                if (WorldStageBase* live = FindStageBase(after)) marker->SetOn(live);
            }
        } else {
            OpenErrorPopup("event world: no node of stage " + std::to_string(after), {});
        }
    }
    // Waited in all cases, so a reserved popup comes after this pause even when nothing moved.
    co_await engine::WaitForSeconds(NEXT_STAGE_WAIT_SECONDS);
}

// ---- Popups ----

void WorldBase::OpenStageReadyPopup(const proto::Stage& stage, std::function<void()> onExit) {
    if (_services && _services->setSingleGameMode) _services->setSingleGameMode();
    // The stage is selected first because the map is looked up from the selection, not from the
    // argument. If that finds no map, the game mode and the selection have already changed, no
    // popup opens and `onExit` does not run.
    WorldProgressState::SelectStage(stage.mapid());
    const std::optional<proto::Stage>& selected = WorldProgressState::SelectedStage();
    const std::shared_ptr<const MapInfo> map =
        selected && Master() ? Master()->GetMapInfo(selected->mapid()) : nullptr;
    if (!map) {
        CLog::ERR("event world: no map of stage ", stage.mapid());
        return;
    }
    if (!_services || !_services->openStageReadyPopup) return;
    _services->openStageReadyPopup(*map, [onExit = std::move(onExit)](POPUP_RESULT_ID result) {
        // Other results, such as starting the stage, do not call `onExit`.
        if (result == POPUP_RESULT_ID::EXIT && onExit) onExit();
    });
}

// Logs even before the services are installed, but then no box opens and `onClosed` is not called.
// With a box, it runs only on OK.
void WorldBase::OpenErrorPopup(const std::string& logText, std::function<void()> onClosed) {
    CLog::ERR(logText);
    if (!_services) return;
    _services->boxes.OpenErrorBox(Error(proto::INVALID_BASE_DATA), [onClosed = std::move(onClosed)](POPUP_RESULT_ID result) {
        if (result == POPUP_RESULT_ID::OK && onClosed) onClosed();
    });
}

}  // namespace tavor
