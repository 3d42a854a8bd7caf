#pragma once
// The world controller of a 3D world: loads the chapter of the player's
// current stage (one chapter object at a time), puts the player's marker on
// the current stage's node, and after a play replays the change on the
// played stage, moves on to the next stage and, when reserved, opens the
// next stage's ready popup. The world kind (a subclass) adds its own step
// after a stage's update and its answers to drags past the world's ends.
//
// Waits are bounded: the chapter template fetch, a chapter's set-up, a
// node's update and a camera move are waited for at most `MaxWaitSeconds`
// (unscaled), and a chapter template that cannot be had ends the loading
// state (camera input back, indicator hidden) before its error box.
//
// After a play the world moves the camera and the marker on only when the
// played stage's fresh state makes another stage current (a failed play or
// a replay of an older stage leaves them where they are).
//
// The camera's and the scene's fields are read when the world starts, so a
// scene builder may set them after adding the component.
//
// Threading: main thread only. The start and the post-initialization run as
// tasks on the world's object; a node's update on the node's object, a
// chapter's set-up on the chapter's object.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/Error.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "foundation/containers/Pool.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Scenes.h"
#include "rules/map/MapInfo.h"
#include "ui/popup/PopupTypes.h"
#include "world/event/base/WorldCameraHandler.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {

class GlobalMaster;
class WorldChapter;
class WorldMyThumbnail;
class WorldStageBase;

class WorldBase : public engine::Component, public HookOwner {
public:
    static constexpr int MAX_CHAPTER_INSTANCE_COUNT = 1;
    static constexpr int INITIAL_STAGE_BASE_BUFFER_COUNT = 40;
    // Bound of every wait (unscaled seconds).
    static constexpr double MaxWaitSeconds = 30.0;
    static constexpr double NEXT_STAGE_WAIT_SECONDS = 0.5;

    struct Services {
        // Roles first; the hooks start empty. The small loading indicator,
        // on while a chapter loads.
        BusyIndicator& indicator;
        // The restart after the error box of a stage without a chapter.
        Scenes& scenes;
        // The error box of a stage without a chapter.
        Boxes& boxes;
        // The master data (map definitions, the last chapter number).
        const GlobalMaster* master = nullptr;
        // Fetches the asset `asset` of bundle `bundle` and calls back once
        // with it, or null when it cannot be had (in bounded time).
        std::function<void(const std::string& bundle, const std::string& asset,
                           std::function<void(engine::GameObject*)> onLoaded)>
            loadChapterTemplate{};
        // The play state's game mode := Single.
        std::function<void()> setSingleGameMode{};
        // The stage-ready popup for a stage, dimmed at the default depth;
        // `onClosed` with its result.
        std::function<void(const MapInfo& mapInfo, std::function<void(POPUP_RESULT_ID)> onClosed)>
            openStageReadyPopup{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("master", master)
                .Need("loadChapterTemplate", loadChapterTemplate)
                .Need("setSingleGameMode", setSingleGameMode)
                .Need("openStageReadyPopup", openStageReadyPopup);
        }
    };

    // ---- Set with the scene ----
    std::string _worldId = "world_id";
    std::int32_t _beginingMainIndex = 1;
    tavor::CameraMovementType CameraMovementType = tavor::CameraMovementType::LINEAR;
    engine::Ref<WorldCameraHandler> _worldCameraHandler;
    engine::Ref<WorldStageBase> _stageBaseTemplate;
    engine::Ref<WorldMyThumbnail> _myThumbnailTemplate;
    std::string _chapterBundleName = "template.world.chapter";
    std::string _chapterAssetName = "templatechapter";
    // Built-in chapter templates, by chapter number less one.
    std::vector<engine::Ref<engine::GameObject>> _chapterTemplates;

    // ---- State of the run ----
    std::unique_ptr<Pool<WorldStageBase>> StageBasePool;
    bool Initialized = false;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    // The services' master data; null before they are installed.
    const GlobalMaster* Master() const { return _services ? _services->master : nullptr; }
    std::string HookOwnerName() const override { return "WorldBase"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // Starts `CoInitialize` on this object.
    void Initialize(WorldStageMapPtr stageMap);
    virtual engine::Task CoInitialize(WorldStageMapPtr stageMap);

    // The world kind's step after a played stage's update; the world waits
    // for it.
    virtual engine::Task OnAfterStageUpdatedRoutine() = 0;
    virtual void OnDragRightEndOfWorld() = 0;
    virtual void OnDragLeftEndOfWorld() = 0;

    WorldCameraHandler* WorldCamera() const { return _worldCameraHandler.Get(); }
    std::int32_t CurrentStageMainIndex() const { return CalculateCurrentStageMainIndex(); }
    std::int32_t CalculateCurrentStageMainIndex() const;
    std::int32_t GetHighestClearedStageMainIndex() const;
    // Opens the restart error box when the current stage or its chapter
    // number is missing.
    std::int32_t CalculateChapterNumberToLoad();

    engine::Task CoLoadChapter(std::int32_t chapterNumber, bool focus, std::function<void(WorldChapter*)> onFinished);
    // Calls `onLoaded` once with the template or null.
    engine::Task CoFetchChapterTemplate(std::int32_t chapterNumber, std::function<void(engine::GameObject*)> onLoaded);
    void ChangeLoadingState(bool loading);

    void LocateChapterObject(WorldChapter& chapter);
    void RemoveChapterObject(std::int32_t chapterNumber);

    void InitializeMyPosition();
    WorldStageBase* FindStageBase(std::int32_t mainIndex) const;

    void OnPostInitialization(WorldChapter* chapter);
    engine::Task CoOnPostInitialized();
    engine::Task CoMoveToNextStage();

    void OpenStageReadyPopup(const proto::Stage& stage, std::function<void()> onExit);
    // The log text is logged, not shown.
    void OpenErrorPopup(const std::string& logText, std::function<void()> onClosed);

    // ---- Read by world kinds and tests ----
    const WorldStageMapPtr& StageMap() const { return _stageMap; }
    // Map stage at (main, sub), or null.
    const proto::Stage* MapStage(std::int32_t mainIndex, std::int32_t subIndex = 0) const;
    const std::map<std::int32_t, engine::Ref<WorldChapter>>& ChapterInstanceMap() const { return _chapterInstanceMap; }
    const std::map<std::int32_t, std::vector<proto::Stage>>& StageListByChapterNumber() const {
        return _stageListByChapterNumber;
    }
    WorldMyThumbnail* MyThumbnail() const { return _myThumbnail.Get(); }
    bool IsLoadingChapter() const { return _isLoadingChapter; }
    const std::optional<proto::Stage>& UpdatedStage() const { return _updatedStage; }
    engine::Transform* StageBasePoolParent() const { return _stageBasePool.Get(); }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

    // Every stage grouped by chapter number, each list by main index.
    std::map<std::int32_t, std::vector<proto::Stage>> CreateStageList() const;
    engine::Task CoCreateStageBasePool();
    // Waits until `handle` ends, at most `MaxWaitSeconds`.
    static engine::Task WaitForTask(engine::TaskHandle handle);
    // Waits until `done()` holds, at most `MaxWaitSeconds`.
    static engine::Task WaitBounded(std::function<bool()> done);
    // Hears the camera's end-of-world events (once per camera).
    void HookCamera();

    std::optional<Services> _services;

private:
    bool _isLoadingChapter = false;
    engine::Ref<WorldMyThumbnail> _myThumbnail;
    engine::Ref<engine::Transform> _chapterParent;
    engine::Ref<engine::Transform> _stageBasePool;
    std::map<std::int32_t, engine::Ref<WorldChapter>> _chapterInstanceMap;
    WorldStageMapPtr _stageMap;
    std::map<std::int32_t, std::vector<proto::Stage>> _stageListByChapterNumber;
    std::optional<proto::Stage> _updatedStage;
    engine::Subscription _rightEndEvent;
    engine::Subscription _leftEndEvent;
    engine::Ref<WorldCameraHandler> _hookedCamera;
    engine::TaskHandle _postInitialization;
};

}  // namespace tavor
