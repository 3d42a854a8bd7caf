/*
 * Shows the attack ratio handed to SetAttackGauge and runs the reset, lock and sub-skill effects
 * around it. Init has to come first for the full effect, because the line count starts at 0, which
 * matches no entry. The reset and the sub-skill task write attack points to the play info but
 * leave the bar alone; it follows when SetAttackGauge is next called with a new ratio.
 */
#include "versus/game/hud/PuxmGameAttackGauge.h"

#include <limits>

#include "app/play/GlobalPlayInfo.h"
#include "engine/Engine.h"
#include "ui/util/UIUtilities.h"

namespace tavor {

namespace {

// The entry for an attack-line count; none outside the list (a master row
// with a line count the scene has no picture for).
template <class T>
const T* LineEntry(const std::vector<T>& list, std::int32_t attackLine) {
    if (attackLine < 1 || static_cast<std::size_t>(attackLine) > list.size()) return nullptr;
    return &list[static_cast<std::size_t>(attackLine - 1)];
}

}  // namespace

void PuxmGameAttackGauge::Init(std::int32_t attackLine) {
    UIHelper::ShowComponent(aniSubSkillAttackGauge, false);
    UIHelper::ShowComponent(aniSubSkillAttackGaugeFull, false);
    SetObjectActive(attackGaugeReset, false);
    UIHelper::ShowComponent(skillGaugeLock, false);
    SetObjectActive(objGaugeAddEffect, false);
    _attackLine = attackLine;
    if (engine::Image* line = imgAttackLine.Get())
        if (const engine::Sprite* sprite = LineEntry(sprAttackLine, attackLine)) line->sprite = *sprite;
    // All of them are hidden, not just the current line's, because the line count may differ from
    // the one before.
    for (const engine::Ref<engine::GameObject>& effect : objFullGaugeEffect) SetObjectActive(effect, false);
    if (engine::Image* gauge = attackGaugeImg.Get()) gauge->SetFillAmount(0.0f);
    transform().localPosition = {0.0f, 0.0f, 0.0f};
    if (engine::RectTransform* rect = RectTransform()) rect->anchoredPosition = {0.0f, 0.0f};
    // Zero marks the hashes as not yet computed, so repeated Init calls do the work once.
    if (_animHash_GaugeLock_Start == 0) {
        _animHash_GaugeLock_Start = engine::Animator::StringToHash(kGaugeLockStart);
        _animHash_GaugeLock_End = engine::Animator::StringToHash(kGaugeLockEnd);
    }
}

void PuxmGameAttackGauge::SetAttackGauge(float value) {
    // Off, then on again for any change, so the gain effect restarts.
    SetObjectActive(objGaugeAddEffect, false);
    if (value != 0.0f) SetObjectActive(objGaugeAddEffect, true);
    engine::Image* gauge = attackGaugeImg.Get();
    if (gauge) gauge->SetFillAmount(value);
    // With a maximum of 100, 100 points give 1.0 and keep the bar full, while 101 give 1.01 and
    // switch to the effect. Init hides the effect again.
    if (value > 1.0f) {
        if (gauge) gauge->SetFillAmount(0.0f);
        if (const engine::Ref<engine::GameObject>* full = LineEntry(objFullGaugeEffect, _attackLine))
            SetObjectActive(*full, true);
    }
}

bool PuxmGameAttackGauge::IsFullEffectShown() const {
    const engine::Ref<engine::GameObject>* full = LineEntry(objFullGaugeEffect, _attackLine);
    return full && full->Get() && full->Get()->activeSelf();
}

void PuxmGameAttackGauge::AttackGaugeReset(MULTI_PLAYER_TYPE playerType) {
    const int side = static_cast<int>(playerType);
    GlobalPlayInfo* const info = _services ? _services->playInfo : nullptr;
    // Without play info, or for a side outside the user range, no points change, but the reset
    // effect still plays.
    if (info && side >= 0 && side < GlobalPlayInfo::UserCount)
        info->User[static_cast<std::size_t>(side)].attackPoint.SetValue(0);
    // Switched off first so that an effect already showing starts over.
    SetObjectActive(attackGaugeReset, false);
    SetObjectActive(attackGaugeReset, true);
}

void PuxmGameAttackGauge::AttackGagueLock(bool isActive) {
    engine::Animator* lock = skillGaugeLock.Get();
    if (!lock) return;
    // The same lazy hashing as in Init, so the lock also works if it is called earlier.
    if (_animHash_GaugeLock_Start == 0) {
        _animHash_GaugeLock_Start = engine::Animator::StringToHash(kGaugeLockStart);
        _animHash_GaugeLock_End = engine::Animator::StringToHash(kGaugeLockEnd);
    }
    if (isActive) {
        // Init hides this object, so it must be active before Play; going through off first
        // restarts a lock that is already showing.
        lock->gameObject().SetActive(false);
        lock->gameObject().SetActive(true);
        lock->Play(_animHash_GaugeLock_Start, 0, 0.0f);
    } else {
        lock->Play(_animHash_GaugeLock_End, 0, 0.0f);
    }
}

void PuxmGameAttackGauge::ActiveSubSkillAttakGaugeDecrease() { UIHelper::ShowComponent(aniSubSkillAttackGauge, true); }

void PuxmGameAttackGauge::ActiveSubSkillAttackFullGauge() {
    // Without the animation no task starts, so no points are granted either.
    if (!aniSubSkillAttackGaugeFull.Get()) return;
    // A second call during the run begins the delay again, so overlapping calls end in one grant
    // of points.
    StopTask(_coAnimCheck);
    _coAnimCheck = StartTask(CoFullGauge());
}

bool PuxmGameAttackGauge::IsSubSkillRunning() const {
    return engine::Engine::Instance().tasks().IsRunning(_coAnimCheck);
}

engine::Task PuxmGameAttackGauge::CoFullGauge() {
    auto delay = engine::WaitForSeconds(kSubSkillDelay);
    co_await delay;
    if (_services) _services->sounds.Effect(SOUND_GAME_PUXM::Skill_Gain_NormalAttack);
    // Looked up only after the delay, as the object may have been destroyed in the meantime.
    engine::Animation* animation = aniSubSkillAttackGaugeFull.Get();
    if (!animation) co_return;
    animation->gameObject().SetActive(true);
    animation->Play();
    engine::Ref<engine::Animation> ref = aniSubSkillAttackGaugeFull;
    auto stopped = engine::WaitUntil([ref] {
        const engine::Animation* a = ref.Get();
        // A destroyed animation counts as stopped; otherwise the task would wait on it forever.
        return !a || !a->isPlaying();
    });
    co_await stopped;
    UIHelper::ShowComponent(aniSubSkillAttackGaugeFull, false);
    if (GlobalPlayInfo* info = _services ? _services->playInfo : nullptr) {
        UserData& me = info->User[0];
        const std::int32_t max = me.maxAttackPoint.Value();
        // A maximum of 100 gives 101 points, just over the full ratio. At the largest int32 the
        // addition would overflow, so the maximum itself is used.
        me.attackPoint.SetValue(max < std::numeric_limits<std::int32_t>::max() ? max + 1 : max);
    }
}

}  // namespace tavor
