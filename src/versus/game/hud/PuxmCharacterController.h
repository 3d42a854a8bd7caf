#pragma once
// A 2D character of the versus screens driven by animator triggers: a state
// to reach ("Idle", "Skill", "Groggy"), the state whose trigger was fired
// last, and an action per state that runs once that state's animation has
// played out.
//
// Threading: main thread only; the actions run inside the component's
// Update.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxmCharacterController : public MonoBehaviourUI {
public:
    enum class CharacterState : std::int32_t { NONE = 0, IDLE = 1, SKILL = 2, GROGGY = 3, MAX = 4 };
    using Action = std::function<void()>;

    PuxmCharacterController() = default;
    PuxmCharacterController(const PuxmCharacterController&) = delete;

    static std::string ToTriggerName(CharacterState state);
    static CharacterState ToCharacterState(std::string_view name);

    void Init(std::int32_t characterCode, bool isMainCharacter);
    void SetModel(const std::string& sortingLayerName) { (void)sortingLayerName; }
    void SetState(CharacterState state, Action after = {});
    void ForceSetState(CharacterState state, Action after = {});

    std::int32_t CharacterCode() const { return _characterCode; }
    bool IsMainCharacter() const { return _isMainCharacter; }
    bool IsSubCharacter() const { return !_isMainCharacter; }
    engine::Animator* Animator() const { return _animator.Get(); }
    void SetAnimator(engine::Animator* animator) { _animator = engine::Ref<engine::Animator>(animator); }
    CharacterState State() const { return _state; }
    CharacterState PrevState() const { return _prevState; }
    CharacterState PlayingState() const { return _playingState; }
    bool IsDoneAnimation() const;

    engine::Ref<engine::GameObject> model;
    bool forceSetState = false;

protected:
    void Update() override;

private:
    // The action slot of a state; none for MAX and values outside.
    Action* DoneAfterAction(CharacterState state);
    void Fire(CharacterState state);

    std::array<Action, static_cast<std::size_t>(CharacterState::MAX)> _doneAfterAction{};
    engine::Ref<engine::Animator> _animator;
    std::int32_t _characterCode = 0;
    bool _isMainCharacter = false;
    CharacterState _state = CharacterState::NONE;
    CharacterState _prevState = CharacterState::NONE;
    CharacterState _playingState = CharacterState::NONE;
};

}  // namespace tavor
