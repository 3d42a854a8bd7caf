#include "engine/Transform.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"

namespace tavor::engine::testing {
namespace {

TEST_F(EngineTest, FindFollowsPathsAndSiblingIndexOrdersChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* b = GameObject::Create("b", &a->transform());
    GameObject* c = GameObject::Create("c", &root->transform());
    EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
    EXPECT_EQ(root->transform().Find("c"), &c->transform());
    EXPECT_EQ(root->transform().Find("a/x"), nullptr);
    EXPECT_EQ(root->transform().Find(""), nullptr);

    c->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &c->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(root->transform().GetChild(5), nullptr);
}

TEST_F(EngineTest, SetParentRefusesCyclesAndMovesActivity) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform());
    EXPECT_FALSE(a->transform().SetParent(&b->transform()));
    EXPECT_FALSE(a->transform().SetParent(&a->transform()));
    EXPECT_TRUE(LoggedError("cannot go under itself"));
    EXPECT_EQ(b->transform().parent(), &a->transform());

    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    b->AddComponent<Recorder>(&log, "b");
    log.clear();
    ASSERT_TRUE(b->transform().SetParent(&off->transform()));
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnDisable"}));
    EXPECT_EQ(a->transform().childCount(), 0);
    ASSERT_TRUE(b->transform().SetParent(nullptr));
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(engine().scenes().GetActiveScene().GetRootGameObjects().back(), b);
}

}  // namespace
}  // namespace tavor::engine::testing
