/*
 * Sets up the client's character models: the manager template with its controllers and cameras,
 * the model pool on the global object, and the hooks that login uses. The controllers borrow
 * models from the pool, which they find through the global object at each request, so they can be
 * made before the pool is started. Skill effects pass through a forwarding object to one shared
 * slot that SetCharacterEffects fills. StartCharacterPool needs the global object to exist and
 * otherwise does nothing.
 */
#include "client/characters/Characters.h"

#include <memory>
#include <string>
#include <utility>

#include "app/master/GlobalTable.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/GlobalObject.h"
#include "app/scene/GlobalScene.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/resources/AssetSource.h"
#include "assets/resources/CharacterAssetNames.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/characters/CharacterCards.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/LogReportHelper.h"
#include "skills/characters/CharacterBundleComponents.h"
#include "skills/characters/CharacterObject.h"
#include "skills/characters/Pux3DModelController.h"
#include "skills/characters/PuxCharacterManager.h"

namespace tavor {

namespace {

constexpr const char* kPlacementTable = "Table/CharacterModelPlacement";

// One slot for the whole process, made on first use. Because it sits inside a function, it can't
// be read before it is constructed, whatever the order of static initialisation.
std::shared_ptr<CharacterEffects>& EffectsSlot() {
    static std::shared_ptr<CharacterEffects> effects;
    return effects;
}

// The controllers' door: forwards to the effect manager's side once set.
class ForwardingEffects final : public CharacterEffects {
public:
    // The slot is read at each call, so controllers made before the effects were set, or before
    // they were replaced, still reach the current ones. While the slot is empty the call is
    // dropped.
    void ShowSkillActionEffect(float scale, engine::Vector3 anchor) override {
        if (const auto& to = EffectsSlot()) to->ShowSkillActionEffect(scale, anchor);
    }
    void ShowSkillActiveEffect(float scale, float duration, engine::Vector3 anchor) override {
        if (const auto& to = EffectsSlot()) to->ShowSkillActiveEffect(scale, duration, anchor);
    }
};

using root_parts::MyInfo;

// Answers CHARACTER_CODE_NONE when there is no player data. The manager's and the pool's services
// use this same function, so both see the same equipped characters.
proto::CharacterCode Equipped(proto::GameMode mode, proto::CharacterSlotType slot) {
    const GlobalMyInfo* info = MyInfo();
    return info ? info->GetCharacter(mode, slot).charactercode() : proto::CHARACTER_CODE_NONE;
}

SCENE_TYPE CurrentScene() { return Roles().scenes.CurrentScene(); }

// Null until StartCharacterPool has added the component, and also when the global object is gone.
// Looked up anew each time, so no stale pointer is kept.
CharacterObject* Pool() {
    GlobalObject* object = Global::globalObject.Get();
    return object ? object->gameObject().GetComponent<CharacterObject>() : nullptr;
}

// The pool's door with the lobby's report once the models are ready.
class ReportingPool final : public CharacterPool {
public:
    // Keeps the door for the actual work and a reference to the pool only for the count in the
    // report. The return and release calls go straight to the door.
    explicit ReportingPool(CharacterObject& pool) : _pool(&pool), _door(pool.Door()) {}
    engine::Task Init() override { return Run(_pool, _door); }
    void ReturnObject() override { _door->ReturnObject(); }
    void ReturnObject(const engine::Scene& scene) override { _door->ReturnObject(scene); }
    void ReleaseCharacters() override { _door->ReleaseCharacters(); }

private:
    // Static and with its parameters taken by value, so the coroutine frame owns the pool
    // reference and the door. The ReportingPool itself may then be destroyed while the door's Init
    // is still running.
    static engine::Task Run(engine::Ref<CharacterObject> pool, std::shared_ptr<CharacterPool> door) {
        engine::Task init = door->Init();
        co_await init;
        // Time has passed since the wait began: the pool may have been destroyed, which makes the
        // reference null, and the player may have left the lobby. The report is skipped in both
        // cases.
        CharacterObject* p = pool.Get();
        if (!p || CurrentScene() != SCENE_TYPE::LobbyScene) co_return;
        const proto::CharacterCode doctor = Equipped(proto::GAME_MODE_SINGLE, proto::SLOT_TYPE_1);
        if (doctor == proto::CHARACTER_CODE_NONE) {
            engine::Debug::Log("characters: no doctor equipped");
            co_return;
        }
        engine::Debug::Log("characters: " + std::to_string(p->FreeModelCount(doctor)) + " models of " +
                           CharacterMemberName(static_cast<std::int32_t>(doctor)) + " ready");
    }

    engine::Ref<CharacterObject> _pool;
    std::shared_ptr<CharacterPool> _door;
};

// Each call makes a new set of services with its own forwarding object, but these objects all read
// the one shared slot. A single SetCharacterEffects therefore serves all controllers.
Pux3DModelController::Services ModelServices() {
    Pux3DModelController::Services s{.indicator = Roles().indicator};
    s.pool = [] { return Pool(); };
    s.setPlayerCostume = [](proto::CharacterCode code, proto::CharacterCostumeType costume) {
        if (GlobalMyInfo* info = MyInfo()) info->SetCurrentCostume(code, costume);
    };
    // The default setting is returned when there is no root, when the client table is missing, or
    // when it is not a GlobalTable; the dynamic_cast turns the last two into null alike.
    s.characterSetting = [](proto::CharacterCode code) {
        Global* root = Global::GetInstance();
        const auto* table = root ? dynamic_cast<const GlobalTable*>(root->ClientTable()) : nullptr;
        return table ? table->GetCharacterSetting(code) : CharacterSettingData{};
    };
    s.effects = std::make_shared<ForwardingEffects>();
    return s;
}

PuxCharacterManager::Services CharacterManagerServices() {
    PuxCharacterManager::Services s{.scenes = Roles().scenes};
    s.sendReport = [](std::int32_t code, const std::string& message) {
        LogReportHelper::SendReportWithMessage(static_cast<ErrorCode>(code), message);
    };
    s.playerCharacter = Equipped;
    // Reads the code from the side chosen by the enemy flag. Without play info, as before a match
    // is prepared, the answer is CHARACTER_CODE_NONE.
    s.versusCharacter = [](bool enemy, proto::CharacterSlotType slot) {
        Global* root = Global::GetInstance();
        const GlobalPlayInfo* play = root ? root->PlayInfo() : nullptr;
        if (!play) return proto::CHARACTER_CODE_NONE;
        const MULTI_PLAYER_TYPE side = enemy ? MULTI_PLAYER_TYPE::ENEMY : MULTI_PLAYER_TYPE::PLAYER;
        return play->GetCharacterInfoOnMultiMode(side, slot).characterCode.Value();
    };
    s.releaseCharacters = [] {
        if (GlobalObject* object = Global::globalObject.Get()) object->ReleaseCharacters();
    };
    return s;
}

// Builds the manager with three model controllers and two cameras, then loads their placements.
// The root stays inactive until the services are set, so the manager does not wake without them.
engine::GameObject* MakeCharacterManager(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(PuxCharacterManager::TemplateName, parent);
    root->SetActive(false);
    auto* manager = root->AddComponent<PuxCharacterManager>();
    // A controller is made inactive and gets its services at once, so it has them whenever it is
    // first switched on. It stays inactive even when the root is activated, until someone enables
    // it.
    auto controller = [root](const char* name, const char* layer) {
        engine::GameObject* go = engine::GameObject::Create(name, &root->transform());
        go->SetLayer(engine::LayerMask::NameToLayer(layer));
        go->SetActive(false);
        auto* c = go->AddComponent<Pux3DModelController>();
        c->SetServices(ModelServices());
        return c;
    };
    auto camera = [root](const char* name, int mask) {
        engine::GameObject* go = engine::GameObject::Create(name, &root->transform());
        go->SetActive(false);
        auto* c = go->AddComponent<engine::Camera>();
        c->cullingMask = mask;
        return c;
    };
    manager->mainCharacterModelController = controller("MainCharacterModelController", PuxCharacterManager::MainLayer);
    manager->matchCharacterModelController = controller("MatchCharacterModelController", PuxCharacterManager::MainLayer);
    manager->infoCharacterModelController = controller("InfoCharacterModelController", PuxCharacterManager::PopupLayer);
    // Both cameras draw the same layer, on which the main and the match controllers sit. Enabling
    // both at once would let either camera draw the other's model if it is in view.
    manager->mainCharacterCamera =
        camera("MainCharacterCamera", engine::LayerMask::GetMask({PuxCharacterManager::MainLayer}));
    manager->matchCharacterCamera =
        camera("MatchCharacterCamera", engine::LayerMask::GetMask({PuxCharacterManager::MainLayer}));
    // The placements are optional: with no table the manager keeps its defaults silently, and with
    // an unreadable one it keeps them and logs the reason. The manager is made in either case.
    if (auto text = engine::Engine::Instance().resources().LoadText(kPlacementTable)) {
        auto tables = PuxCharacterManager::ReadPlacementTables(*text);
        if (tables.HasValue()) {
            manager->mainModelControllerInfo = tables.Value().main;
            manager->matchModelControllerInfo = tables.Value().match;
        } else {
            engine::Debug::LogError(std::string("characters: ") + kPlacementTable + ": " + tables.Error().Describe());
        }
    }
    manager->SetServices(CharacterManagerServices());
    root->SetActive(true);
    return root;
}

}  // namespace

// The check before the manager's registration makes a second call leave the existing template in
// place; the card registration has its own check.
void RegisterCharacterTemplates(engine::Resources& resources) {
    RegisterCharacterBundleComponents();
    RegisterCharacterCardTemplate(resources);
    if (!resources.HasTemplate(PuxCharacterManager::TemplateName)) {
        resources.RegisterTemplate(PuxCharacterManager::TemplateName, MakeCharacterManager);
    }
}

void StartCharacterPool(Global& root) {
    (void)root;
    GlobalObject* object = Global::globalObject.Get();
    if (!object) return;
    engine::GameObject& holder = object->gameObject();
    // Added while inactive so its services are in place when it wakes.
    const bool active = holder.activeSelf();
    // Switching the holder off affects everything on it for a moment. The earlier state is
    // restored below, so a holder that was inactive before stays inactive, and the pool then wakes
    // only when the holder is activated.
    holder.SetActive(false);
    auto* pool = holder.AddComponent<CharacterObject>();
    CharacterObject::Services s{.scenes = Roles().scenes, .assets = Roles().assets};
    // A loader that is not starting (initialised, or a service without
    // bundles) answers at once: built-in bundles, or a clear failure.
    s.loaderInitialized = [] {
        const AssetBundleLoader* loader = AssetBundleLoader::Inst();
        return loader->Initialized() || !loader->IsInitializing();
    };
    s.equippedCharacter = Equipped;
    pool->SetServices(std::move(s));
    holder.SetActive(active);
    // Done last, so the door handed to the global object belongs to a pool that already has its
    // services.
    object->character = std::make_shared<ReportingPool>(*pool);
}

// Takes effect at once for controllers that already exist, as they read the slot on each call.
// Passing null detaches the effects, and later calls are dropped.
void SetCharacterEffects(std::shared_ptr<CharacterEffects> effects) { EffectsSlot() = std::move(effects); }

// Login gets only the template's name and two callbacks, so it can make, clear and query the
// manager without knowing its type. Clearing an object without a manager does nothing, and the
// crash report tab is empty while no manager exists.
void AddCharacterLoginServices(AuthenticationServices& login) {
    login.puxCharacterManager = PuxCharacterManager::TemplateName;
    login.clearCharacterManager = [](engine::GameObject& made) {
        if (auto* manager = made.GetComponent<PuxCharacterManager>()) manager->Clear();
    };
    login.crashReportCharacters = []() -> platform::CrashReportTab {
        const PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
        return manager != nullptr ? manager->GetEquipedCharactersForCrashReport() : platform::CrashReportTab{};
    };
}

// Gives code outside this namespace the same services that the manager's own controllers use.
Pux3DModelController::Services CharacterModelServices() { return ModelServices(); }

}  // namespace tavor
