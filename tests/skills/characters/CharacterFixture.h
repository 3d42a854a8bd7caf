#pragma once
// A fresh engine, a scripted asset source and doctor models for the
// character tests. A doctor's template: a root with its Pux3DModelSkin and an
// animator whose states and triggers carry the lower-case state names
// ("idle" and "groggy" loop; "jump" 0.5 s, "hit" 0.3 s, "skill_a_1" and
// "skill_am_1" 1 s), and a "Body" child whose skinned mesh renderer holds
// the materials "{member}_Normal_1" and "Eye_2".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../assets/FakeAssetSource.h"
#include "assets/resources/CharacterAssetNames.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "roles/GameAssets.h"
#include "roles/Scenes.h"
#include "skills/characters/CharacterObject.h"
#include "skills/characters/Pux3DModelSkin.h"

namespace tavor::test {

// Loads from the fixture's scripted source; nothing downloads.
class FakeSourceAssets final : public GameAssets {
public:
    explicit FakeSourceAssets(std::shared_ptr<FakeAssetSource>& source) : _source(source) {}
    std::unique_ptr<AssetRequest> Load(AssetKind kind, std::string asset, std::string bundle) override {
        return _source ? _source->LoadAssetAsync(kind, std::move(asset), std::move(bundle)) : nullptr;
    }
    void DownloadTexture(const std::string&, std::function<void(engine::Texture)> onTexture) override {
        onTexture(engine::Texture());
    }

private:
    std::shared_ptr<FakeAssetSource>& _source;
};

class CharacterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        assets = std::make_shared<FakeAssetSource>();
        SetAssets(assets);
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        SetAssets(nullptr);
    }

    engine::Engine& engine() { return engine::Engine::Instance(); }
    void Frame(int n = 1) { engine().RunFrames(n, 1.0 / 60); }

    static std::shared_ptr<engine::AnimatorController> ModelAnimator() {
        auto c = std::make_shared<engine::AnimatorController>();
        struct Row {
            const char* name;
            double length;
            bool loop;
        };
        const Row rows[] = {{"idle", 1.0, true},      {"jump", 0.5, false},      {"hit", 0.3, false},
                            {"groggy", 1.0, true},    {"skill_a_1", 1.0, false}, {"skill_am_1", 1.0, false},
                            {"attack_1", 0.4, false}};
        for (const Row& r : rows) {
            c->AddClip({r.name, r.length, r.loop});
        }
        for (const Row& r : rows) c->AddState(0, {r.name, r.name});
        for (const Row& r : rows) c->AddTriggerTransition(0, "", r.name, r.name);
        return c;
    }

    // The template of a doctor's model, added to the source as
    // "character.{lower member}" / "{member}".
    engine::GameObject& AddDoctor(proto::CharacterCode code) {
        const std::string member = CharacterMemberName(static_cast<std::int32_t>(code));
        engine::GameObject& root = engine().resources().CreateDetachedPrototype(member);
        auto* skin = root.AddComponent<Pux3DModelSkin>();
        root.AddComponent<engine::Animator>()->SetController(ModelAnimator());
        engine::GameObject* body = engine::GameObject::Create("Body", &root.transform());
        auto* renderer = body->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->materials = {engine::Material::Create("Standard", member + "_Normal_1"),
                               engine::Material::Create("Standard", "Eye_2")};
        skin->meshRenderers.emplace_back(renderer);
        assets->Add(Pux3DModelSkin::BundleName(code), member, TemplateAsset(&root));
        return root;
    }

    // A pool on a root object with scripted answers.
    CharacterObject* MakePool() {
        engine::GameObject* go = engine::GameObject::Create("GlobalObject");
        auto* pool = go->AddComponent<CharacterObject>();
        CharacterObject::Services s{.scenes = sceneFlow, .assets = sourceAssets};
        s.loaderInitialized = [this] { return loaderReady; };
        s.equippedCharacter = [this](proto::GameMode mode, proto::CharacterSlotType) {
            return mode == proto::GAME_MODE_MULTI ? multiDoctor : singleDoctor;
        };
        pool->SetServices(std::move(s));
        return pool;
    }

    // Runs a task on `owner` to its end, within a bound of frames.
    bool RunToEnd(engine::Component& owner, engine::Task task, int maxFrames = 120) {
        engine::TaskHandle h = owner.StartTask(std::move(task));
        for (int i = 0; i < maxFrames && engine().tasks().IsRunning(h); ++i) Frame();
        return !engine().tasks().IsRunning(h);
    }

    std::shared_ptr<FakeAssetSource> assets;
    FakeSourceAssets sourceAssets{assets};
    bool loaderReady = true;
    RecordingScenes sceneFlow{SCENE_TYPE::LobbyScene};
    SCENE_TYPE& scene = sceneFlow.current;
    proto::CharacterCode singleDoctor = proto::CHARACTER_CODE_DR_01;
    proto::CharacterCode multiDoctor = proto::CHARACTER_CODE_DR_02;
};

}  // namespace tavor::test
