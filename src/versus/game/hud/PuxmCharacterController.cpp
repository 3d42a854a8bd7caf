/*
 * Keeps a requested state apart from the last fired one and reconciles them in Update with the tag
 * of the animator's current state on layer 0. SetState only records the request and its action.
 * Each Update first runs the action of a finished state, then fires the trigger for the requested
 * one.
 */
#include "versus/game/hud/PuxmCharacterController.h"

#include "engine/Engine.h"

namespace tavor {

std::string PuxmCharacterController::ToTriggerName(CharacterState state) {
    switch (state) {
        case CharacterState::IDLE: return "Idle";
        case CharacterState::SKILL: return "Skill";
        case CharacterState::GROGGY: return "Groggy";
        default: return "";
    }
}

PuxmCharacterController::CharacterState PuxmCharacterController::ToCharacterState(std::string_view name) {
    if (name == "Idle") return CharacterState::IDLE;
    if (name == "Skill") return CharacterState::SKILL;
    if (name == "Groggy") return CharacterState::GROGGY;
    return CharacterState::NONE;
}

PuxmCharacterController::Action* PuxmCharacterController::DoneAfterAction(CharacterState state) {
    // A negative value wraps to a huge index in this cast, so the single size test rejects it as
    // well as MAX.
    const auto index = static_cast<std::size_t>(state);
    return index < _doneAfterAction.size() ? &_doneAfterAction[index] : nullptr;
}

void PuxmCharacterController::Init(std::int32_t characterCode, bool isMainCharacter) {
    _characterCode = characterCode;
    _isMainCharacter = isMainCharacter;
    _state = CharacterState::NONE;
    _playingState = CharacterState::NONE;
    if (engine::GameObject* old = model.Get()) engine::Destroy(old);
    model.Reset();
    forceSetState = false;
}

void PuxmCharacterController::SetState(CharacterState state, Action after) {
    _prevState = _state;
    _state = state;
    // The new action replaces one still pending for the same state; the default empty action
    // cancels it.
    if (Action* slot = DoneAfterAction(state)) *slot = std::move(after);
}

void PuxmCharacterController::ForceSetState(CharacterState state, Action after) {
    SetState(state, std::move(after));
    forceSetState = true;
}

bool PuxmCharacterController::IsDoneAnimation() const {
    const engine::Animator* animator = _animator.Get();
    if (!animator) return false;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // A looping clip never counts as done. The tag test keeps the progress of a previous state
    // from being taken for this one's.
    return info.IsTag(ToTriggerName(_playingState)) && !info.loop && info.normalizedTime >= 1.0f;
}

void PuxmCharacterController::Fire(CharacterState state) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(ToTriggerName(state));
    _playingState = state;
}

void PuxmCharacterController::Update() {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    if (_playingState != CharacterState::NONE && (IsDoneAnimation() || forceSetState)) {
        if (Action* after = DoneAfterAction(_playingState); after && *after) {
            // Moved out and cleared before the call, so the action can itself call SetState for
            // the same state and its new action is kept.
            const Action run = std::move(*after);
            *after = {};
            run();
        }
    }
    // Read after the action has run, since that may have changed the requested state.
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    if (!info.IsTag(ToTriggerName(_state)) || forceSetState) {
        switch (_state) {
            case CharacterState::IDLE:
            case CharacterState::GROGGY:
                // Idle and groggy wait until a playing skill is over unless forced; a skill
                // request interrupts at once.
                if (!info.IsTag("Skill") || forceSetState) Fire(_state);
                break;
            case CharacterState::SKILL: Fire(_state); break;
            default: break;
        }
    }
    forceSetState = false;
}

}  // namespace tavor
