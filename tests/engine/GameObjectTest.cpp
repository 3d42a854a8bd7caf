/*
 * Checks component lookup by class and the copying of object trees. Lookup also matches derived
 * classes, and a search through children passes over inactive ones unless told otherwise.
 * Instantiate copies a template's children, flags and fields; components that point into their own
 * tree re-point themselves in OnCopied, and one that cannot be copied is left out with a logged
 * error.
 */
#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/ui/Image.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Text.h"

namespace tavor::engine::testing {
namespace {

class Base : public Component {};
class Derived : public Base {};

TEST_F(EngineTest, GetComponentFindsExactOrDerivedClassesAndSearchesChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* b = GameObject::Create("b", &root->transform());
    auto* d = a->AddComponent<Derived>();
    auto* textB = b->AddComponent<Text>();
    EXPECT_EQ(a->GetComponent<Base>(), d);
    EXPECT_EQ(a->GetComponent<Derived>(), d);
    EXPECT_EQ(root->GetComponent<Base>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Base>(), d);
    // The search starts at the component's own object, so it finds b's Transform and not root's.
    EXPECT_EQ(textB->GetComponentInParent<Transform>(), &b->transform());

    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Base>(true), d);
    // Now a holds a Derived and a Base, and both count as Base, hence 2 in both lists.
    a->AddComponent<Base>();
    EXPECT_EQ(a->GetComponents<Base>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Base>(true).size(), 2u);
}

// Holds a reference into its own hierarchy, which a copy must re-point.
class Link : public Component {
public:
    Transform* target = nullptr;
    int value = 0;
    int awakes = 0;

protected:
    void Awake() override { ++awakes; }
    // A plain field copy leaves target at the template's Inner; the map swaps it for the Inner of
    // the copy.
    void OnCopied(const CopyMap& map) override { target = Remap(map, target); }
};

// The member alone makes the class uncopyable: C++ deletes the implicit copy constructor when a
// member cannot be copied.
class NotCopyable : public Component {
public:
    Subject<int> events;  // no copy constructor
};

TEST_F(EngineTest, InstantiateCopiesTheHierarchyUnderTheParent) {
    GameObject* tmpl = GameObject::Create("Coin");
    GameObject* inner = GameObject::Create("Inner", &tmpl->transform());
    GameObject* hidden = GameObject::Create("Hidden", &tmpl->transform());
    hidden->SetActive(false);
    inner->AddComponent<Text>()->text = "7";
    auto* link = tmpl->AddComponent<Link>();
    link->target = &inner->transform();
    link->value = 3;
    tmpl->transform().localPosition = Vector3{1, 2, 3};
    GameObject* holder = GameObject::Create("Holder");

    GameObject* copy = Instantiate(*tmpl, &holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Coin(Clone)");
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    EXPECT_EQ(copy->transform().localPosition, (Vector3{1, 2, 3}));
    // The inactive child is copied too, so it counts here, and Find still reaches it below.
    ASSERT_EQ(copy->transform().childCount(), 2);
    Transform* innerCopy = copy->transform().Find("Inner");
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_NE(innerCopy, &inner->transform());
    EXPECT_EQ(innerCopy->gameObject().GetComponent<Text>()->text, "7");
    EXPECT_FALSE(copy->transform().Find("Hidden")->gameObject().activeSelf());

    auto* linkCopy = copy->GetComponent<Link>();
    ASSERT_NE(linkCopy, nullptr);
    EXPECT_EQ(linkCopy->value, 3);
    EXPECT_EQ(linkCopy->target, innerCopy);
    // The template was awoken once, so the copy receives 1 and its own Awake makes it 2.
    EXPECT_EQ(linkCopy->awakes, link->awakes + 1);  // fields copied, then awoken once

    // The component-typed form returns the copy's matching component.
    Link* viaComponent = Instantiate(*link, nullptr);
    ASSERT_NE(viaComponent, nullptr);
    EXPECT_NE(viaComponent, link);
    EXPECT_EQ(viaComponent->gameObject().transform().parent(), nullptr);
    // With a null parent the copy becomes a root of the active scene.
    EXPECT_EQ(viaComponent->gameObject().scene(), &engine().scenes().GetActiveScene());
}

TEST_F(EngineTest, InstantiateLeavesOutComponentsThatCannotBeCopied) {
    GameObject* tmpl = GameObject::Create("T");
    tmpl->AddComponent<NotCopyable>();
    tmpl->AddComponent<Image>()->sprite = Sprite::Create("icon");
    GameObject* copy = Instantiate(*tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Image>()->sprite.name(), "icon");
    EXPECT_TRUE(LoggedError("cannot be copied"));
}

}  // namespace
}  // namespace tavor::engine::testing
