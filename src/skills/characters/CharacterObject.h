#pragma once
// The pool of the run's 3D doctor models: a component below the root's
// persistent global object, so the models parked under it survive scene
// changes. It loads models from the character bundles ("character.{member in
// lower case}", the asset named by the member), keeps them inactive under
// its own transform, lends them to model controllers and takes them back.
// At every scene start (`Init`) it makes sure two models of the player's
// doctor for the scene's mode are ready, and once per run it loads the
// tutorial model (character 6).
//
// A model is free while it hangs directly under the pool's transform, lent
// while it hangs elsewhere. The list holds weak handles: a model destroyed
// with something it was lent to is dropped at the next walk, never read.
//
// `Door()` is the pool as the root's global object holds it (CharacterPool).
//
// Threading: main thread only. The tasks (`Init`, `GetNewModel`,
// `CreateModel`, `OnGetCharacterModel`) run over several frames; each ends
// quietly, without calling back, when the pool is destroyed meanwhile, and
// is stopped with whatever task awaits it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/root/GlobalObject.h"
#include "app/scene/SceneType.h"
#include "assets/resources/AssetSource.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/tasks/Task.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/GameAssets.h"
#include "roles/Scenes.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class Pux3DModelSkin;

class CharacterObject final : public engine::Component, public HookOwner {
public:
    static constexpr proto::CharacterCode TutorialCharacter = proto::CHARACTER_CODE_DR_06;
    // Models of the scene's doctor made ready at each scene start.
    static constexpr int ReadyModels = 2;

    struct Services {
        // Roles first; the hooks start empty. The scene in front picks the
        // mode whose doctor is made ready.
        Scenes& scenes;
        // The models' templates.
        GameAssets& assets;
        // The asset-bundle loader is initialised; model loads wait for it.
        std::function<bool()> loaderInitialized{};
        // The player's character in a mode's slot (none: CHARACTER_CODE_NONE).
        std::function<proto::CharacterCode(proto::GameMode, proto::CharacterSlotType)> equippedCharacter{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };
    using ModelCallback = std::function<void(Pux3DModelSkin* model)>;

    CharacterObject() = default;
    // Copies keep the services; models stay with the original.
    CharacterObject(const CharacterObject& other) : Component(other), _services(other._services) {}

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "CharacterObject"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    engine::Ref<Pux3DModelSkin> tutorialModel;
    std::vector<engine::Ref<Pux3DModelSkin>> modelList;
    engine::Transform& tr() const { return transform(); }

    // ---- Tasks ----
    // Prepares the pool for the scene that is starting.
    engine::Task Init();
    // Loads and makes one model; the callback gets it (or nothing).
    engine::Task GetNewModel(proto::CharacterCode code, bool addToList, ModelCallback callback);
    // `count` models of the code, one after another, each added to the list.
    engine::Task CreateModel(proto::CharacterCode code, int count);
    // The model's template asset (or nothing) once the loader is initialised.
    engine::Task OnGetCharacterModel(proto::CharacterCode code, std::function<void(engine::GameObject* asset)> callback);

    // ---- Lending ----
    // Destroys every listed model of another code; the number left.
    int InitDefaultObject(proto::CharacterCode code);
    // A free model of the code lent under `parent`, or nullptr.
    Pux3DModelSkin* GetModel(proto::CharacterCode code, engine::Transform* parent);
    // That model lent under `parent`: placed at its origin, unrotated, at
    // scale 1, active.
    Pux3DModelSkin* GetModel(Pux3DModelSkin& model, engine::Transform* parent);
    Pux3DModelSkin* GetTutorialModel(engine::Transform* parent);
    // Back under the pool, inactive; the controller showing it forgets it.
    void ReturnObject(Pux3DModelSkin& model);
    // The tutorial model and every listed model.
    void ReturnObject();
    // Those whose object lies in `scene`.
    void ReturnObject(const engine::Scene& scene);
    static void ActiveModel(Pux3DModelSkin& model, bool active);
    // Destroys the listed models (not the tutorial model) and empties the list.
    void ReleaseModelObjects();

    // Free listed models of the code.
    int FreeModelCount(proto::CharacterCode code) const;
    bool IsFree(const Pux3DModelSkin& model) const;

    // The pool as the root's global object holds it.
    std::shared_ptr<CharacterPool> Door();

private:
    friend struct CharacterObjectTasks;
    // Drops the handles of destroyed models.
    void Prune();

    std::optional<Services> _services;
};

}  // namespace tavor
