#pragma once
// One chapter object of a 3D world: a piece of scenery with anchors on which
// the stage nodes of its main stages stand, a clean level shown by its
// scenery animations, and bounds objects that tell the camera how far it
// reaches (in a turning world the first two mark where its angle range
// begins and ends).
//
// Threading: main thread only. `Initialize` starts the set-up as a task on
// the chapter's object (one node per frame).
#include <cstdint>
#include <map>
#include <vector>

#include "Common.pb.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "ui/widgets/render/WorldAnimationController.h"
#include "world/event/base/WorldProgressState.h"

namespace tavor {

class WorldBase;
class WorldStageBase;

class WorldChapter : public engine::Component {
public:
    // Bound of the wait on the cleaning animation (unscaled seconds).
    static constexpr double CleaningWaitSeconds = 20.0;

    // Set with the template.
    std::vector<engine::Ref<engine::GameObject>> _chapterBoundsObjs;
    // Anchor i holds the node of entry i of the chapter's stage list.
    std::vector<engine::Ref<engine::Transform>> _stageParents;
    std::vector<engine::Ref<WorldAnimationController>> _worldAnimations;
    engine::Ref<WorldAnimationController> _cleaningAnimation;

    // State.
    bool Initialized = false;
    std::int32_t ChapterNumber = 0;
    std::int32_t CleanLevel = 0;

    // `stageList` may be null (no nodes, clean level 0).
    void Initialize(WorldBase* world, std::int32_t chapterNumber, const std::vector<proto::Stage>* stageList);
    engine::Task CoInitialize(WorldBase* world, std::int32_t chapterNumber, std::vector<proto::Stage> stageList,
                              bool hasList);

    void SetCleanState(std::int32_t level);
    // Starts `CoPlayCleanAnimations` on this object.
    engine::TaskHandle PlayCleaningAnimation(std::int32_t level);
    engine::Task CoPlayCleanAnimations(std::int32_t level);

    // The union of the enabled renderers' bounds under the bounds objects.
    engine::Bounds GetBounds() const;
    engine::GameObject* GetRadiusBegin() const;
    engine::GameObject* GetRadiusEnd() const;

    WorldStageBase* GetStage(std::int32_t mainIndex) const;
    WorldStageBase* GetFirstStage() const;
    WorldStageBase* GetLastStage() const;
    // Gives every node back to the pool.
    void ReturnStageObjects();

    WorldBase* World() const { return _world.Get(); }
    const std::vector<proto::Stage>& StageList() const { return _stageList; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Ref<WorldBase> _world;
    std::vector<proto::Stage> _stageList;
    std::map<std::int32_t, engine::Ref<WorldStageBase>> _worldStageMap;
};

}  // namespace tavor
