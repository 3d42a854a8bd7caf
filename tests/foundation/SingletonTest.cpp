/*
 * Tests a singleton template that creates its instance on the first Inst call and holds it
 * separately for each class, while GetInstance only reports what is held. The held reference
 * outlives a single test, so the fixture resets both classes before and after each one.
 */
#include "foundation/Singleton.h"

#include <gtest/gtest.h>

namespace tavor::singleton_test {

class Service : public Singleton<Service> {
public:
    int value = 0;
};

class Other : public Singleton<Other> {};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Singleton<Service>::ResetForTests();
        Singleton<Other>::ResetForTests();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(SingletonTest, CreatedOnFirstUseAndSharedPerClass) {
    EXPECT_EQ(Service::GetInstance(), nullptr);
    Service& a = Service::Inst();
    a.value = 5;
    EXPECT_EQ(&Service::Inst(), &a);
    EXPECT_EQ(Service::GetInstance(), &a);
    EXPECT_EQ(Other::GetInstance(), nullptr);  // separate reference per class
}

TEST_F(SingletonTest, DestroyingAnotherObjectOfTheClassEmptiesTheReference) {
    Service& shared = Service::Inst();
    shared.value = 7;
    { Service other; }
    // The temporary in the inner scope was never the held instance, but its destructor still
    // cleared the reference.
    EXPECT_EQ(Service::GetInstance(), nullptr);
    // The old instance stays valid for whoever holds it.
    EXPECT_EQ(shared.value, 7);
    Service& fresh = Service::Inst();
    // The addresses must differ because the first instance has not been freed.
    EXPECT_NE(&fresh, &shared);
    EXPECT_EQ(fresh.value, 0);
}

TEST_F(SingletonTest, ResetForTestsStartsOver) {
    Service::Inst().value = 3;
    Singleton<Service>::ResetForTests();
    EXPECT_EQ(Service::GetInstance(), nullptr);
    EXPECT_EQ(Service::Inst().value, 0);
}

}  // namespace tavor::singleton_test
