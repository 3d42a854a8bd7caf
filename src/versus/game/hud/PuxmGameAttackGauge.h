#pragma once
// One player's attack gauge in the versus top area: the fill of attack
// points over their maximum, the attack-line picture of the player's main
// character, the gain and full effects, the reset effect, the gauge-lock
// animator and the two sub-skill animations.
//
// A ratio of exactly 1 shows a full bar without the full effect; above 1 the
// bar shows empty with the full effect of the gauge's line count (the
// attack is on its way). The sub-skill full gauge ends by setting this
// player's points to the maximum + 1, which the top area turns into one
// attack request.
//
// Threading: main thread only. The sub-skill animation check is a task of
// this component on scaled game time; starting it again stops the running
// one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/play/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Image.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/ServicesSlot.h"
#include "versus/game/hud/PuxmHudServices.h"

namespace tavor {

class PuxmGameAttackGauge : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr double kSubSkillDelay = 0.25;
    static constexpr const char* kGaugeLockStart = "AN_Skill_M_Dr_Kobrin_Start";
    static constexpr const char* kGaugeLockEnd = "AN_Skill_M_Dr_Kobrin_End";

    PuxmGameAttackGauge() = default;
    PuxmGameAttackGauge(const PuxmGameAttackGauge&) = delete;

    void SetServices(PuxmHudServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxmGameAttackGauge"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // ---- Scene objects (the optional ones may be absent) ----
    std::vector<engine::Sprite> sprAttackLine;  // index = attack line - 1
    engine::Ref<engine::Image> imgAttackLine;
    engine::Ref<engine::Image> attackGaugeImg;
    engine::Ref<engine::GameObject> objGaugeAddEffect;
    std::vector<engine::Ref<engine::GameObject>> objFullGaugeEffect;  // index = attack line - 1
    engine::Ref<engine::Animation> aniSubSkillAttackGauge;
    engine::Ref<engine::Animation> aniSubSkillAttackGaugeFull;
    engine::Ref<engine::GameObject> attackGaugeReset;
    engine::Ref<engine::Animator> skillGaugeLock;

    void Init(std::int32_t attackLine);
    void SetAttackGauge(float value);
    // The side's points to 0 and the reset effect restarted.
    void AttackGaugeReset(MULTI_PLAYER_TYPE playerType);
    void AttackGagueLock(bool isActive);
    void ActiveSubSkillAttakGaugeDecrease();
    void ActiveSubSkillAttackFullGauge();

    // ---- State (for the door and tests) ----
    std::int32_t AttackLine() const { return _attackLine; }
    bool IsFullEffectShown() const;
    bool IsSubSkillRunning() const;

protected:
    void Start() override { SetAttackGauge(0.0f); }

private:
    engine::Task CoFullGauge();

    std::optional<PuxmHudServices> _services;
    engine::TaskHandle _coAnimCheck;
    std::int32_t _attackLine = 0;
    int _animHash_GaugeLock_Start = 0;
    int _animHash_GaugeLock_End = 0;
};

}  // namespace tavor
