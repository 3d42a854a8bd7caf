/*
 * Drives the model pool through its tasks and checks which models it holds, lends and loads. Init
 * is run in different scenes with different equipped doctors, and its effect is read from
 * modelList, from the tutorial model and from the number of asset requests. Models are lent with
 * GetModel and come back through ReturnObject or a later Init. Pool work runs as engine tasks, so
 * each test steps frames until a task ends before it looks at the result.
 */
#include "skills/characters/CharacterObject.h"

#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "skills/characters/Pux3DModelController.h"

namespace tavor::test {
namespace {

// Starts each test with three loadable doctors and a pool that has not run Init yet. Code 06 is
// there for the tutorial model.
class CharacterObjectTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        AddDoctor(proto::CHARACTER_CODE_DR_01);
        AddDoctor(proto::CHARACTER_CODE_DR_02);
        AddDoctor(proto::CHARACTER_CODE_DR_06);
        pool = MakePool();
    }
    // Counts the list entries with this code, lent or free. Entries whose model is gone are
    // skipped.
    int Listed(proto::CharacterCode code) const {
        int n = 0;
        for (const auto& m : pool->modelList) n += m && m->CharacterCode == code ? 1 : 0;
        return n;
    }
    // Counts models that are both free and switched off, the state a model must be in while it
    // waits in the pool.
    int FreeInactive() const {
        int n = 0;
        for (const auto& m : pool->modelList) n += m && pool->IsFree(*m) && !m->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    CharacterObject* pool = nullptr;
};

TEST_F(CharacterObjectTest, LobbyStartKeepsOnlyTheEquippedDoctorAndMakesTwoOnce) {
    ASSERT_TRUE(RunToEnd(*pool, pool->Init()));
    ASSERT_TRUE(pool->tutorialModel);
    EXPECT_EQ(pool->tutorialModel->CharacterCode, proto::CHARACTER_CODE_DR_06);
    EXPECT_EQ(Listed(proto::CHARACTER_CODE_DR_01), 2);
    // Both entries are the equipped doctor, so the tutorial model is held outside this list.
    EXPECT_EQ(pool->modelList.size(), 2u);
    EXPECT_EQ(FreeInactive(), 2);

    // Three of the equipped doctor and one other: the other goes, none is made.
    ASSERT_TRUE(RunToEnd(*pool, pool->CreateModel(proto::CHARACTER_CODE_DR_01, 1)));
    ASSERT_TRUE(RunToEnd(*pool, pool->CreateModel(proto::CHARACTER_CODE_DR_02, 1)));
    // Taken after the extra models have loaded, so an equal count later shows that the second Init
    // asked for no further copy.
    const std::size_t requestsBefore = assets->CountRequests("Dr01");
    ASSERT_TRUE(RunToEnd(*pool, pool->Init()));
    Frame();
    EXPECT_EQ(Listed(proto::CHARACTER_CODE_DR_02), 0);
    EXPECT_EQ(Listed(proto::CHARACTER_CODE_DR_01), 3);
    EXPECT_EQ(FreeInactive(), 3);
    EXPECT_EQ(assets->CountRequests("Dr01"), requestsBefore);
    EXPECT_EQ(assets->CountRequests("Dr06"), 1u);  // the tutorial model once per run
}

TEST_F(CharacterObjectTest, OtherScenesOnlyTakeModelsBack) {
    for (SCENE_TYPE other : {SCENE_TYPE::PuxmGameScene, SCENE_TYPE::LoginScene}) {
        SCOPED_TRACE(static_cast<int>(other));
        scene = SCENE_TYPE::LobbyScene;
        ASSERT_TRUE(RunToEnd(*pool, pool->Init()));
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        Pux3DModelSkin* lent = pool->GetModel(proto::CHARACTER_CODE_DR_01, &holder->transform());
        ASSERT_NE(lent, nullptr);
        // This doctor is not equipped. A lobby start would drop it, so its survival below shows
        // that the other scenes do not trim the list.
        ASSERT_TRUE(RunToEnd(*pool, pool->CreateModel(proto::CHARACTER_CODE_DR_02, 1)));
        const std::size_t requests = assets->Requests().size();
        scene = other;
        ASSERT_TRUE(RunToEnd(*pool, pool->Init()));
        EXPECT_EQ(assets->Requests().size(), requests);
        EXPECT_EQ(Listed(proto::CHARACTER_CODE_DR_02), 1);
        // Nobody returned the lent model by hand: Init took it back and switched it off.
        EXPECT_TRUE(pool->IsFree(*lent));
        EXPECT_FALSE(lent->gameObject().activeSelf());
        pool->ReleaseModelObjects();
        engine::Destroy(holder);
        Frame();
    }
}

TEST_F(CharacterObjectTest, VersusMainSceneUsesTheMultiDoctorAndNoDoctorDestroysAll) {
    scene = SCENE_TYPE::PuxmMainScene;
    ASSERT_TRUE(RunToEnd(*pool, pool->Init()));
    EXPECT_EQ(Listed(proto::CHARACTER_CODE_DR_02), 2);
    scene = SCENE_TYPE::LobbyScene;
    // The pool's service reads this field at each call, so the change counts from the next Init.
    singleDoctor = proto::CHARACTER_CODE_NONE;
    ASSERT_TRUE(RunToEnd(*pool, pool->Init()));
    Frame();
    EXPECT_TRUE(pool->modelList.empty());
    EXPECT_TRUE(pool->tutorialModel);
}

TEST_F(CharacterObjectTest, LendingAndTakingBack) {
    ASSERT_TRUE(RunToEnd(*pool, pool->Init()));
    engine::GameObject* a = engine::GameObject::Create("A");
    // The holder is scaled by 3 so that the check below tells the model's own local scale, which
    // must be 1, from the holder's.
    a->transform().localScale = {3, 3, 3};
    auto* controller = a->AddComponent<Pux3DModelController>();
    Pux3DModelSkin* first = pool->GetModel(proto::CHARACTER_CODE_DR_01, &a->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().localScale.x, 1.0f);
    // Set by the test so that the returns below have a reference to clear or to leave alone.
    controller->Model = first;
    engine::GameObject* b = engine::GameObject::Create("B");
    Pux3DModelSkin* second = pool->GetModel(proto::CHARACTER_CODE_DR_01, &b->transform());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Both lent: nothing left of that code.
    EXPECT_EQ(pool->GetModel(proto::CHARACTER_CODE_DR_01, &b->transform()), nullptr);

    pool->ReturnObject(*second);  // under an object without a controller
    EXPECT_TRUE(pool->IsFree(*second));
    EXPECT_TRUE(controller->Model);
    // The first model sits under the object with the controller, so returning it also clears the
    // controller's Model.
    pool->ReturnObject(*first);
    EXPECT_FALSE(controller->Model);
    EXPECT_FALSE(first->gameObject().activeSelf());
}

TEST_F(CharacterObjectTest, AModelDestroyedWithItsHolderIsDroppedAtTheNextWalk) {
    ASSERT_TRUE(RunToEnd(*pool, pool->Init()));
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    ASSERT_NE(pool->GetModel(proto::CHARACTER_CODE_DR_01, &holder->transform()), nullptr);
    engine::Destroy(holder);
    Frame();
    // Two models were made and one died with its holder, which leaves one free.
    EXPECT_EQ(pool->FreeModelCount(proto::CHARACTER_CODE_DR_01), 1);
    pool->ReturnObject();
    EXPECT_EQ(pool->modelList.size(), 1u);
    EXPECT_EQ(pool->InitDefaultObject(proto::CHARACTER_CODE_DR_01), 1);
}

TEST_F(CharacterObjectTest, ModelRequestsWaitForTheLoaderAndFailuresGiveNothing) {
    loaderReady = false;
    int answers = 0;
    Pux3DModelSkin* got = nullptr;
    engine::TaskHandle h = pool->StartTask(pool->GetNewModel(proto::CHARACTER_CODE_DR_01, true, [&](Pux3DModelSkin* m) {
        ++answers;
        got = m;
    }));
    // While the loader is not ready the task keeps waiting and sends no request.
    Frame(5);
    EXPECT_TRUE(assets->Requests().empty());
    EXPECT_TRUE(engine().tasks().IsRunning(h));
    loaderReady = true;
    for (int i = 0; i < 20 && engine().tasks().IsRunning(h); ++i) Frame();
    EXPECT_EQ(answers, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->CharacterCode, proto::CHARACTER_CODE_DR_01);

    // No asset in the bundle, and an asset without a skin.
    engine::GameObject& bare = engine().resources().CreateDetachedPrototype("Dr03");
    assets->Add("character.dr03", "Dr03", TemplateAsset(&bare));
    // Code 04 was never added to the source, while 03 loads but has no skin. Both must answer
    // once, with null.
    for (proto::CharacterCode code : {proto::CHARACTER_CODE_DR_04, proto::CHARACTER_CODE_DR_03}) {
        answers = 0;
        // A non-null marker that is never dereferenced. It shows that the callback really passed
        // null and did not just leave the old value.
        got = reinterpret_cast<Pux3DModelSkin*>(1);
        ASSERT_TRUE(RunToEnd(*pool, pool->GetNewModel(code, true, [&](Pux3DModelSkin* m) {
            ++answers;
            got = m;
        })));
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(got, nullptr);
    }
    // Init never ran here, so the one entry is the model from the successful request, and the
    // failures added nothing.
    EXPECT_EQ(pool->modelList.size(), 1u);
}

}  // namespace
}  // namespace tavor::test
