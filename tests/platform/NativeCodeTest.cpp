/*
 * Checks the message queue between posting and delivery, and a native call with no native code
 * set. Posting only queues; DeliverPending runs the registered handlers in posting order.
 * Registrations and queue are shared by the process, so the fixture resets them around each test.
 */
#include "platform/bridge/NativeCode.h"

#include <gtest/gtest.h>

#include "engine/Debug.h"

namespace tavor::platform {
namespace {

class NativeCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeMessages::ResetForTests();
        engine::Debug::Clear();
    }
    void TearDown() override { NativeMessages::ResetForTests(); }
};

TEST_F(NativeCodeTest, MessagesArriveInOrderOnlyWhenDeliveredAndWhileRegistered) {
    std::vector<std::string> got;
    engine::Subscription sub = NativeMessages::Register("Obj", "M", [&](const std::string& m) {
        got.push_back(m);
        if (m == "a") NativeMessages::Post("Obj", "M", "later");  // waits for the next delivery
    });
    NativeMessages::Post("Obj", "M", "a");
    NativeMessages::Post("Obj", "Other", "secret-token");
    NativeMessages::Post("Obj", "M", "b");
    EXPECT_TRUE(got.empty());
    // Three messages were queued, but only the two with a handler count. The one for "Other" has
    // left the queue too, since just "later" is pending below.
    EXPECT_EQ(NativeMessages::DeliverPending(), 2u);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
    for (const auto& e : engine::Debug::Entries()) EXPECT_EQ(e.text.find("secret"), std::string::npos);
    EXPECT_EQ(NativeMessages::PendingCount(), 1u);
    sub.Dispose();
    // "later" finds no handler once the subscription is disposed.
    EXPECT_EQ(NativeMessages::DeliverPending(), 0u);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(NativeCodeTest, CallsWithoutNativeCodeReturnNothing) {
    SetNativeCode(nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(CallNativeStatic("c", "m", {std::string("x"), true, 3})));
}

}  // namespace
}  // namespace tavor::platform
