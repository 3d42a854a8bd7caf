/*
 * Builds a scene's skill cut-in from a code-made template and connects it to the root's stores.
 * BuildSkillCutIn registers the template on first use, instantiates it under the scene root, then
 * hands over the services and the aim grid. The builder assembles the manager with its timings,
 * disappear effect and aim animation while the object is inactive. The services are callbacks that
 * look up values when called, so the cut-in follows later changes of mode, state or doctor.
 */
#include "client/SkillCutInParts.h"

#include <string>
#include <utility>

#include "app/master/GlobalTable.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "assets/resources/AssetSource.h"
#include "assets/sound/SoundManager.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/ui/RectTransform.h"
#include "skills/characters/PuxCharacterManager.h"
#include "skills/characters/PuxSkillAnimationManager.h"
#include "skills/manager/PooledSkillEffects.h"
#include "skills/manager/PuxSkillUtil_Aim.h"

namespace tavor {

namespace {

constexpr const char* kCutInTimings = "Prefabs/Common/SkillAnimationInfo";
// The aim animation's clip: the mark shows while it loops.
constexpr double kAimClipSeconds = 1.0;

// Both failures give an empty list, so the cut-in is still built: an absent text is only a
// warning, one that cannot be parsed is an error with the parser's description.
std::vector<SkillAnimationInfo> CutInTimings() {
    const std::optional<std::string> text = engine::Engine::Instance().resources().LoadText(kCutInTimings);
    if (!text) {
        engine::Debug::LogWarning(std::string("skill cut-in: no ") + kCutInTimings + ": doctors play without delays");
        return {};
    }
    auto timings = PuxSkillAnimationManager::ReadTimings(*text);
    if (!timings) {
        engine::Debug::LogError(std::string("skill cut-in: ") + kCutInTimings + ": " + timings.Error().Describe());
        return {};
    }
    return std::move(timings).Value();
}

// The aim animation: a looping clip over the aim mark (a rectangle the shot
// lands under), hidden until the aim skill shows it.
void BuildAimAnimation(engine::GameObject& cutIn, PuxSkillAnimationManager& manager) {
    engine::GameObject* aim = engine::GameObject::Create(kSkillCutInAimAnimation, &cutIn.transform());
    aim->SetActive(false);
    aim->AddComponent<engine::RectTransform>();
    auto* animation = aim->AddComponent<engine::Animation>();
    // Activating the object does not start the clip by itself; whoever shows the aim has to play
    // it.
    animation->playAutomatically = false;
    animation->SetClip(engine::AnimationClip{"Aim", kAimClipSeconds, true});
    engine::GameObject* markObj = engine::GameObject::Create(kSkillCutInAimMark, &aim->transform());
    auto* mark = markObj->AddComponent<PuxSkillUtil_Aim>();
    mark->rt = markObj->AddComponent<engine::RectTransform>();
    // The sweep gets only its mark here. Its grid depends on the scene, so BuildSkillCutIn sets it
    // after instantiation.
    aim->AddComponent<PuxSkillAimSweep>()->mark = &markObj->transform();
    manager.AimAnimation = aim;
}

engine::GameObject* BuildSkillCutInTemplate(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("PuxSkillAnimationManager", parent);
    // Woken once its parts are in place.
    object->SetActive(false);
    auto* manager = object->AddComponent<PuxSkillAnimationManager>();
    manager->AdventureSkillAnimationInfo = CutInTimings();
    engine::GameObject* disappear = engine::GameObject::Create("CharacterDisappearEffect", &object->transform());
    // Hidden from the start, so waking the manager's object below does not show the effect with
    // it.
    disappear->SetActive(false);
    manager->CharacterDisappearEffect = disappear;
    BuildAimAnimation(*object, *manager);
    object->SetActive(true);
    return object;
}

// The root's stores outlive the scene that holds the cut-in.
PuxSkillAnimationManager::Services CutInServices(Global& root, PooledSkillEffects& effects) {
    PuxSkillAnimationManager::Services s{.assets = Roles().assets};
    s.characterManager = [] { return PuxCharacterManager::GetInstance(); };
    // The store pointer is looked up once and captured; a null one is kept and makes singleDoctor
    // answer CHARACTER_CODE_NONE.
    const GlobalMyInfo* info = root_parts::MyInfo(root);
    s.singleDoctor = [info] {
        const CharacterEquip* single = info ? info->GetAllCharacter(proto::GAME_MODE_SINGLE) : nullptr;
        // Only the first entry of the single-play set counts as the doctor.
        return single ? single->code[0].Value() : proto::CHARACTER_CODE_NONE;
    };
    const GlobalPlayInfo* play = root.PlayInfo();
    // Read anew on each call: if the mode changes after the cut-in is built, the next call returns
    // the new one. Without a play store the answer is GAME_MODE_NONE.
    s.gameMode = [play] { return play ? play->gameMode.Value() : proto::GAME_MODE_NONE; };
    s.gameState = [play] { return play ? play->gameState.Value() : GameState::None; };
    const auto* table = dynamic_cast<const GlobalTable*>(root.ClientTable());
    s.playSkillSound = [table](proto::CharacterCode code, SKILL_SOUND_TYPE type) {
        if (!table) return;
        const SOUND_GAME_PUX key = table->GetSkillSound(code, type);
        // Max stands for no sound, so a doctor without one for this type stays silent.
        if (key != SOUND_GAME_PUX::Max) SoundManager::PlayEffect(key);
    };
    PooledSkillEffects* shift = &effects;
    s.setSkillEffectBgShiftColor = [shift](ImageSelector* selector) { shift->SetBackgroundShiftColor(selector); };
    GlobalScene* sceneFlow = &root.Scene();
    // The subscription is handed to the caller, which decides how long the scene callback stays
    // registered.
    s.watchMainScene = [sceneFlow](std::function<void(SCENE_TYPE)> onScene) -> engine::Subscription {
        return sceneFlow->CurMainSceneProperty().Subscribe(
            [onScene = std::move(onScene)](const SCENE_TYPE& scene) { onScene(scene); });
    };
    return s;
}

}  // namespace

PuxSkillAnimationManager* BuildSkillCutIn(engine::GameObject& sceneRoot, PooledSkillEffects& effects,
                                          std::function<PuxSkillAimSweep::Grid()> aimGrid) {
    engine::Resources& resources = engine::Engine::Instance().resources();
    // Later scenes find the template already registered and go straight to instantiating it.
    if (!resources.HasTemplate(PuxSkillAnimationManager::TemplateName)) {
        resources.RegisterTemplate(PuxSkillAnimationManager::TemplateName, BuildSkillCutInTemplate);
    }
    engine::GameObject* made = resources.Instantiate(PuxSkillAnimationManager::TemplateName, &sceneRoot.transform());
    auto* manager = made ? made->GetComponent<PuxSkillAnimationManager>() : nullptr;
    // Callers must be ready for null: it is returned when nothing was instantiated or the object
    // carries no manager.
    if (!manager) return nullptr;
    // The builder has already activated the object by now, so waking code in the manager must not
    // count on these services.
    manager->SetServices(CutInServices(Global::Inst(), effects));
    // The grid is moved into the sweep of this instance, so each scene supplies its own. If the
    // aim object or its sweep is absent, the grid is dropped and the manager is still returned.
    if (engine::GameObject* aim = manager->AimAnimation.Get()) {
        if (auto* sweep = aim->GetComponent<PuxSkillAimSweep>()) sweep->grid = std::move(aimGrid);
    }
    return manager;
}

}  // namespace tavor
