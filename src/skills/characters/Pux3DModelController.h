#pragma once
// The slot in which one 3D doctor model is shown. It borrows the model for a
// character code from the model pool (CharacterObject), applies the costume,
// puts the model on the controller's own render layer (so that only its
// camera draws it), drives the model's animator through a small machine of
// named states with completion callbacks, plays the action effects of some
// states and can move the model. Only doctors (codes 1 to 35) have models.
//
// States: the animator's trigger and state of a member are both named by its
// lower-case name ("skill_a_intro"). A callback registered for a state runs
// once that state's animation has been played out; a state that has played
// out without a callback returns to IDLE unless it loops. A timed change
// without a callback to any state but IDLE and GROGGY registers the return
// to IDLE as its callback. While no model is shown, or it is inactive, a
// callback passed in runs at once (and is not kept).
//
// Effects: the jump's skill action effect and the skill states' active
// effect go to the effect manager through `Services::effects`; HIT and GROGGY
// show the controller's own stun effect at the SKILL_ACTIVE anchor. The
// anchors are the children of the controller's effect anchor instance named
// after the EffectPosType members ("SKILL_ACTIVE").
//
// Threading: main thread only. Timed state changes and moves run on the
// controller (they stop when its object is deactivated); a model load runs on
// the pool's object and survives the controller being hidden. At most one of
// each is pending; a new one stops the old. A model load stopped by a newer
// SetModel hides the busy indicator it showed.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "app/master/GlobalTable.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/RequiredHooks.h"
#include "roles/BusyIndicator.h"
#include "skills/characters/CharacterEffects.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class CharacterObject;
class Pux3DModelSkin;

class Pux3DModelController final : public engine::Component, public HookOwner {
public:
    enum class CharacterState : std::int32_t {
        NONE = 0,
        IDLE = 1,
        JUMP = 2,
        HIT = 3,
        GROGGY = 4,
        ATTACK_1 = 5,
        ATTACK_2 = 6,
        SKILL_A_INTRO = 7,
        SKILL_A_1 = 8,
        SKILL_A_2 = 9,
        SKILL_AM_INTRO = 10,
        SKILL_AM_1 = 11,
        SKILL_AM_2 = 12,
        SKILL_B_INTRO = 13,
        SKILL_B_1 = 14,
        SKILL_B_2 = 15,
        SKILL_MULTI_1 = 16,
        TALK = 17,
        TALK_CLAP = 18,
        TALK_LOOK = 19,
        PICKME = 20,
        TALK_SAD = 21,
        TALK_LOOK_SAD = 22,
        MAX = 23,
    };
    static constexpr int kStateCount = static_cast<int>(CharacterState::MAX);

    // Which axes a move changes: 0x100 x, 0x10 y, 0x1 z.
    enum class MoveFlags : std::int32_t {
        NONE = 0,
        Z = 1,
        Y = 16,
        YZ = 17,
        X = 256,
        XZ = 257,
        XY = 272,
        XYZ = 273,
        MAX = 4096,
    };

    // The effect anchors of a model.
    enum class EffectPosType : std::int32_t { ATTACK_START = 0, SKILL_START = 1, SKILL_ACTIVE = 2 };

    using Callback = std::function<void()>;

    struct Services {
        // The small spinner while a model loads.
        BusyIndicator& indicator;
        // The model pool (the root's global object's); none while it is gone.
        std::function<CharacterObject*()> pool{};
        // Sets the costume of the player's record of a character, when the
        // player data holds one.
        std::function<void(proto::CharacterCode, proto::CharacterCostumeType)> setPlayerCostume{};
        // The character's row of the client table of character settings
        // (the skill effects' scale and duration).
        std::function<CharacterSettingData(proto::CharacterCode)> characterSetting{};
        // The effect manager's door for the action effects.
        std::shared_ptr<CharacterEffects> effects{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    Pux3DModelController() = default;
    // Copies keep the services and the configuration (re-pointed at the
    // copied hierarchy), not what is shown.
    Pux3DModelController(const Pux3DModelController& other);

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "Pux3DModelController"; }
    void DeclareRequired(RequiredHooks& hooks) const override { S().DeclareRequired(hooks); }

    // "skill_a_intro" for SKILL_A_INTRO; empty for MAX and values outside.
    static std::string ToTriggerName(CharacterState state);
    static bool IsMainCharacter(proto::CharacterCode code) { return code >= 1 && code <= 35; }
    static bool IsSubCharacter(proto::CharacterCode code) { return !IsMainCharacter(code); }

    // ---- Configured ----
    // A template (outside the scenes) instantiated under the controller for
    // each model, whose children are the anchors.
    engine::Ref<engine::GameObject> effectPosTemplate;
    engine::Ref<engine::GameObject> groggyEffect;

    // ---- Shown ----
    engine::Ref<Pux3DModelSkin> Model;
    proto::CharacterCode CharacterCode = proto::CHARACTER_CODE_NONE;
    proto::CharacterCostumeType CostumeType = proto::COSTUME_TYPE_NONE;
    engine::Ref<engine::Transform> ModelParent;
    CharacterState State = CharacterState::NONE;
    CharacterState PrevState = CharacterState::NONE;
    CharacterState PlayingState = CharacterState::NONE;
    int layerID = -1;
    bool forceSetState = false;

    // ---- Showing ----
    void SetModel(proto::CharacterCode code, proto::CharacterCostumeType costume, engine::Transform* parent,
                  Callback onSet);
    void SetTutorialModel(proto::CharacterCostumeType costume, engine::Transform* parent);
    void SetSkin(proto::CharacterCostumeType costume);
    void DestoryModel();
    // The pool took the model back.
    void ForgetModel() { Model.Reset(); }
    bool IsModelLoadPending() const;

    // ---- States ----
    void SetState(CharacterState state, float delay = 0, Callback callback = {});
    void ForceSetState(CharacterState state, float delay = 0, Callback callback = {});
    void SetState_WithEffect(CharacterState state, float delay, Callback callback, bool force);
    void SetTrigger(CharacterState state);
    void SetActionEffect(CharacterState state);
    // A model is shown, the animator is in PlayingState's state on layer 0
    // and it has played it out.
    bool IsDoneAnimation() const;
    bool HasCallback(CharacterState state) const;

    // ---- Place ----
    engine::Vector3 GetEffectPos(EffectPosType type) const;
    void MoveTo(engine::Vector3 destination, float speed, MoveFlags flags);
    bool IsMoving() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    friend struct ModelControllerTasks;
    void EnsureInit();
    // The shown model while it still hangs where this controller put it.
    Pux3DModelSkin* Shown() const;
    bool ModelCanPlay() const;
    void PrepareModel(Pux3DModelSkin& model);
    void StopModelLoad();
    void StopTimedChange();
    void Register(CharacterState state, Callback callback);
    // Runs and clears the callback registered for a state; false without one.
    bool RunCallback(CharacterState state);
    void ApplyStateNow(CharacterState state, Callback callback, bool force);
    void ChangeState(CharacterState state, float delay, Callback callback, bool force);
    void StartTimedChange(CharacterState state, float delay, Callback callback, bool force, bool effect);
    void HideStun();
    engine::Transform* Anchor(EffectPosType type) const;

    // The installed services; until then silent ones with nothing set.
    const Services& S() const;

    std::optional<Services> _services;
    bool _init = false;
    std::array<Callback, kStateCount> doneAfterAction{};
    std::array<int, kStateCount> nameHashOfStateMachine{};
    engine::TaskHandle moveDisposer;
    engine::TaskHandle _timedChange;
    engine::TaskHandle _modelLoad;  // on the pool's object
    bool _loadShowsIndicator = false;
    engine::Ref<engine::GameObject> _effectPos;
};

}  // namespace tavor
