/*
 * Turns changes of the character's skill points into a gauge fill, and acts on the moment that
 * fill crosses 1: the button goes on, effects and sound play, and a repeating reminder starts. A
 * press sets the points back to zero, which travels the same subscription path and empties the
 * gauge, then waits out the still-cut before the stored action runs. The unclamped fill is the
 * shared state that decides whether the gauge is full. Callbacks hold a weak-style reference and
 * look the component up again before touching it, and the services are optional, so they are
 * tested before use.
 */
#include "skills/button/PuxGameCharacterSkill.h"

#include <cmath>

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GameServerRequests.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "skills/characters/Pux3DModelController.h"
#include "skills/manager/PuxSkillManager.h"

namespace tavor {

namespace {

using ModelState = Pux3DModelController::CharacterState;

// The reminder's period and the tick (from 0) after which it stops.
constexpr double kReminderPeriod = 2.0;
constexpr std::int64_t kReminderLastTick = 2;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Toggles the particle's whole game object; starting playback is a separate call.
void ShowParticle(const engine::Ref<engine::ParticleSystem>& particle, bool shown) {
    if (engine::ParticleSystem* p = particle.Get()) p->gameObject().SetActive(shown);
}

}  // namespace

// The enum is switched on as a plain integer. Codes without a case get a zero delay and an empty
// sound, and the press then plays no still-cut sound.
PuxGameCharacterSkill::StillCut PuxGameCharacterSkill::StillCutOf(proto::CharacterCode code) {
    switch (static_cast<std::int32_t>(code)) {
        case 1: return {0.85f, SoundKeyText(SOUND_GAME_PUXS::Skill_StillCut_Quillo)};
        case 2:
        case 5: return {1.73f, SoundKeyText(SOUND_GAME_PUXS::Skill_StillCut_Shelvik)};
        case 3: return {1.66f, SoundKeyText(SOUND_GAME_PUXS::Skill_StillCut_Brisa)};
        case 4: return {0.9f, SoundKeyText(SOUND_GAME_PUXS::Skill_StillCut_Quillo)};
        default: return {};
    }
}

// The negated comparison also catches a maximum that is not a number, since each ordered
// comparison with such a value is false.
float PuxGameCharacterSkill::GaugeFill(float sp, float max) {
    // An unset or broken maximum must not turn the button on.
    if (!(max > 0.0f) || !std::isfinite(max) || std::isnan(sp) || sp <= 0.0f) return 0.0f;
    // Left unclamped: 150 points of 100 give 1.5, which still counts as full, and 50 of 100 give
    // 0.5.
    return sp / max;
}

std::function<void()> PuxGameCharacterSkill::UseMainSkill(PuxSkillManager& manager) {
    engine::Ref<PuxSkillManager> ref(&manager);
    return [ref] {
        if (PuxSkillManager* m = ref.Get()) m->UseCharacterSkill(0, {});
    };
}

// Copies just the template references. Subscriptions, services, fill and click action start at
// their defaults, and the copy gets its own _alive flag, so destroying the original doesn't cancel
// the copy's still-cut.
PuxGameCharacterSkill::PuxGameCharacterSkill(const PuxGameCharacterSkill& other)
    : Component(other),
      HookOwner(other),
      objSkill(other.objSkill),
      imgSlot(other.imgSlot),
      imgSkillIcon(other.imgSkillIcon),
      imgSkillGauge(other.imgSkillGauge),
      btnSkill(other.btnSkill),
      spGainParticle(other.spGainParticle),
      maxSpParticle(other.maxSpParticle),
      maxSpGainEffect(other.maxSpGainEffect),
      partSpGainEffect(other.partSpGainEffect),
      partSpGainImage(other.partSpGainImage),
      rtGaugeEdge(other.rtGaugeEdge) {}

// Goes through the same references as the copy constructor; a new reference field needs a line in
// both places.
void PuxGameCharacterSkill::OnCopied(const engine::CopyMap& map) {
    objSkill = Remap(map, objSkill);
    imgSlot = Remap(map, imgSlot);
    imgSkillIcon = Remap(map, imgSkillIcon);
    imgSkillGauge = Remap(map, imgSkillGauge);
    btnSkill = Remap(map, btnSkill);
    spGainParticle = Remap(map, spGainParticle);
    maxSpParticle = Remap(map, maxSpParticle);
    maxSpGainEffect = Remap(map, maxSpGainEffect);
    partSpGainEffect = Remap(map, partSpGainEffect);
    partSpGainImage = Remap(map, partSpGainImage);
    rtGaugeEdge = Remap(map, rtGaugeEdge);
}

void PuxGameCharacterSkill::DeclareRequired(RequiredHooks& hooks) const {
    if (!_services) {
        hooks.NeedIf("services", false);
        // Returns here because the checks below dereference _services.
        return;
    }
    hooks.Need("playInfo", _services->playInfo).Need("setNeedCondition", _services->setNeedCondition);
}

void PuxGameCharacterSkill::Awake() { OnCreate(); }

// The flag is lowered first, so a still-cut callback held by the services finds it false even
// though the subscriptions it doesn't belong to are released here.
void PuxGameCharacterSkill::OnDestroy() {
    *_alive = false;
    disposerOfUserMP = {};
    _clicks = {};
    _stillCutTimer = {};
    StopReminder();
}

void PuxGameCharacterSkill::OnCreate() {
    SetSkillIcon(nullptr);
    if (engine::Image* slot = imgSlot.Get()) _originSkillSlotColor = slot->color;
    if (engine::RectTransform* edge = rtGaugeEdge.Get()) edge->gameObject().SetActive(false);
    // Dropping the earlier subscription first keeps one handler per click when this runs again for
    // a button set later.
    _clicks = {};
    if (engine::Button* button = btnSkill.Get()) {
        engine::Ref<PuxGameCharacterSkill> self(this);
        _clicks = button->onClick.Subscribe([self] {
            if (PuxGameCharacterSkill* s = self.Get()) s->OnClick_Skill();
        });
    }
}

// Rebinds the button to a character: the old subscription goes before the new one is made, so one
// sp change is handled once. Only slot 0 of the first user is followed, whichever code is passed.
void PuxGameCharacterSkill::SetSkill(proto::CharacterCode characterCode, std::function<void()> action) {
    if (_services && _services->initStillCut) _services->initStillCut(characterCode);
    disposerOfUserMP = {};
    if (GlobalPlayInfo* info = PlayInfo()) {
        engine::Ref<PuxGameCharacterSkill> self(this);
        disposerOfUserMP = info->User[0].characterInfo[0].sp.SubscribeChanges([self](const float& x) {
            if (PuxGameCharacterSkill* s = self.Get()) s->OnSpChanged(x);
        });
    }
    _characterCode = characterCode;
    ShowParticle(maxSpParticle, false);
    ShowParticle(spGainParticle, false);
    Show(maxSpGainEffect, false);
    Show(partSpGainEffect, false);
    if (_services && _services->getSkillIcon) {
        engine::Ref<PuxGameCharacterSkill> self(this);
        _services->getSkillIcon(characterCode, [self](engine::Sprite sprite) {
            // The sprite lives just for this callback; SetSkillIcon copies it into the image and
            // keeps no pointer.
            if (PuxGameCharacterSkill* s = self.Get()) s->SetSkillIcon(&sprite);
        });
    }
    // Starting from 0 makes the next full value count as newly full, so the button and effects
    // come on for this character too.
    _fill = 0.0f;
    if (engine::Image* gauge = imgSkillGauge.Get()) gauge->SetFillAmount(0.0f);
    if (engine::Button* button = btnSkill.Get()) button->interactable = false;
    StopReminder();
    if (engine::Image* slot = imgSlot.Get())
        slot->color = _services && _services->getSlotColor ? _services->getSlotColor(characterCode)
                                                           : _originSkillSlotColor;
    // Kept until the still-cut ends; EndSkill runs it, not the click itself.
    _onClick = std::move(action);
}

void PuxGameCharacterSkill::OnSpChanged(float x) {
    const GlobalPlayInfo* info = PlayInfo();
    const float max = info ? info->User[0].characterInfo[0].maxSp.Value() : 0.0f;
    engine::RectTransform* edge = rtGaugeEdge.Get();
    // The edge marker shows only on a partly filled gauge, so it is hidden at zero and from the
    // maximum upward.
    if (edge) edge->gameObject().SetActive(0.0f < x && x < max);
    UpdateSkillGuage(x, max);
    // Needs the fill computed just above: at 0.25 the edge turns to -90 degrees.
    if (edge && edge->gameObject().activeSelf()) edge->transform().localEulerAngles.z = _fill * -360.0f;
}

// Compares the fill before and after the change. With a maximum of 100, going from 90 to 100
// passes both tests and fires the full effects; going on to 110 finds the earlier fill at 1.0 and
// fires nothing again.
void PuxGameCharacterSkill::UpdateSkillGuage(float n, float max) {
    const float before = _fill;
    _fill = GaugeFill(n, max);
    if (engine::Image* gauge = imgSkillGauge.Get()) gauge->SetFillAmount(_fill);
    // The gain effect plays for a non-zero value that arrives while the gauge was not yet full,
    // including the one that fills it.
    if (n != 0.0f && before < 1.0f) {
        ShowParticle(spGainParticle, true);
        if (engine::ParticleSystem* p = spGainParticle.Get()) p->Play();
    }
    if (_fill < 1.0f) {
        ShowParticle(maxSpParticle, false);
        if (engine::Button* button = btnSkill.Get()) button->interactable = false;
        StopReminder();
        return;
    }
    if (before >= 1.0f) return;

    ShowParticle(maxSpParticle, true);
    if (engine::Button* button = btnSkill.Get()) button->interactable = true;
    const bool tutorial = _services && _services->tutorials.IsRunning();
    if (!tutorial && _services && _services->setNeedCondition) {
        // Falls back to the component's own position when there is no button; only x and y are
        // passed on.
        const engine::Vector3 at = btnSkill.Get() ? btnSkill->transform().position() : transform().position();
        _services->setNeedCondition(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_MAX_SKILL_GAUGE, true, {at.x, at.y});
    }
    // The jump belongs to single mode and starts only from IDLE, so another running animation
    // isn't interrupted.
    if (PlayInfo() && PlayInfo()->gameMode.Value() == proto::GAME_MODE_SINGLE && _services->mainModel)
        if (Pux3DModelController* model = _services->mainModel())
            if (model->PlayingState == ModelState::IDLE) model->SetState(ModelState::JUMP);
    PlaySound(SoundKeyText(SOUND_GAME_PUX::Skill_Full), SOUND_DATA_TYPE::EffectSingle);
    StopReminder();
    _reminderRunning = true;
    engine::Ref<PuxGameCharacterSkill> self(this);
    disposerOfSkillFullNotiSound =
        engine::Interval(engine::Engine::Instance().tasks(), kReminderPeriod, [self](std::int64_t tick) {
            PuxGameCharacterSkill* s = self.Get();
            if (!s) return;
            s->PlaySound(SoundKeyText(SOUND_GAME_PUX::Skill_Full_Noti), SOUND_DATA_TYPE::EffectSingle);
            // Ticks count from 0, so the sound plays on ticks 0, 1 and 2 and the third one ends
            // the interval.
            if (tick >= kReminderLastTick) s->StopReminder();
        });
}

void PuxGameCharacterSkill::StopReminder() {
    _reminderRunning = false;
    disposerOfSkillFullNotiSound = {};
}

void PuxGameCharacterSkill::OnClick_Skill() {
    engine::Button* button = btnSkill.Get();
    // Without a button object the full gauge alone decides whether the press counts.
    if ((button && !button->interactable) || !IsFull()) return;
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    info->SetGameState(GameState::Skill);
    SendSkillSig(true);
    if (button) button->interactable = false;
    // The sp subscription answers this change by emptying the gauge and stopping the reminder.
    info->User[0].characterInfo[0].sp.SetValue(0.0f);
    ShowParticle(maxSpParticle, false);
    // The services need no test here: a non-null play info can only have come from them.
    if (_services->mainModel)
        if (Pux3DModelController* model = _services->mainModel()) model->ForceSetState(ModelState::SKILL_A_1);

    const StillCut cut = StillCutOf(info->User[0].characterInfo[0].characterCode.Value());
    if (!cut.sound.empty()) PlaySound(cut.sound, SOUND_DATA_TYPE::Effect);
    // The callback owns a share of the flag, so it can read it after the component is gone.
    std::shared_ptr<bool> alive = _alive;
    engine::Ref<PuxGameCharacterSkill> self(this);
    auto onEnd = [self, alive] {
        if (!*alive) return;
        if (PuxGameCharacterSkill* s = self.Get()) s->EndSkill();
    };
    if (_services->showStillCut) {
        _services->showStillCut(cut.delay, std::move(onEnd));
        // onEnd has been moved into the hook, so the timer below must not be reached.
        return;
    }
    // Without a still-cut the button itself ends the skill state after the
    // same delay.
    _stillCutTimer = engine::Timer(engine::Engine::Instance().tasks(), cut.delay, std::move(onEnd));
}

// Play state is restored and the end signal sent before the action, so the action already runs in
// the Play state.
void PuxGameCharacterSkill::EndSkill() {
    if (GlobalPlayInfo* info = PlayInfo()) info->SetGameState(GameState::Play);
    SendSkillSig(false);
    if (_onClick) {
        // Runs a copy, because the action may call SetSkill and replace _onClick while it is
        // executing.
        const std::function<void()> action = _onClick;
        action();
    }
}

// A null pointer or an empty sprite hides the icon and leaves the image's earlier sprite in place.
void PuxGameCharacterSkill::SetSkillIcon(const engine::Sprite* sprite) {
    engine::Image* icon = imgSkillIcon.Get();
    if (!icon) return;
    const bool shown = sprite != nullptr && static_cast<bool>(*sprite);
    if (shown) icon->sprite = *sprite;
    icon->gameObject().SetActive(shown);
}

void PuxGameCharacterSkill::ShowMaxGainEffect() { Show(maxSpGainEffect, true); }

// Does nothing without the effect object, even if the image exists; value goes to the image's fill
// as given.
void PuxGameCharacterSkill::ShowPartGainEffect(float value) {
    if (!partSpGainEffect.Get()) return;
    Show(partSpGainEffect, true);
    if (engine::Image* image = partSpGainImage.Get()) image->SetFillAmount(value);
}

void PuxGameCharacterSkill::PlaySound(const std::string& keyText, SOUND_DATA_TYPE dataType) const {
    if (_services) _services->sounds.Play(keyText, dataType, SOUND_PLAY_TYPE::Once);
}

void PuxGameCharacterSkill::SendSkillSig(bool start) const {
    if (!_services || !_services->server) return;
    proto::GameSkillSig sig;
    sig.set_state(start ? proto::GameSkillSig::DR_QUILLO_SKILL_STATE_START : proto::GameSkillSig::DR_QUILLO_SKILL_STATE_END);
    _services->server->Send(sig);
}

}  // namespace tavor
