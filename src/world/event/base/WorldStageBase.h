#pragma once
// A stage node of a 3D world: shows one stage (its number in the colour of
// its difficulty, the cleared or uncleared base, one star per cleared
// mission, the thumbnail of the character it is played with, and the
// current, activation and change effects), takes taps, and after a play
// replays the change of its stage. Pooled by the world; the world kind
// decides what a tap does (`OnClickStage`).
//
// A tap is a pointer-up exactly at the pointer-down point; a pointer that
// moved between them is a drag.
//
// Threading: main thread only. `UpdateStage` and `Activate` start their
// tasks on the node's object.
#include <cstdint>
#include <optional>
#include <vector>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Math.h"
#include "engine/events/PointerHandlers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Text.h"
#include "foundation/containers/PoolableBase.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PlayableCharacterController;
class WorldBase;
class WorldChapter;

class WorldStageBase : public PoolableBase, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr double CHANGE_EFFECT_SECONDS = 0.8;
    static constexpr double STARS_EFFECT_INTERVAL_SECONDS = 0.3;
    static constexpr double CLEAR_EFFECT_TAIL_SECONDS = 0.2;

    WorldStageBase() = default;
    WorldStageBase(const WorldStageBase& other);

    // Set with the node template; by PlayDifficulty (Normal 0, Hard 1).
    std::vector<engine::Color> _fontColors;
    engine::Ref<engine::Text> _stageNumberText;
    std::vector<engine::Sprite> _cleared;
    std::vector<engine::Sprite> _NotCleared;
    engine::Ref<engine::SpriteRenderer> _stageBaseRenderer;
    // By mission position.
    std::vector<engine::Ref<engine::SpriteRenderer>> _stars;
    engine::Ref<engine::GameObject> _idleEffect;
    engine::Ref<engine::GameObject> _activeEffect;
    engine::Ref<engine::GameObject> _changeEffect;
    std::vector<engine::Ref<engine::GameObject>> _starsEffect;
    engine::Ref<PlayableCharacterController> _playableCharacterController;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    virtual void Initialize(WorldBase* world, WorldChapter* chapter, const proto::Stage& stage,
                            engine::Transform* anchor);
    void InitializeStageState();

    engine::TaskHandle UpdateStage(const proto::Stage& stage);
    engine::Task CoUpdateStage(proto::Stage stage);
    engine::TaskHandle Activate();
    engine::Task CoActivate();
    engine::Task CoPlayClearEffect();

    const proto::Stage& Stage() const { return _stage; }
    WorldBase* World() const { return _world.Get(); }
    WorldChapter* Chapter() const { return _chapter.Get(); }
    const std::optional<engine::Vector2>& ClickPosition() const { return _clickPosition; }

protected:
    // A tap on the node.
    virtual void OnClickStage() = 0;
    void OnCopied(const engine::CopyMap& map) override;

    std::optional<engine::Vector2> _clickPosition;
    engine::Ref<WorldBase> _world;
    engine::Ref<WorldChapter> _chapter;
    proto::Stage _stage;
};

}  // namespace tavor
