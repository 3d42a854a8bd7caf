// The browser placeholder socket.
#include "realtime/socket/SkarnWebglSocket.h"

#include <gtest/gtest.h>

namespace tavor::test {
namespace {

TEST(SkarnWebglSocketTest, EveryOperationIsNotImplemented) {
    Skarn::SkarnWebglSocket socket;
    EXPECT_THROW(socket.Init(), Skarn::NotImplementedException);
    EXPECT_THROW(socket.Connect("127.0.0.1", 1), Skarn::NotImplementedException);
    EXPECT_THROW((void)socket.IsConnected(), Skarn::NotImplementedException);
    // The null buffer and zero count show that even an empty send throws instead of returning a
    // count. The cast to void marks the result as dropped on purpose.
    EXPECT_THROW((void)socket.Send(nullptr, 0, 0), Skarn::NotImplementedException);
    EXPECT_THROW(socket.Close(), Skarn::NotImplementedException);
}

}  // namespace
}  // namespace tavor::test
