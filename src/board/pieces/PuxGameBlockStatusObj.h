#pragma once
// The overlay that draws a block's top status over the block's view; a
// pooled plain object (in use activates it, free parks and deactivates it).
// The owning block view takes one when its block gains a top status, passes
// it the hits on that status, and gives it back when the status is gone.
// The kinds of status derive from it.
//
// Threading: main thread only, inside the board's fixed step and frame work.
#include "app/EffectTypes.h"
#include "app/play/GameState.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "foundation/containers/PoolableBase.h"
#include "rules/PuxSound.h"
#include "rules/RulesProto.h"
#include "rules/records/PuxUpdateBreak.h"

namespace tavor {

class PuxGameBlockObj;
class PuxGameBoardPieces;

class PuxGameBlockStatusObj : public PoolableBase {
public:
    PuxGameBlockStatusObj() = default;
    // A copy has no owner; its parts are re-pointed at the copy's own.
    PuxGameBlockStatusObj(const PuxGameBlockStatusObj& other);

    proto::BlockStatus StatusType() const { return _statusType; }
    PuxGameBlockObj* GetBlockObj() const { return blockObj.Get(); }

    // Deactivates the overlay and tells its owner it has none.
    virtual void Clear();
    // Takes the owner's top status as its own; hung under parent at the
    // owner's world position when parent is given; the picture hidden.
    virtual void Init(PuxGameBlockObj& owner, engine::Transform* parent);
    // Shows the picture at the owner's world position.
    virtual void SetBlockStatus();
    // Hides the picture; true: the overlay is finished with this hit.
    virtual bool OnBreak(const PuxUpdateBreak::Data& data);
    // Whether a cloud covers the block now; only the cloud overlay answers
    // true (the idle effects of gimmicks and helpers hide under it).
    virtual bool IsShowCloud() const { return false; }

    // Parts from the template (each optional).
    engine::Ref<engine::GameObject> statusObj;
    engine::Ref<engine::Animator> statusAnimator;
    engine::Ref<engine::Animation> statusAnimation;

protected:
    void OnCopied(const engine::CopyMap& map) override;

    // The owner's board, or none.
    PuxGameBoardPieces* Board() const;
    // Leaves use and goes back to the status pool (through the owner's
    // board when there is one); the owner forgets it.
    void ReturnToPool();
    void PlaySound(SOUND_GAME_PUX key, SOUND_DATA_TYPE dataType) const;
    // At the owner's current main cell.
    void ShowParticleAtBlock(Effect_Particle_Type type) const;
    // The owner's board's play state; Play without a board.
    GameState PlayState() const;
    // Plays the animator state of the name, its hash computed on first use.
    void PlayAnimState(int& hash, const char* stateName, float normalizedTime = engine::Animator::kNoTime);

    // The owner's art stands still at the scale and the overlay's own clip
    // plays (the overlays that cover the block with a clip of their own).
    void StillUnderClip(engine::Vector3 scale);
    // Their hit: the picture hidden, the owner's art plays again, back to
    // the pool; finished.
    bool BreakAndResume(const PuxUpdateBreak::Data& data);

    engine::Ref<PuxGameBlockObj> blockObj;

private:
    proto::BlockStatus _statusType = proto::BLOCK_STATUS_NONE;
};

}  // namespace tavor
