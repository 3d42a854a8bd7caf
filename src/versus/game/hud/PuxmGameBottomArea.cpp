/*
 * Ties the skill button to the player's skill points in the play info. OnStart first lets Init
 * subscribe to the points, then SetMainSkill gives the button its looks and its press action. From
 * there the flow is a circle: a changed value reaches OnSp and moves the gauge, a press runs the
 * action, and the action sets the points to 0, which comes back through the same subscription. The
 * sub-skill task enters the circle by filling the points to their maximum.
 */
#include "versus/game/hud/PuxmGameBottomArea.h"

#include "app/play/GlobalPlayInfo.h"
#include "engine/Engine.h"
#include "ui/util/UIUtilities.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {

// ---- Skill button ----------------------------------------------------------------------------

void PuxmGameCharacterSkill::OnDestroy() {
    // The subscription ends before the base class tears down, so no value reaches a half-destroyed
    // button.
    _sp = {};
    PuxGameCharacterSkill::OnDestroy();
}

void PuxmGameCharacterSkill::Init() {
    if (engine::TweenPosition* tween = twSkill.Get()) tween->SetEnabled(false);
    if (engine::Button* button = btnSkill.Get()) button->interactable = false;
    // Dropped before the play info test, so a repeated Init never leaves two listeners, and
    // without play info none remains.
    _sp = {};
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    engine::Ref<PuxmGameCharacterSkill> self(this);
    bool first = true;
    float last = 0.0f;
    // The flag lets the first value through even when it is 0 and equals the initial last value.
    // Both live in the closure, so each Init starts afresh.
    _sp = info->User[0].characterInfo[0].sp.Subscribe([self, first, last](const float& x) mutable {
        // Only changed values go on.
        if (!first && x == last) return;
        first = false;
        last = x;
        if (PuxmGameCharacterSkill* s = self.Get()) s->OnSp(x);
    });
}

void PuxmGameCharacterSkill::OnSp(float x) {
    const GlobalPlayInfo* info = PlayInfo();
    const float max = info ? info->User[0].characterInfo[0].maxSp.Value() : 0.0f;
    engine::RectTransform* edge = rtGaugeEdge.Get();
    // The edge shows only strictly between empty and full. Without play info the maximum is 0,
    // which hides it.
    if (edge) edge->gameObject().SetActive(0.0f < x && x < max);
    UpdateSkillGuage(x, max);
    // A fill of 0.25 turns the edge to -90 degrees.
    if (edge && edge->gameObject().activeSelf()) edge->transform().localEulerAngles.z = Fill() * -360.0f;
}

void PuxmGameCharacterSkill::SetSkill(proto::CharacterCode characterCode, std::function<void()> action) {
    UIHelper::ShowComponent(aniSubSkill, false);
    MonoBehaviourUI::SetObjectActive(objIcon, true);
    MonoBehaviourUI::SetObjectActive(objIconMask, true);
    MonoBehaviourUI::SetObjectActive(objCharacterMask, false);
    // Codes above the limit get only the resets above; icon, slot colour and press action stay as
    // they were.
    if (static_cast<int>(characterCode) > kLastDoctorCode) return;
    UIHelper::ShowComponent(maxSpParticle, false);
    UIHelper::ShowComponent(spGainParticle, false);
    engine::Ref<PuxmGameCharacterSkill> self(this);
    if (_services && _services->getSkillIcon)
        _services->getSkillIcon(characterCode, [self](engine::Sprite sprite) {
            // The ref is empty if the button is gone by the time the sprite arrives, and the
            // sprite is then dropped.
            if (PuxmGameCharacterSkill* s = self.Get()) s->SetSkillIcon(&sprite);
        });
    if (getSkillGauge) {
        engine::Ref<engine::Image> gauge = imgSkillGauge;
        getSkillGauge(characterCode, [gauge](engine::Sprite sprite) {
            if (engine::Image* image = gauge.Get(); image && sprite) image->sprite = sprite;
        });
    }
    if (engine::Image* gauge = imgSkillGauge.Get()) gauge->SetFillAmount(0.0f);
    if (engine::Image* slot = imgSlot.Get())
        slot->color =
            _services && _services->getSlotColor ? _services->getSlotColor(characterCode) : OriginSkillSlotColor();
    if (engine::Button* button = btnSkill.Get()) button->interactable = false;
    _action = std::move(action);
}

void PuxmGameCharacterSkill::OnClick_Skill() {
    GlobalPlayInfo* info = PlayInfo();
    if (!info || info->gameState.Value() != GameState::Play) return;
    if (_action) {
        // Runs a copy, because the action may lead to SetSkill, which replaces the stored function
        // while it is still executing.
        const std::function<void()> action = _action;
        action();
    }
    UIHelper::ShowComponent(maxSpParticle, false);
}

void PuxmGameCharacterSkill::ActiveSubSkillGauge() {
    // Without the animation no task starts, so the skill points are not filled.
    if (!aniSubSkill.Get()) return;
    // Calling again restarts the delay, so only the latest run reaches the end and fills the
    // points.
    StopTask(_coSubSkillCheck);
    _coSubSkillCheck = StartTask(CoSubSkill());
}

bool PuxmGameCharacterSkill::IsSubSkillRunning() const {
    return engine::Engine::Instance().tasks().IsRunning(_coSubSkillCheck);
}

engine::Task PuxmGameCharacterSkill::CoSubSkill() {
    auto delay = engine::WaitForSeconds(kSubSkillDelay);
    co_await delay;
    PlaySound(SoundKeyText(SOUND_GAME_PUXM::Skill_Gain_SkillAttack), SOUND_DATA_TYPE::Effect);
    engine::Animation* animation = aniSubSkill.Get();
    if (!animation) co_return;
    animation->gameObject().SetActive(true);
    animation->Play();
    engine::Ref<engine::Animation> ref = aniSubSkill;
    auto stopped = engine::WaitUntil([ref] {
        const engine::Animation* a = ref.Get();
        // A destroyed animation also ends the wait, and the points are still filled afterwards.
        return !a || !a->isPlaying();
    });
    co_await stopped;
    UIHelper::ShowComponent(aniSubSkill, false);
    if (GlobalPlayInfo* info = PlayInfo()) {
        CharacterInfo& main = info->User[0].characterInfo[0];
        // Filling to the maximum goes through the subscription like any gain, so OnSp updates the
        // gauge and hides the edge.
        main.sp.SetValue(main.maxSp.Value());
    }
}

void PuxmGameCharacterSkill::ShakeSkillButton() {
    if (engine::TweenPosition* tween = twSkill.Get()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    // Each shake cancels the earlier end task, which would otherwise cut the new shake short.
    StopTask(_coTimeCheck);
    _coTimeCheck = StartTask(CoShake());
}

engine::Task PuxmGameCharacterSkill::CoShake() {
    auto wait = engine::WaitForSeconds(kShakeSeconds);
    co_await wait;
    if (engine::TweenPosition* tween = twSkill.Get()) {
        // The tween may stop anywhere in its swing, so the button is put back at the start
        // position explicitly.
        tween->transform().localPosition = tween->from;
        tween->SetEnabled(false);
    }
}

// ---- Bottom area -----------------------------------------------------------------------------

void PuxmGameBottomArea::OnStart(PuxmGameField& gameField) {
    // Stored before SetMainSkill runs, since the press action copies this ref when it is built.
    _gameField = engine::Ref<PuxmGameField>(&gameField);
    PuxmGameCharacterSkill* skill = mainGameSkill.Get();
    if (!skill) return;
    skill->gameObject().SetActive(true);
    skill->Init();
    const GlobalPlayInfo* info = gameField.PlayInfo();
    if (info) SetMainSkill(info->User[0].characterInfo[0].characterCode.Value());
}

void PuxmGameBottomArea::SetMainSkill(proto::CharacterCode characterCode) {
    PuxmGameCharacterSkill* skill = mainGameSkill.Get();
    if (!skill) return;
    engine::Ref<PuxmGameCharacterSkill> button(skill);
    engine::Ref<PuxmGameField> field = _gameField;
    // Copied into the action, so a handler changed later counts only from the next SetMainSkill
    // call.
    std::function<void()> activeSkill = _activeSkill;
    skill->SetSkill(characterCode, [button, field, activeSkill] {
        // The skill runs while the points are still unspent; only then is the button locked and
        // the value set to 0.
        if (activeSkill) activeSkill();
        if (PuxmGameCharacterSkill* b = button.Get())
            if (engine::Button* press = b->btnSkill.Get()) press->interactable = false;
        const PuxmGameField* f = field.Get();
        if (GlobalPlayInfo* info = f ? f->PlayInfo() : nullptr) info->User[0].characterInfo[0].sp.SetValue(0.0f);
    });
}

}  // namespace tavor
