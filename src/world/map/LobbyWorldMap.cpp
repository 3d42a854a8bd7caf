/*
 * Loads map chapters on demand, lays them side by side, shows one as current and moves the view to
 * the player's place. SetChapter is the main path: it evicts chapters, loads and builds the new
 * one, waits for its set-up, then shows it and asks for its friends. dicChapter holds the chapters
 * by number, and currentChapter is the one that eviction and layout leave in place. Stage bases,
 * coins and friend icons are borrowed from pools that OnStart creates, so OnStart has to finish
 * first. State is looked up again after waits, because chapters can be released meanwhile.
 */
#include "world/map/LobbyWorldMap.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/master/GlobalMaster.h"
#include "app/play/UserData.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "rules/map/MapInfo.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/chapters/ChapterLayout.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"

namespace tavor {

namespace {

constexpr int kStageBasePoolSize = 20;
constexpr int kLobbyCoinPoolSize = 20;
constexpr int kFriendIconPoolSize = 5;
// Passed to openErrorBox when a set-up runs out of time; a set-up that faults has opened its own
// box.
constexpr std::int32_t kChapterSetUpFaultCode = 9999;

// A missing chapter or rect counts as zero width, so it takes no room in the layout sums of
// ResetChapterPos.
float ChapterWidth(LobbyChapter* chapter) {
    engine::RectTransform* rect = chapter ? chapter->RectTransform() : nullptr;
    return rect ? rect->sizeDelta.x : 0.0f;
}

// Frees `obj` back into the pool parent with scale 1 unless it is there.
void ParkUnder(engine::GameObject* obj, engine::Transform* parent) {
    if (!obj || !parent || obj->transform().parent() == parent) return;
    obj->transform().SetParent(parent);
    obj->transform().localScale = {1, 1, 1};
}

}  // namespace

// ---- Start-up ----

engine::Task LobbyWorldMap::OnStart(LobbyWorld* lobbyWorld) {
    world = lobbyWorld;
    tweener = GetComponent<engine::TweenPosition>();
    // A tweener added here starts disabled, so it does not move the map before PlayTweener has
    // filled in its range and curve.
    if (!tweener) {
        tweener = gameObject().AddComponent<engine::TweenPosition>();
        tweener->SetEnabled(false);
    }
    dragging = GetComponent<LobbyWorldMapDragging>();
    if (!dragging) dragging = gameObject().AddComponent<LobbyWorldMapDragging>();
    dragging->worldMap = this;
    // The component may already have been on the object, so its drag state is cleared instead of
    // being taken as fresh.
    dragging->dragStarted = false;
    dragging->softDragValue = 0;

    if (character) {
        auto start = character->OnStart(this);
        co_await start;
    }
    co_await engine::NextFrame();

    // These calls return pools that may still be filling. All three are started before the wait
    // below, so they can fill side by side.
    stageBasePool = Pool<LobbyStageBase>::CreatePoolAsync(stageBaseTemplate, objectPoolTr, kStageBasePoolSize);
    lobbyCoinPool = Pool<LobbyCoin>::CreatePoolAsync(coinTemplate, objectPoolTr, kLobbyCoinPoolSize);
    friendIconPool = Pool<LobbyFriends>::CreatePoolAsync(friendIconTemplate, objectPoolTr, kFriendIconPoolSize);

    if (_services && _services->friendLinkChanged) {
        // The handler captures a bare this, so the subscription must not outlast the view;
        // OnDisable disposes of it. Only a change to linked reloads the friends, and the old icons
        // go back to the pool before the new list is requested.
        _linkSubscription.value = _services->friendLinkChanged->SubscribeChanges([this](const bool& linked) {
            if (!linked || !currentChapter) return;
            currentChapter->ReturnAllFriendIcon();
            GetFriendsStageList(currentChapter->ChapterNumber());
        });
    }

    auto filled = engine::WaitUntil([this] {
        return stageBasePool->Initialized() && lobbyCoinPool->Initialized() && friendIconPool->Initialized();
    });
    co_await filled;
    CreateStageBaseEffect();
}

void LobbyWorldMap::OnDisable() { _linkSubscription.value.Dispose(); }

// Copied pointers would still name the source's objects, so they are passed through the copy map
// here. A new field that points into the copied tree needs its own line.
void LobbyWorldMap::OnCopied(const engine::CopyMap& map) {
    canvas = Remap(map, canvas);
    chapterParentTr = Remap(map, chapterParentTr);
    crossroadRewardBoxParent = Remap(map, crossroadRewardBoxParent);
    cloudParentTr = Remap(map, cloudParentTr);
    objectPoolTr = Remap(map, objectPoolTr);
    stageBaseTemplate = Remap(map, stageBaseTemplate);
    stageBaseEffectNormalTemplate = Remap(map, stageBaseEffectNormalTemplate);
    _stageBaseEffect_Normal = Remap(map, _stageBaseEffect_Normal);
    stageBaseEffectCrossroadTemplate = Remap(map, stageBaseEffectCrossroadTemplate);
    _stageBaseEffect_Crossroad = Remap(map, _stageBaseEffect_Crossroad);
    stageBaseCurrentTemplate = Remap(map, stageBaseCurrentTemplate);
    _stageBaseCurrent_Normal = Remap(map, _stageBaseCurrent_Normal);
    character = Remap(map, character);
    friendIconTemplate = Remap(map, friendIconTemplate);
    friendIconParent = Remap(map, friendIconParent);
    coinTemplate = Remap(map, coinTemplate);
    world = Remap(map, world);
    tweener = Remap(map, tweener);
    dragging = Remap(map, dragging);
    // Chapters are made at run time; a copy starts without them.
    dicChapter.clear();
    // The pointer would otherwise name a chapter of the source, which dicChapter no longer lists
    // here.
    currentChapter = nullptr;
}

// ---- Chapters ----

std::int32_t LobbyWorldMap::LastChapterNumber() const {
    // The override is set by CoLoadChapter when the configured number has no entry in the chapter
    // table, and wins from then on. Without services or base data the answer is 0.
    if (_lastChapterOverride) return *_lastChapterOverride;
    if (!_services) return 0;
    const auto& data = _services->master->MasterData();
    return data.has_drquillobasedata() ? data.drquillobasedata().game().lastchapternumber() : 0;
}

// On a failed load or set-up this returns early and leaves currentChapter as it was, so a caller
// must read currentChapter instead of assuming the requested chapter is shown. The old chapter's
// friend icons have gone back to the pool by then.
engine::Task LobbyWorldMap::SetChapter(std::int32_t chapter) {
    if (currentChapter) currentChapter->ReturnAllFriendIcon();
    if (!dicChapter.contains(chapter)) {
        // Keeps at most the current chapter beside the new one. With 3 and 4 held and 4 current, a
        // request for 5 releases 3 and ends with 4 and 5. With a single chapter held, nothing is
        // released.
        if (dicChapter.size() > 1) DeleteDisusedChapter();
        bool succeeded = false;
        // The lambda writes to succeeded by reference. That works because the load is awaited
        // here, so the local outlives the callback.
        auto load = CoLoadChapter(chapter, [this, chapter, &succeeded](LoadedChapter loaded) {
            OnChapterTemplate(chapter, std::move(loaded), succeeded);
        });
        co_await load;
        if (!succeeded) co_return;
        // OnChapterTemplate only starts the set-up task; the chapter counts as placed once that
        // task has entered it in dicChapter.
        auto placed = engine::WaitUntil([this, chapter] { return dicChapter.contains(chapter); });
        co_await placed;
        auto ready = std::make_shared<bool>(false);
        auto setUp = CoWaitChapterSetUp(chapter, ready);
        co_await setUp;
        if (!*ready) co_return;
    }
    SetChapterData(chapter);
    GetFriendsStageList(chapter);
}

LobbyChapter* LobbyWorldMap::GetChapter(std::int32_t chapter) const {
    auto it = dicChapter.find(chapter);
    return it == dicChapter.end() ? nullptr : it->second;
}

// Returns without calling the callback when there are no services or the chapter is not in the
// table; SetChapter then sees succeeded still false. Otherwise the callback runs once, after the
// loader has answered.
engine::Task LobbyWorldMap::CoLoadChapter(std::int32_t chapter, std::function<void(LoadedChapter)> callback) {
    if (!_services) co_return;
    SingleGameInfo& info = *_services->singleGameInfo;
    auto entry = info.chapterInfo.find(chapter);
    if (entry == info.chapterInfo.end()) co_return;
    std::int32_t worldIndex = entry->second.worldindex();

    _services->master->CheckLastChapterNumber();
    const std::int32_t last = LastChapterNumber();
    auto lastEntry = info.chapterInfo.find(last);
    if (lastEntry != info.chapterInfo.end()) {
        // Past the last chapter, one of the final two is loaded instead. With last 10, a request
        // for 13 gives 10 - 1 = 9 and one for 12 gives 10 - 0 = 10. Only the asset changes: the
        // callback captured the requested number, so the chapter is still registered as 13.
        if (last < chapter) {
            chapter = last - chapter % 2;
            worldIndex = std::min(worldIndex, lastEntry->second.worldindex());
        }
    } else {
        const auto count = static_cast<std::int32_t>(info.chapterInfo.size());
        engine::Debug::LogError("last chapter number is bigger than the total count of chapters. last chapter:" +
                                std::to_string(last) + " chapter count:" + std::to_string(count));
        // Takes effect at the next LastChapterNumber call; this load goes on with the requested
        // chapter.
        _lastChapterOverride = count;
    }
    // The substitution above can reach zero: with last 1, a request for 3 gives 1 - 1 = 0. World
    // 1, chapter 1 is loaded then.
    if (worldIndex < 1 || chapter < 1) {
        engine::Debug::LogError("world or chapter index must be over 1. world:" + std::to_string(worldIndex) +
                                " chapter:" + std::to_string(chapter));
        worldIndex = 1;
        chapter = 1;
    }
    const std::string bundle = "worldmap.world" + std::to_string(worldIndex);
    const std::string asset = "chapter" + std::to_string(chapter);

    // An indicator that was already on belongs to someone else, so it is hidden at the end only if
    // this call turned it on.
    const bool shownBefore = _services->indicator.IsShown();
    if (!shownBefore) _services->indicator.Show(INDICATOR_TYPE::MINI);
    // The answer may come after the view is gone; it only fills this slot.
    auto answer = std::make_shared<std::optional<LoadedChapter>>();
    _services->loadChapter(bundle, asset, [answer](LoadedChapter loaded) { *answer = std::move(loaded); });
    // This wait has no time limit, so the loader has to answer on failure too. An answer without a
    // chapterTemplate is what OnChapterTemplate logs as a failed load.
    auto arrived = engine::WaitUntil([answer] { return answer->has_value(); });
    co_await arrived;
    callback(std::move(**answer));
    if (!shownBefore && _services) _services->indicator.Hide();
}

// Each early return leaves succeeded false, which makes SetChapter stop. It turns true only after
// the chapter is built and its set-up task has started, not when that set-up is complete.
void LobbyWorldMap::OnChapterTemplate(std::int32_t chapter, LoadedChapter loaded, bool& succeeded) {
    if (!loaded.chapterTemplate) {
        engine::Debug::LogError("world map: chapter " + std::to_string(chapter) + " did not load");
        return;
    }
    std::string error;
    std::optional<ChapterLayout> layout = ChapterLayout::Parse(loaded.layoutText, &error);
    if (!layout) {
        engine::Debug::LogError("world map: chapter " + std::to_string(chapter) + " layout: " + error);
        return;
    }
    LobbyChapter* made = BuildChapter(loaded.chapterTemplate, *layout, chapterParentTr);
    if (!made) return;
    if (_services) made->SetServices(_services->chapter);
    if (world) world->worldResources[chapter] = loaded.chapterTemplate;
    // The handle is kept so that ReleaseChapter can stop a set-up that is still running before it
    // destroys the chapter.
    _chapterSetUps.value[chapter] = StartTask(CoOnGetChapter(made, chapter));
    succeeded = true;
}

// The chapter must be in dicChapter before ResetChapterPos, whose loop places only what that map
// holds. The entry is also what SetChapter waits for. Init comes last and may span many frames,
// while CoWaitChapterSetUp watches for its outcome.
engine::Task LobbyWorldMap::CoOnGetChapter(LobbyChapter* chapter, std::int32_t number) {
    chapter->InitRange(canvas);
    dicChapter[number] = chapter;
    ResetChapterPos(chapter, true);
    auto init = chapter->Init(world, number, canvas);
    co_await init;
}

engine::Task LobbyWorldMap::CoWaitChapterSetUp(std::int32_t number, std::shared_ptr<bool> ready) {
    // Unscaled time keeps the limit running even when the game's time scale is zero.
    const double start = engine::Engine::Instance().time().unscaledTime();
    // The chapter is looked up by number on each check instead of being held by pointer, because
    // ReleaseChapter may destroy it during the wait. The wait ends on removal, completion, a fault
    // or the time limit, and the code below tells these apart in that order.
    auto ended = engine::WaitUntil([this, number, start] {
        auto it = dicChapter.find(number);
        return it == dicChapter.end() || it->second->IsInitComplete() || it->second->HasInitFault() ||
               engine::Engine::Instance().time().unscaledTime() - start >= kChapterSetUpSeconds;
    });
    co_await ended;
    auto it = dicChapter.find(number);
    // Released meanwhile by another load: nothing is left to show.
    if (it == dicChapter.end()) co_return;
    if (it->second->IsInitComplete()) {
        *ready = true;
        co_return;
    }
    if (it->second->HasInitFault()) {
        // The chapter has opened its error box already.
        engine::Debug::LogError("world map: chapter " + std::to_string(number) + " not shown: its set-up failed");
    } else {
        engine::Debug::LogError("world map: chapter " + std::to_string(number) + " not set up after " +
                                std::to_string(static_cast<int>(kChapterSetUpSeconds)) + " s");
        if (_services && _services->chapter.openErrorBox) _services->chapter.openErrorBox(kChapterSetUpFaultCode);
    }
    // Never shown, so a later visit loads it afresh.
    if (it->second != currentChapter) ReleaseChapter(number);
}

// Makes an already loaded chapter the current one. It does nothing if the number is not in
// dicChapter, so loading has to come first.
void LobbyWorldMap::SetChapterData(std::int32_t chapter) {
    LobbyChapter* shown = GetChapter(chapter);
    if (!shown || !_services) return;
    SingleGameInfo& info = *_services->singleGameInfo;
    if (character) {
        // Compared by identity: a released chapter's pointer is stale.
        const bool held = std::any_of(dicChapter.begin(), dicChapter.end(),
                                      [this](const auto& e) { return e.second == character->Chapter(); });
        if (!held) character->SetChapter(nullptr);
        // Without a user stage the player is taken to be in chapter 1. The character is attached
        // only when that chapter is the one being shown and it has no chapter yet.
        const std::int32_t userChapter =
            info.userStage && info.userStage->mapInfo ? info.userStage->mapInfo->chapterNumber : 1;
        if (chapter == userChapter && !character->Chapter()) character->SetChapter(shown);
    }
    shown->Show(true);
    shown->PlayCleanStateAnimation();
    // Until this line the previous chapter is the one that ResetChapterPos holds in place and
    // ReleaseChapter refuses to free. Afterwards it stays in dicChapter until a later load evicts
    // it.
    currentChapter = shown;
    engine::Debug::Log("world map: chapter " + std::to_string(chapter) + " shown");
}

float LobbyWorldMap::MapWidth() {
    engine::RectTransform* rect = RectTransform();
    return rect ? rect->sizeDelta.x : 0.0f;
}

void LobbyWorldMap::SetMapWidth(float width) {
    engine::RectTransform* rect = RectTransform();
    if (!rect) rect = gameObject().AddComponent<engine::RectTransform>();
    rect->sizeDelta.x = width;
}

// Lays the chapters edge to edge, centred on the map's origin, then shifts the map so that the
// current chapter stays where it was. The chapter must already be in dicChapter when adding and
// already out of it when removing, since the loop places what the map holds while the width
// changes by this chapter.
void LobbyWorldMap::ResetChapterPos(LobbyChapter* chapter, bool adding) {
    const float width = ChapterWidth(chapter);
    if (!currentChapter) {
        if (!adding) {
            SetMapWidth(MapWidth() - width);
            return;
        }
        // With no current chapter there is nothing to hold in place, so the new one sits at the
        // origin, the map moves to its startXPos, and the width is set outright instead of added.
        chapter->transform().localPosition = {};
        transform().localPosition = {chapter->startXPos, 0, 0};
        SetMapWidth(width);
        return;
    }
    SetMapWidth(adding ? MapWidth() + width : MapWidth() - width);
    const engine::Vector3 p0 = currentChapter->transform().position();
    // Placement runs from the left edge, stepping half a width to each centre and half past it.
    // Widths 1000 and 600 make a map of 1600: x starts at -800, the centres land at -300 and 500,
    // and x ends at 800.
    float x = -MapWidth() / 2;
    for (auto& [number, placed] : dicChapter) {
        const float w = ChapterWidth(placed);
        x += w / 2;
        placed->transform().localPosition = {x, 0, 0};
        x += w / 2;
    }
    // d is how far the new layout moved the current chapter. If it went from 0 to -300, d is -300
    // and the map moves by +300, which brings the chapter back. The character, cloud and boxes
    // were not placed by the loop, so they take d to cancel the map's shift.
    const engine::Vector3 d = currentChapter->transform().position() - p0;
    transform().localPosition = transform().localPosition - d;
    if (character) character->transform().localPosition = character->transform().localPosition + d;
    if (engine::GameObject* cloud = currentChapter->Cloud())
        cloud->transform().localPosition = cloud->transform().localPosition + d;
    for (engine::GameObject* box : currentChapter->TwowayBoxes()) {
        if (box) box->transform().localPosition = box->transform().localPosition + d;
    }
}

void LobbyWorldMap::DeleteDisusedChapter() {
    // Numbers are collected first because ReleaseChapter erases from dicChapter, which must not
    // happen while the loop iterates over it.
    std::vector<std::int32_t> disused;
    for (const auto& [number, chapter] : dicChapter) {
        if (chapter != currentChapter) disused.push_back(number);
    }
    for (std::int32_t number : disused) ReleaseChapter(number);
    MemCleanUnusedAssets();
}

// Ignores unknown numbers and the current chapter. Pooled objects are handed back before the
// chapter object is destroyed, and pointers to the chapter held by the character are cleared.
void LobbyWorldMap::ReleaseChapter(std::int32_t number) {
    auto it = dicChapter.find(number);
    if (it == dicChapter.end() || it->second == currentChapter) return;
    LobbyChapter* chapter = it->second;
    // Erased before ResetChapterPos so that the remaining chapters close the gap. From here on
    // only the local pointer reaches the chapter.
    dicChapter.erase(it);
    // A set-up given up may still wait on the chapter's castle.
    if (auto setUp = _chapterSetUps.value.find(number); setUp != _chapterSetUps.value.end()) {
        // The task uses the chapter by pointer, so it is stopped before that object is destroyed.
        StopTask(setUp->second);
        _chapterSetUps.value.erase(setUp);
    }
    ResetChapterPos(chapter, false);
    chapter->ReturnAllFriendIcon();
    // Stage bases belong to the pool and have to leave the chapter before it is destroyed.
    // Sub-bases are covered one level deep, and null entries are accepted by ReturnStageBase.
    for (LobbyChapter::BaseData& base : chapter->baseData) {
        ReturnStageBase(base.stageBase);
        base.stageBase = nullptr;
        for (LobbyChapter::BaseData& sub : base.subBase) {
            ReturnStageBase(sub.stageBase);
            sub.stageBase = nullptr;
        }
    }
    chapter->ReturnAllCoin();
    chapter->DestroyCrossroadRewardBoxes();
    if (engine::GameObject* cloud = chapter->Cloud()) {
        engine::Engine::Instance().Destroy(cloud);
        chapter->SetCloud(nullptr);
    }
    if (character && character->Chapter() == chapter) character->SetChapter(nullptr);
    engine::Engine::Instance().Destroy(&chapter->gameObject());
    if (world) world->worldResources.erase(number);
    MemCleanUnusedAssets();
}

void LobbyWorldMap::MemCleanUnusedAssets() {
    if (_services && _services->memCleanUnusedAssets) _services->memCleanUnusedAssets();
}

// ---- Focus ----

SingleGameInfo::StagePtr LobbyWorldMap::CheckUserStage() const {
    // Chooses between the highest stage and the one after it. The result can be null, when there
    // are no services or the chosen stage has no data.
    if (!_services) return nullptr;
    const SingleGameInfo& info = *_services->singleGameInfo;
    const SingleGameInfo::StagePtr& highest = info.highestStage;
    if (!highest || !highest->mapInfo) return highest;
    std::shared_ptr<const MapInfo> next;
    if (!highest->mapInfo->nextId.empty()) next = _services->master->GetMapInfo(highest->mapInfo->nextId.front());
    // The highest stage is kept when no next map exists, when the highest stage has just changed,
    // or when the last stage is cleared.
    if (!next || info.highestStageChanged || info.IsLastStageCleared()) return highest;
    SingleGameInfo::StagePtr nextStage = info.GetStageData(next->id);
    if (next->worldIndex == highest->mapInfo->worldIndex) return nextStage;
    auto world = info.worldInfo.find(highest->mapInfo->worldIndex);
    if (world != info.worldInfo.end() && world->second.open()) return nextStage;
    if (info.IsClearedChapter(highest->mapInfo->chapterNumber)) return highest;
    return nextStage;
}

engine::Task LobbyWorldMap::SetMyFocus() {
    if (!_services) co_return;
    SingleGameInfo& info = *_services->singleGameInfo;
    // A null answer leaves the stored userStage untouched.
    if (SingleGameInfo::StagePtr user = CheckUserStage()) info.userStage = user;
    std::shared_ptr<const MapInfo> lastPlayed = info.selectedMapInfo;
    // A bonus or tutorial map is not used as a focus target; the map of the user's stage takes its
    // place, or none if there is no such stage.
    if (lastPlayed && (lastPlayed->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE ||
                       lastPlayed->mapType == proto::GAME_MAP_TYPE_TUTORIAL)) {
        lastPlayed = info.userStage ? info.userStage->mapInfo : nullptr;
    }
    engine::Transform* anchor = nullptr;
    if (info.stagePlayed && lastPlayed) {
        auto show = SetChapter(lastPlayed->chapterNumber);
        co_await show;
        if (currentChapter) {
            // A hidden stage has its own node on the chapter, while other stages are found through
            // their base data. If the lookup finds nothing, anchor stays null and the focus falls
            // back to the character.
            if (lastPlayed->mapType == proto::GAME_MAP_TYPE_HIDDEN_STAGE) {
                if (LobbyHiddenStageBase* hidden = currentChapter->HiddenStageBase()) anchor = &hidden->transform();
            } else if (SingleGameInfo::StagePtr stage = info.GetStageData(lastPlayed->id)) {
                if (LobbyChapter::BaseData* base = currentChapter->GetBaseData(stage.get())) anchor = base->baseTr;
            }
        }
    } else {
        const std::int32_t chapter =
            info.userStage && info.userStage->mapInfo ? info.userStage->mapInfo->chapterNumber : 1;
        auto show = SetChapter(chapter);
        co_await show;
    }
    // Runs after SetChapter because showing a chapter is what may attach the character to it. It
    // also precedes SetFocus, which may use the character's transform.
    if (character) character->SetCharacterPos();
    if (!dragging) co_return;
    if (anchor) {
        dragging->SetFocus(anchor);
    } else if (character) {
        dragging->SetFocus(&character->transform());
    }
}

// ---- Drag ----

bool LobbyWorldMap::EnableDrag() const { return dragging && dragging->EnableDrag(); }

void LobbyWorldMap::SetEnableDrag(bool value) {
    if (dragging) dragging->SetEnableDrag(value);
}

void LobbyWorldMap::RefreshMyPosButton() {
    if (!currentChapter || !_services) return;
    const SingleGameInfo& info = *_services->singleGameInfo;
    const std::int32_t user =
        info.userStage && info.userStage->mapInfo ? info.userStage->mapInfo->chapterNumber : 1;
    bool show = false;
    bool left = false;
    if (user != currentChapter->ChapterNumber()) {
        show = true;
        left = user < currentChapter->ChapterNumber();
    } else {
        if (!character || !world || !world->worldCam) return;
        const float vx = world->worldCam->WorldToViewportPoint(character->transform().position()).x;
        show = vx > 1 || vx < 0;
        left = vx < 0;
    }
    // The hook replaces the call on world when it is set, so only one of them receives the result.
    if (_services && _services->showMyPosButton) {
        _services->showMyPosButton(show, left);
    } else if (world) {
        world->ShowMyPosButton(show, left);
    }
}

void LobbyWorldMap::PlayTweener(engine::TweenStyle style, engine::Vector3 from, engine::Vector3 to, float duration,
                                const engine::AnimationCurve& easing) {
    if (!tweener) return;
    tweener->style = style;
    tweener->duration = duration;
    tweener->from = from;
    tweener->to = to;
    tweener->curve = easing;
    // The rewind comes after the fields are filled, so the run starts from the new range instead
    // of the previous one.
    tweener->ResetToBeginning();
    tweener->PlayForward();
}

// ---- Shared effects ----

void LobbyWorldMap::CreateStageBaseEffect() {
    // A missing template gives null, and the matching effect member then keeps its value. Copies
    // start out under the pool parent, where the Return methods park them again.
    auto copy = [this](engine::GameObject* source) -> engine::GameObject* {
        return source ? engine::Instantiate(*source, objectPoolTr) : nullptr;
    };
    if (engine::GameObject* normal = copy(stageBaseEffectNormalTemplate))
        _stageBaseEffect_Normal = normal->GetComponent<engine::Animator>();
    if (engine::GameObject* crossroad = copy(stageBaseEffectCrossroadTemplate))
        _stageBaseEffect_Crossroad = crossroad->GetComponent<engine::Animator>();
    _stageBaseCurrent_Normal = copy(stageBaseCurrentTemplate);
}

// One instance of each effect serves the whole map, so bases of the same kind share it. Sub-stages
// get the crossroad effect and no current image. A base without stage data or map info is left
// alone.
void LobbyWorldMap::SetStageBaseEffect(LobbyStageBase* stageBase) {
    if (!stageBase || !stageBase->StageData() || !stageBase->StageData()->mapInfo) return;
    if (SingleGameInfo::IsSubStage(*stageBase->StageData()->mapInfo)) {
        stageBase->SetBaseEffectObject(_stageBaseEffect_Crossroad, nullptr);
    } else {
        stageBase->SetBaseEffectObject(_stageBaseEffect_Normal, _stageBaseCurrent_Normal);
    }
}

void LobbyWorldMap::ReturnNormalStageBaseEffect() {
    // The animator is tested here because its gameObject is reached through it; ParkUnder handles
    // a null object itself.
    if (_stageBaseEffect_Normal) ParkUnder(&_stageBaseEffect_Normal->gameObject(), objectPoolTr);
    ParkUnder(_stageBaseCurrent_Normal, objectPoolTr);
}

void LobbyWorldMap::ReturnCrossroadStageBaseEffect() {
    if (_stageBaseEffect_Crossroad) ParkUnder(&_stageBaseEffect_Crossroad->gameObject(), objectPoolTr);
}

// ---- Pools ----

namespace {

// Returns null if OnStart has not created the pool yet or the pool has no item to give, so callers
// must test the result. The item is marked as in use before it is handed out.
template <class T>
T* PopFrom(OwnedPool<T>& pool) {
    if (!pool) return nullptr;
    T* item = pool->GetNext();
    if (item) item->SetIsUsing(true);
    return item;
}

// Accepts null, so callers can return a slot without testing it. Clearing the flag gives the item
// up, and reparenting takes it out of the chapter so that it survives the chapter's destruction.
template <class T>
void ReturnTo(T* item, engine::Transform* parent) {
    if (!item) return;
    item->SetIsUsing(false);
    if (parent) item->transform().SetParent(parent);
}

}  // namespace

LobbyStageBase* LobbyWorldMap::PopEmptyStageBase() { return PopFrom(stageBasePool); }

void LobbyWorldMap::ReturnStageBase(LobbyStageBase* stageBase) { ReturnTo(stageBase, objectPoolTr); }

LobbyCoin* LobbyWorldMap::PopEmptyLobbyCoin() { return PopFrom(lobbyCoinPool); }

void LobbyWorldMap::ReturnLobbyCoin(LobbyCoin* coin) { ReturnTo(coin, objectPoolTr); }

LobbyFriends* LobbyWorldMap::PopEmptyFriendIcon() { return PopFrom(friendIconPool); }

void LobbyWorldMap::ReturnFriendIcon(LobbyFriends* icon) { ReturnTo(icon, objectPoolTr); }

// ---- Friends ----

void LobbyWorldMap::GetFriendsStageList(std::int32_t chapter) {
    if (!_services) return;
    const SingleGameInfo& info = *_services->singleGameInfo;
    auto entry = info.chapterInfo.find(chapter);
    if (entry == info.chapterInfo.end() || !_services->loadFriendsStageList) return;
    // The answer may come after the view is gone.
    engine::Ref<LobbyWorldMap> self(this);
    // The request is made per world, so the answer can hold friends from other chapters;
    // CreateFriendStageData narrows it to this one. On an error or an inactive map the answer is
    // dropped and the present icons stay.
    _services->loadFriendsStageList(
        entry->second.worldindex(), [self, chapter](const Error& error, const std::vector<FriendStageInfo>* list) {
            LobbyWorldMap* map = self.Get();
            if (!map || error.Type() != proto::NONE || !map->gameObject().activeInHierarchy()) return;
            // Success without a list still takes the icons back.
            map->StartTask(map->SetFriendsIcon(chapter, list ? *list : std::vector<FriendStageInfo>{}));
        });
}

// Groups the friends standing on the same stage. An empty optional means that services, list or
// chapter stages are missing, while an empty vector means that no friend qualified.
std::optional<std::vector<LobbyChapter::FriendGroup>> LobbyWorldMap::CreateFriendStageData(
    std::int32_t chapter, const std::vector<FriendStageInfo>* list) const {
    if (!_services) return std::nullopt;
    const SingleGameInfo& info = *_services->singleGameInfo;
    auto stages = info.chapterStage.find(chapter);
    if (!list || stages == info.chapterStage.end()) return std::nullopt;
    const bool zinnet = _services->account.IsSnsLoggedIn(SnsType::ZINNET);
    const bool facebook = _services->account.IsSnsLoggedIn(SnsType::FACEBOOK);
    std::vector<LobbyChapter::FriendGroup> groups;
    for (const FriendStageInfo& f : *list) {
        // Friends who come from a network the player is not signed in to are left out.
        if (f.friendship == FriendshipType::ZINNET && !zinnet) continue;
        if (f.friendship == FriendshipType::FACEBOOK && !facebook) continue;
        SingleGameInfo::StagePtr stage = info.GetStageData(f.stage, 0, proto::GAME_MAP_TYPE_STAGE);
        if (!stage || std::find(stages->second.begin(), stages->second.end(), stage) == stages->second.end())
            continue;
        // Three friends on stages 12, 12 and 14 give two groups, with two members and one. Groups
        // keep the order in which their stages first appear in the list.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const LobbyChapter::FriendGroup& g) { return g.stage == stage.get(); });
        if (group == groups.end()) {
            LobbyChapter::FriendGroup made;
            made.stage = stage.get();
            groups.push_back(std::move(made));
            // push_back may have moved the elements, so the iterator is taken again.
            group = groups.end() - 1;
        }
        group->friendUserNos.push_back(f.userNo);
        group->friends.push_back(f);
    }
    return groups;
}

// The list is taken by value because the task runs on past a frame, when the loader's own list may
// be gone.
engine::Task LobbyWorldMap::SetFriendsIcon(std::int32_t chapter, std::vector<FriendStageInfo> list) {
    if (currentChapter) currentChapter->ReturnAllFriendIcon();
    if (list.empty() || !dicChapter.contains(chapter)) co_return;
    std::optional<std::vector<LobbyChapter::FriendGroup>> groups = CreateFriendStageData(chapter, &list);
    if (!groups) co_return;
    std::vector<LobbyFriends*> icons;
    // One icon is requested per group. Pops that return null are skipped, so icons can be shorter
    // than groups.
    for (std::size_t i = 0; i < groups->size(); ++i) {
        if (LobbyFriends* icon = PopEmptyFriendIcon()) icons.push_back(icon);
    }
    co_await engine::NextFrame();
    // Looked up again because the chapter may have been released during the frame.
    if (LobbyChapter* target = GetChapter(chapter)) target->SettingFriendIcon(*groups, icons);
}

// ---- Lobby ----

void LobbyWorldMap::BlockInput(bool value, bool force) {
    if (world) world->BlockInput(value, force);
}

void LobbyWorldMap::OpenLastChapterNotice() {
    // The message hook is captured by copy, so open does not depend on this view if the update
    // check calls it later. With no update hook, the notice opens at once.
    auto open = [box = _services ? _services->openMessageBox : nullptr] {
        if (box) box("Scene_Lobby", "World_Wait_Title", "World_Wait_Msg1");
    };
    if (_services && _services->updateChapterDataIfAvailable) {
        _services->updateChapterDataIfAvailable(open);
    } else {
        open();
    }
}

void LobbyWorldMap::PlayWorldBGM(bool /*playFromBeginning*/) {
    if (_services) _services->sounds.Play(SOUND_LOBBY::BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
}

void LobbyWorldMap::Update() {
    // The button is recomputed only in frames where the drag component's OnUpdate returns true.
    if (dragging && dragging->OnUpdate()) RefreshMyPosButton();
}

}  // namespace tavor
