#pragma once
// The bottom area of the versus game and its skill button.
//
// `PuxmGameCharacterSkill` is the shared skill button in versus form: its
// gauge follows this player's main-character skill points (with the gauge
// edge turning with the fill), a press runs the action given by SetSkill
// only while the match is in play, the sub-skill animation fills the gauge
// and the shake tween shakes the button. Main characters above code 35
// have no skill icon and no action.
//
// Threading: main thread only. The sub-skill check and the shake timer are
// tasks of the button on scaled game time; starting one again stops the
// running one.
#include <functional>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/TweenComponents.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/MonoBehaviourUI.h"
#include "skills/button/PuxGameCharacterSkill.h"

namespace tavor {

class PuxmGameField;

class PuxmGameCharacterSkill : public PuxGameCharacterSkill {
public:
    static constexpr double kSubSkillDelay = 0.25;
    static constexpr double kShakeSeconds = 0.5;
    // The highest main-character code (the doctors) that has a skill icon.
    static constexpr int kLastDoctorCode = 35;

    PuxmGameCharacterSkill() = default;
    PuxmGameCharacterSkill(const PuxmGameCharacterSkill&) = delete;

    std::string HookOwnerName() const override { return "PuxmGameCharacterSkill"; }

    // The character's skill gauge picture; unset: the gauge keeps its own.
    std::function<void(proto::CharacterCode, std::function<void(engine::Sprite)>)> getSkillGauge;

    // ---- Scene objects ----
    engine::Ref<engine::TweenPosition> twSkill;
    engine::Ref<engine::Animation> aniSubSkill;
    engine::Ref<engine::GameObject> objIconMask;
    engine::Ref<engine::GameObject> objIcon;
    engine::Ref<engine::GameObject> objCharacterMask;

    void Init();
    void SetSkill(proto::CharacterCode characterCode, std::function<void()> action) override;
    void OnClick_Skill() override;
    void ActiveSubSkillGauge();
    void ShakeSkillButton();

    bool HasAction() const { return static_cast<bool>(_action); }
    bool IsSubSkillRunning() const;

protected:
    void OnDestroy() override;

private:
    void OnSp(float x);
    engine::Task CoSubSkill();
    engine::Task CoShake();

    std::function<void()> _action;
    engine::Subscription _sp;
    engine::TaskHandle _coTimeCheck;
    engine::TaskHandle _coSubSkillCheck;
};

class PuxmGameBottomArea : public MonoBehaviourUI, public HookOwner {
public:
    PuxmGameBottomArea() = default;
    PuxmGameBottomArea(const PuxmGameBottomArea&) = delete;

    // The main skill's action (the versus board's main skill); required.
    void SetSkillAction(std::function<void()> activeSkill) { _activeSkill = std::move(activeSkill); }
    std::string HookOwnerName() const override { return "PuxmGameBottomArea"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        hooks.Need("mainGameSkill", mainGameSkill.Get()).Need("activeSkill", _activeSkill);
    }

    engine::Ref<PuxmGameCharacterSkill> mainGameSkill;

    void OnStart(PuxmGameField& gameField);
    // Takes a main character's skill (on a continued match as at the start).
    void SetMainSkill(proto::CharacterCode characterCode);
    void SetSkillGauge_FromColor(int color, engine::Vector3 targetPos, float gainSkillGauge) {
        (void)color, (void)targetPos, (void)gainSkillGauge;
    }

private:
    engine::Ref<PuxmGameField> _gameField;
    std::function<void()> _activeSkill;
};

}  // namespace tavor
