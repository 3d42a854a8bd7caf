/*
 * Runs the stage's side of the skill button: it dresses the button for a character and turns an
 * accepted press into one call of a stored action. SetSkill keeps that action in _action and asks
 * for the gauge picture, so SetStageServices has to come before it or no picture is requested.
 * OnClick_Skill passes its gates in turn, empties the SP and then calls the action. The _alive
 * flag is shared with the picture's callback and goes false in OnDestroy, which mutes a late
 * delivery.
 */
#include "stage/characters/PuxsGameCharacterSkill.h"

#include "app/play/GlobalPlayInfo.h"

namespace tavor {

// _stage, _action and _alive are left out and take their default values, so a copy has its own
// _alive and needs SetStageServices and SetSkill again.
PuxsGameCharacterSkill::PuxsGameCharacterSkill(const PuxsGameCharacterSkill& other)
    : PuxGameCharacterSkill(other),
      objIcon(other.objIcon),
      objIconMask(other.objIconMask),
      objSkeletonMask(other.objSkeletonMask) {}

void PuxsGameCharacterSkill::OnCopied(const engine::CopyMap& map) {
    PuxGameCharacterSkill::OnCopied(map);
    objIcon = Remap(map, objIcon);
    objIconMask = Remap(map, objIconMask);
    objSkeletonMask = Remap(map, objSkeletonMask);
}

void PuxsGameCharacterSkill::OnDestroy() {
    *_alive = false;
    PuxGameCharacterSkill::OnDestroy();
}

void PuxsGameCharacterSkill::DeclareRequired(RequiredHooks& hooks) const {
    PuxGameCharacterSkill::DeclareRequired(hooks);
    hooks.Need("gameReadyRes", _stage.gameReadyRes).Need("getSkillGauge", _stage.getSkillGauge);
}

void PuxsGameCharacterSkill::SetSkill(proto::CharacterCode characterCode, std::function<void()> action) {
    // Copied here because the next line moves the parameter away.
    _action = action;
    PuxGameCharacterSkill::SetSkill(characterCode, std::move(action));
    if (engine::GameObject* icon = objIcon.Get()) icon->SetActive(true);
    if (engine::GameObject* mask = objIconMask.Get()) mask->SetActive(true);
    if (engine::GameObject* skeleton = objSkeletonMask.Get()) skeleton->SetActive(false);
    if (!_stage.getSkillGauge) return;
    std::shared_ptr<bool> alive = _alive;
    engine::Ref<PuxsGameCharacterSkill> self(this);
    _stage.getSkillGauge(characterCode, [self, alive](engine::Sprite sprite) {
        if (!*alive) return;
        PuxsGameCharacterSkill* button = self.Get();
        if (!button) return;
        if (engine::Image* gauge = button->imgSkillGauge.Get()) gauge->sprite = sprite;
    });
}

void PuxsGameCharacterSkill::OnClick_Skill() {
    GlobalPlayInfo* info = PlayInfo();
    if (!info) return;
    // An unset hook lets the press through; only a hook that answers false stops it.
    if (_stage.gameReadyRes && !_stage.gameReadyRes()) return;
    if (_services->tutorials.IsRunning()) return;
    if (info->gameState.Value() != GameState::Play) return;
    engine::Button* button = btnSkill.Get();
    // The button is usable only with a full gauge.
    if ((button && !button->interactable) || !IsFull()) return;

    if (button) button->interactable = false;
    info->User[0].characterInfo[0].sp.SetValue(0.0f);
    if (engine::ParticleSystem* particle = maxSpParticle.Get()) particle->gameObject().SetActive(false);
    ++info->mainSkillActiveCount;
    if (_action) {
        // The call runs on a local copy, because the action may call SetSkill, and replacing
        // _action would destroy the function while it runs.
        const std::function<void()> action = _action;
        action();
    }
}

}  // namespace tavor
