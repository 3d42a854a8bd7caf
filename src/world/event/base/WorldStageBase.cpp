/*
 * Drives one stage node through its life: set up from a stage, tapped, and refreshed after a play.
 * `Initialize` stores the world, chapter and stage and places the node, then
 * `InitializeStageState` derives the visuals from the stored stage. `CoUpdateStage` compares the
 * old stage with the new one before replacing it, redraws through the same `InitializeStageState`,
 * and plays effects only for what was gained. A newly cleared stage may also raise its chapter's
 * clean level, after the node's own effect has finished.
 */
#include "world/event/base/WorldStageBase.h"

#include <string>

#include "app/master/GlobalMaster.h"
#include "engine/Engine.h"
#include "world/event/base/PlayableCharacterController.h"
#include "world/event/base/WorldBase.h"
#include "world/event/base/WorldChapter.h"

namespace tavor {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Gives null for an index outside the list, so a difficulty without a colour or sprite leaves the
// current look in place. With two entries, indexes 0 and 1 resolve and 2 gives null.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

// Copies only the template's settings. World, chapter, stage and pointer position keep their
// defaults, so a copy has to go through `Initialize` before it shows a stage.
WorldStageBase::WorldStageBase(const WorldStageBase& other)
    : PoolableBase(other),
      engine::IPointerDownHandler(other),
      engine::IPointerUpHandler(other),
      _fontColors(other._fontColors),
      _stageNumberText(other._stageNumberText),
      _cleared(other._cleared),
      _NotCleared(other._NotCleared),
      _stageBaseRenderer(other._stageBaseRenderer),
      _stars(other._stars),
      _idleEffect(other._idleEffect),
      _activeEffect(other._activeEffect),
      _changeEffect(other._changeEffect),
      _starsEffect(other._starsEffect),
      _playableCharacterController(other._playableCharacterController) {}

// After the copy the references still name the template's objects; remapping turns them to the
// matching objects of the clone. The colours and sprites are held by value and need no remapping.
void WorldStageBase::OnCopied(const engine::CopyMap& map) {
    PoolableBase::OnCopied(map);
    _stageNumberText = Remap(map, _stageNumberText);
    _stageBaseRenderer = Remap(map, _stageBaseRenderer);
    RemapAll(map, _stars);
    _idleEffect = Remap(map, _idleEffect);
    _activeEffect = Remap(map, _activeEffect);
    _changeEffect = Remap(map, _changeEffect);
    RemapAll(map, _starsEffect);
    _playableCharacterController = Remap(map, _playableCharacterController);
}

void WorldStageBase::OnPointerDown(const engine::PointerEventData& eventData) { _clickPosition = eventData.position; }

void WorldStageBase::OnPointerUp(const engine::PointerEventData& eventData) {
    if (!_clickPosition) return;
    if (_clickPosition->x != eventData.position.x || _clickPosition->y != eventData.position.y) return;
    // Cleared before the tap is handled, so another pointer-up without a new pointer-down gives no
    // second tap.
    _clickPosition.reset();
    OnClickStage();
}

void WorldStageBase::Initialize(WorldBase* world, WorldChapter* chapter, const proto::Stage& stage,
                                engine::Transform* anchor) {
    _world = world;
    _chapter = chapter;
    _stage = stage;
    if (engine::Text* number = _stageNumberText.Get()) number->text = std::to_string(stage.mainindex());
    if (anchor != nullptr) {
        transform().SetParent(anchor);
        // Set after the parent, since these values are relative to it: zero puts the node exactly
        // on its anchor.
        transform().localPosition = {};
        transform().localEulerAngles = {};
    }
    if (PlayableCharacterController* character = _playableCharacterController.Get()) {
        // Stays 0 when there is no world, no master data or no map for the stage. The controller
        // is still initialized then, so a pooled node does not keep the previous stage's
        // character.
        std::int32_t code = 0;
        const GlobalMaster* master = world ? world->Master() : nullptr;
        if (master != nullptr) {
            if (const auto map = master->GetMapInfo(stage.mapid())) code = map->rule.playableCharacter;
        }
        character->Initialize(code);
    }
    InitializeStageState();
}

void WorldStageBase::InitializeStageState() {
    const int difficulty = static_cast<int>(_stage.difficulty());
    if (engine::Text* number = _stageNumberText.Get()) {
        if (const engine::Color* color = At(_fontColors, difficulty)) number->color = *color;
    }
    if (engine::SpriteRenderer* base = _stageBaseRenderer.Get()) {
        if (const engine::Sprite* sprite = At(_stage.clear() ? _cleared : _NotCleared, difficulty)) base->sprite = *sprite;
    }
    // Bounded by both lists, so a stage with more missions than the node has stars, or fewer,
    // stays in range. Stars beyond the mission list are left as they were.
    for (int i = 0; i < _stage.missionlist_size() && static_cast<std::size_t>(i) < _stars.size(); ++i) {
        if (engine::SpriteRenderer* star = _stars[static_cast<std::size_t>(i)].Get()) {
            star->gameObject().SetActive(_stage.missionlist(i).cleared());
        }
    }
    // Switches everything off first, as a pooled or updated node may still show effects from its
    // last use; only the world's current stage gets the idle effect back.
    SetActive(_idleEffect, false);
    SetActive(_activeEffect, false);
    SetActive(_changeEffect, false);
    for (const auto& effect : _starsEffect) SetActive(effect, false);
    const WorldBase* world = _world.Get();
    if (world != nullptr && _stage.mainindex() == world->CalculateCurrentStageMainIndex()) SetActive(_idleEffect, true);
}

engine::TaskHandle WorldStageBase::UpdateStage(const proto::Stage& stage) { return StartTask(CoUpdateStage(stage)); }

// Takes the stage by value because the coroutine outlives the call, and the caller's reference may
// be gone by the time it resumes.
engine::Task WorldStageBase::CoUpdateStage(proto::Stage stage) {
    // The gains must be worked out before `_stage` is overwritten below; afterwards there is
    // nothing left to compare with.
    const bool newlyCleared = !_stage.clear() && stage.clear();
    const bool moreStars = _stage.star() < stage.star();
    bool newMission = false;
    for (int i = 0; i < _stage.missionlist_size(); ++i) {
        const bool before = _stage.missionlist(i).cleared();
        const bool now = i < stage.missionlist_size() && stage.missionlist(i).cleared();
        if (!before && now) newMission = true;
    }
    _stage = stage;
    InitializeStageState();
    if (newlyCleared || moreStars || newMission) {
        auto effect = CoPlayClearEffect();
        co_await effect;
    }
    WorldChapter* chapter = _chapter.Get();
    if (newlyCleared && _stage.increasecleanlevel() && chapter != nullptr) {
        // Fixed once so that the animation and the final state agree: a chapter at level 2 plays
        // the cleaning to 3 and is then set to 3.
        const std::int32_t level = chapter->CleanLevel + 1;
        const engine::TaskHandle cleaning = chapter->PlayCleaningAnimation(level);
        auto& tasks = engine::Engine::Instance().tasks();
        if (tasks.IsRunning(cleaning)) {
            auto wait = engine::WaitWhile([cleaning] { return engine::Engine::Instance().tasks().IsRunning(cleaning); });
            co_await wait;
        }
        // Looked up again because the chapter may have been destroyed during the wait.
        if (WorldChapter* c = _chapter.Get()) c->SetCleanState(level);
    }
}

engine::TaskHandle WorldStageBase::Activate() { return StartTask(CoActivate()); }

engine::Task WorldStageBase::CoActivate() {
    SetActive(_idleEffect, true);
    SetActive(_activeEffect, true);
    co_await engine::NextFrame();
}

// Runs 0.8 s for the change effect, 0.3 s for each star effect and a 0.2 s tail: with three star
// effects, 1.9 s in all. `CoUpdateStage` waits for this before it starts the chapter's cleaning.
engine::Task WorldStageBase::CoPlayClearEffect() {
    SetActive(_changeEffect, true);
    co_await engine::WaitForSeconds(CHANGE_EFFECT_SECONDS);
    for (const auto& effect : _starsEffect) {
        SetActive(effect, true);
        co_await engine::WaitForSeconds(STARS_EFFECT_INTERVAL_SECONDS);
    }
    co_await engine::WaitForSeconds(CLEAR_EFFECT_TAIL_SECONDS);
    SetActive(_idleEffect, false);
}

}  // namespace tavor
