// Registrations that end themselves: a handler added with `Subscribe` runs
// until its handle ends, whichever of handle and delegate goes first.
#include "realtime/MulticastDelegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Skarn {
namespace {

TEST(MulticastDelegateTest, HandlersRunInOrderUntilTheirHandleEnds) {
    MulticastDelegate<int> delegate;
    std::vector<std::string> calls;
    delegate += [&](int v) { calls.push_back("kept" + std::to_string(v)); };
    Registration first = delegate.Subscribe([&](int v) { calls.push_back("first" + std::to_string(v)); });
    Registration second = delegate.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    EXPECT_TRUE(first.Active());
    delegate.Invoke(1);

    first.Reset();
    EXPECT_FALSE(first.Active());
    {
        Registration moved = std::move(second);  // the registration goes with the handle
        EXPECT_FALSE(second.Active());
        delegate.Invoke(2);
    }
    delegate.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept1", "first1", "second1", "kept2", "second2", "kept3"}));
    EXPECT_EQ(delegate.Count(), 1u);
}

TEST(MulticastDelegateTest, HandleOutlivingTheDelegateEndsHarmlessly) {
    Registration handle;
    {
        MulticastDelegate<> delegate;
        handle = delegate.Subscribe([] {});
        EXPECT_TRUE(handle.Active());
    }
    EXPECT_FALSE(handle.Active());
    handle.Reset();  // the delegate is gone: nothing to do, nothing touched
}

// A handler whose owner is destroyed by an earlier handler of the same
// invocation must not run any more.
TEST(MulticastDelegateTest, HandlerRemovedDuringAnInvocationDoesNotRun) {
    MulticastDelegate<> delegate;
    struct Owner {
        std::vector<std::string>* calls;
        Registration handle;
    };
    std::vector<std::string> calls;
    auto owner = std::make_unique<Owner>(Owner{&calls, {}});
    Registration killer = delegate.Subscribe([&] {
        calls.push_back("killer");
        owner.reset();
    });
    owner->handle = delegate.Subscribe([o = owner.get()] { o->calls->push_back("owner"); });
    delegate.Invoke();
    delegate.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "killer"}));
}

TEST(MulticastDelegateTest, OneHandleForSeveralRegistrations) {
    MulticastDelegate<> a;
    auto b = std::make_unique<MulticastDelegate<>>();
    int calls = 0;
    std::vector<Registration> parts;
    parts.push_back(a.Subscribe([&] { ++calls; }));
    parts.push_back(b->Subscribe([&] { ++calls; }));
    Registration all = Registration::All(std::move(parts));
    a.Invoke();
    b->Invoke();
    EXPECT_EQ(calls, 2);
    b.reset();  // one side goes first
    all.Reset();
    a.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a.Count(), 0u);
}

}  // namespace
}  // namespace Skarn
