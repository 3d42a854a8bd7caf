/*
 * Plays a character's skill presentation as separate tasks: the model's motion, the background
 * animation and a list of actions, each with its own delay. Init finds the main model controller
 * and loads its background; Play then numbers the play, stores its end callback and starts the
 * tasks. The number in _play decides whether a motion that finishes late may still end the play.
 * EndSkillAnimator lets an Animator-driven background run out, while ForceStop cuts the tasks off
 * and runs the end callback at once. Tasks hold a Ref to the manager and check it again after
 * waiting.
 */
#include "skills/characters/PuxSkillAnimationManager.h"

#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "assets/resources/CharacterAssetNames.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "skills/characters/Pux3DModelController.h"
#include "skills/characters/Pux3DModelSkin.h"
#include "skills/characters/PuxCharacterManager.h"
#include "skills/manager/PuxSkillUtil_Aim.h"
#include "ui/widgets/icons/ImageSelector.h"

namespace tavor {

namespace {

using CharacterState = Pux3DModelController::CharacterState;

}  // namespace

const PuxSkillAnimationManager::Services& PuxSkillAnimationManager::S() const {
    static const Services unset{.assets = NoAssets()};
    return _services ? *_services : unset;
}

void PuxSkillAnimationManager::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("characterManager", characterManager)
        .Need("singleDoctor", singleDoctor)
        .Need("gameMode", gameMode)
        .Need("gameState", gameState)
        .Need("playSkillSound", playSkillSound)
        .Need("setSkillEffectBgShiftColor", setSkillEffectBgShiftColor)
        .Need("watchMainScene", watchMainScene);
}

// The manager's tasks hold a handle on it and end once it is gone.
struct SkillAnimationTasks {
    using Self = engine::Ref<PuxSkillAnimationManager>;

    // Zero or a negative delay skips the engine wait altogether, so a play without timings is not
    // held up.
    static engine::Task Wait(float seconds) {
        if (seconds > 0) co_await engine::WaitForSeconds(seconds);
    }

    // Answers through the callback: null for no code or no request, otherwise what the request
    // brought. If the manager goes away during the load, the callback is not called at all. The
    // request is owned by this coroutine, so it lives until the wait is over.
    static engine::Task LoadBackground(Self self, proto::CharacterCode code,
                                       std::function<void(engine::GameObject*)> callback) {
        PuxSkillAnimationManager* m = self.Get();
        if (!m) co_return;
        if (code == proto::CHARACTER_CODE_NONE) {
            if (callback) callback(nullptr);
            co_return;
        }
        const auto value = static_cast<std::int32_t>(code);
        std::unique_ptr<AssetRequest> request = m->S().assets.Load(
            AssetKind::Template, "EF_Skill_A_BG_" + CharacterMemberName(value), "character." + CharacterMemberNameLower(value));
        if (!request) {
            if (callback) callback(nullptr);
            co_return;
        }
        co_await WaitForAsset(*request);
        if (!self) co_return;
        if (callback) callback(request->AssetAs<TemplateAsset>().Get());
    }

    static engine::Task Init(Self self, engine::Ref<engine::Transform> aniParent) {
        PuxSkillAnimationManager* m = self.Get();
        if (!m) co_return;
        m->DestroyBackground();
        co_await engine::NextFrame();
        if (!(m = self.Get())) co_return;
        m->_skillAnimator.Reset();
        PuxCharacterManager* characters = m->S().characterManager ? m->S().characterManager() : nullptr;
        Pux3DModelController* main =
            characters ? characters->GetModelController(PuxCharacterManager::ControllerType::Main) : nullptr;
        m->Characters.clear();
        if (main) m->Characters.emplace_back(main);
        m->AnimationParent = aniParent;
        // A provisional code, replaced by the shown one below once a background was loaded. If
        // none was, _skillAniObject stays empty and Background loads again whatever this code
        // says.
        m->_curCharacterCode = m->S().singleDoctor ? m->S().singleDoctor() : proto::CHARACTER_CODE_NONE;
        const proto::CharacterCode shown = main ? main->CharacterCode : proto::CHARACTER_CODE_NONE;
        engine::Ref<engine::GameObject> asset;
        engine::Task load = LoadBackground(self, shown, [&asset](engine::GameObject* a) { asset = a; });
        co_await load;
        if (!(m = self.Get())) co_return;
        if (engine::GameObject* a = asset.Get()) {
            m->TakeBackground(a);
            m->_curCharacterCode = shown;
        }
        m->ShowDisappearEffect(false);
        m->StopPlays();
    }

    static engine::Task Motion(Self self, proto::GameMode mode, proto::CharacterCode code, std::uint64_t play) {
        PuxSkillAnimationManager* m = self.Get();
        if (!m) co_return;
        const SkillAnimationInfo* info = m->GetSkillAnimationInfo(mode, code);
        // Copied before the wait, so no pointer into the timing list is kept across it. Multi has
        // no timings, so its delay is 0.
        const float delay = info ? info->delayTimeToCharacterAniPlay : 0;
        engine::Ref<Pux3DModelController> controller(m->GetCharacterController(code));
        m->ShowDisappearEffect(false);
        // Without a model there is no motion to wait for, so the play ends here; the background
        // and the actions run on by themselves.
        if (!controller) {
            m->EndPlay(play);
            co_return;
        }
        engine::Task wait = Wait(delay);
        co_await wait;
        if (!(m = self.Get())) co_return;
        std::optional<CharacterState> state;
        if (mode == proto::GAME_MODE_MULTI) state = CharacterState::SKILL_AM_1;
        if (mode == proto::GAME_MODE_SINGLE) state = CharacterState::SKILL_A_1;
        if (!state || !controller) {
            m->EndPlay(play);
            co_return;
        }
        if (PuxCharacterManager* characters = m->S().characterManager ? m->S().characterManager() : nullptr) {
            characters->SetActiveModelController(true, PuxCharacterManager::ControllerType::Main);
        }
        // This may be called after a newer play began. If play 4 is overtaken by play 5, the
        // numbers differ and the callback returns without hiding the model that play 5 uses.
        // EndPlay comes last because the end callback may start a new play, whose motion hides the
        // disappear effect again.
        controller->ForceSetState(*state, 0, [self, play] {
            PuxSkillAnimationManager* done = self.Get();
            if (!done || done->_play != play) return;
            if (PuxCharacterManager* characters =
                    done->S().characterManager ? done->S().characterManager() : nullptr) {
                characters->SetActiveModelController(false, PuxCharacterManager::ControllerType::Main);
            }
            done->ShowDisappearEffect(true);
            done->EndPlay(play);
        });
    }

    static engine::Task Background(Self self, proto::GameMode mode, proto::CharacterCode code) {
        PuxSkillAnimationManager* m = self.Get();
        if (!m) co_return;
        const SkillAnimationInfo* info = m->GetSkillAnimationInfo(mode, code);
        engine::Task wait = Wait(info ? info->delayTimeToSkillAniPlay : 0);
        co_await wait;
        if (!(m = self.Get())) co_return;
        if (m->S().gameMode && m->S().gameMode() == proto::GAME_MODE_SINGLE && m->S().playSkillSound) {
            m->S().playSkillSound(code, SKILL_SOUND_TYPE::Single_Animation);
        }
        if (!m->_skillAniObject || m->_curCharacterCode != code) {
            m->DestroyBackground();
            m->_curCharacterCode = code;
            engine::Ref<engine::GameObject> asset;
            engine::Task load = LoadBackground(self, code, [&asset](engine::GameObject* a) { asset = a; });
            co_await load;
            if (!(m = self.Get())) co_return;
            if (engine::GameObject* a = asset.Get()) m->TakeBackground(a);
        }
        engine::Ref<engine::GameObject> background = m->_skillAniObject;
        if (!background) co_return;
        // Switching off first makes the activation a real change even when the background is still
        // active from the last play.
        background->SetActive(false);
        background->SetActive(true);
        // A background with a legacy Animation is hidden by this task, which polls it each frame
        // until it stops. One with an Animator only gets the start trigger here and stays active
        // after the task ends; EndSkillAnimator or ForceStop hides it.
        if (auto* legacy = background->GetComponentInChildren<engine::Animation>()) {
            engine::Ref<engine::Animation> animation(legacy);
            while (animation && animation->isPlaying()) {
                co_await engine::NextFrame();
                if (!self) co_return;
            }
            if (background) background->SetActive(false);
            co_return;
        }
        m->_skillAnimator = background->GetComponentInChildren<engine::Animator>();
        if (engine::Animator* animator = m->_skillAnimator.Get()) animator->SetTrigger(PuxSkillAnimationManager::StartTrigger);
    }

    static engine::Task Actions(Self self, proto::GameMode mode, proto::CharacterCode code,
                                PuxSkillAnimationManager::SharedActions actions) {
        PuxSkillAnimationManager* m = self.Get();
        if (!m) co_return;
        const SkillAnimationInfo* info = m->GetSkillAnimationInfo(mode, code);
        engine::Task wait = Wait(info ? info->delayTimeToSkillActive : 0);
        co_await wait;
        if (!self || !actions) co_return;
        for (const auto& action : *actions) {
            if (action) action();
        }
    }

    static engine::Task EndCheck(Self self, engine::Ref<engine::Animator> animator) {
        // The tag is needed as well as the time: right after the trigger the animator can still be
        // in an earlier state whose normalizedTime is already 3.2. A tagged state at 0.6 still
        // waits, at 1.01 it is over. An animator that is gone counts as ended, so the wait cannot
        // hang on it.
        auto ended = engine::WaitUntil([animator] {
            const engine::Animator* a = animator.Get();
            if (!a) return true;
            const engine::AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
            return state.IsTag(PuxSkillAnimationManager::EndTag) && state.normalizedTime > 1.0f;
        });
        co_await ended;
        PuxSkillAnimationManager* m = self.Get();
        if (!m) co_return;
        m->_coAnimatorCheck = {};
        if (engine::GameObject* background = m->_skillAniObject.Get()) background->SetActive(false);
    }
};

// Copies the set-up only: timings, effect, aim object and services. The background, the running
// tasks and the end callback stay with the source; if the copy shared the background, its
// OnDestroy would destroy the source's.
PuxSkillAnimationManager::PuxSkillAnimationManager(const PuxSkillAnimationManager& other)
    : Component(other),
      AdventureSkillAnimationInfo(other.AdventureSkillAnimationInfo),
      CharacterDisappearEffect(other.CharacterDisappearEffect),
      AimAnimation(other.AimAnimation),
      _services(other._services) {}

void PuxSkillAnimationManager::OnCopied(const engine::CopyMap& map) {
    CharacterDisappearEffect = Remap(map, CharacterDisappearEffect);
    AimAnimation = Remap(map, AimAnimation);
}

// Tries the cached manager, then one that already exists, then makes one from the template. The
// result is null when the template yields no manager, so callers have to check.
PuxSkillAnimationManager* PuxSkillAnimationManager::Inst() {
    if (s_instance) return s_instance.Get();
    if (auto* found = engine::FindObjectOfType<PuxSkillAnimationManager>()) {
        s_instance = found;
        return found;
    }
    engine::GameObject* made = engine::Engine::Instance().resources().Instantiate(TemplateName);
    if (auto* manager = made ? made->GetComponent<PuxSkillAnimationManager>() : nullptr) s_instance = manager;
    return s_instance.Get();
}

// Builds a list indexed by code minus 1, and gives up at the first bad row without a partial
// result. Rows may come in any order, and a doctor without a row below the highest listed code
// gets a default entry: a lone row for 3 returns three entries, the first two default. An empty
// list is accepted and returns no entries.
Result<std::vector<SkillAnimationInfo>> PuxSkillAnimationManager::ReadTimings(std::string_view text) {
    using nlohmann::json;
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return MakeError(ResultCode::Malformed, "is not a JSON object");
    auto list = doc.find("adventure");
    if (list == doc.end() || !list->is_array()) return MakeError(ResultCode::Malformed, "is not a list", "adventure");
    std::vector<SkillAnimationInfo> out;
    std::set<int> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& row = (*list)[i];
        const std::string field = "adventure[" + std::to_string(i) + "]";
        if (!row.is_object()) return MakeError(ResultCode::Malformed, "is not an object", field);
        auto character = row.find("character");
        if (character == row.end() || !character->is_number_integer() || character->get<int>() < 1 ||
            character->get<int>() > 35) {
            return MakeError(ResultCode::OutOfRange, "is not a doctor's code (1 to 35)", field + ".character");
        }
        const int code = character->get<int>();
        // A repeat has to be caught here, since a filled entry in the output cannot be told from a
        // default one in a gap.
        if (!seen.insert(code).second) return MakeError(ResultCode::Malformed, "repeats a doctor", field + ".character");
        SkillAnimationInfo info;
        const std::pair<const char*, float SkillAnimationInfo::*> members[] = {
            {"characterAniPlay", &SkillAnimationInfo::delayTimeToCharacterAniPlay},
            {"skillAniPlay", &SkillAnimationInfo::delayTimeToSkillAniPlay},
            {"skillActive", &SkillAnimationInfo::delayTimeToSkillActive},
            {"skillActiveSound", &SkillAnimationInfo::delayTimeToPlaySkillActiveSound}};
        for (const auto& [key, member] : members) {
            auto value = row.find(key);
            // A missing key keeps the member's default, so a row may give only some of the delays.
            if (value == row.end()) continue;
            if (!value->is_number() || value->get<double>() < 0) {
                return MakeError(ResultCode::OutOfRange, "is not a number of seconds", field + "." + key);
            }
            info.*member = value->get<float>();
        }
        if (out.size() < static_cast<std::size_t>(code)) out.resize(static_cast<std::size_t>(code));
        out[static_cast<std::size_t>(code - 1)] = info;
    }
    return out;
}

void PuxSkillAnimationManager::Awake() {
    // The first manager keeps the role; a second one neither replaces it here nor clears it in
    // OnDestroy.
    if (!s_instance) s_instance = this;
}

void PuxSkillAnimationManager::Start() {
    if (!S().watchMainScene) return;
    // A scene change drops the background and its code, so the next play loads afresh. The capture
    // is a handle, so a late call on a manager that is gone does nothing.
    _sceneWatch = S().watchMainScene([self = engine::Ref<PuxSkillAnimationManager>(this)](SCENE_TYPE) {
        if (PuxSkillAnimationManager* m = self.Get()) {
            m->DestroyBackground();
            m->_curCharacterCode = proto::CHARACTER_CODE_NONE;
        }
    });
}

void PuxSkillAnimationManager::OnDestroy() {
    _sceneWatch.Dispose();
    DestroyBackground();
    StopAllTasks();
    if (s_instance.RefersTo(this)) s_instance.Reset();
}

// The animator reference goes too, since it points into the background's children.
// _curCharacterCode is left to the caller.
void PuxSkillAnimationManager::DestroyBackground() {
    if (engine::GameObject* background = _skillAniObject.Get()) engine::Destroy(background);
    _skillAniObject.Reset();
    _skillAnimator.Reset();
}

void PuxSkillAnimationManager::ShowDisappearEffect(bool shown) {
    if (engine::GameObject* effect = CharacterDisappearEffect.Get()) effect->SetActive(shown);
}

// Replaces _skillAniObject without destroying the old object, so callers run DestroyBackground
// first. The new background starts inactive, and the Background task switches it on when it is
// played.
void PuxSkillAnimationManager::TakeBackground(engine::GameObject* asset) {
    engine::GameObject* made = engine::Engine::Instance().Instantiate(*asset, AnimationParent.Get());
    if (!made) return;
    made->SetActive(false);
    // The aim copy is added only when the background brings none of its own; it becomes a child of
    // the background and starts inactive.
    if (engine::GameObject* aim = AimAnimation.Get(); aim && !made->GetComponentInChildren<PuxSkillUtil_Aim>(true)) {
        if (engine::GameObject* copy = engine::Engine::Instance().Instantiate(*aim, &made->transform())) {
            copy->SetActive(false);
        }
    }
    _skillAniObject = made;
    if (S().setSkillEffectBgShiftColor) {
        S().setSkillEffectBgShiftColor(made->GetComponentInChildren<ImageSelector>(true));
    }
}

engine::Task PuxSkillAnimationManager::Init(engine::Transform* aniParent) {
    return SkillAnimationTasks::Init(engine::Ref<PuxSkillAnimationManager>(this), engine::Ref<engine::Transform>(aniParent));
}

engine::Task PuxSkillAnimationManager::GetSingleSkillAnimation(proto::CharacterCode code,
                                                               std::function<void(engine::GameObject*)> callback) {
    return SkillAnimationTasks::LoadBackground(engine::Ref<PuxSkillAnimationManager>(this), code, std::move(callback));
}

// A controller counts only with a model and the same code. Init registers at most the main
// controller, so for a character other than the main one the answer is null and Motion ends the
// play.
Pux3DModelController* PuxSkillAnimationManager::GetCharacterController(proto::CharacterCode code) const {
    for (const auto& ref : Characters) {
        Pux3DModelController* controller = ref.Get();
        if (controller && controller->Model && controller->CharacterCode == code) return controller;
    }
    return nullptr;
}

// Timings exist for Single only, at code minus 1: code 3 reads entry 2, and gives null if the list
// has just two entries. The tasks take null as no delay. The pointer goes into the list, so it
// must not be kept while the list can change.
const SkillAnimationInfo* PuxSkillAnimationManager::GetSkillAnimationInfo(proto::GameMode mode,
                                                                          proto::CharacterCode code) const {
    const int index = static_cast<int>(code) - 1;
    if (mode != proto::GAME_MODE_SINGLE || index < 0 || index >= static_cast<int>(AdventureSkillAnimationInfo.size())) {
        return nullptr;
    }
    return &AdventureSkillAnimationInfo[static_cast<std::size_t>(index)];
}

// Stops the tasks without touching _onEnd or _play; unlike ForceStop, it runs no callback.
void PuxSkillAnimationManager::StopPlays() {
    for (auto* tasks : {&_motionTasks, &_backgroundTasks, &_actionTasks, &_soundTasks}) {
        for (const auto& [code, handle] : *tasks) StopTask(handle);
        tasks->clear();
    }
}

int PuxSkillAnimationManager::RunningTasks() const {
    int n = 0;
    for (const auto* tasks : {&_motionTasks, &_backgroundTasks, &_actionTasks, &_soundTasks}) {
        // Handles stay in the maps after their tasks finish, so the map sizes alone would count
        // too many.
        for (const auto& [code, handle] : *tasks) n += engine::Engine::Instance().tasks().IsRunning(handle) ? 1 : 0;
    }
    return n;
}

void PuxSkillAnimationManager::EndPlay(std::uint64_t play) {
    if (play != _play || !_onEnd) return;
    // Moved out and cleared before the call, because the callback may start a play that stores its
    // own _onEnd; clearing afterwards would erase that one.
    Action onEnd = std::move(_onEnd);
    _onEnd = {};
    onEnd();
}

void PuxSkillAnimationManager::Play(proto::GameMode gameMode, proto::CharacterCode charCode,
                                    std::vector<Action> actionList, Action onEnd) {
    PlayShared(gameMode, charCode, std::make_shared<const std::vector<Action>>(std::move(actionList)), std::move(onEnd));
}

void PuxSkillAnimationManager::PlayShared(proto::GameMode gameMode, proto::CharacterCode charCode,
                                          SharedActions actionList, Action onEnd) {
    // The newer play's callback, kept before its tasks run: a motion without
    // a model ends in the first step.
    const std::uint64_t play = ++_play;
    _onEnd = std::move(onEnd);
    engine::Ref<PuxSkillAnimationManager> self(this);
    // Only tasks of the same character are stopped. Another character's play runs on, though its
    // motion can no longer end anything, as its number is old.
    for (auto* tasks : {&_motionTasks, &_backgroundTasks, &_actionTasks}) {
        if (auto it = tasks->find(charCode); it != tasks->end()) StopTask(it->second);
    }
    _motionTasks[charCode] = StartTask(SkillAnimationTasks::Motion(self, gameMode, charCode, play));
    _backgroundTasks[charCode] = StartTask(SkillAnimationTasks::Background(self, gameMode, charCode));
    _actionTasks[charCode] = StartTask(SkillAnimationTasks::Actions(self, gameMode, charCode, std::move(actionList)));
}

void PuxSkillAnimationManager::EndSkillAnimator() {
    engine::Animator* animator = _skillAnimator.Get();
    if (!animator) return;
    animator->SetTrigger(EndTrigger);
    // One check at a time: a second call replaces the running check instead of adding another.
    if (_coAnimatorCheck.valid()) StopTask(_coAnimatorCheck);
    _coAnimatorCheck = StartTask(SkillAnimationTasks::EndCheck(engine::Ref<PuxSkillAnimationManager>(this),
                                                             engine::Ref<engine::Animator>(animator)));
}

void PuxSkillAnimationManager::ForceStop() {
    StopAllTasks();
    for (auto* tasks : {&_motionTasks, &_backgroundTasks, &_actionTasks, &_soundTasks}) tasks->clear();
    _coAnimatorCheck = {};
    if (S().gameState && S().gameState() == GameState::Skill) ShowDisappearEffect(true);
    // Hidden but kept, so the next play of the same character can reuse it without a load.
    if (engine::GameObject* background = _skillAniObject.Get()) background->SetActive(false);
    // The stopped play's motion no longer ends it; the callback may start a new play.
    Action onEnd = std::move(_onEnd);
    _onEnd = {};
    // The callback given to the model's state is not one of the tasks stopped above; raising the
    // number, say from 7 to 8, makes it return early if it still comes.
    ++_play;
    if (onEnd) onEnd();
}

}  // namespace tavor
