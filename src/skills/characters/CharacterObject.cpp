/*
 * Pools character models by moving them in the hierarchy: a model directly under the pool's
 * transform is free, and lending or returning it means giving it another parent. The coroutines
 * below do the work that spans frames (load a template, instantiate it, list it), and check their
 * handle on the pool again after a wait before they use it. Preparing a scene loads the tutorial
 * model if it is missing, trims the list to the doctor in use, fills it up and parks everything.
 * The lending methods finish within the call and share the list with those coroutines, so the list
 * can change between two frames.
 */
#include "skills/characters/CharacterObject.h"

#include <algorithm>
#include <utility>

#include "assets/resources/CharacterAssetNames.h"
#include "engine/Engine.h"
#include "skills/characters/Pux3DModelController.h"
#include "skills/characters/Pux3DModelSkin.h"

namespace tavor {

void CharacterObject::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("loaderInitialized", loaderInitialized)
        .Need("equippedCharacter", equippedCharacter);
}

// The pool's tasks take a handle on it and end quietly once it is gone.
struct CharacterObjectTasks {
    using Self = engine::Ref<CharacterObject>;

    static engine::Task LoadAsset(Self self, proto::CharacterCode code,
                                  std::function<void(engine::GameObject*)> callback) {
        if (!self) co_return;
        // No character means nothing to load, and the callback hears that at once without waiting
        // for the loader.
        if (code == proto::CHARACTER_CODE_NONE) {
            if (callback) callback(nullptr);
            co_return;
        }
        const std::string member = CharacterMemberName(static_cast<std::int32_t>(code));
        const std::string bundle = "character." + CharacterMemberNameLower(static_cast<std::int32_t>(code));
        // Polls once per frame. Missing services or an empty hook count as "not ready", so the
        // load keeps waiting until they are set.
        while (!self->_services || !self->_services->loaderInitialized || !self->_services->loaderInitialized()) {
            co_await engine::NextFrame();
            if (!self) co_return;
        }
        // The coroutine owns the request, which keeps it alive until the callback has received the
        // asset.
        std::unique_ptr<AssetRequest> request =
            self->_services ? self->_services->assets.Load(AssetKind::Template, member, bundle) : nullptr;
        if (!request) {
            if (callback) callback(nullptr);
            co_return;
        }
        co_await WaitForAsset(*request);
        if (!self) co_return;
        if (callback) callback(request->AssetAs<TemplateAsset>().Get());
    }

    static engine::Task NewModel(Self self, proto::CharacterCode code, bool addToList,
                                 CharacterObject::ModelCallback callback) {
        // Capturing the callback by reference works because both live in this coroutine's frame,
        // which outlasts every call of the lambda.
        auto answer = [&callback](Pux3DModelSkin* model) {
            if (callback) callback(model);
        };
        if (!self) co_return;
        if (code == proto::CHARACTER_CODE_NONE) {
            answer(nullptr);
            co_return;
        }
        // A weak handle, because a further frame passes between the load and its use. The null
        // test below covers both a failed load and an asset destroyed in that frame.
        engine::Ref<engine::GameObject> asset;
        // The lambda writes to a local variable, which is sound only because this coroutine stays
        // suspended until the load has ended.
        engine::Task load = LoadAsset(self, code, [&asset](engine::GameObject* loaded) { asset = loaded; });
        co_await load;
        if (!self) co_return;
        co_await engine::NextFrame();
        if (!self) co_return;
        if (!asset) {
            answer(nullptr);
            co_return;
        }
        engine::GameObject* made = engine::Engine::Instance().Instantiate(*asset, &self->tr());
        // A template without the skin component can't serve as a model, so its copy is destroyed
        // and the caller gets null.
        Pux3DModelSkin* skin = made ? made->GetComponent<Pux3DModelSkin>() : nullptr;
        if (!skin) {
            if (made) engine::Destroy(made);
            answer(nullptr);
            co_return;
        }
        made->transform().SetPosition({0, 0, 0});
        made->transform().localEulerAngles = {0, 0, 0};
        // Held by handle across the next waits, since the object may be destroyed while this task
        // sleeps.
        engine::Ref<Pux3DModelSkin> model(skin);
        made->SetActive(false);
        co_await engine::NextFrame();
        if (!self || !model) co_return;
        // Listing and initialising happen without a wait between them, so no other frame's walk
        // meets a listed model that has not been through Init.
        if (addToList) self->modelList.push_back(model);
        model->Init(code, proto::COSTUME_TYPE_NONE);
        co_await engine::NextFrame();
        if (!self) co_return;
        // Reads the handle again after the wait, so a model destroyed in that frame reaches the
        // callback as null.
        answer(model.Get());
        co_await engine::NextFrame();
    }

    // Makes the models strictly one after another. A failed one isn't retried, so fewer than
    // `count` may be added.
    static engine::Task Create(Self self, proto::CharacterCode code, int count) {
        for (int i = 0; i < count; ++i) {
            if (!self) co_return;
            engine::Task one = NewModel(self, code, true, {});
            co_await one;
        }
    }

    static engine::Task Init(Self self) {
        if (!self) co_return;
        // The handle is weak, so the tutorial model is loaded again here if it has been destroyed
        // since. It stays out of the list, which keeps it clear of the trimming and releasing that
        // walk the list.
        if (!self->tutorialModel) {
            engine::Task tutorial = NewModel(self, CharacterObject::TutorialCharacter, false, [self](Pux3DModelSkin* m) {
                if (self && m) self->tutorialModel = m;
            });
            co_await tutorial;
            if (!self) co_return;
        }
        // Read after the tutorial wait, so the mode follows the scene that is in front by then.
        const SCENE_TYPE scene = self->_services ? self->_services->scenes.CurrentScene() : SCENE_TYPE::NONE;
        proto::GameMode mode = proto::GAME_MODE_NONE;
        if (scene == SCENE_TYPE::LobbyScene || scene == SCENE_TYPE::PuxsGameScene) mode = proto::GAME_MODE_SINGLE;
        if (scene == SCENE_TYPE::PuxmMainScene) mode = proto::GAME_MODE_MULTI;
        // Scenes without a mode get no new models and lose none; the existing ones are only
        // parked.
        if (mode == proto::GAME_MODE_NONE) {
            self->ReturnObject();
            co_return;
        }
        const proto::CharacterCode doctor = self->_services && self->_services->equippedCharacter
                                                ? self->_services->equippedCharacter(mode, proto::SLOT_TYPE_1)
                                                : proto::CHARACTER_CODE_NONE;
        // Counts lent models as well as free ones. With one left, one more is made; with none
        // left, two are.
        const int count = self->InitDefaultObject(doctor);
        if (count < CharacterObject::ReadyModels) {
            engine::Task create = Create(self, doctor, CharacterObject::ReadyModels - count);
            co_await create;
            if (!self) co_return;
        }
        // Parks models that are still lent too, so the new scene starts with the whole list free.
        self->ReturnObject();
    }
};

engine::Task CharacterObject::Init() { return CharacterObjectTasks::Init(engine::Ref<CharacterObject>(this)); }

engine::Task CharacterObject::GetNewModel(proto::CharacterCode code, bool addToList, ModelCallback callback) {
    return CharacterObjectTasks::NewModel(engine::Ref<CharacterObject>(this), code, addToList, std::move(callback));
}

engine::Task CharacterObject::CreateModel(proto::CharacterCode code, int count) {
    return CharacterObjectTasks::Create(engine::Ref<CharacterObject>(this), code, count);
}

engine::Task CharacterObject::OnGetCharacterModel(proto::CharacterCode code,
                                                  std::function<void(engine::GameObject*)> callback) {
    return CharacterObjectTasks::LoadAsset(engine::Ref<CharacterObject>(this), code, std::move(callback));
}

void CharacterObject::Prune() {
    std::erase_if(modelList, [](const engine::Ref<Pux3DModelSkin>& m) { return !m; });
}

int CharacterObject::InitDefaultObject(proto::CharacterCode code) {
    // Dead handles go first, because the loop below dereferences each entry without a test.
    Prune();
    for (auto it = modelList.begin(); it != modelList.end();) {
        if ((*it)->CharacterCode == code) {
            ++it;
            continue;
        }
        engine::Destroy(&(*it)->gameObject());
        it = modelList.erase(it);
    }
    return static_cast<int>(modelList.size());
}

// Only a direct child counts as free; a model deeper in the pool's subtree would be seen as lent.
bool CharacterObject::IsFree(const Pux3DModelSkin& model) const { return model.transform().parent() == &tr(); }

Pux3DModelSkin* CharacterObject::GetModel(proto::CharacterCode code, engine::Transform* parent) {
    Prune();
    for (const auto& ref : modelList) {
        Pux3DModelSkin* model = ref.Get();
        // A model already marked for destruction may still answer through its handle, so it is
        // skipped rather than lent. Returning at once ends the walk after the first match.
        if (model->CharacterCode == code && IsFree(*model) && !model->IsPendingDestroy()) return GetModel(*model, parent);
    }
    return nullptr;
}

Pux3DModelSkin* CharacterObject::GetModel(Pux3DModelSkin& model, engine::Transform* parent) {
    engine::Transform& t = model.transform();
    t.SetParent(parent);
    // Set after the new parent, because these values are relative to it.
    t.localPosition = {0, 0, 0};
    t.localEulerAngles = {0, 0, 0};
    t.localScale = {1, 1, 1};
    ActiveModel(model, true);
    return &model;
}

Pux3DModelSkin* CharacterObject::GetTutorialModel(engine::Transform* parent) {
    Pux3DModelSkin* model = tutorialModel.Get();
    return model ? GetModel(*model, parent) : nullptr;
}

void CharacterObject::ReturnObject(Pux3DModelSkin& model) {
    // The search has to run before the model is moved, since it climbs the old chain of parents.
    // Controllers on the way that show a different model are left alone.
    if (engine::Transform* parent = model.transform().parent(); parent && parent != &tr()) {
        // The controller that shows it, wherever under it the model hangs.
        for (engine::Transform* t = parent; t; t = t->parent()) {
            auto* controller = t->gameObject().GetComponent<Pux3DModelController>();
            if (controller && controller->Model.Get() == &model) {
                controller->ForgetModel();
                break;
            }
        }
    }
    model.transform().SetParent(&tr());
    ActiveModel(model, false);
}

void CharacterObject::ReturnObject() {
    if (Pux3DModelSkin* tutorial = tutorialModel.Get()) ReturnObject(*tutorial);
    Prune();
    // Walks a copy, so a change to the list while a model is being returned can't invalidate the
    // iteration.
    for (const auto& ref : std::vector<engine::Ref<Pux3DModelSkin>>(modelList)) {
        if (Pux3DModelSkin* model = ref.Get()) ReturnObject(*model);
    }
}

void CharacterObject::ReturnObject(const engine::Scene& scene) {
    auto inScene = [&scene](const Pux3DModelSkin& model) {
        const engine::Scene* in = model.gameObject().scene();
        // Scenes are compared by handle, not by address; an object in no scene matches none.
        return in != nullptr && in->handle() == scene.handle();
    };
    if (Pux3DModelSkin* tutorial = tutorialModel.Get(); tutorial && inScene(*tutorial)) ReturnObject(*tutorial);
    Prune();
    for (const auto& ref : std::vector<engine::Ref<Pux3DModelSkin>>(modelList)) {
        if (Pux3DModelSkin* model = ref.Get(); model && inScene(*model)) ReturnObject(*model);
    }
}

void CharacterObject::ActiveModel(Pux3DModelSkin& model, bool active) {
    if (model.gameObject().activeSelf() != active) model.gameObject().SetActive(active);
}

// Destroys lent models as well as free ones, wherever they hang.
void CharacterObject::ReleaseModelObjects() {
    for (const auto& ref : modelList) {
        if (Pux3DModelSkin* model = ref.Get()) engine::Destroy(&model->gameObject());
    }
    modelList.clear();
}

int CharacterObject::FreeModelCount(proto::CharacterCode code) const {
    int n = 0;
    for (const auto& ref : modelList) {
        const Pux3DModelSkin* model = ref.Get();
        // The method is const and can't prune, so it tests each handle itself.
        if (model && model->CharacterCode == code && IsFree(*model) && !model->IsPendingDestroy()) ++n;
    }
    return n;
}

namespace {

// The pool as the global object holds it; it does nothing once the pool is gone.
class CharacterObjectDoor final : public CharacterPool {
public:
    explicit CharacterObjectDoor(engine::Ref<CharacterObject> pool) : _pool(std::move(pool)) {}
    // Once the pool is gone this yields an empty task instead of running anything.
    engine::Task Init() override { return _pool ? _pool->Init() : engine::Task(); }
    void ReturnObject() override {
        if (CharacterObject* pool = _pool.Get()) pool->ReturnObject();
    }
    void ReturnObject(const engine::Scene& scene) override {
        if (CharacterObject* pool = _pool.Get()) pool->ReturnObject(scene);
    }
    void ReleaseCharacters() override {
        if (CharacterObject* pool = _pool.Get()) pool->ReleaseModelObjects();
    }

private:
    engine::Ref<CharacterObject> _pool;
};

}  // namespace

std::shared_ptr<CharacterPool> CharacterObject::Door() {
    // The door holds a weak handle, so sharing it doesn't keep the pool alive.
    return std::make_shared<CharacterObjectDoor>(engine::Ref<CharacterObject>(this));
}

}  // namespace tavor
