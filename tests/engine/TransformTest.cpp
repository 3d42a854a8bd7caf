#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST_F(EngineTest, WorldPositionGoesThroughEachAncestorsScaleRotationAndPosition) {
    GameObject* board = GameObject::Create("board");
    board->transform().localPosition = {100, 50, 0};
    board->transform().localScale = {2, 2, 1};
    GameObject* holder = GameObject::Create("holder", &board->transform());
    holder->transform().localPosition = {10, 0, 0};
    holder->transform().localEulerAngles = {0, 0, 90};
    GameObject* art = GameObject::Create("art", &holder->transform());
    art->transform().localPosition = {5, 0, 0};

    // holder: 100 + 2*10 = 120; art: turned 90 degrees about z, so +5 on y, then doubled.
    const Vector3 world = art->transform().position();
    EXPECT_NEAR(world.x, 120.0f, 1e-4);
    EXPECT_NEAR(world.y, 60.0f, 1e-4);
    EXPECT_EQ(board->transform().position(), (Vector3{100, 50, 0}));

    art->transform().SetPosition({120, 40, 0});
    EXPECT_NEAR(art->transform().localPosition.x, -5.0f, 1e-4);
    EXPECT_NEAR(art->transform().localPosition.y, 0.0f, 1e-4);
    const Vector3 back = art->transform().position();
    EXPECT_NEAR(back.x, 120.0f, 1e-4);
    EXPECT_NEAR(back.y, 40.0f, 1e-4);

    // A flat ancestor cannot be inverted on its flat axis: that axis stays.
    board->transform().localScale = {2, 0, 1};
    art->transform().localPosition = {5, 7, 3};
    art->transform().SetPosition({0, 0, 9});
    EXPECT_FLOAT_EQ(art->transform().localPosition.z, 9.0f);
    EXPECT_TRUE(std::isfinite(art->transform().localPosition.x));
    EXPECT_TRUE(std::isfinite(art->transform().localPosition.y));

    // Copies keep the rotation.
    GameObject* copy = Instantiate(*holder);
    EXPECT_EQ(copy->transform().localEulerAngles, (Vector3{0, 0, 90}));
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

TEST_F(EngineTest, LossyScaleMultipliesTheScalesUpTheChain) {
    GameObject* board = GameObject::Create("board");
    board->transform().localScale = {2, 0, 1};
    GameObject* piece = GameObject::Create("piece", &board->transform());
    piece->transform().localScale = {0.5f, 3, -1};
    EXPECT_EQ(piece->transform().lossyScale(), Vector3(1, 0, -1));
    EXPECT_EQ(board->transform().lossyScale(), Vector3(2, 0, 1));
}

}  // namespace
}  // namespace tavor::engine::testing
