#pragma once
// The skill cut-in of single play: when the player fires the doctor's active
// skill, three things run side by side, each after its own delay: the
// doctor's 3D model (the character manager's Main controller) plays its
// skill state, the doctor's skill background ("EF_Skill_A_BG_{member}" of
// its character bundle) plays over the board, and the skill's actions run.
// The game resumes (the play's end callback) when the motion ends.
//
// End callback: each `Play` keeps its callback; it runs at most once, when
// the motion ends or at `ForceStop`, whichever comes first. A newer `Play`
// of the same character stops the older one's tasks, and the older motion's
// completion no longer counts. Without a model, or in a mode that has no
// skill state, the motion ends at once and so does the play.
//
// Aim: a background without an aim mark of its own (PuxSkillUtil_Aim) gets
// a hidden copy of `AimAnimation`, when set, when it is taken in: the aim
// skill looks for its mark inside the background.
//
// Background: a legacy animation plays out and hides the object; an animator
// is started with its "Start" trigger and stays until `EndSkillAnimator`
// ("End", then hidden once the state tagged "End" has played out) or
// `ForceStop`. A scene change throws the loaded background away.
//
// Threading: main thread only; the three tasks of a play and the end check
// are tasks of the manager.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "app/master/GlobalTable.h"
#include "app/play/GameState.h"
#include "app/scene/SceneType.h"
#include "assets/resources/AssetSource.h"
#include "foundation/ServicesSlot.h"
#include "roles/GameAssets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/TaskRunner.h"
#include "foundation/RequiredHooks.h"
#include "foundation/Result.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class ImageSelector;
class Pux3DModelController;
class PuxCharacterManager;

struct SkillAnimationInfo {
    float delayTimeToCharacterAniPlay = 0;
    float delayTimeToSkillAniPlay = 0;
    float delayTimeToSkillActive = 0;
    float delayTimeToPlaySkillActiveSound = 0;  // not used by the cut-in
};

class PuxSkillAnimationManager final : public engine::Component, public HookOwner {
public:
    static constexpr const char* TemplateName = "Prefabs/Common/PuxSkillAnimationManager";
    static constexpr const char* StartTrigger = "Start";
    static constexpr const char* EndTrigger = "End";
    static constexpr const char* EndTag = "End";

    struct Services {
        // Roles first; the hooks start empty. The doctors' backgrounds.
        GameAssets& assets;
        // The character manager (its Main controller is the cut-in's model).
        std::function<PuxCharacterManager*()> characterManager{};
        // The player's single-play doctor.
        std::function<proto::CharacterCode()> singleDoctor{};
        // The play session's game mode and game state.
        std::function<proto::GameMode()> gameMode{};
        std::function<GameState()> gameState{};
        // Plays a character's skill sound of a type (effect sound, once).
        std::function<void(proto::CharacterCode, SKILL_SOUND_TYPE)> playSkillSound{};
        // Hands the skill manager the background's colour selector (or none).
        std::function<void(ImageSelector*)> setSkillEffectBgShiftColor{};
        // Calls back with the scene flow's main scene at each change.
        std::function<engine::Subscription(std::function<void(SCENE_TYPE)>)> watchMainScene{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };
    using Action = std::function<void()>;
    using SharedActions = std::shared_ptr<const std::vector<Action>>;

    // The instance: the stored one, else the first in the loaded scenes,
    // else one made from the template.
    static PuxSkillAnimationManager* Inst();
    static PuxSkillAnimationManager* GetInstance() { return s_instance.Get(); }
    // One entry per doctor 1 to 35: {"adventure": [{"character": 1,
    // "characterAniPlay": s, "skillAniPlay": s, "skillActive": s,
    // "skillActiveSound": s}, ...]}; an error names the entry.
    static Result<std::vector<SkillAnimationInfo>> ReadTimings(std::string_view json);

    PuxSkillAnimationManager() = default;
    // Copies keep the services, the timings and the disappear effect; the
    // rest starts afresh.
    PuxSkillAnimationManager(const PuxSkillAnimationManager& other);

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxSkillAnimationManager"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // ---- Configured ----
    std::vector<SkillAnimationInfo> AdventureSkillAnimationInfo;
    engine::Ref<engine::GameObject> CharacterDisappearEffect;
    // The aim animation carrying the aim mark (none: only backgrounds that
    // bring their own can aim).
    engine::Ref<engine::GameObject> AimAnimation;

    std::vector<engine::Ref<Pux3DModelController>> Characters;
    engine::Ref<engine::Transform> AnimationParent;
    engine::GameObject* SkillAniObject() const { return _skillAniObject.Get(); }
    proto::CharacterCode CurrentCharacter() const { return _curCharacterCode; }

    engine::Task Init(engine::Transform* aniParent);
    void Play(proto::GameMode gameMode, proto::CharacterCode charCode, std::vector<Action> actionList, Action onEnd);
    // Play with actions shared with their owner (the skill manager's slot).
    void PlayShared(proto::GameMode gameMode, proto::CharacterCode charCode, SharedActions actionList, Action onEnd);
    void EndSkillAnimator();
    void ForceStop();

    engine::Task GetSingleSkillAnimation(proto::CharacterCode code, std::function<void(engine::GameObject*)> callback);
    Pux3DModelController* GetCharacterController(proto::CharacterCode code) const;
    const SkillAnimationInfo* GetSkillAnimationInfo(proto::GameMode mode, proto::CharacterCode code) const;
    // Tasks of the plays now running.
    int RunningTasks() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    friend struct SkillAnimationTasks;
    void DestroyBackground();
    void ShowDisappearEffect(bool shown);
    // Creates the loaded background under the parent, hidden.
    void TakeBackground(engine::GameObject* asset);
    void EndPlay(std::uint64_t play);
    void StopPlays();

    inline static engine::Ref<PuxSkillAnimationManager> s_instance;

    // The installed services, else a silent set.
    const Services& S() const;

    std::optional<Services> _services;
    engine::Ref<engine::GameObject> _skillAniObject;
    proto::CharacterCode _curCharacterCode = proto::CHARACTER_CODE_NONE;
    // Task handles by character, in storage made with the component (a play
    // adds no node).
    class TasksByCharacter {
    public:
        using Entry = std::pair<proto::CharacterCode, engine::TaskHandle>;
        TasksByCharacter() { _entries.reserve(4); }
        TasksByCharacter(const TasksByCharacter&) : TasksByCharacter() {}
        TasksByCharacter& operator=(const TasksByCharacter&) = delete;
        engine::TaskHandle& operator[](proto::CharacterCode code) {
            if (auto it = find(code); it != end()) return it->second;
            return _entries.emplace_back(code, engine::TaskHandle{}).second;
        }
        std::vector<Entry>::iterator find(proto::CharacterCode code) {
            return std::find_if(_entries.begin(), _entries.end(), [code](const Entry& e) { return e.first == code; });
        }
        std::vector<Entry>::iterator begin() { return _entries.begin(); }
        std::vector<Entry>::iterator end() { return _entries.end(); }
        std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
        std::vector<Entry>::const_iterator end() const { return _entries.end(); }
        void clear() { _entries.clear(); }

    private:
        std::vector<Entry> _entries;
    };
    TasksByCharacter _motionTasks;
    TasksByCharacter _backgroundTasks;
    TasksByCharacter _actionTasks;
    TasksByCharacter _soundTasks;
    engine::Ref<engine::Animator> _skillAnimator;
    engine::TaskHandle _coAnimatorCheck;
    Action _onEnd;
    std::uint64_t _play = 0;
    engine::Subscription _sceneWatch;
};

}  // namespace tavor
