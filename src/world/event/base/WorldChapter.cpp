/*
 * Fills a chapter with stage nodes from the world's pool and plays the clips that fit its clean
 * level. The set-up runs as a task over several frames and raises Initialized at its end, so
 * GetStage and the two lookups built on it may find nothing before that. ReturnStageObjects
 * releases the nodes, and has to run before a repeated set-up, which clears the map without
 * releasing them.
 */
#include "world/event/base/WorldChapter.h"

#include <utility>

#include "engine/Engine.h"
#include "foundation/containers/Pool.h"
#include "ui/widgets/render/RendererUtils.h"
#include "world/event/base/WorldBase.h"
#include "world/event/base/WorldStageBase.h"

namespace tavor {

void WorldChapter::Initialize(WorldBase* world, std::int32_t chapterNumber, const std::vector<proto::Stage>* stageList) {
    // The task outlives this call, so it gets its own copy of the list; the flag keeps a null list
    // apart from an empty one.
    StartTask(CoInitialize(world, chapterNumber, stageList ? *stageList : std::vector<proto::Stage>{}, stageList != nullptr));
}

engine::Task WorldChapter::CoInitialize(WorldBase* world, std::int32_t chapterNumber, std::vector<proto::Stage> stageList,
                                        bool hasList) {
    Initialized = false;
    ChapterNumber = chapterNumber;
    _world = world;
    _stageList = std::move(stageList);
    _worldStageMap.clear();
    if (hasList) {
        for (std::size_t i = 0; i < _stageList.size(); ++i) {
            const proto::Stage& st = _stageList[i];
            engine::Transform* anchor = i < _stageParents.size() ? _stageParents[i].Get() : nullptr;
            // Looked up anew for each entry, since the world may be destroyed during the one-frame
            // waits of this loop.
            WorldBase* owner = _world.Get();
            if (st.subindex() == 0 && anchor != nullptr && owner != nullptr && owner->StageBasePool) {
                if (WorldStageBase* node = owner->StageBasePool->GetNext()) {
                    node->Initialize(owner, this, st, anchor);
                    node->gameObject().SetActive(true);
                    node->SetIsUsing(true);
                    _worldStageMap[st.mainindex()] = node;
                    co_await engine::NextFrame();
                }
            }
            // Counts for sub-stages and for stages without an anchor too, not just for those that
            // got a node.
            if (st.increasecleanlevel()) ++CleanLevel;
        }
    }
    SetCleanState(CleanLevel);
    Initialized = true;
}

void WorldChapter::SetCleanState(std::int32_t level) {
    CleanLevel = level;
    for (const auto& animation : _worldAnimations) {
        if (WorldAnimationController* controller = animation.Get()) controller->PlayClip(level);
    }
}

engine::TaskHandle WorldChapter::PlayCleaningAnimation(std::int32_t level) { return StartTask(CoPlayCleanAnimations(level)); }

engine::Task WorldChapter::CoPlayCleanAnimations(std::int32_t level) {
    const engine::Ref<WorldAnimationController> cleaning = _cleaningAnimation;
    if (!cleaning) co_return;
    // Level 3 plays clip 2. Level 0 starts no clip, but a clip already playing is still waited
    // for.
    if (level > 0) cleaning->PlayClip(level - 1);
    // A clip ends on the engine clock; a controller destroyed meanwhile, or
    // a clip that never ends (a looping one), ends the wait.
    const double start = engine::Engine::Instance().time().realtimeSinceStartup();
    auto wait = engine::WaitWhile([cleaning, start] {
        return cleaning && cleaning->IsPlaying() &&
               engine::Engine::Instance().time().realtimeSinceStartup() - start < CleaningWaitSeconds;
    });
    co_await wait;
}

engine::Bounds WorldChapter::GetBounds() const {
    std::vector<engine::GameObject*> objects;
    for (const auto& object : _chapterBoundsObjs) {
        if (engine::GameObject* o = object.Get()) objects.push_back(o);
    }
    return RendererUtils::GetBounds(&objects);
}

engine::GameObject* WorldChapter::GetRadiusBegin() const {
    return _chapterBoundsObjs.empty() ? nullptr : _chapterBoundsObjs[0].Get();
}

engine::GameObject* WorldChapter::GetRadiusEnd() const {
    return _chapterBoundsObjs.size() < 2 ? nullptr : _chapterBoundsObjs[1].Get();
}

WorldStageBase* WorldChapter::GetStage(std::int32_t mainIndex) const {
    const auto it = _worldStageMap.find(mainIndex);
    return it == _worldStageMap.end() ? nullptr : it->second.Get();
}

WorldStageBase* WorldChapter::GetFirstStage() const {
    return _stageList.empty() ? nullptr : GetStage(_stageList.front().mainindex());
}

WorldStageBase* WorldChapter::GetLastStage() const {
    // Searches from the back for the last main stage. If that stage has no node the result is
    // null; earlier ones are not tried.
    for (auto it = _stageList.rbegin(); it != _stageList.rend(); ++it) {
        if (it->subindex() == 0) return GetStage(it->mainindex());
    }
    return nullptr;
}

// The map keeps its entries, so GetStage still finds the released nodes until the next set-up.
void WorldChapter::ReturnStageObjects() {
    for (const auto& [mainIndex, node] : _worldStageMap) {
        if (WorldStageBase* n = node.Get()) n->SetIsUsing(false);
    }
}

// Points the template's references at the copy's own objects. The world, stage list and node map
// are left out because CoInitialize fills them.
void WorldChapter::OnCopied(const engine::CopyMap& map) {
    RemapAll(map, _chapterBoundsObjs);
    RemapAll(map, _stageParents);
    RemapAll(map, _worldAnimations);
    _cleaningAnimation = Remap(map, _cleaningAnimation);
}

}  // namespace tavor
