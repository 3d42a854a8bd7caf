#pragma once
// The view of one block of the rules engine and the base of every block
// view (pills, viruses, gimmicks, helpers, mission pieces). On top of the
// piece base it owns the block's art with its animation, the overlay of
// the block's top status, the pop-in of a block brought by a new line, and
// the common answer to a hit: hand it to the overlay and say whether the
// block itself broke.
//
// The art hangs under the regen holder (the base's move tween) as its first
// child. A requested stop of the art's animation waits for the late frame
// step, after the animation systems of the frame have run.
//
// Threading: main thread only: the fixed step, the frame update, the late
// frame step and tween callbacks.
#include <memory>

#include "board/pieces/PuxGameBaseObj.h"
#include "board/pieces/PuxGameBlockStatusObj.h"
#include "engine/tasks/Lifetime.h"
#include "engine/animation/Math.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TweenComponents.h"

namespace tavor {

class PuxGameBlockObj : public PuxGameBaseObj {
public:
    // Pop-ins: a regen block grows over 0.8 s, a freed virus brick over 1.2 s;
    // the block may break 0.2 s after its regen pop-in ends.
    static constexpr double kRegenPopInSeconds = 0.8;
    static constexpr double kBrickPopInSeconds = 1.2;
    static constexpr float kRegenBreakCheckDelay = 0.2f;
    static constexpr float kBreakCheckDelay = 0.5f;

    PuxGameBlockObj() = default;
    PuxGameBlockObj(const PuxGameBlockObj& other);

    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void Clear() override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    // The answer of BreakBlock; a view whose block broke leaves use (back to
    // its pool, cleared) before it answers.
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void UpdateCellData(std::int32_t updateType, std::int32_t value) override;
    void OnFixedUpdate(float deltaTime) override;
    void ShowRegenMoveTween() override;

    // Syncs the overlay with the block's top status.
    virtual void SetBlockStatus();
    virtual void StopAni();
    virtual void PlayAni();
    // Removes the block's Locked status and lets it break again.
    virtual void Unlock();
    // Extra effects of a kind; nothing here.
    virtual void RefreshEffect() {}

    void SetStopAni(bool stop, engine::Vector3 scale);
    bool IsStopAni() const { return _stopAni; }
    void PlayRegenAnimation();
    // A pooled overlay for the status, in use, under parent (when given) at
    // local position zero and scale one; none for a status without one.
    static PuxGameBlockStatusObj* GetBlockStatusObj(proto::BlockStatus status, engine::Transform* parent);

    // Parts from the template (each optional).
    engine::Ref<engine::GameObject> blockObj;
    engine::Ref<engine::Animation> blockAnimation;
    engine::Ref<engine::Animator> blockAnimator;
    engine::Ref<engine::GameObject> creationEffect;
    engine::Ref<engine::TweenScale> twsRegen;
    // The overlay of the block's top status, or none.
    engine::Ref<PuxGameBlockStatusObj> status;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    void LateUpdate() override;

    // The regen holder's transform, or this view's when there is none.
    engine::Transform& Holder() const;
    // The overlay goes back to the board and is forgotten.
    void DropStatus();
    // The hit as the view takes it (the overlay, the art) and whether the
    // block itself broke, without leaving use: kinds with a break of their
    // own (an animation, a condition on the record) build on this and leave
    // use when their break ends.
    bool BreakBlock(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult);
    // Hands the hit to the overlay; true when it is finished with it.
    bool HandHit(const PuxUpdateBreak::Data& data);
    void PopIn(engine::Vector3 from, engine::Vector3 to, double seconds, engine::Ease ease);

    bool _stopAni = false;
    engine::Vector3 _originScaleOfTransform{1, 1, 1};
    engine::Vector3 _originScaleOfAnimation{1, 1, 1};
    engine::Vector3 _originScaleOfAnimator{1, 1, 1};
    engine::Vector3 _scaleWhenAniStopped;
    proto::BlockStatus _prevBlockStatus = proto::BLOCK_STATUS_NONE;
    engine::TaskHandle _checkRegenDispose;
    float _time = 0.0f;
    // The regen slide's end is watched through one subscription for the
    // view's life (made when the view is copied or first slides), heeded
    // from a slide's start until the view is cleared.
    void WatchRegenMoveTween(engine::TweenPosition& move);
    engine::Subscription _disposeTweenMove;
    const engine::TweenPosition* _watchedRegenTween = nullptr;
    bool _regenMoveWatched = false;
    bool _initializedOnce = false;
};

}  // namespace tavor
