#pragma once
// The pooled view of a pill block, for both the two-cell pill and the
// one-cell half left when one half breaks. It shows the half set that fits
// its block, turns with the block's rotation (mirrored for _90 and _180 so
// that each colour stays on the side the rules give it), swaps pictures
// between resting and travelling, and carries the selection frame, the ghost
// of a launcher pill, the obstructed particle, the landing effects, the
// rotation-lock and speed effects of skills and the two-halves look.
//
// Breaking one half of a two-cell pill keeps the view: the rules turn the
// block into the remaining half and the view is skinned again. The last
// half's break sends the view back to its pool.
//
// Threading: main thread only: the fixed step, the frame update, pointer
// events. The skill door is called back only from inside these calls.
#include <cstdint>
#include <functional>
#include <memory>

#include "board/pieces/PuxGameBlockObj.h"
#include "board/pieces/pill/PuxGameBlockPill.h"
#include "engine/animation/ParticleSystem.h"

namespace tavor {

class PuxGameBlockPillObj;

// What the pill views use of the skill manager.
struct PuxPillSkills {
    // Pills still to show as two single halves.
    std::int32_t changeTwoHalfPillCount = 0;
    // Splits a pill shown in the two-halves look at the end of its drag.
    std::function<void(PuxGameBlockPillObj&)> DevideTwoHalfPill;
    // Floating: any pill on the board may be picked up and moved again.
    bool isPillStateChangeSkill = false;
    // The model of the board pill picked up last while floating.
    std::weak_ptr<const PuxGameBlock> dragBlock;
    // A board pill touched while floating; absent, nothing is lifted.
    std::function<void(PuxGameBaseObj&)> ActivePillStateChange;
};

// What a pill view asks of its board while it is dragged: the launch of the
// launcher pill once its walk enters the board, and the developer no-pass
// mode. A board without it never launches from a drag.
class IPuxPillLaunchBoard {
public:
    virtual ~IPuxPillLaunchBoard() = default;
    // The launch of blockObj at pointPosition; none when it is not the
    // launcher pill.
    virtual PuxGameBaseObj* EventLaunch(PuxGameBaseObj& blockObj, Point pointPosition) = 0;
    virtual bool IsNoPassMode() const { return false; }
};

class PuxGameBlockPillObj : public PuxGameBlockObj {
public:
    // Start rotation of the two-cell landing particle of a standing pill.
    static constexpr float kStandingLandingRotation = 1.5707964f;
    // A turned two-cell pill on the board lands no sooner than this.
    static constexpr float kRotationLandingDelay = 1.0f;

    PuxGameBlockPillObj() = default;
    PuxGameBlockPillObj(const PuxGameBlockPillObj& other);

    // The skill door; absent, no skill acts on the pill.
    void SetSkills(PuxPillSkills* skills) { _skills = skills; }
    // The launching board: the one given, else the view's board when it is
    // one.
    void SetLaunchBoard(IPuxPillLaunchBoard* launchBoard) { _launchBoard = launchBoard; }
    IPuxPillLaunchBoard* LaunchBoard() const;

    // ---- Slots ----------------------------------------------------------------
    void MakeParts() override { MakeEffectParts(); }
    void Init(PuxGameBoardPieces& board, float blockWidth, float blockHeight) override;
    void SetSkin(const std::shared_ptr<PuxGameBlock>& model) override;
    bool OnBreak(const PuxUpdateBreak::Data& data, const PuxUpdateBreak& breakResult) override;
    void SetLocalRotationAndLocalScale() override;
    // The dragged pill follows the finger through the drag walk; the
    // launcher pill stays in the launcher region, showing its ghost where it
    // would enter, until the walk's target lies inside the board, and is
    // launched there.
    void SetPosition(Point dragPos) override;
    void CheckBeginDrag(Point borderPos) override;
    void OnFixedUpdate(float deltaTime) override;
    void SetDragEnd() override;
    void SetBlockMoveState(MOVE_TYPE moveType) override;

    // ---- Pill -----------------------------------------------------------------
    // The ghost of the half set that fits the block.
    void HideGhost();
    // The shown half set (none before the first skin).
    PuxGameBlockPill* ShownHalf() const;
    bool IsPillTwoShown() const;
    void StartEffectLock();
    void IdleEffectLock();
    void EndEffectLock();
    void StartEffectSpeed();
    void IdleEffectSpeed();
    void EndEffectSpeed();
    void ChangeTwoHalfPill(bool isPreviewPill, bool isCountCheck);
    // The walk's stepwise approach toward goal (see PuxDragWalk).
    Point GetEnableDragPos(Point goalPos, bool includeLaunchPos, bool eventPass);

    // Parts from the template (each optional but the half sets).
    engine::Ref<PuxGameBlockPillOne> pillOne;
    engine::Ref<PuxGameBlockPillTwo> pillTwo;
    engine::Ref<engine::GameObject> lockStartTemplate, lockIdleTemplate, lockEndTemplate;
    engine::Ref<engine::Transform> lockTr;
    engine::Ref<engine::Image> lockImg;
    engine::Ref<engine::GameObject> lockStart, lockIdle, lockEnd;
    engine::Ref<engine::GameObject> speedStartTemplate, speedIdleTemplate, speedEndTemplate;
    engine::Ref<engine::Transform> speedTr;
    engine::Ref<engine::Image> speedImg;
    engine::Ref<engine::GameObject> speedStart, speedIdle, speedEnd;
    engine::Ref<engine::GameObject> landing1, landing2;
    engine::Ref<engine::ParticleSystem> particleLanding2;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    // The obstruction watch: once per frame.
    void Update() override;

private:
    // One of the two skill effects (the lock or the speed change).
    struct EffectParts {
        engine::Ref<engine::Transform>& tr;
        engine::Ref<engine::Image>& img;
        engine::Ref<engine::GameObject>& start;
        engine::Ref<engine::GameObject>& idle;
        engine::Ref<engine::GameObject>& end;
    };
    EffectParts Lock() { return {lockTr, lockImg, lockStart, lockIdle, lockEnd}; }
    EffectParts Speed() { return {speedTr, speedImg, speedStart, speedIdle, speedEnd}; }
    void StartEffect(EffectParts parts);
    void IdleEffect(EffectParts parts);
    void EndEffect(EffectParts parts);
    static bool IsShown(const engine::Ref<engine::GameObject>& obj);
    void MakeEffectParts();
    float PillBreakAfterSpeed() const;

    PuxPillSkills* _skills = nullptr;
    IPuxPillLaunchBoard* _launchBoard = nullptr;
    bool _effectPartsMade = false;
    bool _watchedObstructed = false;
};

}  // namespace tavor
