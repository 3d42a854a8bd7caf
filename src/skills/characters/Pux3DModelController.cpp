/*
 * Shows one character model under a parent and drives its animator from a table of states. Setting
 * a model borrows one from the pool or starts a load, then dresses it and creates the effect
 * anchors. A state change only records the wanted state and its callback; Update compares that
 * with the state last triggered and with what the animator shows, and sends the triggers. Each
 * state has one callback slot, emptied before the callback runs. Loads, delayed changes and moves
 * are tasks whose handles are kept, so that a newer request can stop the older one.
 */
#include "skills/characters/Pux3DModelController.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/render/Layers.h"
#include "proto/messages/EnumNames.h"
#include "skills/characters/CharacterObject.h"
#include "skills/characters/Pux3DModelSkin.h"

namespace tavor {

namespace {

using CharacterState = Pux3DModelController::CharacterState;

// Indexed by the numeric state, so the order must follow the enum. The assertion below checks only
// the count; two swapped names would compile and trigger the wrong animation.
constexpr const char* kStateNames[] = {
    "NONE",       "IDLE",        "JUMP",       "HIT",        "GROGGY",         "ATTACK_1",
    "ATTACK_2",   "SKILL_A_INTRO", "SKILL_A_1", "SKILL_A_2",  "SKILL_AM_INTRO", "SKILL_AM_1",
    "SKILL_AM_2", "SKILL_B_INTRO", "SKILL_B_1", "SKILL_B_2",  "SKILL_MULTI_1",  "TALK",
    "TALK_CLAP",  "TALK_LOOK",   "PICKME",     "TALK_SAD",   "TALK_LOOK_SAD",
};
static_assert(std::size(kStateNames) == Pux3DModelController::kStateCount);

// Child names under the effect anchor object, indexed by the numeric EffectPosType.
constexpr const char* kAnchorNames[] = {"ATTACK_START", "SKILL_START", "SKILL_ACTIVE"};

std::size_t Slot(CharacterState state) { return static_cast<std::size_t>(state); }
bool Valid(CharacterState state) {
    return static_cast<int>(state) >= 0 && static_cast<int>(state) < Pux3DModelController::kStateCount;
}

}  // namespace

const Pux3DModelController::Services& Pux3DModelController::S() const {
    // Lets the methods run before services are installed: the hooks are empty and are tested
    // before use, and the indicator comes from NoBusyIndicator.
    static const Services unset{.indicator = NoBusyIndicator()};
    return _services ? *_services : unset;
}

void Pux3DModelController::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("pool", pool)
        .Need("setPlayerCostume", setPlayerCostume)
        .Need("characterSetting", characterSetting)
        .Need("effects", effects);
}

// The controller's tasks hold a handle on it and end once it is gone.
struct ModelControllerTasks {
    using Self = engine::Ref<Pux3DModelController>;

    static engine::Task TimedChange(Self self, CharacterState state, float delay,
                                    Pux3DModelController::Callback callback, bool force, bool effect) {
        co_await engine::WaitForSeconds(delay);
        Pux3DModelController* c = self.Get();
        if (!c) co_return;
        // The handle is cleared before anything else runs. The callback at the end may ask for
        // another delayed change, which would otherwise stop this very task while it is still
        // running.
        c->_timedChange = {};
        c->PrevState = c->State;
        c->State = state;
        c->HideStun();
        if (effect) c->SetActionEffect(state);
        // Without a callback, a state such as JUMP gets one that leads back to IDLE when it is
        // done. IDLE and GROGGY get none, so they last until something else changes the state.
        if (!callback && state != CharacterState::IDLE && state != CharacterState::GROGGY) {
            callback = [self] {
                if (Pux3DModelController* back = self.Get()) back->SetState(CharacterState::IDLE);
            };
        }
        c->Register(state, std::move(callback));
        // Assigns the flag in both directions, so an unforced delayed change also clears a force
        // still waiting. The immediate path only raises it.
        c->forceSetState = force;
        // With no visible model no animation will ever finish, so the callback runs now instead of
        // being left waiting.
        if (!c->ModelCanPlay()) c->RunCallback(state);
    }

    // `speed` is the duration in seconds, since t grows by the frame time divided by it. Each step
    // starts from the current position, so the motion isn't linear: from 0 to 10 with speed 1 and
    // frames of 0.25 s the positions are 0, 2.5, 6.25, 9.0625 and then 10.
    static engine::Task Move(Self self, engine::Ref<Pux3DModelSkin> model, engine::Vector3 destination, float speed) {
        float t = 0;
        while (t < 1) {
            Pux3DModelSkin* m = model.Get();
            if (!m || !self) co_return;
            const engine::Vector3 from = m->transform().position();
            m->transform().SetPosition(from + (destination - from) * t);
            t += static_cast<float>(engine::Engine::Instance().time().deltaTime()) / speed;
            co_await engine::NextFrame();
        }
        // Places the model exactly on the destination, because the loop ends as soon as t reaches
        // 1 without a step for that value.
        if (Pux3DModelSkin* m = model.Get()) m->transform().SetPosition(destination);
        if (Pux3DModelController* c = self.Get()) c->moveDisposer = {};
    }
};

// Copies only the configuration and services. The shown model, callbacks and running tasks stay
// with the original.
Pux3DModelController::Pux3DModelController(const Pux3DModelController& other)
    : Component(other),
      effectPosTemplate(other.effectPosTemplate),
      groggyEffect(other.groggyEffect),
      _services(other._services) {}

void Pux3DModelController::OnCopied(const engine::CopyMap& map) { groggyEffect = Remap(map, groggyEffect); }

std::string Pux3DModelController::ToTriggerName(CharacterState state) {
    if (!Valid(state)) return {};
    std::string name = kStateNames[Slot(state)];
    // Lowers ASCII letters only, so SKILL_A_1 becomes "skill_a_1"; an invalid state gives an empty
    // name.
    for (char& ch : name) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return name;
}

void Pux3DModelController::Awake() { EnsureInit(); }

void Pux3DModelController::EnsureInit() {
    // Callers can arrive before Awake, so the public entry points initialise too. The flag keeps a
    // later Awake from wiping the state and callbacks they have set.
    if (_init) return;
    _init = true;
    for (int i = 0; i < kStateCount; ++i) {
        doneAfterAction[static_cast<std::size_t>(i)] = {};
        // The same lower-case name serves as trigger and as animator state name, so these hashes
        // can be compared with the state the animator reports.
        nameHashOfStateMachine[static_cast<std::size_t>(i)] =
            engine::Animator::StringToHash(ToTriggerName(static_cast<CharacterState>(i)));
    }
    State = CharacterState::NONE;
    PlayingState = CharacterState::NONE;
    forceSetState = false;
    // Means that no layer has been taken over yet; PrepareModel then leaves the model's layers
    // alone.
    layerID = -1;
}

void Pux3DModelController::OnEnable() {
    EnsureInit();
    // Forcing the state overwrites its callback slot, so the registered callback is copied out and
    // passed back in. The state then replays from the start and still reports its end.
    Callback registered = Valid(State) ? doneAfterAction[Slot(State)] : Callback();
    ForceSetState(State, 0, std::move(registered));
}

void Pux3DModelController::OnDestroy() {
    // Stopping the load also takes down the busy indicator, which nothing else would do once this
    // object is gone.
    StopModelLoad();
    // The model goes with this object's subtree; the pool drops its handle.
    Model.Reset();
}

// ---- Showing -----------------------------------------------------------------

Pux3DModelSkin* Pux3DModelController::Shown() const {
    // A live handle isn't enough: a model that now hangs under another parent has been lent
    // elsewhere and doesn't count as shown here.
    Pux3DModelSkin* model = Model.Get();
    if (!model || model->IsPendingDestroy()) return nullptr;
    engine::Transform* parent = ModelParent.Get();
    return parent && model->transform().parent() == parent ? model : nullptr;
}

bool Pux3DModelController::ModelCanPlay() const {
    const Pux3DModelSkin* model = Shown();
    return model && model->gameObject().activeInHierarchy();
}

bool Pux3DModelController::IsModelLoadPending() const {
    return _modelLoad.valid() && engine::Engine::Instance().tasks().IsRunning(_modelLoad);
}

void Pux3DModelController::StopModelLoad() {
    if (IsModelLoadPending()) {
        // The load was started on the pool, so it is stopped there. The engine's task list is the
        // fallback when the pool is gone.
        if (CharacterObject* pool = S().pool ? S().pool() : nullptr) {
            pool->StopTask(_modelLoad);
        } else {
            engine::Engine::Instance().tasks().Stop(_modelLoad);
        }
    }
    // Cleared even when no load was running, so a stale handle never stays behind.
    _modelLoad = {};
    // A stopped load never ends: its indicator is taken down here.
    if (_loadShowsIndicator) S().indicator.Mini(false);
    _loadShowsIndicator = false;
}

void Pux3DModelController::SetModel(proto::CharacterCode code, proto::CharacterCostumeType costume,
                                    engine::Transform* parent, Callback onSet) {
    if (code == proto::CHARACTER_CODE_NONE) return;
    EnsureInit();
    if (!parent) parent = &transform();
    // The same character under the same parent keeps its model and its state; only a different
    // costume is applied.
    if (code == CharacterCode && Shown() && Model->transform().parent() == parent) {
        if (costume != CostumeType) SetSkin(costume);
        return;
    }
    // Has to come before the new code is stored, so that an earlier load can't answer for the new
    // request.
    StopModelLoad();
    CharacterCode = code;
    CostumeType = costume;
    ModelParent = parent;
    State = CharacterState::IDLE;
    PlayingState = CharacterState::IDLE;
    forceSetState = false;
    layerID = gameObject().layer();
    CharacterObject* pool = S().pool ? S().pool() : nullptr;
    if (Pux3DModelSkin* old = Model.Get()) {
        // The pool gets the old model back before a new one is requested, so it is free again for
        // others.
        if (pool) pool->ReturnObject(*old);
        Model.Reset();
    }
    // The anchor object hangs under the controller and not under the model, so it doesn't leave
    // with the model. PrepareModel makes a new one.
    if (engine::GameObject* anchor = _effectPos.Get()) engine::Destroy(anchor);
    _effectPos.Reset();
    if (!IsMainCharacter(code) || !pool) return;
    // A free model in the pool is shown within this call, without a load or an indicator.
    if (Pux3DModelSkin* model = pool->GetModel(code, parent)) {
        Model = model;
        PrepareModel(*model);
        if (onSet) onSet();
        return;
    }
    // Shown and recorded before the task starts, because the task's callback may run during
    // StartTask and has to find the flag to take the indicator down.
    S().indicator.Mini(true);
    _loadShowsIndicator = true;
    // The load may outlive the controller, the pool or the parent, so the callback holds handles
    // and tests each of them.
    engine::Ref<Pux3DModelController> self(this);
    engine::Ref<CharacterObject> owner(pool);
    engine::Ref<engine::Transform> under(parent);
    _modelLoad = pool->StartTask(pool->GetNewModel(
        code, true, [self, owner, under, code, onSet = std::move(onSet)](Pux3DModelSkin* loaded) {
            Pux3DModelController* c = self.Get();
            if (!c) return;
            c->_modelLoad = {};
            if (c->_loadShowsIndicator) c->S().indicator.Mini(false);
            c->_loadShowsIndicator = false;
            CharacterObject* p = owner.Get();
            engine::Transform* t = under.Get();
            if (!loaded || !p || !t || c->CharacterCode != code) return;
            // The load has put its model on the pool's list, so it is borrowed like any other.
            // This resets its placement and activates it, and may pick another free model of the
            // same code.
            if (Pux3DModelSkin* model = p->GetModel(code, t)) {
                c->Model = model;
                c->PrepareModel(*model);
                if (onSet) onSet();
            }
        }));
    // A load that ended at once answered already.
    if (!IsModelLoadPending()) _modelLoad = {};
}

void Pux3DModelController::SetTutorialModel(proto::CharacterCostumeType costume, engine::Transform* parent) {
    EnsureInit();
    if (!parent) parent = &transform();
    CharacterObject* pool = S().pool ? S().pool() : nullptr;
    Pux3DModelSkin* tutorial = pool ? pool->tutorialModel.Get() : nullptr;
    if (tutorial && Model.Get() == tutorial && tutorial->transform().parent() == parent) {
        if (costume != CostumeType) SetSkin(costume);
        return;
    }
    // Without a loaded tutorial model the code falls back to the fixed tutorial character. The
    // request is recorded, but nothing is shown and no load is started.
    CharacterCode = tutorial ? tutorial->CharacterCode : CharacterObject::TutorialCharacter;
    CostumeType = costume;
    ModelParent = parent;
    State = CharacterState::IDLE;
    PlayingState = CharacterState::IDLE;
    forceSetState = false;
    layerID = gameObject().layer();
    if (engine::GameObject* anchor = _effectPos.Get()) engine::Destroy(anchor);
    _effectPos.Reset();
    if (!tutorial || !IsMainCharacter(CharacterCode)) return;
    if (Pux3DModelSkin* model = pool->GetTutorialModel(parent)) {
        Model = model;
        PrepareModel(*model);
    }
}

void Pux3DModelController::PrepareModel(Pux3DModelSkin& model) {
    // Dressing comes first, before the layers of the model's transforms are set.
    model.SetSkin(CharacterCode, CostumeType);
    if (layerID != -1) {
        model.gameObject().SetLayer(layerID);
        // The layer is set on every transform the model lists as well as on its root, and entries
        // whose object is gone are skipped.
        for (const auto& t : model.AllTransform) {
            if (engine::Transform* each = t.Get()) each->gameObject().SetLayer(layerID);
        }
    }
    if (engine::GameObject* proto = effectPosTemplate.Get()) {
        engine::GameObject* anchor = engine::Engine::Instance().Instantiate(*proto, &transform());
        if (anchor) {
            anchor->transform().localPosition = {0, 0, -40};
            anchor->transform().localScale = {1, 1, 1};
            _effectPos = anchor;
        }
    }
    HideStun();
}

void Pux3DModelController::SetSkin(proto::CharacterCostumeType costume) {
    Pux3DModelSkin* model = Shown();
    // Without a shown model the costume is neither stored nor reported through the hook.
    if (!model) return;
    CostumeType = costume;
    if (S().setPlayerCostume) S().setPlayerCostume(CharacterCode, costume);
    model->SetSkin(CharacterCode, costume);
}

void Pux3DModelController::DestoryModel() {
    // Destroys the model instead of returning it; the pool's weak handle turns null and is dropped
    // at its next pruning.
    if (Pux3DModelSkin* model = Model.Get()) engine::Destroy(&model->gameObject());
    Model.Reset();
}

// ---- States ------------------------------------------------------------------

void Pux3DModelController::HideStun() {
    if (engine::GameObject* stun = groggyEffect.Get()) stun->SetActive(false);
}

void Pux3DModelController::Register(CharacterState state, Callback callback) {
    if (Valid(state)) doneAfterAction[Slot(state)] = std::move(callback);
}

bool Pux3DModelController::HasCallback(CharacterState state) const {
    return Valid(state) && static_cast<bool>(doneAfterAction[Slot(state)]);
}

bool Pux3DModelController::RunCallback(CharacterState state) {
    if (!HasCallback(state)) return false;
    // Moved out and the slot cleared before the call, because the callback may register a new one
    // for the same state. Clearing afterwards would erase that new one.
    Callback callback = std::move(doneAfterAction[Slot(state)]);
    doneAfterAction[Slot(state)] = {};
    callback();
    return true;
}

void Pux3DModelController::ApplyStateNow(CharacterState state, Callback callback, bool force) {
    PrevState = State;
    State = state;
    Register(state, std::move(callback));
    // Only raises the flag, so an unforced change doesn't cancel a force that Update has not yet
    // handled.
    if (force) forceSetState = true;
    if (!ModelCanPlay()) RunCallback(state);
}

void Pux3DModelController::StopTimedChange() {
    if (_timedChange.valid()) StopTask(_timedChange);
    _timedChange = {};
}

void Pux3DModelController::StartTimedChange(CharacterState state, float delay, Callback callback, bool force,
                                            bool effect) {
    // At most one delayed change is pending. The older one is dropped even when the new one can't
    // start because the object is inactive.
    StopTimedChange();
    // A task needs an active object; a hidden controller asks again when shown.
    if (!gameObject().activeInHierarchy()) return;
    _timedChange = StartTask(ModelControllerTasks::TimedChange(engine::Ref<Pux3DModelController>(this), state, delay,
                                                              std::move(callback), force, effect));
}

void Pux3DModelController::ChangeState(CharacterState state, float delay, Callback callback, bool force) {
    EnsureInit();
    HideStun();
    if (delay == 0) {
        // A zero delay takes effect within the call and leaves a pending delayed change running.
        ApplyStateNow(state, std::move(callback), force);
    } else {
        StartTimedChange(state, delay, std::move(callback), force, false);
    }
}

void Pux3DModelController::SetState(CharacterState state, float delay, Callback callback) {
    ChangeState(state, delay, std::move(callback), false);
}

void Pux3DModelController::ForceSetState(CharacterState state, float delay, Callback callback) {
    ChangeState(state, delay, std::move(callback), true);
}

void Pux3DModelController::SetState_WithEffect(CharacterState state, float delay, Callback callback, bool force) {
    EnsureInit();
    // The effect needs a visible model. With one, the change goes through the task even at zero
    // delay, so the state is set by the task and not here.
    if (!Shown() || !gameObject().activeInHierarchy()) return;
    StartTimedChange(state, delay, std::move(callback), force, true);
}

void Pux3DModelController::SetTrigger(CharacterState state) {
    Pux3DModelSkin* model = Shown();
    engine::Animator* animator = model ? model->animator() : nullptr;
    if (!animator || !Valid(state)) return;
    // Recorded only when a trigger is really sent. Without an animator it keeps its old value, so
    // Update still sees a difference and tries again later.
    PlayingState = state;
    animator->SetTrigger(ToTriggerName(state));
}

bool Pux3DModelController::IsDoneAnimation() const {
    const Pux3DModelSkin* model = Shown();
    const engine::Animator* animator = model ? model->animator() : nullptr;
    if (!animator || !Valid(PlayingState)) return false;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // Done means that the animator is in the triggered state and has played it once through: a 2
    // second clip at 1.5 seconds stands at 0.75 and isn't done. Comparing the hash keeps the
    // previous clip's progress from counting during a change.
    return info.shortNameHash == nameHashOfStateMachine[Slot(PlayingState)] && info.normalizedTime >= 1.0f;
}

void Pux3DModelController::Update() {
    Pux3DModelSkin* model = Shown();
    // Returning here leaves a force pending, so it is carried out once the model is visible again.
    if (!model || !model->gameObject().activeInHierarchy()) return;
    engine::Animator* animator = model->animator();
    if (!animator || !animator->isActiveAndEnabled() || !Valid(PlayingState) || !Valid(State)) return;

    const int playingHash = nameHashOfStateMachine[Slot(PlayingState)];
    const engine::AnimatorStateInfo next = animator->GetNextAnimatorStateInfo(0);
    // During a transition the animator still reports the state it is leaving as current. If the
    // next state is the one triggered, that one is observed instead, so a change under way isn't
    // taken for a departure.
    const engine::AnimatorStateInfo observed =
        next.shortNameHash == playingHash ? next : animator->GetCurrentAnimatorStateInfo(0);
    auto backToIdle = [&] {
        // Looping animations and running transitions are left alone; otherwise a loop would be cut
        // off after its first pass.
        if (PlayingState != CharacterState::IDLE && !observed.loop && !animator->IsInTransition(0)) {
            SetState(CharacterState::IDLE);
        }
    };

    bool replayDue = false;
    if (IsDoneAnimation() || forceSetState) {
        const CharacterState before = State;
        if (HasCallback(PlayingState)) {
            // When a force replays the state already playing, the callback in the slot belongs to
            // the replay, so it is kept. When the states differ, the interrupted state's callback
            // runs now.
            if (!(forceSetState && PlayingState == State)) RunCallback(PlayingState);
        } else {
            backToIdle();
        }
        if (forceSetState) {
            // The callback or the return to idle may have changed the state, but the forced one
            // wins. If JUMP is playing, HIT is forced and JUMP's callback asks for IDLE, the state
            // goes back to HIT and HIT is triggered.
            State = before;
            replayDue = true;
        }
    }
    if (State != CharacterState::NONE && Valid(State)) {
        const bool inStateAnimation = observed.shortNameHash == nameHashOfStateMachine[Slot(State)];
        if (PlayingState != State) {
            // If the animator already shows the wanted state, sending the trigger again would be
            // redundant, unless a restart is forced.
            if (!inStateAnimation || forceSetState) SetTrigger(State);
        } else if (replayDue) {
            SetTrigger(State);
        } else if (!inStateAnimation) {
            // The animator left the state by itself.
            if (!RunCallback(PlayingState)) backToIdle();
        }
    }
    // A force counts for one pass only; left set, it would restart the animation every frame.
    forceSetState = false;
}

// ---- Effects and place -------------------------------------------------------

engine::Transform* Pux3DModelController::Anchor(EffectPosType type) const {
    engine::GameObject* anchor = _effectPos.Get();
    const int index = static_cast<int>(type);
    if (!anchor || index < 0 || index >= static_cast<int>(std::size(kAnchorNames))) return nullptr;
    return anchor->transform().Find(kAnchorNames[index]);
}

engine::Vector3 Pux3DModelController::GetEffectPos(EffectPosType type) const {
    // Without an anchor object or a matching child, the controller's own position stands in, so
    // effects still have a place.
    if (engine::Transform* anchor = Anchor(type)) return anchor->position();
    return transform().position();
}

void Pux3DModelController::SetActionEffect(CharacterState state) {
    const CharacterSettingData setting =
        S().characterSetting ? S().characterSetting(CharacterCode) : CharacterSettingData{};
    const float scale = setting.Skill_Active_Effect_Scale;
    const engine::Vector3 anchor = GetEffectPos(EffectPosType::SKILL_ACTIVE);
    switch (state) {
        case CharacterState::JUMP:
            if (S().effects) S().effects->ShowSkillActionEffect(scale, anchor);
            break;
        case CharacterState::HIT:
        // Both states share one stun object. It stays visible until the next state change hides
        // it, so it needs no timer here.
        case CharacterState::GROGGY: {
            engine::GameObject* stun = groggyEffect.Get();
            engine::Transform* at = Anchor(EffectPosType::SKILL_ACTIVE);
            if (!stun || !at) break;
            const engine::Vector3 p = at->position();
            // Takes x and y from the anchor but fixes the world depth at 0.
            stun->transform().SetPosition({p.x, p.y, 0});
            stun->transform().localScale = {scale, scale, scale};
            stun->SetActive(true);
            break;
        }
        case CharacterState::SKILL_A_1:
        case CharacterState::SKILL_AM_1:
        case CharacterState::SKILL_MULTI_1:
            if (S().effects) {
                S().effects->ShowSkillActiveEffect(scale, setting.Skill_Shot_Effect_Delay, anchor);
            }
            break;
        // The remaining states have no effect of their own.
        default: break;
    }
}

bool Pux3DModelController::IsMoving() const { return moveDisposer.valid() && engine::Engine::Instance().tasks().IsRunning(moveDisposer); }

void Pux3DModelController::MoveTo(engine::Vector3 destination, float speed, MoveFlags flags) {
    // An earlier move is stopped even when no model is shown, so two moves never pull at the same
    // model.
    if (moveDisposer.valid()) StopTask(moveDisposer);
    moveDisposer = {};
    Pux3DModelSkin* model = Shown();
    if (!model) return;
    const engine::Vector3 now = model->transform().position();
    const int bits = static_cast<int>(flags);
    // Each axis has its own bit, and an axis without its bit keeps the current value: 0x110 moves
    // x and y and leaves z alone.
    if (!(bits & 0x100)) destination.x = now.x;
    if (!(bits & 0x10)) destination.y = now.y;
    if (!(bits & 0x1)) destination.z = now.z;
    // Written as a negation so that NaN is caught along with zero and negative values, which Move
    // would divide by. An inactive object can't run the task, so the model jumps straight to the
    // destination.
    if (!(speed > 0) || !gameObject().activeInHierarchy()) {
        model->transform().SetPosition(destination);
        return;
    }
    moveDisposer = StartTask(ModelControllerTasks::Move(engine::Ref<Pux3DModelController>(this),
                                                       engine::Ref<Pux3DModelSkin>(model), destination, speed));
}

}  // namespace tavor
