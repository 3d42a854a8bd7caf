/*
 * Verifies how unset dependencies are collected and named. CheckRequired runs the object's
 * DeclareRequired, which chains Need, NeedIf and NeedAll on one RequiredHooks; missing names are
 * listed in the order of those calls, and Complete holds when the list is empty. A HookOwner takes
 * the same path but supplies the component name itself.
 */
#include "foundation/RequiredHooks.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavor {
namespace {

using Names = std::vector<std::string>;

struct Inner {
    std::function<void()> open;
    std::function<int()> count;
    // The names are relative to this struct. Reached through NeedAll they get a prefix, as in
    // inner.count; called directly, as Owner does, they stay plain.
    void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("open", open).Need("count", count); }
};

struct Outer {
    std::function<void()> start;
    const int* data = nullptr;
    std::shared_ptr<int> shared;
    std::string version;
    Inner inner;
    void DeclareRequired(RequiredHooks& hooks) const {
        // For version the caller works out presence itself: NeedIf reports the name when its
        // condition is false.
        hooks.Need("start", start)
            .Need("data", data)
            .Need("shared", shared)
            .NeedIf("version", !version.empty())
            .NeedAll("inner", inner);
    }
};

TEST(RequiredHooksTest, EmptyHooksAreMissingInDeclarationOrderAndNestedOnesArePrefixed) {
    const RequiredHooks hooks = CheckRequired("Outer", Outer{});
    EXPECT_EQ(hooks.Component(), "Outer");
    EXPECT_FALSE(hooks.Complete());
    EXPECT_EQ(hooks.Missing(), (Names{"start", "data", "shared", "version", "inner.open", "inner.count"}));
}

TEST(RequiredHooksTest, EachKindOfHookCountsAsPresentWhenSet) {
    const int value = 7;
    Outer outer;
    outer.start = [] {};
    outer.data = &value;
    outer.shared = std::make_shared<int>(1);
    outer.version = "1.0.0";
    outer.inner.open = [] {};
    outer.inner.count = [] { return 1; };
    EXPECT_TRUE(CheckRequired("Outer", outer).Complete());

    // One hook of each kind taken away again is reported alone.
    Outer noPointer = outer;
    // Starting from a complete copy means that a second name in the list could only come from a
    // wrong check.
    noPointer.data = nullptr;
    EXPECT_EQ(CheckRequired("Outer", noPointer).Missing(), Names{"data"});
    Outer noText = outer;
    noText.version.clear();
    EXPECT_EQ(CheckRequired("Outer", noText).Missing(), Names{"version"});
    Outer noNested = outer;
    noNested.inner.count = nullptr;
    EXPECT_EQ(CheckRequired("Outer", noNested).Missing(), Names{"inner.count"});
}

class Owner final : public HookOwner {
public:
    std::string HookOwnerName() const override { return "Owner"; }
    void DeclareRequired(RequiredHooks& hooks) const override { services.DeclareRequired(hooks); }
    Inner services;
};

TEST(RequiredHooksTest, AnOwnerIsReportedUnderItsOwnName) {
    Owner owner;
    owner.services.open = [] {};
    // Through the base reference, both the name and the hooks come from the virtual functions.
    const HookOwner& asOwner = owner;
    const RequiredHooks hooks = CheckRequired(asOwner);
    EXPECT_EQ(hooks.Component(), "Owner");
    EXPECT_EQ(hooks.Missing(), Names{"count"});
}

}  // namespace
}  // namespace tavor
